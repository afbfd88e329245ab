/*
 * Drives the editor of a site's main-menu style the way a user would and checks what it shows and
 * what it stores. A test fills the site's MenuButtonStyle, loads it with open, works the controls
 * and writes it back with ok; between those two calls the style itself must not change. Font and
 * colour dialogs are answered by the scripted prompter, which has to be given its answer before
 * the click that opens them. The later tests compare the editor's preview with the pictures
 * BuildMenu writes from the same style, and save screenshots.
 */
#include "MainMenuStyleEditor.h"

#include "BuildContext.h"
#include "BuildTestSite.h"
#include "Button3DWidget.h"
#include "ColorButton.h"
#include "CurrentFolder.h"
#include "EditedObject.h"
#include "FontChoosing.h"
#include "MenuBuilder.h"
#include "MenuButtonStyle.h"
#include "NumberBar.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RenderHost.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "StyleEditorTesting.h"
#include "StyleText.h"
#include "TestEnvironment.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>

using namespace StyleEditorTesting;

namespace {

const Colour Navy = RGBColour(20, 40, 120);
const Colour Gold = RGBColour(230, 190, 40);
// Also the background the editor puts in place of NoColor when the buttons are pictures.
const Colour White = RGBColour(255, 255, 255);

// The editor of a site's main-menu style, for a vertical or a horizontal menu.
class MainMenuStyleEditorTest : public ::testing::Test
{
protected:
    // Type 0 is the vertical menu and 1 the horizontal one. The editor is given the address of
    // host, so it has to go before the fixture does, which a local in the test body ensures.
    std::unique_ptr<MainMenuStyleEditor> make(qint32 menuType = 0)
    {
        auto made = std::make_unique<MainMenuStyleEditor>(menuType, &host);
        made->resize(630, 389);
        return made;
    }
    MenuButtonStyle &style() { return site.MenuMain(); }
    // Loads the style into the controls. Nothing done to the controls afterwards reaches the style
    // until ok.
    void open(MainMenuStyleEditor &editor) { editor.SetData(EditedObject(style())); }
    // Stores the controls into the same style that open read, without closing the editor, so a
    // test can go on using it.
    void ok(MainMenuStyleEditor &editor) { editor.GetData(EditedObject(style())); }
    // The qualified name is needed: inside the class, lineHeight alone finds this member and hides
    // the shared helper.
    int lineHeight(const Font &font) { return StyleEditorTesting::lineHeight(host, font); }

    ScriptedPrompter prompter;
    // Refers to the prompter above, so the two must stay in this order.
    PrompterScope prompterScope{prompter};
    RenderHost host;
    Site site;
};

} // namespace

// ----------------------------------------------------------------- the form

TEST_F(MainMenuStyleEditorTest, FillsItsListsAndStartsOnTheFirstTab)
{
    auto editor = make();
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmMenuMain"));
    // The labels count from 1 but the style stores the index, so shape 21 is the one labelled 22.
    ASSERT_EQ(editor->shapeList().count(), 22);
    EXPECT_EQ(editor->shapeList().itemText(0), QStringLiteral("1 - Rettangolo"));
    EXPECT_EQ(editor->shapeList().itemText(19), QStringLiteral("20 - Cerchio"));
    EXPECT_EQ(editor->shapeList().itemText(21), QStringLiteral("22 - Esagono verticale"));
    EXPECT_EQ(editor->fontStyleList().count(), 4);
    EXPECT_EQ(editor->fontStyleList().itemText(3), QStringLiteral("4 - Ombra"));
    EXPECT_EQ(editor->alignList().count(), 3);
    EXPECT_EQ(editor->lightList().itemText(2), QStringLiteral("3 - Alto - Destra"));
    EXPECT_EQ(editor->styleList().count(), 9);
    EXPECT_EQ(editor->borderList().count(), 4);
    EXPECT_EQ(editor->marginBox().text(), QStringLiteral("0"));
    // Before a style is loaded the box reads 0, although loading holds the corner to 10 or more.
    EXPECT_EQ(editor->cornerBox().text(), QStringLiteral("0"));
    EXPECT_EQ(editor->shownPanel(), 0);
    EXPECT_FALSE(editor->panel(0).isHidden());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(editor->panel(i).isHidden()) << i;
    EXPECT_TRUE(editor->preview().isHidden()) << "until the style is loaded";
    // A step of the margin is 2 in a range of 0 to 10, a step of the corner 20 in a range of 10 to
    // 100.
    EXPECT_EQ(editor->marginBar().scrollBar().singleStep(), 2);
    EXPECT_EQ(editor->cornerBar().scrollBar().singleStep(), 20);
    EXPECT_EQ(editor->fontButton().toolTip(), QStringLiteral("Font..."));
}

