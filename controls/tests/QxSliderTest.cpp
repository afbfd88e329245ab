/*
 * Drives the slider widget through its setters, key presses and mouse events, then reads back its
 * value, its tick, the number of Change signals and its painted pixels. The fixture shows an
 * active window with the range -100 to 100 and empties the signal spy, so a test built on it
 * counts from zero. Where a test needs more preparation before it counts, it clears the spy again
 * just before the step it measures. The track arithmetic and the stored settings are checked
 * without showing a window.
 */
#include "QxSlider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Looks the box up by its object name. findChild returns null for an unknown name, so the widget's
// child names "value" and "caption" are part of what these tests rely on.
QLineEdit &valueBox(QxSlider &slider)
{
    return *slider.findChild<QLineEdit *>(QStringLiteral("value"));
}

QCheckBox &checkBox(QxSlider &slider)
{
    return *slider.findChild<QCheckBox *>(QStringLiteral("caption"));
}

// The image editor's brightness slider, shown at its placed size.
class QxSliderTest : public testing::Test
{
protected:
    QxSliderTest()
    {
        slider.setMin(-100);
        slider.setMax(100);
        slider.setCaption(QStringLiteral("Luminosità"));
        slider.show();
        // Key and focus tests need the active window, because a widget gets the keyboard focus
        // only there.
        slider.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&slider, 60000)); // a minute: only a hang
        // Drops whatever the set-up calls above raised.
        changes.clear();
    }

    // Replaces the box's whole text as a user would: with everything selected, the first key
    // overwrites the old text, and Return applies the entry.
    void type(const QString &text)
    {
        QLineEdit &box = valueBox(slider);
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    QxSlider slider;
    // Declared after slider because it connects to it on construction; members are built in the
    // order of declaration.
    QSignalSpy changes{&slider, &QxSlider::Change};
};

} // namespace

TEST(SliderTrack, PlacesTheThumbAndReadsPointsBack)
{
    // The track runs from x 18 to x 133, so 115 pixels stand for the whole range. Value 50 of 0 to
    // 100 lies 57.5 pixels in, at 75.5, and so does value 0 of -100 to 100.
    const SliderTrack track{18, 133, 35};
    EXPECT_EQ(track.thumbX(0, 0, 100), 18);
    EXPECT_EQ(track.thumbX(100, 0, 100), 133);
    EXPECT_EQ(track.thumbX(50, 0, 100), 76) << "75.5 rounds to the even 76";
    EXPECT_EQ(track.thumbX(0, -100, 100), 76);
    EXPECT_EQ(track.valueAt(18, -255, 255), -255);
    EXPECT_EQ(track.valueAt(133, -255, 255), 255);
    EXPECT_EQ(track.valueAt(75.5, 0, 100), 50);
    // (200 - 18) / 115 * 100 is about 158.3. The conversion does not hold the result to the range,
    // so a caller has to.
    EXPECT_EQ(track.valueAt(200, 0, 100), 158) << "beyond the track; UpdateValue holds it";
}

TEST_F(QxSliderTest, TrackFollowsTheValueBoxAndTheCheckBox)
{
    EXPECT_EQ(slider.size(), QSize(139, 61));
    EXPECT_EQ(valueBox(slider).geometry(), QRect(110, 8, 29, 20));
    EXPECT_EQ(slider.track().left, 18);
    EXPECT_EQ(slider.track().right, 133);
    EXPECT_EQ(slider.track().y, 35);
    slider.resize(102, 45);
    // The right end keeps 6 pixels from the widget's edge: 139 - 6 = 133 before, 102 - 6 = 96 now.
    EXPECT_EQ(slider.track().right, 96);
}

