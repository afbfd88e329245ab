#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <memory>

// Runs the installed Firefox ESR headless on a local page and hands back the
// DOM the page ends with, as HeadlessChromium does for Chromium: the same
// options, the same page.  Firefox is driven over WebDriver BiDi by
// puppeteer-core (installed by tools/setup.sh into tools/browser-driver,
// never fetched while testing), and one browser serves every page a test
// program opens: it starts with the first page and closes with the program.
// Header only: tests of any library include it without linking more.
namespace HeadlessFirefox {

inline const QString &executable()
{
    static const QString path = QStringLiteral("/usr/bin/firefox-esr");
    return path;
}

// The folder of the driver script and of the puppeteer-core it imports.
inline QString driverFolder()
{
    return QStringLiteral(LUMBRA_SOURCE_DIR "/tools/browser-driver");
}

inline bool present()
{
    return QFile::exists(executable()) && QFile::exists(QStringLiteral("/usr/bin/node"))
           && QFile::exists(driverFolder() + QStringLiteral("/node_modules/puppeteer-core/package.json"));
}

struct Options
{
    // Every console message and uncaught error of the page shows in
    // Page::console as a "CONSOLE" line; kept for the same shape as
    // Chromium's options (Firefox's are always taken).
    bool captureConsole = false;
    // Firefox has no virtual time: the page runs this long in real time
    // after it loaded (and its web fonts are ready) before the DOM is taken.
    int virtualTimeBudgetMs = 0;
    // Lets a page read other local files, as a frame driving a built page
    // from outside does.
    bool allowFileAccessFromFiles = false;
    // Without the program's font set-up, as a visitor's browser runs.
    bool visitorFonts = false;
    // When set, the DOM is taken once an element matching this CSS selector
    // is in the page (a page that writes its findings late says so), after
    // the time above.
    QString doneSelector;
    int timeoutMs = 90000;
};

struct Page
{
    bool finished = false;
    QString dom;
    QString console;
    // Why there is no DOM: Firefox did not start or finish.
    QString error;
};

namespace detail {

// One Firefox behind one driver process; the settings a browser starts with
// (file access, fonts) make a session of their own.
class Session
{
public:
    Session(bool fileAccess, bool visitorFonts)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program's fontconfig file reaches the browser through this one
        // variable; without it Firefox finds the fonts as on any machine.
        if (visitorFonts)
            environment.remove(QStringLiteral("FONTCONFIG_FILE"));
        m_node.setProcessEnvironment(environment);
        m_node.setWorkingDirectory(driverFolder());
        m_node.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments{driverFolder() + QStringLiteral("/firefox-session.mjs"), executable()};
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
        if (!m_node.waitForFinished(20000)) {
            m_node.kill();
            m_node.waitForFinished(5000);
        }
    }

    Page visit(const QJsonObject &request, int timeoutMs)
    {
        Page page;
        if (!m_started || m_node.state() != QProcess::Running) {
            page.error = QStringLiteral("the Firefox driver did not start: ") + QString::fromUtf8(m_node.readAllStandardError());
            return page;
        }
        m_node.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        m_node.waitForBytesWritten(5000);
        // The first page also waits for the browser to start.
        QByteArray line;
        for (int waited = 0; waited < timeoutMs + 60000 && !m_node.canReadLine(); waited += 100) {
            if (m_node.state() != QProcess::Running)
                break;
            m_node.waitForReadyRead(100);
        }
        if (!m_node.canReadLine()) {
            page.error = QStringLiteral("Firefox did not finish in time: ") + QString::fromUtf8(m_node.readAllStandardError());
            return page;
        }
        line = m_node.readLine();
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        page.finished = answer.value(QStringLiteral("finished")).toBool();
        page.dom = answer.value(QStringLiteral("dom")).toString();
        page.console = answer.value(QStringLiteral("console")).toString();
        page.error = answer.value(QStringLiteral("error")).toString();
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

inline Session &sessionFor(const Options &options)
{
    const int key = (options.allowFileAccessFromFiles ? 1 : 0) + (options.visitorFonts ? 2 : 0);
    auto &open = sessions();
    if (open.empty()) {
        // Closed while the application still runs, so that the processes end
        // cleanly; a program without one closes them at its exit.
        if (QCoreApplication::instance())
            qAddPostRoutine(closeSessions);
    }
    std::unique_ptr<Session> &session = open[key];
    if (!session)
        session = std::make_unique<Session>(options.allowFileAccessFromFiles, options.visitorFonts);
    return *session;
}

inline Page run(const QString &url, const Options &options, const QString &screenshot, QSize size)
{
    QJsonObject request{{QStringLiteral("url"), url},
                        {QStringLiteral("settleMs"), options.virtualTimeBudgetMs},
                        {QStringLiteral("timeoutMs"), options.timeoutMs}};
    if (!options.doneSelector.isEmpty())
        request.insert(QStringLiteral("doneSelector"), options.doneSelector);
    if (!screenshot.isEmpty()) {
        request.insert(QStringLiteral("screenshot"), screenshot);
        request.insert(QStringLiteral("width"), size.width());
        request.insert(QStringLiteral("height"), size.height());
    }
    return sessionFor(options).visit(request, options.timeoutMs);
}

} // namespace detail

// The page at url (a local server's page, say) after its scripts ran.
inline Page loadUrl(const QString &url, const Options &options = {})
{
    return detail::run(url, options, QString(), QSize());
}

// The page at pagePath after its scripts ran.
inline Page load(const QString &pagePath, const Options &options = {})
{
    return loadUrl(QUrl::fromLocalFile(pagePath).toString(), options);
}

// Writes a PNG picture of the page at url, in a window of size, once it has
// loaded; the page as it was then comes back as well.
inline Page screenshot(const QString &url, const QString &picture, QSize size, const Options &options = {})
{
    return detail::run(url, options, picture, size);
}

// The serialized DOM of the page at pagePath after its scripts ran; "" and
// error set when Firefox does not start or finish.
inline QString dumpDom(const QString &pagePath, QString *error)
{
    const Page page = load(pagePath);
    if (!page.error.isEmpty()) {
        *error = page.error;
        return {};
    }
    return page.dom;
}

} // namespace HeadlessFirefox
