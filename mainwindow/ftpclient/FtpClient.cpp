/*
 * Runs an FTP session as blocking calls, each a curl request set up on the client's worker and
 * performed on that worker's thread. A call checks its names, has prepare() set the common
 * options, adds its own and goes through runRequest(). A cancelled request costs the connection,
 * which abandonConnection() swaps for a new worker; a failed one is explained from the exchange,
 * which the next prepare() clears. CreateConnection() comes first, as it sets the address,
 * credentials, trusted certificate and listing format that later requests read. An upload that
 * breaks off leaves the deletion of its partial file to the worker it gives up.
 */
#include "FtpClient.h"

#include "CurlWorker.h"
#include "RemotePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
const char *const FtpClient::OperationInterrupted = "The operation was interrupted.";
const char *const FtpClient::SetDirectoryFailed = "Error while moving to the new directory";
const char *const FtpClient::CurrentDirectoryFailed = "Unable to retrieve the current directory.";
const char *const FtpClient::InvalidRemoteName = "The remote name is not valid.";

// What every request of a session sets, copied whole into the work left to a
// worker that the session let go of.
struct FtpClient::Options
{
    QByteArray user;
    QByteArray password;
    QByteArray proxy;
    QByteArray certificateAuthorities;
    QByteArray host;
    // A fingerprint, or empty when the user trusts none for this server; apply() leaves the host
    // name check to curl only while it is empty.
    QByteArray trustedCertificate;
    bool useTls = true;
    TransferMode mode = TransferMode::Passive;
    Limits limits;
};

namespace {

// The replies of a server that does not know a command.
constexpr long UnknownCommandReplies[] = {500, 501, 502, 504};
// The reply that names a folder ("257 "/www" is the current directory").
constexpr long PathReply = 257;
// The reply that lists the server's features, one a line.
constexpr long FeaturesReply = 211;
// How often a wait for a file's deletion looks again.
constexpr int CleanupPollMs = 20;
// How long libcurl keeps the parsed certificate authorities for the next
// connection of a session (the whole session).
constexpr long AuthoritiesKeptSeconds = 24L * 60 * 60;

// What became of the deletion of a file an upload left unfinished.
enum CleanupState : int { CleanupPending, CleanupDone, CleanupFailed };

// The first digit decides: 4 is a refusal for now, 5 a lasting one. An empty reply, which stands
// for none received, is no refusal.
bool isRefusal(const QByteArray &reply)
{
    return reply.startsWith('4') || reply.startsWith('5');
}

// The replies that say the server's disk or the account's quota is full.
bool isOutOfSpace(const QByteArray &reply)
{
    return reply.startsWith("452") || reply.startsWith("552");
}

template <size_t Count>
bool repliesWithOneOf(const QByteArray &reply, const char *const (&codes)[Count])
{
    return std::any_of(std::begin(codes), std::end(codes), [&reply](const char *code) { return reply.startsWith(code); });
}

// The replies that refuse a connection's TLS: a data connection's failed or
// unwanted handshake (522), or the protection asked for (533 to 536).
bool isTlsRefusal(const QByteArray &reply)
{
    static const char *const codes[] = {"522", "533", "534", "535", "536"};
    return repliesWithOneOf(reply, codes);
}

QByteArray pathText(const QStringList &names)
{
    // The names "www" and "a" give "/www/a", and no names give "/", the root.
    return '/' + names.join(QLatin1Char('/')).toUtf8();
}

// Whether a list of features names MLST, which brings MLSD with it (RFC 3659).
bool offersMachineListing(const QString &features)
{
    const QStringList lines = features.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        // A feature line such as " MLST type*;size*;" is trimmed and cut at its first space, which
        // leaves "MLST" to compare.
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
    // The reply 257 "/a""b" created gives /a"b, while a quote that is never closed gives nothing
    // rather than half a path.
    QString path;
    for (qsizetype i = open + 1; i < reply.size(); ++i) {
        if (reply.at(i) != QLatin1Char('"')) {
            path += reply.at(i);
        } else if (i + 1 < reply.size() && reply.at(i + 1) == QLatin1Char('"')) {
            path += QLatin1Char('"');
            // Steps over the second quote of the pair, which would otherwise be taken for the
            // closing one.
            ++i;
        } else {
            return path;
        }
    }
    return std::nullopt;
}

// A command is sent with "*": a refusal is no error to curl, which would
// otherwise drop the connection; the reply tells.
std::vector<QByteArray> tolerated(const std::vector<QByteArray> &commands)
{
    std::vector<QByteArray> marked;
    for (const QByteArray &command : commands)
        marked.push_back('*' + command);
    return marked;
}

bool isCommandSafe(const QByteArray &command)
{
    // Names were checked; a line break here would be a second command.
    return !command.contains('\r') && !command.contains('\n') && !command.contains('\0');
}

// What a command is doing, for a timeout's text.
QString stepOf(const QByteArray &verb)
{
    static const struct
    {
        const char *verbs;
        const char *step;
    } steps[] = {
        {" USER PASS ACCT ", "logging in"},
        {" AUTH PBSZ PROT CCC ", "starting TLS"},
        {" FEAT ", "asking the server's features"},
        {" PASV EPSV PORT EPRT ", "opening the data connection"},
        {" LIST MLSD NLST ", "listing the folder"},
        {" STOR APPE ", "sending the file"},
        {" MKD ", "creating the folder"},
        {" RMD ", "deleting the folder"},
        {" DELE ", "deleting the file"},
        {" RNFR RNTO ", "renaming"},
        {" CWD CDUP ", "changing folder"},
        {" PWD ", "asking the current folder"},
        {" TYPE ", "setting the transfer type"},
        {" SIZE MDTM REST ", "asking about the file"},
        {" QUIT ", "closing the connection"},
    };
    // The spaces on both sides let only whole verbs match, so "ST" is not found in " STOR APPE ".
    // An empty verb makes two spaces in a row, which no entry holds, and falls through to the
    // general text.
    const QByteArray key = ' ' + verb + ' ';
    for (const auto &step : steps)
        if (QByteArray(step.verbs).contains(key))
            return QString::fromLatin1(step.step);
    return QStringLiteral("waiting for the server");
}

// The files being deleted after a failed or interrupted send, by their
// URLs, with the workers that delete them.  A file is sent again only once
// its deletion has ended.  The client's thread alone uses the list.
struct PendingCleanup
{
    QByteArray fileUrl;
    // Weak, so that the list does not keep a worker alive; cleanupPending() counts a worker that
    // is gone as one that has ended.
    std::weak_ptr<CurlWorker> worker;
};

std::vector<PendingCleanup> &pendingCleanups()
{
    // One list for the whole program and not one per client, so a new session also sees the
    // deletions that an earlier one left.
    static std::vector<PendingCleanup> cleanups;
    return cleanups;
}

// Drops the entries whose worker has ended before it looks for the file, so the list shrinks each
// time it is asked. An ended deletion no longer counts as pending, whether it succeeded or not.
bool cleanupPending(const QByteArray &fileUrl)
{
    std::vector<PendingCleanup> &cleanups = pendingCleanups();
    std::erase_if(cleanups, [](const PendingCleanup &cleanup) {
        const std::shared_ptr<CurlWorker> worker = cleanup.worker.lock();
        return !worker || worker->hasEnded();
    });
    return std::any_of(cleanups.begin(), cleanups.end(),
                       [&fileUrl](const PendingCleanup &cleanup) { return cleanup.fileUrl == fileUrl; });
}

} // namespace

