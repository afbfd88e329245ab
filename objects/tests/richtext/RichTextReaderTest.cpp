/*
 * Feeds short RTF strings to RichTextReader::read and checks the document that comes back: its
 * plain text, its paragraphs with their alignment, and the items with their formats, pictures and
 * objects. Most strings first pass through withTables from the fixtures, and the expected fonts
 * and colours depend on the tables it supplies, so a change there can break tests here. Two tests
 * run tables of small cases, and the others read one larger text and inspect it piece by piece.
 * ASSERT guards most item counts before the items are indexed, while EXPECT lets the remaining
 * checks run.
 */
#include "RichTextReader.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

using namespace RichTextFixtures;

namespace {

// The one text item of a text that has only one.
RichTextItem onlyItem(const RichTextDocument &document)
{
    // EXPECT only records a failure and goes on, so the test below is still needed before anything
    // is indexed. The caller then gets a default item instead of reading past the end.
    EXPECT_EQ(document.paragraphs.size(), 1u);
    if (document.paragraphs.empty() || document.paragraphs[0].items.size() != 1) {
        ADD_FAILURE() << "not one item";
        return {};
    }
    return document.paragraphs[0].items[0];
}

} // namespace

TEST(RichTextReader, ControlWordsEndWhereTheyShould)
{
    struct Case
    {
        const char *name;
        const char *rtf;
        const char *text;
    };
    const Case cases[] = {
        {"a blank ends a word and is dropped", "\\b0 again", "again"},
        {"a second blank is text", "\\b0  again", " again"},
        {"a digit run ends a word", "\\b0again", "again"},
        {"a word ends at the next word", "a\\b0\\i0 b", "ab"},
        {"a word before a line end takes nothing", "a\\b0\\line next", "a\nnext"},
        {"negative numbers", "\\fi-283 x", "x"},
        {"unknown words go with their number only", "\\zzunknown42 kept \\yy-7kept", "kept kept"},
        {"letters make one word", "\\bold text", "text"},
        {"hexadecimal characters take no blank", "citt\\'e0 e perch\\'e9", "citt\u00E0 e perch\u00E9"},
        {"Windows-1252 bytes", "\\'80\\'93\\'94", "\u20AC\u201C\u201D"},
        {"Unicode skips its stand-in", "\\u937?\\u8364\\'80 x", "\u03A9\u20AC x"},
        {"negative Unicode numbers", "\\u-3913?", "\uF0B7"},
        {"longer stand-ins", "\\uc2\\u937??z{\\uc0\\u945 y}", "\u03A9z\u03B1y"},
        {"stand-ins stop at a group", "\\u937{x}", "\u03A9x"},
        {"escaped characters", "\\{a\\}\\\\b\\~c\\_d", "{a}\\b\u00A0c-d"},
        {"character words", "\\bullet \\endash \\emdash \\lquote \\rquote \\ldblquote \\rdblquote ",
         "\u2022\u2013\u2014\u2018\u2019\u201C\u201D"},
        {"words that only begin like others", "\\box a\\intbl b\\field c\\fi d\\bullet", "abcd\u2022"},
        {"a tab and the editor's line-break character", "a\\tab b\x0b" "c", "a\tb\nc"},
        {"table cells and rows", "A\\cell B\\cell\\row C", "A\tB\t\nC"},
        {"hidden text", "a{\\v hidden}b", "ab"},
        {"line ends mean nothing", "a\r\nb\r\n\\par c", "ab\nc"},
        {"skipped groups", "{\\*\\bkmkstart x}{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}a{\\*\\unknown q}b",
         "ab"},
        {"field results and list texts are text", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}{\\listtext 1.\\tab}x",
         "31.\tx"},
        {"a stray closing brace", "a}b", "ab"},
        {"huge numbers", "\\fs99999999999999 x\\u99999999999?", "x"},
    };
    for (const Case &c : cases) {
        const RichTextDocument document = RichTextReader::read(withTables(QString::fromUtf8(c.rtf)));
        // A mismatch does not stop the loop, so one run reports each failing case, and the name
        // tells which one it was.
        EXPECT_EQ(document.plainText(), QString::fromUtf8(c.text)) << c.name;
    }
}

