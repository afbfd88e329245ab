/*
 * Runs an FTP session over one libcurl handle, turning each public call into one or more blocking
 * requests and reporting outcomes through the status handler. A request is built in a fixed order:
 * prepare resets the handle and sets the session's options, the caller adds its own, and perform
 * runs it to the end. Server replies arrive line by line through the header callback and are
 * gathered into the last response, which later steps read for features, folders and failure
 * details. The parsed address doubles as the logged-in flag, so a login must succeed before other
 * operations reach the server. Paths are first resolved into checked names against the current
 * folder.
 */
#include "FtpClient.h"

#include "RemotePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>

// These texts are converted with fromLatin1 wherever they are raised, so they must keep to plain
// ASCII to show correctly.
const char *const FtpClient::UnableToConnect = "Unable to connect to the Internet.";
const char *const FtpClient::InvalidAddress = "The server address is not valid.";
const char *const FtpClient::NoTlsOffered = "The server does not offer an encrypted (TLS) connection.";
const char *const FtpClient::UntrustedCertificate = "The server's certificate could not be verified.";
const char *const FtpClient::EnumerateFailed = "Error while enumerating the remote files.";
const char *const FtpClient::CreateDirectoryFailed = "Error while creating the new directory.";
const char *const FtpClient::RemoveDirectoryFailed = "Error while deleteing the directory.";
const char *const FtpClient::RenameFailed = "Error while renaming the file.";
const char *const FtpClient::DeleteFailed = "Error while deleting the file.";
const char *const FtpClient::CreateRemoteFileFailed = "Unable to create the remote file.";
const char *const FtpClient::WriteRemoteFileFailed = "Error while writing the remote file.";
const char *const FtpClient::ReadLocalFileFailed = "Unable to read the local file.";
const char *const FtpClient::UploadInterrupted = "The upload was interrupted.";
const char *const FtpClient::SetDirectoryFailed = "Error while moving to the new directory";
const char *const FtpClient::CurrentDirectoryFailed = "Unable to retrieve the current directory.";
const char *const FtpClient::InvalidRemoteName = "The remote name is not valid.";

namespace {

// The first limit covers making the connection; the second covers the wait for a single server
// reply, not a whole transfer, so an upload may run far longer than 60 seconds.
constexpr long ConnectTimeoutSeconds = 30;
constexpr long ResponseTimeoutSeconds = 60;
// The replies of a server that does not know a command.
constexpr long UnknownCommandReplies[] = {500, 501, 502, 504};
// The reply that names a folder ("257 "/www" is the current directory").
constexpr long PathReply = 257;
// The reply that lists the server's features, one a line.
constexpr long FeaturesReply = 211;

// curl is set up once for the process, before the first session.
void initialiseCurl()
{
    // A function-local static is initialised once, even if several threads arrive together, so
    // later sessions pass through here without running the global setup again.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

// Swallows body data. Without a write function curl would print to standard output, and returning
// fewer bytes than were given would make it fail the request.
size_t discardData(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Gathers body data in the QByteArray set as CURLOPT_WRITEDATA. The data has no terminating NUL,
// so the length must be passed, and the full count returned tells curl to continue.
size_t appendData(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Accepts three digits followed by a space or a hyphen, so both "230 Logged in" and the opening
// "230-Welcome" count. The size test comes first because it guards the reads of the first four
// characters.
bool isReplyLine(const QByteArray &line)
{
    return line.size() >= 4 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })
        && (line.at(3) == ' ' || line.at(3) == '-');
}

// Builds an absolute server path in UTF-8: "www" and "img" give "/www/img". An empty list gives
// "/", which is why callers that create, delete or rename test for an empty list first.
QByteArray pathText(const QStringList &names)
{
    return '/' + names.join(QLatin1Char('/')).toUtf8();
}

// Whether a list of features names MLST, which brings MLSD with it (RFC 3659).
bool offersMachineListing(const QString &features)
{
    // Feature lines are indented, as in " MLST size*;type*;", so each is trimmed and only its
    // first word is compared. Anything after that word does not matter.
    const QStringList lines = features.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.trimmed().section(QLatin1Char(' '), 0, 0).compare(QLatin1String("MLST"), Qt::CaseInsensitive) == 0;
    });
}