bool FtpFailure::refusesWriting() const
{
    // Not permitted or unavailable (550), a name not allowed (553), an
    // account needed for storing files (532).
    static const char *const codes[] = {"550", "553", "532"};
    // The reason is tested as well as the code, so that only a reply which requestFailure() sorted
    // as a plain refusal counts. A full disk or a TLS refusal has a reason of its own and gives
    // false.
    return reason == Reason::Refused && repliesWithOneOf(reply.toUtf8(), codes);
}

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

FtpClient::FtpClient(Security security, Limits limits)
    : m_security(std::move(security))
    , m_limits(limits)
    , m_worker(CurlWorker::create())
{
}

FtpClient::~FtpClient()
{
    m_password.fill('\0');
    CurlWorker::release(std::move(m_worker));
}

void FtpClient::raiseStatus(int kind, const QString &info)
{
    // Stored before the handler runs, so that a handler which asks for the last status gets this
    // one.
    m_lastStatus = kind;
    if (m_statusChanged)
        m_statusChanged(StatusText(kind), info);
}

// The failure is stored before the status is raised, so a status handler can already read why the
// operation failed.
void FtpClient::raiseFailure(int kind, const QString &info, const FtpFailure &failure)
{
    m_failure = failure;
    raiseStatus(kind, info);
}

// The port is always part of the key, so "ftp.example.it" and "ftp.example.it:21" share the key
// "ftp.example.it:21" and with it the trusted certificate. Without an address the key is empty.
QString FtpClient::serverKey() const
{
    return m_address ? QString::fromUtf8(m_address->host() + ':' + m_address->port()) : QString();
}

FtpClient::Options FtpClient::options() const
{
    Options options;
    options.user = m_user;
    options.password = m_password;
    options.proxy = m_proxy;
    // An empty path stays empty, and apply() then leaves curl's default bundle in place.
    options.certificateAuthorities = QFile::encodeName(m_security.certificateAuthorities);
    options.host = m_address ? m_address->host() : QByteArray();
    options.trustedCertificate = m_trustedCertificate;
    options.useTls = m_useTls;
    options.mode = m_mode;
    options.limits = m_limits;
    return options;
}

// Uses nothing of a client object, because it also runs on the thread of a released worker, when
// the client may be gone. The reset comes first, so no option of an earlier request survives;
// whatever is special to a request has to be set after this call.
void FtpClient::apply(CurlWorker &worker, const Options &options, const QByteArray &url, FileMethod method)
{
    worker.reset();
    CURL *curl = static_cast<CURL *>(worker.handle());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_USERNAME, options.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, options.password.constData());
    // No wait without an end: reaching the server and logging in, each
    // reply, and every transfer or listing that stops moving.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(options.limits.connect));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(options.limits.reply));
    // This option counts in milliseconds, the ones around it in seconds: a limit of 30 becomes
    // 30000. It bounds the wait for the server to connect back in active mode.
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(options.limits.reply) * 1000);
    // Less than one byte a second for the whole stall limit ends the transfer as timed out, with
    // the "Operation too slow" text that stalledRequest() looks for.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.limits.stall));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // With CURLUSESSL_ALL curl insists on TLS for both the control and the data connections and
    // fails with CURLE_USE_SSL_FAILED when the server has none. CreateConnection() relies on that
    // code to decide whether to ask for a plain login.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, options.useTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // A certificate the user trusts may name another host; the check then
    // compares it, and checks every other certificate's host name itself.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, options.trustedCertificate.isEmpty() ? 2L : 0L);
    worker.certificate().prepare(options.host, options.trustedCertificate);
    if (!options.certificateAuthorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.certificateAuthorities.constData());
    // The authorities come from one file (the system's bundle unless others
    // are given), never from a folder of them as well: so libcurl keeps them
    // parsed for the session's next connections, where it would otherwise
    // read and parse the whole bundle again for each control and data
    // connection.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, AuthoritiesKeptSeconds);
    // Setting this option is what switches curl from passive to active mode; "-" lets it use the
    // machine's own default address.
    if (options.mode == TransferMode::Active)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    if (!options.proxy.isEmpty())
        curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.constData());
    // Through an HTTP proxy, the proxy's given or the environment's, FTP goes
    // by tunnels, never as a request the proxy makes for us: that would
    // hand it the password in the address and never use TLS.
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // EnterFolder changes to the URL's folder with a single CWD, so the request fails if the
    // folder cannot be entered. FullPath sends no CWD and puts the whole path in the command.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD,
                     method == FileMethod::EnterFolder ? long(CURLFTPMETHOD_SINGLECWD) : long(CURLFTPMETHOD_NOCWD));
}

