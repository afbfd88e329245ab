/*
 * Pins, character for character, the text that the HTML routines return: escaped text, alignment
 * names and the markup that plays a media file. The player tests build on each other: GetVideoHTML
 * is held to literal strings, and the GetMediaHTML test then takes its live result as the inner
 * part of what it expects. A change to the plain player therefore shows up in the GetVideoHTML
 * tests, while the wrapped rows follow it by themselves. The tests share no state and can run in
 * any order.
 */
#include "HtmlRoutines.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

struct EncodeCase
{
    const char16_t *text;
    // With true, the characters & " < > pass through, so existing tags and entities survive.
    // Accented letters and the curly apostrophe are replaced even then.
    bool keepMarkup;
    const char16_t *encoded;
};

class HTMLEncodeCases : public testing::TestWithParam<EncodeCase> {};

TEST_P(HTMLEncodeCases, ReplacesInPlace)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so a case cannot hold a null
    // character.
    QString text = QString::fromUtf16(GetParam().text);
    // The argument is changed in place, hence the local copy. With keepMarkup false, the ampersand
    // must not be escaped after letters have become entities: "&agrave; à" has to give
    // "&amp;agrave; &agrave;", and the wrong order would give "&amp;agrave;" twice.
    HTMLEncode(text, GetParam().keepMarkup);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HTMLEncodeCases,
    testing::Values(
        EncodeCase{u"A & \"B\" <b>c</b>", false, u"A &amp; &quot;B&quot; &lt;b&gt;c&lt;/b&gt;"},
        EncodeCase{u"A & \"B\" <b>c</b>", true, u"A & \"B\" <b>c</b>"},
        // a typed entity is escaped; the letter itself becomes the entity once
        EncodeCase{u"&agrave; \u00E0", false, u"&amp;agrave; &agrave;"},
        EncodeCase{u"&agrave; \u00E0", true, u"&agrave; &agrave;"},
        EncodeCase{u"\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9\u00A3\u00E7\u00B0\u00A7", false,
                   u"&agrave;&egrave;&eacute;&igrave;&ograve;&ugrave;&pound;&ccedil;&deg;&sect;"},
        EncodeCase{u"l\u2019ora <i>d\u2019oro</i>", true, u"l'ora <i>d'oro</i>"},
        // capitals with accents, other letters and the apostrophe stay
        EncodeCase{u"\u00C0 \u00C8 \u00F1 \u00FC 'x'", false, u"\u00C0 \u00C8 \u00F1 \u00FC 'x'"},
        EncodeCase{u"", false, u""}));

// Both ends are probed, -1 and one past the last code, so a table lookup without a range check
// would be caught. The vertical codes end at 2, the horizontal ones at 3.
TEST(AlignNames, KnownCodesAndEmptyForOthers)
{
    EXPECT_EQ(VAlignName(0), "top");
    EXPECT_EQ(VAlignName(1), "middle");
    EXPECT_EQ(VAlignName(2), "bottom");
    EXPECT_EQ(VAlignName(3), "");
    EXPECT_EQ(VAlignName(-1), "");
    EXPECT_EQ(HAlignName(0), "left");
    EXPECT_EQ(HAlignName(1), "center");
    EXPECT_EQ(HAlignName(2), "right");
    EXPECT_EQ(HAlignName(3), "justify");
    EXPECT_EQ(HAlignName(4), "");
    EXPECT_EQ(HAlignName(-1), "");
}

// The extension alone selects this form, whatever its case, and the file name goes into the markup
// with its own spelling. The loop and controls arguments arrive in the loop and controller
// parameters, while autoplay stays true.
TEST(GetVideoHTML, QuickTimeObjectForMovInAnyCase)
{
    const QString expected = QStringLiteral(
        "<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" width=\"320\" height=\"240\" "
        "codebase=\"https://www.apple.com/qtactivex/qtplugin.cab\">\r\n"
        "<param name=\"src\" value=\"images/clip.MOV\">\r\n"
        "<param name=\"autoplay\" value=\"true\">\r\n"
        "<param name=\"loop\" value=\"true\">\r\n"
        "<param name=\"controller\" value=\"false\">\r\n"
        "<embed src=\"images/clip.MOV\" width=\"320\" height=\"240\" autoplay=\"true\" controller=\"false\" "
        "pluginspage=\"https://www.apple.com/quicktime/download/\"> </embed>\r\n"
        "</object>");
    EXPECT_EQ(GetVideoHTML(QStringLiteral("images/clip.MOV"), 320, 240, true, false), expected);
    EXPECT_TRUE(GetVideoHTML(QStringLiteral("a.qt"), 1, 1, false, false).startsWith("<object "));
}

