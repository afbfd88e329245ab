/*
 * Checks the conversions between a colour number, its HTML text and QColor. The number holds red
 * in its lowest byte, then green, then blue, while the text runs red, green, blue, so the
 * conversions reverse the bytes. Tables feed the two text directions, a loop joins them into a
 * round trip, and NoColor is followed through empty text and full transparency.
 */
#include "AppError.h"
#include "ColorValues.h"

#include <gtest/gtest.h>

struct HtmlCase
{
    Colour colour;
    const char *html;
};

class ColorToHTMLCases : public testing::TestWithParam<HtmlCase> {};

TEST_P(ColorToHTMLCases, WritesRedGreenBlueInUpperCase)
{
    EXPECT_EQ(ColorToHTML(GetParam().colour), QString::fromLatin1(GetParam().html));
}

// RGBColour(255, 128, 0) is 255 + 128 * 256 = 33023, or 0x0080FF, and its bytes read from the low
// end give FF8000. The pair 255 and #FF0000 catches swapped red and blue, which the symmetric
// 0xC000C0 cannot.
INSTANTIATE_TEST_SUITE_P(Values, ColorToHTMLCases,
                         testing::Values(HtmlCase{NoColor, ""}, HtmlCase{0, "#000000"},
                                         HtmlCase{16777215, "#FFFFFF"}, HtmlCase{255, "#FF0000"},
                                         HtmlCase{RGBColour(255, 128, 0), "#FF8000"},
                                         HtmlCase{0xC000C0, "#C000C0"},
                                         // a system colour other than NoColor keeps its low bytes
                                         HtmlCase{0x8000000F, "#0F0000"},
                                         // all bits set: the menu style's "white" default
                                         HtmlCase{0xFFFFFFFF, "#FFFFFF"}));

struct ReadCase
{
    const char *html;
    Colour colour;
};

class HTMLToColorCases : public testing::TestWithParam<ReadCase> {};

TEST_P(HTMLToColorCases, ReadsTheLastSixCharacters)
{
    EXPECT_EQ(HTMLToColor(QString::fromLatin1(GetParam().html)), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Values, HTMLToColorCases,
                         testing::Values(ReadCase{"", NoColor}, ReadCase{"#FF0000", 255},
                                         ReadCase{"#0000ff", 16711680}, ReadCase{"#1A2B3C", 0x3C2B1A},
                                         ReadCase{"1A2B3C", 0x3C2B1A}, ReadCase{"Colore#1a2b3c", 0x3C2B1A}));

TEST(HTMLToColor, NonHexadecimalTextIsATypeMismatch)
{
    // The last two texts have the right length but hold a blank or a sign, which a general number
    // parser may accept; the conversion must take hexadecimal digits alone.
    for (const char *text : {"red", "#FFF", "#GG0000", "# 12345", "#+12345"}) {
        try {
            HTMLToColor(QString::fromLatin1(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), AppError::TypeMismatch) << text;
        }
    }
}

TEST(ColorValues, EveryColourRoundTripsThroughHTML)
{
    for (Colour c = 0; c <= 0xFFFFFF; ++c) {
        if (HTMLToColor(ColorToHTML(c)) != c) {
            FAIL() << "colour " << c << " came back as " << HTMLToColor(ColorToHTML(c));
        }
    }
}

TEST(ColorValues, QColorConversionKeepsNoColorTransparent)
{
    EXPECT_EQ(ToQColor(NoColor).alpha(), 0);
    EXPECT_EQ(FromQColor(ToQColor(NoColor)), NoColor);
    EXPECT_EQ(ToQColor(RGBColour(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), RGBColour(1, 2, 3));
}
