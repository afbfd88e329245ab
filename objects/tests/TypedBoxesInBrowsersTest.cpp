// Text boxes whose typed HTML draws nothing (a script, a style sheet) or
// draws a field or a frame, built into pages of one column and opened in
// Chromium and Firefox as the site's visitors open them: a box that draws
// nothing keeps its place, so that the content area holds every box and
// the footer stays below the last one; a box holds its field or frame
// whole.

#include "richtext/RichTextFixtures.h"
#include "BuiltPageCheck.h"
#include "BuildTestSite.h"
#include "PageObjectKinds.h"
#include "PageLayout.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "TextObject.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

// Named: the tests of the library are compiled together.
namespace TypedBoxes {

using BuiltPageCheck::Browser;

const char *const Words = "Testo della casella, su una riga.";
const char *const Script = "<script>\nwindow.x = 1;\n</script>";
const char *const StyleSheet = "<style>\n.nota { color: #804000; }\n</style>";

struct TypedPage
{
    const char *key;
    const char *title;
    // What each box holds, as typed: one line of the editor to a line.
    std::vector<const char *> boxes;
};

const TypedPage DrawingNothing[] = {
    {"home", "Home", {Words, Script, Words}},
    {"pg001", "Cinque caselle vuote", {Words, Script, StyleSheet, Script, StyleSheet, Script, Words}},
};

const TypedPage Fields = {
    "pg002",
    "Campi e riquadri",
    {"<iframe src=\"home.html\">", "<select><option>Roma</option><option>Milano</option></select>",
     "<textarea></textarea>", "Citt&agrave; <select><option>Roma</option></select> e note:",
     "<select size=3><option>Roma</option><option>Milano</option><option>Napoli</option></select>",
     "<select multiple><option>Roma</option></select>", "<textarea rows=4 cols=30>Scrivete qui</textarea>",
     "<iframe src=\"home.html\" width=200 height=60></iframe>"},
};

// The editor's text: the typed lines in 10 points of Arial.
QString typedRtf(const char *typed)
{
    const QStringList lines = QString::fromUtf8(typed).split(QLatin1Char('\n'));
    return RichTextFixtures::withTables(QStringLiteral("\\f0\\fs20 ") + lines.join(QStringLiteral("\\par\r\n"))
                                        + QStringLiteral("\\par"));
}

// For each page: every box (where it lies in the content area, the height
// it has, how far down its fields and frames reach and how high the lowest
// one is), then the content area's height and where the footer starts in
// it.  The box's scrolling height would count the room a line keeps under
// a field for the letters of its font, which hangs below the box in
// Chromium with nothing drawn in it.
const char *const CollectScript = R"js(
function collect(page, d, out) {
  var blocks = d.getElementsByTagName('div'), area = null;
  for (var i = 0; i < blocks.length; ++i) {
    var b = blocks[i];
    if (!/^0_\d\d+$/.test(b.id)) continue;
    area = b.offsetParent;
    var top = b.getBoundingClientRect().top, reach = 0, shown = 999;
    b.querySelectorAll('select, textarea, iframe').forEach(function (f) {
      var r = f.getBoundingClientRect();
      reach = Math.max(reach, Math.ceil(r.bottom - top));
      shown = Math.min(shown, Math.round(r.height));
    });
    out.push(['box', page, b.id, b.offsetTop, b.offsetTop + b.offsetHeight, b.clientHeight, reach, shown].join('|'));
  }
  var footer = d.querySelector('span.footer');
  out.push(['area', page, area.offsetHeight,
            Math.round(footer.getBoundingClientRect().top - area.getBoundingClientRect().top)].join('|'));
}
)js";

// A page with its boxes outlined in red and its content area in blue, for
// a picture.
const char *const OutlinedPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><iframe id="page" src="site/%1" width="1000" height="900" style="border:0"></iframe>
<script>
document.getElementById('page').onload = function () {
  var blocks = this.contentDocument.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i)
    if (/^0_\d\d+$/.test(blocks[i].id)) {
      blocks[i].style.outline = '1px solid #E04040';
      blocks[i].offsetParent.style.outline = '1px dashed #4040E0';
    }
};
</script></body></html>)";

