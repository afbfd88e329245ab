/*
 * Starts Firefox on a prepared profile, learns from its error output that it listens and on which
 * port, and drives its page over a WebSocket with WebDriver BiDi. launch() returns once connected;
 * openPage() then makes the session, has requests held and keeps the context's id, which
 * navigation, measuring and serve() use. Held requests come in through handleEvent() and are
 * answered by serve(), also while a navigation waits for its reply. The error output is read on
 * after the start through advanceOwn(), since a full pipe would block the browser, until forget()
 * closes it.
 */
#include "FirefoxBrowser.h"

#include "TypedTextScript.h"
#include "WebSocketChannel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const DebianFirefox = "/usr/lib/firefox-esr/firefox-esr";

// The port it listens on for its driver, in the measuring process's own
// network: no other program's.
constexpr quint16 DriverPort = 9222;

// What the browser writes of itself before it listens is a few lines;
// kept up to this much for the person to be told why it did not start.
constexpr qsizetype KeptErrorText = 4096;

// The sandbox the measuring script runs in, apart from the page's own.
const QString Sandbox = QStringLiteral("lumbra-measure");

// Settings that keep the browser to the page: nothing checked or sent at
// its start, no disk cache (its profile is in memory), and no refresh a
// page asks for (answered "no content", Firefox would ask again at once,
// without end).
const char *const Preferences = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("accessibility.blockautorefresh", true);
user_pref("browser.startup.page", 0);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.cache.disk.enable", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("browser.sessionstore.resume_from_crash", false);
)";

// Whether a command's reply says it was carried out.
bool succeeded(const std::optional<QJsonObject> &reply)
{
    // A BiDi reply names its outcome in "type", "success" or "error". No reply at all counts as a
    // failure too.
    return reply && reply->value(QStringLiteral("type")).toString() == QStringLiteral("success");
}

// BiDi's typed form of a string, {"type":"string","value":"..."}: the script's arguments and the
// values of headers both take it.
QJsonObject text(const QString &value)
{
    return {{QStringLiteral("type"), QStringLiteral("string")}, {QStringLiteral("value"), value}};
}

} // namespace

FirefoxBrowser::FirefoxBrowser(QString profile)
    : MeasuringBrowser(std::move(profile), std::make_unique<WebSocketChannel>())
{
}

QString FirefoxBrowser::program()
{
    return programFound("LUMBRA_MEASURING_FIREFOX", DebianFirefox, "firefox-esr");
}