// Each case compares a whole format, so a word that changes a property it should leave alone fails
// just like one that has no effect.
TEST(RichTextReader, FormatsFollowTheWords)
{
    const Colour red = RGBColour(255, 0, 0);
    struct Case
    {
        const char *name;
        const char *rtf;
        RichTextFormat format;
    };
    // Builds an expected format from the common starting point, black and 24 half-points, and lets
    // the case change only what its words should alter. The font name stays at the RichTextFormat
    // default, which therefore has to match the first font of the fixture's table.
    auto format = [](auto change) {
        RichTextFormat f;
        f.colour = RGBColour(0, 0, 0);
        f.halfPoints = 24;
        change(f);
        return f;
    };
    // Sizes are in half-points, so \fs21 means 10.5 points, and 70000 lies beyond the 65535 that
    // 16 bits can hold. Where the expected format is unchanged, the words must either cancel out,
    // end with their group, or be ignored, as \box must not be read as \b.
    const Case cases[] = {
        {"before any word: the first font and colour, twelve points", "x", format([](auto &) {})},
        {"font, size, colour", "\\f1\\fs21\\cf1 x", format([&](auto &f) {
             f.fontName = "Times New Roman";
             f.halfPoints = 21;
             f.colour = red;
         })},
        {"numbers outside the tables: first entries", "\\f5\\cf7 x", format([](auto &) {})},
        {"bold and italic", "\\b\\i x", format([](auto &f) { f.bold = f.italic = true; })},
        {"switched off by 0", "\\b\\b0\\i1\\i0 x", format([](auto &) {})},
        {"the editor's underline", "\\ATXul x", format([](auto &f) { f.underline = RichTextUnderline::Single; })},
        {"a link's underline", "\\ATXul1280 x", format([](auto &f) { f.underline = RichTextUnderline::Link; })},
        {"standard underlines", "\\uldb x", format([](auto &f) { f.underline = RichTextUnderline::Single; })},
        {"an underline colour is no underline", "\\ulc1 x", format([](auto &) {})},
        {"raised", "\\up10 x", format([](auto &f) { f.offset = RichTextOffset::Superscript; })},
        {"lowered", "\\sub x", format([](auto &f) { f.offset = RichTextOffset::Subscript; })},
        {"back to the line", "\\super\\nosupersub x", format([](auto &) {})},
        {"a link", "\\ATXht12 x", format([](auto &f) { f.linkId = 12; })},
        {"a reset keeps the link", "\\ATXht3\\b\\plain x", format([](auto &f) { f.linkId = 3; })},
        {"a reset", "\\f1\\fs40\\cf1\\b\\plain x", format([](auto &) {})},
        {"groups keep their words", "{\\b\\f1 a}x", format([](auto &) {})},
        {"words that begin like formatting words", "\\box\\intbl\\field\\fi0 x", format([](auto &) {})},
        {"sizes are not 16-bit", "\\fs70000 x", format([](auto &f) { f.halfPoints = 70000; })},
        {"a hyperlink field's result", "{\\field{\\*\\fldinst HYPERLINK \"http://a.it/\"}{\\fldrslt x}}",
         format([](auto &f) { f.hyperlink = "http://a.it/"; })},
        {"and only its result", "{\\field{\\*\\fldinst HYPERLINK \"http://a.it/\"}{\\fldrslt y}}x", format([](auto &) {})},
    };
    for (const Case &c : cases) {
        const RichTextDocument document = RichTextReader::read(withTables(QString::fromUtf8(c.rtf)));
        // The last item is the one under test, since the group cases put an "a" or "y" before it.
        // Every case must end in an x, because back() on an empty list is undefined.
        const RichTextItem &last = document.paragraphs.back().items.back();
        EXPECT_EQ(last.text, "x") << c.name;
        EXPECT_EQ(last.format, c.format) << c.name;
    }
}

TEST(RichTextReader, TablesOfOtherWordProcessors)
{
    // An automatic first colour that keeps its place, fonts numbered out of
    // order with alternative names, a default font, a symbol font's bullet.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\deff3{\\fonttbl{\\f3\\froman\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}"
        "{\\f1\\fcharset2 Symbol;}{\\f7 Caf\\'e9 Sans;}}{\\colortbl;\\red0\\green0\\blue255;}"
        "a\\cf1\\f7 b\\cf0\\f1 \\'b7 {\\listtext\\f1 \\'a7\\tab}\\f3 c}");
    const RichTextDocument document = RichTextReader::read(rtf);
    const auto &items = document.paragraphs.at(0).items;
    // The text falls into four runs of equal format. The list text group sets the font that is
    // already in force, so its bullet and tab join the third item instead of starting a new one.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].format.fontName, "Liberation Serif");
    EXPECT_EQ(items[0].format.colour, std::nullopt);
    EXPECT_EQ(items[1].format.fontName, "Caf\u00E9 Sans");
    EXPECT_EQ(items[1].format.colour, RGBColour(0, 0, 255));
    EXPECT_EQ(items[2].format.fontName, "Symbol");
    // Both bytes, b7 and a7, are expected as the same bullet character while the symbol font is in
    // force.
    EXPECT_EQ(items[2].text, "\u2022 \u2022\t");
    EXPECT_EQ(items[3].text, "c");
}