struct BoxReading
{
    QString id;
    int top = 0, bottom = 0, height = 0, fieldsReach = 0, fieldShown = 0;
};

struct PageReading
{
    std::vector<BoxReading> boxes;
    int area = -1;
    int footerTop = -1;
};

struct Readings
{
    QString error;
    std::map<QString, PageReading> pages;
};

QString boxKey(size_t box)
{
    return QStringLiteral("0_%1").arg(box + 10);
}

QString fileOf(const TypedPage &page)
{
    return QString::fromLatin1(page.key) + QStringLiteral(".html");
}

class TypedBoxesInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        buildSite();
        QStringList files;
        for (const TypedPage &page : DrawingNothing)
            files << QStringLiteral("site/") + fileOf(page);
        files << QStringLiteral("site/") + fileOf(Fields);
        s_root->write(QStringLiteral("driver.html"),
                      BuiltPageCheck::driverPage(files, QString::fromUtf8(CollectScript)).toUtf8());
        s_server = new PhpServer(s_root->path());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_problems;
        delete s_root;
        s_server = nullptr;
        s_problems = nullptr;
        s_root = nullptr;
    }

    static void placeBoxes(Page &page, const TypedPage &typed)
    {
        page.setCols(1);
        page.setRows(qint16(typed.boxes.size()));
        for (size_t i = 0; i < typed.boxes.size(); ++i) {
            TextObject &text = placeOn<TextObject>(page, boxKey(i), qint16(i));
            text.setHTMLEnabled(true);
            text.setText(typedRtf(typed.boxes[i]));
        }
    }

    static void buildSite()
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("Caselle di HTML scritto a mano"));
        site.setNote(QStringLiteral("Piede della pagina"));
        placeBoxes(site.PageHome(), DrawingNothing[0]);
        qint16 index = 0;
        for (const TypedPage *typed : {&DrawingNothing[1], &Fields})
            placeBoxes(AddPage(site, QString::fromLatin1(typed->key), QStringLiteral("menu"), index++,
                               QString::fromUtf8(typed->title)),
                       *typed);
        QDir(s_root->path()).mkpath(QStringLiteral("site"));
        if (!site.Build_All(s_root->file(QStringLiteral("site")), QString()))
            *s_problems << site.BuildFailures();
        site.Reset();
    }

    static const Readings &readingsOf(Browser browser)
    {
        static std::map<Browser, Readings> read;
        auto found = read.find(browser);
        if (found != read.end())
            return found->second;
        Readings readings;
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("driver.html"), browser, 10000);
        const std::optional<QString> result = run.result();
        if (!result)
            readings.error = run.whyNoResult();
        else
            for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(QLatin1Char('|'));
                const QString page = parts.value(1).section(QLatin1Char('/'), -1);
                if (parts.size() == 8 && parts[0] == QLatin1String("box"))
                    readings.pages[page].boxes.push_back({parts[2], parts[3].toInt(), parts[4].toInt(),
                                                          parts[5].toInt(), parts[6].toInt(), parts[7].toInt()});
                else if (parts.size() == 4 && parts[0] == QLatin1String("area"))
                    std::tie(readings.pages[page].area, readings.pages[page].footerTop) =
                        std::pair(parts[2].toInt(), parts[3].toInt());
            }
        return read.emplace(browser, readings).first->second;
    }

    // What browser read of page, or nothing when it could not read it.
    static const PageReading *readingOf(Browser browser, const TypedPage &page)
    {
        if (!BuiltPageCheck::present(browser)) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            return nullptr;
        }
        EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        const Readings &readings = readingsOf(browser);
        EXPECT_TRUE(readings.error.isEmpty()) << BuiltPageCheck::nameOf(browser) << ": " << readings.error.toStdString();
        const auto found = readings.pages.find(fileOf(page));
        if (found == readings.pages.end() || found->second.boxes.size() != page.boxes.size()) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << ": the boxes of " << page.key << " were not read";
            return nullptr;
        }
        return &found->second;
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static PhpServer *s_server;
};

