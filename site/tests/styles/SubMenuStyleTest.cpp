/*
 * Tests the sub menu style from four sides: the CSS text it builds, the pictures a build copies
 * into "images", the settings it loads, and its binary record and copy. The CSS tests share two
 * folders: one stands for the program's folder and supplies the separator and bullets, the other
 * receives the built files. Each build runs with the output folder as the current folder, and the
 * context passed to it carries the warnings that can be read afterwards. The settings tests write
 * a small ini section and check which values replace those already in the style.
 */
#include "AppFolders.h"
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CurrentFolder.h"
#include "TestEnvironment.h"
#include "SubMenuStyle.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString ItemHead = ".subMenu, a.subMenu:visited, a.subMenu:active\r\n";

// A small picture as a PNG file holds it.
QByteArray pngBytes()
{
    // The buffer writes straight into bytes, so bytes is declared first and outlives it. A device
    // has no file name to take a format from, hence the explicit "PNG" below.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TestPictures::numbered(9, 9).save(&buffer, "PNG");
    return bytes;
}

// Builds run in an output folder with "images"; the program's "res" holds the
// separator picture.
class SubMenuStyleCss : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only a GIF signature followed by plain text. That is enough because the tests ask
        // whether a file of this name arrives in "images", not whether it can be shown.
        program.write("res/mnuline.gif", "GIF89a-line");
        // The program folder is set without an object and would outlast the test, so TearDown puts
        // it back to a null string.
        AppFolders::setProgramFolder(program.path());
        QDir(output.path()).mkpath("images");
    }
    void TearDown() override { AppFolders::setProgramFolder(QString()); }
    QString buildInOutput(const SubMenuStyle &style)
    {
        // The scope must come before the context, which takes its folder from the current one.
        // This context is gone on return, so a test that looks at warnings or BulletShown needs
        // the other overload.
        CurrentFolderScope scope(output.path());
        BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
        return style.Build_CSS(context);
    }
    QString buildInOutput(const SubMenuStyle &style, BuildContext &context)
    {
        CurrentFolderScope scope(output.path());
        return style.Build_CSS(context);
    }
    bool inImages(const char *name) const { return QFileInfo::exists(output.file(QString("images/") + name)); }
    TestFolder program;
    TestFolder output;
};

TEST_F(SubMenuStyleCss, OffGivesNothingAndCopiesNothing)
{
    SubMenuStyle style;
    // The bullet is a readable picture, so the switch alone explains why nothing is copied.
    style.setBullet(program.write("Bullets/freccia.png", pngBytes()));
    EXPECT_EQ(buildInOutput(style), "");
    EXPECT_FALSE(inImages("sub_menu.gif"));
    EXPECT_FALSE(inImages("mnuline.gif"));
}

TEST_F(SubMenuStyleCss, DefaultsGiveTheFourLines)
{
    SubMenuStyle style;
    style.setEnabled(true);
    // The whole text is compared, so spacing, line ends and property order count too. The item
    // rule has no background-color by default, while the hover rule has one.
    EXPECT_EQ(buildInOutput(style),
              ItemHead
                  + "{font: 8pt Arial; color:#000000; border-bottom: 1px solid #C0C0C0; display:block; width:120px; "
                    "padding-bottom: 3px; padding-top: 3px; text-decoration: none;}\r\n"
                    "a.subMenu:hover\r\n{color: #FFFFFF; background-color: #000000; }\r\n");
    EXPECT_TRUE(inImages("mnuline.gif"));
    EXPECT_FALSE(inImages("sub_menu.gif"));
}

