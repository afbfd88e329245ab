#pragma once

#include "BrowserSession.h"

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
// options, the same page.  Firefox runs in a BrowserSession: one browser
// serves every page a test program opens; it starts with the first page and
// closes with the program.
// Header only: tests of any library include it without linking more.
namespace HeadlessFirefox {

inline QString executable()
{
    return BrowserSession::executable(BrowserSession::Browser::Firefox);
}

inline QString driverFolder()
{
    return BrowserSession::driverFolder();
}

inline bool present()
{
    return BrowserSession::present(BrowserSession::Browser::Firefox);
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
    // Only a hang: how long one page may take (BrowserSession::PageMs).
    int timeoutMs = BrowserSession::PageMs;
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
    const BrowserSession::Visit visit =
        BrowserSession::detail::sessionFor(BrowserSession::Browser::Firefox, options.allowFileAccessFromFiles,
                                           options.visitorFonts)
            .visit(request, options.timeoutMs);
    return {visit.finished, visit.dom, visit.console, visit.error};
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
