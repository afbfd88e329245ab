/*
 * Checks the menu button style from several sides: the CSS rule and script lines it builds, the
 * values it loads from a settings file, the corners it gives one button of a menu, its binary
 * record and its copying. The CSS tests mostly compare the complete rule, so a change in spacing
 * or declaration order fails them too. Several settings tests first push the fields off their
 * defaults, because only then can a reset be told from a field left alone. The record tests write
 * with PutInFile and read back with GetFromFile, which must agree on the order and width of the
 * fields.
 */
#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "TestEnvironment.h"
#include "MenuButtonStyle.h"

#include <gtest/gtest.h>

namespace {

// Cut just before the width value, because that value depends on the margin and the menu type. The
// tests append the rest of the rule to it.
const QString Head = ".mainMenu\r\n{position: relative; cursor:hand; width:";

TEST(MenuButtonStyleCss, NewStyleGivesWhiteTextButtons)
{
    MenuButtonStyle style;
    EXPECT_EQ(style.Build_CSS(0), Head + "120px;padding:3px; background-color: #FFFFFF;font:8pt Arial; "
                                         "color:#000000; text-align:left; }\r\n");
}

// No margin is set, so the buttons of a type 0 menu touch. Two stacked 1px borders would show as a
// 2px line; with the bottom one at 0px only the next button's top border is drawn there.
TEST(MenuButtonStyleCss, TouchingVerticalButtonsLeaveOutTheBottomBorder)
{
    MenuButtonStyle style;
    style.setBorderWidth(1);
    style.Font().bold = true;
    EXPECT_EQ(style.Build_CSS(0),
              Head + "120px;padding:3px; background-color: #FFFFFF;font:bold 8pt Arial; color:#000000; "
                     "text-align:left; border-width: 1px 1px 0px 1px;border-style: solid; border-color: #000000;}\r\n");
}

// One row pairs a menu type and margin with the two fragments of the rule that depend on them. The
// rest of the rule is the same for each row and is spelled out in the test body.
struct BorderCase
{
    qint32 menuType;
    qint16 margin;
    // Type 1 takes the margin off the 120px width, so margin 4 gives 116px. Type 0 keeps 120px
    // with the same margin.
    const char *width;
    // Either the short form, when the four sides are drawn, or a list of widths in the CSS order
    // top, right, bottom, left with one side at 0px.
    const char *border;
};

class MenuButtonStyleBorder : public testing::TestWithParam<BorderCase>
{
};

// The alignment, font and border colour are changed as well, so each row also checks that these
// parts stay the same whichever border form is chosen.
TEST_P(MenuButtonStyleBorder, DependsOnMarginAndMenuType)
{
    const BorderCase &c = GetParam();
    MenuButtonStyle style;
    style.setBorderWidth(2);
    style.setBorderColor(RGBColour(0x12, 0x34, 0x56));
    style.setMARGIN(c.margin);
    style.setAlign(1);
    style.Font().italic = true;
    // Half points round to the even neighbour, so 10.5 comes out as 10pt in the rule and not as
    // 11pt.
    style.Font().size = 10.5;
    EXPECT_EQ(style.Build_CSS(c.menuType),
              Head + c.width + ";padding:3px; background-color: #FFFFFF;font:italic 10pt Arial; color:#000000; "
                     "text-align:center; " + c.border + "}\r\n");
}

// With a margin of zero or less, type 1 drops the right border and type 0 the bottom one; the row
// with -3 shows that a negative margin counts as touching. A positive margin brings back the full
// border, and type 5 has it even at margin 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuButtonStyleBorder,
    testing::Values(
        BorderCase{1, 0, "120px", "border-width: 2px 0px 2px 2px;border-style: solid; border-color: #123456;"},
        BorderCase{1, 4, "116px", "border: 2px solid #123456;"},
        BorderCase{0, 4, "120px", "border: 2px solid #123456;"},
        BorderCase{0, -3, "120px", "border-width: 2px 2px 0px 2px;border-style: solid; border-color: #123456;"},
        BorderCase{5, 0, "120px", "border: 2px solid #123456;"}));

// With the image flag on, padding, background colour, font and border are left out, even though a
// border width of 3 is set. The margin still counts for type 1: 120 - 2 gives 118px.
TEST(MenuButtonStyleCss, ImageButtonsGetAFixedHeightOnly)
{
    MenuButtonStyle style;
    style.setBackAsImage(true);
    style.setHeight(22);
    style.setBorderWidth(3);
    style.setMARGIN(2);
    EXPECT_EQ(style.Build_CSS(1), Head + "118px; height:22px; overflow:hidden; }\r\n");
}

