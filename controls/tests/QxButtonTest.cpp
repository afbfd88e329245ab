/*
 * Tests the button by driving it with mouse and key events and then reading pixels, the caption
 * label and counted Click signals; one test checks the pieces of the stretched frame alone. The
 * colour at the left edge tells the looks apart: blue for up, red for over and down, grey for
 * disabled. Tests on the fixture start from a button that has read its settings, while the option
 * group, key, settings and picture tests build their own. The difference matters, because a fresh
 * button and one that has read an empty set of settings do not hold the same values.
 */
#include "ControlColors.h"
#include "NinePieceFrame.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QSize buttonSize(86, 22);
const QPoint inside(40, 11);
const QPoint outside(200, 11);

// A 10 x 10 picture of one colour.
QPixmap solid(const QColor &colour)
{
    QPixmap picture(10, 10);
    picture.fill(colour);
    return picture;
}

// The colour at the middle of the button's left edge: the frame's border.
QColor borderOf(QxButton &button)
{
    // Assumes one image pixel per widget pixel, as with a device pixel ratio of 1.
    return button.grab().toImage().pixelColor(0, button.height() / 2);
}

// Where a picture placed at ImageX = ImageY = 150 twips shows.
QColor pictureSpotOf(QxButton &button)
{
    // 150 twips are 10 pixels, so the picture covers 10 to 19, or 11 to 20 when pressed; 14 lies
    // in both.
    return button.grab().toImage().pixelColor(14, 14);
}

// Moves the pointer over the button.  The window system drops a move to
// where the pointer already is, so each hover starts from a fresh spot.
void hover(QxButton &button, const QPoint &point)
{
    static int step = 0;
    QTest::mouseMove(&button, QPoint(2 + step++ % 5, 2));
    QTest::mouseMove(&button, point);
}

bool blueish(const QColor &c) { return c.blue() > c.red() + 40; }
bool reddish(const QColor &c) { return c.red() > c.blue() + 40; }
// The limit on red keeps white and light greys out: white passes the first part but fails at 255 <
// 200.
bool greyish(const QColor &c) { return std::abs(c.red() - c.blue()) < 10 && c.red() < 200; }

// A button as a form holds it after reading its saved settings.
class QxButtonTest : public testing::Test
{
protected:
    QxButtonTest()
    {
        // Needed for more than the caption: reading settings also turns XPStyle on and sets
        // TextDelta to 15, where a fresh button has it off and 0. The test of the pressed caption
        // rests on that 15.
        button.ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Avanti")}});
        button.resize(buttonSize);
        button.show();
    }

    void click(const QPoint &press, const QPoint &release)
    {
        QTest::mousePress(&button, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, release);
    }

    QxButton button;
    QSignalSpy clicks{&button, &QxButton::Click};
};

} // namespace

TEST(NinePieceFrame, ALowControlGetsCornersAndTopAndBottomOnly)
{
    // The corners are 10 pixels high, so a height of 20 leaves nothing between them, and the sides
    // and the face are left out.
    const QList<FramePiece> low = NinePieces(QSize(86, 20));
    EXPECT_EQ(low.size(), 6);
    // The first rectangle is the place in the picture, the second the place on the control. The
    // right corner moves to 86 - 10 = 76, and the 2-pixel bottom strip is stretched to 86 - 20 =
    // 66.
    EXPECT_EQ(low[1], (FramePiece{QRect(12, 0, 10, 10), QRect(76, 0, 10, 10)}));
    EXPECT_EQ(low[5], (FramePiece{QRect(10, 12, 2, 10), QRect(10, 10, 66, 10)}));
    const QList<FramePiece> tall = NinePieces(QSize(86, 21));
    ASSERT_EQ(tall.size(), 9);
    // One pixel more in height adds three pieces; the left side and the face are squeezed from 2
    // pixels to 21 - 20 = 1.
    EXPECT_EQ(tall[6], (FramePiece{QRect(0, 10, 10, 2), QRect(0, 10, 10, 1)}));
    EXPECT_EQ(tall[8], (FramePiece{QRect(10, 10, 2, 2), QRect(10, 10, 66, 1)}));
}