TEST_F(MainMenuStyleEditorTest, AHorizontalMenuPutsTheItemsInARowAboveThePanels)
{
    auto vertical = make(0);
    // The frame is given in twips and the panels in pixels, at 15 twips to a pixel: the panel's
    // 120, 1065 becomes 8, 71.
    EXPECT_EQ(vertical->previewFrame(), QRect(4800, 960, 4215, 3855));
    EXPECT_EQ(vertical->panel(0).geometry(), TwipsToPixels(QRect(120, 1065, 4110, 3300)));

    auto horizontal = make(1);
    EXPECT_EQ(horizontal->MenuType(), 1);
    // The wide frame leaves no room beside it, so the panels start 210 twips under its lower edge,
    // at 2370 twips or 158 pixels.
    EXPECT_EQ(horizontal->previewFrame(), QRect(120, 960, 9015, 1200));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(horizontal->panel(i).y(), TwipsToPixel(960 + 1200 + 210)) << i;
    open(*horizontal);
    // In pixels: a line of the font and 8 more, which are 120 twips.
    const int h = lineHeight(style().Font()) + 8;
    const MenuButtonPreview &preview = horizontal->preview();
    EXPECT_FALSE(preview.isHidden());
    // The row is 7200 twips (480 pixels) wide and centred in the frame both ways. For an item 22
    // pixels high the top is 960 + (1200 - 330) / 2 = 1395 twips, or 93 pixels.
    EXPECT_EQ(preview.geometry(),
              QRect(TwipsToPixel(QPoint(120 + (9015 - 7200) / 2, 960 + (1200 - 15 * h) / 2)), QSize(480, h)));
}

TEST_F(MainMenuStyleEditorTest, TabsShowOnePanelAtATime)
{
    // Without pictures the button of the last tab is disabled, and the click on tab 3 could not
    // open it.
    style().setBackAsImage(true);
    auto editor = make();
    open(*editor);
    editor->show();
    // Panel 0 is already shown at the start, so it comes last; that way each click has to change
    // the panel.
    for (int tab : {2, 3, 1, 0}) {
        clickAt(editor->panelButton(tab), editor->panelButton(tab).rect().center());
        EXPECT_EQ(editor->shownPanel(), tab);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(editor->panel(i).isHidden(), i != tab) << tab << " " << i;
            EXPECT_EQ(editor->panelButton(i).Value(), i == tab) << tab << " " << i;
        }
    }
}

// ------------------------------------------------------- loading and storing

