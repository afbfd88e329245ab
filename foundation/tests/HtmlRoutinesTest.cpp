#include "HtmlRoutines.h"

#include <gtest/gtest.h>

struct EncodeCase
{
    const char16_t *text;
    bool keepMarkup;
    const char16_t *encoded;
};

class HTMLEncodeCases : public testing::TestWithParam<EncodeCase> {};

TEST_P(HTMLEncodeCases, ReplacesInPlace)
{
    QString text = QString::fromUtf16(GetParam().text);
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
    EXPECT_EQ(GetVideoHTML(QStringLiteral("images/song.mp3"), 200, 0, false, false),
              "<embed width=\"200\" height=\"0\" src=\"images/song.mp3\" loop=\"false\" showcontrols=\"false\" "
              "autostart=\"true\" hidden=\"true\" showpositioncontrols=\"false\"></embed>");
    EXPECT_EQ(GetVideoHTML(QStringLiteral("/home/u/film.avi"), 320, 45, true, true),
              "<embed width=\"320\" height=\"45\" src=\"/home/u/film.avi\" loop=\"true\" showcontrols=\"true\" "
              "autostart=\"true\" hidden=\"false\" showpositioncontrols=\"false\"></embed>");
}

TEST(GetVideoHTML, PluginAddressesAreHttps)
{
    const QString html = GetVideoHTML(QStringLiteral("x.mov"), 1, 1, false, false);
    EXPECT_FALSE(html.contains("http:"));
    EXPECT_EQ(html.count("https://"), 2);
}
