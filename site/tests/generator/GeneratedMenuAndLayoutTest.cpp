// The menu scripts and a laid-out page as the real engines see them: Node.js
// evaluates "arrays.js" and "settings.js", headless Chromium renders a page
// with its boxes and opens a drop-down level through the site script.

#include "SiteInBuildFolder.h"
#include "StringRoutines.h"
#include "Cp1252.h"
#include "CurrentFolder.h"
#include "HeadlessChromium.h"
#include "MenuBuilder.h"
#include "NodeScript.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {


// Titles that would break a script built by plain concatenation.
const QStringList HostileTitles = {
    QStringLiteral("Dice \"ciao\""),
    QStringLiteral("C:\\cartella\\nuova"),
    QStringLiteral("Riga uno\r\nRiga due"),
    QStringLiteral("</script><script>alert(1)</script>"),
    QStringLiteral("l'altro"),
    QStringLiteral("a & b <i>x</i>"),
};

// It adds nothing to its base, and only gives these tests a suite name of their own. The members
// `site`, `out` and `outsideBuild` that the tests use are inherited.
class GeneratedMenuAndLayout : public SiteInBuildFolder
{
};

// The scripts are evaluated rather than compared as text, so quotes, backslashes, line breaks and
// closing script tags in the titles must survive escaping and come back unchanged.
TEST_F(GeneratedMenuAndLayout, NodeReadsTheScriptsBackAsWritten)
{
    ASSERT_TRUE(NodeScript::present());
    AddPage(site, "lv001", "menu", 0, HostileTitles[0], false);
    // Entries of the level count from 1, and the same number makes the page's name: the six titles
    // become pg001 to pg006, and the loop leaves 7 for the inner level.
    qint16 index = 1;
    for (const QString &title : HostileTitles)
        AddPage(site, QString("pg%1").arg(index, 3, 10, QChar('0')), "lv001", index, title), ++index;
    // Takes index 7, so this level is the seventh entry of lv001, and its own page gets 8.
    AddPage(site, "lv002", "lv001", index++, HostileTitles[3], false);
    AddPage(site, "pg100", "lv002", index++, HostileTitles[2]);
    site.MenuLevel().Font().name = QStringLiteral("Trebuchet MS");
    QString page = QStringLiteral("[QX_MENU]");
    BuildMenu(site, page, outsideBuild);

    // Both files run in one shared context, in the order given, so their top-level variables
    // become properties of the sandbox and can be printed as JSON. Functions drop out of that
    // JSON. Reading as latin1 keeps each byte as one character.
    const QString script = out.write("dump.js", "const fs = require('fs'), vm = require('vm');\n"
                                                "const sandbox = {};\n"
                                                "vm.createContext(sandbox);\n"
                                                "for (const file of process.argv.slice(2))\n"
                                                "  vm.runInContext(fs.readFileSync(file, 'latin1'), sandbox);\n"
                                                "process.stdout.write(JSON.stringify(sandbox));\n");
    QString error;
    const QString json =
        NodeScript::run(script, {out.file("res/settings.js"), out.file("res/arrays.js")}, &error);
    // Checked before parsing, because JSON that can't be parsed gives an empty object and would
    // hide the cause behind many failed comparisons.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QJsonObject globals = QJsonDocument::fromJson(json.toUtf8()).object();

    QJsonArray level;
    // Each entry takes three values in a flat array: title, address and a mark, 0 for a page and 1
    // for a level. A level has an empty address. Six pages and one level make 21 values.
    for (qint16 i = 0; i < HostileTitles.size(); ++i)
        level << HostileTitles[i] << QString("pg%1.html").arg(i + 1, 3, 10, QChar('0')) << 0;
    level << HostileTitles[3] << "" << 1;
    EXPECT_EQ(globals.value("arMenu1").toArray(), level);
    // The inner level's list is named after its parent's list and its place there: seventh entry
    // of arMenu1, hence arMenu1_7.
    EXPECT_EQ(globals.value("arMenu1_7").toArray(), QJsonArray({HostileTitles[2], "pg100.html", 0}));

    EXPECT_EQ(globals.value("mainFntCol").toString(), "#000000");
    EXPECT_EQ(globals.value("mainBackCol").toString(), "#FFFFFF");
    EXPECT_EQ(globals.value("menuType").toInt(), 0);
    EXPECT_EQ(globals.value("menuWidth").toInt(), 120);
    EXPECT_EQ(globals.value("fntFam").toString(), "Trebuchet MS");
    EXPECT_EQ(globals.value("opacity").toInt(), 85);
}