TEST_F(MainMenuStyleEditorTest, OkWithoutChangesKeepsEveryValue)
{
    // Run with the custom tick off and on, since loading fills controls whose changes would
    // normally set it, and must leave it as stored.
    for (bool custom : {false, true}) {
        MenuButtonStyle &s = style();
        s.setCustom(custom);
        s.setMARGIN(4);
        s.setBorderWidth(3);
        s.setBorderColor(Navy);
        s.setBackColor(Gold);
        // NoColor survives only because the buttons are not pictures here; with pictures it would
        // come back white.
        s.setBackOverColor(NoColor);
        s.setSwapColor(true);
        s.setFontColor(Navy);
        s.setFontOverColor(White);
        s.setTransparentColor(RGBColour(1, 2, 3));
        // A size that is not a whole number of points, so that a font rebuilt from the rounded
        // size in the box would be noticed.
        s.Font() = fontOf("Verdana", 9.75, true);
        s.Font().italic = true;
        s.setAlign(2);
        s.setFontStyle(3);
        s.setAntiAlias(true);
        s.setBackAsImage(false);
        // All codes in this block lie inside the ranges of their controls, so no value is changed
        // by being held to a limit.
        s.setShape(17);
        s.setStyle(7);
        s.setBorder(2);
        s.setLight(6);
        s.setOneShape(true);
        s.setCorner(30);
        s.setGradient(4);
        // Cleared on purpose, so that the true expected at the end can only come from ok.
        s.setReBuildBackImages(false);
        MenuButtonStyle before;
        // The style is edited in place, so the expected values have to be copied before the editor
        // touches it.
        before.CopyProperties(s);

        auto editor = make();
        open(*editor);
        EXPECT_EQ(editor->customBox().isChecked(), custom) << "loading ticks nothing";
        ok(*editor);
        EXPECT_EQ(s.Custom(), custom);
        EXPECT_EQ(s.MARGIN(), before.MARGIN());
        EXPECT_EQ(s.BorderWidth(), before.BorderWidth());
        EXPECT_EQ(s.BorderColor(), before.BorderColor());
        EXPECT_EQ(s.BackColor(), before.BackColor());
        EXPECT_EQ(s.BackOverColor(), before.BackOverColor());
        EXPECT_EQ(s.SwapColor(), before.SwapColor());
        EXPECT_EQ(s.FontColor(), before.FontColor());
        EXPECT_EQ(s.FontOverColor(), before.FontOverColor());
        EXPECT_EQ(s.TransparentColor(), before.TransparentColor());
        EXPECT_EQ(s.Font(), before.Font()) << "size, bold and italic stay";
        EXPECT_EQ(s.Align(), before.Align());
        EXPECT_EQ(s.FontStyle(), before.FontStyle());
        EXPECT_EQ(s.AntiAlias(), before.AntiAlias());
        EXPECT_EQ(s.BackAsImage(), before.BackAsImage());
        EXPECT_EQ(s.Shape(), before.Shape());
        EXPECT_EQ(s.Style(), before.Style());
        EXPECT_EQ(s.Border(), before.Border());
        EXPECT_EQ(s.Light(), before.Light());
        EXPECT_EQ(s.OneShape(), before.OneShape());
        EXPECT_EQ(s.Corner(), before.Corner());
        EXPECT_EQ(s.Gradient(), before.Gradient());
        EXPECT_EQ(s.Height(), lineHeight(s.Font()) + 8) << "the height of a line of the font and 120 twips";
        EXPECT_TRUE(s.ReBuildBackImages()) << "every Ok asks for new button pictures";
    }
}

TEST_F(MainMenuStyleEditorTest, NothingReachesTheStyleBeforeOk)
{
    auto editor = make();
    open(*editor);
    editor->marginBar().setValue(6);
    // Two changes of different kinds, a number and a tick. They also set the custom tick, which is
    // why Custom is true after ok though no one clicked it.
    editor->backImageBox().setChecked(true);
    EXPECT_EQ(style().MARGIN(), 0);
    EXPECT_FALSE(style().BackAsImage());
    EXPECT_FALSE(style().Custom());
    ok(*editor);
    EXPECT_EQ(style().MARGIN(), 6);
    EXPECT_TRUE(style().BackAsImage());
    EXPECT_TRUE(style().Custom());
}

TEST_F(MainMenuStyleEditorTest, StoredValuesOutsideTheRangesAreHeldToThem)
{
    // One stored style and the values expected back. The entries of want follow the order of the
    // fields above them, and got below is filled in that same order.
    struct Case
    {
        const char *name;
        qint16 margin, borderWidth, align, fontStyle, shape, styleCode, border, light, corner, gradient;
        qint16 want[10];
    };
    // Lists stop at their last index, so shape 23 becomes 21 of 0 to 21 and alignment 3 becomes 2.
    // Corner and gradient have lower limits other than zero: a stored 0 becomes 10 and 1.
    const Case cases[] = {
        {"too large", 40, 9, 3, 7, 23, 12, 5, 9, 400, 9, {10, 5, 2, 3, 21, 8, 3, 8, 100, 6}},
        {"too small", -5, -1, -2, -1, -3, -1, -1, -8, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 10, 1}},
    };
    for (const Case &c : cases) {
        MenuButtonStyle &s = style();
        s.setMARGIN(c.margin);
        s.setBorderWidth(c.borderWidth);
        s.setAlign(c.align);
        s.setFontStyle(c.fontStyle);
        s.setShape(c.shape);
        s.setStyle(c.styleCode);
        s.setBorder(c.border);
        s.setLight(c.light);
        s.setCorner(c.corner);
        s.setGradient(c.gradient);
        auto editor = make();
        open(*editor);
        // Read before ok, so the limits are shown to apply on loading already and not only on
        // storing.
        EXPECT_EQ(editor->marginBox().text(), QString::number(c.want[0])) << c.name;
        EXPECT_EQ(editor->cornerBox().text(), QString::number(c.want[8])) << c.name;
        ok(*editor);
        const qint16 got[10] = {s.MARGIN(), s.BorderWidth(), s.Align(), s.FontStyle(), s.Shape(),
                                s.Style(),  s.Border(),      s.Light(), s.Corner(),    s.Gradient()};
        // The field number in the message is the index into want: 0 is the margin, 9 the gradient.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], c.want[i]) << c.name << " field " << i;
    }
}