// Clears what the last request left in the exchange, so a caller must read its replies, listing
// and errors before it prepares another. The options are set anew each time, which lets a fresh
// worker log in again without help from the caller.
void FtpClient::prepare(const QByteArray &url, FileMethod method)
{
    if (!m_worker)
        m_worker = CurlWorker::create();
    apply(*m_worker, options(), url, method);
}

// Reduces a request to one of three endings and leaves its curl code in m_result, from which
// failureText(), failureDetail() and requestFailure() later work. After Cancelled the caller has
// to let go of the worker, for its thread may still be ending the request.
FtpClient::Ending FtpClient::runRequest(const std::function<void()> &tick)
{
    if (!m_worker || !m_worker->isValid()) {
        m_result = CURLE_FAILED_INIT;
        return Ending::Failed;
    }
    // run() lets the program's events through, so a handler can call back into this client. The
    // calls that send requests within a session test this flag and refuse, and setAbort() uses it
    // to know that there is something to cancel.
    m_busy = true;
    const CurlWorker::Outcome outcome = m_worker->run(tick, ProgressIntervalMs);
    m_busy = false;
    const CurlWorker::Exchange &exchange = m_worker->exchange();
    if (outcome == CurlWorker::Outcome::Cancelled) {
        // The worker's thread may still be writing to the exchange at this point, so neither its
        // result nor its last reply is read; the stalled flag below is atomic.
        m_result = CURLE_ABORTED_BY_CALLBACK;
    } else {
        m_result = m_worker->result();
        // A request that got no reply leaves the older text in m_lastResponse.
        if (!exchange.lastReply.isEmpty())
            m_lastResponse = QString::fromUtf8(exchange.lastReply);
    }
    if (m_result != CURLE_ABORTED_BY_CALLBACK)
        return m_result == CURLE_OK ? Ending::Done : Ending::Failed;
    // The stall limit cancels a request as Esc does, and libcurl may end it
    // before the wait sees the cancel: either way a file that stood still
    // ends as timed out (the connection it used is left behind as after Esc).
    if (exchange.stalled.load()) {
        m_result = CURLE_OPERATION_TIMEDOUT;
        return Ending::Failed;
    }
    return Ending::Cancelled;
}

// Only the connection is given up. The address, the credentials and the current folder stay, and
// the next request logs in again on the new worker. Results must be read before this call, since
// m_worker is another object afterwards.
void FtpClient::abandonConnection(std::function<void(CurlWorker &)> afterwards)
{
    CurlWorker::release(std::move(m_worker), std::move(afterwards));
    m_worker = CurlWorker::create();
}

void FtpClient::setAbort(bool abort)
{
    // The flag outlasts the request: an upload looks at it while it waits for a deletion and again
    // after its transfer, and clears it when the next one starts. Listings and commands do not
    // read it; they are stopped by the cancel alone.
    m_abort = abort;
    if (abort && m_busy && m_worker)
        m_worker->cancel();
}