TEST_F(QxButtonTest, LooksFollowUpOverDownAndDisabled)
{
    EXPECT_TRUE(blueish(borderOf(button))) << "up";
    hover(button, inside);
    EXPECT_TRUE(reddish(borderOf(button))) << "over";
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    const QColor down = borderOf(button);
    EXPECT_TRUE(reddish(down)) << "down";
    // The pointer is still on the button, yet a release goes back to the up look and not to the
    // over look.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(blueish(borderOf(button))) << "up again after the release";
    button.setState(QxButton::DisabledState);
    EXPECT_TRUE(greyish(borderOf(button))) << "disabled";
}

TEST_F(QxButtonTest, PressedLookMovesTheCaptionByTextDelta)
{
    const QPoint up = button.label().pos();
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    // TextDelta is 15 twips after reading settings, which is 1 pixel both ways.
    EXPECT_EQ(button.label().pos(), up + QPoint(1, 1));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(button.label().pos(), up);
}

TEST_F(QxButtonTest, TallerButtonsGetTheSidesAndTheFaceStretched)
{
    // Black behind the button, so the light pixel in the middle can only come from the stretched
    // face.
    button.setBackColor(RGBColour(0, 0, 0));
    button.resize(86, 40);
    const QImage image = button.grab().toImage();
    EXPECT_TRUE(blueish(image.pixelColor(0, 20))) << "left side";
    EXPECT_TRUE(blueish(image.pixelColor(85, 20))) << "right side";
    EXPECT_GT(image.pixelColor(43, 20).lightness(), 200) << "the light face";
}

TEST_F(QxButtonTest, FlatButtonsShowNoFrame)
{
    button.setStyle(QxButton::FlatStyle);
    button.setBackColor(RGBColour(255, 255, 255));
    button.setState(QxButton::NormalState);
    EXPECT_EQ(borderOf(button), QColor(Qt::white));
}

// One row of the fallback table. The pictures differ in colour, so the pixel read at the end names
// the one that was chosen.
struct PictureCase
{
    const char *name;
    bool up, down, over, disabled;  // which pictures are set
    // Current is a flat button in its current state; it shows the over picture, so that choice is
    // tested without moving the pointer.
    enum class Show { Up, Down, Current, Disabled } show;
    const char *expected;           // the colour at the picture's place, or "none"
};

class PictureFallbacks : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFallbacks, ChooseThePictureOfTheLook)
{
    const PictureCase &c = GetParam();
    QxButton button;
    button.ReadProperties({{QStringLiteral("ImageX"), 150}, {QStringLiteral("ImageY"), 150},
                           {QStringLiteral("BackColor"), uint(0xFFFFFF)}});
    button.resize(buttonSize);
    button.show();
    const bool flat = c.show == PictureCase::Show::Current;
    button.setStyle(flat ? QxButton::FlatStyle : QxButton::PushStyle);
    button.setXPStyle(false);
    button.setImageDown(c.down ? solid(QColor("red")) : QPixmap());
    button.setImageOver(c.over ? solid(QColor("yellow")) : QPixmap());
    button.setImageDisabled(c.disabled ? solid(QColor("gray")) : QPixmap());
    button.setImageUp(c.up ? solid(QColor("green")) : QPixmap());
    switch (c.show) {
    case PictureCase::Show::Up: break;
    case PictureCase::Show::Down: QTest::mousePress(&button, Qt::LeftButton, {}, inside); break;
    case PictureCase::Show::Current: button.setState(QxButton::CurrentState); break;
    case PictureCase::Show::Disabled:
        button.setStyle(QxButton::FlatStyle);
        button.setState(QxButton::DisabledState);
        break;
    }
    const QColor expected = QString::fromLatin1(c.expected) == QLatin1String("none") ? QColor(Qt::white)
                                                                                      : QColor(c.expected);
    // The pressed look moves the picture by TextDelta (1 pixel), still over the spot.
    EXPECT_EQ(pictureSpotOf(button), expected) << c.name;
}