TEST_F(QxSliderTest, ValueBeyondTheRangeIsHeldTicksTheBoxAndRaisesChangeOnce)
{
    ASSERT_FALSE(slider.Checked());
    QList<int> valuesSeen;
    // Reads the value inside the handler, which shows that it is stored before Change is raised,
    // not after.
    QObject::connect(&slider, &QxSlider::Change, [&] { valuesSeen.append(slider.Value()); });
    slider.setValue(150);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(valueBox(slider).text(), QStringLiteral("100"));
    EXPECT_TRUE(slider.Checked());
    // The value and the tick both changed in this one call, yet they share a single signal.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(valuesSeen, QList<int>{100}) << "the handler reads the new value";
}

TEST_F(QxSliderTest, TheSameValueAgainRaisesNothing)
{
    slider.setValue(20);
    changes.clear();
    slider.setValue(20);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(QxSliderTest, ClickingTheCheckBoxRaisesChangeWithoutChangingTheValue)
{
    QTest::mouseClick(&checkBox(slider), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(slider.Checked());
    slider.setChecked(false);
    EXPECT_EQ(changes.count(), 2) << "a tick changed from code raises it too";
    EXPECT_EQ(slider.Value(), 0);
}

TEST_F(QxSliderTest, AMinimumAboveTheValueMovesItUp)
{
    slider.setChecked(true);
    changes.clear();
    // The value is 0 here, below the new minimum, so it is raised to 10. The box is already
    // ticked, so the one Change comes from the value alone.
    slider.setMin(10);
    EXPECT_EQ(slider.Value(), 10);
    EXPECT_EQ(changes.count(), 1);
}

// An empty range leaves the value alone, even one outside it: 5 stays 5 with both ends at 0, and
// 40 is ignored instead of being held to 0.
TEST_F(QxSliderTest, WithMinEqualToMaxNothingMoves)
{
    slider.setValue(5);
    slider.setMin(0);
    slider.setMax(0);
    changes.clear();
    const int thumb = slider.thumbX();
    slider.setValue(40);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(valueBox(slider).text(), QStringLiteral("5"));
    EXPECT_EQ(slider.thumbX(), thumb);
    EXPECT_EQ(changes.count(), 0);
}

// One text typed into the box and the value it must give in the range 1 to 100.
struct TypedCase
{
    const char *typed;
    int value;
};

class TypedValues : public QxSliderTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValues, AreReadFromTheirLeadingNumber)
{
    slider.setMin(1);
    slider.setMax(100);
    // Starts from 50, a value no case expects, so an entry that was ignored would fail.
    slider.setValue(50);
    type(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(slider.Value(), GetParam().value) << GetParam().typed;
    EXPECT_EQ(valueBox(slider).text(), QString::number(GetParam().value));
}

// Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4. A comma ends the number, so "2,5" reads
// as 2, while "1e1" is read with its exponent. Text without a number gives 1, the minimum, and
// numbers that are too large give 100.
INSTANTIATE_TEST_SUITE_P(Table, TypedValues,
                         testing::Values(TypedCase{"12abc", 12}, TypedCase{"abc", 1}, TypedCase{"2.5", 2},
                                         TypedCase{"3.5", 4}, TypedCase{"2,5", 2}, TypedCase{" 7", 7},
                                         TypedCase{"1e1", 10}, TypedCase{"999", 100}, TypedCase{"99999999", 100}));

TEST_F(QxSliderTest, LeavingTheBoxAppliesWhatWasTyped)
{
    QLineEdit &box = valueBox(slider);
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("-30"));
    // No Return is pressed: moving the focus away is what applies the text.
    checkBox(slider).setFocus();
    EXPECT_EQ(slider.Value(), -30);
}

TEST_F(QxSliderTest, ArrowKeysStepAndStopAtTheEnds)
{
    slider.setValue(99);
    changes.clear();
    QTest::keyClick(&valueBox(slider), Qt::Key_Right);
    EXPECT_EQ(slider.Value(), 100);
    QTest::keyClick(&valueBox(slider), Qt::Key_Up);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(changes.count(), 1) << "no change at Max";
    // The arrow keys work from the check box and from the slider itself as well: 100 goes to 99,
    // then to 98.
    QTest::keyClick(&checkBox(slider), Qt::Key_Left);
    QTest::keyClick(&slider, Qt::Key_Down);
    EXPECT_EQ(slider.Value(), 98);
}

TEST_F(QxSliderTest, ClickOnTheTrackJumpsTheThumbClickAboveItDoesNot)
{
    const SliderTrack &track = slider.track();
    // Ten pixels above the track is outside the area that takes clicks. A jump to the left end
    // would have given -100.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(track.left, track.y - 10));
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(track.right, track.y + 3));
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(valueBox(slider).hasFocus());
}