long FtpClient::responseCode() const
{
    // Stays 0 when there is no usable worker or no reply has come, and 0 matches none of the codes
    // the callers compare it with.
    long code = 0;
    if (m_worker && m_worker->isValid())
        curl_easy_getinfo(static_cast<CURL *>(m_worker->handle()), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// Needs a worker: requestFailure() and the callers of timeoutText() test for one first.
bool FtpClient::stalledRequest() const
{
    // Our own stall limit, or libcurl's low-speed limit on a listing.
    return m_worker->exchange().stalled.load() || QByteArray(m_worker->errorText()).startsWith("Operation too slow");
}

// Goes from the most specific case to the most general. With a reply limit of 30, a LIST that was
// never answered gives "Timed out while listing the folder: no reply to LIST within 30 s."
QString FtpClient::timeoutText() const
{
    const CurlWorker::Exchange &exchange = m_worker->exchange();
    const QString step = stepOf(exchange.lastCommand);
    // Every byte was handed over, so only the server's final reply is outstanding. An empty file
    // is left out, because its count equals its total before anything has happened.
    if (exchange.stalled.load() && exchange.total > 0 && exchange.sent.load() == exchange.total)
        return QStringLiteral("Timed out while sending the file: the server did not confirm the file within %1 s.")
            .arg(m_limits.stall);
    if (stalledRequest())
        return QStringLiteral("Timed out while %1: no data moved for %2 s.").arg(step).arg(m_limits.stall);
    // No command has gone out yet, so the greeting makes the difference: without it the connection
    // was never ready, with it the login was about to begin.
    if (exchange.lastCommand.isEmpty())
        return exchange.lastReply.isEmpty() ? QStringLiteral("Timed out while connecting to the server.")
                                            : QStringLiteral("Timed out while logging in.");
    if (!exchange.repliedSinceCommand)
        return QStringLiteral("Timed out while %1: no reply to %2 within %3 s.")
            .arg(step, QString::fromLatin1(exchange.lastCommand))
            .arg(m_limits.reply);
    // 150 and 125 only announce a transfer. When one of them is still the last reply, the closing
    // reply that confirms the transfer never came.
    if (exchange.lastReply.startsWith("150") || exchange.lastReply.startsWith("125"))
        return QStringLiteral("Timed out while %1: the server did not confirm the transfer within %2 s.")
            .arg(step)
            .arg(m_limits.reply);
    return QStringLiteral("Timed out while %1.").arg(step);
}

QString FtpClient::failureDetail() const
{
    if (m_result == CURLE_OPERATION_TIMEDOUT && m_worker)
        return timeoutText();
    if (m_result == CURLE_ABORTED_BY_CALLBACK)
        return QString::fromLatin1(OperationInterrupted);
    // Only a refusal of this request explains it (never an older greeting).
    if (const QByteArray refusal = quotedRefusal(); !refusal.isEmpty())
        return QString::fromUtf8(refusal);
    const QByteArray reply = m_worker ? m_worker->exchange().lastReply : QByteArray();
    if (isRefusal(reply))
        return QString::fromUtf8(reply);
    // curl's own buffer tells the particulars of this failure; the general text for the code
    // serves only when the buffer is empty.
    if (m_worker && m_worker->errorText()[0] != '\0')
        return QString::fromUtf8(m_worker->errorText());
    return QString::fromUtf8(curl_easy_strerror(CURLcode(m_result)));
}

// Takes the first refusal in the order of the commands, because a later one often only follows
// from it: when RNFR is refused, the reply to RNTO says nothing of the cause. Commands without a
// reply hold an empty text and are passed over.
QByteArray FtpClient::quotedRefusal() const
{
    if (!m_worker)
        return {};
    const std::vector<QByteArray> &replies = m_worker->exchange().quotedReplies;
    const auto refused = std::find_if(replies.begin(), replies.end(), isRefusal);
    return refused == replies.end() ? QByteArray() : *refused;
}

// Sorts a failure by cause, and the order of the tests matters: the local file, then the curl
// codes that speak for themselves, then the server's refusals, and last the codes that only say
// the connection broke.
FtpFailure FtpClient::requestFailure() const
{
    using Reason = FtpFailure::Reason;
    if (!m_worker)
        return {Reason::Other};
    const CurlWorker::Exchange &exchange = m_worker->exchange();
    // Asked first because an unreadable local file is the cause, whichever code curl ended the
    // request with.
    if (exchange.readFailed)
        return {Reason::LocalFile};
    switch (m_result) {
    case CURLE_ABORTED_BY_CALLBACK: return {Reason::Interrupted};
    case CURLE_OPERATION_TIMEDOUT:
        if (stalledRequest())
            return {Reason::Stalled, m_limits.stall};
        // Before the first command the connect limit was running, afterwards the reply limit, so
        // the failure carries the number of seconds that really applied.
        return {Reason::NoReply, exchange.lastCommand.isEmpty() ? m_limits.connect : m_limits.reply};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return {Reason::Unreachable};
    case CURLE_USE_SSL_FAILED: return {Reason::NoTls};
    case CURLE_PEER_FAILED_VERIFICATION: return {Reason::UntrustedCertificate};
    default: break;
    }
    // Looked at even when m_result is CURLE_OK, since a refused command sent with "*" is no error
    // to curl. The quoted replies go first because the last reply may belong to a command that
    // curl sent by itself.
    QByteArray refusal = quotedRefusal();
    if (refusal.isEmpty() && isRefusal(exchange.lastReply))
        refusal = exchange.lastReply;
    if (!refusal.isEmpty()) {
        // The narrow groups are tested before the general one, as their codes are refusals too:
        // "552" becomes NoSpace, "534" TlsRefused and "550" plain Refused.
        const Reason reason = isOutOfSpace(refusal) ? Reason::NoSpace
            : isTlsRefusal(refusal)                 ? Reason::TlsRefused
                                                    : Reason::Refused;
        return {reason, 0, QString::fromUtf8(refusal)};
    }
    // Reached only when the server refused nothing: an upload that failed with a "553" reply has
    // already returned as Refused, and the same curl code without a refusal counts as a lost
    // connection.
    switch (m_result) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST: return {Reason::ConnectionLost};
    default: return {Reason::Other};
    }
}

// Only a timeout adds to the fixed text. A deletion left unanswered with a limit of 30 reads
// "Error while deleting the file. Timed out while deleting the file: no reply to DELE within 30
// s."
QString FtpClient::failureText(const char *text) const
{
    if (m_result == CURLE_OPERATION_TIMEDOUT && m_worker)
        return QString::fromLatin1(text) + QLatin1Char(' ') + timeoutText();
    return QString::fromLatin1(text);
}

// An absolute path stands by itself, a relative one is added to the current folder, and an empty
// one means the current folder. With /www as the current folder, "img" gives the names "www" and
// "img". Nothing is returned when a part is not a valid path.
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

// Logs in by a request that transfers nothing and returns its curl code. A server that refuses
// FEAT still gives CURLE_OK, since the command is tolerated. The choice of TLS is kept in
// m_useTls, so the session's later requests follow the last attempt.
int FtpClient::probe(bool useTls)
{
    m_useTls = useTls;
    prepare(m_address->serverUrl(), FileMethod::EnterFolder);
    // The server's features tell whether it lists by MLSD; a server that
    // does not know FEAT lists by LIST.
    m_worker->quote(tolerated({"FEAT"}));
    curl_easy_setopt(static_cast<CURL *>(m_worker->handle()), CURLOPT_NOBODY, 1L);
    const Ending ending = runRequest();
    if (ending == Ending::Cancelled) {
        abandonConnection();
        return CURLE_ABORTED_BY_CALLBACK;
    }
    // Without a 211 reply the features are unknown and the session lists by LIST. A failed login
    // leaves the setting as it was.
    if (ending == Ending::Done)
        m_machineListing = responseCode() == FeaturesReply && offersMachineListing(m_lastResponse);
    return m_result;
}

std::optional<FtpCertificate> FtpClient::refusedCertificate() const
{
    // A handshake that never got as far as a certificate leaves nothing to show the user, so there
    // is nothing to consent to.
    if (!m_worker || !m_worker->certificate().seen())
        return std::nullopt;
    FtpCertificate certificate;
    certificate.host = serverKey();
    certificate.fingerprint = m_worker->certificate().fingerprint();
    certificate.problems = m_worker->certificate().problems();
    // True only when a certificate was trusted before and this one differs; a server met for the
    // first time is not "changed".
    certificate.changed = !m_trustedCertificate.isEmpty() && certificate.fingerprint != m_trustedCertificate;
    return certificate;
}

// Makes at most two login attempts. The first asks for TLS; the second follows only when the user
// accepts the refused certificate or agrees to a login without TLS. Each failure ends with
// ConnectionFailed as the last status and leaves no address set.
bool FtpClient::CreateConnection(const QString &serverName, const QString &userName, const QString &password,
                                 const QString &proxy, TransferMode mode)
{
    raiseStatus(OperationStarted);
    // A new login starts a new session.
    CurlWorker::release(std::move(m_worker));
    m_worker = CurlWorker::create();
    if (!m_worker->isValid()) {
        raiseFailure(ConnectionFailed, QString::fromLatin1(UnableToConnect), {FtpFailure::Reason::Other});
        return false;
    }
    m_address = FtpAddress::parse(serverName);
    const bool unsafeProxy = proxy.contains(QLatin1Char('\r')) || proxy.contains(QLatin1Char('\n'))
        || proxy.contains(QChar(0));
    if (!m_address || unsafeProxy) {
        // The address may have been fine and only the proxy refused; without this the client would
        // keep an address it never logged in to.
        m_address.reset();
        raiseFailure(ConnectionFailed, QString::fromLatin1(InvalidAddress), {FtpFailure::Reason::InvalidAddress});
        return false;
    }
    m_user = userName.toUtf8();
    m_password = password.toUtf8();
    m_proxy = proxy.toUtf8();
    m_mode = mode;
    m_lastResponse.clear();
    // The lookup needs m_address, from which serverKey() is made, and has to come before the first
    // probe, which passes the fingerprint to the certificate check.
    m_trustedCertificate =
        m_security.trustedCertificate ? m_security.trustedCertificate(serverKey()) : QByteArray();

    int result = probe(true);
    QString detail;
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
        std::optional<FtpCertificate> refused = refusedCertificate();
        if (refused && m_security.certificateConsent && m_security.certificateConsent(*refused)) {
            // Set before the second probe, because options() copies it into the request. Only the
            // certificate with this fingerprint is accepted by that consent.
            m_trustedCertificate = refused->fingerprint;
            result = probe(true);
            // Read again, since the server may have shown another certificate the second time; the
            // text below then describes the one refused last.
            refused = refusedCertificate();
        }
        if (result == CURLE_PEER_FAILED_VERIFICATION) {
            detail = QString::fromLatin1(UntrustedCertificate);
            if (refused)
                detail += QStringLiteral(" It is %1. SHA-256 fingerprint: %2")
                              .arg(refused->ProblemText(), FtpCertificate::FingerprintText(refused->fingerprint));
        }
    } else if (result == CURLE_USE_SSL_FAILED && !m_address->implicitTls()) {
        // The user is asked only when the policy allows a plain login at all. An "ftps" address
        // never comes here, as it demands TLS itself.
        const bool plainAllowed = m_security.tls == Tls::WhenOffered && m_security.plainLoginConsent
            && m_security.plainLoginConsent();
        if (plainAllowed)
            result = probe(false);
        else
            detail = QString::fromLatin1(NoTlsOffered);
    }
    if (result != CURLE_OK) {
        if (detail.isEmpty())
            detail = failureDetail();
        // The text and the failure are both taken while the worker is still here, because
        // Disconnect() gives it up. Disconnect() also raises Ready, so the failure is raised after
        // it to remain the last status.
        const FtpFailure failure = requestFailure();
        Disconnect();
        raiseFailure(ConnectionFailed, detail, failure);
        return false;
    }
    char *entryPath = nullptr;
    // The folder the server reported at login. The text belongs to curl's handle, so it is copied
    // into a QString at once.
    curl_easy_getinfo(static_cast<CURL *>(m_worker->handle()), CURLINFO_FTP_ENTRY_PATH, &entryPath);
    const QString loginFolder = entryPath ? QString::fromUtf8(entryPath) : QString();
    // A login folder that is not absolute, or holds a name that RemotePath refuses, is replaced by
    // the root, so that relative paths have a valid folder to start from.
    m_currentFolder = RemotePath::isAbsolute(loginFolder) && RemotePath::names(loginFolder)
        ? loginFolder
        : QStringLiteral("/");
    raiseStatus(Connected);
    return true;
}

