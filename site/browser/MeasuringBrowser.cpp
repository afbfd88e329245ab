/*
 * Runs one browser process over a channel of JSON messages and answers what its page asks to load.
 * start() launches the browser and opens the page; begin() then sends a text's measure, and
 * advance(), called repeatedly, takes the state from Measuring to Measured or Failed. Both
 * advance() and the blocking waitUntil() read through pump(), which keeps the replies awaited by
 * number and hands other messages to the subclass as events. Requests are answered by responseTo()
 * from the folder begin() was given, which is held by pointer and must outlive its use.
 */
#include "MeasuringBrowser.h"

#include "PinnedFonts.h"
#include "WebFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>

// withBody() looks for this text in the encoded JSON, so it must hold no character that JSON
// escapes, or it would not be found.
const QString MeasuringBrowser::BodyMarker = QStringLiteral("lumbra-body-of-the-response");
const QString MeasuringBrowser::PageNotOpened = QStringLiteral("il browser non apre la pagina di misura");

namespace {

// Where the measured page finds the site's own faces: the style sheet a
// built site carries, and its font files, from the program's folder.
QString fontsAddress()
{
    return MeasuredFolder::Origin + QStringLiteral("lumbra-fonts/");
}
const QString FontSheetName = QStringLiteral("fonts.css");

// No script of the page runs, but for the measuring script, which reaches
// the page through the protocol; scripts stay on as far as the page's
// markup goes (a <noscript> holds its text, as in a visitor's browser).
const QString ScriptsRefused = QStringLiteral("script-src 'none'");

// The page each text's page is written into.
const QByteArray FirstPage = QByteArrayLiteral("<html><body></body></html>");

} // namespace

MeasuringBrowser::MeasuringBrowser(QString profile, std::unique_ptr<MessageChannel> channel)
    : m_profile(std::move(profile))
    , m_channel(std::move(channel))
{
}

MeasuringBrowser::~MeasuringBrowser() = default;

// A variable that is set decides alone: when it is empty or names nothing executable the result is
// empty, and neither Debian's path nor the search path is tried.
QString MeasuringBrowser::programFound(const char *variable, const char *debianProgram, const char *name)
{
    if (qEnvironmentVariableIsSet(variable)) {
        const QString chosen = qEnvironmentVariable(variable);
        return QFileInfo(chosen).isExecutable() ? chosen : QString();
    }
    if (QFileInfo(QString::fromLatin1(debianProgram)).isExecutable())
        return QString::fromLatin1(debianProgram);
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString MeasuringBrowser::freshProfile() const
{
    // Whatever the folder holds is deleted here and again in stop(), so m_profile must be a folder
    // of this browser's alone.
    QDir(m_profile).removeRecursively();
    QDir().mkpath(m_profile);
    return m_profile;
}

QProcessEnvironment MeasuringBrowser::environment() const
{
    QProcessEnvironment environment = PinnedFonts::desktopEnvironment();
    // What a browser writes of its own (its caches, a downloads folder, its
    // temporary files) goes with its profile, not into the person's home.
    const QString home = m_profile + QStringLiteral("/home");
    // These folders lie inside the profile, so freshProfile() has to come before this call: after
    // it, it would delete them.
    for (const QString &folder : {QStringLiteral("/cache"), QStringLiteral("/config"), QStringLiteral("/data")})
        QDir().mkpath(home + folder);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("TMPDIR"), m_profile);
    return environment;
}

// Gives an empty string on success, else the reason, with whatever was started already stopped
// again.
QString MeasuringBrowser::start(const KeepWaiting &keepWaiting)
{
    stop();
    QString why = launch(keepWaiting);
    if (why.isEmpty())
        why = openPage(keepWaiting);
    if (!why.isEmpty()) {
        stop();
        return why;
    }
    // Until this is set, responseTo() answers a navigation to the origin with the first page; from
    // here on it answers navigations with 204, so a text cannot lead the page away.
    m_pageOpen = true;
    return {};
}

void MeasuringBrowser::stop()
{
    if (m_channel)
        m_channel->close();
    m_process.stop();
    forget();
    QDir(m_profile).removeRecursively();
    m_replies.clear();
    m_awaited.clear();
    // A Failed state left standing would make waitUntil() give up at once in the next launch.
    m_state = State::Idle;
    m_pageOpen = false;
    m_sharedAddressServed = false;
    m_folder = nullptr;
}

// Reads the channel too, so events that arrive between two texts are handled here. A browser that
// is not running counts as not ended.
bool MeasuringBrowser::endedWhileIdle()
{
    if (!running())
        return false;
    return !pump() || m_state == State::Failed || m_process.ended();
}

void MeasuringBrowser::begin(const QString &page, const QJsonObject &request, MeasuredFolder &folder)
{
    // Set before the measure is sent, so that the files the text names are looked for in its own
    // folder.
    m_folder = &folder;
    m_state = State::Measuring;
    m_readings.clear();
    m_failure.clear();
    m_measureId = sendMeasure(page, request);
    // Must be noted before the next pump(), since handle() drops a reply whose number nobody
    // awaits.
    m_awaited.insert(m_measureId);
}