TEST_F(MainMenuStyleEditorTest, AFontOf825PointsShowsItsSizeAs8)
{
    // Only the text in the box is rounded to whole points.
    style().Font() = fontOf("Tahoma", 8.25);
    auto editor = make();
    open(*editor);
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Tahoma, 8"));
    QFont chosen(QStringLiteral("Verdana"));
    chosen.setPointSize(14);
    // The answer is queued first, because the click opens the font dialog and returns only when
    // that is done.
    FontChoosing::ScriptChoice(prompter, chosen);
    editor->fontButton().click();
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Verdana, 14"));
    // The height is worked out from the font when storing, so it is checked after ok and not after
    // the choice.
    ok(*editor);
    EXPECT_EQ(style().Font().name, QStringLiteral("Verdana"));
    EXPECT_EQ(style().Height(), lineHeight(style().Font()) + 8) << "the new font's height";
}

TEST_F(MainMenuStyleEditorTest, ANumberTypedOutsideItsRangeTakesTheNearestLimit)
{
    auto editor = make();
    open(*editor);
    // A box and the bar tied to it, with a number outside the range and the limit it should end
    // on.
    struct Field
    {
        QLineEdit *box;
        NumberBar *bar;
        const char *typed;
        int limit;
    };
    // The corner is the one tried from below, 3 rising to 10; the others are tried from above.
    for (const Field &f : {Field{&editor->marginBox(), &editor->marginBar(), "25", 10},
                           Field{&editor->cornerBox(), &editor->cornerBar(), "3", 10},
                           Field{&editor->gradientBox(), &editor->gradientBar(), "60", 6},
                           Field{&editor->borderWidthBox(), &editor->borderWidthBar(), "7", 5}}) {
        f.box->setText(QString::fromLatin1(f.typed));
        // The number is put right on leaving the box, and then the bar and the text must agree on
        // the limit.
        leave(*f.box);
        EXPECT_EQ(f.bar->value(), f.limit) << f.typed;
        EXPECT_EQ(f.box->text(), QString::number(f.limit)) << f.typed;
    }
}

// ------------------------------------------------------ the custom settings

