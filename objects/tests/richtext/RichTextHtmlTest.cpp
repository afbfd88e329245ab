/*
 * Checks how rich text becomes the HTML of a page: by comparing the result character by character,
 * by reading back the picture files, or by seeing how a parser, tidy or Chromium takes it. The
 * Conversion fixture owns a scratch folder, a build context and a converter. A test usually wraps
 * a body in font and colour tables, calls convert() and then looks at the returned HTML, the file
 * list and the context's warnings. Picture size capping and the converted-text cache are tested
 * without the fixture. The later tests feed typed markup, sound or broken, and parse the result
 * inside a box to see that it stays there. Tests that need tidy or Chromium are skipped where the
 * program is absent.
 */
#include "RichTextHtml.h"

#include "BuildContext.h"
#include "ConvertedTextCache.h"
#include "Cp1252.h"
#include "HeadlessChromium.h"
#include "ImageSurface.h"
#include "ProcessRunner.h"
#include "RenderHost.h"
#include "RichTextFixtures.h"
#include "RichTextPictures.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>
#include <gumbo.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace RichTextFixtures;

namespace {

// The opening tag alone. The converter has to supply the matching "</a>" itself, so the expected
// texts below spell it out after the link's words.
const QString LinkOne = QStringLiteral("<a class=\"QxLink\" href=\"pg001.html\">");

// A build's output folder with its "images", and the converter as the text
// object "0_00" of the home page uses it.
class Conversion : public ::testing::Test
{
protected:
    // The initialisers depend on each other from top to bottom: the context takes the folder's
    // path, and the converter takes the context and the surface. Members are built in the order
    // they are declared, not in the order of this list, so the declarations at the end of the
    // class must keep the same order.
    Conversion()
        : context(folder.path(), BuildContext::Kind::Test)
        , converter(context, surface, [](qint16 id) -> std::optional<QString> {
            // Only link 1 exists. Any other number gives nullopt, which the tests use for links
            // the object lacks: \ATXht7 and \ATXht3 must still come out as an anchor, with "#" as
            // its address.
            if (id == 1)
                return LinkOne;
            return std::nullopt;
        })
    {
        // Pictures are saved below "images", so the folder must exist before the first conversion.
        // A test that needs saving to fail removes it again.
        QDir().mkpath(folder.file(QStringLiteral("images")));
    }

    // The name given here shapes the picture files: "Home_0_00" becomes "images/home_0_00_00.jpg",
    // in lower case and with a running number at the end. Markup is encoded unless a test asks for
    // TextMarkup::Kept, so the tests of plain rich text need not mention it.
    ConvertedText convert(const QString &rtf, TextMarkup markup = TextMarkup::Encoded)
    {
        return converter.convert(rtf, QStringLiteral("Home_0_00"), markup);
    }

    // Takes a path relative to the output folder, as ConvertedText::files lists it. A file that is
    // absent or unreadable gives a null image, whose size is 0 x 0, so a comparison of sizes fails
    // rather than the call.
    QImage written(const QString &relative) const { return QImage(folder.file(relative)); }

    // Stands first among the members because the context is built from its path; being first, it
    // is also destroyed last, after the converter and the context are gone.
    TestFolder folder;
    BuildContext context;
    ImageSurface surface;
    RichTextHtml converter;
};

// The span that \f0\fs20\cf0 gives with the tables of withTables(): \fs counts half points, so 20
// is 10pt, and entry 0 of each table is Arial and black. These are macros, not constants, so that
// the compiler can join them with the string literals next to them in the case tables.
#define SPAN10 "<span style=\"font:10pt Arial; color:#000000\">"
#define LEFT "<p style=\"text-align:left\">"

} // namespace

TEST_F(Conversion, SnippetsGiveTheirHtml)
{
    struct Case
    {
        const char *name;
        const char *rtf;
        // Without the line break that ends a converted text; the comparison adds it, so the row
        // without any text expects just that line break.
        const char *html;
    };
    const Case cases[] = {
        {"bold word, the blank after a word dropped", "\\pard\\plain \\f0\\fs20\\cf0 Hello \\b world\\b0 again\\par\r\n",
         LEFT SPAN10 "Hello <b>world</b>again<br></span></p>"},
        {"an alignment word starts a paragraph that reopens the span",
         "\\pard\\plain \\f0\\fs20\\cf0 Hello\\par\r\n\\qc \\b Title\\b0\\par\r\n",
         LEFT SPAN10 "Hello</span></p><p style=\"text-align:center\">" SPAN10 "<b>Title</b><br></span></p>"},
        {"a word right before a line break takes nothing with it",
         "\\f0\\fs20 \\b bold\\b0\\line next words\\par",
         LEFT SPAN10 "<b>bold</b><br>next words<br></span></p>"},
        {"half sizes go to the even point", "\\f0\\fs21 a\\fs23 b",
         LEFT "<span style=\"font:10pt Arial; color:#000000\">a</span>"
              "<span style=\"font:12pt Arial; color:#000000\">b</span></p>"},
        {"an unknown alignment word is dropped alone", "\\f0\\fs20 a \\qz b", LEFT SPAN10 "a b</span></p>"},
        {"an escaped backslash is a backslash", "\\f0\\fs20 C:\\\\dati", LEFT SPAN10 "C:\\dati</span></p>"},
        {"a first-line indent changes nothing", "\\fi-283\\f0\\fs20 x", LEFT SPAN10 "x</span></p>"},
        {"escaped braces are text", "\\f0\\fs20 \\{x\\}", LEFT SPAN10 "{x}</span></p>"},
        {"text that names no size is at 12 points, as in every rich-text reader",
         "plain text\\par", LEFT "<span style=\"font:12pt Arial; color:#000000\">plain text<br></span></p>"},
        {"and so after \\plain", "\\f0\\fs20 a\\plain b",
         LEFT SPAN10 "a</span><span style=\"font:12pt Arial; color:#000000\">b</span></p>"},
        {"markup is encoded", "\\f0\\fs20 a<b & \"c\"", LEFT SPAN10 "a&lt;b &amp; &quot;c&quot;</span></p>"},
        {"accents become entities, other scripts references",
         "\\f0\\fs20 citt\\'e0 \\u8364?10 \\u937?", LEFT SPAN10 "citt&agrave; \u20AC10 &#937;</span></p>"},
        {"a link mark becomes the link's anchor and drops its underline",
         "\\f0\\fs20 vai \\ATXht1\\ATXul1280 qui\\ATXul0 \\ATXht0 ora",
         LEFT SPAN10 "vai <a class=\"QxLink\" href=\"pg001.html\">qui</a>ora</span></p>"},
        {"a link the object lacks still gets an anchor", "\\f0\\fs20 \\ATXht7 x\\ATXht0 y",
         LEFT SPAN10 "<a href=\"#\">x</a>y</span></p>"},
        {"a link goes on over a paragraph mark", "\\f0\\fs20 \\ATXht1 a\\par b\\ATXht0\\par",
         LEFT SPAN10 "<a class=\"QxLink\" href=\"pg001.html\">a<br>b</a><br></span></p>"},
        {"crossing formats stay nested", "\\f0\\fs20 \\b a\\i b\\b0 c\\i0 d",
         LEFT SPAN10 "<b>a<i>b</i></b><i>c</i>d</span></p>"},
        {"a font change closes and reopens the formatting", "\\f0\\fs20 \\b a\\f1 b",
         LEFT SPAN10 "<b>a</b></span><span style=\"font:10pt Times New Roman; color:#000000\"><b>b</b></span></p>"},
        {"numbers outside the tables take their first entries", "\\f9\\fs20\\cf9 x", LEFT SPAN10 "x</span></p>"},
        {"colour from the table", "\\f0\\fs20\\cf1 x",
         LEFT "<span style=\"font:10pt Arial; color:#FF0000\">x</span></p>"},
        {"raised and lowered", "\\f0\\fs20 x\\up10 2\\up0 y\\dn10 3\\dn0",
         LEFT SPAN10 "x<sup>2</sup>y<sub>3</sub></span></p>"},
        {"underline of the editor and of other word processors", "\\f0\\fs20 \\ATXul u\\ATXul0 v\\ul w\\ulnone z",
         LEFT SPAN10 "<u>u</u>v<u>w</u>z</span></p>"},
        {"a tab is a blank", "\\f0\\fs20 a\\tab b", LEFT SPAN10 "a b</span></p>"},
        {"a group keeps its formatting", "\\f0\\fs20 {\\b a}b", LEFT SPAN10 "<b>a</b>b</span></p>"},
        {"the editor's line-break character", "\\f0\\fs20 a\x0b" "b", LEFT SPAN10 "a<br>b</span></p>"},
        {"words that only begin like formatting words", "\\f0\\fs20 \\bullet  a\\box b\\intbl c",
         LEFT SPAN10 "\u2022 abc</span></p>"},
        {"a hyperlink field links its result", "\\f0\\fs20 {\\field{\\*\\fldinst HYPERLINK \"http://a.it/x?p=1&q=\\'e8\"}{\\fldrslt vedi}} poi",
         LEFT SPAN10 "<a href=\"http://a.it/x?p=1&amp;q=\u00E8\">vedi</a> poi</span></p>"},
        {"as Word writes it: groups, switches, formatting inside the result",
         "\\f0\\fs20 {\\field{\\*\\fldinst {\\rtlch HYPERLINK \"http://b.it/\" \\\\o \"suggerimento\" }}"
         "{\\fldrslt {\\plain\\f0\\fs20\\ul\\cf1 sito}}}.",
         LEFT "<span style=\"font:10pt Arial; color:#FF0000\"><a href=\"http://b.it/\"><u>sito</u></a></span>" SPAN10
              ".</span></p>"},
        {"a place in a document", "\\f0\\fs20 {\\field{\\*\\fldinst HYPERLINK \\\\l \"capitolo\"}{\\fldrslt qui}}",
         LEFT SPAN10 "<a href=\"#capitolo\">qui</a></span></p>"},
        {"another field shows its result only", "\\f0\\fs20 {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}",
         LEFT SPAN10 "3</span></p>"},
        {"the object's own link wins", "\\f0\\fs20 {\\field{\\*\\fldinst HYPERLINK \"http://c.it/\"}{\\fldrslt \\ATXht1 x\\ATXht0 y}}",
         LEFT SPAN10 "<a class=\"QxLink\" href=\"pg001.html\">x</a><a href=\"http://c.it/\">y</a></span></p>"},
        {"a quote in the address stays inside the attribute", "\\f0\\fs20 {\\field{\\*\\fldinst HYPERLINK http://d.it/\"x}{\\fldrslt d}}",
         LEFT SPAN10 "<a href=\"http://d.it/&quot;x\">d</a></span></p>"},
        {"empty paragraphs before a change of alignment leave nothing",
         "\\f0\\fs20 a\\par\\qc\\par\\qr b", LEFT SPAN10 "a</span></p><p style=\"text-align:right\">" SPAN10
                                              "b</span></p>"},
        {"justified", "\\qj\\f0\\fs20 x", "<p style=\"text-align:justify\">" SPAN10 "x</span></p>"},
        {"no text", "", ""},
    };
    for (const Case &c : cases) {
        // The row holds only the body. withTables() puts Arial and Times New Roman at \f0 and \f1,
        // and black and red at \cf0 and \cf1; the fonts and colours in the expected column come
        // from there.
        const ConvertedText converted = convert(withTables(QString::fromUtf8(c.rtf)));
        // An EXPECT, not an ASSERT, so that a change in the converter shows each row it touches in
        // one run, by the row's name.
        EXPECT_EQ(converted.html, QString::fromUtf8(c.html) + QStringLiteral("\r\n")) << c.name;
        EXPECT_TRUE(converted.files.isEmpty()) << c.name;
    }
}

