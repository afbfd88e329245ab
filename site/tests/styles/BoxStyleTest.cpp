/*
 * Checks BoxStyle from three sides: the table that Build_HTML writes around an object's content,
 * the space that GetWidth and GetHeight reserve for it, and the binary record it is stored in. The
 * fixture builds one page with an image and a text object, and its tests change the image's box
 * and compare whole strings of HTML, down to blanks and line ends. A title drawn as a picture also
 * leaves a GIF in the output folder, governed by a rebuild flag that each build clears. The record
 * tests need no page: they write a box to bytes and read it back. The last test lays a built box
 * out in Chromium and compares its height with the reserved one.
 */
#include "BuildContext.h"
#include "StringRoutines.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FakePageObject.h"
#include "FontRecord.h"
#include "HeadlessChromium.h"
#include "ProjectString.h"
#include "TestEnvironment.h"
#include "BoxStyle.h"
#include "Page.h"
#include "Site.h"
#include "RenderHost.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString Content = QStringLiteral("<p>contenuto</p>");

// A page "pg003" with an image object "1_02" and a text object "0_01", built
// into a fresh output folder that has its "images" folder.
class BoxBuild : public testing::Test
{
protected:
    // Both objects take the raw page pointer before the page is moved into the site, since the
    // move leaves the local pointer null. The site owns the page from then on.
    BoxBuild()
    {
        auto page = std::make_unique<Page>();
        page->setKey(QStringLiteral("pg003"));
        page->setSite(&site);
        image.setPage(page.get());
        text.setPage(page.get());
        site.Pages().Add(std::move(page));
        image.setContent(Content);
        text.setContent(Content);
        // Title pictures are written into this folder during a build.
        QDir().mkpath(out.file("images"));
    }

    // The box under test is the image object's own style, so a change made through this reference
    // is what the next html() call builds.
    BoxStyle &box() { return *image.Aspect(); }
    QString html(qint16 width = 300) { return box().Build_HTML(image, width, host, context); }
    // Measures a text in the same kind of block that the box writes for titles and descriptions.
    // The 5 pixels of padding on either side come off the width: a box of 300 measures at
    // width:290px, the number that also appears in the expected HTML.
    qint16 lineHeight(const QString &text, qint16 width = 300)
    {
        return host.GetDivSize(QStringLiteral("padding:0px 5px; width:") + QString::number(width - 10)
                                   + QStringLiteral("px; overflow:hidden; font:8pt Tahoma"),
                               text, true);
    }

    // Declared first and so destroyed last: the page inside it and the two objects point at each
    // other's surroundings until then.
    Site site;
    FakePageObject image{ObjKind::Image, QStringLiteral("1_02")};
    FakePageObject text{ObjKind::Text, QStringLiteral("0_01")};
    RenderHost host;
    TestFolder out;
    // Must stay below the output folder, because members are initialised in the order of
    // declaration and this one reads the folder's path.
    BuildContext context{out.path(), BuildContext::Kind::Export};
};

// The head of a box without frame or padding. The blank before the closing bracket is part of the
// output; a border puts its style attribute right there.
const QString PlainHead = QStringLiteral(
    "<table class=\"QxFrame\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\" >");

} // namespace

// An untouched box still writes its table, but takes no room. An image's content is centred at the
// top by default.
TEST_F(BoxBuild, PlainBoxAddsNothing)
{
    EXPECT_EQ(box().GetWidth(), 0);
    // GetHeight counts only what the box adds; the content's own height is left to the caller.
    EXPECT_EQ(box().GetHeight(300, host), 0);
    EXPECT_EQ(html(), PlainHead + "<tr><td height=\"100%\" valign=\"top\" align=\"center\">" + CRLF + CRLF + Content
                          + "</td></tr></table>");
}

// A text object's cell gets no align attribute, although a horizontal alignment is set; the
// vertical one still applies, and 2 means bottom.
TEST_F(BoxBuild, TextObjectsAlignTheirOwnParagraphs)
{
    text.Aspect()->setAlignHorizontal(2);
    text.Aspect()->setAlignVertical(2);
    EXPECT_EQ(text.Aspect()->Build_HTML(text, 300, host, context),
              PlainHead + "<tr><td height=\"100%\" valign=\"bottom\">" + CRLF + CRLF + Content + "</td></tr></table>");
}