TEST(RichTextReader, StylesGiveTheirCharacterFormatting)
{
    const QString rtf = withTables(QStringLiteral(
        "{\\stylesheet{\\s0\\f1\\fs24 Normal;}{\\s5\\sbasedon0\\b Heading;}{\\*\\cs9\\i Emphasis;}}"
        "\\pard\\plain a\\par\\pard\\plain\\s5 b{\\cs9 c}\\fs40\\plain d\\s77 e"));
    const RichTextDocument document = RichTextReader::read(rtf);
    ASSERT_EQ(document.paragraphs.size(), 2u);
    // The first paragraph names no style, yet it is expected to have the font that style 0 sets
    // with \f1.
    const RichTextFormat normal = document.paragraphs[0].items.at(0).format;
    EXPECT_EQ(normal.fontName, "Times New Roman");
    EXPECT_EQ(normal.halfPoints, 24);
    const auto &items = document.paragraphs[1].items;
    // The three items are b in the heading style, c in the character style, and "de". Closing the
    // group brings the heading's format back, \plain drops the \fs40, and \s77 is not in the style
    // sheet, so d and e share one format and merge.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "b");
    EXPECT_TRUE(items[0].format.bold);
    EXPECT_EQ(items[0].format.halfPoints, 24) << "from the style it is based on";
    EXPECT_TRUE(items[1].format.italic);
    EXPECT_FALSE(items[1].format.bold) << "a character style replaces the formatting";
    EXPECT_EQ(items[2].text, "de") << "a reset goes back to the paragraph's style; an unknown style changes nothing";
    EXPECT_EQ(items[2].format, items[0].format);
}

TEST(RichTextReader, WithoutTablesTheEditorsDefaultsHold)
{
    // The string has no tables and not even an \rtf group, so \f4 and \cf2 have nothing to refer
    // to.
    const RichTextItem item = onlyItem(RichTextReader::read(QStringLiteral("\\f4\\cf2 x")));
    EXPECT_EQ(item.format.fontName, RichTextFormat::DefaultFontName);
    EXPECT_EQ(item.format.colour, std::nullopt);
    EXPECT_EQ(item.format.halfPoints, 24) << "12 points where the text names no size";
}

TEST(RichTextReader, ParagraphsTakeTheirAlignment)
{
    // Alignment counts as it stands when the paragraph ends: d becomes right-aligned through a \qr
    // that follows its text. It carries over to the next paragraph until \pard or another word
    // changes it, as c shows. The \ql around e ends with its group, so that paragraph stays
    // justified.
    const RichTextDocument document = RichTextReader::read(
        withTables(QStringLiteral("a\\par\\qc b\\par c\\par\\pard d\\qr\\par\\qj {\\ql e}\\par\\b f")));
    std::vector<RichTextAlignment> alignments;
    for (const RichTextParagraph &p : document.paragraphs)
        alignments.push_back(p.alignment);
    using A = RichTextAlignment;
    EXPECT_EQ(alignments, (std::vector<A>{A::Left, A::Center, A::Center, A::Right, A::Justify, A::Justify}));
    // No \par follows f, so the last paragraph is kept but not marked as ended, and its mark takes
    // the bold in force at the end of the text.
    EXPECT_FALSE(document.paragraphs.back().ended);
    EXPECT_TRUE(document.paragraphs.back().markFormat.bold);
    EXPECT_EQ(document.plainText(), "a\nb\nc\nd\ne\nf");
    EXPECT_EQ(RichTextReader::read(QStringLiteral("ab\\")).plainText(), "ab") << "a lone backslash at the end";
    // A final empty paragraph without its mark is no paragraph.
    EXPECT_EQ(RichTextReader::read(QStringLiteral("{\\rtf1 a\\par }")).paragraphs.size(), 1u);
}

