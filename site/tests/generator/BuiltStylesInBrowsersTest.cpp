// What the style editors set, as a visitor's browser shows it on a built
// page: a box's title and description aligned as chosen, the link style's
// pointer, the sub-menu column's rows.  One site on a shipped model, its
// page read as built (quirks mode) and with a doctype (standards mode), in
// Chromium with the program's fonts and in Firefox with the visitor's.

#include "AppFolders.h"
#include "BoxStyle.h"
#include "BrowserSession.h"
#include "BuildTestSite.h"
#include "BuiltPageCheck.h"
#include "LinkStyle.h"
#include "PhpServer.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SubMenuStyle.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using BuiltPageCheck::Browser;

const QString QuirksPage = QStringLiteral("pg001.html");
const QString StandardsPage = QStringLiteral("pg001-standards.html");
constexpr int SubMenuRows = 3;
constexpr int SubMenuRowWidth = 120;

// The box "0_01" on "Prodotti": a title and a description of two lines,
// both right-aligned, on a background; the link style's own pointer; the
// sub-menu column with a background and a line of 2 pixels under each row.
void fillStyledSite(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site.setModelColor(QStringLiteral("#2E6DA4"));
    site.setTitle(QStringLiteral("Stili"));
    site.LinkStyle().setIcon(AppFolders::programFolder() + QStringLiteral("/Cursors/mano.cur"));
    SubMenuStyle &sub = site.MenuSub();
    sub.setEnabled(true);
    sub.setCustom(true);
    sub.setLineWidth(2);
    sub.setLineColor(RGBColour(0xC0, 0, 0));
    sub.setBackColor(RGBColour(0xFF, 0xF0, 0xA0));

    Page &products = AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Prodotti"));
    AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Servizi"));
    AddPage(site, QStringLiteral("pg003"), QStringLiteral("menu"), 2, QStringLiteral("Contatti e orari"));
    products.setCols(2);
    BoxStyle &box = *Place(products, QStringLiteral("0_01"), 0, 40).Aspect();
    box.setBackColor(RGBColour(0xE8, 0xF0, 0xFF));
    box.setTitle(QStringLiteral("Le offerte"));
    box.setTitleAlign(2);
    box.setDescription(QStringLiteral("Aggiornate ogni settimana con i prezzi e le foto dei prodotti del negozio, "
                                      "anche la domenica"));
    box.setDescriptionAlign(2 * 2 + 1);
}

// What the driver finds on each page: the pointer of a link of the link
// style, where the box's title and description lines lie in their cells,
// the box's heights and the rows of the sub-menu column.
const char CollectScript[] = R"js(
function textRow(page, which, cell, out) {
  var range = cell.ownerDocument.createRange();
  range.selectNodeContents(cell.firstElementChild);
  var lines = Array.prototype.map.call(range.getClientRects(), function (r) { return r.left + ':' + r.right; });
  var box = cell.getBoundingClientRect(), style = cell.ownerDocument.defaultView.getComputedStyle(cell);
  out.push(['text', page, which, box.left + parseFloat(style.paddingLeft), box.right - parseFloat(style.paddingRight),
            lines.join(';')].join('|'));
}
function collect(page, d, out) {
  var link = d.createElement('a');
  link.className = 'QxLink';
  link.href = '#';
  link.textContent = 'collegamento';
  d.body.appendChild(link);
  out.push('cursor|' + page + '|' + d.defaultView.getComputedStyle(link).cursor);
  var box = d.getElementById('0_01');
  out.push('box|' + page + '|' + box.scrollHeight + '|' + box.clientHeight);
  var rows = box.getElementsByTagName('table')[0].rows;
  textRow(page, 'title', rows[0].cells[0], out);
  textRow(page, 'description', rows[rows.length - 1].cells[0], out);
  var items = d.getElementsByClassName('subMenu');
  for (var i = 0; i < items.length; ++i) {
    var r = items[i].getBoundingClientRect();
    out.push(['row', page, i, r.left, r.width, r.top, r.bottom].join('|'));
  }
}
)js";

struct TextPlace
{
    double cellLeft = 0;
    double cellRight = 0;
    QList<std::pair<double, double>> lines; // left and right of each
};

struct Row
{
    double left = 0;
    double width = 0;
    double top = 0;
    double bottom = 0;
};

// What one browser found on one page.
struct Findings
{
    QString cursor;
    int scrollHeight = 0;
    int clientHeight = 0;
    std::map<QString, TextPlace> texts;
    QList<Row> rows;
};

struct Reading
{
    QString error;
    std::map<QString, Findings> pages;
};