TEST_F(MainMenuStyleEditorTest, EveryChangeThatRedrawsTicksTheCustomSettings)
{
    using Change = std::function<void(MainMenuStyleEditor &, ScriptedPrompter &)>;
    // Each entry makes a single change through one control, to a value that differs from a fresh
    // style's. If a default were moved onto one of these values, the control would report no
    // change and the entry would fail.
    const std::pair<const char *, Change> changes[] = {
        {"margin", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.marginBar().setValue(2); }},
        {"border width", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.borderWidthBar().setValue(1); }},
        {"alignment", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.alignList().setCurrentIndex(1); }},
        {"font style", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.fontStyleList().setCurrentIndex(2); }},
        {"antialias", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.antiAliasBox().setChecked(true); }},
        {"picture", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.backImageBox().setChecked(true); }},
        {"shape", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.shapeList().setCurrentIndex(3); }},
        {"one shape", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.oneShapeBox().setChecked(true); }},
        {"look", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.styleList().setCurrentIndex(5); }},
        {"border style", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.borderList().setCurrentIndex(1); }},
        {"light", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.lightList().setCurrentIndex(4); }},
        {"corner", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.cornerBar().setValue(50); }},
        {"gradient", [](MainMenuStyleEditor &e, ScriptedPrompter &) { e.gradientBar().setValue(3); }},
        {"back colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             // The picker's answer has to be waiting before the click. The same holds for the
             // colour and font entries below.
             scriptColour(p, QColor(10, 200, 10));
             e.backColorButton().click();
         }},
        {"over colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             scriptColour(p, QColor(10, 200, 10));
             e.backOverColorButton().click();
         }},
        {"text colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             scriptColour(p, QColor(10, 200, 10));
             e.fontColorButton().click();
         }},
        {"text over colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             scriptColour(p, QColor(10, 200, 10));
             e.fontOverColorButton().click();
         }},
        {"border colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             scriptColour(p, QColor(10, 200, 10));
             e.borderColorButton().click();
         }},
        {"outer colour",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             scriptColour(p, QColor(10, 200, 10));
             e.transparentColorButton().click();
         }},
        {"font",
         [](MainMenuStyleEditor &e, ScriptedPrompter &p) {
             FontChoosing::ScriptChoice(p, QFont(QStringLiteral("Verdana"), 10));
             e.fontButton().click();
         }},
    };
    for (const auto &[name, change] : changes) {
        // Back to a fresh style for each entry, otherwise the Custom stored by the previous one
        // would already be set. Pictures are switched on for the outer colour alone, because its
        // button is disabled without them and a click would do nothing.
        style().CopyProperties(MenuButtonStyle());
        // The outer colour belongs to the pictures.
        style().setBackAsImage(QByteArray(name) == "outer colour");
        auto editor = make();
        open(*editor);
        // Loading must leave the tick off, or the check after the change would prove nothing.
        ASSERT_FALSE(editor->customBox().isChecked()) << name;
        change(*editor, prompter);
        // The message lists the dialogs shown, which tells a picker that never opened from a
        // choice that was not noticed.
        EXPECT_TRUE(editor->customBox().isChecked()) << name << " " << prompter.dialogsShown().join(',').toStdString();
        ok(*editor);
        EXPECT_TRUE(style().Custom()) << name;
    }
}

TEST_F(MainMenuStyleEditorTest, AColourPickerClosedWithoutAChoiceChangesNothing)
{
    auto editor = make();
    open(*editor);
    // The dialog does open and is then rejected, so opening it must not count as a change; only a
    // chosen colour does.
    prompter.scriptDialog([](QDialog &dialog) { dialog.reject(); });
    editor->backColorButton().click();
    EXPECT_FALSE(editor->customBox().isChecked());
}

// ------------------------------------------------------------------- rules

TEST_F(MainMenuStyleEditorTest, OneShapeIsOfferedForRoundedAndCutShapesOnly)
{
    // The tick is stored together with a shape that does not offer it, to see that the editor
    // neither refuses nor clears it.
    style().setOneShape(true);
    style().setShape(0);
    auto editor = make();
    open(*editor);
    EXPECT_FALSE(editor->oneShapeBox().isEnabled()) << "a rectangle";
    // Of the 22 shapes, index 0 and indexes 19 to 21 leave the box disabled.
    for (int shape = 0; shape < 22; ++shape) {
        editor->shapeList().setCurrentIndex(shape);
        EXPECT_EQ(editor->oneShapeBox().isEnabled(), shape >= 1 && shape <= 18) << shape;
    }
    // Back to the rectangle, so that ok stores the box while it is disabled.
    editor->shapeList().setCurrentIndex(0);
    ok(*editor);
    EXPECT_TRUE(style().OneShape()) << "the tick stays in the style";
}

TEST_F(MainMenuStyleEditorTest, SwapColourIsOfferedWithABorderStyleOnly)
{
    // Loaded with a border, so the first check covers the state set by loading and the later ones
    // the state set by the list, where index 0 is no border.
    style().setBorder(2);
    auto editor = make();
    open(*editor);
    EXPECT_TRUE(editor->swapColorBox().isEnabled());
    editor->borderList().setCurrentIndex(0);
    EXPECT_FALSE(editor->swapColorBox().isEnabled());
    editor->borderList().setCurrentIndex(3);
    EXPECT_TRUE(editor->swapColorBox().isEnabled());
}