// Loads a new document only when a file was served at an address that texts share. "/pic.png" in
// text 3 and in text 4 is the same address, so a picture the document still holds from the first
// could be shown for the second.
bool MeasuringBrowser::freshDocument(const KeepWaiting &keepWaiting)
{
    if (!m_sharedAddressServed)
        return true;
    // The last text's folder is gone: nothing of it is served now.
    m_folder = nullptr;
    // Lowered for the load, or responseTo() would answer it with 204 and the old document would
    // stay.
    m_pageOpen = false;
    const QString why = loadOrigin(keepWaiting);
    m_pageOpen = why.isEmpty();
    // After a failed load the mark stays up, so a later call does not take the old document for a
    // fresh one.
    m_sharedAddressServed = !m_pageOpen;
    if (!m_pageOpen)
        failed(why);
    return m_pageOpen;
}

void MeasuringBrowser::addPollEntries(std::vector<pollfd> &entries) const
{
    if (!m_channel || !m_channel->isOpen())
        return;
    // Asked for only while something waits to be written: a descriptor ready for writing would
    // otherwise end each poll at once.
    const short writing = m_channel->writing() ? POLLOUT : 0;
    if (m_channel->readFd() == m_channel->writeFd()) {
        entries.push_back({m_channel->readFd(), short(POLLIN | writing), 0});
    } else {
        entries.push_back({m_channel->readFd(), POLLIN, 0});
        if (writing)
            entries.push_back({m_channel->writeFd(), POLLOUT, 0});
    }
    addOwnPollEntries(entries);
}

void MeasuringBrowser::advance()
{
    if (m_state != State::Measuring)
        return;
    // A closed channel is only remembered here and acted on after the reply is looked for, so a
    // measure that came just before the browser ended still counts.
    const bool open = pump();
    advanceOwn();
    const auto reply = m_replies.find(m_measureId);
    if (reply != m_replies.end()) {
        QString why;
        const std::optional<QString> readings = readingsOf(reply->second, why);
        m_replies.erase(reply);
        m_awaited.erase(m_measureId);
        if (readings) {
            m_readings = *readings;
            m_state = State::Measured;
        } else {
            failed(why);
        }
        return;
    }
    if (!open || m_process.ended())
        failed(QStringLiteral("il browser si è chiuso"));
}

// An empty string is a reading like any other; a missing value, a null or a number is a failure.
std::optional<QString> MeasuringBrowser::readingsIn(const QJsonObject &value, QString &why)
{
    const QJsonValue readings = value.value(QStringLiteral("value"));
    if (!readings.isString()) {
        why = QStringLiteral("il browser non ha dato una misura");
        return std::nullopt;
    }
    return readings.toString();
}

void MeasuringBrowser::failed(const QString &why)
{
    // The first reason is kept: the closing that often follows a failure must not hide it.
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_failure = why;
}