void FtpClient::Disconnect()
{
    // The goodbye to the server is the worker's own business.
    CurlWorker::release(std::move(m_worker));
    m_address.reset();
    raiseStatus(Ready);
}

// Sends the commands in one request without a transfer, so they follow each other on the same
// connection. Returns true only when the server accepted them all; a refusal still ends the
// request normally, and requestFailure() finds it among the quoted replies.
bool FtpClient::sendCommands(const std::vector<QByteArray> &commands)
{
    if (!isConnected() || m_busy || !std::all_of(commands.begin(), commands.end(), isCommandSafe))
        return false;
    prepare(m_address->serverUrl(), FileMethod::FullPath);
    m_worker->quote(tolerated(commands));
    curl_easy_setopt(static_cast<CURL *>(m_worker->handle()), CURLOPT_NOBODY, 1L);
    const Ending ending = runRequest();
    if (ending == Ending::Cancelled) {
        abandonConnection();
        return false;
    }
    // Each command is judged by its own reply: libcurl may send one of its
    // own after them (CWD back to the login folder), whose reply is not theirs.
    const std::vector<QByteArray> &replies = m_worker->exchange().quotedReplies;
    // A 3xx reply is good in the middle but not at the end: a rename passes with 350 for RNFR and
    // 250 for RNTO, and fails if RNTO gets 350 or no reply, which is an empty text.
    return ending == Ending::Done && !replies.empty()
        && std::all_of(replies.begin(), replies.end(),
                       [](const QByteArray &reply) { return reply.startsWith('2') || reply.startsWith('3'); })
        && replies.back().startsWith('2');
}

