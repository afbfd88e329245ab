/*
 * Tests the box style editor on its own, without the program's window: SetData() loads a box, the
 * test works the widgets, and GetData() stores the result in the box. The first half follows the
 * values: what loading shows, what Ok stores, and how the widgets act on each other. The second
 * half reads the preview pixel by pixel and compares the title picture with the file the build
 * writes. Where a test needs an untouched load for each case, it makes a fresh editor on the same
 * box and render host.
 */
#include "BoxStyleEditor.h"

#include "BoxStyle.h"
#include "BuildContext.h"
#include "Button3DWidget.h"
#include "ColorButton.h"
#include "EditedObject.h"
#include "FakePageObject.h"
#include "FontChoosing.h"
#include "NumberBar.h"
#include "Page.h"
#include "PreviewPicture.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RenderHost.h"
#include "Site.h"
#include "StyleEditorTesting.h"
#include "StyleText.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace StyleEditorTesting;

namespace {

// The colour of an empty preview. Its three channels are equal, so the value is the same in either
// byte order.
constexpr Colour EditorBack = 0x00F8F8F8;
const Colour BoxRed = RGBColour(255, 0, 0);
const Colour BoxNavy = RGBColour(20, 40, 120);
const Colour BoxGold = RGBColour(230, 190, 40);

// The editor on the box of an image object of page "pg003", with the render
// host the build of that box uses.
class BoxStyleEditorTest : public ::testing::Test
{
protected:
    // The page's key and the object's key "1_02" come back in the name of the picture file that
    // built() reads, so they have to change together with it.
    BoxStyleEditorTest()
    {
        page.setKey(QStringLiteral("pg003"));
        page.setSite(&site);
        object.setPage(&page);
        object.setContent(QStringLiteral("<p>contenuto</p>"));
        editor.resize(649, 462);
    }

    BoxStyle &box() { return *object.Aspect(); }
    void open() { editor.SetData(EditedObject::BoxOf(object)); }
    void ok() { editor.GetData(EditedObject::BoxOf(object)); }
    const QImage &picture() { return editor.preview().image(); }
    int lineHeight(const Font &font) { return StyleEditorTesting::lineHeight(host, font); }

    // The editor is the last member and therefore the first to be destroyed, while the host it was
    // given, the object and the prompter still exist.
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RenderHost host;
    Site site;
    Page page;
    FakePageObject object{1, QStringLiteral("1_02")};
    BoxStyleEditor editor{&host};
};

} // namespace

// ------------------------------------------------------------------ loading

TEST_F(BoxStyleEditorTest, FillsItsListsWithNumberedItalianEntries)
{
    EXPECT_EQ(editor.titleAlignList().count(), 3);
    EXPECT_EQ(editor.titleAlignList().itemText(1), QStringLiteral("2 - Centro"));
    ASSERT_EQ(editor.shapeList().count(), 7);
    // The shape numbers a box stores, in the order of the list. They are neither the entry's
    // position nor the number in its text: the entry at position 6 reads "7 - ..." and stands for
    // 17.
    const QList<int> codes{0, 2, 6, 8, 11, 15, 17};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(editor.shapeList().itemData(i).toInt(), codes[i]);
    EXPECT_EQ(editor.shapeList().itemText(6), QStringLiteral("7 - Rettangolo tagliato alto destra"));
    EXPECT_EQ(editor.styleList().itemText(8), QStringLiteral("9 - Neon"));
    EXPECT_EQ(editor.borderList().itemText(3), QStringLiteral("4 - Incavato semplice"));
    ASSERT_EQ(editor.lightList().count(), 9);
    EXPECT_EQ(editor.lightList().itemText(0), QStringLiteral("1 - Alto - Sinistra"));
    EXPECT_EQ(editor.lightList().itemText(4), QStringLiteral("5 - Basso - Destra"));
    EXPECT_EQ(editor.lightList().itemText(8), QStringLiteral("9 - Centro"));
    EXPECT_EQ(editor.alignList(1).itemText(1), QStringLiteral("2 - Basso"));
    EXPECT_EQ(editor.shownPanel(), 0);
    EXPECT_TRUE(editor.panel(1).isHidden());
    EXPECT_TRUE(editor.panelButton(0).Value());
}