// The order is down, over, up for a pressed button and over, up for the current one; disabled
// looks at its own picture only. In the row with up and over but no down, yellow rather than green
// shows that over is asked first.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureFallbacks,
    testing::Values(PictureCase{"up", true, true, true, true, PictureCase::Show::Up, "green"},
                    PictureCase{"down", true, true, true, true, PictureCase::Show::Down, "red"},
                    PictureCase{"down falls back to over", true, false, true, false, PictureCase::Show::Down, "yellow"},
                    PictureCase{"down falls back to up", true, false, false, false, PictureCase::Show::Down, "green"},
                    PictureCase{"over falls back to up", true, false, false, false, PictureCase::Show::Current, "green"},
                    PictureCase{"over", true, false, true, false, PictureCase::Show::Current, "yellow"},
                    PictureCase{"disabled", true, true, true, true, PictureCase::Show::Disabled, "gray"},
                    PictureCase{"disabled has no fallback", true, true, true, false, PictureCase::Show::Disabled,
                                "none"}));

TEST_F(QxButtonTest, CurrentStateOnAPushButtonChangesNothing)
{
    QSignalSpy changes(&button, &QxButton::PropertyChanged);
    const QImage before = button.grab().toImage();
    // A push button drops this state whole: State, signals and pixels stay as they were.
    button.setState(QxButton::CurrentState);
    EXPECT_EQ(button.State(), QxButton::NormalState);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(button.grab().toImage(), before);
}