FtpFailure FtpClient::callFailure(bool namesValid) const
{
    // With an invalid name no request was made, so m_result would still speak of an earlier one.
    return namesValid ? requestFailure() : FtpFailure{FtpFailure::Reason::InvalidName};
}

void FtpClient::finishCall(bool done, const char *failureInfo, bool namesValid)
{
    if (done)
        raiseStatus(OperationSucceeded);
    else
        raiseFailure(OperationFailed, failureText(failureInfo), callFailure(namesValid));
}

bool FtpClient::listFolder(const QStringList &names, bool machineFormat, QByteArray &listing)
{
    // Emptied first, so that a cancelled request gives no partial listing; its body is not read,
    // as the worker's thread may still be adding to it.
    listing.clear();
    prepare(m_address->folderUrl(names), FileMethod::EnterFolder);
    // Replaces the LIST that curl would send; the rest of the request stays the same.
    if (machineFormat)
        curl_easy_setopt(static_cast<CURL *>(m_worker->handle()), CURLOPT_CUSTOMREQUEST, "MLSD");
    m_worker->collectBody();
    const Ending ending = runRequest();
    if (ending == Ending::Cancelled) {
        abandonConnection();
        return false;
    }
    // Copied out because a second attempt, like any later request, clears the exchange.
    listing = m_worker->exchange().body;
    return ending == Ending::Done;
}

std::optional<std::vector<RemoteEntry>> FtpClient::EnumFiles(const QString &folder)
{
    const std::optional<QStringList> names = absoluteNames(folder);
    QByteArray listing;
    bool listed = false;
    if (isConnected() && !m_busy && names) {
        listed = listFolder(*names, m_machineListing, listing);
        const long code = responseCode();
        // Some servers name MLST among their features and still refuse MLSD. A 500, 501, 502 or
        // 504 reply switches the session to LIST for good and tries once more, while a refusal
        // such as 550 concerns the folder and is reported. After a cancel the worker is a new one,
        // so the code read from it says nothing.
        if (!listed && m_result != CURLE_ABORTED_BY_CALLBACK && m_machineListing
            && std::find(std::begin(UnknownCommandReplies), std::end(UnknownCommandReplies), code)
                != std::end(UnknownCommandReplies)) {
            m_machineListing = false;
            listed = listFolder(*names, m_machineListing, listing);
        }
    }
    if (!listed) {
        raiseFailure(OperationFailed,
                     m_result == CURLE_ABORTED_BY_CALLBACK ? QString::fromLatin1(OperationInterrupted)
                                                           : failureText(EnumerateFailed),
                     callFailure(names.has_value()));
        return std::nullopt;
    }
    // The format is chosen after the possible switch above, so it matches the command that
    // produced this listing.
    std::vector<RemoteEntry> entries = FtpListing::parse(
        listing, m_machineListing ? FtpListing::Format::Machine : FtpListing::Format::Human);
    raiseStatus(OperationSucceeded);
    return entries;
}

// No names would mean the root itself, so that case is refused before anything is sent and
// reported as an invalid name. The three calls after this one that delete or rename do the same.
bool FtpClient::CreateDirectory(const QString &newDir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(newDir);
    const bool done = names && !names->isEmpty() && sendCommands({"MKD " + pathText(*names)});
    finishCall(done, CreateDirectoryFailed, names && !names->isEmpty());
    return done;
}

bool FtpClient::RemoveDirectory(const QString &dir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(dir);
    const bool done = names && !names->isEmpty() && sendCommands({"RMD " + pathText(*names)});
    finishCall(done, RemoveDirectoryFailed, names && !names->isEmpty());
    return done;
}

bool FtpClient::RenameFile(const QString &curName, const QString &newName)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> from = absoluteNames(curName);
    const std::optional<QStringList> to = absoluteNames(newName);
    // Both commands go in one request because RNTO is valid only straight after its RNFR. Sent
    // apart, another command could come between them, or they could end up on different
    // connections.
    const bool done = from && to && !from->isEmpty() && !to->isEmpty()
        && sendCommands({"RNFR " + pathText(*from), "RNTO " + pathText(*to)});
    finishCall(done, RenameFailed, from && to && !from->isEmpty() && !to->isEmpty());
    return done;
}

bool FtpClient::DeleteFile(const QString &remoteFile)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(remoteFile);
    const bool done = names && !names->isEmpty() && sendCommands({"DELE " + pathText(*names)});
    finishCall(done, DeleteFailed, names && !names->isEmpty());
    return done;
}

bool FtpClient::SetNewDirectory(const QString &newDir)
{
    raiseStatus(OperationStarted);
    const std::optional<QStringList> names = absoluteNames(newDir);
    const bool done = isConnected() && !m_busy && names && enterFolder(*names);
    // The current folder is kept here and not on the connection: requests name their folders from
    // the root, so it survives a new login. It changes only after the server let us in.
    if (done)
        m_currentFolder = pathText(*names);
    finishCall(done, SetDirectoryFailed, names.has_value());
    return done;
}