// A missing colour becomes an empty quoted string, so the script still receives an assignment for
// each of its four variables. The lines are separated by CR LF, with none after the last.
TEST(MenuButtonStyleScript, GivesTheFourColourLines)
{
    MenuButtonStyle style;
    style.setFontOverColor(RGBColour(255, 0, 0));
    style.setBackOverColor(NoColor);
    EXPECT_EQ(style.GetJSCode(), "mainFntCol = \"#000000\";\r\nmainFntOverCol = \"#FF0000\";\r\n"
                                 "mainBackCol = \"#FFFFFF\";\r\nmainOverCol = \"\";");
}

// Supplies the settings tests with a folder for their ini file and with a style whose values
// differ from the defaults.
class MenuButtonStyleSettings : public testing::Test
{
protected:
    // Puts the given keys under [Main Menu], behind another section, so the loader has to find the
    // right one. The file name is fixed: a second call in the same test replaces the first file,
    // and the path returned earlier then leads to the new text.
    QString settings(const QByteArray &mainMenu)
    {
        return folder.write("Settings.ini", "[Model]\r\nName=x\r\n[Main Menu]\r\n" + mainMenu);
    }
    // A style whose every field LoadSettings may touch is off its default.
    static void makeUnusual(MenuButtonStyle &style)
    {
        style.setMARGIN(6);
        style.setBorderWidth(4);
        style.setBackColor(RGBColour(1, 2, 3));
        style.Font().name = "Verdana";
        style.Font().size = 12;
        style.Font().bold = true;
        style.Font().italic = true;
        style.setAlign(2);
        style.setBackAsImage(true);
        // The shape has no key in the model, so this value must survive a load.
        // MissingKeysStillResetTheLayoutFields relies on it.
        style.setShape(5);
    }
    TestFolder folder;
};

// The model has no background keys, and the style must end without those colours instead of
// keeping the 1, 2, 3 set by makeUnusual. The script then shows empty strings, while the CSS
// leaves the declaration out altogether.
TEST_F(MenuButtonStyleSettings, ModelWithoutBackgroundsGivesEmptyColours)
{
    MenuButtonStyle style;
    makeUnusual(style);
    style.LoadSettings(settings("BorWid=1\r\nFntName=Tahoma\r\nFntSize=9\r\n"));
    EXPECT_EQ(style.BackColor(), NoColor);
    EXPECT_EQ(style.BackOverColor(), NoColor);
    EXPECT_TRUE(style.GetJSCode().contains("mainBackCol = \"\";\r\nmainOverCol = \"\";"));
    // No colour, no declaration: the rule goes on with the font.
    EXPECT_TRUE(style.Build_CSS(0).contains("{position: relative; cursor:hand; width:120px;padding:3px; font:9pt Tahoma;"))
        << style.Build_CSS(0).toStdString();
    EXPECT_FALSE(style.Build_CSS(0).contains("background-color"));
}

// An absent key does not mean "leave as it is": the layout and font fields go back to their
// defaults. Without this, values of a previously loaded model would shine through in the next one.
TEST_F(MenuButtonStyleSettings, MissingKeysStillResetTheLayoutFields)
{
    MenuButtonStyle style;
    makeUnusual(style);
    style.LoadSettings(settings(""));
    EXPECT_EQ(style.MARGIN(), 0);
    EXPECT_EQ(style.BorderWidth(), 0);
    EXPECT_EQ(style.Align(), 0);
    EXPECT_FALSE(style.BackAsImage());
    EXPECT_FALSE(style.Font().bold);
    EXPECT_FALSE(style.Font().italic);
    EXPECT_EQ(style.Font().name, "Arial");
    EXPECT_EQ(style.Font().size, 8);
    EXPECT_EQ(style.Shape(), 5) << "fields without model keys stay";
}

// An empty path must not throw. The load still runs and replaces the border width 4 from
// makeUnusual with 0.
TEST_F(MenuButtonStyleSettings, NoFileGivesTheDefaults)
{
    MenuButtonStyle style;
    makeUnusual(style);
    style.LoadSettings("");
    EXPECT_EQ(style.BorderWidth(), 0);
    EXPECT_EQ(style.BorderColor(), 0u);
    EXPECT_EQ(style.FontColor(), 0u);
}

TEST_F(MenuButtonStyleSettings, BorderWidthReadsTwoCharacters)
{
    MenuButtonStyle style;
    style.LoadSettings(settings("BorWid=12\r\n"));
    EXPECT_EQ(style.BorderWidth(), 12);
    // Only the first two characters of 345 count, giving 34. The colour on the next line is read
    // as usual, so the surplus digit does not disturb the keys after it.
    style.LoadSettings(settings("BorWid=345\r\nFntCol=#FF8000\r\n"));
    EXPECT_EQ(style.BorderWidth(), 34);
    EXPECT_EQ(style.FontColor(), RGBColour(0xFF, 0x80, 0));
}