TEST_F(MainMenuStyleEditorTest, PicturesHaveNoNoColourBackgrounds)
{
    style().setBackColor(NoColor);
    style().setBackOverColor(NoColor);
    auto editor = make();
    open(*editor);
    bool offered = false;
    // Answers the next colour dialog with no colour and notes in offered whether the dialog had
    // that choice.
    scriptNoColour(prompter, &offered);
    editor->backColorButton().click();
    EXPECT_TRUE(offered) << "text buttons may have no background";

    // Both backgrounds are still NoColor here, so ticking the box has something to replace in
    // each.
    editor->backImageBox().setChecked(true);
    EXPECT_EQ(editor->backColorButton().BackColor(), White);
    EXPECT_EQ(editor->backOverColorButton().BackColor(), White);
    for (ColorButton *button : {&editor->backColorButton(), &editor->backOverColorButton()}) {
        scriptNoColour(prompter, &offered);
        button->click();
        EXPECT_FALSE(offered) << "withheld while the buttons are pictures";
    }
    // The replacement is not undone: the earlier NoColor is not remembered, and the user has to
    // choose it again, as the next lines do.
    editor->backImageBox().setChecked(false);
    EXPECT_EQ(editor->backColorButton().BackColor(), White) << "unticking leaves them white";
    scriptNoColour(prompter, &offered);
    editor->backOverColorButton().click();
    EXPECT_TRUE(offered);
    EXPECT_EQ(editor->backOverColorButton().BackColor(), NoColor);
}

TEST_F(MainMenuStyleEditorTest, ALoadedPictureStyleWithoutBackgroundIsShownAndStoredWhite)
{
    // The combination is set directly in the style, since the editor's own controls would not
    // produce it.
    style().setBackAsImage(true);
    style().setBackColor(NoColor);
    // A real colour beside the missing one, to show that only NoColor is replaced.
    style().setBackOverColor(Navy);
    auto editor = make();
    open(*editor);
    EXPECT_EQ(editor->backColorButton().BackColor(), White);
    // Nothing was touched in between, so the white comes from loading alone and still reaches the
    // style.
    ok(*editor);
    EXPECT_EQ(style().BackColor(), White);
    EXPECT_EQ(style().BackOverColor(), Navy);
}

TEST_F(MainMenuStyleEditorTest, ThePictureSettingsAreUsableForPicturesOnly)
{
    auto editor = make();
    open(*editor);
    // The border settings and the picture settings take turns: whichever group does not apply to
    // the current kind of button is disabled together with its labels.
    EXPECT_EQ(editor->panelButton(3).State(), QxButton::DisabledState) << "\"Grafica\" without pictures";
    EXPECT_TRUE(editor->borderWidthBar().isEnabled());
    EXPECT_TRUE(editor->borderWidthLabel().isEnabled());
    EXPECT_TRUE(editor->borderColorButton().isEnabled());
    EXPECT_FALSE(editor->antiAliasBox().isEnabled());
    EXPECT_FALSE(editor->transparentColorButton().isEnabled());
    EXPECT_FALSE(editor->transparentLabel().isEnabled());

    // No reload in between, so the tick itself has to switch both groups and the tab button.
    editor->backImageBox().setChecked(true);
    EXPECT_EQ(editor->panelButton(3).State(), QxButton::NormalState) << "at once";
    EXPECT_FALSE(editor->borderWidthBox().isEnabled());
    EXPECT_FALSE(editor->borderColorLabel().isEnabled());
    EXPECT_TRUE(editor->antiAliasBox().isEnabled());
    EXPECT_TRUE(editor->transparentColorButton().isEnabled());
}

// ------------------------------------------------------ pictures and the build

class MenuPicturesBuild : public MainMenuStyleEditorTest
{
protected:
    // Gives the site a home page and three pages under it, titled with the preview's own captions.
    // The build draws the page titles, so the pictures could not match with other texts. The res
    // folder is made beforehand because the build writes its pictures there.
    MenuPicturesBuild()
    {
        QDir(out.path()).mkpath(QStringLiteral("res"));
        site.SetModelWidths(776, 756, 0);
        site.PageHome().setTitle(MenuButtonPreview::Caption(0));
        for (int i = 1; i < 4; ++i)
            AddPage(site, QStringLiteral("pg00%1").arg(i), QStringLiteral("menu"), static_cast<qint16>(i - 1),
                    MenuButtonPreview::Caption(i));
    }