TEST_F(Conversion, AnEmptyAutomaticColourKeepsItsPlace)
{
    // The colour table opens with a bare ";", an entry 0 without components, which moves red to
    // entry 1. If the empty entry were skipped, red would be entry 0; \cf1 would then lie outside
    // the table and still fall back to red. It is the "auto" run in black that tells the two
    // readings apart.
    const QString rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                       "\\f0\\fs20\\cf1 red\\cf0 auto}");
    EXPECT_EQ(convert(rtf).html, QStringLiteral(LEFT "<span style=\"font:10pt Arial; color:#FF0000\">red</span>"
                                                     "<span style=\"font:10pt Arial; color:#000000\">auto</span>"
                                                     "</p>\r\n"));
    // Typed markup may enlarge the font inside a span: its lines keep a
    // normal height.
    EXPECT_FALSE(convert(rtf, TextMarkup::Kept).html.contains(QStringLiteral("line-height")));
}

TEST_F(Conversion, AGivenLineHeightReachesEverySpanAndLeavesRaisedTextItsOwn)
{
    // A font whose line is unknown (0) gets none.
    converter.setLineHeight([](const QString &font) { return font == QStringLiteral("font:10pt Arial") ? 15 : 0; });
    // A change of format needs two blanks to show one: in "\cf0  nero" the first ends the control
    // word and the second is text, hence " nero" in the expected span. \fs24 is 12pt, so the Times
    // run asks the callback for another font than "font:10pt Arial" and gets 0.
    const QString rtf = withTables(QStringLiteral("\\f0\\fs20 E = mc\\super 2\\nosupersub , H\\sub 2\\nosupersub O "
                                                  "\\cf1 rosso\\cf0  nero\\f1\\fs24  Times\\f0\\fs20  Arial"));
    // The callback is asked with the font part of the style, so one answer serves a font in any
    // colour: black and red Arial both get 15px, Times gets no line-height at all. Raised and
    // lowered text would inherit the 15px from its span, as line-height is inherited in CSS;
    // "normal" on the tag itself stops that.
    EXPECT_EQ(convert(rtf).html,
              QStringLiteral(LEFT "<span style=\"font:10pt Arial; line-height:15px; color:#000000\">E = mc"
                                  "<sup style=\"line-height:normal\">2</sup>, "
                                  "H<sub style=\"line-height:normal\">2</sub>O </span>"
                                  "<span style=\"font:10pt Arial; line-height:15px; color:#FF0000\">rosso</span>"
                                  "<span style=\"font:10pt Arial; line-height:15px; color:#000000\"> nero</span>"
                                  "<span style=\"font:12pt Times New Roman; color:#000000\"> Times</span>"
                                  "<span style=\"font:10pt Arial; line-height:15px; color:#000000\"> Arial</span>"
                                  "</p>\r\n"));
}

TEST_F(Conversion, TypedMarkupReachesThePageOnlyWhenEnabled)
{
    // The same text goes through the same converter in both modes. Encoded, the typed tags are
    // shown as characters; kept, they reach the page as bold type.
    const QString rtf = withTables(QStringLiteral("\\f0\\fs20 a<b>x</b>"));
    EXPECT_TRUE(convert(rtf, TextMarkup::Encoded).html.contains(QStringLiteral("a&lt;b&gt;x&lt;/b&gt;")));
    EXPECT_TRUE(convert(rtf, TextMarkup::Kept).html.contains(QStringLiteral("a<b>x</b>")));
}

// The box around typed blocks, up to and including its start tag; an expected text that uses it
// must also end in "</div>". As a flow root it keeps the margins and floats of the typed blocks
// inside, so they cannot merge with what stands around it on the page.
#define TYPED_ROOT                                                                                                     \
    "<div class=\"QxTyped\" style=\"display:flow-root; font-family:'Times New Roman'; line-height:1.125; "             \
    "padding-bottom:1px\">"

TEST_F(Conversion, TypedBlocksStandInAFormattingRootOfTheirOwn)
{
    const QString root = QStringLiteral(TYPED_ROOT);
    struct Case
    {
        const char *typed;
        TextMarkup markup;
        bool rooted;
    };
    // What decides is a complete block tag, in either letter case, and only where markup is kept.
    // Inline tags and "<br>" need no box, and "<pre" without its ">" is no tag at all, so the
    // fourth row stays an ordinary paragraph.
    const Case cases[] = {
        {"<ul><li>uno</li></ul>", TextMarkup::Kept, true},
        {"prima<H2 class=\"x\">titolo</H2>", TextMarkup::Kept, true},
        {"<p>", TextMarkup::Kept, true},
        {"a<b>x</b> <i>y</i> <font size=5>z</font> <br> <pre", TextMarkup::Kept, false},
        {"<ul><li>uno</li></ul>", TextMarkup::Encoded, false},
    };
    for (const Case &c : cases) {
        const QString kept = convert(withTables(QStringLiteral("\\f0\\fs20 ") + QString::fromUtf8(c.typed)), c.markup).html;
        // The root has to be the very first thing in the output, even when text comes before the
        // block as in "prima<H2": the paragraph of that text then stands inside the box.
        EXPECT_EQ(kept.startsWith(root), c.rooted) << c.typed << ": " << kept.toStdString();
        if (c.rooted)
            EXPECT_TRUE(kept.endsWith(QStringLiteral("</div>\r\n"))) << kept.toStdString();
        else
            EXPECT_TRUE(kept.startsWith(QStringLiteral(LEFT))) << kept.toStdString();
    }
    // A tag typed across a change of format is found whole.
    EXPECT_TRUE(convert(withTables(QStringLiteral("\\f0\\fs20 <o\\b l\\b0 ><li>uno</li></ol>")), TextMarkup::Kept)
                    .html.startsWith(root));
}