// Firefox reads user.js when it starts, so this has to come after freshProfile() has given the
// folder and before the process is started.
void FirefoxBrowser::writePreferences(const QString &profile)
{
    QFile file(profile + QStringLiteral("/user.js"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Preferences);
}

// Goes on to wait, unlike Chromium's launch: there is nothing to connect to until the browser has
// opened its port. What it returns is empty on success, else the reason for a person to read.
QString FirefoxBrowser::launch(const KeepWaiting &keepWaiting)
{
    int errors[2];
    // This pipe carries the browser's error output and no commands; those go over the socket, so
    // no descriptors are handed to start() below.
    if (pipe2(errors, O_CLOEXEC) != 0)
        return QStringLiteral("non si apre un canale verso il browser");
    const QString profile = freshProfile();
    writePreferences(profile);
    const QStringList arguments{QStringLiteral("--headless"),
                                QStringLiteral("--no-remote"),
                                QStringLiteral("-profile"),
                                profile,
                                QStringLiteral("--remote-debugging-port"),
                                QString::number(DriverPort)};
    // No crash reporter, and no crash reporter's window, whose program
    // (crashreporter, some 180 MB) would start in a session of its own,
    // outside the group the browser's processes are counted and ended in.
    // Its crash helper (crashhelper) starts all the same, alone in a session
    // of its own; it does nothing but for a crash, and ends as soon as its
    // Firefox does.
    QProcessEnvironment settings = environment();
    settings.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    settings.insert(QStringLiteral("MOZ_CRASHREPORTER_NO_REPORT"), QStringLiteral("1"));
    const bool started = m_process.start(program(), arguments, {}, settings, errors[1]);
    ::close(errors[1]);
    // Our copy of the writing end is closed by now, so the pipe can reach its end once the
    // browser's processes have let go of theirs. From here on the reading end is the object's, and
    // forget() closes it.
    m_errors = errors[0];
    // readErrors() reads until nothing is left, and on a blocking descriptor its last read would
    // hang. The flags already set are kept.
    fcntl(m_errors, F_SETFL, fcntl(m_errors, F_GETFL) | O_NONBLOCK);
    // Text of an earlier browser would have listeningPort() find a port before this one listens.
    m_errorText.clear();
    if (!started)
        return QStringLiteral("il browser non si avvia");
    if (!waitForListening(keepWaiting)) {
        // The last line of the text kept, which is trimmed first so that a closing line break does
        // not count as an empty last line: "a\nb\n" gives "b".
        const QString said = QString::fromLocal8Bit(m_errorText).trimmed().section(QLatin1Char('\n'), -1);
        return QStringLiteral("il browser non si avvia")
               + (said.isEmpty() ? QString() : QStringLiteral(" (") + said + QLatin1Char(')'));
    }
    // The port can be taken without a test: waitForListening() returns true only when
    // listeningPort() has found one, and the text is not touched in between. The cast holds
    // because the constructor makes the channel a WebSocketChannel.
    const auto connected =
        static_cast<WebSocketChannel &>(*m_channel).connect(*listeningPort(), "/session", keepWaiting);
    return connected ? QString() : QStringLiteral("il browser non accetta il collegamento del suo driver");
}

// Ends in one of three ways: the line with the port was read, the process has ended, or
// keepWaiting gave up.
bool FirefoxBrowser::waitForListening(const KeepWaiting &keepWaiting)
{
    // It says on its error output when it listens.
    QElapsedTimer asked;
    asked.start();
    while (!listeningPort()) {
        if (m_process.ended())
            return false;
        // Wakes as soon as the browser writes something, and after WaitSliceMs at the latest, so
        // that an ended process is noticed even when it wrote nothing.
        pollfd errors{m_errors, POLLIN, 0};
        ::poll(&errors, 1, WaitSliceMs);
        readErrors();
        // Output can wake the poll many times within a slice. The clock keeps keepWaiting from
        // being asked each time: once asked, it is not asked again until more than WaitSliceMs
        // have passed.
        if (asked.hasExpired(WaitSliceMs)) {
            asked.restart();
            if (!keepWaiting())
                return false;
        }
    }
    return true;
}

std::optional<quint16> FirefoxBrowser::listeningPort() const
{
    static const QRegularExpression listening(
        QStringLiteral("WebDriver BiDi listening on ws://127\\.0\\.0\\.1:(\\d+)"));
    // The port is read from what the browser says, not assumed to be DriverPort: a line ending in
    // ":9222" gives 9222. The search covers the kept text only, so the line has to come within its
    // first KeptErrorText bytes.
    const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(m_errorText));
    if (!match.hasMatch())
        return std::nullopt;
    return quint16(match.captured(1).toUInt());
}

