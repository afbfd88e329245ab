#pragma once

#include "ProcessRunner.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// Runs the installed Chromium headless on a local page and hands back the DOM
// the page ends with, so that a test can let the page's own script write
// what the browser measured or ran into the document.  This is the one place
// that knows Chromium's command line: every test goes through it.  Header
// only: tests of any library include it without linking more.
namespace HeadlessChromium {

// Debian's Chromium, the browser visitors run, in its own headless mode.
inline const QString &executable()
{
    static const QString path = QStringLiteral("/usr/bin/chromium");
    return path;
}

inline bool present()
{
    return QFile::exists(executable());
}

struct Options
{
    // Lets the page's console (an uncaught script error shows as a
    // "CONSOLE" line) through to Page::console.
    bool captureConsole = false;
    // Virtual time the page may run before the DOM is taken, so that timers
    // and a meta refresh play out; 0 takes the DOM once the page loaded.
    int virtualTimeBudgetMs = 0;
    // Lets a page read other local files, as a frame driving a built page
    // from outside does.
    bool allowFileAccessFromFiles = false;
    // Without the program's font set-up, as a visitor's browser runs.
    bool visitorFonts = false;
    // Only a hang: ten times the slowest run, the browser's start included,
    // beside stress-ng --cpu 48 on six cores: 235 s at load 82-152 (95 s
    // at load 70-85).
    int timeoutMs = 2350000;
};

struct Page
{
    bool finished = false;
    QString dom;
    QString console;
    // Why there is no DOM: Chromium did not start or finish.
    QString error;
};

inline QStringList urlArguments(const QString &url, const QString &profile, const Options &options)
{
    QStringList list{QStringLiteral("--headless"),
                     QStringLiteral("--no-sandbox"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-quic"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--force-device-scale-factor=1"),
                     // The driver pages' script clicks stand for a
                     // visitor's clicks, which may open a window.
                     QStringLiteral("--disable-popup-blocking"),
                     QStringLiteral("--user-data-dir=") + profile};
    if (options.captureConsole)
        list << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0");
    if (options.virtualTimeBudgetMs > 0)
        list << QStringLiteral("--virtual-time-budget=%1").arg(options.virtualTimeBudgetMs);
    if (options.allowFileAccessFromFiles)
        list << QStringLiteral("--allow-file-access-from-files");
    // A visitor's browser hints fonts as desktops do, lightly; the headless
    // shell's own default hints the fonts that fontconfig does not describe
    // (a site's web fonts) fully, which widens Tahoma's 8pt text by 6%.
    if (options.visitorFonts)
        list << QStringLiteral("--font-render-hinting=slight");
    list << QStringLiteral("--dump-dom") << url;
    return list;
}

inline QStringList arguments(const QString &pagePath, const QString &profile, const Options &options)
{
    return urlArguments(QUrl::fromLocalFile(pagePath).toString(), profile, options);
}

// The environment Chromium runs in: the program's own, or, for a visitor's
// browser, that without the program's fontconfig file (it reaches the
// browser through this one variable).
inline QProcessEnvironment environmentFor(const Options &options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (options.visitorFonts)
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    return environment;
}

// What Chromium writes of a page's console, without its own advice on the
// page's markup ("[DOM] Input elements should have autocomplete
// attributes"), which the browser logs as a console message of the page
// though the page said nothing and nothing failed.
inline QString consoleOf(const QByteArray &errors)
{
    QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) {
        return line.contains(QStringLiteral(":CONSOLE:")) && line.contains(QStringLiteral("] \"[DOM] "));
    });
    return lines.join(QLatin1Char('\n'));
}

// What a run of Chromium left.
inline Page finish(const ProcessRunner::Outcome &run)
{
    Page page;
    page.finished = run.finished;
    page.dom = QString::fromUtf8(run.out);
    page.console = consoleOf(run.err);
    if (!run.started)
        page.error = QStringLiteral("chromium did not start");
    else if (!run.finished)
        page.error = QStringLiteral("chromium did not finish in time");
    return page;
}

// The page at url (a local server's page, say) after its scripts ran, in a
// new empty profile.
inline Page loadUrl(const QString &url, const Options &options = {})
{
    QTemporaryDir profile;
    return finish(ProcessRunner::run(executable(), urlArguments(url, profile.path(), options), {}, options.timeoutMs,
                                     environmentFor(options)));
}

// Writes a PNG picture of the page at url, in a window of size, once it has
// loaded (and run options.virtualTimeBudgetMs); the DOM does not come back.
inline Page screenshot(const QString &url, const QString &picture, QSize size, const Options &options = {})
{
    QTemporaryDir profile;
    QStringList arguments = urlArguments(url, profile.path(), options);
    arguments.removeAll(QStringLiteral("--dump-dom"));
    arguments.insert(arguments.size() - 1, QStringLiteral("--screenshot=") + picture);
    arguments.insert(arguments.size() - 1,
                     QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()));
    arguments.insert(arguments.size() - 1, QStringLiteral("--hide-scrollbars"));
    return finish(
        ProcessRunner::run(executable(), arguments, {}, options.timeoutMs, environmentFor(options)));
}

// The page at pagePath after its scripts ran, in a new empty profile.
inline Page load(const QString &pagePath, const Options &options = {})
{
    return loadUrl(QUrl::fromLocalFile(pagePath).toString(), options);
}

// The serialized DOM of the page at pagePath after its scripts ran; "" and
// error set when Chromium does not start or finish.
inline QString dumpDom(const QString &pagePath, QString *error)
{
    const Page page = load(pagePath);
    if (!page.error.isEmpty()) {
        *error = page.error;
        return {};
    }
    return page.dom;
}

// Writes a PNG of the page at pagePath, drawn in a window of width x
// height, into pngPath after the page ran for virtualTimeBudgetMs of
// virtual time; false when Chromium failed or wrote nothing.
inline bool screenshot(const QString &pagePath, const QString &pngPath, int width, int height,
                       int virtualTimeBudgetMs = 2000)
{
    QTemporaryDir profile;
    Options options;
    options.virtualTimeBudgetMs = virtualTimeBudgetMs;
    QStringList list = arguments(pagePath, profile.path(), options);
    list.removeAll(QStringLiteral("--dump-dom"));
    list.insert(list.size() - 1, QStringLiteral("--screenshot=") + pngPath);
    list.insert(list.size() - 1, QStringLiteral("--window-size=%1,%2").arg(width).arg(height));
    QFile::remove(pngPath);
    const ProcessRunner::Outcome run = ProcessRunner::run(executable(), list, {}, options.timeoutMs);
    return run.finished && QFile::exists(pngPath);
}

} // namespace HeadlessChromium