TEST(GetVideoHTML, EmbedForOtherFiles)
{
    // In both strings autostart is true, and loop and showcontrols repeat the arguments. The size
    // is written as given, even a height of 0.
    EXPECT_EQ(GetVideoHTML(QStringLiteral("images/song.mp3"), 200, 0, false, false),
              "<embed width=\"200\" height=\"0\" src=\"images/song.mp3\" loop=\"false\" showcontrols=\"false\" "
              "autostart=\"true\" hidden=\"true\" showpositioncontrols=\"false\"></embed>");
    // A shown player carries no hidden attribute: current browsers hide an
    // element that has one, whatever its value.
    EXPECT_EQ(GetVideoHTML(QStringLiteral("/home/u/film.avi"), 320, 45, true, true),
              "<embed width=\"320\" height=\"45\" src=\"/home/u/film.avi\" loop=\"true\" showcontrols=\"true\" "
              "autostart=\"true\" showpositioncontrols=\"false\"></embed>");
}

TEST(GetMediaHTML, FormatsBrowsersPlayGetTheirElementAroundTodaysPlayer)
{
    struct Case
    {
        const char *file;
        // The rows are brace-initialised, so a size that does not fit 16 bits stops the build
        // instead of wrapping.
        qint16 width, height;
        bool loop, controls;
        const char *open; // "" when the file gets today's player alone
        // Doubles as the mark of the kind: the loop below compares it with "</audio>" to know
        // whether the file counts as a sound. It is empty exactly where open is empty.
        const char *close;
    };
    const Case cases[] = {
        {"images/film.mp4", 320, 240, true, true,
         "<video src=\"images/film.mp4\" width=\"320\" height=\"240\" style=\"vertical-align:top\" "
         "autoplay loop controls>", "</video>"},
        {"images/film.M4V", 200, 150, false, false,
         "<video src=\"images/film.M4V\" width=\"200\" height=\"150\" style=\"vertical-align:top\" "
         "autoplay>", "</video>"},
        {"images/clip.webm", 64, 48, true, false,
         "<video src=\"images/clip.webm\" width=\"64\" height=\"48\" style=\"vertical-align:top\" "
         "autoplay loop>", "</video>"},
        {"images/clip.ogv", 64, 48, false, true,
         "<video src=\"images/clip.ogv\" width=\"64\" height=\"48\" style=\"vertical-align:top\" "
         "autoplay controls>", "</video>"},
        {"images/song.mp3", 200, 45, true, true,
         "<audio src=\"images/song.mp3\" style=\"width:200px; height:45px; vertical-align:top;\" "
         "autoplay loop controls>", "</audio>"},
        {"images/song.mp3", 200, 0, false, false, "<audio src=\"images/song.mp3\" autoplay>", "</audio>"},
        {"images/song.m4a", 150, 45, false, true,
         "<audio src=\"images/song.m4a\" style=\"width:150px; height:45px; vertical-align:top;\" "
         "autoplay controls>", "</audio>"},
        {"images/song.ogg", 150, 0, true, false, "<audio src=\"images/song.ogg\" autoplay loop>", "</audio>"},
        {"images/song.oga", 150, 0, true, false, "<audio src=\"images/song.oga\" autoplay loop>", "</audio>"},
        {"images/song.WAV", 150, 0, true, false, "<audio src=\"images/song.WAV\" autoplay loop>", "</audio>"},
        {"images/film.avi", 320, 240, true, true, "", ""},
        {"images/film.mov", 320, 240, true, true, "", ""},
        {"images/song.wma", 150, 0, true, false, "", ""},
        {"images/song.mid", 150, 45, true, true, "", ""},
        {"images/noext", 150, 45, true, true, "", ""},
    };
    for (const Case &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        const QString today = GetVideoHTML(file, c.width, c.height, c.loop, c.controls);
        // A player shown alone is taken off the baseline (the box is exactly
        // its height); inside a video or audio element it stays as it was.
        QString alone = today;
        // The group runs from the start of the tag to its first height, and [^>] keeps it inside
        // that tag, so <embed width="320" height="240" src=... gets the style right after
        // height="240". Every match is replaced: for film.mov both the object and the embed nested
        // in it receive the style.
        alone.replace(QRegularExpression(QStringLiteral("(<(object|embed) [^>]*?height=\"\\d+\")")),
                      QStringLiteral("\\1 style=\"vertical-align:top\""));
        // The first character of open decides: zero means an empty string and the lone player.
        // Otherwise the untouched player sits between the two tags on lines of its own, as the
        // content a browser falls back to when it does not know the element.
        const QString expected = *c.open ? QString::fromLatin1(c.open) + "\r\n" + today + "\r\n" + c.close : alone;
        EXPECT_EQ(GetMediaHTML(file, c.width, c.height, c.loop, c.controls), expected) << c.file;
        // A file is browser media exactly when it gets an element around its player, so the name
        // test and the markup cannot drift apart.
        EXPECT_EQ(IsBrowserMedia(file), *c.open != 0) << c.file;
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(IsBrowserSound(file), QByteArray(c.close) == "</audio>") << c.file;
    }
}

TEST(GetVideoHTML, PluginAddressesAreHttps)
{
    // A .mov name is needed here, because only the object form carries addresses: one in codebase
    // and one in pluginspage, hence the count of 2.
    const QString html = GetVideoHTML(QStringLiteral("x.mov"), 1, 1, false, false);
    EXPECT_FALSE(html.contains("http:"));
    EXPECT_EQ(html.count("https://"), 2);
}