    // The normal picture the build writes for each entry of the menu.
    QList<QImage> built()
    {
        // Runs the menu build into the current folder, which folderScope has pointed at the
        // temporary one, and reads the pictures back in menu order, home page first. Call it after
        // ok, so that it works from the stored style.
        site.setBuildTest(false);
        // The menu is written in place of this mark, so the page needs nothing else.
        QString page = QStringLiteral("<body>[QX_MENU]</body>");
        BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
        BuildMenu(site, page, context);
        QList<QImage> pictures;
        // The files count from 1: elpage10.gif for the home page up to elpage40.gif for the last
        // entry. A file that was not written gives a null image, which the caller checks for.
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("res/elpage") + QString::number(i) + QStringLiteral("0.gif");
            pictures.append(QImage(out.file(name)));
        }
        return pictures;
    }

    RenderHostScope hostScope;
    TestFolder out;
    // Needs the path of out, so it must be declared after it; on the way out the current folder is
    // then released before the temporary one goes.
    CurrentFolderScope folderScope{out.path()};
};

TEST_F(MenuPicturesBuild, ThePreviewShowsThePicturesTheBuildWrites)
{
    // One look of the menu, with the codes as the style stores them, that is, counted from 0 for
    // the lists.
    struct Case
    {
        qint32 menuType;
        int margin, shape, styleCode, border, light, corner, gradient, align, fontStyle;
        bool oneShape, swap, antiAlias;
        Font font;
    };
    // Four vertical and four horizontal menus that mix the settings, so that each look, border
    // code and font style turns up at least once, along with the smallest and largest margin and
    // gradient.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 100, 1, 0, 0, false, false, false, fontOf("Arial", 8)},
        {0, 2, 1, 4, 1, 1, 60, 2, 1, 1, true, true, true, fontOf("Verdana", 9, true)},
        {0, 0, 3, 5, 2, 3, 40, 3, 2, 2, true, false, true, fontOf("Tahoma", 8)},
        {0, 0, 10, 6, 3, 8, 100, 6, 0, 3, true, false, false, fontOf("Times New Roman", 11)},
        {1, 0, 4, 7, 1, 5, 80, 4, 1, 0, true, true, true, fontOf("Arial", 10, true)},
        {1, 6, 14, 8, 0, 7, 20, 1, 2, 1, true, false, true, fontOf("Courier New", 9)},
        {1, 10, 19, 2, 2, 2, 100, 5, 1, 2, false, true, false, fontOf("Verdana", 8)},
        {1, 0, 21, 3, 3, 6, 70, 2, 0, 0, false, false, true, fontOf("Tahoma", 12)},
    };
    for (const Case &c : cases) {
        // The build takes the direction from the site and the preview from the editor, so both are
        // set from the same case.
        site.setMenuType(c.menuType);
        MenuButtonStyle &s = style();
        s.setBackAsImage(true);
        s.setMARGIN(static_cast<qint16>(c.margin));
        s.setShape(static_cast<qint16>(c.shape));
        s.setStyle(static_cast<qint16>(c.styleCode));
        s.setBorder(static_cast<qint16>(c.border));
        s.setLight(static_cast<qint16>(c.light));
        s.setCorner(static_cast<qint16>(c.corner));
        s.setGradient(static_cast<qint16>(c.gradient));
        s.setAlign(static_cast<qint16>(c.align));
        s.setFontStyle(static_cast<qint16>(c.fontStyle));
        s.setOneShape(c.oneShape);
        s.setSwapColor(c.swap);
        s.setAntiAlias(c.antiAlias);
        s.setBackColor(Navy);
        s.setBackOverColor(Gold);
        s.setFontColor(White);
        s.setFontOverColor(Navy);
        s.setTransparentColor(RGBColour(178, 178, 184));
        s.Font() = c.font;
        auto editor = make(c.menuType);
        open(*editor);
        // Storing works out the item height from the font and asks for new pictures. Without it
        // the build would go on with the height and the pictures of the case before.
        ok(*editor);
        const QList<QImage> written = built();
        for (int i = 0; i < 4; ++i) {
            const QImage shown = editor->preview().button(i).picture();
            // Stops here if the file is missing, since comparing with a null image would only say
            // that the pictures differ.
            ASSERT_FALSE(written[i].isNull()) << "menu " << c.menuType << " shape " << c.shape << " item " << i;
            EXPECT_EQ(shown.size(), written[i].size()) << "shape " << c.shape << " item " << i;
            // Compares the pixels, so the picture read back from the GIF has to be the same as the
            // preview's, colours included.
            EXPECT_TRUE(shown == written[i]) << "shape " << c.shape << " style " << c.styleCode << " item " << i;
        }
    }
}