// Asks the server without raising a status or moving the current folder, so it can serve as a
// silent check.
bool FtpClient::CanEnter(const QString &folder)
{
    const std::optional<QStringList> names = absoluteNames(folder);
    return isConnected() && !m_busy && names && enterFolder(*names);
}

// With no body asked for, the request ends after the CWD and lists nothing, so its success means
// that the folder can be entered.
bool FtpClient::enterFolder(const QStringList &names)
{
    prepare(m_address->folderUrl(names), FileMethod::EnterFolder);
    curl_easy_setopt(static_cast<CURL *>(m_worker->handle()), CURLOPT_NOBODY, 1L);
    const Ending ending = runRequest();
    if (ending == Ending::Cancelled)
        abandonConnection();
    return ending == Ending::Done;
}

// For a file's URL with no body asked for, curl sends SIZE, and MDTM for the time, without opening
// a data connection. Raises no status; a file that is missing and a server that does not tell
// sizes both give nothing.
std::optional<RemoteEntry> FtpClient::FileFacts(const QString &remoteFile)
{
    const std::optional<QStringList> names = absoluteNames(remoteFile);
    if (!isConnected() || m_busy || !names || names->isEmpty())
        return std::nullopt;
    prepare(m_address->fileUrl(*names), FileMethod::FullPath);
    CURL *curl = static_cast<CURL *>(m_worker->handle());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    const Ending ending = runRequest();
    if (ending == Ending::Cancelled) {
        abandonConnection();
        return std::nullopt;
    }
    // curl reports -1 for a value it could not learn. The size is required below, the time is
    // optional and then left empty.
    curl_off_t size = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time);
    if (ending != Ending::Done || size < 0)
        return std::nullopt;
    RemoteEntry entry{names->last(), RemoteEntry::FileAttribute, qint64(size), QString()};
    // Written in UTC, so the text does not depend on the local time zone: a time of 0 gives
    // "19700101000000".
    if (time >= 0)
        entry.modified = QDateTime::fromSecsSinceEpoch(qint64(time), Qt::UTC).toString(QStringLiteral("yyyyMMddhhmmss"));
    return entry;
}

QString FtpClient::GetCurrentDirectory()
{
    std::optional<QString> folder;
    const std::optional<QStringList> names = RemotePath::names(m_currentFolder);
    if (isConnected() && !m_busy && names) {
        prepare(m_address->folderUrl(*names), FileMethod::EnterFolder);
        // PWD goes after the request's own CWD; sent before it, the reply would name the folder
        // the connection happened to be in.
        m_worker->postQuote({"PWD"});
        curl_easy_setopt(static_cast<CURL *>(m_worker->handle()), CURLOPT_NOBODY, 1L);
        const Ending ending = runRequest();
        if (ending == Ending::Cancelled)
            abandonConnection();
        if (ending == Ending::Done && responseCode() == PathReply)
            folder = quotedPath(m_lastResponse);
    }
    if (!folder) {
        raiseFailure(OperationFailed, QString::fromLatin1(CurrentDirectoryFailed), callFailure(names.has_value()));
        return QString();
    }
    raiseStatus(OperationSucceeded);
    // "/www/" gives "/www", and the root "/" gives an empty text. A failure returns an empty text
    // as well, so the status raised is what tells the two apart.
    return folder->endsWith(QLatin1Char('/')) ? folder->chopped(1) : *folder;
}

// Polls done() about every 20 ms until it holds or the time is up; a negative timeout waits
// without limit. On the application's thread events keep running, so handlers may run during the
// wait; on another thread it just sleeps.
bool FtpClient::waitWithEvents(const std::function<bool()> &done, int timeoutMs)
{
    QCoreApplication *application = QCoreApplication::instance();
    const bool withEvents = application != nullptr && QThread::currentThread() == application->thread();
    QElapsedTimer waited;
    waited.start();
    while (!done() && (timeoutMs < 0 || waited.elapsed() < timeoutMs)) {
        if (withEvents) {
            QEventLoop loop;
            QTimer::singleShot(CleanupPollMs, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(CleanupPollMs));
        }
    }
    // Asked once more, so a condition that came true during the last pause counts even if the time
    // ran out with it.
    return done();
}

// A deletion still under way for the same URL could reach the server after the new file and remove
// it, so the upload waits. Returns false when the user aborted, even if the deletion ended
// meanwhile.
bool FtpClient::waitForCleanup(const QByteArray &fileUrl)
{
    if (!cleanupPending(fileUrl))
        return true;
    // Keeps other requests of this client out while events run, though its own worker is idle.
    m_busy = true;
    waitWithEvents([this, &fileUrl] { return m_abort || !cleanupPending(fileUrl); });
    m_busy = false;
    return !m_abort;
}

// Returns the paths whose deletion is not confirmed: those that failed and those still pending
// when the time ran out. The list is kept, so a failed one is named again by the next call.
QStringList FtpClient::AwaitCleanup(int timeoutMs)
{
    const auto settled = [this] {
        return std::none_of(m_cleanups.begin(), m_cleanups.end(),
                            [](const Cleanup &cleanup) { return cleanup.state->load() == CleanupPending; });
    };
    waitWithEvents(settled, timeoutMs);
    QStringList left;
    for (const Cleanup &cleanup : m_cleanups)
        if (cleanup.state->load() != CleanupDone)
            left.append(cleanup.path);
    return left;
}