TEST_F(QxButtonTest, CurrentStateOnAFlatButtonKeepsItUsable)
{
    button.setStyle(QxButton::FlatStyle);
    button.setState(QxButton::CurrentState);
    EXPECT_EQ(button.State(), QxButton::CurrentState);
    EXPECT_TRUE(button.isEnabled());
    click(inside, inside);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(QxButtonTest, DisabledStatesTakeNoInputAndShowTheDisabledColour)
{
    button.setForeColor(RGBColour(0, 0, 255));
    button.setDisabledColor(RGBColour(128, 128, 128));
    // 3 and -1 disable just as 1 does. The disabled colour is set before the loop, because it is
    // taken up when the state is set.
    for (const qint32 state : {1, 3, -1}) {
        button.setState(state);
        EXPECT_FALSE(button.isEnabled()) << state;
        EXPECT_EQ(button.label().palette().color(QPalette::WindowText), QColor(128, 128, 128)) << state;
        click(inside, inside);
    }
    EXPECT_EQ(clicks.count(), 0);
    button.setState(QxButton::DisabledState);
    // Enabled is tied to State: as long as State disables, setEnabled(true) does not make the
    // button usable; going back to the normal state does.
    button.setEnabled(true);
    EXPECT_FALSE(button.Enabled()) << "State 1 keeps it disabled";
    button.setState(QxButton::NormalState);
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.label().palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(QxButtonTest, ForeColorShowsAtOnceDisabledColorAtTheNextState)
{
    button.setState(QxButton::DisabledState);
    button.setDisabledColor(RGBColour(200, 0, 0));
    EXPECT_NE(button.label().palette().color(QPalette::WindowText), QColor(200, 0, 0));
    button.setForeColor(RGBColour(0, 150, 0));
    EXPECT_EQ(button.label().palette().color(QPalette::WindowText), QColor(0, 150, 0)) << "even while disabled";
    // Setting the same state again is not a no-op; it colours the caption anew with the disabled
    // colour.
    button.setState(QxButton::DisabledState);
    EXPECT_EQ(button.label().palette().color(QPalette::WindowText), QColor(200, 0, 0));
}

TEST_F(QxButtonTest, PushButtonClicksWhenReleasedInside)
{
    click(inside, inside);
    EXPECT_EQ(clicks.count(), 1);
    click(inside, outside);
    EXPECT_EQ(clicks.count(), 1) << "released outside";
    // For a button of 86 by 22 this is (86, 22), one past the last pixel (85, 21) both ways, and
    // it still clicks.
    click(inside, QPoint(button.width(), button.height()));
    EXPECT_EQ(clicks.count(), 2) << "the right and bottom edges count as inside";
}

TEST_F(QxButtonTest, MovingOutWhilePressedKeepsThePressedLook)
{
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    QTest::mouseMove(&button, outside);
    EXPECT_TRUE(reddish(borderOf(button)));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(blueish(borderOf(button)));
}

TEST_F(QxButtonTest, CheckMouseUpIgnoresAReleaseWithoutPress)
{
    // For a push button a release alone is enough to click; setCheckMouseUp(true) makes the press
    // a condition.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 1) << "without CheckMouseUp";
    button.setCheckMouseUp(true);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(QxButtonTest, FlatButtonClicksOnlyForPressAndReleaseOnIt)
{
    button.setStyle(QxButton::FlatStyle);
    // A flat button wants the press even though CheckMouseUp is left as it was.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 0);
    click(inside, outside);
    EXPECT_EQ(clicks.count(), 0);
    click(inside, inside);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(QxButtonTest, ToggleFlipsItsValueOnEveryReleaseInside)
{
    button.setStyle(QxButton::ToggleStyle);
    click(inside, inside);
    EXPECT_TRUE(button.Value());
    EXPECT_TRUE(reddish(borderOf(button))) << "pressed look";
    click(inside, inside);
    EXPECT_FALSE(button.Value());
    EXPECT_TRUE(blueish(borderOf(button)));
    // The third click ends outside, so neither Value nor the count of 2 changes.
    click(inside, outside);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(QxButtonTest, HoverUnderlinesTheCaptionWhichClickHandlersSeeOff)
{
    button.setUnderlineOver(true);
    bool underlineOverInClick = true;
    QObject::connect(&button, &QxButton::Click, [&] { underlineOverInClick = button.UnderlineOver(); });
    hover(button, inside);
    EXPECT_TRUE(button.label().font().underline());
    click(inside, inside);
    // UnderlineOver is off while Click is raised and on again afterwards, so a handler reads false
    // and code after the click reads true.
    EXPECT_FALSE(underlineOverInClick);
    EXPECT_TRUE(button.UnderlineOver());
    EXPECT_FALSE(button.label().font().underline()) << "a release takes the underline away";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_TRUE(blueish(borderOf(button)));
    hover(button, inside);
    EXPECT_TRUE(button.label().font().underline()) << "hovering again";
}

TEST(QxButtonArray, AnOptionTurnedOnTurnsTheOthersOffBeforeItsClick)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    QxButtonArray tabs;
    QList<QxButton *> buttons;
    for (int index = 0; index < 3; ++index) {
        auto *button = new QxButton(&form);
        button->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle}});
        // A fixed size keeps the layout from stretching the button, so the point inside still
        // falls near its middle.
        button->setFixedSize(buttonSize);
        layout->addWidget(button);
        tabs.add(*button, index);
        buttons.append(button);
    }
    form.show();
    buttons[0]->setValue(true);
    QList<bool> valuesInClick;
    QSignalSpy clicks(&tabs, &QxButtonArray::Click);
    QObject::connect(&tabs, &QxButtonArray::Click, [&] {
        // Adds three values per click, so a list of exactly three also proves a single run; it
        // records that the others were already off when Click came.
        for (QxButton *button : buttons)
            valuesInClick.append(button->Value());
    });

    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, inside);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(valuesInClick, (QList<bool>{false, false, true}));

    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 1) << "an option already on raises nothing";
    EXPECT_TRUE(buttons[2]->Value());

    // Turning the others off belongs to the click, so an option set in code can leave two of them
    // on.
    buttons[1]->setValue(true);
    EXPECT_TRUE(buttons[2]->Value()) << "Value set in code leaves the others";
    EXPECT_EQ(tabs.item(1), buttons[1]);
}

