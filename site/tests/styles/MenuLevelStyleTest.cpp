/*
 * Checks the style of the submenu levels: the script lines it generates, the [Level Menu] keys it
 * loads, its current and previous binary records, and its copying. Full script text is compared
 * for a new style, and later tests look only at the lines their change affects. Record tests read
 * from the bytes just written and then ask whether the reader is at its end, which catches a field
 * read with the wrong width or left over.
 */
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ProjectString.h"
#include "TestEnvironment.h"
#include "MenuLevelStyle.h"

#include <gtest/gtest.h>

namespace {

// The script of a default style, in output order and without line ends, so that the separators can
// be checked apart from the text.
const QStringList NewStyleLines = {
    "menuType = 0;",           "menuWidth = 120;",       "childOverTop = 0;",     "childOverLeft = 1;",
    "secondsVisible = 1;",     "borWid = 1;",            "borCol = \"#000000\";", "fntCol = \"#000000\";",
    "fntOverCol = \"#FFFFFF\";", "backCol = \"#FFFFFF\";", "overCol = \"#000000\";", "fntSiz = \"8pt\";",
    "fntSty = \"normal\";",    "fntWeight = \"normal\";", "fntFam = \"Arial\";",   "opacity = 85;",
    "imgSrc = \"images/ar_menu0.gif\";"};

TEST(MenuLevelStyleScript, NewStyleGivesSeventeenLinesEachEndedByCrLf)
{
    MenuLevelStyle style;
    // join puts CR LF only between the lines, so the one added at the end stands for the break
    // after the last line.
    EXPECT_EQ(style.GetJSCode(0), NewStyleLines.join("\r\n") + "\r\n");
}

TEST(MenuLevelStyleScript, MenuTypeChangesOnlyTheFirstLine)
{
    MenuLevelStyle style;
    QString horizontal = style.GetJSCode(1);
    EXPECT_TRUE(horizontal.startsWith("menuType = 1;\r\n"));
    // Both texts are cut at the first line feed of the horizontal one. This works because "0" and
    // "1" are equally long, so the first line ends at the same index in both.
    EXPECT_EQ(horizontal.mid(horizontal.indexOf('\n')), style.GetJSCode(0).mid(horizontal.indexOf('\n')));
}

// The font flags turn into CSS words, the size is rounded from 9.5 to 10, and a missing colour
// gives an empty string between the quotes.
TEST(MenuLevelStyleScript, FontAndNoColourLines)
{
    MenuLevelStyle style;
    style.Font() = Font{"Verdana", 9.5, true, true};
    style.setBackOverColor(NoColor);
    const QString code = style.GetJSCode(0);
    for (const char *line : {"fntSiz = \"10pt\";\r\n", "fntSty = \"italic\";\r\n", "fntWeight = \"bold\";\r\n",
                             "fntFam = \"Verdana\";\r\n", "overCol = \"\";\r\n"})
        EXPECT_TRUE(code.contains(line)) << line;
}

// Unlike the button style's fixture, this one writes the text exactly as given, so a test can also
// leave the [Level Menu] section out.
class MenuLevelStyleSettings : public testing::Test
{
protected:
    QString settings(const QByteArray &text) { return folder.write("Settings.ini", text); }
    TestFolder folder;
};

// A BorWid under [Main Menu] must not be picked up here: the result is 1, not 3. The values set
// beforehand are overwritten too, as the file simply has no keys for this style.
TEST_F(MenuLevelStyleSettings, MissingSectionGivesTheModelDefaults)
{
    MenuLevelStyle style;
    style.setBorderWidth(4);
    style.setWidth(90);
    style.Font().bold = true;
    style.LoadSettings(settings("[Main Menu]\r\nBorWid=3\r\n"));
    EXPECT_EQ(style.BorderWidth(), 1);
    EXPECT_EQ(style.Alpha(), 95) << "the model default differs from a new style's 85";
    EXPECT_EQ(style.Width(), 120);
    EXPECT_EQ(style.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(style.FontOverColor(), 0xFFFFFFu);
    EXPECT_FALSE(style.Font().bold);
}

// Each key has its own maximum length: one character for the border width and three for the width,
// so 1500 becomes 150 and a BorWid of 12 becomes 1. The main menu's BorWid takes two characters
// instead.
TEST_F(MenuLevelStyleSettings, ReadsOneCharacterOfTheBorderWidth)
{
    MenuLevelStyle style;
    style.LoadSettings(settings("[Level Menu]\r\nBorWid=3\r\nAlpha=60\r\nWidth=1500\r\nFntSize=10\r\n"));
    EXPECT_EQ(style.BorderWidth(), 3);
    EXPECT_EQ(style.Alpha(), 60);
    EXPECT_EQ(style.Width(), 150) << "three characters at most";
    EXPECT_EQ(style.Font().size, 10);
    style.LoadSettings(settings("[Level Menu]\r\nBorWid=12\r\n"));
    EXPECT_EQ(style.BorderWidth(), 1);
}

// With the custom flag set, the Alpha of 60 in the file is ignored and the user's 40 stays.
TEST_F(MenuLevelStyleSettings, CustomStyleKeepsTheUsersValues)
{
    MenuLevelStyle style;
    style.setCustom(true);
    style.setAlpha(40);
    style.LoadSettings(settings("[Level Menu]\r\nAlpha=60\r\n"));
    EXPECT_EQ(style.Alpha(), 40);
}

// The fixed part is 38 bytes and the name "Arial" adds 5. A longer font name lengthens the record
// by its own bytes.
TEST(MenuLevelStyleRecord, IsThirtyEightBytesAndTheFontName)
{
    MenuLevelStyle style;
    ByteWriter file;
    style.PutInFile(file);
    EXPECT_EQ(file.size(), 38 + 5);
}

// The second write must repeat the first byte for byte, so a stored field that GetFromFile skips
// or swaps shows up without a check of its own.
TEST(MenuLevelStyleRecord, RoundTrips)
{
    MenuLevelStyle style;
    style.setCustom(true);
    style.setBorderWidth(3);
    style.setBorderColor(0x112233);
    style.setBackColor(NoColor);
    style.setBackOverColor(0x445566);
    style.setFontColor(0x778899);
    style.setFontOverColor(0xAABBCC);
    style.Font() = Font{"Tahoma", 11, true, false};
    style.setAlpha(50);
    style.setWidth(140);
    ByteWriter file;
    style.PutInFile(file);
    ByteReader reader(file.bytes());
    MenuLevelStyle read;
    read.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    ByteWriter again;
    read.PutInFile(again);
    EXPECT_EQ(again.bytes(), file.bytes());
}

// The bytes are written by hand, because PutInFile produces only the current layout. This sequence
// therefore fixes the order that GetFromFile_v3 has to follow.
TEST(MenuLevelStyleRecord, PreviousLayoutDropsAStringAndKeepsTheWidth)
{
    ByteWriter file;
    file.writeBool16(false);
    file.writeInt16(2);
    // Each colour has its own value, so a swapped pair would be noticed; the fifth one is expected
    // back as the font's hover colour.
    for (quint32 colour : {0x010101u, 0x020202u, 0x030303u, 0x040404u, 0x050505u})
        file.writeUInt32(colour);
    PutString(file, "Tahoma");
    file.writeInt16(9);
    file.writeBool16(false);
    file.writeBool16(true);
    // The style has no field for this string, but the reader must still consume it. Otherwise its
    // bytes would be taken for the number that follows.
    PutString(file, "images/old_arrow.gif");
    // The last number is the opacity, 70. The layout has no width, so the new style's 120 remains.
    file.writeInt16(70);
    ByteReader reader(file.bytes());
    MenuLevelStyle read;
    read.GetFromFile_v3(reader);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.BorderWidth(), 2);
    EXPECT_EQ(read.FontOverColor(), 0x050505u);
    EXPECT_EQ(read.Font().name, "Tahoma");
    EXPECT_TRUE(read.Font().italic);
    EXPECT_EQ(read.Alpha(), 70);
    EXPECT_EQ(read.Width(), 120);
}

// Equal script text stands in for a comparison of the fields. The size change afterwards shows
// that the copy has a font of its own: the source stays at 14.
TEST(MenuLevelStyleCopy, CopiesEveryFieldIntoAFontOfItsOwn)
{
    MenuLevelStyle source;
    source.setWidth(77);
    source.Font().size = 14;
    MenuLevelStyle copy;
    copy.CopyProperties(source);
    EXPECT_EQ(copy.GetJSCode(0), source.GetJSCode(0));
    copy.Font().size = 6;
    EXPECT_EQ(source.Font().size, 14);
}

} // namespace
