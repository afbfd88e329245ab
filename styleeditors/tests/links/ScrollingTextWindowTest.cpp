// The scrolling-text window, reached as the text editor reaches it: through
// ScrollingText::ShowDialog with the makers the program installs.

#include "LinksTestSupport.h"

#include "DialogMakers.h"
#include "HelpWindow.h"
#include "LinkEditor.h"
#include "NumberBar.h"
#include "ScriptedPrompter.h"
#include "ScrollingText.h"
#include "ScrollingTextWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Moves the focus away from a box, as a click elsewhere does.
void Leave(QDialog &dialog)
{
    // The focus has to land on a control other than the two number boxes, because a box corrects
    // its number when it loses the focus.
    Child<QCheckBox>(dialog, "chkStop").setFocus();
}

// Runs each test with the program's real dialog makers installed and a prompter that plays the
// user. The makers are global, so the destructor resets them, and it closes a help window a test
// may have left open, so that nothing carries over into the next test.
class ScrollingTextWindowTest : public testing::Test
{
protected:
    ScrollingTextWindowTest() { RegisterDialogs(); }
    ~ScrollingTextWindowTest() override
    {
        ShowHelp(CloseAllHelp);
        LinkEditor::setMaker(nullptr);
        ScrollingTextDialog::setMaker(nullptr);
    }

    // The action is handed over before ShowDialog, which runs it on the open dialog and comes back
    // once that has closed. True means Ok and false means any other way out. The effect lives as
    // long as the test, so a second call starts from what the first one stored.
    bool Edit(const ScriptedPrompter::DialogAction &action)
    {
        prompter.scriptDialog(action);
        return effect.ShowDialog(nullptr);
    }

    ScrollingText effect;
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so it is destroyed first.
    PrompterScope scope{prompter};
};

TEST_F(ScrollingTextWindowTest, TheWindowShowsTheEffectAndOkKeepsWhatTheUserChose)
{
    ASSERT_TRUE(Edit([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Impostazioni RollOver");
        auto &direction = Child<QComboBox>(dialog, "cboDirection");
        ASSERT_EQ(direction.count(), 4);
        EXPECT_EQ(direction.itemText(0), "1 - Alto");
        EXPECT_EQ(direction.itemText(3), "4 - Destra");
        EXPECT_EQ(direction.currentIndex(), 0);
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkEnabled").isChecked());
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtHeight").text(), "150");
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtSpeed").text(), "5");
        EXPECT_TRUE(Child<QRadioButton>(dialog, "optMode0").isChecked());

        // Every control moves off the value checked above, so a field that Ok failed to store
        // would show up below.
        ClickMark(Child<QCheckBox>(dialog, "chkEnabled"));
        ClickMark(Child<QRadioButton>(dialog, "optMode2"));
        direction.setCurrentIndex(1);
        ClickMark(Child<QCheckBox>(dialog, "chkStop"));
        Type(Child<QLineEdit>(dialog, "txtHeight"), "300");
        Type(Child<QLineEdit>(dialog, "txtSpeed"), "12");
        // The focus never leaves the speed box, so this also proves that a number still being
        // typed is stored by Ok.
        QTest::keyClick(&Child<QLineEdit>(dialog, "txtSpeed"), Qt::Key_Return); // Ok, straight from the box
    }));
    EXPECT_TRUE(effect.Enabled());
    EXPECT_EQ(effect.Height(), 300);
    EXPECT_EQ(effect.Mode(), 2);
    EXPECT_EQ(effect.Direction(), 1);
    EXPECT_TRUE(effect.MouseStop());
    EXPECT_EQ(effect.Speed(), 12);
}

