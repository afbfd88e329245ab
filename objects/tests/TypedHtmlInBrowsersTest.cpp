// Text boxes that keep the HTML their author typed, built into a page and
// opened as its visitors open it: each box is as high as Chromium (with the
// program's fonts) shows its content, within the measurer's tolerance, and
// Firefox (with the visitor's fonts) shows every box whole.  The samples
// are the blocks whose margins a browser treats in a way of its own at the
// top and the end of a table cell, which is where a built box holds its
// content.

#include "BuiltPageCheck.h"
#include "BuildTestSite.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "TextObject.h"
#include "TypedHtmlStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using BuiltPageCheck::Browser;

struct TypedSample
{
    const char *name;
    int points;
    // As typed, one line of the editor to a line.
    const char *typed;
    // Enter was pressed after the last line.
    bool enterAfterLast = true;
    // A form ends it, and keeps the margin below it as room for its fields.
    bool formAtEnd = false;
    // Measured as high as Firefox, the taller, lays it out: Chromium shows
    // it shorter.
    bool firefoxTaller = false;
    // What it holds below what it shows that shows nothing (a table's
    // padding and spacing, a line of what a browser hides), in pixels.
    int blankBelow = 0;
};

// Divisions nested deeper than a browser follows them, as a paste can bring.
const std::string DeepDivisions = [] {
    std::string typed;
    for (int i = 0; i < 516; ++i)
        typed += "<div> ";
    return typed + "fondo";
}();

// Tables nested in tables, as an old page laid out with them can bring.
const std::string NestedTables = [] {
    std::string typed;
    for (int i = 0; i < 60; ++i)
        typed += "<table border=1 width=100%><tr><td>cella</td><td>";
    typed += "dentro";
    for (int i = 0; i < 60; ++i)
        typed += "</td></tr></table>";
    return typed;
}();

// Six hundred lines that each start a paragraph, an item or a row without
// ending the one before, something inline open in it, as a paste of
// sloppy markup brings them.
std::string sloppyLines(const char *opening, const char *line)
{
    std::string typed = opening;
    for (int i = 1; i <= 600; ++i)
        typed += QString::fromUtf8(line).arg(i).toStdString() + (i < 600 ? "\n" : "");
    return typed;
}

const std::string SloppyParagraphsOfSpans = sloppyLines("", "<p><span>Riga %1");
const std::string SloppyParagraphsOfFonts = sloppyLines("", "<p><font face=Arial>Riga %1");
const std::string SloppyItemsOfLinks = sloppyLines("<ul>", "<li><a href=pagina%1.html>Riga %1");
// (A table's lines are as high as its font makes them, which differs with
// the visitor's fonts: six hundred rows would add up what they differ by.)
const std::string SloppyRowsOfSpans = sloppyLines("<table border=1 style=\"line-height:16px\">", "<tr><td><span>Riga %1");

// Three hundred rows of a table left open, as the paste of a list of
// names brings them.
std::string rowsOfSpans(const char *table)
{
    std::string typed = table;
    for (int i = 1; i <= 300; ++i)
        typed += "\n<tr><td><span>cella " + std::to_string(i);
    return typed;
}

const std::string RowsOfSpans = rowsOfSpans("<table>");
const std::string BorderedRowsOfSpans = rowsOfSpans("<table border=1>");
const std::string RowsInArial = rowsOfSpans("<table style=\"font:10pt Arial\">");

// Below the text of a table's last row: the cell's padding and the
// table's spacing.
constexpr int TableRoomBelow = 3;
// A line of the page's font, in either browser.
constexpr int BlankLine = 20;

// Formatting closed in the wrong order, over and over.
const std::string Misnested = [] {
    std::string typed;
    for (int i = 0; i < 20; ++i)
        typed += "<b><i>x</b></i> ";
    return typed;
}();