Reading read(const BuiltPageCheck::DriverRun &run)
{
    Reading reading{run.error, {}};
    const std::optional<QString> result = run.result();
    if (!result) {
        reading.error = run.whyNoResult();
        return reading;
    }
    for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList p = line.split(QLatin1Char('|'));
        Findings &page = reading.pages[p.value(1)];
        if (p[0] == QLatin1String("cursor") && p.size() == 3)
            page.cursor = p[2];
        else if (p[0] == QLatin1String("box") && p.size() == 4) {
            page.scrollHeight = p[2].toInt();
            page.clientHeight = p[3].toInt();
        } else if (p[0] == QLatin1String("text") && p.size() == 6) {
            TextPlace &text = page.texts[p[2]];
            text = {p[3].toDouble(), p[4].toDouble(), {}};
            for (const QString &line : p[5].split(QLatin1Char(';'), Qt::SkipEmptyParts))
                text.lines << std::pair{line.section(QLatin1Char(':'), 0, 0).toDouble(),
                                        line.section(QLatin1Char(':'), 1, 1).toDouble()};
        }
        else if (p[0] == QLatin1String("row") && p.size() == 7)
            page.rows << Row{p[3].toDouble(), p[4].toDouble(), p[5].toDouble(), p[6].toDouble()};
    }
    return reading;
}

class BuiltStylesInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TestFolder;
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        Site site;
        fillStyledSite(site);
        site.setBuildTest(false);
        s_built = site.Build_All(s_folder->path(), QString());
        s_failures = site.BuildFailures().join(QLatin1Char('\n'));
        site.Reset();
        if (!s_built)
            return;
        const QByteArray quirks = s_folder->read(QuirksPage);
        s_folder->write(StandardsPage, "<!DOCTYPE html>\r\n" + quirks);
        s_folder->write(QStringLiteral("driver.html"),
                        BuiltPageCheck::driverPage({QuirksPage, StandardsPage}, QString::fromLatin1(CollectScript))
                            .toUtf8());
        s_server = new PhpServer(s_folder->path());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_folder;
        s_server = nullptr;
        s_folder = nullptr;
    }

    // What browser found, read once for all the tests.
    static const Reading &readingOf(Browser browser)
    {
        static std::map<Browser, Reading> readings;
        auto found = readings.find(browser);
        if (found == readings.end())
            found = readings
                        .emplace(browser, read(BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("driver.html"),
                                                                         browser, 5000)))
                        .first;
        return found->second;
    }

    // Runs check on what each browser found on each page, under a trace
    // that names both; a browser that is not installed is left out, and the
    // test then says it was skipped.
    using PageCheck = std::function<void(const QString &page, const Findings &findings)>;
    static void forEachPage(const PageCheck &check)
    {
        QStringList missing;
        for (const Browser browser : {Browser::Chromium, Browser::FirefoxVisitor}) {
            if (!BuiltPageCheck::present(browser)) {
                missing << QString::fromLatin1(BuiltPageCheck::nameOf(browser));
                continue;
            }
            const Reading &reading = readingOf(browser);
            EXPECT_TRUE(reading.error.isEmpty()) << BuiltPageCheck::nameOf(browser) << ": "
                                                 << reading.error.toStdString();
            EXPECT_EQ(reading.pages.size(), 2u) << BuiltPageCheck::nameOf(browser);
            for (const auto &[page, findings] : reading.pages) {
                SCOPED_TRACE(std::string(BuiltPageCheck::nameOf(browser)) + ", " + page.toStdString());
                check(page, findings);
            }
        }
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString() << ": not installed";
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_built) << s_failures.toStdString();
        ASSERT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
    }

    static inline TestFolder *s_folder = nullptr;
    static inline PhpServer *s_server = nullptr;
    static inline bool s_built = false;
    static inline QString s_failures;
};

TEST_F(BuiltStylesInBrowsers, TheBoxsTitleAndDescriptionStandWhereTheirAlignmentPutsThem)
{
    forEachPage([](const QString &page, const Findings &findings) {
        for (const char *which : {"title", "description"}) {
            SCOPED_TRACE(which);
            ASSERT_EQ(findings.texts.count(QString::fromLatin1(which)), 1u);
            const TextPlace &text = findings.texts.at(QString::fromLatin1(which));
            ASSERT_FALSE(text.lines.isEmpty());
            // Right-aligned: each line ends 5 pixels (the block's padding)
            // before the cell's right edge; the last, short one stands far
            // from its left edge.
            for (const auto &[left, right] : text.lines) {
                EXPECT_NEAR(text.cellRight - right, 5, 1.5);
                EXPECT_GE(left, text.cellLeft + 5 - 0.5);
            }
            EXPECT_GT(text.lines.constLast().first - text.cellLeft, 40);
        }
        // The box keeps the height the program measured for it, on the page
        // as built (a content's paragraph margins count only in standards
        // mode, which the measurer does not lay out).
        if (page == QuirksPage) {
            EXPECT_LE(findings.scrollHeight, findings.clientHeight);
        }
    });
}