TEST_F(Conversion, TypedBlocksAreWrittenAsTypedAndTheLinesAroundThemInParagraphs)
{
    // The editor's lines ("\\par") break the lines of text, never a list,
    // a table or the lines next to a block, and nothing follows the blocks.
    struct Case
    {
        const char *name;
        const char *rtf;
        const char *html;
    };
    // What \par turns into depends on where it stands. Between "Dopo" and "fine" it is a "<br>";
    // between "Prima" and "<ul>" it vanishes, because the paragraph ends there anyway; inside the
    // tag "<table\par border=1>" it becomes the blank that keeps the name and the attribute apart.
    // A typed "<p>" gets no paragraph or span of the converter's around its text.
    const Case cases[] = {
        {"list on lines, Enter after it", "<ul>\\par\n<li>uno</li>\\par\n<li>due</li>\\par\n</ul>\\par\n",
         "<ul><li>uno</li><li>due</li></ul>"},
        {"lines around a list", "Prima\\par\n<ul><li>a</li></ul>\\par\nDopo\\par\nfine",
         LEFT SPAN10 "Prima</span></p><ul><li>a</li></ul>" LEFT SPAN10 "Dopo<br>fine</span></p>"},
        {"a line inside a paragraph", "<p>riga uno\\par\nriga due</p>", "<p>riga uno<br>riga due</p>"},
        {"table with a tag over two lines", "<table\\par\nborder=1>\\par\n<tr><td>a</td></tr>\\par\n</table>",
         "<table border=1><tr><td>a</td></tr></table>"},
        {"items without end tags", "<ul>\\par\n<li>uno\\par\n<li>due\\par\n</ul>", "<ul><li>uno<li>due</ul>"},
        {"formatting inside an item", "<ol><li>\\b uno\\b0 </li></ol>", "<ol><li><b>uno</b></li></ol>"},
        {"a change of format inside a tag", "<o\\b l\\b0 ><li>uno</li></ol>", "<ol><li>uno</li></ol>"},
        {"a lone \"<\" is text", "a < b<div>x</div>", LEFT SPAN10 "a < b</span></p><div>x</div>"},
        {"an empty line between blocks", "<h2>T</h2>\\par\n\\par\n<p>x</p>", "<h2>T</h2><p>x</p>"},
        {"a form, then a paragraph", "<form action=\"x.php\"><input name=a></form><p>dopo</p>",
         "<form action=\"x.php\"><input name=a></form><p>dopo</p>"},
        {"a form in a division, then a line", "<div><form><input name=a></form>dopo</div>",
         "<div><form><input name=a></form>dopo</div>"},
        {"centred lines after a block", "<hr>\\par\n\\qc uno\\par\ndue",
         "<hr><p style=\"text-align:center\">" SPAN10 "uno<br>due</span></p>"},
    };
    for (const Case &c : cases) {
        // Line ends in rich text are not text, so the "\n" of the rows only imitates how the
        // editor writes its lines; the break itself comes from \par. The "\r\n" matches what the
        // editor's texts carry.
        const QString rtf = withTables(QStringLiteral("\\f0\\fs20 ") + QString::fromUtf8(c.rtf).replace("\n", "\r\n"));
        // Each row here contains a block, so the box is added around the expected text once, at
        // this place, and the rows leave it out.
        EXPECT_EQ(convert(rtf, TextMarkup::Kept).html, QStringLiteral(TYPED_ROOT) + QString::fromUtf8(c.html)
                                                            + QStringLiteral("</div>\r\n"))
            << c.name;
    }
}

TEST_F(Conversion, TypedMarkupStandsOnItsOwn)
{
    // What the typed markup leaves open is closed at its end, a tag that
    // closes nothing it opened is left out, and the text of a script or a
    // style sheet stays as typed, lines and all.
    struct Case
    {
        const char *name;
        const char *rtf;
        const char *html;
    };
    // Unlike the table before, each row states the box itself, since some of these texts need
    // none. In the script row \'e0 comes out as the letter, not as "&agrave;", because a script
    // does not read entities, and \b is dropped, as a tag there would become code. A script left
    // open inside "<!--" needs a "-->" before its end tag, or the end tag would not count. The
    // last row is a single comment to a parser, "</" and a blank up to the first ">", so no
    // paragraph is opened for it.
    const Case cases[] = {
        {"a table cell left open", "<table><tr><td>a", TYPED_ROOT "<table><tr><td>a</td></tr></table></div>"},
        {"list items left open", "<ul>\\par\n<li>uno\\par\n<li>due",
         TYPED_ROOT "<ul><li>uno<li>due</li></ul></div>"},
        {"the end of a division typed between paragraphs", "<p>uno</p></div><p>due</p>",
         TYPED_ROOT "<p>uno</p><p>due</p></div>"},
        {"the end of a division in a line", "a</div>b", LEFT SPAN10 "ab</span></p>"},
        {"the end of a paragraph never opened", "a</p>b", LEFT SPAN10 "ab</span></p>"},
        {"a cell outside a table", "<td>x</td><tr>", LEFT SPAN10 "x</span></p>"},
        {"bold left open", "<b>grassetto\\par\n", LEFT SPAN10 "<b>grassetto<br></b></span></p>"},
        {"a break typed as an end tag", "a</br>b", LEFT SPAN10 "a</br>b</span></p>"},
        {"a comment never closed", "a<!-- b", LEFT SPAN10 "a&lt;!-- b</span></p>"},
        {"a tag never closed", "a<b", LEFT SPAN10 "a&lt;b</span></p>"},
        {"a script on lines", "<script>\\par\nif (a<b) c = 'citt\\'e0';\\par\n\\b document.write(c);\\b0\\par\n</script>",
         LEFT "<script>\nif (a<b) c = 'citt\xc3\xa0';\ndocument.write(c);\n</script></p>"},
        {"a script left open", "<script>var a = 1;", LEFT "<script>var a = 1;</script></p>"},
        {"a style sheet on lines before a line", "<style>\\par\n.x \\{ color: red \\}\\par\n</style>\\par\n<span class=x>rosso</span>",
         LEFT "<style>\n.x { color: red }\n</style>" SPAN10 "<span class=x>rosso</span></span></p>"},
        {"a style sheet on lines before a block", "<style>\\par\n.x \\{ color: red \\}\\par\n</style>\\par\n<p>x</p>",
         TYPED_ROOT "<style>\n.x { color: red }\n</style><p>x</p></div>"},
        {"a text area on lines", "<textarea>uno\\par\ndue</textarea>",
         LEFT SPAN10 "<textarea>uno\ndue</textarea></span></p>"},
        // Where tags end is the parser's word: a quote opens a value only
        // after an attribute's "=", a comment also ends at "--!>".
        {"an apostrophe in a value, then a division", "<img alt=l'ape src=a.gif><div>testo",
         TYPED_ROOT LEFT SPAN10 "<img alt=l'ape src=a.gif></span></p><div>testo</div></div>"},
        {"a comment ended by --!>, then a division", "<!-- nota --!><div>testo",
         TYPED_ROOT "<!-- nota --!><div>testo</div></div>"},
        {"a quote in an attribute's name", "<i a\"></div>\">x</i>", LEFT SPAN10 "<i a\">\">x</i></span></p>"},
        {"a doctype in a line", "a<!DOCTYPE html>b", LEFT SPAN10 "ab</span></p>"},
        // Raw texts stay in the box: a browser never ends <plaintext>, reads
        // <noscript> as raw text up to the first "</noscript" (and one that
        // runs no scripts reads it as text too), and reads a script that
        // opens "<!--" past a "</script>".
        {"plain text to the end", "<plaintext>uno</div>\\par\n<b>&amp;",
         TYPED_ROOT "<pre>uno&lt;/div>\n&lt;b>&amp;amp;</pre></div>"},
        {"noscript with its end tag in a comment", "<noscript><!-- </noscript><div> --></noscript>dopo",
         TYPED_ROOT LEFT SPAN10 "<noscript>&lt;!-- </noscript></span></p><div> -->dopo</div></div>"},
        {"noscript with its end tag in a value", "<noscript><b title=\"</noscript><div>\">x</b></noscript>",
         TYPED_ROOT LEFT SPAN10 "<noscript>&lt;b title=\"</noscript></span></p><div>\">x</div></div>"},
        {"noscript to the text's end", "<div><noscript><b>x</div>dopo",
         TYPED_ROOT "<div><noscript>&lt;b>x&lt;/div>dopo</noscript></div></div>"},
        // Markup in a noscript that stands on its own up to its first end
        // tag is written as typed: it ends there in every browser.
        {"noscript of a division", "<noscript><div>x</div></noscript>dopo",
         LEFT SPAN10 "<noscript><div>x</div></noscript>dopo</span></p>"},
        {"noscript of a comment and a picture", "<noscript><!-- c --><img src=a.gif></noscript>",
         LEFT SPAN10 "<noscript><!-- c --><img src=a.gif></noscript></span></p>"},
        {"noscript of a table over lines", "<p>uno<noscript><table><tr><td>x</td></tr></table>\\par\n</noscript>due</p>",
         TYPED_ROOT "<p>uno<noscript><table><tr><td>x</td></tr></table>\n</noscript>due</p></div>"},
        {"noscript of closed markup left open", "<noscript><b>x</b>",
         LEFT SPAN10 "<noscript><b>x</b></noscript></span></p>"},
        {"noscript of formatting left open", "<noscript><b>uno</b> <i>due</noscript>dopo",
         LEFT SPAN10 "<noscript>&lt;b>uno&lt;/b> &lt;i>due</noscript>dopo</span></p>"},
        {"noscript of a paragraph left open", "<noscript><p>x</noscript>dopo",
         LEFT SPAN10 "<noscript>&lt;p>x</noscript>dopo</span></p>"},
        {"noscript of a cell outside a table", "<noscript><td>x</td></noscript>",
         LEFT SPAN10 "<noscript>&lt;td>x&lt;/td></noscript></span></p>"},
        {"noscript in a noscript", "<noscript><noscript>x</noscript></noscript>",
         LEFT SPAN10 "<noscript>&lt;noscript>x</noscript></span></p>"},
        {"a script left open in a comment", "<script><!--<script>", LEFT "<script><!--<script>\n--></script></p>"},
        // What closes a script left open depends on its own text alone.
        {"a script left open after a comment", "<script>a</script><!-- b --><script>c",
         LEFT "<script>a</script><!-- b --><script>c</script></p>"},
        {"a script left open in a comment after another", "<script>a</script><script>b<!--c",
         LEFT "<script>a</script><script>b<!--c\n--></script></p>"},
        {"character data in a picture", "<svg><![CDATA[a<b]]></svg>",
         LEFT SPAN10 "<svg><![CDATA[a<b]]></svg></span></p>"},
        // What the parser closes at a tag it leaves out, a browser closes
        // where it is written; nothing the page gets makes a tag of a "<"
        // typed as text, nor stands in a picture but what was typed there.
        {"formatting reopened in the last paragraph", "<p><b><i>uno<p>due",
         TYPED_ROOT "<p><b><i>uno<p>due</i></b></p></div>"},
        {"a list box closed by another", "<select><option>a<select>dopo",
         LEFT SPAN10 "<select><option>a</option></select>dopo</span></p>"},
        {"a \"<\" before a tag left out", "a<</b>b", LEFT SPAN10 "a&lt;b</span></p>"},
        {"a text area placed before its table", "<table><textarea>x",
         TYPED_ROOT "<table><textarea>x</textarea></table></div>"},
        {"formatting in a picture", "<svg><text>\\b uno\\b0 \\par\ndue</text></svg>",
         LEFT SPAN10 "<svg><text>uno\ndue</text></svg></span></p>"},
        {"a tag read as a comment over two lines", "</\\par\n<<plaintext>", "</ <<plaintext>"},
    };
    for (const Case &c : cases) {
        const QString rtf = withTables(QStringLiteral("\\f0\\fs20 ") + QString::fromUtf8(c.rtf).replace("\n", "\r\n"));
        // The whole output is compared, so a row also shows that nothing but the mended places
        // changed.
        EXPECT_EQ(convert(rtf, TextMarkup::Kept).html, QString::fromUtf8(c.html) + QStringLiteral("\r\n")) << c.name;
    }
}

