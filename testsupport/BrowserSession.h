#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

// A headless browser that one driver process (tools/browser-driver,
// puppeteer-core installed by tools/setup.sh, never fetched while testing)
// keeps open for a whole test program: Firefox ESR over WebDriver BiDi, or
// Chromium over its DevTools protocol, where a test needs what a dumped DOM
// cannot give: the visitor's own clicks and keys, the message boxes a page
// opens, the value of an expression after each step.  Chromium runs with the
// desktop browser's autoplay policy.  Header only: tests of any library
// include it without linking more.
namespace BrowserSession {

enum class Browser { Chromium, Firefox };

inline QString name(Browser browser)
{
    return browser == Browser::Chromium ? QStringLiteral("chromium") : QStringLiteral("firefox");
}

inline QString executable(Browser browser)
{
    return browser == Browser::Chromium ? QStringLiteral("/usr/bin/chromium") : QStringLiteral("/usr/bin/firefox-esr");
}

// The folder of the driver script and of the puppeteer-core it imports.
inline QString driverFolder()
{
    return QStringLiteral(LUMBRA_SOURCE_DIR "/tools/browser-driver");
}

inline bool present(Browser browser)
{
    return QFile::exists(executable(browser)) && QFile::exists(QStringLiteral("/usr/bin/node"))
           && QFile::exists(driverFolder() + QStringLiteral("/node_modules/puppeteer-core/package.json"));
}

// One step of a visit, after the page loaded: exactly one of its fields set.
struct Step
{
    QString click = {};   // a mouse click in the middle of the element this selector finds
    QString hover = {};   // the mouse moved over the middle of the element this selector finds
    QString key = {};     // a key pressed ("Enter", "a")
    QString probe = {};   // an expression whose value goes into Visit::probes
    QString until = {};   // an expression the page makes true in its time
    int dialogs = 0;      // the number of message boxes the page has opened by then
    int waitMs = 0;       // a pause

    QJsonObject toJson() const
    {
        if (!click.isEmpty())
            return {{QStringLiteral("click"), click}};
        if (!hover.isEmpty())
            return {{QStringLiteral("hover"), hover}};
        if (!key.isEmpty())
            return {{QStringLiteral("key"), key}};
        if (!probe.isEmpty())
            return {{QStringLiteral("probe"), probe}};
        if (!until.isEmpty())
            return {{QStringLiteral("until"), until}};
        if (dialogs > 0)
            return {{QStringLiteral("dialogs"), dialogs}};
        return {{QStringLiteral("wait"), waitMs}};
    }
};

inline Step click(const QString &selector) { return {.click = selector}; }
inline Step hover(const QString &selector) { return {.hover = selector}; }
inline Step key(const QString &name) { return {.key = name}; }
inline Step probe(const QString &expression) { return {.probe = expression}; }
// Waits, within the page's own limit, for what the page does.
inline Step until(const QString &expression) { return {.until = expression}; }
inline Step dialogs(int count) { return {.dialogs = count}; }
// A pause: only for what must not happen within it.
inline Step wait(int ms) { return {.waitMs = ms}; }

struct Visit
{
    bool finished = false;
    QString dom;
    // A line "CONSOLE(<type>): <text>" for every console message and
    // uncaught script error.
    QString console;
    // Why the visit did not finish.
    QString error;
    // The values of the probes, in order.
    QJsonArray probes;
    // The texts of the message boxes the page opened, in order.
    QStringList dialogs;
};

// Only a hang: how long one page may take, from its load to its last step.
// More than ten times the slowest beside stress-ng --cpu 116 on six cores
// (load 120-128): in Firefox, 11.3 s for the page of two objects of each
// kind, 10.4 s for a visitor's walk through a site.
constexpr int PageMs = 180000;
// Only a hang: how long the browser may take to answer one command of the
// driver (puppeteer's protocolTimeout).  A command that waits in the page
// (for a selector or an expression) lasts as long as the page lets it, and
// gets as long as a page: the slowest, waiting for a page's mark that it is
// done, took 7.6 s there; the others (opening, sizing, leaving and closing
// a page) 0.3 s at most.
constexpr int CommandMs = PageMs;
// Only a hang: how long a browser may take to start, which the first page
// of a session waits for besides its own time.  Firefox takes up to 20 s on
// a machine running other tests beside.
constexpr int StartMs = 300000;
// Only a hang: how long the driver may take to answer beyond the page's and
// the browser's own limits (leaving the page, writing the answer).
constexpr int AnswerMs = 60000;
// Only a hang: how long the driver may take to close its browser and end
// (two seconds at most on a machine busy with other tests).
constexpr int CloseMs = 60000;

namespace detail {

// One browser behind one driver process; the settings a browser starts with
// (file access, fonts) make a session of their own.
class Session
{
public:
    Session(Browser browser, bool fileAccess, bool visitorFonts)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program's fontconfig file reaches the browser through this one
        // variable; without it the browser finds the fonts as on any machine.
        if (visitorFonts)
            environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        m_node.setProcessEnvironment(environment);
        m_node.setWorkingDirectory(driverFolder());
        m_node.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments{driverFolder() + QStringLiteral("/browser-session.mjs"), name(browser),
                              executable(browser)};
        if (fileAccess)
            arguments << QStringLiteral("file-access");
        m_node.start(QStringLiteral("/usr/bin/node"), arguments);
        m_started = m_node.waitForStarted(20000);
    }