// The frame is 5 pixels on each side, so 10 in all, however it is made up. The cell padding is 5
// minus the border width: border 2 leaves 3, border 5 leaves 0.
TEST_F(BoxBuild, BackgroundAndBorderShareFivePixels)
{
    // A background alone is enough to switch the frame on; the 5 pixels are then all padding.
    box().setBackColor(RGBColour(0x11, 0x22, 0x33));
    EXPECT_EQ(box().GetWidth(), 10);
    EXPECT_EQ(box().GetHeight(300, host), 10);
    EXPECT_EQ(html(), "<table class=\"QxFrame\" border=\"0\" cellpadding=\"5\" cellspacing=\"0\" width=\"100%\" height=\"100%\" >"
                      "<tr><td height=\"100%\" bgcolor=\"#112233\" valign=\"top\" align=\"center\">"
                          + CRLF + CRLF + Content + "</td></tr></table>");

    // Removing the background leaves the border as the only reason for a frame, and its 5 pixels
    // use up the whole padding.
    box().setBackColor(NoColor);
    box().setBorderWidth(5);
    EXPECT_EQ(box().GetWidth(), 10);
    EXPECT_EQ(html(), "<table class=\"QxFrame\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\" "
                      "style=\"border: 5px solid #C6C6C6\">"
                      "<tr><td height=\"100%\" valign=\"top\" align=\"center\">"
                          + CRLF + CRLF + Content + "</td></tr></table>");
}

// The title goes into the page without escaping, so its markup works. The block is 250 - 10 = 240
// pixels wide, and with a border of 2 the padding is 3.
TEST_F(BoxBuild, TextTitleRowAsTyped)
{
    box().setTitle("Le <b>nostre</b> offerte");
    box().setTitleAlign(1);
    box().setBorderWidth(2);
    box().setBorderColor(RGBColour(255, 0, 0));
    EXPECT_EQ(html(250), "<table class=\"QxFrame\" border=\"0\" cellpadding=\"3\" cellspacing=\"0\" width=\"100%\" height=\"100%\" "
                         "style=\"border: 2px solid #FF0000\">"
                         "<tr><td bgcolor=\"#000000\"><div style=\"padding:0px 5px; width:240px; overflow:hidden; "
                         "font:8pt Tahoma; color:#FFFFFF; text-align:center\">"
                         "Le <b>nostre</b> offerte</div></td></tr>"
                             + CRLF + "<tr><td height=\"100%\" valign=\"top\" align=\"center\">" + CRLF + CRLF
                             + Content + "</td></tr></table>");

    // Only the attribute disappears; the row and its block stay.
    box().setTitleBackColor(NoColor);
    EXPECT_TRUE(html().contains("<tr><td><div style=")) << "no colour: no bgcolor attribute";
}

// The description row takes the box's background and moves above or below the content row as a
// whole.
TEST_F(BoxBuild, DescriptionAboveOrBelowWithItsAlignment)
{
    box().setDescription("Una <i>nota</i>");
    // DescriptionFont() hands out the font itself, so this changes the box directly.
    box().DescriptionFont().bold = true;
    box().setDescriptionColor(RGBColour(0, 0, 255));
    box().setBackColor(RGBColour(0xEE, 0xEE, 0xEE));
    const QString row = "<tr><td bgcolor=\"#EEEEEE\"><div style=\"padding:0px 5px; width:290px; overflow:hidden; "
                        "font:bold 8pt Tahoma; color:#0000FF; text-align:center\">"
                        "Una <i>nota</i></div></td></tr>"
                        + CRLF;
    const QString head = "<table class=\"QxFrame\" border=\"0\" cellpadding=\"5\" cellspacing=\"0\" width=\"100%\" height=\"100%\" >";
    const QString content = "<tr><td height=\"100%\" bgcolor=\"#EEEEEE\" valign=\"top\" align=\"center\">" + CRLF
                            + CRLF + Content + "</td></tr>";

    // Position + 2 x alignment: 2 is centred above, 3 centred below.
    box().setDescriptionAlign(2);
    EXPECT_EQ(html().toStdString(), (head + row + content + "</table>").toStdString());
    box().setDescriptionAlign(3);
    EXPECT_EQ(html().toStdString(), (head + content + row + "</table>").toStdString());
    // 4 is even, so the row stands above, and 4 / 2 = 2 is right-aligned.
    box().setDescriptionAlign(4);
    EXPECT_TRUE(html().contains("text-align:right\">Una")) << "4 is right-aligned above";
    // The content cell opens with its height attribute, so a bgcolor directly after the head can
    // only be the description row.
    EXPECT_TRUE(html().startsWith(head + "<tr><td bgcolor"));
    box().setDescriptionAlign(1);
    EXPECT_TRUE(html().contains("text-align:left\">Una")) << "the default is below, left-aligned";
    // A description row ends with a line break and the content row does not, so this ending shows
    // that the description comes last.
    EXPECT_TRUE(html().endsWith("</td></tr>" + CRLF + "</table>"));
}