void FirefoxBrowser::readErrors()
{
    // forget() leaves -1 here, and then there is nothing to read.
    if (m_errors < 0)
        return;
    for (;;) {
        char buffer[4096];
        const ssize_t got = ::read(m_errors, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the pipe; below zero, mostly, it is empty for now. Either way this
        // round is over.
        if (got <= 0)
            return;
        // Past the limit the bytes are still read, but dropped, so that the pipe keeps emptying.
        // With 4000 bytes held and 300 read, 96 are added and the other 204 are gone.
        if (m_errorText.size() < KeptErrorText)
            m_errorText.append(buffer, std::min<qsizetype>(got, KeptErrorText - m_errorText.size()));
    }
}

// Lets the wait for messages wake for error output as well, which advanceOwn() then reads.
void FirefoxBrowser::addOwnPollEntries(std::vector<pollfd> &entries) const
{
    if (m_errors >= 0)
        entries.push_back({m_errors, POLLIN, 0});
}

void FirefoxBrowser::advanceOwn()
{
    readErrors();
}

QString FirefoxBrowser::openPage(const KeepWaiting &keepWaiting)
{
    // The session comes first, as the commands after it need one. The subscription comes before
    // the intercept: a request held without its event would not reach serve() and would stay held.
    if (!succeeded(
            commanded(QStringLiteral("session.new"), {{QStringLiteral("capabilities"), QJsonObject()}}, keepWaiting))
        || !succeeded(commanded(QStringLiteral("session.subscribe"),
                                {{QStringLiteral("events"), QJsonArray{QStringLiteral("network.beforeRequestSent")}}},
                                keepWaiting)))
        return PageNotOpened;
    // The page is the one Firefox opened at its start, not a new one as in Chromium; its context
    // is the first of the tree.
    const std::optional<QJsonObject> tree = commanded(QStringLiteral("browsingContext.getTree"), {}, keepWaiting);
    if (!succeeded(tree))
        return PageNotOpened;
    const QJsonArray contexts =
        tree->value(QStringLiteral("result")).toObject().value(QStringLiteral("contexts")).toArray();
    // With no contexts, first() gives an undefined value and the id comes out empty, which the
    // next test catches.
    m_context = contexts.first().toObject().value(QStringLiteral("context")).toString();
    // The intercept names no URL patterns and so applies to any request. It and the viewport are
    // set before loadOrigin(), so that the first load is already answered here and laid out at the
    // window's size.
    if (m_context.isEmpty()
        || !succeeded(commanded(QStringLiteral("network.addIntercept"),
                                {{QStringLiteral("phases"), QJsonArray{QStringLiteral("beforeRequestSent")}}},
                                keepWaiting))
        || !succeeded(commanded(QStringLiteral("browsingContext.setViewport"),
                                {{QStringLiteral("context"), m_context},
                                 {QStringLiteral("viewport"), QJsonObject{{QStringLiteral("width"), WindowWidth},
                                                                          {QStringLiteral("height"), WindowHeight}}},
                                 {QStringLiteral("devicePixelRatio"), 1}},
                                keepWaiting)))
        return PageNotOpened;
    return loadOrigin(keepWaiting);
}

QString FirefoxBrowser::loadOrigin(const KeepWaiting &keepWaiting)
{
    // With wait "complete" the reply comes only after the page has loaded, so no flag is needed as
    // in Chromium. The requests of that load have to be served while the reply is awaited.
    const bool loaded = succeeded(commanded(QStringLiteral("browsingContext.navigate"),
                                            {{QStringLiteral("context"), m_context},
                                             {QStringLiteral("url"), MeasuredFolder::Origin},
                                             {QStringLiteral("wait"), QStringLiteral("complete")}},
                                            keepWaiting));
    return loaded ? QString() : PageNotOpened;
}

int FirefoxBrowser::sendMeasure(const QString &page, const QJsonObject &request)
{
    // Firefox asks for what objects and embeds show past its driver's
    // answers: the measuring script fetches it for them.
    QJsonObject ownRequest = request;
    // Set on a copy: the caller's request stays as it was, without the member that is Firefox's
    // alone.
    ownRequest.insert(QStringLiteral("fetchEmbedded"), true);
    // Page and request go as string arguments, not written into the script's source, so nothing in
    // them needs quoting. Their order has to match the parameters of TypedTextScript::function().
    const QJsonArray arguments{text(page), text(TypedTextScript::requestText(ownRequest))};
    // The sandbox gives the script globals of its own while it works on the page's document.
    // resultOwnership "none" has the browser keep no handle on the result, so there is nothing to
    // release after a text.
    return command(QStringLiteral("script.callFunction"),
                   {{QStringLiteral("functionDeclaration"), TypedTextScript::function()},
                    {QStringLiteral("arguments"), arguments},
                    {QStringLiteral("awaitPromise"), true},
                    {QStringLiteral("target"),
                     QJsonObject{{QStringLiteral("context"), m_context}, {QStringLiteral("sandbox"), Sandbox}}},
                    {QStringLiteral("resultOwnership"), QStringLiteral("none")}});
}

std::optional<QString> FirefoxBrowser::readingsOf(const QJsonObject &reply, QString &why) const
{
    // A refused command is an "error" message as a whole, with its reason at the top level. A
    // script that throws is a command carried out, whose result has the type "exception". So the
    // two are looked for at different depths.
    if (reply.value(QStringLiteral("type")).toString() == QStringLiteral("error")) {
        why = reply.value(QStringLiteral("message")).toString();
        return std::nullopt;
    }
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    if (result.value(QStringLiteral("type")).toString() == QStringLiteral("exception")) {
        why = result.value(QStringLiteral("exceptionDetails")).toObject().value(QStringLiteral("text")).toString();
        return std::nullopt;
    }
    // The outer result tells how the script ended, the inner one is the typed value it returned.
    return readingsIn(result.value(QStringLiteral("result")).toObject(), why);
}

// Replies, errors among them, carry their command's id; what has none, or says it is an event,
// goes no further as a reply.
std::optional<int> FirefoxBrowser::replyId(const QJsonObject &message) const
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (!message.contains(QStringLiteral("id")) || type == QStringLiteral("event"))
        return std::nullopt;
    return message.value(QStringLiteral("id")).toInt();
}