    ~Session() { close(); }

    void close()
    {
        if (m_node.state() == QProcess::NotRunning)
            return;
        m_node.closeWriteChannel();
        if (!m_node.waitForFinished(CloseMs)) {
            m_node.kill();
            m_node.waitForFinished(5000);
        }
    }

    Visit visit(const QJsonObject &request, int timeoutMs)
    {
        Visit page;
        if (!m_started || m_node.state() != QProcess::Running) {
            page.error = QStringLiteral("the browser driver did not start: ") + QString::fromUtf8(m_node.readAllStandardError());
            return page;
        }
        QJsonObject bounded = request;
        bounded.insert(QStringLiteral("startMs"), StartMs);
        bounded.insert(QStringLiteral("commandMs"), CommandMs);
        m_node.write(QJsonDocument(bounded).toJson(QJsonDocument::Compact) + '\n');
        m_node.waitForBytesWritten(5000);
        // The first page also waits for the browser to start.
        const QDeadlineTimer deadline(qint64(timeoutMs) + StartMs + AnswerMs);
        while (!deadline.hasExpired() && !m_node.canReadLine()) {
            if (m_node.state() != QProcess::Running)
                break;
            m_node.waitForReadyRead(100);
        }
        if (!m_node.canReadLine()) {
            page.error = QStringLiteral("the browser did not finish in time: ") + QString::fromUtf8(m_node.readAllStandardError());
            return page;
        }
        const QJsonObject answer = QJsonDocument::fromJson(m_node.readLine()).object();
        page.finished = answer.value(QStringLiteral("finished")).toBool();
        page.dom = answer.value(QStringLiteral("dom")).toString();
        page.console = answer.value(QStringLiteral("console")).toString();
        page.error = answer.value(QStringLiteral("error")).toString();
        page.probes = answer.value(QStringLiteral("probes")).toArray();
        for (const QJsonValue &text : answer.value(QStringLiteral("dialogs")).toArray())
            page.dialogs << text.toString();
        return page;
    }

private:
    QProcess m_node;
    bool m_started = false;
};

inline std::map<int, std::unique_ptr<Session>> &sessions()
{
    static std::map<int, std::unique_ptr<Session>> open;
    return open;
}

inline void closeSessions()
{
    sessions().clear();
}

inline Session &sessionFor(Browser browser, bool fileAccess, bool visitorFonts)
{
    const int key = (fileAccess ? 1 : 0) + (visitorFonts ? 2 : 0) + (browser == Browser::Chromium ? 4 : 0);
    auto &open = sessions();
    if (open.empty()) {
        // Closed while the application still runs, so that the processes end
        // cleanly; a program without one closes them at its exit.
        if (QCoreApplication::instance())
            qAddPostRoutine(closeSessions);
    }
    std::unique_ptr<Session> &session = open[key];
    if (!session)
        session = std::make_unique<Session>(browser, fileAccess, visitorFonts);
    return *session;
}

} // namespace detail

// The page at url after it loaded and the steps ran, in browser.
inline Visit visit(Browser browser, const QString &url, const QList<Step> &steps, int timeoutMs = PageMs)
{
    QJsonArray stepList;
    for (const Step &step : steps)
        stepList.append(step.toJson());
    const QJsonObject request{{QStringLiteral("url"), url},
                              {QStringLiteral("settleMs"), 0},
                              {QStringLiteral("timeoutMs"), timeoutMs},
                              {QStringLiteral("steps"), stepList}};
    return detail::sessionFor(browser, false, false).visit(request, timeoutMs);
}

// Runs check in each browser that is installed, Chromium first; gives the
// names of those that are not, for the test to say it left them out.
inline QStringList forEachPresent(const std::function<void(Browser browser)> &check)
{
    QStringList missing;
    for (const Browser browser : {Browser::Chromium, Browser::Firefox}) {
        if (present(browser))
            check(browser);
        else
            missing << name(browser);
    }
    return missing;
}

inline Visit visitFile(Browser browser, const QString &pagePath, const QList<Step> &steps)
{
    return visit(browser, QUrl::fromLocalFile(pagePath).toString(), steps);
}

} // namespace BrowserSession