// The line height is written only for text without markup. In the second case a larger font stands
// inside the title, and a fixed 10 pixels would be too low for its line.
TEST_F(BoxBuild, APlainTextGetsTheMeasuredLineHeightAndMarkupLeavesItToTheBrowser)
{
    struct Case
    {
        const char *title;
        bool lineHeight;
    };
    for (const Case c : {Case{"Orari e prezzi", true}, Case{"Orari <font size=\"5\">e prezzi</font>", false}}) {
        box().setTitle(QString::fromUtf8(c.title));
        // One line of 8pt Tahoma is 10 pixels high in the measurer.
        EXPECT_EQ(html().contains(QStringLiteral("font:8pt Tahoma; line-height:10px; color:")), c.lineHeight)
            << c.title;
    }
}

// A titled box of 300 adds up as 10 for the padding of the content cell, then the text height plus
// 10 for each title or description row. With a title line of 10 pixels the first sum is 30.
TEST_F(BoxBuild, HeightAddsMeasuredTitleAndDescription)
{
    box().setTitle("Titolo");
    EXPECT_EQ(box().GetHeight(300, host), 10 + lineHeight("Titolo") + 10);
    box().setDescription("Prima riga<br>Seconda riga");
    EXPECT_EQ(box().GetHeight(300, host), 10 + lineHeight("Titolo") + 10 + lineHeight("Prima riga<br>Seconda riga") + 10);
    EXPECT_GT(lineHeight("Prima riga<br>Seconda riga"), lineHeight("Titolo"));

    // Without title, background or border the content cell brings no 10 of its own, so one
    // description line costs its height plus 10 and nothing more.
    BoxStyle descriptionOnly;
    descriptionOnly.setDescription("Solo");
    EXPECT_EQ(descriptionOnly.GetHeight(300, host), lineHeight("Solo") + 10) << "a description keeps the box plain";
}

// The title becomes the background of an otherwise empty cell. The file name joins the page key
// and the object's id, here pg003 and 1_02, so two objects do not overwrite each other's picture.
TEST_F(BoxBuild, PictureTitleIsRenderedAndDrawsTheTopEdge)
{
    box().setTitle("Titolo");
    box().setTitleAsImage(true);
    // The text is measured at the content width of 200; the cell and the picture are 5 pixels
    // higher than that, so a 10 pixel line gives 15.
    const qint16 h = lineHeight("Titolo", 200);
    EXPECT_EQ(html(200), "<table class=\"QxFrame\" border=\"0\" cellpadding=\"5\" cellspacing=\"0\" width=\"100%\" height=\"100%\" >"
                         "<tr><td height=\"" + QString::number(h + 5)
                             + "\" background=\"images/pg003_1_02_tbg.gif\"></td></tr>" + CRLF
                             + "<tr><td height=\"100%\" valign=\"top\" align=\"center\">" + CRLF + CRLF + Content
                             + "</td></tr></table>");
    const QImage picture(out.file("images/pg003_1_02_tbg.gif"));
    ASSERT_FALSE(picture.isNull());
    // 200 for the content plus the 10 that GetWidth reports.
    EXPECT_EQ(picture.width(), 210) << "as wide as the box";
    EXPECT_EQ(picture.height(), h + 5);
    // The build that draws the picture also clears the flag, which the test builds further down
    // depend on.
    EXPECT_FALSE(box().ReBuildTitleImage());
}