const TypedSample TypedSamples[] = {
    {"list", 10, "<ul><li>uno</li><li>due</li></ul>"},
    {"numbered list", 10, "<ol><li>uno</li><li>due</li></ol>"},
    {"preformatted", 10, "<pre>riga uno\nriga due</pre>"},
    {"block quote", 10, "<blockquote>Una citazione da ricordare</blockquote>"},
    {"three paragraphs", 10, "<p>Primo paragrafo.</p><p>Secondo paragrafo.</p><p>Terzo paragrafo.</p>"},
    {"centred title, paragraph", 12,
     "<p align=center><b>Offerta della settimana</b></p><p>Tutti i prodotti a met&agrave; prezzo fino a sabato.</p>"},
    {"form with a list and a check box", 10,
     "<form><select><option>Roma</option><option>Milano</option></select> <input type=checkbox> s&igrave;</form>", true,
     true},
    {"a form, then a paragraph", 10, "<form action=\"x.php\"><input type=checkbox name=a></form><p>dopo</p>"},
    {"heading 1", 10, "<h1>Titolo</h1>"},
    {"heading 2, then text", 10, "<h2>Sezione</h2>testo che segue"},
    {"heading 3, paragraph", 10, "<h3>Sezione</h3><p>Un paragrafo.</p>"},
    {"nested lists", 10, "<ul><li>uno<ul><li>a</li><li>b</li></ul></li><li>due<ol><li>c</li></ol></li></ul>"},
    {"paragraph after a table", 10,
     "<table border=1><tr><td>a</td><td>b</td></tr></table><p>Dopo la tabella.</p>"},
    {"text, list, text", 10, "Prima<ul><li>uno</li><li>due</li></ul>dopo"},
    {"list typed on lines", 10, "<ul>\n<li>uno</li>\n<li>due</li>\n</ul>"},
    {"paragraphs typed on lines", 10, "<p>Primo paragrafo.</p>\n<p>Secondo paragrafo.</p>"},
    {"definitions", 10, "<dl><dt>Orari</dt><dd>9-13 e 15-19</dd></dl>"},
    {"rule", 10, "sopra<hr>sotto"},
    {"divisions", 10, "<div>uno</div><div>due</div>"},
    {"inline markup", 10, "Testo <b>grassetto</b>, <i>corsivo</i> e <u>sottolineato</u>."},
    {"centred", 10, "<center>al centro</center>"},
    {"paragraph without margins", 10, "<p style=\"margin:0\">senza margini</p>testo"},
    {"large font", 10, "<font size=5>Grande</font> e piccolo"},
    {"list at 12pt", 12, "<ul><li>uno</li><li>due</li><li>tre</li></ul>"},
    {"heading and list at 12pt", 12, "<h2>Servizi</h2><ul><li>consegna</li><li>montaggio</li></ul>"},
    // As the editor keeps them: typed over several lines in its own 8 points,
    // the last line without Enter unless said.
    {"heading, paragraph, list on lines", 8,
     "<h2>Servizi</h2>\n<p>Offriamo:</p>\n<ul>\n<li>consegna</li>\n<li>montaggio</li>\n</ul>", false},
    {"numbered list on lines", 8, "<ol>\n<li>uno</li>\n<li>due</li>\n<li>tre</li>\n</ol>", false},
    {"table on lines", 8, "<table border=1>\n<tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr>\n</table>",
     false},
    {"paragraphs on lines", 8, "<p>Primo paragrafo.</p>\n<p>Secondo paragrafo.</p>", false},
    {"a line, then a list", 8, "Ecco la lista:\n<ul>\n<li>uno</li>\n<li>due</li>\n</ul>", false},
    {"a list, then a line", 8, "<ul>\n<li>uno</li>\n</ul>\nTesto dopo la lista.", false},
    {"lines around a table", 8, "Prima\n<table border=1><tr><td>a</td></tr></table>\nDopo", false},
    {"heading, paragraph, Enter", 8, "<h3>Orari</h3>\n<p>Dal luned&igrave; al venerd&igrave;.</p>", true},
    {"list with an empty line", 8, "<ul>\n<li>uno</li>\n\n<li>due</li>\n</ul>", false},
    {"definitions on lines", 8, "<dl>\n<dt>Orari</dt>\n<dd>9-13</dd>\n</dl>", false},
    {"paragraph over two lines", 8, "<p>riga uno\nriga due</p>", false},
    {"quotation, then a line", 8, "<blockquote>Citazione</blockquote>\ntesto", false},
    {"list items without end tags, Enter", 8, "<ul>\n<li>uno\n<li>due\n</ul>", true},
    // Blocks ending in blocks, whose bottom margins meet at the text's end.
    {"paragraph ending a quotation", 10, "<blockquote><p>Una citazione da ricordare</p></blockquote>"},
    {"list ending a division", 10, "<div><ul><li>uno</li><li>due</li></ul></div>"},
    {"paragraphs in list items", 10, "<ul><li><p>uno</p></li><li><p>due</p></li></ul>"},
    {"list, then a comment", 10, "<ul><li>uno</li><li>due</li></ul><!-- fine dell'elenco -->"},
    // A picture carried in its address, 80 x 20, given only a width.
    {"picture in its address, width only", 10,
     "Logo <img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAFAAAAAUCAIAAACVui2AAAAAMElEQVR42u3PAQ0AAAgDoCeyma0"
     "Mag4nGwVI9bwSYWFhYWFhYWFhYWFhYWFhYeHrFsaiyiqjgjOMAAAAAElFTkSuQmCC\" width=100>"},
    // Markup that does not stand on its own: it leaves a table open, closes
    // the division it stands in, or keeps a script's or a style sheet's
    // text over several lines.  The boxes after them come next.
    {"a table cell left open", 10, "<table border=1><tr><td>cella aperta"},
    {"the end of a division typed", 10, "<p>uno</p></div><p>due</p>"},
    {"a script on lines", 8,
     "Prima dello script\n<script>\nvar riga = 'prima';\nwindow.scriptDigitato = riga + '|seconda';\n</script>", false},
    {"a style sheet on lines", 8,
     "<style>\n.stileDigitato { color: rgb(1, 2, 3) }\n</style>\n<span class=\"stileDigitato\">colorato</span>", false},
    // Markup whose tags a browser finds where a quote or a comment seems to
    // hide them, raw texts that a browser reads on past their typed end,
    // and nesting deeper than it follows.
    {"an apostrophe in a value, a division", 10, "<img alt=l'ape src=a.gif><div>testo"},
    {"an apostrophe in a class", 10, "<p class=it's>testo</p>"},
    {"a comment ended by --!>, a division", 10, "<!-- nota --!><div>testo"},
    {"a quote in an attribute's name", 10, "<i a\"></div>\">x</i>"},
    {"plain text to the end", 10, "<plaintext>uno</div>\n<b>due"},
    {"noscript ended in a comment", 10, "<noscript><!-- </noscript><div> --></noscript>dopo"},
    {"noscript ended in a value", 10, "<noscript><span title=\"</noscript><div>\"></span></noscript>dopo"},
    {"noscript ended in a title", 10, "<noscript><b title=\"</noscript><div>\">x</b></noscript>"},
    {"noscript of a division", 10, "<noscript><div>x</div></noscript>dopo"},
    {"a script left open in a comment", 10, "<script><!--<script>"},
    {"character data in a picture", 10,
     "<svg width=\"40\" height=\"12\" style=\"vertical-align:bottom\"><text y=\"10\" font-size=\"10\">"
     "<![CDATA[a<b]]></text></svg>"},
    // Pictures drawn in SVG: 300 x 150 unless sized; the HTML elements in
    // them that a browser takes out, and what they hold, follow them.
    {"a picture of a circle", 10, "<svg><circle r=5>"},
    {"a paragraph in a picture", 10, "<svg><p>x"},
    {"a style sheet left open in a picture", 10, "<svg><style></svg><div>x"},
    {"a division in a picture's foreign object", 10, "<svg><foreignObject><div>x"},
    {"a picture sized by its attributes", 10,
     "<svg width=\"120\" height=\"40\"><rect width=\"10\" height=\"10\"/></svg>dopo"},
    {"a picture sized by its style", 10, "prima <svg style=\"width:50px; height:70px\"></svg> dopo"},
    {"a break, a rule and a picture", 10,
     "<br/><hr><img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAFAAAAAUCAIAAACVui2AAAAAMElEQVR42u3PAQ0AAAgDoCeyma0"
     "Mag4nGwVI9bwSYWFhYWFhYWFhYWFhYWFhYeHrFsaiyiqjgjOMAAAAAElFTkSuQmCC\">"},
    {"divisions 516 deep", 10, DeepDivisions.c_str()},
    {"tables 60 deep", 10, NestedTables.c_str()},
    {"600 paragraphs of spans", 10, SloppyParagraphsOfSpans.c_str(), false},
    {"600 paragraphs of fonts", 10, SloppyParagraphsOfFonts.c_str(), false},
    {"600 items of links", 10, SloppyItemsOfLinks.c_str(), false},
    {"600 rows of spans", 10, SloppyRowsOfSpans.c_str(), false},
    {"misnested formatting", 10, Misnested.c_str()},
    // Pictures drawn in SVG whose viewBox gives the proportions of a side
    // left out: as wide as the box without either side.
    {"a picture of proportions alone", 10, "<svg viewBox=\"0 0 100 50\"></svg>"},
    {"a picture of a width and proportions", 10, "<svg viewBox=\"0 0 300 30\" width=300>"},
    {"a picture of a styled width and proportions", 10, "<svg style=\"width:100px\" viewBox=\"0 0 10 20\">"},
    // Rows whose lines take the normal line height of a table in a page
    // without a doctype, which Firefox lays out a fraction of a pixel
    // taller than Chromium, row after row; a picture Firefox draws larger
    // than Chromium when it cannot be read.
    {.name = "300 rows of spans", .points = 10, .typed = RowsOfSpans.c_str(), .enterAfterLast = false,
     .firefoxTaller = true, .blankBelow = TableRoomBelow},
    {.name = "300 bordered rows of spans", .points = 10, .typed = BorderedRowsOfSpans.c_str(),
     .enterAfterLast = false, .firefoxTaller = true},
    {.name = "300 rows of spans in 10pt Arial", .points = 10, .typed = RowsInArial.c_str(), .enterAfterLast = false,
     .firefoxTaller = true, .blankBelow = TableRoomBelow},
    {.name = "a break, a rule and a missing picture", .points = 10, .typed = "<br/><hr><img src=\"a.gif\">",
     .firefoxTaller = true},
    // A line that holds a noscript alone, which a browser that runs scripts
    // hides: a blank line.
    {.name = "a line of a noscript alone", .points = 10, .typed = "<noscript><p>x</noscript>",
     .blankBelow = BlankLine},
    {"a frame never closed", 10, "<iframe src=\"home.html\">"},
    {"a line after them", 10, "Testo dopo"},
};