TEST_F(Conversion, PicturesAndObjectsAreWrittenAndReferenced)
{
    // Twice as small as the text asks for: \picwgoal600 and \pichgoal300 are twips, 15 to a pixel
    // at 96 pixels an inch, which makes 40 x 20. The file must therefore hold the enlarged
    // picture, not the 20 x 10 pixels it was given.
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(QColor(200, 30, 30));
    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(QColor(30, 30, 200));
    // The object's presentation: a green square on a transparent ground.
    QImage presentation(30, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without this fill the check for a transparent ground
    // would read whatever the memory held.
    presentation.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is encoded below.
    QPainter(&presentation).fillRect(5, 5, 10, 10, QColor(0, 160, 0));
    // Five items in a row, each with its own way to a size or a file. The second gives pixels
    // directly with \atxwidth16\atxheight12. The object has \objw450\objh300 in twips, so 30 x 20,
    // and its picture comes from \result, not from \objdata. The equation's metafile cannot be
    // drawn. The last picture has no data; it leaves neither a tag nor a file nor a warning, and
    // uses up no number.
    const QString rtf = withTables(
        QStringLiteral("\\f0\\fs20 a{\\pict\\pngblip\\picw20\\pich10\\picwgoal600\\pichgoal300") + hexLines(encodedPicture(png, "PNG"))
        + QStringLiteral("}b{\\pict\\jpegblip\\picw8\\pich8\\atxwidth16\\atxheight12") + hexLines(encodedPicture(jpeg, "JPEG"))
        + QStringLiteral("}{\\object\\objemb\\objw450\\objh300{\\*\\objclass Paint.Picture}{\\*\\objdata 0102}"
                         "{\\result{\\pict\\pngblip\\picw30\\pich20")
        + hexLines(encodedPicture(presentation, "PNG"))
        + QStringLiteral("}}}{\\object\\objemb{\\*\\objclass Equation.3}{\\result{\\pict\\wmetafile8\\picw100\\pich50 0100}}}"
                         "{\\pict\\pngblip}c"));
    const ConvertedText converted = convert(rtf);

    const QStringList files = {"images/home_0_00_00.jpg", "images/home_0_00_01.jpg", "images/home_0_00_02.gif",
                               "images/home_0_00_03.gif"};
    // Numbers follow the order in the text, across pictures and objects alike. Pictures are saved
    // as JPEG whatever they came as, so the PNG ends in ".jpg"; the object is a GIF because its
    // ground must stay transparent, and so is the placeholder.
    EXPECT_EQ(converted.files, files);
    // Each picture brings a blank before and after it, which is why two blanks stand between
    // neighbours such as the second and the third. Height and width are the displayed size, the
    // same that the files are checked for below.
    EXPECT_EQ(converted.html,
              QStringLiteral(LEFT SPAN10 "a <img src=\"images/home_0_00_00.jpg\" height=\"20\" width=\"40\" border=\"0\" "
                             "galleryimg=\"no\" style=\"vertical-align:bottom\"> b <img src=\"images/home_0_00_01.jpg\" "
                             "height=\"12\" width=\"16\" border=\"0\" galleryimg=\"no\" style=\"vertical-align:bottom\">  "
                             "<img src=\"images/home_0_00_02.gif\" height=\"20\" width=\"30\" border=\"0\" galleryimg=\"no\" "
                             "style=\"vertical-align:bottom\">  <img src=\"images/home_0_00_03.gif\" height=\"32\" "
                             "width=\"32\" border=\"0\" galleryimg=\"no\" style=\"vertical-align:bottom\"> c</span></p>\r\n"));

    // Each file in the size its tag states, JPEG and GIF as named.
    const QSize sizes[] = {{40, 20}, {16, 12}, {30, 20}, {32, 32}};
    // The reader's format tells what the data is, not just what the name says, so a PNG saved
    // under a ".jpg" name would be caught here.
    for (int i = 0; i < files.size(); ++i) {
        QImageReader reader(folder.file(files[i]));
        EXPECT_EQ(reader.format(), files[i].endsWith(".jpg") ? QByteArray("jpeg") : QByteArray("gif")) << files[i].toStdString();
        EXPECT_EQ(reader.size(), sizes[i]) << files[i].toStdString();
    }
    const QImage first = written(files[0]);
    // JPEG does not keep colours exactly, so the red of 200 may be off by up to 8. The pixel is
    // the middle of the 40 x 20 picture, away from its edges.
    EXPECT_LE(std::abs(qRed(first.pixel(20, 10)) - 200), 8);
    const QImage object = written(files[2]);
    // The green square covers 5 to 14 both ways: (1, 1) lies outside it and (10, 10) inside. A GIF
    // keeps these few colours exactly, and the object is drawn at its own size, so no tolerance is
    // needed.
    EXPECT_EQ(qAlpha(object.pixel(1, 1)), 0) << "the object's ground is transparent";
    EXPECT_EQ(object.pixel(10, 10), qRgb(0, 160, 0));

    // The equation cannot be drawn: a placeholder, reported, and no failure.
    ASSERT_EQ(context.warnings().size(), 1);
    // The warning names the file that the placeholder went to and, in its reason, the class of the
    // object, so that a user can find what to replace.
    EXPECT_EQ(context.warnings()[0].kind, BuildContext::WarningKind::TextPicture);
    EXPECT_EQ(context.warnings()[0].file, files[3]);
    EXPECT_TRUE(context.warnings()[0].reason.contains("Equation.3"));
    EXPECT_FALSE(context.failed());
    EXPECT_TRUE(surface.isEmpty()) << "the surface is left empty";
}

TEST_F(Conversion, ADibPictureIsDrawn)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 10));
    // A BMP file is a 14-byte file header followed by the bitmap itself. Rich text carries the
    // bitmap without that header, so it is cut off here, and the converter has to work out on its
    // own where the pixels begin.
    const QByteArray dib = encodedPicture(picture, "BMP").mid(14);
    const ConvertedText converted =
        convert(withTables(QStringLiteral("{\\pict\\dibitmap0\\picw6\\pich4") + hexLines(dib) + QStringLiteral("}")));
    // An ASSERT, because the next line takes the first entry of the list. Without a goal size the
    // 6 x 4 pixels of the picture are also its displayed size.
    ASSERT_EQ(converted.files, QStringList{"images/home_0_00_00.jpg"});
    const QImage saved = written(converted.files[0]);
    EXPECT_EQ(saved.size(), QSize(6, 4));
    EXPECT_LE(std::abs(qGreen(saved.pixel(3, 2)) - 200), 8);
}