// With a picture as title the table has no border of its own. Each cell below the picture draws
// its left and right side, and the last row adds the bottom line, whichever row that is.
TEST_F(BoxBuild, PictureTitleWithBorderLeavesTheSidesToTheCells)
{
    box().setTitle("Titolo");
    box().setTitleAsImage(true);
    box().setBorderWidth(1);
    box().setDescription("Nota");
    // 0 puts the description above, so the content row is the last one and closes the box.
    box().setDescriptionAlign(0);
    const QString sides = "border-left: 1px solid #C6C6C6; border-right: 1px solid #C6C6C6;";
    const QString built = html();
    EXPECT_TRUE(built.startsWith(
        "<table class=\"QxFrame\" border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\" height=\"100%\" ><tr><td height="));
    EXPECT_TRUE(built.contains("<tr><td style=\"" + sides + "\"><div style=")) << built.toStdString();
    EXPECT_TRUE(built.contains("<tr><td height=\"100%\" valign=\"top\" align=\"center\" style=\"" + sides
                               + " border-bottom: 1px solid #C6C6C6\">"))
        << built.toStdString();

    // Now the description is below and takes over the bottom line.
    box().setDescriptionAlign(1);
    const QString below = html();
    // The closing quote straight after the sides proves that the content cell no longer has a
    // bottom line.
    EXPECT_TRUE(below.contains("align=\"center\" style=\"" + sides + "\">")) << below.toStdString();
    EXPECT_TRUE(below.contains("<tr><td style=\"" + sides + " border-bottom: 1px solid #C6C6C6\"><div"))
        << below.toStdString();

    box().setBorderWidth(0);
    EXPECT_FALSE(html().contains("solid")) << "no border: neither table style nor side borders";
}

// In a test build the flag decides whether the picture is drawn, not whether the file exists. Each
// step deletes or restores the file to tell the two apart.
TEST_F(BoxBuild, TestBuildKeepsAnUnchangedTitlePicture)
{
    box().setTitle("Titolo");
    box().setTitleAsImage(true);
    const QString picture = out.file("images/pg003_1_02_tbg.gif");
    site.setBuildTest(true);
    html();
    // Also proves that the first build wrote the picture, since removing a missing file fails.
    ASSERT_TRUE(QFile::remove(picture));
    html();
    EXPECT_FALSE(QFile::exists(picture)) << "a test build uses the picture an earlier build left";
    // Asks for one more drawing; the build that follows clears the flag again.
    box().setReBuildTitleImage(true);
    html();
    EXPECT_TRUE(QFile::exists(picture));
    // The flag is clear at this point, so a picture that comes back below can only be due to the
    // export build.
    ASSERT_TRUE(QFile::remove(picture));
    site.setBuildTest(false);
    html();
    EXPECT_TRUE(QFile::exists(picture)) << "an export build renders every picture";
}

// The object's id becomes part of the picture's file name. An id that climbs out of the folder
// must end the build with an AppError.
TEST_F(BoxBuild, TitlePictureNamesCannotLeaveTheSite)
{
    FakePageObject hostile(ObjKind::Image, QStringLiteral("../../x"));
    hostile.setPage(image.Page());
    hostile.Aspect()->setTitle("T");
    // A title drawn as a picture is what brings the id into a file name here.
    hostile.Aspect()->setTitleAsImage(true);
    EXPECT_THROW(hostile.Aspect()->Build_HTML(hostile, 100, host, context), AppError);
}