QString rtfEscaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('{'), QStringLiteral("\\{"))
        .replace(QLatin1Char('}'), QStringLiteral("\\}"));
}

// The editor's text: the typed lines in Arial at the sample's size.
QString typedRtf(const TypedSample &sample)
{
    const QStringList lines = rtfEscaped(QString::fromUtf8(sample.typed)).split(QLatin1Char('\n'));
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;}\r\n\\f0\\fs%1 ")
               .arg(sample.points * 2)
           + lines.join(QStringLiteral("\\par\r\n")) + (sample.enterAfterLast ? QStringLiteral("\\par}") : QStringLiteral("}"));
}

QString typedBoxKey(size_t sample)
{
    return QStringLiteral("0_%1").arg(sample + 10);
}

// Reads every text box of the page: the height the box has, how far down
// in it something shows (a text, a picture, a field, a rule, a border: the
// margins below the last of them show nothing; a part of a row of pixels
// is no row), and the height of its
// content alone, laid out again in a box and a table that take their height
// from it, with what hangs below its last line (the room a line keeps
// under a picture or a frame for the letters of its font).
const char *TypedHtmlDriver = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<iframe id="page" src="site/home.html" width="1100" height="900"></iframe>
<script>
function shownBottom(box) {
  var bottom = box.getBoundingClientRect().top, d = box.ownerDocument, range = d.createRange();
  var walker = d.createTreeWalker(box, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var rects = [];
    if (node.nodeType == Node.TEXT_NODE) {
      if (!node.data.trim()) continue;
      range.selectNodeContents(node);
      rects = range.getClientRects();
    } else {
      var style = d.defaultView.getComputedStyle(node);
      if (/^(IMG|INPUT|SELECT|TEXTAREA|BUTTON|HR|svg)$/.test(node.tagName) || parseFloat(style.borderBottomWidth) > 0)
        rects = [node.getBoundingClientRect()];
    }
    for (var i = 0; i < rects.length; ++i)
      if (rects[i].height > 0) bottom = Math.max(bottom, rects[i].bottom);
  }
  return Math.round(bottom - box.getBoundingClientRect().top);
}
window.onload = function () {
  var d = document.getElementById('page').contentDocument;
  void d.body.offsetHeight;
  (d.fonts && d.fonts.ready ? d.fonts.ready : Promise.resolve()).then(function () {
    var out = [], blocks = d.getElementsByTagName('div');
    for (var i = 0; i < blocks.length; ++i) {
      var b = blocks[i];
      if (!/^0_\d\d+$/.test(b.id)) continue;
      var fields = b.querySelectorAll('input, select, textarea, button').length;
      var line = [b.id, b.clientHeight, shownBottom(b), b.scrollHeight, fields].join('|');
      var table = b.getElementsByTagName('table')[0];
      b.style.height = 'auto';
      table.removeAttribute('height');
      for (var r = 0; r < table.rows.length; ++r)
        for (var c = 0; c < table.rows[r].cells.length; ++c) table.rows[r].cells[c].removeAttribute('height');
      out.push(line + '|' + Math.max(b.offsetHeight, b.scrollHeight));
    }
    var done = document.createElement('pre');
    done.id = 'done';
    done.textContent = 'RESULT\n' + out.join('\n') + '\nEND';
    document.body.appendChild(done);
  });
};
</script></body></html>)";