TEST_F(ScrollingTextWindowTest, CancellingLeavesTheEffectAsItWas)
{
    // A direction other than the first, so that choosing index 0 below is a real change to be
    // dropped.
    effect.setDirection(3);
    // The last action does nothing and leaves the dialog open, to be closed without Ok. The effect
    // is shared by the three passes, so a value leaking from one would also fail the next.
    for (const auto &close : std::initializer_list<ScriptedPrompter::DialogAction>{
             [](QDialog &dialog) { QTest::mouseClick(&Child<QPushButton>(dialog, "cancel"), Qt::LeftButton); },
             [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
             [](QDialog &) {}, // the close box
         }) {
        ASSERT_FALSE(Edit([&close](QDialog &dialog) {
            ClickMark(Child<QCheckBox>(dialog, "chkEnabled"));
            ClickMark(Child<QRadioButton>(dialog, "optMode1"));
            Child<QComboBox>(dialog, "cboDirection").setCurrentIndex(0);
            Type(Child<QLineEdit>(dialog, "txtSpeed"), "40");
            close(dialog);
        }));
        EXPECT_FALSE(effect.Enabled());
        EXPECT_EQ(effect.Mode(), 0);
        EXPECT_EQ(effect.Direction(), 3);
        EXPECT_EQ(effect.Speed(), 5);
    }
}

TEST_F(ScrollingTextWindowTest, TheHeightCountsOnlyForUpAndDown)
{
    effect.setHeight(200);
    ASSERT_TRUE(Edit([](QDialog &dialog) {
        auto &direction = Child<QComboBox>(dialog, "cboDirection");
        const QList<QWidget *> height{&Child<QLineEdit>(dialog, "txtHeight"), &Child<NumberBar>(dialog, "vsbHeight")};
        // Indexes 0 and 1 are up and down, 2 and 3 left and right. The loop ends on 3, so Ok is
        // pressed with the height disabled, and the stored 200 must survive that.
        for (int index = 0; index < 4; ++index) {
            direction.setCurrentIndex(index);
            for (QWidget *control : height)
                EXPECT_EQ(control->isEnabled(), index < 2) << index;
        }
        QTest::mouseClick(&Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    }));
    EXPECT_EQ(effect.Direction(), 3);
    EXPECT_EQ(effect.Height(), 200) << "the stored height keeps its value";
}

TEST_F(ScrollingTextWindowTest, NumbersOutOfRangeAreHeldToTheBarsRange)
{
    ASSERT_TRUE(Edit([](QDialog &dialog) {
        auto &height = Child<QLineEdit>(dialog, "txtHeight");
        // The box needs the focus first, otherwise Leave takes nothing away from it and the number
        // is not corrected.
        height.setFocus();
        Type(height, "2000");
        Leave(dialog);
        EXPECT_EQ(height.text(), "1024");
        EXPECT_EQ(Child<NumberBar>(dialog, "vsbHeight").value(), 1024);
        auto &speed = Child<QLineEdit>(dialog, "txtSpeed");
        speed.setFocus();
        // An empty box counts as too small and becomes the lowest speed, 1.
        Type(speed, "");
        Leave(dialog);
        EXPECT_EQ(speed.text(), "1");
        QTest::keyClick(&speed, Qt::Key_A); // only digits
        EXPECT_EQ(speed.text(), "1");
        QTest::mouseClick(&Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    }));
    EXPECT_EQ(effect.Height(), 1024);
    EXPECT_EQ(effect.Speed(), 1);
}

TEST_F(ScrollingTextWindowTest, ThePreviewMovesOnlyWhileTheWindowIsShown)
{
    effect.setEnabled(true);
    effect.setMode(1);
    effect.setDirection(0);
    ScrollingTextWindow *shown = nullptr;
    ASSERT_TRUE(Edit([&shown](QDialog &dialog) {
        // The cast holds because RegisterDialogs installed the maker that builds this window.
        shown = &static_cast<ScrollingTextWindow &>(dialog);
        EXPECT_TRUE(shown->timerRunning());
        const ScrollingPreview::Box box = shown->previewBox();
        // Drawn from the first step on: from the bottom, up by the speed in twips.
        const qreal first = shown->preview().TextPosition().y();
        // 30 twips of margin and one step of 5 pixels at 15 twips, 75 in all. It is an upper
        // bound, as the timer may already have ticked again.
        EXPECT_LE(first, box.height - box.textHeight - 30 - 5 * 15);
        // Whole steps of 75 keep the remainder. With a box of 975 and a word of 195 the start is
        // 750 and the first place 675, both 0 modulo 75.
        EXPECT_EQ(int(first) % 75, (box.height - box.textHeight - 30) % 75);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->preview().TextPosition().y() < first; }, 30000))
            << "the timer moves it on";
        SaveDialogScreenshot(dialog, "scrolling-text.png");
        ClickMark(Child<QCheckBox>(dialog, "chkEnabled"));
        EXPECT_FALSE(shown->timerRunning()) << "the word stands still with the effect off";
        ClickMark(Child<QCheckBox>(dialog, "chkEnabled"));
        EXPECT_TRUE(shown->timerRunning());
        QTest::mouseClick(&Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        // Ok hides the dialog, but the object still exists while the action runs, so it can be
        // asked here.
        EXPECT_FALSE(shown->timerRunning()) << "hidden by Ok";
    }));
}

TEST_F(ScrollingTextWindowTest, NoModeChosenOpensWithNoOptionAndStoresContinuous)
{
    // Built directly, since the test needs control values that no user could choose. Mode 1 is
    // loaded first so that -1 has a marked option to clear.
    ScrollingTextWindow window;
    ScrollingTextDialog::Controls controls;
    controls.optMode = 1;
    window.setControls(controls);
    controls.optMode = -1;
    // Past the last of the four directions, so the list ends with nothing selected. Although -1 is
    // also below 2, the height must then be disabled.
    controls.cboDirection = 7;
    window.setControls(controls);
    EXPECT_EQ(window.controls().optMode, -1);
    EXPECT_EQ(window.controls().cboDirection, -1);
    EXPECT_FALSE(Child<QLineEdit>(window, "txtHeight").isEnabled());
    EXPECT_EQ(window.Tag(), "2");
}

TEST_F(ScrollingTextWindowTest, F1OpensTheTextEditorsHelp)
{
    ASSERT_FALSE(Edit([](QDialog &dialog) {
        // The help window is expected to hang on the dialog's own window, so the dialog must be on
        // screen before F1 is pressed.
        ShowModally(dialog);
        QTest::keyClick(&Child<QLineEdit>(dialog, "txtSpeed"), Qt::Key_F1);
        ASSERT_NE(OpenHelpWindow(), nullptr);
        EXPECT_EQ(OpenHelpWindow()->windowHandle()->transientParent(), dialog.windowHandle());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    // Help stays open after the dialog has been cancelled. The fixture closes it.
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(OpenHelpWindow()->source().toString().endsWith("/5550.html"));
}

} // namespace