// The custom flag makes LoadSettings leave the fields alone, including those that a missing key
// would otherwise reset. It has to be set before the load.
TEST_F(MenuButtonStyleSettings, CustomStyleKeepsTheUsersValues)
{
    MenuButtonStyle style;
    makeUnusual(style);
    style.setCustom(true);
    style.LoadSettings(settings("BorWid=1\r\nBackCol=#000000\r\n"));
    EXPECT_EQ(style.MARGIN(), 6);
    EXPECT_EQ(style.BorderWidth(), 4);
    EXPECT_EQ(style.BackColor(), RGBColour(1, 2, 3));
    EXPECT_TRUE(style.Font().bold);
    EXPECT_TRUE(style.BackAsImage());
}

// LoadSettings does not swallow a bad value but throws an AppError, and the number tells the kinds
// apart.
TEST_F(MenuButtonStyleSettings, BadValuesFailTowardsTheCaller)
{
    MenuButtonStyle style;
    // Turns a load into a number that can be compared. A load that does not throw gives 0, which
    // matches none of the expectations, so a missing exception fails the test.
    const auto numberOf = [&](const QByteArray &lines) {
        try {
            style.LoadSettings(settings(lines));
        } catch (const AppError &e) {
            return e.number();
        }
        return 0;
    };
    // Text that cannot be read as a number or a colour gives 13. A font size of 0 does parse and
    // is refused only as a value, which gives 5.
    EXPECT_EQ(numberOf("BorWid=x\r\n"), 13);
    EXPECT_EQ(numberOf("BorCol=#GG0000\r\n"), 13);
    EXPECT_EQ(numberOf("FntSize=abc\r\n"), 13);
    EXPECT_EQ(numberOf("FntSize=0\r\n"), 5);
}

// The first four fields go into SetOneShape and the last two are the expected corners. The current
// button is counted from 1, so it is the last one when it equals count.
struct ShapeCase
{
    qint32 menuType;
    qint16 shape;
    qint16 current;
    qint16 count;
    // The test passes 40 as the wanted factor, so 40 here means it was applied, 10 that the
    // smallest one was used and 77 that the button was not touched.
    qint16 factor;
    qint32 cornerSet;
};

class MenuButtonStyleOneShape : public testing::TestWithParam<ShapeCase>
{
};

// The button starts with factor 77 and corner set 99, so that "unchanged" shows.
TEST_P(MenuButtonStyleOneShape, ShapesTheEndsOfTheMenu)
{
    const ShapeCase &c = GetParam();
    ButtonCorners corners{77, 99};
    MenuButtonStyle::SetOneShape(corners, c.shape, 40, c.menuType, c.current, c.count);
    EXPECT_EQ(corners.cornerFactor, c.factor);
    EXPECT_EQ(corners.cornerSet, c.cornerSet);
}

// The same shape gives different sets by position and direction: shape 1 gives set 2 for the first
// button of a type 0 menu, 4 for its last, and 1 and 3 in a type 1 menu. Factor and set change
// independently: shape 5 at the start of a type 1 menu gets set 3 with factor 10, and shape 0 gets
// factor 40 while its set stays 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuButtonStyleOneShape,
    testing::Values(
        // Middle buttons: only the smallest factor, for any shape and type.
        ShapeCase{0, 1, 2, 3, 10, 99}, ShapeCase{1, 19, 2, 3, 10, 99}, ShapeCase{7, 4, 2, 5, 10, 99},
        // Vertical: rounded at the top first, at the bottom last.
        ShapeCase{0, 1, 1, 3, 40, 2}, ShapeCase{0, 1, 3, 3, 40, 4}, ShapeCase{0, 6, 1, 3, 40, 5},
        ShapeCase{0, 8, 1, 3, 40, 6}, ShapeCase{0, 7, 3, 3, 40, 8}, ShapeCase{0, 18, 3, 3, 40, 7},
        // Shapes rounding only the joining side: smallest factor, set kept.
        ShapeCase{0, 3, 1, 3, 10, 99}, ShapeCase{0, 2, 3, 3, 10, 99},
        // A single button counts as the first.
        ShapeCase{0, 10, 1, 1, 40, 2},
        // Horizontal.
        ShapeCase{1, 1, 1, 4, 40, 1}, ShapeCase{1, 15, 1, 4, 40, 5}, ShapeCase{1, 16, 1, 4, 40, 8},
        ShapeCase{1, 5, 1, 4, 10, 3}, ShapeCase{1, 14, 1, 4, 10, 3}, ShapeCase{1, 1, 4, 4, 40, 3},
        ShapeCase{1, 17, 4, 4, 40, 6}, ShapeCase{1, 12, 4, 4, 40, 7}, ShapeCase{1, 6, 4, 4, 10, 99},
        // Shapes outside the rounded and cut kinds keep their set.
        ShapeCase{0, 0, 1, 3, 40, 99}, ShapeCase{1, 23, 4, 4, 40, 99},
        // Other menu types change nothing at the ends.
        ShapeCase{2, 1, 1, 3, 77, 99}));

