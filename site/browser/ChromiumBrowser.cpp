/*
 * Starts Chromium with a pipe for each direction, opens one page in it, has it run the measuring
 * script and takes the readings from its reply. launch() comes first, then openPage(), which keeps
 * the ids of the page's session and frame: later commands to the page and the test for its
 * navigation rest on them until forget() clears them. The page's requests are held by the browser
 * and reach serve() through handleEvent(), so a load comes to its end only if events are handled
 * while loadOrigin() waits.
 */
#include "ChromiumBrowser.h"

#include "DevToolsPipe.h"
#include "TypedTextScript.h"

#include <QJsonArray>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const DebianChromium = "/usr/lib/chromium/chromium";

// The descriptors the browser reads commands from and writes to.
constexpr int CommandsFd = 3;
// Both numbers are fixed by --remote-debugging-pipe and cannot be chosen here.
constexpr int MessagesFd = 4;

// Scroll bars keep their room, as in a visitor's Chromium: a typed text's
// block that scrolls sideways is as tall as its bar makes it.
QStringList arguments(const QString &profile)
{
    // With --remote-debugging-pipe the driver's channel is the two descriptors launch() hands
    // over, and no port is opened. The scale factor of 1 agrees with the deviceScaleFactor
    // openPage() sets for the page.
    QStringList list{QStringLiteral("--headless"),
                     QStringLiteral("--remote-debugging-pipe"),
                     QStringLiteral("--user-data-dir=") + profile,
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--no-default-browser-check"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--disable-extensions"),
                     QStringLiteral("--disable-default-apps"),
                     QStringLiteral("--dns-prefetch-disable"),
                     QStringLiteral("--mute-audio"),
                     QStringLiteral("--force-device-scale-factor=1")};
    // Its crash handler, chrome_crashpad_handler, starts all the same, twice,
    // each in a session of its own, and ends as soon as the browser does;
    // what it keeps goes with the profile (XDG_CONFIG_HOME).  The only
    // switch that keeps it from starting, --disable-crashpad-for-testing,
    // has the browser's network service crash at each start.
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        list << QStringLiteral("--no-sandbox");
    return list << QStringLiteral("about:blank");
}

// One entry of the list Fetch.fulfillRequest takes: headers are an array of such objects, not one
// object keyed by name, so the same name can stand in it twice.
QJsonObject header(const QString &name, const QString &value)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
}

} // namespace

ChromiumBrowser::ChromiumBrowser(QString profile)
    : MeasuringBrowser(std::move(profile), std::make_unique<DevToolsPipe>())
{
}

QString ChromiumBrowser::program()
{
    return programFound("LUMBRA_MEASURING_BROWSER", DebianChromium, "chromium");
}

// Nothing is waited for here, so the KeepWaiting stays unused: whether the browser answers shows
// at openPage()'s first command.
QString ChromiumBrowser::launch(const KeepWaiting &)
{
    int commands[2];
    int messages[2];
    // O_CLOEXEC keeps these four ends out of other programs this process may start. The browser
    // still gets its two, since the copies BrowserProcess makes of them do not carry the flag.
    if (pipe2(commands, O_CLOEXEC) != 0)
        return QStringLiteral("non si apre un canale verso il browser");
    // No channel owns the first pipe yet, so a failure here has to close both its ends by hand.
    if (pipe2(messages, O_CLOEXEC) != 0) {
        ::close(commands[0]);
        ::close(commands[1]);
        return QStringLiteral("non si apre un canale verso il browser");
    }
    const QStringList options = arguments(freshProfile());
    // Of a pipe, [0] is the end to read from and [1] the end to write to: the browser reads its
    // commands at 3 and writes its messages at 4, and commands[1] and messages[0] stay ours.
    const bool started =
        m_process.start(program(), options, {{commands[0], CommandsFd}, {messages[1], MessagesFd}}, environment());
    ::close(commands[0]);
    ::close(messages[1]);
    // The browser's two ends are closed on our side first: a copy of messages[1] left open here
    // would keep messages[0] from reaching its end when the browser is gone.
    m_channel->open(messages[0], commands[1]);
    // started says no more than that the process was forked. A program that cannot be executed
    // leaves the child with 127, and is seen afterwards as a browser that has ended.
    return started ? QString() : QStringLiteral("il browser non si avvia");
}