// The page with every text box outlined, for a picture.
const char *TypedHtmlOutlines = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><iframe id="page" src="site/home.html" width="1100" height="5000" style="border:0"></iframe>
<script>
window.onload = function () {
  var blocks = document.getElementById('page').contentDocument.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i)
    if (/^0_\d\d+$/.test(blocks[i].id)) blocks[i].style.outline = '1px solid #E04040';
};
</script></body></html>)";

struct BoxReading
{
    int box = 0;
    int shownTo = 0;
    int content = 0;
    // The height its content takes in it (scrollHeight).
    int scrolled = 0;
    // The form fields.
    int fields = 0;
};

struct BoxReadings
{
    QString error;
    std::map<QString, BoxReading> boxes;
};

// One page of text boxes, one a row in the first of two columns, so that
// each box is as high as its text was measured; built once for every test
// and served by PHP's server.
class TypedHtmlInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        buildSite();
        s_root->write(QStringLiteral("driver.html"), TypedHtmlDriver);
        s_root->write(QStringLiteral("outlines.html"), TypedHtmlOutlines);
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

    static void buildSite()
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("HTML scritto a mano"));
        site.setNote(QStringLiteral("Piede della pagina"));
        Page &home = site.PageHome();
        home.setCols(2);
        home.setRows(qint16(std::size(TypedSamples)));
        for (size_t i = 0; i < std::size(TypedSamples); ++i) {
            TextObject &text = placeOn<TextObject>(home, typedBoxKey(i), qint16(2 * i));
            text.setHTMLEnabled(true);
            text.setText(typedRtf(TypedSamples[i]));
        }
        QDir(s_root->path()).mkpath(QStringLiteral("site"));
        if (!site.Build_All(s_root->file(QStringLiteral("site")), QString()))
            *s_problems << site.BuildFailures();
        site.Reset();
    }

    static const BoxReadings &readingsOf(Browser browser)
    {
        static std::map<Browser, BoxReadings> read;
        auto found = read.find(browser);
        if (found != read.end())
            return found->second;
        BoxReadings readings;
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("driver.html"), browser, 10000);
        const std::optional<QString> result = run.result();
        if (!result)
            readings.error = run.whyNoResult();
        else
            for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(QLatin1Char('|'));
                if (parts.size() == 6)
                    readings.boxes[parts[0]] = {parts[1].toInt(), parts[2].toInt(), parts[5].toInt(), parts[3].toInt(),
                                                parts[4].toInt()};
            }
        return read.emplace(browser, readings).first->second;
    }

    // The readings of browser, or why there are none.
    static const BoxReadings *readyReadings(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            return nullptr;
        EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        EXPECT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
        const BoxReadings &readings = readingsOf(browser);
        EXPECT_TRUE(readings.error.isEmpty()) << readings.error.toStdString();
        EXPECT_EQ(readings.boxes.size(), std::size(TypedSamples)) << BuiltPageCheck::nameOf(browser);
        return &readings;
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static PhpServer *s_server;
};