TEST(RichTextReader, PicturesAndObjectsKeepTheirData)
{
    // The data is hexadecimal in mixed case, broken by line ends that must be ignored. The word
    // "logo" sits in a skipped property group and must not leak into the bytes.
    const QString picture = QStringLiteral(
        "{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv logo}}}\\pngblip\\picw40\\pich24\\picwgoal600\\pichgoal360"
        "\\picscalex50\\picscaley200\\atxwidth30\\atxheight20\r\n0102\r\n0a0B}");
    // \bin3 announces three raw characters instead of hexadecimal digits, and each must become one
    // byte, including 0xff.
    const QString object = QStringLiteral(
        "{\\object\\objemb\\objw450\\objh300{\\*\\objclass Equation.3}{\\*\\objdata 01050000}"
        "{\\result{\\pict\\wmetafile8\\picw10\\pich5\\bin3 \x01\x7f\xff}}}");
    const RichTextDocument document = RichTextReader::read(
        withTables(QStringLiteral("a") + picture + QStringLiteral("b") + object
                   + QStringLiteral("{\\*\\shppict{\\pict\\jpegblip ff}}{\\nonshppict{\\pict\\wmetafile8 00}}c")));
    const auto &items = document.paragraphs.at(0).items;
    // The six items are a, the picture, b, the object, the JPEG picture and c. The object's result
    // picture belongs to the object and is no item of its own.
    ASSERT_EQ(items.size(), 6u);
    ASSERT_EQ(items[1].kind, RichTextItem::Kind::Picture);
    const RichTextPicture &p = *items[1].picture;
    EXPECT_EQ(p.format, RichTextPicture::Format::Png);
    EXPECT_EQ(p.data, QByteArray::fromHex("01020a0b"));
    EXPECT_EQ(QSize(p.sourceWidth, p.sourceHeight), QSize(40, 24));
    EXPECT_EQ(QSize(p.goalWidth, p.goalHeight), QSize(600, 360));
    EXPECT_EQ(QSize(p.scaleX, p.scaleY), QSize(50, 200));
    EXPECT_EQ(QSize(p.wantedWidth, p.wantedHeight), QSize(30, 20));
    // The source group is kept character for character, outer braces and line ends included.
    EXPECT_EQ(p.rtf, picture);

    ASSERT_EQ(items[3].kind, RichTextItem::Kind::Object);
    const RichTextObject &o = *items[3].object;
    EXPECT_EQ(o.objectClass, "Equation.3");
    EXPECT_EQ(QSize(o.width, o.height), QSize(450, 300));
    ASSERT_TRUE(o.result.has_value());
    EXPECT_EQ(o.result->format, RichTextPicture::Format::Metafile);
    EXPECT_EQ(o.result->data, QByteArray("\x01\x7f\xff", 3));
    EXPECT_EQ(o.rtf, object);

    ASSERT_EQ(items[4].kind, RichTextItem::Kind::Picture) << "the picture proper, not its stand-in";
    EXPECT_EQ(items[4].picture->format, RichTextPicture::Format::Jpeg);
    EXPECT_EQ(items[5].text, "c");
}

TEST(RichTextReader, LongTextsAreNotCut)
{
    const QString word = QStringLiteral("parola ");
    // Seven characters repeated 10000 times make 70000, more than a 16-bit length can count. The
    // blank at the very end must survive too.
    const QString text = word.repeated(10000);
    const RichTextDocument document = RichTextReader::read(withTables(QStringLiteral("\\f0 ") + text));
    EXPECT_EQ(document.plainText(), text);
}

TEST(RichTextReader, DamagedTextsGiveWhatCanBeRead)
{
    // Every cut of a text with all kinds of group reads without harm.
    const QString rtf = withTables(
        QStringLiteral("\\pard\\plain \\f0\\fs20 a\\'e0{\\b b}\\u937?{\\pict\\pngblip 0102}{\\object{\\*\\objclass X}"
                       "{\\result{\\pict\\bin4 abcd}}}\\ATXht1 c\\ATXht0\\par\\qc d"));
    // The cuts run from the empty string to the whole text and fall inside words, hexadecimal
    // pairs and the counted \bin data. The results are discarded, since coming back from each call
    // is all that is checked.
    for (qsizetype cut = 0; cut <= rtf.size(); ++cut)
        (void)RichTextReader::read(rtf.left(cut));
    // Text under 100000 open braces is expected to be dropped, while the three levels below still
    // give their x.
    const QString deep = QStringLiteral("{").repeated(100000) + QStringLiteral("x") + QStringLiteral("}").repeated(100000);
    EXPECT_EQ(RichTextReader::read(deep).plainText(), QString());
    EXPECT_EQ(RichTextReader::read(QStringLiteral("{{{x}}}")).plainText(), "x");
}