// A command Chromium refuses is still answered, with an "error" member. That is turned into the
// same empty result as no reply, so openPage() and loadOrigin() have one thing to test.
std::optional<QJsonObject> ChromiumBrowser::pageCommanded(const QString &method, const QJsonObject &params,
                                                          const KeepWaiting &keepWaiting)
{
    std::optional<QJsonObject> reply = commanded(method, params, keepWaiting, m_session);
    if (reply && reply->contains(QStringLiteral("error")))
        return std::nullopt;
    return reply;
}

// The order matters: the target gives the id to attach to, attaching gives the session the page's
// commands need, and Fetch has to be enabled before loadOrigin(), or the first load would go to
// the network instead of to serve().
QString ChromiumBrowser::openPage(const KeepWaiting &keepWaiting)
{
    // This command and the next go to the browser itself, without a session, as there is none yet.
    std::optional<QJsonObject> reply = commanded(QStringLiteral("Target.createTarget"),
                                                 {{QStringLiteral("url"), QStringLiteral("about:blank")}}, keepWaiting);
    if (!reply)
        return PageNotOpened;
    // For a page, the target's id is also the id of its main frame; serve() compares requests with
    // it.
    m_frame = reply->value(QStringLiteral("result")).toObject().value(QStringLiteral("targetId")).toString();
    // With flatten, the session's messages travel on the same pipe, marked with its sessionId,
    // rather than wrapped in messages of the Target domain.
    reply = commanded(QStringLiteral("Target.attachToTarget"),
                      {{QStringLiteral("targetId"), m_frame}, {QStringLiteral("flatten"), true}}, keepWaiting);
    if (!reply)
        return PageNotOpened;
    m_session = reply->value(QStringLiteral("result")).toObject().value(QStringLiteral("sessionId")).toString();
    // The pattern matches any URL, so a request is held until it is fulfilled or failed.
    const QJsonArray everyRequest{QJsonObject{{QStringLiteral("urlPattern"), QStringLiteral("*")}}};
    // Page.enable brings the load event loadOrigin() waits for; the window's size is set before
    // the first load, so that the page is laid out in it from the start.
    for (const auto &[method, params] : std::initializer_list<std::pair<QString, QJsonObject>>{
             {QStringLiteral("Page.enable"), {}},
             {QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), everyRequest}}},
             {QStringLiteral("Emulation.setDeviceMetricsOverride"),
              {{QStringLiteral("width"), WindowWidth},
               {QStringLiteral("height"), WindowHeight},
               {QStringLiteral("deviceScaleFactor"), 1},
               {QStringLiteral("mobile"), false}}}}) {
        if (!pageCommanded(method, params, keepWaiting))
            return PageNotOpened;
    }
    return loadOrigin(keepWaiting);
}

QString ChromiumBrowser::loadOrigin(const KeepWaiting &keepWaiting)
{
    // Cleared before the command is sent, not after its reply: the load event can arrive while the
    // reply is still awaited, and clearing the flag then would lose it. The reply alone is not
    // enough, as Page.navigate is answered before the page has loaded.
    m_loaded = false;
    if (!pageCommanded(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), MeasuredFolder::Origin}}, keepWaiting)
        || !waitUntil([this] { return m_loaded; }, keepWaiting))
        return PageNotOpened;
    return {};
}

// Only sends: the reply goes through readingsOf(). With awaitPromise it comes once the script's
// promise is settled, and with returnByValue it holds the value itself instead of a reference to
// an object in the page.
int ChromiumBrowser::sendMeasure(const QString &page, const QJsonObject &request)
{
    return command(QStringLiteral("Runtime.evaluate"),
                   {{QStringLiteral("expression"), TypedTextScript::call(page, request)},
                    {QStringLiteral("awaitPromise"), true},
                    {QStringLiteral("returnByValue"), true}},
                   m_session);
}