TEST_F(SubMenuStyleCss, BackgroundsAndFontShowWhenSet)
{
    SubMenuStyle style;
    style.setEnabled(true);
    // Half sizes are rounded to the even number: 9.5 gives 10pt here and 8.5 gives 8pt further
    // down. Rounding halves up would give 9pt for the second.
    style.Font() = Font{"Verdana", 9.5, true, true};
    style.setBackColor(RGBColour(0xEE, 0xEE, 0xEE));
    // For a background, NoColor drops the whole property, so the hover rule keeps only its text
    // colour.
    style.setBackOverColor(NoColor);
    const QString css = buildInOutput(style);
    EXPECT_TRUE(css.contains("{font: italic bold 10pt Verdana; color:"));
    EXPECT_TRUE(css.contains("text-decoration: none;background-color: #EEEEEE;}\r\n"));
    EXPECT_TRUE(css.endsWith("a.subMenu:hover\r\n{color: #FFFFFF; }\r\n"));
    style.Font().size = 8.5;
    EXPECT_TRUE(buildInOutput(style).contains("{font: italic bold 8pt Verdana;"));
}

TEST_F(SubMenuStyleCss, NoColourTextIsAnEmptyValue)
{
    SubMenuStyle style;
    style.setEnabled(true);
    // Unlike a background, the text colour keeps its property name and loses only the value.
    style.setFontColor(NoColor);
    EXPECT_TRUE(buildInOutput(style).contains("; color:; border-bottom"));
}

TEST_F(SubMenuStyleCss, BulletIsCopiedUnderTheFixedName)
{
    SubMenuStyle style;
    style.setEnabled(true);
    style.setBullet(program.write("Bullets/freccia.png", pngBytes()));
    BuildContext context(output.path(), BuildContext::Kind::Test);
    buildInOutput(style, context);
    ASSERT_TRUE(inImages("sub_menu.gif"));
    // The PNG's bytes arrive unchanged under a .gif name: the picture is copied, not converted.
    EXPECT_EQ(output.read("images/sub_menu.gif"), pngBytes());
    EXPECT_TRUE(style.BulletShown(context));
}

TEST_F(SubMenuStyleCss, ABulletThatCannotBeReadIsNotCopiedAndTheBuildSaysWhy)
{
    struct Case
    {
        const char *name;
        QByteArray bytes; // none: the file is missing
        const char *reason;
    };
    for (const Case &c : {Case{"Bullets/rotto.jpg", TestPictures::damagedJpeg(), "481: Invalid picture"},
                          Case{"Bullets/testo.gif", "not a picture", "481: Invalid picture"},
                          Case{"Bullets/manca.png", {}, "53: File not found"}}) {
        SubMenuStyle style;
        style.setEnabled(true);
        // A null array means that only the path is made and no file is written. An empty but
        // non-null array would write an empty file, so the missing case has to stay {}.
        const QString bullet = c.bytes.isNull() ? program.file(c.name) : program.write(c.name, c.bytes);
        style.setBullet(bullet);
        BuildContext context(output.path(), BuildContext::Kind::Export);
        EXPECT_TRUE(buildInOutput(style, context).startsWith(ItemHead)) << c.name;
        EXPECT_FALSE(inImages("sub_menu.gif")) << c.name;
        EXPECT_FALSE(style.BulletShown(context)) << c.name << ": the pages leave it out";
        // Comparing the whole list also fails on a second warning, or on one that names another
        // path.
        EXPECT_EQ(context.warnings(),
                  (QList<BuildContext::Warning>{{BuildContext::WarningKind::Bullet, bullet, c.reason}}))
            << c.name;
    }
}

TEST_F(SubMenuStyleCss, MissingBulletStillGivesTheRules)
{
    SubMenuStyle style;
    style.setEnabled(true);
    style.setBullet(program.file("Bullets/none.png"));
    EXPECT_TRUE(buildInOutput(style).startsWith(ItemHead));
    EXPECT_FALSE(inImages("sub_menu.gif"));
}

class SubMenuStyleSettings : public testing::Test
{
protected:
    // Puts the section's header before the given lines and returns the path of the written file,
    // ready for LoadSettings.
    QString settings(const QByteArray &section) { return folder.write("Settings.ini", "[Sub Menu]\r\n" + section); }
    TestFolder folder;
};