// The folder of a "257" reply: the text between its quotes, with each
// doubled quote standing for one.
std::optional<QString> quotedPath(const QString &reply)
{
    const qsizetype open = reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return std::nullopt;
    QString path;
    // For the reply 257 "/a""b" created, the loop copies /a, meets two quotes and adds one while
    // skipping the second, copies b, and returns /a"b at the lone quote. A reply whose closing
    // quote never comes gives nothing rather than a partial path.
    for (qsizetype i = open + 1; i < reply.size(); ++i) {
        if (reply.at(i) != QLatin1Char('"')) {
            path += reply.at(i);
        } else if (i + 1 < reply.size() && reply.at(i + 1) == QLatin1Char('"')) {
            path += QLatin1Char('"');
            ++i;
        } else {
            return path;
        }
    }
    return std::nullopt;
}

// The state of one file being sent, shared with curl's read callback.
struct Upload
{
    // Lives on the stack of UploadFile while curl runs. The read callback changes it during the
    // transfer and UploadFile reads it afterwards to judge success and pick the failure text.
    FtpClient *client = nullptr;
    QFile *file = nullptr;
    qint64 total = 0;
    qint64 done = 0;
    qint64 pending = 0; // handed to curl, not yet counted as sent
    qint64 blocks = 0;
    // Set at the first read callback. It separates a refused upload, where an existing remote file
    // must be left alone, from one that has begun and must be cleaned up.
    bool serverOpenedFile = false;
    bool readFailed = false;
};

} // namespace

// The session's request handle, run by a multi handle of its own that
// keeps the session's connection between requests.
struct FtpClient::Curl
{
    Curl() { open(); }
    ~Curl() { close(); }

    // Leaves either both handles or neither: if one cannot be made, close drops the other. Callers
    // therefore need to test only the easy handle.
    void open()
    {
        initialiseCurl();
        multi = curl_multi_init();
        handle = curl_easy_init();
        if (!multi || !handle)
            close();
    }
    // Each pointer is cleared after its release, so calling this twice, or calling open
    // afterwards, works from a clean state.
    void close()
    {
        curl_slist_free_all(commands);
        commands = nullptr;
        curl_slist_free_all(afterCommands);
        afterCommands = nullptr;
        // The connection closes with the multi handle that keeps it.
        if (multi)
            curl_multi_cleanup(multi);
        multi = nullptr;
        if (handle)
            curl_easy_cleanup(handle);
        handle = nullptr;
    }

