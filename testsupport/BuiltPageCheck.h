#pragma once

#include "HeadlessChromium.h"
#include "HeadlessFirefox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

// Built pages as the browsers of the site's visitors draw them.  One run of
// a browser opens every page given, each in a frame of a page of the check's
// own, and reads from each page:
// - every page object's box (the absolutely placed block named by the
//   object's key, which hides what overflows): the height its content takes
//   (scrollHeight) against the height it has (clientHeight);
// - every entry of the main menu: on how many lines its text lies.
// The browsers: Chromium with the program's font set-up (the fonts the
// program measures with), and Chromium and Firefox ESR without it, as a
// visitor's browser that has only the machine's fonts and the site's own.
// Header only: tests of any library include it without linking more.
namespace BuiltPageCheck {

enum class Browser { Chromium, ChromiumVisitor, FirefoxVisitor };

inline const char *nameOf(Browser browser)
{
    switch (browser) {
    case Browser::Chromium: return "Chromium";
    case Browser::ChromiumVisitor: return "Chromium without the program's fonts";
    case Browser::FirefoxVisitor: return "Firefox without the program's fonts";
    }
    return "";
}

inline bool present(Browser browser)
{
    return browser == Browser::FirefoxVisitor ? HeadlessFirefox::present() : HeadlessChromium::present();
}

struct Box
{
    QString page;
    QString id;
    int scrollHeight = 0;
    int clientHeight = 0;

    bool overflows() const { return scrollHeight > clientHeight; }
};

struct MenuEntry
{
    QString page;
    QString text;
    int lines = 0;
};

struct Report
{
    // Why there is nothing to read: the browser did not run or finish.
    QString error;
    // The pages' console, with a "CONSOLE" line for each script error.
    QString console;
    QList<Box> boxes;
    QList<MenuEntry> menu;

    QList<Box> overflowing() const
    {
        QList<Box> found;
        for (const Box &box : boxes)
            if (box.overflows())
                found << box;
        return found;
    }
};

// What a browser left of a driver page: a page that works other pages in
// frames and ends by adding an element "#done" that reads "RESULT", a line
// for each finding and "END".
struct DriverRun
{
    // Why there are no lines: the browser did not run or finish.
    QString error;
    QString console;
    QString dom;

    // The lines between "RESULT" and "END"; none when the page did not end.
    std::optional<QString> result() const
    {
        static const QRegularExpression found(QStringLiteral("RESULT\\n(.*)\\nEND"),
                                              QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = found.match(dom);
        return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
    }

    // What to tell when result() has no lines.
    QString whyNoResult() const
    {
        return error.isEmpty() ? QStringLiteral("the driver did not finish: ") + dom.left(500) : error;
    }
};

// Opens the driver page at url in browser until it is done: Firefox waits
// for "#done", Chromium runs the page in chromiumMs of virtual time (its
// timers, fonts and posts run in it).
inline DriverRun runDriver(const QString &url, Browser browser, int chromiumMs)
{
    DriverRun run;
    if (browser == Browser::FirefoxVisitor) {
        HeadlessFirefox::Options options;
        options.visitorFonts = true;
        options.doneSelector = QStringLiteral("#done");
        const HeadlessFirefox::Page page = HeadlessFirefox::loadUrl(url, options);
        run = {page.error, page.console, page.dom};
    } else {
        HeadlessChromium::Options options;
        options.captureConsole = true;
        options.visitorFonts = browser == Browser::ChromiumVisitor;
        options.virtualTimeBudgetMs = chromiumMs;
        const HeadlessChromium::Page page = HeadlessChromium::loadUrl(url, options);
        run = {page.error, page.console, page.dom};
    }
    return run;
}

// A driver page over built pages, one frame each (names under the driver's
// own address), whose script calls collect(page, document, out) for each
// page once its layout and web fonts are ready; collect pushes a line for
// each finding into out, and the page ends as DriverRun reads it.
// collectScript: the script that defines collect and what it needs.
inline QString driverPage(const QStringList &pages, const QString &collectScript)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n");
    for (const QString &page : pages)
        html += QStringLiteral("<iframe src=\"%1\" width=\"1100\" height=\"900\"></iframe>\n").arg(page);
    return html + QStringLiteral("<script>") + collectScript + QStringLiteral(R"js(
window.onload = function () {
  var frames = document.getElementsByTagName('iframe'), out = [], pending = frames.length;
  Array.prototype.forEach.call(frames, function (frame) {
    var d = frame.contentDocument;
    // A browser starts loading a web font when a layout needs it: the page
    // is laid out first, so that "ready" waits for the faces it uses.
    void d.body.offsetHeight;
    var ready = d.fonts && d.fonts.ready ? d.fonts.ready : Promise.resolve();
    ready.then(function () {
      collect(frame.getAttribute('src'), d, out);
      if (--pending == 0) {
        var done = document.createElement('pre');
        done.id = 'done';
        done.textContent = 'RESULT\n' + out.join('\n') + '\nEND';
        document.body.appendChild(done);
      }
    });
  });
};
</script></body></html>
)js");
}

// Page objects' keys: the kind's digit, "_" and two or more digits.
inline QString boxAndMenuScript()
{
    return QStringLiteral(R"js(
function linesOf(el) {
  var range = document.createRange();
  range.selectNodeContents(el);
  var rects = range.getClientRects(), tops = {};
  for (var i = 0; i < rects.length; ++i)
    if (rects[i].width > 0 && rects[i].height > 0) tops[Math.round(rects[i].top)] = 1;
  return Object.keys(tops).length;
}
function collect(page, d, out) {
  var blocks = d.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i) {
    var b = blocks[i];
    if (!/^[0-8]_\d\d+$/.test(b.id) || b.style.position != 'absolute') continue;
    out.push('box|' + page + '|' + b.id + '|' + b.scrollHeight + '|' + b.clientHeight);
  }
  var entries = d.getElementsByClassName('mainMenu');
  for (var j = 0; j < entries.length; ++j)
    out.push('menu|' + page + '|' + entries[j].textContent.replace(/\s+/g, ' ').trim() + '|' + linesOf(entries[j]));
}
)js");
}