TEST(Box, FontsBelongToTheBox)
{
    BoxStyle box;
    EXPECT_EQ(box.TitleFont().name, "Tahoma");
    EXPECT_EQ(box.TitleFont().size, 8);
    Font other;
    other.name = "Verdana";
    other.size = 20;
    other.bold = true;
    // Size and weight stay at the box's own values. To change those, write through the reference
    // that TitleFont() returns, as sampleBox does.
    box.setTitleFont(other);
    EXPECT_EQ(box.TitleFont().name, "Verdana");
    EXPECT_EQ(box.TitleFont().size, 8) << "writing a font copies only its name";
    EXPECT_FALSE(box.TitleFont().bold);

    box.DescriptionFont().italic = true;
    box.DescriptionFont().underline = true;
    BoxStyle copy;
    copy.CopyProperties(box);
    EXPECT_EQ(copy.DescriptionFont(), box.DescriptionFont());
    // Changed after the copy was made: if the two boxes shared a font, the copy would now say
    // Arial as well.
    box.DescriptionFont().name = "Arial";
    EXPECT_EQ(copy.DescriptionFont().name, "Tahoma") << "the copy has fonts of its own";
}

namespace {

// A box in which every setting differs from its default, so a field lost in writing, reading or
// copying shows up as a difference. The colours are all distinct as well, which exposes two
// swapped fields. The fractional font sizes are there to show what the record does with them.
BoxStyle sampleBox()
{
    BoxStyle box;
    box.setBackColor(0x010203);
    box.setBorderColor(0x040506);
    box.setBorderWidth(3);
    box.setTitle("Titolo");
    box.TitleFont() = Font{"Verdana", 8.25, true, false};
    box.setTitleBackColor(NoColor);
    box.setTitleForeColor(0x0A0B0C);
    box.setTitleAlign(2);
    box.setTitleAsImage(true);
    box.setTitleShape(4);
    box.setTitleStyle(5);
    box.setTitleBorder(2);
    box.setTitleLight(7);
    box.setDescription("Descrizione");
    box.DescriptionFont() = Font{"Arial", 10.5, false, true};
    box.setDescriptionColor(0x0D0E0F);
    box.setDescriptionAlign(6);
    box.setAlignHorizontal(3);
    box.setAlignVertical(2);
    box.setReBuildTitleImage(false);
    return box;
}

// Compares everything except the rebuild flag, which a copy keeps and a record does not; the
// callers check it themselves.
void expectSameBox(const BoxStyle &a, const BoxStyle &b)
{
    EXPECT_EQ(a.BackColor(), b.BackColor());
    EXPECT_EQ(a.BorderColor(), b.BorderColor());
    EXPECT_EQ(a.BorderWidth(), b.BorderWidth());
    EXPECT_EQ(a.Title(), b.Title());
    EXPECT_EQ(a.TitleFont(), b.TitleFont());
    EXPECT_EQ(a.TitleBackColor(), b.TitleBackColor());
    EXPECT_EQ(a.TitleForeColor(), b.TitleForeColor());
    EXPECT_EQ(a.TitleAlign(), b.TitleAlign());
    EXPECT_EQ(a.TitleAsImage(), b.TitleAsImage());
    EXPECT_EQ(a.TitleShape(), b.TitleShape());
    EXPECT_EQ(a.TitleStyle(), b.TitleStyle());
    EXPECT_EQ(a.TitleBorder(), b.TitleBorder());
    EXPECT_EQ(a.TitleLight(), b.TitleLight());
    EXPECT_EQ(a.Description(), b.Description());
    EXPECT_EQ(a.DescriptionFont(), b.DescriptionFont());
    EXPECT_EQ(a.DescriptionColor(), b.DescriptionColor());
    EXPECT_EQ(a.DescriptionAlign(), b.DescriptionAlign());
    EXPECT_EQ(a.AlignHorizontal(), b.AlignHorizontal());
    EXPECT_EQ(a.AlignVertical(), b.AlignVertical());
}

} // namespace