TEST_F(MainMenuStyleEditorTest, EveryShapeStyleBorderAndLightIsDrawn)
{
    style().setBackAsImage(true);
    // Ticked so that the shapes that offer it are drawn in that form.
    style().setOneShape(true);
    auto editor = make();
    open(*editor);
    QComboBox *lists[] = {&editor->shapeList(), &editor->styleList(), &editor->borderList(), &editor->lightList()};
    // A list stays on its last entry when the next one starts, so the looks are all drawn on shape
    // 21, and the borders on shape 21 with look 8.
    for (QComboBox *list : lists) {
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            for (int item = 0; item < 4; ++item) {
                const QImage &shown = editor->preview().button(item).picture();
                ASSERT_FALSE(shown.isNull()) << list->objectName().toStdString() << " " << i;
                // The middle must be opaque. Only the centre is tested, as the corners may lie
                // outside a shape such as the circle.
                EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255)
                    << list->objectName().toStdString() << " " << i << " item " << item;
            }
        }
    }
}

// ------------------------------------------------------------ screenshots

TEST_F(MainMenuStyleEditorTest, Screenshots)
{
    MenuButtonStyle &s = style();
    s.setBorderWidth(1);
    s.setBorderColor(RGBColour(31, 78, 140));
    s.setBackColor(RGBColour(235, 242, 250));
    s.setBackOverColor(RGBColour(31, 78, 140));
    s.setFontColor(RGBColour(31, 78, 140));
    s.setFontOverColor(White);
    s.setMARGIN(2);
    s.Font() = fontOf("Verdana", 8);
    {
        // The block ends the editor's life before the style is changed for the next pictures.
        auto editor = make();
        editor->setTexts(GetResText(5580), GetResText(6080));
        open(*editor);
        editor->show();
        // The pointer over the second item.
        const int h = editor->preview().itemGeometry().H / 15;
        // Sent straight to the preview, so the real pointer plays no part. The 2 is the margin set
        // above: with items 20 pixels high the second one covers 22 to 42, and the point lies at
        // 32.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, h + 2 + h / 2), QPointF(), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&editor->preview(), &move);
        screenshot(*editor, QStringLiteral("main-menu-editor-vertical-lines"));
        editor->ShowPanel(2);
        screenshot(*editor, QStringLiteral("main-menu-editor-colori"));
        editor->ShowPanel(1);
        screenshot(*editor, QStringLiteral("main-menu-editor-testo"));
    }
    // From here the buttons are pictures. Shape 1 is the first that offers the one-shape tick, so
    // the screenshot shows that box enabled.
    s.setBackAsImage(true);
    s.setShape(1);
    s.setStyle(5);
    s.setOneShape(true);
    s.setMARGIN(0);
    s.setBackColor(RGBColour(31, 78, 140));
    s.setFontColor(White);
    s.setAntiAlias(true);
    {
        auto editor = make();
        editor->setTexts(GetResText(5580), GetResText(6080));
        open(*editor);
        editor->show();
        // The tab of the picture settings, usable because the style was loaded with pictures on.
        editor->ShowPanel(3);
        screenshot(*editor, QStringLiteral("main-menu-editor-vertical-pictures"));
        // The colours a picture does not use show disabled.
        editor->ShowPanel(0);
        screenshot(*editor, QStringLiteral("main-menu-editor-pictures-generale"));
    }
    {
        auto editor = make(1);
        editor->setTexts(GetResText(5580), GetResText(6080));
        open(*editor);
        editor->show();
        editor->ShowPanel(3);
        screenshot(*editor, QStringLiteral("main-menu-editor-horizontal-pictures"));
        // Changed in the editor only and never stored. Panel 3 belongs to pictures, so the view
        // moves to the first panel before the screenshot.
        editor->backImageBox().setChecked(false);
        editor->ShowPanel(0);
        screenshot(*editor, QStringLiteral("main-menu-editor-horizontal-lines"));
    }
}