// Where the browser puts the boxes, relative to the page's content area, and
// what the site script lists in the first drop-down level.
const char *MeasuringScript = R"(<script type="text/javascript">
var area = document.getElementById('qxToolTip').parentNode.getBoundingClientRect();
var boxes = [];
var divs = document.getElementsByTagName('div');
for (var i = 0; i < divs.length; i++) {
  if (divs[i].style.position !== 'absolute' || !divs[i].id) continue;
  var r = divs[i].getBoundingClientRect();
  boxes.push([divs[i].id, r.height, r.width, r.top - area.top, r.left - area.left].join(','));
}
document.body.setAttribute('data-boxes', boxes.join(';'));
popUp('elmenu1', null);
var entries = [];
var spans = document.body.lastChild.getElementsByTagName('span');
for (var j = 0; j < spans.length; j++) entries.push(spans[j].textContent);
document.body.setAttribute('data-level', JSON.stringify(entries));
</script>)";

// Gives the first match in the serialized page, or an empty string when the attribute is absent.
// The name goes into the pattern unescaped, so it must hold no special characters.
QString attributeOf(const QString &dom, const QString &name)
{
    const QRegularExpression pattern(name + QStringLiteral("=\"([^\"]*)\""));
    // The ampersand is decoded last: a literal &quot; in the value is serialized as &amp;quot; and
    // would otherwise be decoded twice, into a bare quote.
    return pattern.match(dom).captured(1).replace("&quot;", "\"").replace("&amp;", "&");
}

TEST_F(GeneratedMenuAndLayout, ChromiumPlacesTheBoxesWhereTheLayoutSays)
{
    ASSERT_TRUE(HeadlessChromium::present());
    site.PagesTitle().setPathVisible(true);
    site.MenuSub().setEnabled(true);
    const QStringList levelTitles = {"Dice \"ciao\"", "C:\\dati", "l'altro"};
    AddPage(site, "lv001", "menu", 0, "Prodotti", false);
    Page &page = AddPage(site, "pg001", "lv001", 1, levelTitles[0]);
    AddPage(site, "pg002", "lv001", 2, levelTitles[1]);
    AddPage(site, "pg003", "lv001", 3, levelTitles[2]);
    page.setRows(3);
    page.setCols(3);
    // On the grid of 3 by 3, numbered row by row from 0, the four boxes take cells 0 and 1, 2 and
    // 5, 3, and 7 and 8, so none overlap while wide and tall spans are both tried.
    Place(page, "0_01", 0, 120, 2, 1);
    Place(page, "0_02", 2, 300, 1, 2);
    Place(page, "0_03", 3, 80, 1, 1).Aspect()->setBackColor(RGBColour(255, 255, 0));
    Place(page, "0_04", 7, 45, 2, 1);

    QString templ = QStringLiteral("[QX_MENU]");
    BuildMenu(site, templ, outsideBuild);
    const QString content = page.Build_HTML(outsideBuild);
    // The copy neither creates the folder nor replaces a file, so res must already exist without
    // an engine.js.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/engine.js"), out.file("res/engine.js")));
    const QString html = "<html><head>" + CRLF + "<script src=\"res/settings.js\"></script>" + CRLF
                         + "<script src=\"res/arrays.js\"></script>" + CRLF
                         + "<script src=\"res/engine.js\"></script>" + CRLF
                         + "<style>body { margin: 0; font: 8pt Arial; }</style></head><body>" + templ + content
                         + MeasuringScript + "</body></html>";
    const QString pagePath = out.write("pg001.html", Cp1252::encode(html));

    QString error;
    const QString dom = HeadlessChromium::dumpDom(pagePath, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // Captures follow the order in which the measuring script lists its values: id, height, width,
    // top, left. The pattern needs this exact style text.
    static const QRegularExpression computed(
        "<div id=\"([^\"]+)\" style=\"position: absolute; overflow: hidden; height:(\\d+)px; width:(\\d+)px; "
        "top: (\\d+)px; left: (\\d+)px;\">");
    QStringList expected;
    for (auto it = computed.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        expected << QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)}.join(',');
    }
    // Makes sure that all four placed boxes were recognised, so the comparison can't pass with one
    // lost on both sides.
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(attributeOf(dom, "data-boxes").split(';'), expected);
    // Compared as text: compact JSON has no spaces, like the output of JSON.stringify.
    EXPECT_EQ(attributeOf(dom, "data-level"), QJsonDocument(QJsonArray::fromStringList(levelTitles))
                                                  .toJson(QJsonDocument::Compact));
}

} // namespace