TEST_F(BoxStyleEditorTest, OkWithoutChangesKeepsEveryValueAndAsksForANewTitlePicture)
{
    box().setBackColor(BoxGold);
    box().setBorderColor(BoxNavy);
    box().setBorderWidth(4);
    box().setTitle(QStringLiteral("Le nostre offerte"));
    // The font boxes below show this 10.5 as 10 and the description's 8.25 as 8. The fraction is
    // kept only if Ok does not take the size from the shown text.
    box().TitleFont() = fontOf("Verdana", 10.5, true);
    box().TitleFont().italic = true;
    box().setTitleBackColor(BoxRed);
    box().setTitleForeColor(BoxGold);
    box().setTitleAlign(2);
    box().setTitleAsImage(true);
    box().setTitleShape(15);
    box().setTitleStyle(6);
    box().setTitleBorder(3);
    box().setTitleLight(8);
    // Both kinds of line break on purpose. QPlainTextEdit gives its text back with bare line
    // feeds, so the \r\n survives only if Ok does not simply store what the box returns.
    box().setDescription(QStringLiteral("Prima riga\r\nseconda riga\nterza"));
    box().DescriptionFont() = fontOf("Arial", 8.25);
    box().setDescriptionColor(BoxNavy);
    box().setDescriptionAlign(4);
    box().setAlignHorizontal(2);
    box().setAlignVertical(1);
    box().setReBuildTitleImage(false);
    // A separate copy to compare with, because Ok writes into box() itself.
    BoxStyle before;
    before.CopyProperties(box());

    open();
    EXPECT_EQ(editor.titleFontBox().text(), QStringLiteral("Verdana, 10"));
    EXPECT_EQ(editor.descriptionFontBox().text(), QStringLiteral("Arial, 8"));
    ok();

    before.setReBuildTitleImage(true);
    EXPECT_EQ(box().BackColor(), before.BackColor());
    EXPECT_EQ(box().BorderColor(), before.BorderColor());
    EXPECT_EQ(box().BorderWidth(), before.BorderWidth());
    EXPECT_EQ(box().Title(), before.Title());
    EXPECT_EQ(box().TitleFont(), before.TitleFont()) << "size, bold and italic stay";
    EXPECT_EQ(box().TitleBackColor(), before.TitleBackColor());
    EXPECT_EQ(box().TitleForeColor(), before.TitleForeColor());
    EXPECT_EQ(box().TitleAlign(), before.TitleAlign());
    EXPECT_EQ(box().TitleAsImage(), before.TitleAsImage());
    EXPECT_EQ(box().TitleShape(), before.TitleShape());
    EXPECT_EQ(box().TitleStyle(), before.TitleStyle());
    EXPECT_EQ(box().TitleBorder(), before.TitleBorder());
    EXPECT_EQ(box().TitleLight(), before.TitleLight());
    EXPECT_EQ(box().Description(), before.Description()) << "line breaks as they were stored";
    EXPECT_EQ(box().DescriptionFont(), before.DescriptionFont());
    EXPECT_EQ(box().DescriptionColor(), before.DescriptionColor());
    EXPECT_EQ(box().DescriptionAlign(), before.DescriptionAlign());
    EXPECT_EQ(box().AlignHorizontal(), before.AlignHorizontal());
    EXPECT_EQ(box().AlignVertical(), before.AlignVertical());
    EXPECT_TRUE(box().ReBuildTitleImage());
}

TEST_F(BoxStyleEditorTest, NothingReachesTheBoxBeforeOk)
{
    box().setTitle(QStringLiteral("Prima"));
    open();
    // setText() does not send editingFinished, so this stands for a title typed without leaving
    // the box; Ok has to read the text itself.
    editor.titleBox().setText(QStringLiteral("Dopo"));
    editor.borderWidthBar().setValue(3);
    editor.styleList().setCurrentIndex(4);
    EXPECT_EQ(box().Title(), QStringLiteral("Prima"));
    EXPECT_EQ(box().BorderWidth(), 0);
    EXPECT_FALSE(box().TitleAsImage());
    // Typed and never left: still stored.
    ok();
    EXPECT_EQ(box().Title(), QStringLiteral("Dopo"));
    EXPECT_EQ(box().BorderWidth(), 3);
    EXPECT_TRUE(box().TitleAsImage()) << "choosing a look asks for the picture";
    EXPECT_EQ(box().TitleStyle(), 4);
}