TEST_F(BuiltStylesInBrowsers, LinksShowTheLinkStylesPointer)
{
    forEachPage([](const QString &, const Findings &findings) {
        EXPECT_TRUE(findings.cursor.startsWith(QStringLiteral("url("))) << findings.cursor.toStdString();
        EXPECT_TRUE(findings.cursor.contains(QStringLiteral("/images/mano.cur"))) << findings.cursor.toStdString();
        EXPECT_FALSE(findings.cursor.contains(QStringLiteral("/res/"))) << findings.cursor.toStdString();
    });
}

// The server's answers to the requests of the pointer file among requests,
// a part of the server's log: "200", "404"...
QStringList PointerAnswers(const QString &requests)
{
    static const QRegularExpression request(QStringLiteral(R"(\[(\d{3})\]: GET (\S*)mano\.cur)"));
    QStringList answers;
    for (auto match = request.globalMatch(requests); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        answers << found.captured(1) + QLatin1Char(' ') + found.captured(2) + QStringLiteral("mano.cur");
    }
    return answers;
}

// Waits, within the page, until the browser has the pointer file among the
// resources it loaded, or for half a minute: the server's log is read only
// once the page is left, and a busy machine may take a while to ask.
const QString PointerLoaded = QStringLiteral(
    "new Promise(function (done) { var end = Date.now() + 30000; (function look() {"
    " var loaded = performance.getEntriesByType('resource').some(function (e) { return /mano\\.cur/.test(e.name); });"
    " if (loaded || Date.now() > end) done(loaded); else setTimeout(look, 50); })(); })");

// What the visitor's browser does with the pointer: it asks the server for
// the file when the mouse comes over a link of the link style, at the
// address the style sheet gives, which the server finds.
TEST_F(BuiltStylesInBrowsers, BrowsersFetchTheLinkStylesPointerFileWhenTheMouseIsOverALink)
{
    using BrowserSession::hover, BrowserSession::probe;
    // A link of the link style, where nothing of the model lies over it.
    const QString addLink = QStringLiteral(
        "(function () { var a = document.createElement('a'); a.className = 'QxLink'; a.href = '#'; a.id = 'qxPointed';"
        " a.textContent = 'collegamento'; a.style.cssText = 'position:fixed; left:20px; top:20px; z-index:9999;"
        " font-size:40px; background:#FFFFFF'; document.body.appendChild(a); return true; })()");
    const QStringList missing = BrowserSession::forEachPresent([&](BrowserSession::Browser browser) {
        SCOPED_TRACE(BrowserSession::name(browser).toStdString());
        const qsizetype logBefore = s_server->log().size();
        const BrowserSession::Visit visit = BrowserSession::visit(browser, s_server->base() + QuirksPage,
                                                                  {probe(addLink), hover(QStringLiteral("#qxPointed")),
                                                                   probe(PointerLoaded)});
        ASSERT_TRUE(visit.error.isEmpty()) << visit.error.toStdString();
        EXPECT_TRUE(visit.probes.at(1).toBool()) << "the browser never loaded the pointer";
        const QStringList answers = PointerAnswers(s_server->log().mid(logBefore));
        EXPECT_FALSE(answers.isEmpty()) << "the browser never asked for the pointer";
        for (const QString &answer : answers)
            EXPECT_EQ(answer, QStringLiteral("200 /images/mano.cur"));
    });
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString() << ": not installed";
}

TEST_F(BuiltStylesInBrowsers, TheSubMenuColumnsRowsAreFullRowsOfTheSetWidthOneUnderTheOther)
{
    forEachPage([](const QString &, const Findings &findings) {
        ASSERT_EQ(findings.rows.size(), SubMenuRows);
        for (qsizetype i = 0; i < findings.rows.size(); ++i) {
            const Row &row = findings.rows[i];
            EXPECT_DOUBLE_EQ(row.width, SubMenuRowWidth) << "row " << i;
            EXPECT_DOUBLE_EQ(row.left, findings.rows[0].left) << "row " << i;
            if (i > 0) {
                EXPECT_GE(row.top, findings.rows[i - 1].bottom) << "row " << i << " overlaps the one above";
                EXPECT_LE(row.top - findings.rows[i - 1].bottom, 0.5) << "row " << i << " leaves a gap";
            }
        }
    });
}

// The page as the visitor sees it in both browsers, side by side, written
// into "screenshots" beside the test program.
TEST_F(BuiltStylesInBrowsers, ThePageSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::ChromiumVisitor) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_EQ(BuiltPageCheck::sideBySide(s_server->base() + QuirksPage, QSize(1000, 600), Browser::ChromiumVisitor,
                                         Browser::FirefoxVisitor, s_folder->path(),
                                         folder + QStringLiteral("/built-box-and-sub-menu-chromium-firefox.png")),
              QString());
}

} // namespace