// The 5 is the length of "Arial", the one part of the record that varies. A new stored field would
// change the 68 and make existing files unreadable by the same reader.
TEST(MenuButtonStyleRecord, IsSixtyEightBytesAndTheFontName)
{
    MenuButtonStyle style;
    ByteWriter file;
    style.PutInFile(file);
    EXPECT_EQ(file.size(), 68 + 5);
}

// The fields are given values off their defaults and written, read and written again. Comparing
// the two records covers the stored fields without a getter check for each; the few direct checks
// cover what equal bytes cannot show.
TEST(MenuButtonStyleRecord, RoundTripsEveryStoredField)
{
    MenuButtonStyle style;
    style.setCustom(true);
    style.setMARGIN(3);
    style.setBorderWidth(2);
    style.setBorderColor(0x010203);
    style.setBackColor(NoColor);
    style.setBackOverColor(0x040506);
    style.setSwapColor(true);
    style.setFontColor(0x070809);
    style.setFontOverColor(0x0A0B0C);
    style.setTransparentColor(0x0D0E0F);
    style.Font() = Font{"Verdana", 9.5, true, true};
    style.setAlign(2);
    style.setFontStyle(3);
    style.setAntiAlias(true);
    style.setBackAsImage(true);
    style.setShape(21);
    style.setStyle(8);
    style.setBorder(3);
    style.setLight(8);
    style.setOneShape(true);
    style.setCorner(55);
    style.setGradient(6);
    style.setHeight(24);
    style.setReBuildBackImages(false);

    ByteWriter file;
    style.PutInFile(file);
    const QByteArray record = file.bytes();
    // A marker behind the record. Reading one field too few or too many would shift the position,
    // and the marker would no longer come out as 0x5A5A. The record itself was taken before this
    // write, so it does not contain the marker.
    file.writeInt16(0x5A5A);
    const QByteArray bytes = file.take();
    ByteReader reader(bytes);
    MenuButtonStyle read;
    read.GetFromFile(reader);
    EXPECT_EQ(reader.readInt16(), 0x5A5A) << "the reader stops right after the record";

    ByteWriter again;
    read.PutInFile(again);
    // The size 9.5 does not spoil this comparison: the first write already stores 10, and so does
    // the second.
    EXPECT_EQ(again.bytes(), record);
    EXPECT_EQ(read.Font().size, 10) << "sizes are stored in whole points, halves to even";
    EXPECT_EQ(read.MARGIN(), 3);
    EXPECT_EQ(read.BackColor(), NoColor);
    EXPECT_TRUE(read.ReBuildBackImages()) << "not stored";
}

// The copy includes ReBuildBackImages, which the file record leaves out. Changing the copied font
// afterwards must not reach the source, so the two styles may not share one font object.
TEST(MenuButtonStyleCopy, CopiesEveryFieldIntoAFontOfItsOwn)
{
    MenuButtonStyle source;
    source.setReBuildBackImages(false);
    source.setCorner(33);
    source.Font().name = "Georgia";
    MenuButtonStyle copy;
    copy.CopyProperties(source);
    EXPECT_FALSE(copy.ReBuildBackImages());
    EXPECT_EQ(copy.Corner(), 33);
    EXPECT_EQ(copy.Font().name, "Georgia");
    copy.Font().name = "Impact";
    EXPECT_EQ(source.Font().name, "Georgia");
}

// Size and weight stay at 8 and not bold although the given font says 20 and bold. To change
// those, callers go through the reference that Font() returns.
TEST(MenuButtonStyleFont, SettingAFontTakesOnlyItsName)
{
    MenuButtonStyle style;
    style.setFont(Font{"Courier New", 20, true, true});
    EXPECT_EQ(style.Font().name, "Courier New");
    EXPECT_EQ(style.Font().size, 8);
    EXPECT_FALSE(style.Font().bold);
}

} // namespace