// Opens pages (names of files under base, the address of a server that
// serves folder) in browser and reads their boxes and menu entries.  The
// check's own page is written into folder.
inline Report inspect(const QString &folder, const QString &base, const QStringList &pages, Browser browser)
{
    const QString html = driverPage(pages, boxAndMenuScript());
    const QString checkPage = QStringLiteral("_box_check.html");
    QFile file(QDir(folder).filePath(checkPage));
    Report report;
    if (!file.open(QIODevice::WriteOnly)) {
        report.error = QStringLiteral("cannot write ") + file.fileName();
        return report;
    }
    file.write(html.toUtf8());
    file.close();

    const DriverRun run = runDriver(base + checkPage, browser, 10000);
    QFile::remove(file.fileName());
    report.error = run.error;
    report.console = run.console;
    const std::optional<QString> result = run.result();
    if (!result) {
        if (report.error.isEmpty())
            report.error = QStringLiteral("the check did not finish: ") + run.dom.left(500);
        return report;
    }
    for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() == 5 && parts[0] == QLatin1String("box"))
            report.boxes << Box{parts[1], parts[2], parts[3].toInt(), parts[4].toInt()};
        else if (parts.size() == 4 && parts[0] == QLatin1String("menu"))
            report.menu << MenuEntry{parts[1], parts[2], parts[3].toInt()};
    }
    return report;
}

// Writes a PNG picture of the page at url as browser draws it in a window
// of size; the error, or "".
inline QString screenshot(const QString &url, const QString &picture, QSize size, Browser browser)
{
    if (browser == Browser::FirefoxVisitor) {
        HeadlessFirefox::Options options;
        options.visitorFonts = true;
        return HeadlessFirefox::screenshot(url, picture, size, options).error;
    }
    HeadlessChromium::Options options;
    options.visitorFonts = browser == Browser::ChromiumVisitor;
    options.virtualTimeBudgetMs = 5000;
    return HeadlessChromium::screenshot(url, picture, size, options).error;
}

// Writes into picture the page at url as left and right draw it in windows
// of size, side by side (each picture first into folder); the error, or "".
inline QString sideBySide(const QString &url, QSize size, Browser left, Browser right, const QString &folder,
                          const QString &picture)
{
    const QString leftPicture = QDir(folder).filePath(QStringLiteral("left.png"));
    const QString rightPicture = QDir(folder).filePath(QStringLiteral("right.png"));
    for (const auto &[browser, path] : {std::pair{left, leftPicture}, std::pair{right, rightPicture}}) {
        const QString error = screenshot(url, path, size, browser);
        if (!error.isEmpty())
            return QLatin1String(nameOf(browser)) + QStringLiteral(": ") + error;
    }
    const QImage leftImage(leftPicture);
    const QImage rightImage(rightPicture);
    if (leftImage.isNull() || rightImage.isNull())
        return QStringLiteral("a browser wrote no picture");
    QImage both(leftImage.width() + rightImage.width() + 10, std::max(leftImage.height(), rightImage.height()),
                QImage::Format_RGB32);
    both.fill(Qt::black);
    QPainter painter(&both);
    painter.drawImage(0, 0, leftImage);
    painter.drawImage(leftImage.width() + 10, 0, rightImage);
    painter.end();
    return both.save(picture) ? QString() : QStringLiteral("cannot write ") + picture;
}

} // namespace BuiltPageCheck