TEST(QxButtonKeys, EnterAndEscReachTheDefaultAndCancelButtons)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *box = new QLineEdit(&form);
    auto *ok = new QxButton(&form);
    auto *cancel = new QxButton(&form);
    auto *other = new QxButton(&form);
    // A braced list in a range loop needs one type, hence the casts to QWidget.
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel),
                       static_cast<QWidget *>(other)})
        layout->addWidget(w);
    ok->setDefault(true);
    cancel->setCancel(true);
    form.show();
    form.activateWindow();
    box->setFocus();
    QSignalSpy okClicks(ok, &QxButton::Click);
    QSignalSpy cancelClicks(cancel, &QxButton::Click);
    QSignalSpy otherClicks(other, &QxButton::Click);

    // The keys go to the edit box, not to a button: Return finds the default button and Escape the
    // cancel button, while Space clicks none of the three.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(okClicks.count(), 1);
    EXPECT_EQ(cancelClicks.count(), 1);
    EXPECT_EQ(otherClicks.count(), 0);

    ok->setState(QxButton::DisabledState);
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(okClicks.count(), 1) << "a disabled button raises nothing";
}

TEST(QxButtonSettings, PlacedAnewDiffersFromTheSavedDefaults)
{
    QxButton fresh;
    EXPECT_EQ(fresh.Caption(), QStringLiteral("QxButton"));
    EXPECT_EQ(fresh.size(), QSize(86, 61));
    EXPECT_FALSE(fresh.XPStyle());
    EXPECT_EQ(fresh.TextDelta(), 0);
    EXPECT_EQ(fresh.TextWidth(), 810);
    EXPECT_EQ(fresh.CaptionFont().name, QStringLiteral("Tahoma"));

    QxButton read;
    read.ReadProperties({});
    EXPECT_TRUE(read.XPStyle());
    EXPECT_EQ(read.TextDelta(), 15);
    EXPECT_EQ(read.DisabledColor(), ButtonFaceColor);
    // Values equal to the saved defaults are not written, so a button that read nothing writes
    // nothing.
    EXPECT_TRUE(read.WriteProperties().isEmpty());
}

TEST(QxButtonSettings, WrittenSettingsReadBackTheSame)
{
    QxButton original;
    // Brings the button to the saved defaults first; otherwise XPStyle false and TextDelta 0 of a
    // fresh one would be written as well, and the count of 6 would be off.
    original.ReadProperties({});
    original.setCaption(QStringLiteral("Salva"));
    original.setStyle(QxButton::FlatStyle);
    original.setTextX(120);
    original.setImageUp(solid(Qt::green));
    original.setMouseIcon(QStringLiteral("CUR_Hand"));
    original.setForeColor(RGBColour(1, 2, 3));
    const QVariantMap saved = original.WriteProperties();
    EXPECT_EQ(saved.size(), 6);

    QxButton copy;
    copy.ReadProperties(saved);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Salva"));
    EXPECT_EQ(copy.Style(), QxButton::FlatStyle);
    EXPECT_EQ(copy.TextX(), 120);
    EXPECT_EQ(copy.MouseIcon(), QStringLiteral("CUR_Hand"));
    EXPECT_EQ(copy.ForeColor(), RGBColour(1, 2, 3));
    EXPECT_FALSE(copy.ImageUp().isNull());
    EXPECT_EQ(copy.WriteProperties().keys(), saved.keys());
}

TEST(QxButtonSettings, AMouseIconOfTheResourcesBecomesThePointer)
{
    QxButton button;
    button.setMouseIcon(QStringLiteral("CUR_Hand"));
    button.show();
    EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
}

TEST(QxButtonPicture, APictureBeyondTheSixteenBitRangeIsLoggedAndSkipped)
{
    QxButton button;
    button.setObjectName(QStringLiteral("qxbTest"));
    // 32767 is the largest signed 16-bit number. Up, the picture's place still fits; pressed,
    // TextDelta makes it 32767 + 15 = 32782, which overflows, and the log names the button by its
    // object name.
    button.ReadProperties({{QStringLiteral("ImageX"), 32767}, {QStringLiteral("TextDelta"), 15}});
    button.setImageUp(solid(Qt::green));
    button.resize(buttonSize);
    button.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ShowPicture: qxbTest: 6 (Overflow).")));
}
