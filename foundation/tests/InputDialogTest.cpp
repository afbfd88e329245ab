/*
 * Drives the input box as a user would, with keys and mouse clicks, and checks the answer that
 * InputValue gives. Each such test first hands a script to the ScriptedPrompter and then calls
 * InputValue, which comes back only with the answer; the order cannot be swapped. The script finds
 * the controls by their object names, and anything to be checked later is copied out while the box
 * still exists. The last test builds InputDialog directly, since pasting needs no answer.
 */
#include "DialogChild.h"
#include "InputDialog.h"
#include "NumberBar.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Passed to every box here, but no expectation depends on its wording.
const QString prompt = QStringLiteral("Specifica il numero della riga da inserire dopo la riga numero:");

// Clicks the bar's arrow at its top (up) or bottom (down).
enum class Arrow { Up, Down };
void clickArrow(NumberBar &bar, Arrow arrow)
{
    QScrollBar &scroll = bar.scrollBar();
    // The style computes where the arrows lie from this option, so range, value and steps must
    // mirror the bar. It is filled by hand because QScrollBar's own initStyleOption is protected.
    QStyleOptionSlider option;
    option.initFrom(&scroll);
    option.orientation = Qt::Vertical;
    option.minimum = scroll.minimum();
    option.maximum = scroll.maximum();
    option.sliderPosition = scroll.sliderPosition();
    option.sliderValue = scroll.value();
    option.singleStep = scroll.singleStep();
    option.pageStep = scroll.pageStep();
    // The top arrow is SubLine, which on a plain scroll bar lowers the value; the tests expect the
    // number to rise with it. Asking the style for the rectangle keeps the click right under any
    // style.
    const QRect place = scroll.style()->subControlRect(
        QStyle::CC_ScrollBar, &option, arrow == Arrow::Up ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine,
        &scroll);
    QTest::mouseClick(&scroll, Qt::LeftButton, {}, place.center());
}

void typeInto(QLineEdit &box, const QString &text)
{
    box.setFocus();
    // Selecting first makes the typed text replace the old value; otherwise a 9 typed into a box
    // holding 3 would be added to it.
    box.selectAll();
    QTest::keyClicks(&box, text);
}

class InputDialogTest : public testing::Test
{
protected:
    // Must stay above scope: members are destroyed in reverse order, so the scope ends while the
    // prompter it refers to is still alive.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

} // namespace

TEST_F(InputDialogTest, TypedNumberIsHeldToTheRangeWhenTheBoxIsLeft)
{
    QString shown;
    prompter.scriptDialog([&shown](QDialog &box) {
        QLineEdit &value = child<QLineEdit>(box, "value");
        typeInto(value, QStringLiteral("9"));
        // Moving the focus is what makes the value box hold its number to the range, so 9 becomes
        // 5. The button is not pressed: the script simply ends, and that too counts as no answer.
        child<QPushButton>(box, "cancel").setFocus();
        shown = value.text();
    });
    EXPECT_EQ(InputValue(nullptr, prompt, qint16(3), 1, 5), std::nullopt);
    EXPECT_EQ(shown, QStringLiteral("5"));
}

TEST_F(InputDialogTest, UpArrowCountsUpToTheUpperBoundAndStops)
{
    QStringList shown;
    prompter.scriptDialog([&shown](QDialog &box) {
        NumberBar &bar = child<NumberBar>(box, "bar");
        for (int i = 0; i < 3; ++i) {
            clickArrow(bar, Arrow::Up);
            shown.append(child<QLineEdit>(box, "value").text());
        }
        QTest::mouseClick(&child<QPushButton>(box, "ok"), Qt::LeftButton);
    });
    EXPECT_EQ(InputValue(nullptr, prompt, qint16(3), 1, 5), std::optional<qint16>(5));
    // Starting at 3, the three clicks show 4, 5 and again 5: at the bound a click changes nothing,
    // neither wrapping nor passing it.
    EXPECT_EQ(shown, QStringList({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("5")}));
}