TestFolder *TypedHtmlInBrowsers::s_root = nullptr;
QStringList *TypedHtmlInBrowsers::s_problems = nullptr;
PhpServer *TypedHtmlInBrowsers::s_server = nullptr;

// What Firefox's content of the sample's box needs, or nothing when
// Firefox did not read it.
std::optional<int> firefoxContent(const BoxReadings *firefox, size_t sample)
{
    if (!firefox)
        return std::nullopt;
    const auto found = firefox->boxes.find(typedBoxKey(sample));
    return found == firefox->boxes.end() ? std::nullopt : std::optional<int>(found->second.content);
}

TEST_F(TypedHtmlInBrowsers, EveryBoxIsAsHighAsChromiumShowsItsContent)
{
    // A box measured as high as Firefox, the taller, lays its content out
    // is as high as Firefox's content, and never lower than Chromium's.
    const BoxReadings *readings = readyReadings(Browser::Chromium);
    if (!readings)
        GTEST_SKIP() << "Chromium is not installed";
    const BoxReadings *firefox = readyReadings(Browser::FirefoxVisitor);
    std::printf("%-34s %6s %9s %8s\n", "sample", "ours", "Chromium", "Firefox");
    for (size_t i = 0; i < std::size(TypedSamples); ++i) {
        const auto found = readings->boxes.find(typedBoxKey(i));
        if (found == readings->boxes.end())
            continue;
        const BoxReading &box = found->second;
        const TypedSample &sample = TypedSamples[i];
        const std::optional<int> taller = sample.firefoxTaller ? firefoxContent(firefox, i) : std::nullopt;
        std::printf("%-34s %6d %9d %8s\n", sample.name, box.box, box.content,
                    taller ? std::to_string(*taller).c_str() : "");
        if (sample.firefoxTaller) {
            EXPECT_GE(box.box, box.content) << sample.name << ": ours " << box.box << ", Chromium " << box.content;
        }
        const int content = taller ? std::max(box.content, *taller) : box.content;
        const double tolerance = std::max(2.0, 0.05 * content);
        EXPECT_LE(std::abs(box.box - content), tolerance)
            << sample.name << ": ours " << box.box << ", Chromium " << box.content << (taller ? ", Firefox " : "")
            << (taller ? std::to_string(*taller) : std::string());
    }
}