TestFolder *TypedBoxesInBrowsers::s_root = nullptr;
QStringList *TypedBoxesInBrowsers::s_problems = nullptr;
PhpServer *TypedBoxesInBrowsers::s_server = nullptr;

TEST_F(TypedBoxesInBrowsers, ABoxThatDrawsNothingKeepsItsPlaceInBothBrowsers)
{
    // The boxes follow one another down the column, each a gap below the
    // one before; the content area ends a gap below the last, and the
    // footer below the area.
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const char *name = BuiltPageCheck::nameOf(browser);
        for (const TypedPage &page : DrawingNothing) {
            const PageReading *reading = readingOf(browser, page);
            if (!reading)
                continue;
            std::vector<BoxReading> boxes = reading->boxes;
            std::sort(boxes.begin(), boxes.end(), [](const auto &a, const auto &b) { return a.top < b.top; });
            for (size_t i = 0; i + 1 < boxes.size(); ++i)
                EXPECT_LE(boxes[i].bottom, boxes[i + 1].top)
                    << name << ", " << page.key << ": " << boxes[i + 1].id.toStdString() << " overlaps "
                    << boxes[i].id.toStdString();
            EXPECT_EQ(reading->area - boxes.back().bottom, PageLayout::Gap)
                << name << ", " << page.key << ": the area is " << reading->area << " px high, the last box ends at "
                << boxes.back().bottom;
            EXPECT_GE(reading->footerTop, reading->area) << name << ", " << page.key;
        }
    }
}

TEST_F(TypedBoxesInBrowsers, ABoxHoldsItsFieldsAndFramesWholeInBothBrowsers)
{
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const char *name = BuiltPageCheck::nameOf(browser);
        const PageReading *reading = readingOf(browser, Fields);
        if (!reading)
            continue;
        std::printf("%s\n%-6s %5s %7s %6s\n", name, "box", "high", "reach", "field");
        for (const BoxReading &box : reading->boxes) {
            const size_t index = size_t(box.id.section(QLatin1Char('_'), 1).toInt() - 10);
            const char *typed = index < Fields.boxes.size() ? Fields.boxes[index] : "?";
            std::printf("%-6s %5d %7d %6d\n", box.id.toUtf8().constData(), box.height, box.fieldsReach,
                        box.fieldShown);
            EXPECT_GT(box.fieldShown, 0) << name << ", " << typed << ": the field is not shown";
            EXPECT_LE(box.fieldsReach, box.height)
                << name << ", " << typed << ": the field reaches " << box.fieldsReach << " px in " << box.height;
        }
    }
}

TEST_F(TypedBoxesInBrowsers, ThePagesSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::ChromiumVisitor) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    std::vector<const TypedPage *> pages;
    for (const TypedPage &page : DrawingNothing)
        pages.push_back(&page);
    pages.push_back(&Fields);
    for (const TypedPage *page : pages) {
        const QString outlined = QStringLiteral("outlined-") + fileOf(*page);
        s_root->write(outlined, QString::fromUtf8(OutlinedPage).arg(fileOf(*page)).toUtf8());
        const QString sheet = QCoreApplication::applicationDirPath() + QStringLiteral("/typed-boxes-")
                              + QString::fromLatin1(page->key) + QStringLiteral("-chromium-firefox.png");
        EXPECT_EQ(BuiltPageCheck::sideBySide(s_server->base() + outlined, QSize(1000, 900), Browser::ChromiumVisitor,
                                             Browser::FirefoxVisitor, s_root->path(), sheet),
                  QString())
            << page->key;
    }
}

} // namespace TypedBoxes