// A measure can fail in two ways: the command is refused ("error" beside the id), or it runs and
// the script throws or its promise is rejected ("exceptionDetails" within a result that otherwise
// looks like a success). Both must be looked for before the value is read.
std::optional<QString> ChromiumBrowser::readingsOf(const QJsonObject &reply, QString &why) const
{
    if (reply.contains(QStringLiteral("error"))) {
        why = reply.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        return std::nullopt;
    }
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    if (result.contains(QStringLiteral("exceptionDetails"))) {
        const QJsonObject details = result.value(QStringLiteral("exceptionDetails")).toObject();
        const QString description =
            details.value(QStringLiteral("exception")).toObject().value(QStringLiteral("description")).toString();
        // The description of a JavaScript error has its stack on the lines below the message, so
        // the first line is kept: "TypeError: x is null\n    at f" gives "TypeError: x is null". A
        // thrown value without a description leaves the general text.
        why =
            description.isEmpty() ? details.value(QStringLiteral("text")).toString() : description.section('\n', 0, 0);
        return std::nullopt;
    }
    // The outer "result" is the command's, the inner one the value the script gave:
    // {"id":7,"result":{"result":{"type":"string","value":"..."}}}.
    return readingsIn(result.value(QStringLiteral("result")).toObject(), why);
}

// DevTools numbers the replies with their command's id; events have none.
std::optional<int> ChromiumBrowser::replyId(const QJsonObject &message) const
{
    if (!message.contains(QStringLiteral("id")))
        return std::nullopt;
    return message.value(QStringLiteral("id")).toInt();
}

void ChromiumBrowser::handleEvent(const QJsonObject &event)
{
    const QString method = event.value(QStringLiteral("method")).toString();
    // The last three events mean that the page is gone though the browser may still run. Commands
    // sent to its session would get no reply, so the failure is told here.
    if (method == QStringLiteral("Fetch.requestPaused"))
        serve(event.value(QStringLiteral("params")).toObject());
    else if (method == QStringLiteral("Page.loadEventFired"))
        m_loaded = true;
    else if (method == QStringLiteral("Inspector.targetCrashed") || method == QStringLiteral("Target.targetCrashed")
             || method == QStringLiteral("Target.detachedFromTarget"))
        failed(QStringLiteral("la pagina di misura si è chiusa"));
}

void ChromiumBrowser::serve(const QJsonObject &request)
{
    const QString id = request.value(QStringLiteral("requestId")).toString();
    const QJsonObject asked = request.value(QStringLiteral("request")).toObject();
    const QJsonObject headers = asked.value(QStringLiteral("headers")).toObject();
    QString range;
    // Header names have no fixed case and a lookup in a QJsonObject is exact, so "range" and
    // "Range" are both found by going through them.
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(QStringLiteral("Range"), Qt::CaseInsensitive) == 0)
            range = it.value().toString();
    }
    // An embedded frame's page is of type Document too; only the frame's id tells it from the
    // measured page itself.
    const bool navigation = request.value(QStringLiteral("resourceType")).toString() == QStringLiteral("Document")
                            && request.value(QStringLiteral("frameId")).toString() == m_frame;
    const std::optional<Response> response =
        responseTo(asked.value(QStringLiteral("url")).toString(), range, navigation);
    // A refused request is failed, not ignored: left held, it would keep the page from finishing
    // its load.
    if (!response) {
        command(QStringLiteral("Fetch.failRequest"),
                {{QStringLiteral("requestId"), id}, {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}},
                m_session);
        return;
    }
    QJsonArray responseHeaders;
    for (const auto &[name, value] : response->headers)
        responseHeaders.append(header(name, value));
    QJsonObject params{{QStringLiteral("requestId"), id},
                       {QStringLiteral("responseCode"), response->status},
                       {QStringLiteral("responseHeaders"), responseHeaders}};
    // A 204 has no body by definition. For the others the marker holds the place of the body that
    // withBody() is given with the response.
    if (response->status != 204)
        params.insert(QStringLiteral("body"), BodyMarker);
    // Built here and not by command(), because it is sent with its body through withBody(). It
    // takes its id from the same counter, so that it cannot be confused with another command's.
    QJsonObject message{{QStringLiteral("id"), ++m_lastId},
                        {QStringLiteral("method"), QStringLiteral("Fetch.fulfillRequest")},
                        {QStringLiteral("params"), params},
                        {QStringLiteral("sessionId"), m_session}};
    m_channel->send(withBody(message, *response));
}

// These ids belong to one browser process: the next gives its own, and an old one would address
// nothing in it.
void ChromiumBrowser::forget()
{
    m_session.clear();
    m_frame.clear();
    m_loaded = false;
}