TEST(RichTextPictures, ADeclaredSizeIsCappedToTheWidthAndSixteenMegapixels)
{
    struct Case
    {
        QSize declared;
        int maxWidth;
        QSize drawn;
    };
    // A width of 0 sets no limit, and then the area alone counts. For 20000 x 10000 the height is
    // the root of 16,000,000 / 2, or 2828.4, and the width 5656.9; both are cut, not rounded, so
    // the product stays within the limit. For 100000 x 1000000 at a width of 700 the scale is
    // 0.007, giving 700 x 7000, which is 4.9 million and needs no second cut. An empty size still
    // gives one pixel, so there is something to draw.
    const Case cases[] = {
        {{40, 20}, 600, {40, 20}},           // within both: as declared
        {{600, 300}, 600, {600, 300}},       // exactly the width
        {{1200, 300}, 600, {600, 150}},      // too wide: proportions kept
        {{20000, 10000}, 0, {5656, 2828}},   // any width, 16 megapixels at most
        {{2000000, 1000000}, 800, {800, 400}},
        {{1, 100000}, 0, {1, 100000}},
        {{100000, 1000000}, 700, {700, 7000}},
        {{4000, 40000}, 0, {1264, 12649}},   // tall and narrow
        {{0, 0}, 600, {1, 1}},
    };
    for (const Case &c : cases) {
        const QSize drawn = RichTextPictures::cappedSize(c.declared, c.maxWidth);
        EXPECT_EQ(drawn, c.drawn) << c.declared.width() << "x" << c.declared.height();
        // Widened before multiplying, since a size that escaped the cap could overflow an int and
        // then look small enough.
        EXPECT_LE(qint64(drawn.width()) * drawn.height(), RichTextPictures::MaxDrawnPixels);
    }
}

// A PNG whose header declares width x height; its pixel data is whatever a
// small picture had.
static QByteArray pngDeclaring(int width, int height)
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray png = encodedPicture(small, "PNG");
    // The header chunk follows the 8-byte signature: length, "IHDR", width,
    // height, ... and its CRC over type and data.
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    // Offset 20 is the signature (8), the chunk's length (4), its type (4) and the width (4). PNG
    // stores its numbers with the high byte first, whatever the machine does.
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    // The checksum has to be made anew, because PNG readers may refuse a header whose CRC does not
    // match. The picture would then fail as damaged, and the test would not reach the question of
    // its size.
    quint32 crc = 0xFFFFFFFFu;
    // Covers the 4 bytes of the type and the 13 of the data, offsets 12 to 28; the length before
    // them is not part of a chunk's checksum.
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(png[i]);
        // CRC-32 one bit at a time. The term in brackets is all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is applied only where a one is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The checksum follows the data directly: 16 + 13 = 29. PNG wants it inverted, to go with the
    // start value of all ones.
    qToBigEndian<quint32>(~crc, png.data() + 29);
    return png;
}

TEST_F(Conversion, APictureIsDrawnNoLargerThanItsBoxWhateverTheTextDeclares)
{
    // The box's width. The other tests of the fixture leave the converter without this call, so
    // their pictures keep the size they declare.
    converter.setMaxPictureWidth(600);
    QImage png(100, 50, QImage::Format_RGB32);
    png.fill(QColor(200, 30, 30));
    // A few hundred bytes asking for a picture of 100000 x 50000 pixels, an
    // object shown 2 km wide, and a picture that says it is 30000 pixels square.
    const QString rtf = withTables(QStringLiteral("{\\pict\\pngblip\\picw100\\pich50\\picscalex100000\\picscaley100000")
                                   + hexLines(encodedPicture(png, "PNG"))
                                   + QStringLiteral("}{\\object\\objemb\\objw30000000\\objh300{\\*\\objclass Paint.Picture}"
                                                    "{\\result{\\pict\\pngblip\\picw100\\pich50")
                                   + hexLines(encodedPicture(png, "PNG"))
                                   + QStringLiteral("}}}{\\pict\\pngblip ") + hexLines(pngDeclaring(30000, 30000))
                                   + QStringLiteral("}"));
    const ConvertedText converted = convert(rtf);
    ASSERT_EQ(converted.files, (QStringList{"images/home_0_00_00.jpg", "images/home_0_00_01.gif",
                                            "images/home_0_00_02.gif"}));
    // The scale words are percentages: 100000 makes 100 x 50 into 100000 x 50000, and the cap
    // brings that back to 600 x 300 with the proportions kept. The tag in the HTML must state the
    // capped size as well, or the browser would stretch the small file.
    EXPECT_EQ(QImageReader(folder.file(converted.files[0])).size(), QSize(600, 300));
    EXPECT_TRUE(converted.html.contains("height=\"300\" width=\"600\"")) << converted.html.toStdString();
    // Only the width is compared. 30000000 twips are 2,000,000 pixels against a height of 20, so
    // at a width of 600 the height in proportion is less than one pixel.
    EXPECT_EQ(QImageReader(folder.file(converted.files[1])).size().width(), 600);
    // The picture too large to read is a placeholder, with a warning.
    ASSERT_EQ(context.warnings().size(), 1);
    EXPECT_EQ(context.warnings()[0].file, converted.files[2]);
    EXPECT_FALSE(context.failed());
}

TEST_F(Conversion, APictureThatCannotBeWrittenIsLeftOutWithAFailure)
{
    // Makes saving fail: the converter is left with a target folder that is gone.
    QDir(folder.file(QStringLiteral("images"))).removeRecursively();
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::white);
    const ConvertedText converted = convert(withTables(
        QStringLiteral("x{\\pict\\pngblip") + hexLines(encodedPicture(png, "PNG")) + QStringLiteral("}")));
    EXPECT_FALSE(converted.html.contains(QStringLiteral("Save error"))) << converted.html.toStdString();
    EXPECT_FALSE(converted.html.contains(QStringLiteral("<img"))) << converted.html.toStdString();
    EXPECT_TRUE(converted.html.contains(QStringLiteral("x"))) << "the rest of the text stays";
    EXPECT_TRUE(converted.files.isEmpty());
    // A failure, where a picture that cannot be drawn is only a warning: there the page still gets
    // a placeholder file, here it would point at a file that does not exist.
    EXPECT_TRUE(context.failed());
}

TEST(ConvertedTextCache, KeepsOneTextPerOutputFolderWhileItsFilesAreThere)
{
    TestFolder exportFolder, scratch;
    BuildContext exportBuild(exportFolder.path(), BuildContext::Kind::Export);
    BuildContext testBuild(scratch.path(), BuildContext::Kind::Test);
    // The file must be there before the first find(), because an entry counts only while the files
    // it lists exist in the build's folder.
    exportFolder.write(QStringLiteral("images/home_0_00_00.jpg"), "x");
    ConvertedTextCache cache;
    cache.store(exportBuild, {QStringLiteral("exported\r\n"), {QStringLiteral("images/home_0_00_00.jpg")}});

    // ASSERT, since the next line follows the pointer.
    ASSERT_NE(cache.find(exportBuild), nullptr);
    EXPECT_EQ(cache.find(exportBuild)->html, "exported\r\n");
    EXPECT_EQ(cache.find(testBuild), nullptr) << "the scratch folder has no pictures yet";

    // An entry without files, so nothing on disk can make it stale. That is what makes the last
    // check below meaningful: only clear() can have removed it.
    cache.store(testBuild, {QStringLiteral("tested\r\n"), {}});
    EXPECT_EQ(cache.find(testBuild)->html, "tested\r\n");
    // Storing for one folder must leave the entry of the other alone, so that a test run between
    // two exports does not cost the exported text.
    EXPECT_EQ(cache.find(exportBuild)->html, "exported\r\n");

    QFile::remove(exportFolder.file(QStringLiteral("images/home_0_00_00.jpg")));
    EXPECT_EQ(cache.find(exportBuild), nullptr) << "a picture went missing";
    cache.clear();
    EXPECT_EQ(cache.find(testBuild), nullptr);
}