TEST_F(TypedHtmlInBrowsers, NothingIsCutInFirefox)
{
    const BoxReadings *readings = readyReadings(Browser::FirefoxVisitor);
    if (!readings)
        GTEST_SKIP() << "Firefox is not installed";
    std::printf("%-34s %6s %8s %6s\n", "sample", "ours", "Firefox", "shown");
    for (size_t i = 0; i < std::size(TypedSamples); ++i) {
        const auto found = readings->boxes.find(typedBoxKey(i));
        if (found == readings->boxes.end())
            continue;
        const BoxReading &box = found->second;
        std::printf("%-34s %6d %8d %6d\n", TypedSamples[i].name, box.box, box.content, box.shownTo);
        EXPECT_LE(box.shownTo, box.box) << TypedSamples[i].name << ": Firefox shows down to " << box.shownTo
                                        << " px in " << box.box;
    }
}

TEST_F(TypedHtmlInBrowsers, EveryBoxEndsWithWhatItShowsInBothBrowsers)
{
    // Under the last thing a box shows there is nothing (an empty paragraph
    // or a line break would add a blank line of its own, the last block's
    // margin a band as high as a line), give or take the gap below a line's
    // letters and the fraction of a pixel a browser rounds; a form keeps its
    // margin.  And its content takes no more room than the box gives it,
    // give or take a pixel, but for the two pixels Firefox draws a line of
    // form fields taller than Chromium (in the field font of its own).
    // A box measured as high as Firefox lays its content out ends so in
    // Firefox; in Chromium it keeps what Firefox needs more.
    constexpr int Rounding = 3;
    constexpr int FormMargin = 16; // 1em of the page's font
    for (const Browser browser : {Browser::Chromium, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = readyReadings(browser);
        if (!readings) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        std::printf("%s\n%-34s %6s %6s %7s\n", BuiltPageCheck::nameOf(browser), "sample", "box", "shown", "needs");
        for (size_t i = 0; i < std::size(TypedSamples); ++i) {
            const auto found = readings->boxes.find(typedBoxKey(i));
            if (found == readings->boxes.end())
                continue;
            const BoxReading &box = found->second;
            const TypedSample &sample = TypedSamples[i];
            std::printf("%-34s %6d %6d %7d\n", sample.name, box.box, box.shownTo, box.scrolled);
            if (!sample.firefoxTaller || browser == Browser::FirefoxVisitor) {
                EXPECT_LE(box.box - box.shownTo, Rounding + (sample.formAtEnd ? FormMargin : 0) + sample.blankBelow)
                    << BuiltPageCheck::nameOf(browser) << ", " << sample.name << ": the box is " << box.box
                    << " px high, what it shows ends at " << box.shownTo << " px";
            }
            const int firefoxFields = browser == Browser::FirefoxVisitor && box.fields > 0 ? 2 : 0;
            EXPECT_LE(box.scrolled - box.box, 1 + firefoxFields)
                << BuiltPageCheck::nameOf(browser) << ", " << sample.name << ": the content needs "
                << box.scrolled << " px in " << box.box;
        }
    }
}

// For every text box: how many boxes and footers it holds, the room from
// its bottom to the top of the next box (the last one: of the footer), the
// scripts and style sheets in it whose text holds a line break tag, the
// text of its typed root (of the box when there is none), all of it and
// what shows of it, and the text of each of its forms in brackets.  Then what the
// typed script left and the colour the typed style sheet gave.
const char *StandAloneScript = R"js(
function collect(page, d, out) {
  var w = d.defaultView, boxes = [], all = d.getElementsByTagName('div');
  for (var i = 0; i < all.length; ++i)
    if (/^0_\d\d+$/.test(all[i].id)) boxes.push(all[i]);
  var footer = d.querySelector('span.footer');
  boxes.forEach(function (box, i) {
    var inside = box.querySelectorAll('span.footer').length;
    boxes.forEach(function (other) { if (other != box && box.contains(other)) ++inside; });
    var next = i + 1 < boxes.length ? boxes[i + 1] : footer;
    var gap = next ? Math.round(next.getBoundingClientRect().top - box.getBoundingClientRect().bottom) : -999;
    var breaks = 0;
    box.querySelectorAll('script, style').forEach(function (s) { if (/<br/i.test(s.textContent)) ++breaks; });
    var root = box.querySelector('.ROOT') || box;
    var text = function (t) { return t.replace(/\s+/g, ' ').replace(/\|/g, '/'); };
    var forms = Array.prototype.map.call(box.querySelectorAll('form'), function (f) { return '[' + f.textContent + ']'; });
    out.push([box.id, inside, gap, breaks, text(root.textContent), text(root.innerText), text(forms.join(''))].join('|'));
  });
  var styled = d.querySelector('.stileDigitato');
  out.push(['script', String(w.scriptDigitato).replace(/\|/g, '/')].join('|'));
  out.push(['style', styled ? w.getComputedStyle(styled).color : 'none'].join('|'));
}
)js";