void FirefoxBrowser::handleEvent(const QJsonObject &event)
{
    if (event.value(QStringLiteral("method")).toString() == QStringLiteral("network.beforeRequestSent"))
        serve(event.value(QStringLiteral("params")).toObject());
}

void FirefoxBrowser::serve(const QJsonObject &event)
{
    // The event tells of requests that are not held too. Only a held one waits for an answer, and
    // answering another would be an error.
    if (!event.value(QStringLiteral("isBlocked")).toBool())
        return;
    const QJsonObject request = event.value(QStringLiteral("request")).toObject();
    const QString id = request.value(QStringLiteral("request")).toString();
    QString range;
    // BiDi lists headers as objects whose value is itself typed,
    // {"name":"Range","value":{"type":"string","value":"bytes=0-99"}}, so "value" is read twice to
    // get "bytes=0-99".
    for (const QJsonValue &header : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonObject named = header.toObject();
        if (named.value(QStringLiteral("name")).toString().compare(QStringLiteral("Range"), Qt::CaseInsensitive) == 0)
            range = named.value(QStringLiteral("value")).toObject().value(QStringLiteral("value")).toString();
    }
    // "navigation" is null for what a page loads, such as a picture, and set for a document. An
    // embedded frame navigates as well, but in a context of its own.
    const bool navigation = !event.value(QStringLiteral("navigation")).isNull()
                            && event.value(QStringLiteral("context")).toString() == m_context;
    const std::optional<Response> response =
        responseTo(request.value(QStringLiteral("url")).toString(), range, navigation);
    // Refused requests need an answer too: one left held would keep the navigation from
    // completing.
    if (!response) {
        command(QStringLiteral("network.failRequest"), {{QStringLiteral("request"), id}});
        return;
    }
    QJsonArray headers;
    for (const auto &[name, value] : response->headers)
        headers.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), text(value)}});
    QJsonObject params{{QStringLiteral("request"), id},
                       {QStringLiteral("statusCode"), response->status},
                       {QStringLiteral("headers"), headers}};
    // A 204 has no body. Otherwise the body is declared as base64, and the marker stands in its
    // place for withBody().
    if (response->status != 204)
        params.insert(QStringLiteral("body"), QJsonObject{{QStringLiteral("type"), QStringLiteral("base64")},
                                                          {QStringLiteral("value"), BodyMarker}});
    // Takes the next number of the counter the commands use, so ids stay distinct. No session is
    // named, as the connection itself belongs to one.
    const QJsonObject message{{QStringLiteral("id"), ++m_lastId},
                              {QStringLiteral("method"), QStringLiteral("network.provideResponse")},
                              {QStringLiteral("params"), params}};
    m_channel->send(withBody(message, *response));
}

// Drops what belonged to one browser process. The descriptor has to become -1 once closed: its
// number may soon be given to another file, which readErrors() would then read from.
void FirefoxBrowser::forget()
{
    if (m_errors >= 0)
        ::close(m_errors);
    m_errors = -1;
    m_errorText.clear();
    m_context.clear();
}