// --- Texts a word processor wrote --------------------------------------------

namespace {

// The text a browser shows for the HTML: tags dropped, entities read.
QString visibleText(QString html)
{
    // Breaks become line ends before the tags go; otherwise the words on both sides of a "<br>"
    // would run together, "uno<br>due" turning into "unodue".
    html.replace(QRegularExpression(QStringLiteral("<br>|</p>")), QStringLiteral("\n"));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // The order matters at the end: "&amp;" comes last. Read first, it would turn "&amp;lt;",
    // which a browser shows as "&lt;", into "&lt;" too early, and the next replacement would make
    // a "<" of it.
    const std::pair<const char *, const char *> entities[] = {
        {"&agrave;", "\u00E0"}, {"&egrave;", "\u00E8"}, {"&eacute;", "\u00E9"}, {"&igrave;", "\u00EC"},
        {"&ograve;", "\u00F2"}, {"&ugrave;", "\u00F9"}, {"&pound;", "\u00A3"},  {"&ccedil;", "\u00E7"},
        {"&deg;", "\u00B0"},    {"&sect;", "\u00A7"},   {"&lt;", "<"},          {"&gt;", ">"},
        {"&quot;", "\""},       {"&amp;", "&"},
    };
    for (const auto &[entity, character] : entities)
        html.replace(QString::fromUtf8(entity), QString::fromUtf8(character));
    static const QRegularExpression reference(QStringLiteral("&#([0-9]+);"));
    // Searches from the start again after each replacement, because the replacement shifts the
    // positions of what follows. It ends, as each pass puts a character in place of a longer
    // reference. Going through UCS-4 also covers characters that need two QChars.
    for (auto m = reference.match(html); m.hasMatch(); m = reference.match(html))
        html.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(std::array<char32_t, 1>{
                                                                                  char32_t(m.captured(1).toUInt())}
                                                                                  .data(),
                                                                              1));
    return html;
}

// Empty when every word of expected comes in actual, in order.
QString firstMissingWord(const QStringList &expected, const QStringList &actual)
{
    // Moves only forward through actual, which is what checks the order. Expected "b a" against
    // actual "a b" finds "b" at 1, has nothing left for "a" and returns "a". Extra words in actual
    // are simply passed over.
    qsizetype at = 0;
    for (const QString &word : expected) {
        while (at < actual.size() && actual[at] != word)
            ++at;
        if (at == actual.size())
            return word;
        // Steps past the word just matched, so that a word expected twice must also occur twice.
        ++at;
    }
    return {};
}

// Problems of nesting that tidy finds in an HTML fragment.
QStringList nestingProblems(const QString &html, const QString &folder)
{
    const QString path = folder + QStringLiteral("/fragment.html");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Written in code page 1252, the encoding the tests use for pages, and under a fixed name, so
    // that one call overwrites the file of the call before.
    file.write(Cp1252::encode(html));
    file.close();
    const ProcessRunner::Outcome run = ProcessRunner::run(
        QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("--show-body-only"),
                                 QStringLiteral("yes"), path});
    QStringList problems;
    // tidy also reports matters that have nothing to do with nesting, such as old attributes. Only
    // lines with one of these phrases count; the rest are dropped.
    static const QRegularExpression nesting(
        QStringLiteral("unexpected|implicit|missing </|isn't allowed|not inside"));
    // tidy prints its findings on the error stream. When it prints nothing the list is empty,
    // which reads as "no problems", so callers check tidyPresent() first.
    for (const QString &line : QString::fromUtf8(run.err).split(QLatin1Char('\n'))) {
        if (line.contains(nesting))
            problems << line;
    }
    return problems;
}

bool tidyPresent()
{
    return QFile::exists(QStringLiteral("/usr/bin/tidy"));
}

} // namespace

TEST_F(Conversion, WordProcessorTextsKeepEveryWord)
{
    for (const QString &name : wordProcessorFixtures()) {
        const ConvertedText converted = convert(fixtureRtf(name));
        // LibreOffice's own plain text is the measure: each of its words must come up in the HTML
        // in the same order. Both sides are split by words(), so differences in blanks, line ends
        // and punctuation do not count.
        const QString missing = firstMissingWord(words(fixturePlainText(name)), words(visibleText(converted.html)));
        EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << ": \"" << missing.toStdString()
                                       << "\" lost in\n" << converted.html.toStdString();
    }
}

TEST_F(Conversion, WordProcessorTextsKeepTheirLook)
{
    const QString letter = convert(fixtureRtf(QStringLiteral("lettera"))).html;
    EXPECT_TRUE(letter.contains(QStringLiteral(
        "<p style=\"text-align:center\"><span style=\"font:18pt Times New Roman; color:#1F3A93\"><b>Circolo")));
    EXPECT_TRUE(letter.contains(QStringLiteral("<p style=\"text-align:right\"><span style=\"font:10pt Arial; "
                                               "color:#000000\"><i>Verona, 12 aprile</i>")));
    EXPECT_TRUE(letter.contains(QStringLiteral("<u>le batterie cariche</u>")));
    EXPECT_TRUE(letter.contains(QStringLiteral("color:#C00000\">un impermeabile")));
    EXPECT_TRUE(letter.contains(QStringLiteral("<p style=\"text-align:justify\"><span style=\"font:10pt Verdana")));
    EXPECT_TRUE(letter.contains(QStringLiteral("log<sub>2</sub>(N<sup>2</sup>/t)")));
    EXPECT_TRUE(letter.contains(QStringLiteral("\\ rovescia")));

    // Lists come out as text, not as list tags: the bullet or the number stands in front of the
    // item's words, which is why visible text is searched here.
    const QString lists = visibleText(convert(fixtureRtf(QStringLiteral("elenchi"))).html);
    EXPECT_TRUE(lists.contains(QStringLiteral("\u2022 Macchina fotografica"))) << lists.toStdString();
    EXPECT_TRUE(lists.contains(QStringLiteral("1. Ritrovo in piazza"))) << lists.toStdString();

    const ConvertedText table = convert(fixtureRtf(QStringLiteral("tabella")));
    // A table's cells likewise become words with a blank between them, a row being a line of text.
    EXPECT_TRUE(table.html.contains(QStringLiteral("Giorno Ora Luogo")));
    ASSERT_EQ(table.files, QStringList{"images/home_0_00_00.jpg"});
    EXPECT_TRUE(table.html.contains(QStringLiteral("<img src=\"images/home_0_00_00.jpg\" height=\"24\" width=\"40\"")));
    EXPECT_EQ(QImage(folder.file(table.files[0])).size(), QSize(40, 24));
}

TEST_F(Conversion, HtmlIsBalanced)
{
    if (!tidyPresent())
        GTEST_SKIP() << "tidy is not installed";
    QStringList texts;
    for (const QString &name : wordProcessorFixtures())
        texts << fixtureRtf(name);
    // The fixtures use formatting in an orderly way; this text does the opposite. Bold and italic
    // cross, a link runs over a font change, raised text stays open over a colour change and a
    // paragraph mark, and a link without a target spans a line break. Each forces the converter to
    // close and reopen tags in the right order.
    texts << withTables(QStringLiteral("no font word\\par\\f0\\fs20 \\b a\\i b\\b0 c\\ATXht1 d\\f1 e\\ATXht0 f\\i0\\par"
                                       "\\qc\\ul g\\up6 h\\cf1 i\\par\\ATXht3 j\\line k\\dn4 l\\par\\qr\\b m"));
    for (const QString &rtf : texts) {
        const QString html = convert(rtf).html;
        const QStringList problems = nestingProblems(html, folder.path());
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString() << "\n" << html.toStdString();
    }
}

// --- Heights ------------------------------------------------------------------