size_t sampleNamed(const char *name)
{
    const auto found = std::find_if(std::begin(TypedSamples), std::end(TypedSamples),
                                    [&](const TypedSample &sample) { return std::strcmp(sample.name, name) == 0; });
    return size_t(found - std::begin(TypedSamples));
}

// What boxes whose raw texts or depth were mended show of their text (a
// noscript's as a browser that runs scripts reads it: as typed where it
// needs no mending).
const std::pair<const char *, const char *> ShownTexts[] = {
    {"plain text to the end", "uno</div> <b>due"},
    {"noscript ended in a comment", "dopo"},
    {"noscript ended in a value", "dopo"},
    {"noscript of a division", "<div>x</div>dopo"},
    {"character data in a picture", "a<b"},
    {"divisions 516 deep", "<div> <div> fondo"},
};

// What boxes whose noscript a browser ends at its first end tag show.
const std::pair<const char *, const char *> Shown[] = {
    {"noscript ended in a comment", "-->dopo"},
    {"noscript ended in a value", "\">dopo"},
    {"noscript ended in a title", "\">x"},
    {"noscript of a division", "dopo"},
};

// Boxes of sloppy markup, all of it markup: no tag shows as text.
const std::pair<const char *, const char *> MarkupOnly[] = {
    {"600 paragraphs of spans", "Riga 600"},
    {"600 paragraphs of fonts", "Riga 600"},
    {"600 items of links", "Riga 600"},
    {"600 rows of spans", "Riga 600"},
    {"misnested formatting", "x x"},
};