// Sends without waiting. A caller that wants the reply must put the returned number into m_awaited
// before the next pump().
int MeasuringBrowser::command(const QString &method, const QJsonObject &params, const QString &session)
{
    QJsonObject message{
        {QStringLiteral("id"), ++m_lastId}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    if (!session.isEmpty())
        message.insert(QStringLiteral("sessionId"), session);
    m_channel->send(message);
    return m_lastId;
}

// Gives nothing when the wait ends without a reply. A reply is returned as it came, so the caller
// must tell an error from a result.
std::optional<QJsonObject> MeasuringBrowser::commanded(const QString &method, const QJsonObject &params,
                                                       const KeepWaiting &keepWaiting, const QString &session)
{
    const int id = command(method, params, session);
    m_awaited.insert(id);
    const bool replied = waitUntil([this, id] { return m_replies.count(id) != 0; }, keepWaiting);
    // Taken off after a failed wait too, so that a late reply is dropped and does not stay in
    // m_replies.
    m_awaited.erase(id);
    if (!replied)
        return std::nullopt;
    QJsonObject reply = std::move(m_replies[id]);
    m_replies.erase(id);
    return reply;
}

bool MeasuringBrowser::waitUntil(const std::function<bool()> &done, const KeepWaiting &keepWaiting)
{
    QElapsedTimer asked;
    asked.start();
    for (;;) {
        const bool open = pump();
        advanceOwn();
        if (done())
            return true;
        if (!open || m_state == State::Failed || m_process.ended())
            return false;
        // Built anew each round, because whether the channel has something to write changes
        // between rounds.
        std::vector<pollfd> entries;
        addPollEntries(entries);
        if (::poll(entries.data(), nfds_t(entries.size()), WaitSliceMs) < 0 && errno != EINTR)
            return false;
        // Measured by the clock and not by poll's timeout, so keepWaiting is asked even while
        // messages keep arriving.
        if (asked.hasExpired(WaitSliceMs)) {
            asked.restart();
            if (!keepWaiting())
                return false;
        }
    }
}

bool MeasuringBrowser::pump()
{
    if (!m_channel || !m_channel->isOpen())
        return false;
    // Both directions are tried and the messages taken before either result is reported, so what
    // was read before a closing is still handled.
    const bool read = m_channel->readAvailable();
    const bool written = m_channel->writeAvailable();
    while (const std::optional<QJsonObject> message = m_channel->take())
        handle(*message);
    return read && written;
}

void MeasuringBrowser::handle(const QJsonObject &message)
{
    // Replies to what was only said (a file served) are dropped.
    if (const std::optional<int> id = replyId(message)) {
        if (m_awaited.count(*id))
            m_replies[*id] = message;
    } else {
        handleEvent(message);
    }
}

std::optional<MeasuringBrowser::Response> MeasuringBrowser::responseTo(const QString &address, const QString &range,
                                                                       bool navigation)
{
    const std::pair<QString, QString> policy{QStringLiteral("Content-Security-Policy"), ScriptsRefused};
    if (navigation) {
        if (!m_pageOpen && address == MeasuredFolder::Origin)
            return Response{200, {{QStringLiteral("Content-Type"), QStringLiteral("text/html")}, policy}, FirstPage};
        // A navigation answered with no content leaves the page as it is.
        return Response{204, {policy}};
    }
    if (address.startsWith(fontsAddress())) {
        // The site's faces stay the same for every text: the browser keeps
        // them.
        const QString name = address.mid(fontsAddress().size());
        if (name == FontSheetName) {
            WebFonts fonts;
            fonts.noteEvery();
            return Response{200,
                            {{QStringLiteral("Content-Type"), QStringLiteral("text/css")},
                             {QStringLiteral("Cache-Control"), QStringLiteral("max-age=31536000, immutable")}},
                            fonts.styleSheet(WebFonts::programFontFolder()).toUtf8()};
        }
        // The sheet names the files in lower case, as a built site holds them.
        static const QString FilesPrefix = QStringLiteral("fonts/");
        const QDir folder(WebFonts::programFontFolder());
        // The file is picked from the folder's listing and its path never built from the address,
        // so a name with ".." matches nothing. A request for "fonts/some-face.woff2" finds
        // "Some-Face.woff2".
        for (const QString &file : folder.entryList(QDir::Files)) {
            if (!name.startsWith(FilesPrefix) || file.toLower() != name.mid(FilesPrefix.size()))
                continue;
            return Response{200,
                            {{QStringLiteral("Content-Type"), QStringLiteral("font/woff2")},
                             {QStringLiteral("Cache-Control"), QStringLiteral("max-age=31536000, immutable")}},
                            folder.filePath(file),
                            0,
                            QFileInfo(folder.filePath(file)).size()};
        }
        return std::nullopt;
    }
    const std::optional<MeasuredFolder::Served> served = m_folder ? m_folder->serve(address, range) : std::nullopt;
    if (!served)
        return std::nullopt;
    // Marked only once something is served: a refused address leaves nothing for freshDocument()
    // to clear.
    if (!MeasuredFolder::underTextBase(address))
        m_sharedAddressServed = true;
    // A file of the text's folder may change before the next text.
    const Response::Headers headers{{QStringLiteral("Content-Type"), served->mimeType},
                                    {QStringLiteral("Cache-Control"), QStringLiteral("no-store")},
                                    policy};
    Response response = served->path.isEmpty()
                            ? Response(served->status, headers, served->bytes)
                            : Response(served->status, headers, served->path, served->offset, served->length);
    if (!served->contentRange.isEmpty()) {
        response.headers.emplace_back(QStringLiteral("Content-Range"), served->contentRange);
        response.headers.emplace_back(QStringLiteral("Accept-Ranges"), QStringLiteral("bytes"));
    }
    return response;
}

OutgoingMessage MeasuringBrowser::withBody(const QJsonObject &message, const Response &response)
{
    const QByteArray json = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const QByteArray marker = '"' + BodyMarker.toUtf8() + '"';
    const qsizetype at = json.indexOf(marker);
    OutgoingMessage outgoing;
    if (at < 0) {
        outgoing.append(json);
        return outgoing;
    }
    // The marker's quotes stay and only the text between them is replaced. With a marker MARK,
    // {"body":"MARK"} has at = 8 and a quoted length of 6: left(9) ends with the opening quote and
    // mid(13) starts with the closing one. Base64 needs no escaping in JSON.
    outgoing.append(json.left(at + 1));
    if (response.path.isEmpty())
        outgoing.append(response.bytes.toBase64());
    else
        outgoing.appendBase64(response.path, response.offset, response.length);
    outgoing.append(json.mid(at + marker.size() - 1));
    return outgoing;
}