TEST_F(BoxStyleEditorTest, StoredValuesOutsideWhatTheEditorOffersAreHeldToIt)
{
    // The seven stored values come first, then the seven expected after loading and Ok, in the
    // same order. The rows below are filled in by position, so a new field needs its place in both
    // halves.
    struct Case
    {
        const char *name;
        qint16 borderWidth, shape, style, border, light, titleAlign, descriptionAlign;
        qint16 wantBorderWidth, wantShape, wantStyle, wantBorder, wantLight, wantTitleAlign, wantDescriptionAlign;
    };
    // Numbers beyond a range go to its nearest end: a border width of 9 becomes 5, a style of 12
    // becomes 8 and a light of -1 becomes 0. Shapes differ: one that is not in the list becomes 0,
    // be it 23, -1 or the 1 of the last row, which lies between two offered shapes.
    const Case cases[] = {
        {"too large", 9, 23, 12, 7, 30, 3, 7, 5, 0, 8, 3, 8, 2, 5},
        {"negative", -2, -1, -4, -1, -1, -1, -3, 0, 0, 0, 0, 0, 0, 0},
        {"a shape the titles do not offer", 2, 1, 1, 1, 1, 1, 1, 2, 0, 1, 1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        BoxStyle stored;
        stored.setBorderWidth(c.borderWidth);
        stored.setTitleShape(c.shape);
        stored.setTitleStyle(c.style);
        stored.setTitleBorder(c.border);
        stored.setTitleLight(c.light);
        stored.setTitleAlign(c.titleAlign);
        stored.setDescriptionAlign(c.descriptionAlign);
        // Copies a whole style, so nothing of the previous case is left in the box.
        box().CopyProperties(stored);
        BoxStyleEditor fresh(&host);
        fresh.SetData(EditedObject::BoxOf(object));
        fresh.GetData(EditedObject::BoxOf(object));
        EXPECT_EQ(fresh.borderWidthBox().text(), QString::number(c.wantBorderWidth)) << c.name;
        EXPECT_EQ(box().BorderWidth(), c.wantBorderWidth) << c.name;
        EXPECT_EQ(box().TitleShape(), c.wantShape) << c.name;
        EXPECT_EQ(box().TitleStyle(), c.wantStyle) << c.name;
        EXPECT_EQ(box().TitleBorder(), c.wantBorder) << c.name;
        EXPECT_EQ(box().TitleLight(), c.wantLight) << c.name;
        EXPECT_EQ(box().TitleAlign(), c.wantTitleAlign) << c.name;
        EXPECT_EQ(box().DescriptionAlign(), c.wantDescriptionAlign) << c.name;
    }
}

// ----------------------------------------------------- the description align

TEST_F(BoxStyleEditorTest, DescriptionAlignPacksTheTwoLists)
{
    // Loading: \ 2 is the horizontal entry, Mod 2 the vertical one.
    for (qint16 stored = 0; stored <= 5; ++stored) {
        // For example 5 gives 5 / 2 = 2 and 5 % 2 = 1, the third horizontal and the second
        // vertical entry.
        box().setDescriptionAlign(stored);
        BoxStyleEditor fresh(&host);
        fresh.SetData(EditedObject::BoxOf(object));
        EXPECT_EQ(fresh.alignList(0).currentIndex(), stored / 2) << stored;
        EXPECT_EQ(fresh.alignList(1).currentIndex(), stored % 2) << stored;
    }
    // Choosing: horizontal × 2 + vertical.
    struct Choice
    {
        int horizontal, vertical;
        qint16 stored;
    };
    for (const Choice &c : {Choice{1, 0, 2}, Choice{0, 1, 1}, Choice{2, 1, 5}, Choice{2, 0, 4}, Choice{0, 0, 0}}) {
        // Starting from 5 puts the lists on 2 and 1. The choice 0,0 then has to move both, and 2,0
        // only the vertical one: 2 × 2 + 0 = 4.
        box().setDescriptionAlign(5);
        BoxStyleEditor fresh(&host);
        fresh.SetData(EditedObject::BoxOf(object));
        fresh.alignList(0).setCurrentIndex(c.horizontal);
        fresh.alignList(1).setCurrentIndex(c.vertical);
        fresh.GetData(EditedObject::BoxOf(object));
        EXPECT_EQ(box().DescriptionAlign(), c.stored) << c.horizontal << "," << c.vertical;
    }
}

// ------------------------------------------------------------ no colour

TEST_F(BoxStyleEditorTest, ATitlePictureHasNoNoColourBackground)
{
    // The steps build on each other: the colour that one step leaves on the button is where the
    // next one starts.
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleBackColor(NoColor);
    open();
    bool offered = false;
    scriptNoColour(prompter, &offered);
    editor.titleBackColorButton().click();
    EXPECT_TRUE(offered) << "a text title may have no background";
    EXPECT_EQ(editor.titleBackColorButton().BackColor(), NoColor);

    editor.backImageBox().setChecked(true);
    EXPECT_EQ(editor.titleBackColorButton().BackColor(), RGBColour(255, 255, 255)) << "no colour turns white";
    // offered still holds true from the first picker, so the false expected below cannot be left
    // over from it.
    scriptNoColour(prompter, &offered);
    editor.titleBackColorButton().click();
    EXPECT_FALSE(offered) << "the picture's picker withholds no colour";
    EXPECT_EQ(editor.titleBackColorButton().BackColor(), RGBColour(255, 255, 255));

    // Unticking brings back the right to choose no colour, not the choice itself. It has to be
    // picked once more, and that second pick is what Ok stores at the end.
    editor.backImageBox().setChecked(false);
    EXPECT_EQ(editor.titleBackColorButton().BackColor(), RGBColour(255, 255, 255)) << "unticking leaves it white";
    scriptNoColour(prompter, &offered);
    editor.titleBackColorButton().click();
    EXPECT_TRUE(offered);
    ok();
    EXPECT_EQ(box().TitleBackColor(), NoColor);
}

TEST_F(BoxStyleEditorTest, ALoadedTitlePictureWithoutBackgroundIsShownAndStoredWhite)
{
    // An exception to the rule that Ok without changes keeps every value: a title picture stored
    // without a background is turned white on loading, and Ok writes that white into the box.
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleAsImage(true);
    box().setTitleBackColor(NoColor);
    open();
    EXPECT_EQ(editor.titleBackColorButton().BackColor(), RGBColour(255, 255, 255));
    ok();
    EXPECT_EQ(box().TitleBackColor(), RGBColour(255, 255, 255));
}

TEST_F(BoxStyleEditorTest, OnlyTheBackgroundOffersNoColourAmongTheBoxColours)
{
    open();
    struct Button
    {
        ColorButton *button;
        bool offered;
    };
    // The title's background button is not among them, because what it offers depends on the
    // picture tick, as tested above.
    for (const Button &b : {Button{&editor.backColorButton(), true}, Button{&editor.borderColorButton(), false},
                            Button{&editor.titleForeColorButton(), false},
                            Button{&editor.descriptionColorButton(), false}}) {
        // Starts as the opposite of what is expected, so a button whose picker never opens fails
        // the check instead of passing by chance.
        bool offered = !b.offered;
        scriptNoColour(prompter, &offered);
        b.button->click();
        EXPECT_EQ(offered, b.offered) << b.button->objectName().toStdString();
    }
}

// --------------------------------------------------------- choices and fonts

TEST_F(BoxStyleEditorTest, ChoosingHowTheTitlePictureLooksTicksThePictureButLoadingDoesNot)
{
    // Values that put the lists on entries 3, 3, 2 and 5 (shape 8 is the fourth code). Loading
    // therefore has to move each list, and the choice of entry 1 below is a real change; Qt sends
    // no currentIndexChanged for an entry that is already current.
    box().setTitleShape(8);
    box().setTitleStyle(3);
    box().setTitleBorder(2);
    box().setTitleLight(5);
    for (int list = 0; list < 4; ++list) {
        // A fresh editor for each list, since the tick set by one list would hide a failure of the
        // next.
        BoxStyleEditor fresh(&host);
        fresh.SetData(EditedObject::BoxOf(object));
        EXPECT_FALSE(fresh.backImageBox().isChecked()) << "loading chooses nothing";
        QComboBox *lists[] = {&fresh.shapeList(), &fresh.styleList(), &fresh.borderList(), &fresh.lightList()};
        lists[list]->setCurrentIndex(1);
        EXPECT_TRUE(fresh.backImageBox().isChecked()) << list;
    }
}

TEST_F(BoxStyleEditorTest, TheFontDialogChangesTheWorkingCopysFontInPlace)
{
    box().setTitle(QStringLiteral("Titolo"));
    box().TitleFont() = fontOf("Tahoma", 8);
    box().TitleFont().underline = true;
    open();
    // This font is not underlined, so the underline found after Ok can only be the stored one: the
    // dialog's name, size and bold are written into the font and its other fields are left alone.
    QFont chosen(QStringLiteral("Verdana"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    FontChoosing::ScriptChoice(prompter, chosen);
    editor.titleFontButton().click();
    EXPECT_EQ(editor.titleFontBox().text(), QStringLiteral("Verdana, 12"));
    // The description's font was not set in this test, so the "Tahoma, 8" below is its default,
    // the same before and after the cancelled dialog.
    FontChoosing::ScriptCancelled(prompter);
    editor.descriptionFontButton().click();
    EXPECT_EQ(editor.descriptionFontBox().text(), QStringLiteral("Tahoma, 8")) << "a cancelled dialog changes nothing";
    ok();
    EXPECT_EQ(box().TitleFont().name, QStringLiteral("Verdana"));
    EXPECT_EQ(box().TitleFont().size, 12);
    EXPECT_TRUE(box().TitleFont().bold);
    EXPECT_TRUE(box().TitleFont().underline) << "what the dialog does not show stays";
}

TEST_F(BoxStyleEditorTest, TitleAndDescriptionRefuseMarkupCharacters)
{
    open();
    editor.show();
    editor.titleBox().setFocus();
    // The two angle brackets, the quote and the backslash are dropped while the slash stays,
    // leaving "abc/de".
    QTest::keyClicks(&editor.titleBox(), QStringLiteral("a<b>\"c/d\\e"));
    EXPECT_EQ(editor.titleBox().text(), QStringLiteral("abc/de"));
    editor.descriptionBox().setFocus();
    QTest::keyClicks(&editor.descriptionBox(), QStringLiteral("x<y>"));
    // Inserted in one piece and not typed, so the description has to filter every way text gets
    // in, not just key presses.
    editor.descriptionBox().insertPlainText(QStringLiteral("\"z/"));
    EXPECT_EQ(editor.descriptionBox().toPlainText(), QStringLiteral("xyz/"));
    EXPECT_EQ(editor.titleBox().maxLength(), 1024);
    // QPlainTextEdit has no length limit of its own, unlike the title's QLineEdit. The 4
    // characters already there and 1100 more would make 1104, and the editor has to cut them to
    // 1024.
    editor.descriptionBox().insertPlainText(QString(1100, QLatin1Char('w')));
    EXPECT_EQ(editor.descriptionBox().toPlainText().size(), 1024);
}

TEST_F(BoxStyleEditorTest, TabsShowTheirPanelsAndTheirExplanations)
{
    open();
    editor.show();
    clickAt(editor.panelButton(1), editor.panelButton(1).rect().center());
    EXPECT_EQ(editor.shownPanel(), 1);
    EXPECT_FALSE(editor.panel(1).isHidden());
    EXPECT_TRUE(editor.panel(0).isHidden());
    EXPECT_FALSE(editor.panelButton(0).Value());
    // The general explanation goes with panel 0 only; panel 1 has its own in lblPanel1. isHidden()
    // is asked because it tells whether the widget itself was hidden, whatever its parents are.
    EXPECT_TRUE(editor.explanationLabel().isHidden());
    EXPECT_EQ(editor.findChild<QLabel *>(QStringLiteral("lblPanel1"))->text(), GetResText(6171));
    EXPECT_FALSE(editor.preview().isHidden()) << "the picture stands in front of both panels";
    clickAt(editor.panelButton(0), editor.panelButton(0).rect().center());
    EXPECT_EQ(editor.shownPanel(), 0);
    EXPECT_FALSE(editor.explanationLabel().isHidden());
    EXPECT_TRUE(editor.panel(1).isHidden());
}

// ------------------------------------------------------------- the picture

TEST_F(BoxStyleEditorTest, ANewBoxShowsAnEmptyPictureInTheEditorsColour)
{
    open();
    const QImage &shown = picture();
    ASSERT_EQ(shown.size(), QSize(229, 129));
    // ASSERT leaves the test at the first wrong pixel; with EXPECT a wrong background could report
    // all 29541 of them.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(pixelColour(shown, x, y), EditorBack) << x << "," << y;
    EXPECT_TRUE(editor.titleButton().isHidden());
}

TEST_F(BoxStyleEditorTest, ABorderIsAsManyOnePixelRingsAsItIsWide)
{
    box().setBorderWidth(3);
    box().setBorderColor(BoxRed);
    box().setBackColor(BoxGold);
    open();
    const QImage &shown = picture();
    // The picture is 229 by 129, so its last column is 228 and its last row 128. Ring 2, for
    // instance, lies in columns 2 and 226 and in rows 2 and 126.
    for (int ring = 0; ring < 3; ++ring) {
        EXPECT_EQ(pixelColour(shown, ring, 60), BoxRed) << ring;
        EXPECT_EQ(pixelColour(shown, 228 - ring, 60), BoxRed) << ring;
        EXPECT_EQ(pixelColour(shown, 100, ring), BoxRed) << ring;
        EXPECT_EQ(pixelColour(shown, 100, 128 - ring), BoxRed) << ring;
    }
    // The first pixel inside the three rings on the left, and below it the first one inside them
    // at the bottom: 128 - 3 = 125.
    EXPECT_EQ(pixelColour(shown, 3, 60), BoxGold);
    EXPECT_EQ(pixelColour(shown, 100, 125), BoxGold);
}

TEST_F(BoxStyleEditorTest, UnderATitlePictureTheRingsStartBehindItsLowerEdge)
{
    box().setBorderWidth(3);
    box().setBorderColor(BoxRed);
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleAsImage(true);
    box().setTitleBackColor(BoxNavy);
    open();
    const int tx = lineHeight(box().TitleFont());
    ASSERT_GT(tx, 0);
    const Button3DWidget &title = editor.titleButton();
    // The editor is not shown in this test, so isVisible() is false for its children; what counts
    // is that the button was not hidden itself.
    EXPECT_TRUE(title.isVisible() || !title.isHidden());
    EXPECT_EQ(title.geometry(), QRect(0, 0, 229, tx + 5)) << "as wide as the picture, 5 pixels taller than a line";
    // The rings start as many rows above the title's lower edge as the border is wide. With a line
    // of 13 pixels the title covers rows 0 to 17 and the first ring runs along row 15.
    const int top = tx + 5 - 3;
    const QImage &shown = picture();
    EXPECT_EQ(pixelColour(shown, 0, top), BoxRed);
    EXPECT_EQ(pixelColour(shown, 2, top + 2), BoxRed);
    EXPECT_NE(pixelColour(shown, 0, top - 1), BoxRed) << "nothing of the border above the rings";
    EXPECT_EQ(pixelColour(shown, 228, 128), BoxRed);
}

TEST_F(BoxStyleEditorTest, ATextTitleIsABarInItsColourWithItsText)
{
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleBackColor(BoxNavy);
    box().setTitleForeColor(RGBColour(255, 255, 255));
    box().setBorderWidth(3);
    box().setBackColor(BoxGold);
    open();
    EXPECT_TRUE(editor.titleButton().isHidden());
    const QImage &shown = picture();
    const int th = lineHeight(box().TitleFont());
    // Inside the border, a line of the font and 4 pixels high.
    EXPECT_EQ(pixelColour(shown, 3, 3), BoxNavy);
    EXPECT_EQ(pixelColour(shown, 225, 3), BoxNavy);
    // The bar starts at row 3, right inside the border. With a line of 13 pixels its last row is
    // 20, and the gold begins at row 21.
    EXPECT_EQ(pixelColour(shown, 200, 3 + th + 4), BoxNavy) << "the whole bar, whatever the border";
    EXPECT_EQ(pixelColour(shown, 200, 3 + th + 5), BoxGold) << "the background starts below it";
    // The caption is printed in white on the bar.
    int white = 0;
    // The bar's navy has a red part of 20 and the caption's white one of 255, so a limit of 150
    // counts the letters and also the lighter pixels of their smoothed edges. The rows end with
    // the bar, because the gold below has a red part of 230 and would be counted too.
    for (int y = 3; y <= 3 + th + 4; ++y)
        for (int x = 3; x < 100; ++x)
            white += qRed(shown.pixel(x, y)) > 150 ? 1 : 0;
    EXPECT_GT(white, 10);
}

TEST_F(BoxStyleEditorTest, TheDescriptionStandsAboveOrBelowOnItsSide)
{
    box().setDescription(QStringLiteral("Nota"));
    box().setDescriptionColor(BoxRed);
    struct Case
    {
        qint16 align;
        QRect area; // where its red pixels lie
    };
    // The align is horizontal × 2 + vertical: 0 is left and top, 5 is right and bottom (2 × 2 +
    // 1), 3 is centre and bottom (1 × 2 + 1). The areas are the matching quarters of the picture
    // and, for the centre, columns 50 to 179 of the lower half.
    for (const Case &c : {Case{0, QRect(0, 0, 115, 64)}, Case{5, QRect(115, 64, 114, 65)},
                          Case{3, QRect(50, 64, 130, 65)}}) {
        box().setDescriptionAlign(c.align);
        BoxStyleEditor fresh(&host);
        fresh.SetData(EditedObject::BoxOf(object));
        const QImage &shown = fresh.preview().image();
        QRect red;
        // Joins all reddish pixels into one rectangle around them; joining with the empty one it
        // starts from gives just the pixel. The limits let smoothed edges of the letters count,
        // while the light background fails on its green part of 248.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 120)
                    red |= QRect(x, y, 1, 1);
        ASSERT_FALSE(red.isNull()) << c.align;
        EXPECT_TRUE(c.area.contains(red)) << c.align << ": " << red.x() << "," << red.y() << " " << red.width()
                                          << "x" << red.height();
    }
}

TEST_F(BoxStyleEditorTest, UnderALargeTitlePictureTheDescriptionStartsBelowIt)
{
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleAsImage(true);
    // A large font makes the title picture tall, and the align of 0 asks for the description at
    // the very top, so the two would overlap if the description did not give way.
    box().TitleFont().size = 24;
    box().setDescription(QStringLiteral("Nota"));
    box().setDescriptionColor(BoxRed);
    box().setDescriptionAlign(0);
    open();
    const QRect title = editor.titleButton().geometry();
    const QImage &shown = picture();
    // One past the last row, which stands for no red pixel found; the ASSERT after the loop
    // catches that case.
    int top = shown.height();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 120)
                top = std::min(top, y);
    ASSERT_LT(top, shown.height()) << "the description is drawn";
    EXPECT_GT(top, title.bottom()) << "not under the title picture, which ends at " << title.bottom();
}

// ----------------------------------------------- the title picture and the build

class TitlePictureBuild : public BoxStyleEditorTest
{
protected:
    // The build's output goes into a folder of the test's own, and built() reads the picture from
    // its images folder.
    TitlePictureBuild() { QDir().mkpath(out.file(QStringLiteral("images"))); }

    // The picture the build writes for the box, as read from its file.
    QImage built()
    {
        // The build's content width leaves the picture as wide as the editor's.
        box().Build_HTML(object, 229 - 10, host, context);
        // The name is made of the page's key, the object's key and "tbg". A file that is missing
        // or cannot be read gives a null image, which the test checks before it compares anything.
        return QImage(out.file(QStringLiteral("images/pg003_1_02_tbg.gif")));
    }

    // Declared before the context, which takes its path while being constructed.
    TestFolder out;
    BuildContext context{out.path(), BuildContext::Kind::Export};
};

TEST_F(TitlePictureBuild, ThePreviewIsThePictureTheBuildWrites)
{
    struct Case
    {
        qint16 shape, style, border, light, align;
        Colour back, fore, borderColour;
        Font font;
    };
    // Each of the seven shapes the list offers appears at least once, 17 twice, and between them
    // the rows use every title border, every title align and a font size with a fraction.
    const Case cases[] = {
        {0, 0, 0, 0, 0, BoxNavy, RGBColour(255, 255, 255), RGBColour(198, 198, 198), fontOf("Tahoma", 8)},
        {2, 4, 1, 1, 1, BoxGold, BoxNavy, RGBColour(255, 255, 255), fontOf("Verdana", 10, true)},
        {6, 5, 2, 3, 2, BoxRed, RGBColour(255, 255, 255), BoxNavy, fontOf("Arial", 9)},
        {8, 6, 3, 8, 1, RGBColour(40, 160, 60), RGBColour(0, 0, 0), BoxGold, fontOf("Times New Roman", 12)},
        {11, 7, 1, 5, 0, RGBColour(0, 120, 200), RGBColour(255, 255, 255), RGBColour(255, 255, 255),
         fontOf("Tahoma", 8.25)},
        {15, 8, 0, 6, 1, RGBColour(200, 0, 200), BoxGold, RGBColour(0, 0, 0), fontOf("Courier New", 10)},
        {17, 2, 2, 7, 2, RGBColour(120, 120, 120), BoxNavy, RGBColour(120, 120, 120), fontOf("Arial", 14, true)},
        {17, 3, 3, 4, 0, RGBColour(250, 250, 250), BoxRed, RGBColour(200, 220, 240), fontOf("Verdana", 8)},
    };
    for (const Case &c : cases) {
        box().setTitle(GetResText(3041));
        box().setTitleAsImage(true);
        box().setTitleShape(c.shape);
        box().setTitleStyle(c.style);
        box().setTitleBorder(c.border);
        box().setTitleLight(c.light);
        box().setTitleAlign(c.align);
        box().setTitleBackColor(c.back);
        box().setTitleForeColor(c.fore);
        box().setBorderColor(c.borderColour);
        // Varies the border with the shape without another field: 17 % 3 = 2 gives a border, 15 %
        // 3 = 0 gives none.
        box().setBorderWidth(c.shape % 3);
        box().TitleFont() = c.font;
        BoxStyleEditor fresh(&host);
        fresh.resize(649, 462);
        fresh.SetData(EditedObject::BoxOf(object));
        const QImage shown = fresh.titleButton().picture();
        // The editor's Ok is not called in between, so the preview and the build both draw from
        // the same stored box.
        const QImage written = built();
        ASSERT_FALSE(written.isNull());
        // Checked apart from the pixels, so that a failure tells a wrong size from a wrong
        // drawing.
        EXPECT_EQ(shown.size(), written.size()) << "shape " << c.shape;
        EXPECT_TRUE(shown == written) << "shape " << c.shape << " style " << c.style << " border " << c.border
                                      << " light " << c.light;
    }
}

TEST_F(BoxStyleEditorTest, EveryShapeStyleBorderAndLightIsDrawn)
{
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleAsImage(true);
    box().setTitleBackColor(BoxNavy);
    open();
    QComboBox *lists[] = {&editor.shapeList(), &editor.styleList(), &editor.borderList(), &editor.lightList()};
    // A list stays on its last entry when the next one is tried, so the styles are drawn on the
    // last shape, the borders on the last shape and style, and so on. Choosing the entry a list
    // already shows changes nothing, and the picture checked then is the one drawn before.
    for (QComboBox *list : lists) {
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            const QImage &shown = editor.titleButton().picture();
            ASSERT_FALSE(shown.isNull()) << list->objectName().toStdString() << " " << i;
            EXPECT_EQ(shown.width(), 229);
            // Only the middle is checked for being opaque, because a cut or rounded shape need not
            // fill its corners.
            EXPECT_EQ(qAlpha(shown.pixel(114, shown.height() / 2)), 255)
                << list->objectName().toStdString() << " " << i << ": the middle is the button's";
        }
    }
}

TEST_F(BoxStyleEditorTest, OnlyTitleChangesDrawTheTitlePictureAgain)
{
    box().setTitle(QStringLiteral("Titolo"));
    box().setTitleAsImage(true);
    box().setTitleBackColor(BoxNavy);
    open();
    // A copy and not a reference: QImage shares its pixels until one side changes, so this one
    // keeps the old picture when the button gets a new one.
    const QImage first = editor.titleButton().picture();
    // Set directly and not through the picker, hence the call of DrawPreview() that follows. The
    // box's background is no part of the title picture, which has to come out equal.
    editor.backColorButton().setBackColor(BoxGold);
    editor.DrawPreview(false);
    EXPECT_TRUE(editor.titleButton().picture() == first);
    // This time the colour goes through the picker, and the click alone has to bring the new title
    // picture, without a call of DrawPreview().
    scriptColour(prompter, QColor(200, 30, 30));
    editor.titleBackColorButton().click();
    EXPECT_FALSE(editor.titleButton().picture() == first) << "a new title colour draws it again";
}

// ------------------------------------------------------------ screenshots

TEST_F(BoxStyleEditorTest, Screenshots)
{
    // Takes three pictures of one box: panel 0, panel 1, and panel 0 again with the title as text.
    // The only checks made here are on the panel buttons.
    box().setBorderWidth(2);
    box().setBorderColor(RGBColour(31, 78, 140));
    box().setBackColor(RGBColour(235, 242, 250));
    box().setTitle(QStringLiteral("Le nostre offerte"));
    box().setTitleAsImage(true);
    box().setTitleShape(2);
    box().setTitleStyle(5);
    box().setTitleBackColor(RGBColour(31, 78, 140));
    box().setDescription(QStringLiteral("Prezzi validi fino a esaurimento scorte."));
    box().setDescriptionAlign(3);
    editor.setTexts(GetResText(5571), GetResText(6071));
    open();
    editor.show();
    screenshot(editor, QStringLiteral("box-style-editor-generale"));
    // Switched by the method and not by a click; the two panel buttons have to follow all the
    // same.
    editor.ShowPanel(1);
    EXPECT_FALSE(editor.panelButton(0).Value());
    EXPECT_TRUE(editor.panelButton(1).Value());
    screenshot(editor, QStringLiteral("box-style-editor-descrizione"));
    // Back to the first panel before the tick is taken off, so that the last picture shows it with
    // the same title drawn as a text bar.
    editor.ShowPanel(0);
    editor.backImageBox().setChecked(false);
    screenshot(editor, QStringLiteral("box-style-editor-titolo-testo"));
}