TEST_F(Conversion, MeasuredHeightsAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    // A box of 400 pixels.  (At 300 the justified Verdana paragraph of the
    // letter lies where one more word tips it onto a sixth line: Chromium
    // breaks there, the measurer does not.)
    const int width = 400;
    QStringList htmls;
    for (const QString &name : wordProcessorFixtures())
        htmls << convert(fixtureRtf(name)).html;
    htmls << convert(withTables(QStringLiteral("\\f1\\fs28 Titolo\\par\\qj\\f0\\fs20 Un testo giustificato che va a "
                                               "capo su piu righe nella casella di trecento pixel, con \\b grassetto"
                                               "\\b0 e \\i corsivo\\i0 .\\par\\par\\fs16 Fine")))
                    .html;

    // The heights are compared in the blank page that the program itself ships as a resource, so
    // that its styles apply to the measured boxes too.
    QFile blank(QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html"));
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    QString page = QString::fromLatin1(blank.readAll());
    QString body;
    // One box per text, numbered "m0", "m1" and so on for the script to find. The converted HTML
    // is joined on after the arg() calls; put through them, a "%1" in a text would be taken for a
    // place marker.
    for (int i = 0; i < htmls.size(); ++i)
        body += QStringLiteral("<div id=\"m%1\" style=\"width:%2\">").arg(i).arg(width) + htmls[i]
                + QStringLiteral("</div>");
    // The script leaves the heights in an attribute of the body, as "120,85,...", because a dump
    // of the page's DOM is all that comes back from the browser. It waits for onload, so that
    // pictures have their size by then.
    body += QStringLiteral("<script>window.onload=function(){var r=[];for(var i=0;i<%1;i++)"
                           "r.push(document.getElementById('m'+i).offsetHeight);"
                           "document.body.setAttribute('data-result',r.join(','));};</script>")
                .arg(htmls.size());
    // Relies on the blank page holding an empty "<body></body>" exactly so. Without it nothing is
    // inserted, and the search for the result below fails with the start of the dump.
    page.replace(QStringLiteral("<body></body>"), QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    const QString path = folder.write(QStringLiteral("measure.html"), Cp1252::encode(page));
    QString error;
    const QString dom = HeadlessChromium::dumpDom(path, &error);
    const auto m = QRegularExpression(QStringLiteral("data-result=\"([0-9,]*)\"")).match(dom);
    ASSERT_TRUE(m.hasMatch()) << error.toStdString() << dom.left(300).toStdString();
    const QStringList browser = m.captured(1).split(QLatin1Char(','));
    // ASSERT, as the loop below uses one index for both lists.
    ASSERT_EQ(browser.size(), htmls.size());

    RenderHost host;
    std::printf("%-8s %6s %9s\n", "text", "ours", "Chromium");
    for (int i = 0; i < htmls.size(); ++i) {
        // As the text object measures: "width:" and the number, no unit.
        const int ours = host.GetDivSize(QStringLiteral("width:%1").arg(width), htmls[i], true);
        const int theirs = browser[i].toInt();
        std::printf("%-8d %6d %9d\n", i, ours, theirs);
        // Five percent, but at least 2 pixels: a text 30 pixels high may differ by 2, one of 300
        // by 15. A whole missing line in a short text is thus still noticed.
        const double tolerance = std::max(2.0, 0.05 * theirs);
        EXPECT_LE(std::abs(ours - theirs), tolerance) << "text " << i << ": ours " << ours << ", Chromium " << theirs;
    }
}

TEST_F(Conversion, TypedMarkupThatNeedsNoMendingIsWrittenAsBefore)
{
    // Markup that stands on its own is written as typed, line by line.
    struct Case
    {
        const char *rtf;
        const char *html;
    };
    // These rows guard the other side of mending: quotes of the other kind inside a value, bare
    // attributes, a "<" followed by a blank, "<br/>" and entities must all pass through letter by
    // letter. The only changes are the box around blocks, the paragraph and span around text, and
    // the line breaks.
    const Case cases[] = {
        {"Testo <b>grassetto</b> e <i>corsivo</i>", LEFT SPAN10 "Testo <b>grassetto</b> e <i>corsivo</i></span></p>"},
        {"<a href=\"pagina.html\" title='l\"altra'>collegamento</a>",
         LEFT SPAN10 "<a href=\"pagina.html\" title='l\"altra'>collegamento</a></span></p>"},
        {"<table border=1><tr><td>a</td><td>b</td></tr></table>",
         TYPED_ROOT "<table border=1><tr><td>a</td><td>b</td></tr></table></div>"},
        {"<p>uno</p>\\par\n<p>due</p>", TYPED_ROOT "<p>uno</p><p>due</p></div>"},
        {"<font face=\"Arial\" size=3>x</font> &amp; &lt;b&gt;",
         LEFT SPAN10 "<font face=\"Arial\" size=3>x</font> &amp; &lt;b&gt;</span></p>"},
        {"a < b e c > d", LEFT SPAN10 "a < b e c > d</span></p>"},
        {"<!-- commento -->testo", LEFT SPAN10 "<!-- commento -->testo</span></p>"},
        {"<br>riga<br/>", LEFT SPAN10 "<br>riga<br/></span></p>"},
        {"<span style=\"color:red\">rosso</span>\\par\nriga due",
         LEFT SPAN10 "<span style=\"color:red\">rosso</span><br>riga due</span></p>"},
        {"<h2 class=\"x\">Titolo</h2>testo", TYPED_ROOT "<h2 class=\"x\">Titolo</h2>" LEFT SPAN10 "testo</span></p></div>"},
        {"<div align=center>centro</div>", TYPED_ROOT "<div align=center>centro</div></div>"},
        {"<input type=checkbox checked> scelta", LEFT SPAN10 "<input type=checkbox checked> scelta</span></p>"},
        {"<script>var a = '<b>';</script>dopo", LEFT "<script>var a = '<b>';</script>" SPAN10 "dopo</span></p>"},
        {"<script>var a;</script><!-- nota -->dopo", LEFT "<script>var a;</script><!-- nota -->" SPAN10 "dopo</span></p>"},
        // And so is markup with an apostrophe in a word of its own.
        {"<img alt=l'ape src=ape.gif>", LEFT SPAN10 "<img alt=l'ape src=ape.gif></span></p>"},
        {"<p class=it's>testo</p>", TYPED_ROOT "<p class=it's>testo</p></div>"},
    };
    for (const Case &c : cases) {
        const QString rtf = withTables(QStringLiteral("\\f0\\fs20 ") + QString::fromUtf8(c.rtf).replace("\n", "\r\n"));
        EXPECT_EQ(convert(rtf, TextMarkup::Kept).html, QString::fromUtf8(c.html) + QStringLiteral("\r\n")) << c.rtf;
    }
}

TEST_F(Conversion, MarkupNestedDeeperThanABrowserFollowsIsText)
{
    // 100,000 levels, as deep as a paste can nest: the first 512 are
    // markup, closed in the box, the deeper tags text.
    constexpr int Levels = 100000;
    // The depth counts the typed tags alone; the box, the paragraph and the span of the converter
    // come on top of it.
    constexpr int Kept = 512;
    struct Case
    {
        QString tag;
        // The end tags the writer adds: the typed root's, around blocks.
        int written;
    };
    // Two kinds of tag because they take different ways: a division calls for the typed root, bold
    // does not.
    for (const auto &[tag, written] : {Case{QStringLiteral("div"), 1}, Case{QStringLiteral("b"), 0}}) {
        const QString start = QLatin1Char('<') + tag + QLatin1Char('>');
        const QString end = QStringLiteral("</") + tag + QLatin1Char('>');
        const QString html =
            convert(withTables(QStringLiteral("\\f0\\fs20 ") + start.repeated(Levels) + QStringLiteral("fondo")),
                    TextMarkup::Kept)
                .html;
        // The typed root's own start tag carries attributes, so it does not match "<div>" and is
        // not counted here. Its end tag looks like any other, which is why the next line allows
        // for one more: 513 for the divisions, 512 for bold.
        EXPECT_EQ(html.count(start), Kept) << tag.toStdString();
        EXPECT_EQ(html.count(end), Kept + written) << tag.toStdString();
        // 100000 - 512 = 99488 tags must come out as text. Together with the count of start tags
        // this shows that no tag was lost in between.
        EXPECT_EQ(html.count(QStringLiteral("&lt;") + tag + QLatin1Char('>')), Levels - Kept) << tag.toStdString();
        // The word typed after the last tag must sit in the innermost element that was kept,
        // directly before the first end tag.
        EXPECT_TRUE(html.contains(QStringLiteral("fondo") + end)) << tag.toStdString();
    }
}

namespace {

// The element children of a node.
std::vector<const GumboNode *> elementsIn(const GumboNode &node)
{
    std::vector<const GumboNode *> elements;
    const GumboVector &children = node.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT)
            elements.push_back(child);
    }
    return elements;
}

// An element without an id gives an empty string, so a stray element still shows up in a list of
// ids. The value is copied and outlives the parse.
QString idOf(const GumboNode &element)
{
    const GumboAttribute *id = gumbo_get_attribute(&element.v.element.attributes, "id");
    return id ? QString::fromUtf8(id->value) : QString();
}

// The ids of the body's elements, when a page holds html in a box with a
// paragraph after it.
QStringList bodyOfPageHolding(const QString &html)
{
    // Kept in a variable for as long as the tree is used, because gumbo's nodes point into the
    // text they were parsed from.
    const QByteArray page = "<body><div id=\"box\">" + html.toUtf8() + "</div><p id=\"after\">dopo</p>";
    GumboOutput *output = gumbo_parse(page.constData());
    QStringList ids;
    for (const GumboNode *top : elementsIn(*output->root))
        if (top->v.element.tag == GUMBO_TAG_BODY)
            for (const GumboNode *element : elementsIn(*top))
                ids << idOf(*element);
    // Frees the whole tree with the options that gumbo_parse() used to build it. The ids were
    // copied out before.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return ids;
}

} // namespace