    // Runs the prepared request to its end.  libcurl (7.88) can leave a
    // passive data connection unstarted until its next wake-up, which its
    // own loop takes a second to come to; this loop wakes after 1 ms when
    // nothing happened and backs off while the server takes its time.
    CURLcode run()
    {
        // A handle that cannot be added has no transfer to run, so the request fails at once
        // without entering the loop.
        if (curl_multi_add_handle(multi, handle) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int running = 1;
        int wait = ShortestWaitMs;
        while (curl_multi_perform(multi, &running) == CURLM_OK && running > 0) {
            int ready = 0;
            if (curl_multi_poll(multi, nullptr, 0, wait, &ready) != CURLM_OK)
                break;
            // With no activity the wait doubles from 1 ms: 1, 2, 4 and so on to 128, then 200,
            // since 256 exceeds the cap. Activity on a socket drops it back to 1 ms.
            wait = ready > 0 ? ShortestWaitMs : std::min(wait * 2, LongestWaitMs);
        }
        // Stays a failure unless curl reports this handle as done, so a loop left early through a
        // multi error is not mistaken for success.
        CURLcode outcome = CURLE_FAILED_INIT;
        int left = 0;
        while (const CURLMsg *message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
                outcome = message->data.result;
        // The handle must leave the multi handle before the next request can add it again. The
        // connection stays in the multi handle's cache, which is what lets the session go on
        // without a new login.
        curl_multi_remove_handle(multi, handle);
        return outcome;
    }

    static constexpr int ShortestWaitMs = 1;
    static constexpr int LongestWaitMs = 200;

    CURLM *multi = nullptr;
    CURL *handle = nullptr;
    // curl keeps a pointer to this buffer, so it must live as long as the handle uses it. An empty
    // first character means curl gave no detailed text.
    char error[CURL_ERROR_SIZE] = {};
    // curl does not copy command lists, so they are held here until the request that uses them is
    // over.
    curl_slist *commands = nullptr;
    curl_slist *afterCommands = nullptr;
    // The outcome of the latest request, kept so that failureDetail can fall back to curl's
    // general text for it.
    CURLcode result = CURLE_OK;
};


QString FtpClient::StatusText(int kind)
{
    switch (kind) {
    case Connected: return QStringLiteral("Connected");
    case ConnectionFailed: return QStringLiteral("Connection Failed");
    case OperationStarted: return QStringLiteral("Operation Started");
    case OperationFailed: return QStringLiteral("Operation Failed");
    case OperationSucceeded: return QStringLiteral("Operation Suceeded");
    case Ready: return QStringLiteral("Ready");
    default: return QString();
    }
}

// Creates the curl handles but contacts no server; that begins with CreateConnection.
FtpClient::FtpClient(Security security)
    : m_security(std::move(security))
    , m_curl(std::make_unique<Curl>())
{
}

FtpClient::~FtpClient()
{
    // Overwrites the password bytes held by this object before the array's memory is released.
    m_password.fill('\0');
}

// Every status passes through here, which makes it the one place where text from the server or
// curl is masked. With the password "sesame", "530 sesame refused" is shown as "530 **** refused".
// An empty password is skipped, because replacing an empty string would insert the mask between
// all characters.
void FtpClient::raiseStatus(int kind, const QString &info)
{
    if (!m_statusChanged)
        return;
    // A server's reply may repeat what it was sent; the password never shows.
    QString shown = info;
    const QString password = QString::fromUtf8(m_password);
    if (!password.isEmpty())
        shown.replace(password, QStringLiteral("****"));
    m_statusChanged(StatusText(kind), shown);
}

// Must come before any option a caller sets, because the reset wipes them. Nothing of an earlier
// request, such as its upload mode or callbacks, carries over into the next.
void FtpClient::prepare(const QByteArray &url, FileMethod method)
{
    if (!m_curl->handle)
        m_curl->open();
    CURL *curl = m_curl->handle;
    // A reset keeps the live connection: every request of the session reuses it.
    curl_easy_reset(curl);
    // Freed only after the reset, when the handle no longer points at the old lists.
    curl_slist_free_all(m_curl->commands);
    m_curl->commands = nullptr;
    curl_slist_free_all(m_curl->afterCommands);
    m_curl->afterCommands = nullptr;
    m_curl->error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Restricts the handle to FTP and FTPS, whatever scheme a URL might carry.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_curl->error);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpClient::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardData);
    // The choice made by the last login probe holds for the whole session. CURLUSESSL_ALL demands
    // encryption for both the control and the data connection and fails the request otherwise,
    // which CreateConnection relies on to detect a server without TLS.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m_useTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    // The certificate chain and the host name are both checked; a value of 2 for the host requires
    // the name to match.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl copies string options, so the temporary encoded file name may vanish after the call.
    if (!m_security.certificateAuthorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_security.certificateAuthorities).constData());
    // "-" lets curl pick the local address the server should connect back to. Without this option
    // curl uses passive mode.
    if (m_mode == TransferMode::Active)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    if (!m_proxy.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, m_proxy.constData());
        // Asks an HTTP proxy for a tunnel, so that real FTP commands reach the server. Otherwise
        // curl would turn the request into an HTTP one, and commands and uploads would not work as
        // written here.
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    }
    // EnterFolder makes curl change into the target folder with one command, so success also
    // proves the folder can be entered. FullPath changes no folder, as the commands and uploads
    // carry the whole path themselves.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD,
                     method == FileMethod::EnterFolder ? long(CURLFTPMETHOD_SINGLECWD) : long(CURLFTPMETHOD_NOCWD));
}

bool FtpClient::perform()
{
    // Drops the lines of a reply that an earlier request left unfinished; otherwise they would be
    // joined to the first reply of this one.
    m_pendingResponse.clear();
    m_curl->result = m_curl->handle ? m_curl->run() : CURLE_FAILED_INIT;
    return m_curl->result == CURLE_OK;
}