TEST_F(QxSliderTest, DraggingTheThumbTicksTheBoxOnceThenRaisesChangePerValue)
{
    const SliderTrack &track = slider.track();
    // Value 0 is in the middle of the range, so the thumb is grabbed at x 76, two pixels below the
    // track line.
    const QPoint thumb(slider.thumbX(), track.y + 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, thumb);
    // A move event carries no button of its own; the held left button is given in the buttons
    // state, which marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(track.right, track.y + 2), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_TRUE(slider.Checked());
    EXPECT_EQ(changes.count(), 1);
    QMouseEvent back(QEvent::MouseMove, QPointF(track.left, track.y + 2), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&slider, &back);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(track.left, track.y + 2));
    EXPECT_EQ(slider.Value(), -100);
    // One change for each of the two moves; the release at the last point adds none.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(QxSliderTest, ThumbIsDrawnBelowTheTrackAtItsValue)
{
    slider.setValue(50);
    const QImage image = slider.grab().toImage();
    const int x = slider.thumbX();
    const int y = slider.track().y;
    EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << "tip";
    EXPECT_EQ(image.pixelColor(x - 5, y + 5), QColor(Qt::black)) << "left corner";
    EXPECT_EQ(image.pixelColor(x - 1, y + 2), QColor(Qt::white)) << "light edge";
    // The thumb for value 50 is at x 104, so the pixels at left + 2, x 20, show the track and the
    // background without it.
    EXPECT_EQ(image.pixelColor(slider.track().left + 2, y - 1), QColor(Qt::black)) << "track";
    EXPECT_EQ(image.pixelColor(slider.track().left + 2, y - 2), QColor(162, 168, 153));
}

TEST(QxSliderSettings, ReadingRestoresTheNumbersWithoutRaisingChange)
{
    QxSlider slider;
    slider.setObjectName(QStringLiteral("sldFilter"));
    QSignalSpy changes(&slider, &QxSlider::Change);
    slider.ReadProperties({{QStringLiteral("Min"), -255},
                           {QStringLiteral("Max"), 255},
                           {QStringLiteral("Value"), 0},
                           {QStringLiteral("Checked"), true},
                           {QStringLiteral("Caption"), QStringLiteral("Rosso")}});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(slider.Min(), -255);
    EXPECT_EQ(slider.Max(), 255);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_TRUE(slider.Checked());
    EXPECT_EQ(slider.Caption(), QStringLiteral("Rosso"));
    const QVariantMap saved = slider.WriteProperties();
    // QVariantMap returns its keys sorted. Value is missing because it is 0 here, while the four
    // settings that were changed are written.
    EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("Caption"), QStringLiteral("Checked"), QStringLiteral("Max"),
                                         QStringLiteral("Min")}));
}

TEST(QxSliderSettings, CaptionDefaultsToTheControlsName)
{
    QxSlider slider;
    slider.setObjectName(QStringLiteral("sldBlu"));
    slider.ReadProperties({});
    EXPECT_EQ(slider.Caption(), QStringLiteral("sldBlu"));
    // A caption equal to the object name counts as the default and is not written, so a slider
    // read from empty settings saves nothing.
    EXPECT_TRUE(slider.WriteProperties().isEmpty());
}