TEST_F(InputDialogTest, DownArrowStopsAtTheLowerBoundWhicheverOrderTheBoundsCome)
{
    prompter.scriptDialog([](QDialog &box) {
        NumberBar &bar = child<NumberBar>(box, "bar");
        for (int i = 0; i < 4; ++i)
            clickArrow(bar, Arrow::Down);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // The bounds come as 5 and 2 and still mean 2 to 5. Four clicks down from 3 reach 2 with the
    // first and stay there.
    EXPECT_EQ(InputValue(nullptr, prompt, qint16(3), 5, 2), std::optional<qint16>(2));
}

TEST_F(InputDialogTest, OkTakesANumberTypedWithoutLeavingTheBox)
{
    prompter.scriptDialog([](QDialog &box) {
        typeInto(child<QLineEdit>(box, "value"), QStringLiteral("12"));
        // Return goes to the edit box itself, so the focus never leaves it, and the number must be
        // taken over on accepting as well.
        QTest::keyClick(&child<QLineEdit>(box, "value"), Qt::Key_Return);
    });
    EXPECT_EQ(InputValue(nullptr, prompt, qint16(3), 1, 15), std::optional<qint16>(12));
}

TEST_F(InputDialogTest, NumberBoxTakesOnlyDigitsCommaAndBackspace)
{
    QString shown;
    prompter.scriptDialog([&shown](QDialog &box) {
        QLineEdit &value = child<QLineEdit>(box, "value");
        typeInto(value, QStringLiteral("1a-2,x3"));
        // The refused characters a, - and x have left "12,3", so deleting the last one gives
        // "12,". Backspace has to pass the filter too.
        QTest::keyClick(&value, Qt::Key_Backspace);
        shown = value.text();
    });
    (void)InputValue(nullptr, prompt, qint16(3), 1, 5);
    EXPECT_EQ(shown, QStringLiteral("12,"));
}

TEST_F(InputDialogTest, APointTypedIntoTheNumberBoxIsItsDecimalComma)
{
    QString shown;
    prompter.scriptDialog([&shown](QDialog &box) {
        QLineEdit &value = child<QLineEdit>(box, "value");
        typeInto(value, QStringLiteral("2.5"));
        shown = value.text();
    });
    (void)InputValue(nullptr, prompt, qint16(3), 1, 5);
    EXPECT_EQ(shown, QStringLiteral("2,5")) << "never 25";
}

TEST_F(InputDialogTest, TextBoxRefusesTheCharactersOfMarkupButNotSlashes)
{
    prompter.scriptDialog([](QDialog &box) {
        typeInto(child<QLineEdit>(box, "text"), QStringLiteral("a<b>c\"d\\e/f g"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(InputValue(nullptr, prompt, QStringLiteral("vecchio")), std::optional<QString>(QStringLiteral("abcde/f g")));
}

TEST_F(InputDialogTest, TextModeShowsTheValueAndOnlyTheTextBox)
{
    prompter.scriptDialog([](QDialog &box) {
        EXPECT_EQ(child<QLineEdit>(box, "text").text(), QStringLiteral("cartella"));
        // Visibility has to be checked inside the script, because the controls of a closed box are
        // not visible either.
        EXPECT_TRUE(child<QLineEdit>(box, "text").isVisible());
        EXPECT_FALSE(child<QLineEdit>(box, "value").isVisible());
        EXPECT_FALSE(child<NumberBar>(box, "bar").isVisible());
    });
    (void)InputValue(nullptr, prompt, QStringLiteral("cartella"));
}

enum class Leaving { Cancel, Escape, TitleBar };

class InputDialogLeaving : public InputDialogTest, public testing::WithParamInterface<Leaving> {};

// The box holds a valid 4 each time it is left, so a result other than nullopt would mean that the
// typed number leaked out.
TEST_P(InputDialogLeaving, GivesNoAnswer)
{
    const Leaving leaving = GetParam();
    auto leave = [leaving](QDialog &box) {
        typeInto(child<QLineEdit>(box, "value"), QStringLiteral("4"));
        switch (leaving) {
        case Leaving::Cancel: QTest::mouseClick(&child<QPushButton>(box, "cancel"), Qt::LeftButton); break;
        case Leaving::Escape: QTest::keyClick(&child<QLineEdit>(box, "value"), Qt::Key_Escape); break;
        case Leaving::TitleBar: box.close(); break;
        }
        // Checked before the script returns, so it is the key, click or close itself that must
        // have shut the box.
        EXPECT_FALSE(box.isVisible());
    };
    prompter.scriptDialog(leave);
    EXPECT_EQ(InputValue(nullptr, prompt, qint16(3), 1, 5), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Ways, InputDialogLeaving, testing::Values(Leaving::Cancel, Leaving::Escape, Leaving::TitleBar));

TEST_F(InputDialogTest, PastedTextIsHeldToWhatCouldBeTyped)
{
    InputDialog text(nullptr, prompt);
    // Starts the text box empty, so that what is read afterwards is the pasted text alone.
    text.setTextMode(QString());
    QLineEdit &textBox = child<QLineEdit>(text, "text");
    QApplication::clipboard()->setText(QStringLiteral("<b>\"Sì\"</b> a/b\\c"));
    textBox.paste();
    EXPECT_EQ(text.text(), QStringLiteral("bSì/b a/bc"));

    InputDialog number(nullptr, prompt);
    number.setNumberMode(1, 1, 15);
    QLineEdit &numberBox = child<QLineEdit>(number, "value");
    // The box already shows 1; without the selection the pasted digits would join it instead of
    // replacing it.
    numberBox.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1x2 pixel"));
    numberBox.paste();
    EXPECT_EQ(numberBox.text(), QStringLiteral("12"));
}