// The record stores whole font sizes, so 8.25 comes back as 8 and 10.5 as 10, while CopyProperties
// keeps the fractions.
TEST(BoxRecord, RoundTripsEveryFieldButTheRebuildFlag)
{
    const BoxStyle written = sampleBox();
    ByteWriter file;
    written.PutInFile(file);
    ByteReader reader(file.bytes());
    BoxStyle read;
    read.GetFromFile(reader);
    // The reader must use up exactly the bytes that were written; anything left over would shift
    // whatever follows the box in a larger file.
    EXPECT_TRUE(reader.atEnd());
    BoxStyle expected = sampleBox();
    expected.TitleFont().size = 8;
    expected.DescriptionFont().size = 10;
    expectSameBox(read, expected);
    EXPECT_TRUE(read.ReBuildTitleImage()) << "not stored";

    BoxStyle copy;
    copy.CopyProperties(written);
    expectSameBox(copy, written);
    EXPECT_FALSE(copy.ReBuildTitleImage()) << "a copy takes the flag";
}

// Spells out the record of a default box by hand. The round trip would still pass if writer and
// reader changed together, but existing files would no longer load; this comparison catches that.
TEST(BoxRecord, FieldOrderOfTheCurrentLayout)
{
    BoxStyle box;
    ByteWriter file;
    box.PutInFile(file);
    ByteWriter expected;
    // Background, border colour and border width come first, then the title's text and font.
    expected.writeUInt32(NoColor);
    expected.writeUInt32(0xC6C6C6);
    expected.writeInt16(0);
    PutString(expected, "");
    PutFontRecord(expected, box.TitleFont());
    expected.writeUInt32(0);
    expected.writeUInt32(0xFFFFFF);
    expected.writeInt16(0);
    expected.writeBool16(false);
    // The shape, style, border and light of the picture title, all 0 by default.
    for (int i = 0; i < 4; ++i)
        expected.writeInt16(0);
    PutString(expected, "");
    PutFontRecord(expected, box.DescriptionFont());
    expected.writeUInt32(0);
    // Description alignment and horizontal alignment both default to 1, the vertical one to 0.
    expected.writeInt16(1);
    expected.writeInt16(1);
    expected.writeInt16(0);
    EXPECT_EQ(file.bytes().toHex(), expected.bytes().toHex());
}

// A width of 9 comes back as 5 and -3 as 0. The range matters because the padding is 5 minus the
// border and would fall below zero with a wider one.
TEST(BoxRecord, BorderWidthFromAFileIsClamped)
{
    for (const auto &[stored, kept] : {std::pair<qint16, qint16>{9, 5}, {5, 5}, {0, 0}, {-3, 0}}) {
        BoxStyle box = sampleBox();
        box.setBorderWidth(stored);
        ByteWriter file;
        box.PutInFile(file);
        ByteReader reader(file.bytes());
        BoxStyle read;
        read.GetFromFile(reader);
        EXPECT_EQ(read.BorderWidth(), kept) << stored;
    }
}

namespace {

// Writes the older record by hand. Each background colour has a flag in front of it that says
// whether it applies, and there are no fields for a picture title or a description.
QByteArray previousLayoutRecord(qint16 backFlag, qint16 titleBackFlag, qint16 titleAlign, qint16 borderWidth = 2)
{
    ByteWriter file;
    file.writeInt16(backFlag);
    file.writeUInt32(0x112233);
    file.writeUInt32(0x445566);
    file.writeInt16(borderWidth);
    PutString(file, "Vecchio");
    PutFontRecord(file, Font{"Arial", 12, true, true});
    file.writeInt16(titleBackFlag);
    file.writeUInt32(0x778899);
    file.writeUInt32(0xAABBCC);
    file.writeInt16(titleAlign);
    return file.take();
}

} // namespace