// Gives the last code the server sent in the latest request, or 0 if none came. Read it before the
// next prepare, which resets the handle.
long FtpClient::responseCode() const
{
    long code = 0;
    if (m_curl->handle)
        curl_easy_getinfo(m_curl->handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// Prefers the server's own words, then curl's detailed message, then the general text for the
// error code. The last response is cleared at login, so an earlier session's reply cannot be
// reported for a new failure.
QString FtpClient::failureDetail() const
{
    if (!m_lastResponse.isEmpty())
        return m_lastResponse;
    if (m_curl->error[0] != '\0')
        return QString::fromUtf8(m_curl->error);
    return QString::fromUtf8(curl_easy_strerror(m_curl->result));
}

// curl needs a plain function, so the object comes in through CURLOPT_HEADERDATA. The byte array
// is a copy, since curl's buffer is valid only during the call.
size_t FtpClient::onHeader(char *data, size_t size, size_t count, void *client)
{
    static_cast<FtpClient *>(client)->addResponseLine(QByteArray(data, qsizetype(size * count)));
    return size * count;
}

// Collects the lines of one reply; the reply's last line ("227 ...") ends it.
// curl's own header lines (sizes, dates) are no reply and are left out.
void FtpClient::addResponseLine(const QByteArray &line)
{
    if (m_pendingResponse.isEmpty() && !isReplyLine(line))
        return;
    m_pendingResponse += line;
    // A reply ends at a line with the same code as its first and a space after it. In
    // "211-Features:", " MLST type*;", "211 End" the first opens the reply, the second is kept
    // although it is no reply line, and the third closes it; all three become the last response.
    if (isReplyLine(line) && line.at(3) == ' ' && m_pendingResponse.startsWith(line.left(3))) {
        m_lastResponse = QString::fromUtf8(m_pendingResponse).trimmed();
        m_pendingResponse.clear();
    }
}

// With the current folder "/www", the path "img" gives the names "www" and "img", while an empty
// path means the current folder itself. Nothing is returned when either part is refused, so a bad
// name never yields a shortened path that points elsewhere.
std::optional<QStringList> FtpClient::absoluteNames(const QString &path) const
{
    if (RemotePath::isAbsolute(path))
        return RemotePath::names(path);
    std::optional<QStringList> names = RemotePath::names(m_currentFolder);
    if (!names || path.isEmpty())
        return names;
    const std::optional<QStringList> relative = RemotePath::names(path);
    if (!relative)
        return std::nullopt;
    return *names + *relative;
}

// Needs m_address to be set already. The TLS choice is stored before prepare reads it, and it
// stays in force for later requests if this login succeeds.
int FtpClient::probe(bool useTls)
{
    m_useTls = useTls;
    prepare(m_address->serverUrl(), FileMethod::EnterFolder);
    // The server's features tell whether it lists by MLSD; a server that
    // does not know FEAT ("*": its refusal is no failure) lists by LIST.
    m_curl->commands = curl_slist_append(m_curl->commands, "*FEAT");
    curl_easy_setopt(m_curl->handle, CURLOPT_QUOTE, m_curl->commands);
    // No body means no listing is transferred: the request logs in, sends the feature query and
    // stops.
    curl_easy_setopt(m_curl->handle, CURLOPT_NOBODY, 1L);
    // A refused query carries another code than 211, so the flag becomes false and folders are
    // listed with LIST.
    if (perform())
        m_machineListing = responseCode() == FeaturesReply && offersMachineListing(m_lastResponse);
    return m_curl->result;
}

bool FtpClient::CreateConnection(const QString &serverName, const QString &userName, const QString &password,
                                 const QString &proxy, TransferMode mode)
{
    raiseStatus(OperationStarted);
    // A new login starts a new session.
    m_curl->close();
    m_curl->open();
    if (!m_curl->handle) {
        raiseStatus(ConnectionFailed, QString::fromLatin1(UnableToConnect));
        return false;
    }
    m_address = FtpAddress::parse(serverName);
    // A line break or NUL in the proxy text is refused before it can reach curl; NUL would also
    // cut the string short.
    const bool unsafeProxy = proxy.contains(QLatin1Char('\r')) || proxy.contains(QLatin1Char('\n'))
        || proxy.contains(QChar(0));
    if (!m_address || unsafeProxy) {
        m_address.reset();
        raiseStatus(ConnectionFailed, QString::fromLatin1(InvalidAddress));
        return false;
    }
    m_user = userName.toUtf8();
    m_password = password.toUtf8();
    m_proxy = proxy.toUtf8();
    m_mode = mode;
    m_lastResponse.clear();

    int result = probe(true);
    QString detail;
    // Only a failed TLS negotiation can lead to a plain login. A certificate error has its own
    // code and never gets here, and an address with implicit TLS is excluded because it promises
    // encryption from the first byte.
    if (result == CURLE_USE_SSL_FAILED && !m_address->implicitTls()) {
        // All three must hold: the setting permits plain login, a consent handler exists, and it
        // answers true. The handler is asked last, so no question is raised when the answer could
        // not matter.
        const bool plainAllowed = m_security.tls == Tls::WhenOffered && m_security.plainLoginConsent
            && m_security.plainLoginConsent();
        if (plainAllowed)
            result = probe(false);
        else
            detail = QString::fromLatin1(NoTlsOffered);
    }
    if (result != CURLE_OK) {
        if (result == CURLE_PEER_FAILED_VERIFICATION)
            detail = QString::fromLatin1(UntrustedCertificate);
        else if (detail.isEmpty())
            detail = failureDetail();
        // Clears the address so that isConnected turns false. It also raises Ready, so
        // ConnectionFailed is raised after it and remains the last status seen.
        Disconnect();
        raiseStatus(ConnectionFailed, detail);
        return false;
    }
    // curl owns this string, so it is copied into a QString at once. A login folder that is
    // missing, not absolute or holds a refused name is replaced by the root, which keeps the
    // current folder always usable as a base.
    char *entryPath = nullptr;
    curl_easy_getinfo(m_curl->handle, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    const QString loginFolder = entryPath ? QString::fromUtf8(entryPath) : QString();
    m_currentFolder = RemotePath::isAbsolute(loginFolder) && RemotePath::names(loginFolder)
        ? loginFolder
        : QStringLiteral("/");
    raiseStatus(Connected);
    return true;
}

void FtpClient::Disconnect()
{
    m_curl->close();
    m_address.reset();
    raiseStatus(Ready);
}

// Queues the commands to run in order within one request. curl stops at the first one the server
// refuses, so a failed RNFR is never followed by its RNTO. All commands are checked before
// anything is sent, so one bad command cancels the whole set.
bool FtpClient::sendCommands(const std::vector<QByteArray> &commands)
{
    if (!isConnected())
        return false;
    prepare(m_address->serverUrl(), FileMethod::FullPath);
    for (const QByteArray &command : commands) {
        // Names were checked; a line break here would be a second command.
        if (command.contains('\r') || command.contains('\n') || command.contains('\0'))
            return false;
        m_curl->commands = curl_slist_append(m_curl->commands, command.constData());
    }
    curl_easy_setopt(m_curl->handle, CURLOPT_QUOTE, m_curl->commands);
    curl_easy_setopt(m_curl->handle, CURLOPT_NOBODY, 1L);
    return perform();
}

bool FtpClient::listFolder(const QStringList &names, bool machineFormat, QByteArray &listing)
{
    // Emptied on each call, so the second attempt with LIST does not append to what a failed MLSD
    // left behind.
    listing.clear();
    prepare(m_address->folderUrl(names), FileMethod::EnterFolder);
    // Replaces curl's default LIST command; the reply then has the machine format, and the caller
    // must parse it as such.
    if (machineFormat)
        curl_easy_setopt(m_curl->handle, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(m_curl->handle, CURLOPT_WRITEFUNCTION, &appendData);
    curl_easy_setopt(m_curl->handle, CURLOPT_WRITEDATA, &listing);
    return perform();
}

std::optional<std::vector<RemoteEntry>> FtpClient::EnumFiles(const QString &folder)
{
    const std::optional<QStringList> names = absoluteNames(folder);
    QByteArray listing;
    bool listed = false;
    if (isConnected() && names) {
        listed = listFolder(*names, m_machineListing, listing);
        // Read before a second listing, whose prepare would wipe the code.
        const long code = responseCode();
        if (!listed && m_machineListing
            && std::find(std::begin(UnknownCommandReplies), std::end(UnknownCommandReplies), code)
                != std::end(UnknownCommandReplies)) {
            // The server announced MLSD but does not accept it. Clearing the flag sends later
            // listings straight to LIST and also selects the matching parser below. Other
            // failures, such as a missing folder, are not retried.
            m_machineListing = false;
            listed = listFolder(*names, m_machineListing, listing);
        }
    }
    if (!listed) {
        raiseStatus(OperationFailed, QString::fromLatin1(EnumerateFailed));
        return std::nullopt;
    }
    std::vector<RemoteEntry> entries = FtpListing::parse(
        listing, m_machineListing ? FtpListing::Format::Machine : FtpListing::Format::Human);
    raiseStatus(OperationSucceeded);
    return entries;
}

bool FtpClient::CreateDirectory(const QString &newDir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(newDir);
    // The conditions are evaluated left to right: a refused path or the root stops here, and
    // nothing is sent to the server.
    const bool done = names && !names->isEmpty() && sendCommands({"MKD " + pathText(*names)});
    raiseStatus(done ? OperationSucceeded : OperationFailed,
                done ? QString() : QString::fromLatin1(CreateDirectoryFailed));
    return done;
}

bool FtpClient::RemoveDirectory(const QString &dir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(dir);
    const bool done = names && !names->isEmpty() && sendCommands({"RMD " + pathText(*names)});
    raiseStatus(done ? OperationSucceeded : OperationFailed,
                done ? QString() : QString::fromLatin1(RemoveDirectoryFailed));
    return done;
}

bool FtpClient::RenameFile(const QString &curName, const QString &newName)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> from = absoluteNames(curName);
    const std::optional<QStringList> to = absoluteNames(newName);
    // Both names must resolve before either command is sent. They share one request because the
    // server expects RNTO directly after RNFR.
    const bool done = from && to && !from->isEmpty() && !to->isEmpty()
        && sendCommands({"RNFR " + pathText(*from), "RNTO " + pathText(*to)});
    raiseStatus(done ? OperationSucceeded : OperationFailed, done ? QString() : QString::fromLatin1(RenameFailed));
    return done;
}

bool FtpClient::DeleteFile(const QString &remoteFile)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(remoteFile);
    const bool done = names && !names->isEmpty() && sendCommands({"DELE " + pathText(*names)});
    raiseStatus(done ? OperationSucceeded : OperationFailed, done ? QString() : QString::fromLatin1(DeleteFailed));
    return done;
}

// Entering the folder is the check that it exists. The current folder changes only on success, so
// after a failure relative paths still resolve against the old one.
bool FtpClient::SetNewDirectory(const QString &newDir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(newDir);
    bool done = false;
    if (isConnected() && names) {
        prepare(m_address->folderUrl(*names), FileMethod::EnterFolder);
        curl_easy_setopt(m_curl->handle, CURLOPT_NOBODY, 1L);
        done = perform();
    }
    if (done)
        m_currentFolder = pathText(*names);
    raiseStatus(done ? OperationSucceeded : OperationFailed,
                done ? QString() : QString::fromLatin1(SetDirectoryFailed));
    return done;
}

QString FtpClient::GetCurrentDirectory()
{
    std::optional<QString> folder;
    const std::optional<QStringList> names = RemotePath::names(m_currentFolder);
    if (isConnected() && names) {
        prepare(m_address->folderUrl(*names), FileMethod::EnterFolder);
        // Sent after curl has entered the folder, so the server answers for that folder. A command
        // placed in the ordinary list would run before the change.
        m_curl->afterCommands = curl_slist_append(m_curl->afterCommands, "PWD");
        curl_easy_setopt(m_curl->handle, CURLOPT_POSTQUOTE, m_curl->afterCommands);
        curl_easy_setopt(m_curl->handle, CURLOPT_NOBODY, 1L);
        if (perform() && responseCode() == PathReply)
            folder = quotedPath(m_lastResponse);
    }
    if (!folder) {
        raiseStatus(OperationFailed, QString::fromLatin1(CurrentDirectoryFailed));
        return QString();
    }
    raiseStatus(OperationSucceeded);
    // "/www/" becomes "/www", and the root "/" becomes "". A failure also returns "", so only the
    // raised status tells the two apart.
    return folder->endsWith(QLatin1Char('/')) ? folder->chopped(1) : *folder;
}

namespace {

// Counts the block handed over before as sent, lets the program's events
// run (an Esc may set Abort) and reports the progress.
void settleBlock(Upload &upload, const FtpClient::ProgressChangedHandler &progress, const bool &abort)
{
    // Nothing is waiting and blocks have been sent, so the last one was already counted. An empty
    // file has zero blocks and passes on, which gives it its single progress report of 0 of 0.
    if (upload.pending == 0 && upload.blocks > 0)
        return;
    upload.done += upload.pending;
    upload.pending = 0;
    // Event processing needs an application object; without one the upload still runs. Handlers
    // run here in the middle of an upload, so abort is tested only afterwards, and an aborted
    // upload reports no further progress.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (!abort && progress)
        progress(upload.done, upload.total);
}

} // namespace

bool FtpClient::UploadFile(const QString &localName, const QString &serverName)
{
    // Cleared before the first status is raised, so an abort requested from that handler is kept.
    m_abort = false;
    raiseStatus(OperationStarted, localName);
    const std::optional<QStringList> names = absoluteNames(serverName);
    if (!isConnected() || !names || names->isEmpty()) {
        raiseStatus(OperationFailed, QString::fromLatin1(isConnected() ? InvalidRemoteName : CreateRemoteFileFailed));
        return false;
    }
    const QFileInfo info(localName);
    QFile file(localName);
    // Folders, symbolic links and unreadable files are refused before any request, so the remote
    // side stays untouched.
    if (!info.isFile() || info.isSymLink() || !file.open(QIODevice::ReadOnly)) {
        raiseStatus(OperationFailed, QString::fromLatin1(ReadLocalFileFailed));
        return false;
    }

    Upload upload;
    upload.client = this;
    upload.file = &file;
    // Measured once and announced to curl as the length. Bytes added to the file later are not
    // sent; if it shrinks, a short read fails the upload.
    upload.total = file.size();
    prepare(m_address->fileUrl(*names), FileMethod::FullPath);
    curl_easy_setopt(m_curl->handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl->handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.total));
    curl_easy_setopt(m_curl->handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(
        m_curl->handle, CURLOPT_READFUNCTION, +[](char *buffer, size_t size, size_t count, void *state) -> size_t {
            // curl calls this whenever it wants more data, which shows that the earlier block has
            // been taken. A file of 2500 bytes goes out as 1024, 1024 and 452: the second call
            // counts 1024 as done, the third 2048, and the last 452 are counted after perform.
            Upload &upload = *static_cast<Upload *>(state);
            FtpClient &client = *upload.client;
            upload.serverOpenedFile = true;
            if (upload.blocks > 0)
                settleBlock(upload, client.m_progressChanged, client.m_abort);
            if (client.m_abort)
                return CURL_READFUNC_ABORT;
            // Limited by the block size, by what is left of the file and by the room in curl's
            // buffer. Reaching zero ends the data.
            const qint64 block = std::min({BlockSize, upload.total - upload.done, qint64(size * count)});
            if (block <= 0)
                return 0;
            if (upload.file->read(buffer, block) != block) {
                upload.readFailed = true;
                return CURL_READFUNC_ABORT;
            }
            upload.pending = block;
            ++upload.blocks;
            return size_t(block);
        });
    bool sent = perform();
    curl_off_t uploaded = 0;
    // Must be read before the DELE request below, whose prepare resets the handle.
    curl_easy_getinfo(m_curl->handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (sent) {
        // The last block (or the one pass of an empty file) is settled here:
        // curl stops asking once the file's length has gone out.
        settleBlock(upload, m_progressChanged, m_abort);
        // Settling the last block runs events, so an abort may arrive even after a successful
        // transfer. Success also needs both counts, the one kept here and curl's own, to equal the
        // file's length.
        sent = !m_abort && upload.done == upload.total && qint64(uploaded) == upload.total;
    }
    file.close();
    if (sent) {
        raiseStatus(OperationSucceeded);
        return true;
    }

    // The order matters: an abort or a failed read also happens after the server opened the file,
    // so both are tested before the general write error.
    const char *reason = m_abort ? UploadInterrupted
        : upload.readFailed      ? ReadLocalFileFailed
        : upload.serverOpenedFile ? WriteRemoteFileFailed
                                  : CreateRemoteFileFailed;
    if (upload.serverOpenedFile || m_abort) {
        // No truncated file stays behind; the reply that explains the
        // failure stays the last one reported.
        const QString failureResponse = m_lastResponse;
        // The result is ignored, because the upload has failed either way and its own reason is
        // what gets reported.
        sendCommands({"DELE " + pathText(*names)});
        m_lastResponse = failureResponse;
    }
    raiseStatus(OperationFailed, QString::fromLatin1(reason));
    return false;
}