// Hands the deletion of a partial file to the worker that was sending it and gives this client a
// new one. The outcome comes back only through the shared state, which AwaitCleanup() reads.
void FtpClient::leaveFileBehind(const QByteArray &fileUrl, const QStringList &names)
{
    const Options settings = options();
    const QByteArray server = m_address->serverUrl();
    const QByteArray command = "DELE " + pathText(names);
    // Shared and atomic, because the worker's thread writes it while the client reads it, and
    // either may be gone first.
    auto state = std::make_shared<std::atomic<int>>(CleanupPending);
    m_cleanups.push_back({QString::fromUtf8(pathText(names)), state});
    // Must come before abandonConnection(), which moves m_worker away; a pointer taken later would
    // watch the new worker, and the next upload would not wait for the deletion.
    pendingCleanups().push_back({fileUrl, m_worker});
    // The work captures copies only and not this object, since it runs on the worker's thread,
    // possibly after the client was destroyed.
    abandonConnection([settings, server, command, state](CurlWorker &left) {
        // Nothing can be on the server before the file was asked for.
        if (!left.exchange().fileStarted.load()) {
            state->store(CleanupDone);
            return;
        }
        // This resets the exchange, which is why fileStarted is read before it.
        apply(left, settings, server, FileMethod::FullPath);
        left.quote(tolerated({command}));
        // Never on the connection the file stalled on.
        curl_easy_setopt(static_cast<CURL *>(left.handle()), CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(static_cast<CURL *>(left.handle()), CURLOPT_NOBODY, 1L);
        // The curl code alone is not enough, as a refused DELE also gives CURLE_OK; the reply has
        // to start with 2. The first reply is looked at only after a successful request.
        const bool deleted =
            left.performHere() == CURLE_OK && left.exchange().quotedReplies.front().startsWith('2');
        state->store(deleted ? CleanupDone : CleanupFailed);
    });
}

bool FtpClient::UploadFile(const QString &localName, const QString &serverName)
{
    // An abort left over from an earlier file must not stop this one.
    m_abort = false;
    raiseStatus(OperationStarted, localName);
    const std::optional<QStringList> names = absoluteNames(serverName);
    if (!isConnected() || m_busy || !names || names->isEmpty()) {
        // When the client is connected and idle, only the name can be at fault; otherwise no
        // request could be made, whatever the name.
        const bool nameRefused = isConnected() && !m_busy;
        raiseFailure(OperationFailed, QString::fromLatin1(nameRefused ? InvalidRemoteName : CreateRemoteFileFailed),
                     {nameRefused ? FtpFailure::Reason::InvalidName : FtpFailure::Reason::Other});
        return false;
    }
    // A regular file, never a link, a device or a pipe (which could block).
    const int file = ::open(QFile::encodeName(localName).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status = {};
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // one that is sent, even if the path is replaced in between.
    if (file < 0 || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (file >= 0)
            ::close(file);
        raiseFailure(OperationFailed, QString::fromLatin1(ReadLocalFileFailed), {FtpFailure::Reason::LocalFile});
        return false;
    }
    // The size at this moment is the promise: success below needs exactly this many bytes, so a
    // file cut short while it is sent ends as a failure.
    const qint64 total = status.st_size;
    const QByteArray fileUrl = m_address->fileUrl(*names);
    // Until sendFile() hands the descriptor to the exchange it belongs to this method, so the ways
    // out before that close it here.
    if (!waitForCleanup(fileUrl)) {
        ::close(file);
        raiseFailure(OperationFailed, QString::fromLatin1(UploadInterrupted), {FtpFailure::Reason::Interrupted});
        return false;
    }

    prepare(fileUrl, FileMethod::FullPath);
    // Has to follow prepare(), whose reset would drop the file from the exchange again.
    m_worker->sendFile(file, total, m_limits.stall);
    CurlWorker *worker = m_worker.get();
    // No real count equals -1, so the first report always passes, even the 0 of an empty file.
    qint64 reported = -1;
    const auto report = [this, &reported, total](qint64 sent) {
        // The tick runs on a timer and often finds the same count; repeats are skipped, and so is
        // progress after an abort.
        if (sent == reported || m_abort)
            return;
        reported = sent;
        if (m_progressChanged)
            m_progressChanged(sent, total);
    };
    const Ending ending = runRequest([worker, &report] {
        if (const qint64 sent = worker->exchange().sent.load(); sent > 0)
            report(sent);
    });

    // The file under way never stays behind truncated.
    if (ending == Ending::Cancelled || m_abort) {
        // m_abort counts even when the request had already ended by itself: a file that arrived
        // whole is then deleted again, because the user was told that the upload was interrupted.
        leaveFileBehind(fileUrl, *names);
        raiseFailure(OperationFailed, QString::fromLatin1(UploadInterrupted), {FtpFailure::Reason::Interrupted});
        return false;
    }

    const CurlWorker::Exchange &exchange = m_worker->exchange();
    curl_off_t uploaded = 0;
    curl_easy_getinfo(static_cast<CURL *>(m_worker->handle()), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    // Three witnesses have to agree: curl's result, the bytes taken from the file and the bytes
    // curl says it uploaded. With a total of 5000, a count of 4096 in either place is a failure.
    if (ending == Ending::Done && exchange.sent.load() == total && qint64(uploaded) == total) {
        // The end of the file is always reported (an empty file's too).
        if (reported != total) {
            reported = -1;
            report(total);
        }
        raiseStatus(OperationSucceeded);
        return true;
    }
    // The furthest point reached picks the text: a data connection that opened means that writing
    // failed, otherwise the server never took the file. A local read error goes before both.
    const char *reason = exchange.readFailed ? ReadLocalFileFailed
        : exchange.serverOpenedFile.load()   ? WriteRemoteFileFailed
                                             : CreateRemoteFileFailed;
    const QString detail = failureText(reason);
    // Taken, like the text above, before the worker may be given up below; the new worker's
    // exchange would know nothing of this failure.
    const FtpFailure failure = requestFailure();
    // A stalled request is still ending: its connection is left as well.
    if (exchange.fileStarted.load() || exchange.stalled.load())
        leaveFileBehind(fileUrl, *names);
    raiseFailure(OperationFailed, detail, failure);
    return false;
}