// A flag of 0 turns the colour that follows it into NoColor, and both -1 and 1 keep it. A title
// alignment of 4 is read as 1 and -4 as -1, so the sign survives, and a border of 7 is cut to 5.
TEST(BoxRecord, PreviousLayout)
{
    struct Case
    {
        qint16 backFlag, titleBackFlag, titleAlign, borderWidth;
        Colour back, titleBack;
        qint16 align, width;
    };
    const Case cases[] = {
        {-1, -1, 1, 2, 0x112233, 0x778899, 1, 2},
        {0, 0, 4, 2, NoColor, NoColor, 1, 2},
        {1, 0, -4, 7, 0x112233, NoColor, -1, 5},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = previousLayoutRecord(c.backFlag, c.titleBackFlag, c.titleAlign, c.borderWidth);
        ByteReader reader(bytes);
        BoxStyle box;
        box.GetFromFile_v3(reader);
        // The colour is read even when its flag is 0; skipping it would leave bytes over here.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(box.BackColor(), c.back);
        EXPECT_EQ(box.BorderColor(), 0x445566u);
        EXPECT_EQ(box.BorderWidth(), c.width);
        EXPECT_EQ(box.Title(), "Vecchio");
        EXPECT_EQ(box.TitleFont().name, "Arial");
        EXPECT_TRUE(box.TitleFont().italic);
        EXPECT_EQ(box.TitleBackColor(), c.titleBack);
        EXPECT_EQ(box.TitleForeColor(), 0xAABBCCu);
        EXPECT_EQ(box.TitleAlign(), c.align) << c.titleAlign;
        // From here on, the settings that this record does not hold must have their defaults.
        EXPECT_FALSE(box.TitleAsImage());
        EXPECT_EQ(box.DescriptionAlign(), 1);
        EXPECT_EQ(box.DescriptionFont().name, "Tahoma");
        EXPECT_TRUE(box.ReBuildTitleImage());
    }
}

// Compares the layout's arithmetic with a real browser: the table's height in Chromium against
// GetHeight plus the known height of the content.
TEST_F(BoxBuild, BrowserGivesTheBoxTheHeightTheLayoutReserves)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    const qint16 width = 300;
    const int contentHeight = 60;
    // An empty block of fixed height, so the content adds exactly 60 pixels whatever the fonts.
    image.setContent(QStringLiteral("<div style=\"height:%1px\"></div>").arg(contentHeight));
    box().setBackColor(RGBColour(0xEE, 0xEE, 0xEE));
    box().setTitle("Titolo della casella");
    box().setDescription("Una descrizione un poco pi&ugrave; lunga che va a capo su diverse righe nella casella");
    const int reserved = box().GetHeight(width, host) + contentHeight;

    // The box stands in a cell of its own, as on a page's grid, as wide as
    // the content plus the frame; the page script reports what the browser made of it.
    QFile blank(QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html"));
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    QString page = QString::fromLatin1(blank.readAll());
    // The outer block is 300 + 10 = 310 pixels wide, the content plus the frame. The description
    // is below by default, so row 0 is the title and row 1 the content, and the script reports the
    // height of the table and of row 1.
    page.replace("<body></body>",
                 QStringLiteral("<body><table cellpadding=\"0\" cellspacing=\"0\"><tr><td><div id=\"cell\" style=\"width:%1px\">")
                         .arg(width + box().GetWidth())
                     + html(width)
                     + "</div></td></tr></table><script>var t=document.getElementById('cell').firstChild;"
                       "var r=t.rows;document.body.setAttribute('data-result',t.offsetHeight+','+r[1].offsetHeight);"
                       "</script></body>");
    // The accented letter is written as an entity, so the page fits into Latin-1.
    const QString path = out.write("box.html", page.toLatin1());
    QString error;
    // The DOM comes back after the script has run, so its figures can be read from the body's
    // attribute.
    const QString dom = HeadlessChromium::dumpDom(path, &error);
    const auto m = QRegularExpression("data-result=\"([0-9]+),([0-9]+)\"").match(dom);
    ASSERT_TRUE(m.hasMatch()) << error.toStdString() << dom.left(300).toStdString();
    const int browserHeight = m.captured(1).toInt();
    const int contentRow = m.captured(2).toInt();
    // 60 for the content and 5 of padding above and below make 70.
    EXPECT_EQ(contentRow, contentHeight + box().GetWidth()) << "the content cell holds the content and its padding";
    // 5 per cent of the height, but never less than 3 pixels: a box 140 high may differ by 7. The
    // share takes over above 60 pixels.
    const double tolerance = std::max(3.0, 0.05 * browserHeight);
    EXPECT_LE(std::abs(browserHeight - reserved), tolerance)
        << "Chromium " << browserHeight << ", GetHeight + content " << reserved;
}