TEST_F(SubMenuStyleSettings, ReadsTheModelAndClearsTheBullet)
{
    SubMenuStyle style;
    style.setEnabled(true);
    style.setBullet("/pictures/dot.gif");
    // Bold is set first so that the load has something to undo: the section has no key for it, and
    // it must still come back false.
    style.Font().bold = true;
    style.LoadSettings(settings("LineWid=12\r\nBackCol=#102030\r\nFntName=Georgia\r\n"));
    EXPECT_EQ(style.LineWidth(), 1) << "one character only";
    EXPECT_EQ(style.BackColor(), RGBColour(0x10, 0x20, 0x30));
    // The section has no line colour, so this is the value loading falls back to. A style that was
    // never loaded builds its border in #C0C0C0, so the two defaults must not be merged.
    EXPECT_EQ(style.LineColor(), RGBColour(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(style.Font().name, "Georgia");
    EXPECT_FALSE(style.Font().bold);
    EXPECT_TRUE(style.Bullet().isEmpty());
    EXPECT_TRUE(style.Enabled()) << "the column's switch is the main window's";
}

TEST_F(SubMenuStyleSettings, NoFileGivesTheDefaults)
{
    SubMenuStyle style;
    // A value that differs from the default shows that loading with an empty path still overwrites
    // the style.
    style.setBackColor(0x123456);
    style.LoadSettings("");
    EXPECT_EQ(style.BackColor(), NoColor);
    // 0 is black, a real colour that gets written, and not the same as NoColor.
    EXPECT_EQ(style.BackOverColor(), 0u);
    EXPECT_EQ(style.FontOverColor(), 0xFFFFFFu);
}

TEST_F(SubMenuStyleSettings, CustomStyleKeepsTheUsersValues)
{
    SubMenuStyle style;
    style.setCustom(true);
    style.setLineWidth(4);
    style.setBullet("/pictures/dot.gif");
    // The file does hold a width, 2, yet the custom style stays at 4. It also keeps the bullet
    // that a load clears in other styles.
    style.LoadSettings(settings("LineWid=2\r\n"));
    EXPECT_EQ(style.LineWidth(), 4);
    EXPECT_EQ(style.Bullet(), "/pictures/dot.gif");
}

TEST(SubMenuStyleRecord, SizeAndRoundTrip)
{
    SubMenuStyle style;
    ByteWriter fresh;
    style.PutInFile(fresh);
    // 45 bytes in all. The font record grows with the letters of its name, five for "Arial", and
    // an empty bullet still takes 4 bytes.
    EXPECT_EQ(fresh.size(), 26 + 10 + 5 + 4) << "fixed fields, font record with \"Arial\", empty bullet";

    style.setEnabled(true);
    style.setCustom(true);
    style.setLineWidth(3);
    // Each colour differs from the others, so two of them read in the wrong order would change the
    // bytes written again.
    style.setLineColor(0x010203);
    style.setBackColor(0x040506);
    style.setBackOverColor(NoColor);
    style.setFontColor(0x070809);
    style.setFontOverColor(0x0A0B0C);
    style.Font() = Font{"Tahoma", 7, false, true};
    style.setBullet("/home/u/Bullets/dot.gif");
    ByteWriter file;
    style.PutInFile(file);
    ByteReader reader(file.bytes());
    SubMenuStyle read;
    read.GetFromFile(reader);
    // The reader must stop exactly at the end: bytes left over would shift whatever follows the
    // record in a larger file.
    EXPECT_TRUE(reader.atEnd());
    ByteWriter again;
    read.PutInFile(again);
    // Comparing bytes covers each field that PutInFile writes, but would not notice a field it
    // leaves out.
    EXPECT_EQ(again.bytes(), file.bytes());
}

TEST(SubMenuStyleCopy, CopiesEveryFieldIntoAFontOfItsOwn)
{
    SubMenuStyle source;
    source.setEnabled(true);
    source.setBullet("/b.gif");
    source.Font().name = "Georgia";
    SubMenuStyle copy;
    copy.CopyProperties(source);
    EXPECT_TRUE(copy.Enabled());
    EXPECT_EQ(copy.Bullet(), "/b.gif");
    // Font() gives access to the style's own font, so a change through the copy would show in the
    // source if both shared one.
    copy.Font().name = "Impact";
    EXPECT_EQ(source.Font().name, "Georgia");
}

} // namespace