TEST_F(Conversion, TypedMarkupOfAnyShapeStaysInItsBox)
{
    // Texts put together at random from pieces of markup that open, close,
    // hide or quote what follows them, on one line or several: read back in
    // a page, each leaves the box and the paragraph after it side by side.
    // (No <title>: in a picture, whose title holds HTML, gumbo takes a
    // picture's <select> for a list box, which a browser does not.)
    const char *pieces[] = {
        "<div>", "</div>", "<p class=it's>", "</p>", "<b>", "</b>", "<i a\">", "'", "\"", "<!-- ", " -->", "--!>",
        "<script>", "</script>", "<!--<script>", "<style>", "</style>", "<textarea>", "</textarea>", "<plaintext>",
        "<svg>", "<![CDATA[", "]]>", "</svg>", "<table>", "<td>", "</td>", "</table>", "<ul><li>", "</ul>",
        "<xmp>", "<!DOCTYPE html>", "</body>", "<a href=x>", "</a>", "<img alt=l'ape>", "testo", " ",
        "<", ">", "=", "</", "\\par\r\n", "<select>", "<option>", "<template>", "<frameset>", "<math>",
        "<noscript>", "</noscript>",
    };
    // A fixed seed, so that a run repeats the texts of the run before and a failure can be traced
    // again.
    std::mt19937 random(85);
    // Both ends of the distribution are included, hence the size minus one.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    const QStringList sideBySide{QStringLiteral("box"), QStringLiteral("after")};
    for (int text = 0; text < 10000; ++text) {
        QString typed;
        for (int i = length(random); i > 0; --i)
            typed += QString::fromUtf8(pieces[piece(random)]);
        const QString html = convert(withTables(QStringLiteral("\\f0\\fs20 ") + typed), TextMarkup::Kept).html;
        // Stops at the first text that breaks out, and prints what was typed next to what was
        // written; the remaining thousands would only bury it.
        ASSERT_EQ(bodyOfPageHolding(html), sideBySide) << typed.toStdString() << "\n=> " << html.toStdString();
    }
}

namespace {

// How a page builds html held in a box: its elements, and how deep they
// nest, counted from the page's root.
struct PageShape
{
    // Includes what the page has around the text: html, head, body and the box.
    int elements = 0;
    int depth = 0;
};

PageShape shapeOfPageHolding(const QString &html)
{
    const QByteArray page = "<body><div id=\"box\">" + html.toUtf8() + "</div>";
    GumboOutput *output = gumbo_parse(page.constData());
    PageShape shape;
    // An explicit stack in place of recursion, so that the depth of a tree costs heap and not call
    // stack. The root counts as depth 0, the body as 1 and the box as 2, so markup in the box
    // begins at 3.
    std::vector<std::pair<const GumboNode *, int>> pending{{output->root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        ++shape.elements;
        shape.depth = std::max(shape.depth, depth);
        for (const GumboNode *child : elementsIn(*node))
            pending.emplace_back(child, depth + 1);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return shape;
}

// The editor's text of lines, Enter pressed after each.
QString typedLines(const QStringList &lines)
{
    return withTables(QStringLiteral("\\f0\\fs20 ") + lines.join(QStringLiteral("\\par\r\n")) + QStringLiteral("\\par\r\n"));
}

} // namespace

TEST_F(Conversion, SloppyMarkupOnManyLinesStaysMarkup)
{
    // Six hundred lines that each start a paragraph, an item or a row
    // without ending the one before, an inline element open in it: a
    // parser ends the one before at each, so that the last line nests no
    // deeper than the first, and every line is markup.
    struct Case
    {
        const char *name;
        const char *opening;
        const char *line;
    };
    // Each line leaves its inline element open. A parser may reopen formatting such as "<font>" in
    // the next paragraph, but it keeps no more than three alike, so even that row stays shallow.
    const Case cases[] = {
        {"paragraphs of spans", "", "<p><span>Riga %1"},
        {"paragraphs of fonts", "", "<p><font face=Arial>Riga %1"},
        {"items of links", "<ul>", "<li><a href=pagina%1.html>Riga %1"},
        {"rows of cells of spans", "<table>", "<tr><td><span>Riga %1"},
    };
    constexpr int Lines = 600;
    for (const Case &c : cases) {
        QStringList lines;
        for (int line = 1; line <= Lines; ++line)
            lines << QString::fromUtf8(c.line).arg(line);
        // The list or table is opened once, in front of the first line, and left open at the end.
        lines.front().prepend(QString::fromUtf8(c.opening));
        const QString html = convert(typedLines(lines), TextMarkup::Kept).html;
        EXPECT_FALSE(html.contains(QStringLiteral("&lt;"))) << c.name << ": " << html.right(300).toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("Riga %1").arg(Lines))) << c.name;
        // The deepest row by structure is the table's: the box is at 2, the typed root at 3, then
        // table, tbody, tr, td and span down to 8. The limit of 12 leaves room for reopened
        // formatting, yet is far below what 600 nested lines would give.
        EXPECT_LE(shapeOfPageHolding(html).depth, 12) << c.name;
    }
}

TEST_F(Conversion, MisnestedFormattingIsWrittenAsABrowserBuildsIt)
{
    // <b><i>x</b></i> over and over: each </i> stops the <i> from being
    // reopened, in a browser as in the parse, so it is written as typed;
    // the page builds two elements of each, one in the other, and the
    // measurer takes it whole.
    constexpr int Times = 4000;
    // At "</b>" the "<i>" is still open; a parser closes both and would reopen the "<i>" at the
    // next text, had the "</i>" not cancelled it.
    const QString typed = QStringLiteral("<b><i>x</b></i>").repeated(Times);
    const QString html = convert(withTables(QStringLiteral("\\f0\\fs20 ") + typed), TextMarkup::Kept).html;
    EXPECT_EQ(html, QStringLiteral(LEFT SPAN10) + typed + QStringLiteral("</span></p>\r\n"));
    const PageShape shape = shapeOfPageHolding(html);
    EXPECT_LE(shape.depth, 8);
    // Two elements for each repetition make 8000; html, head, body, box, paragraph and span add 6.
    // The margin is small on purpose: formatting reopened along the way would multiply the
    // elements and go far past it.
    EXPECT_LE(shape.elements, 2 * Times + 8);
    RenderHost host;
    // The height itself is of no interest, only that measuring so many elements ends with a
    // result.
    EXPECT_GT(host.GetDivSize(QStringLiteral("width:500"), html, true), 0);
}

TEST_F(Conversion, TypedMarkupPastWhatItsParseMayBuildIsText)
{
    // A thousand formatting elements left open in a paragraph, which a
    // parser reopens in every paragraph after it: once the parse has built
    // as much as the text's length allows, the rest of the text is text,
    // and the box still ends where it should.
    const QString typed = QStringLiteral("<p>") + numberedTags(QStringLiteral("<b id=%1>"), 1000) + QStringLiteral("</p>")
                          + QStringLiteral("<p>x</p>").repeated(4000);
    // The ids make each "<b>" different from the others. A parser reopens no more than three alike
    // formatting elements, so without the ids the paragraphs that follow would cost next to
    // nothing and the limit would not be reached.
    const QString html = convert(withTables(QStringLiteral("\\f0\\fs20 ") + typed), TextMarkup::Kept).html;
    EXPECT_TRUE(html.contains(QStringLiteral("<p><b id=1><b id=2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b id=1000>")));
    // Both forms of the same paragraph must occur: as markup near the start, while there is room,
    // and on the next line as text, once the limit is reached. This shows that the cut falls
    // within the paragraphs and does not discard them.
    EXPECT_TRUE(html.contains(QStringLiteral("<p>x</p><p>x</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;p>x&lt;/p>&lt;p>x&lt;/p>")));
    EXPECT_EQ(bodyOfPageHolding(html), (QStringList{QStringLiteral("box"), QStringLiteral("after")}));
}

TEST_F(Conversion, TypedMarkupThatWouldBreakTheParserStaysInItsBox)
{
    // Markup after which the parser (gumbo) would stop at an assertion and
    // end the program, with the user's unsaved work: a picture's row taken
    // for a table's that closes the page's body, character data in a
    // picture in a table followed by text.
    const char *const breaking[] = {
        "<svg><tr><desc><table><table><td><caption><v><select><td></body>",
        "<table><tr><svg><foreignObject><![CDATA[x]]>y",
    };
    // An assertion in gumbo would end the whole test program, so getting through the loop is part
    // of the result. The converted HTML goes through gumbo once more in bodyOfPageHolding(), which
    // means the output must be harmless to it as well, not just the input.
    for (const char *typed : breaking) {
        const QString html =
            convert(withTables(QStringLiteral("\\f0\\fs20 ") + QString::fromUtf8(typed)), TextMarkup::Kept).html;
        EXPECT_EQ(bodyOfPageHolding(html), (QStringList{QStringLiteral("box"), QStringLiteral("after")})) << typed;
    }
}