TEST_F(TypedHtmlInBrowsers, EachBoxStandsOnItsOwnInBothBrowsers)
{
    // Whatever its markup leaves open or closes, a box holds its own
    // content and nothing of the page after it: the next box and the
    // footer lie below it; a form typed whole is one, and holds what was
    // typed in it.  A typed script runs as typed, and a typed
    // style sheet gives its rules, without a line break tag in them.
    s_root->write(QStringLiteral("standalone.html"),
                  BuiltPageCheck::driverPage({QStringLiteral("site/home.html")},
                                             QString::fromUtf8(StandAloneScript)
                                                 .replace(QStringLiteral(".ROOT"),
                                                          QLatin1Char('.') + TypedHtmlStyle::ClassName))
                      .toUtf8());
    const QString divisionBox = typedBoxKey(sampleNamed("the end of a division typed"));
    for (const Browser browser : {Browser::Chromium, Browser::FirefoxVisitor}) {
        if (!BuiltPageCheck::present(browser)) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        const char *name = BuiltPageCheck::nameOf(browser);
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("standalone.html"), browser, 10000);
        const std::optional<QString> result = run.result();
        ASSERT_TRUE(result) << name << ": " << run.error.toStdString() << run.dom.left(500).toStdString();
        std::map<QString, QStringList> lines;
        for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines[line.section(QLatin1Char('|'), 0, 0)] = line.split(QLatin1Char('|')).mid(1);
        for (size_t i = 0; i < std::size(TypedSamples); ++i) {
            const QStringList box = lines[typedBoxKey(i)];
            ASSERT_EQ(box.size(), 6) << name << ", " << TypedSamples[i].name;
            EXPECT_EQ(box[0], QStringLiteral("0")) << name << ", " << TypedSamples[i].name << " holds boxes or the footer";
            EXPECT_GE(box[1].toInt(), -1) << name << ", " << TypedSamples[i].name << ": what follows starts "
                                          << -box[1].toInt() << " px inside it";
            EXPECT_EQ(box[2], QStringLiteral("0")) << name << ", " << TypedSamples[i].name;
        }
        const QString divisionText = lines[divisionBox].value(3);
        EXPECT_TRUE(divisionText.contains(QStringLiteral("uno")) && divisionText.contains(QStringLiteral("due")))
            << name << ": the typed root of the box holds \"" << divisionText.toStdString() << '"';
        for (const auto &[sample, shown] : ShownTexts) {
            // The driver's result is the text of an element of its page.
            const QString text = lines[typedBoxKey(sampleNamed(sample))]
                                     .value(3)
                                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << name << ", " << sample << ": the box shows \""
                                                                 << text.toStdString() << '"';
        }
        for (const auto &[sample, shown] : Shown) {
            const QString text = lines[typedBoxKey(sampleNamed(sample))]
                                     .value(4)
                                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << name << ", " << sample << ": the box shows \""
                                                                 << text.toStdString() << '"';
        }
        for (const auto &[sample, last] : MarkupOnly) {
            const QString text = lines[typedBoxKey(sampleNamed(sample))].value(3).replace(QStringLiteral("&lt;"),
                                                                                        QStringLiteral("<"));
            EXPECT_FALSE(text.contains(QLatin1Char('<'))) << name << ", " << sample << ": the box shows \""
                                                          << text.right(200).toStdString() << '"';
            EXPECT_TRUE(text.contains(QString::fromUtf8(last))) << name << ", " << sample;
        }
        // A form left open would hold what follows it, and keep the page's
        // later forms from being forms at all.
        const QString formText = lines[typedBoxKey(sampleNamed("a form, then a paragraph"))].value(5);
        EXPECT_EQ(formText, QStringLiteral("[]")) << name << ": the box's forms hold \"" << formText.toStdString() << '"';
        EXPECT_EQ(lines[QStringLiteral("script")].value(0), QStringLiteral("prima/seconda")) << name;
        EXPECT_EQ(lines[QStringLiteral("style")].value(0), QStringLiteral("rgb(1, 2, 3)")) << name;
    }
}

TEST_F(TypedHtmlInBrowsers, TheBoxesSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::Chromium) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    const QSize size(1100, 5000);
    const QString url = s_server->base() + QStringLiteral("outlines.html");
    const QString sheet = QCoreApplication::applicationDirPath() + QStringLiteral("/typed-html-chromium-firefox.png");
    EXPECT_EQ(BuiltPageCheck::sideBySide(url, size, Browser::Chromium, Browser::FirefoxVisitor, s_root->path(), sheet),
              QString());
}

} // namespace
