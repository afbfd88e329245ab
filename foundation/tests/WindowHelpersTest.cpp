/*
 * Exercises the helpers the windows share: reading and showing numbers, a text box tied to a bar,
 * option groups, the font list, caption frames and named pictures. The number tests build on each
 * other: a text is first read as a leading number, then held to a range, and last carried through
 * real widgets in both directions. The frame tests do the same, checking the computed rectangles
 * before the painted pixels. Tables of cases cover the pure functions, while the widget tests read
 * back the state of live controls.
 */
#include "AppError.h"
#include "NumberBar.h"
#include "NumberText.h"
#include "PaintedFrame.h"
#include "ResourcePictures.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

struct LeadingNumberCase
{
    const char *text;
    double number;
};

class LeadingNumbers : public testing::TestWithParam<LeadingNumberCase> {};

TEST_P(LeadingNumbers, AreReadFromTheStartOfTheText)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(GetParam().text)), GetParam().number) << GetParam().text;
}

// Reading stops at the first character that cannot continue the number: "12abc" gives 12 and "4 5"
// gives 4. Comma and point both mark decimals, so "2,5" is 2.5. An exponent counts only when it
// has digits: "1e2" is 100, but "1e" is 1. Text without a leading number gives 0, not an error.
INSTANTIATE_TEST_SUITE_P(
    Table, LeadingNumbers,
    testing::Values(LeadingNumberCase{"12", 12}, LeadingNumberCase{"  -7", -7}, LeadingNumberCase{"+3", 3},
                    LeadingNumberCase{"12abc", 12}, LeadingNumberCase{"abc", 0}, LeadingNumberCase{"", 0},
                    LeadingNumberCase{"2,5", 2.5}, LeadingNumberCase{"3.5", 3.5}, LeadingNumberCase{",5", 0.5},
                    LeadingNumberCase{"1e2", 100}, LeadingNumberCase{"1e", 1}, LeadingNumberCase{"-", 0},
                    LeadingNumberCase{"4 5", 4}));

TEST(NumberText, NumbersAreShownTheItalianWay)
{
    EXPECT_EQ(FormatNumber(1024), QStringLiteral("1024"));
    EXPECT_EQ(FormatNumber(-255), QStringLiteral("-255"));
    EXPECT_EQ(FormatGroupedNumber(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(FormatGroupedNumber(0), QStringLiteral("0"));
}

// A typed text, the range, and the expected result: the number to use and a flag that is true when
// the range had to change it.
struct SyncCase
{
    const char *text;
    int low;
    int high;
    SyncedNumber synced;
};

class NumberBoxes : public testing::TestWithParam<SyncCase> {};

TEST_P(NumberBoxes, HoldTheTypedNumberToTheRange)
{
    EXPECT_EQ(SyncNumber(QString::fromUtf8(GetParam().text), GetParam().low, GetParam().high), GetParam().synced)
        << GetParam().text;
}

// Text without a number reads as 0 and is then held to the range: "x" in 1 to 30 becomes 1 with
// the flag set. Rounding and trailing letters leave the flag false, as in "7x". Halves go to the
// even neighbour: "2,5" gives 2 and "3,5" gives 4. With a range from -5 to 5, "-3" stays as it is.
INSTANTIATE_TEST_SUITE_P(Table, NumberBoxes,
                         testing::Values(SyncCase{"15", 1, 30, {15, false}}, SyncCase{"1", 1, 30, {1, false}},
                                         SyncCase{"30", 1, 30, {30, false}}, SyncCase{"45", 1, 30, {30, true}},
                                         SyncCase{"0", 1, 30, {1, true}}, SyncCase{"x", 1, 30, {1, true}},
                                         SyncCase{"", 1, 30, {1, true}}, SyncCase{"7x", 1, 30, {7, false}},
                                         SyncCase{"2,5", 1, 30, {2, false}}, SyncCase{"3,5", 1, 30, {4, false}},
                                         SyncCase{"99999", 1, 30, {30, true}}, SyncCase{"-3", -5, 5, {-3, false}}));

class NumberBoxWidgets : public testing::Test
{
protected:
    // The value is set last, after range and binding, so the change to 10 falls within 1 to 30 and
    // reaches a box that already follows the bar.
    void SetUp() override
    {
        bar.setRange(1, 30);
        BindNumberBox(box, bar);
        bar.setValue(10);
    }
    // Leaving the box is played by calling SyncScrollFromText directly; no focus event is sent, so
    // the tests do not depend on an active window.
    void typeAndLeave(const QString &text)
    {
        box.setText(text);
        SyncScrollFromText(box, bar);
    }

    QLineEdit box;
    NumberBar bar;
};

TEST_F(NumberBoxWidgets, BarShowsItsValueInTheBox)
{
    EXPECT_EQ(box.text(), QStringLiteral("10"));
    // The second change proves that the box follows later moves too, not only the first value.
    bar.setValue(12);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
}

TEST_F(NumberBoxWidgets, AnOutOfRangeNumberBecomesTheBound)
{
    typeAndLeave(QStringLiteral("45"));
    EXPECT_EQ(bar.value(), 30);
    EXPECT_EQ(box.text(), QStringLiteral("30"));
    // "a" reads as 0, which lies under the lower bound 1, so bar and box both go to 1.
    typeAndLeave(QStringLiteral("a"));
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("1"));
}

TEST_F(NumberBoxWidgets, ANumberInRangeMovesTheBar)
{
    typeAndLeave(QStringLiteral("22"));
    EXPECT_EQ(bar.value(), 22);
    EXPECT_EQ(box.text(), QStringLiteral("22"));
}

TEST_F(NumberBoxWidgets, TheBarsTopEndIsTheLargerValue)
{
    QScrollBar &scroll = bar.scrollBar();
    scroll.setFocus();
    // From 10, one Up gives 11 and two Downs give 9. A plain vertical scroll bar would count the
    // other way, as its values grow downwards.
    QTest::keyClick(&scroll, Qt::Key_Up);
    EXPECT_EQ(bar.value(), 11);
    QTest::keyClick(&scroll, Qt::Key_Down);
    QTest::keyClick(&scroll, Qt::Key_Down);
    EXPECT_EQ(bar.value(), 9);
    // The inner scroll bar runs opposite to the NumberBar's value: the largest value, 30, is its
    // minimum position.
    bar.setValue(30);
    EXPECT_EQ(scroll.sliderPosition(), scroll.minimum()) << "the highest value sits at the top";
    bar.setValue(99);
    EXPECT_EQ(bar.value(), 30);
}

TEST(WindowHelpers, SyncScrollFromTextOnAPlainSliderUsesItsRange)
{
    QLineEdit box;
    // A QScrollBar in place of a NumberBar, and no BindNumberBox: SyncScrollFromText alone must
    // correct both the bar and the box.
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    box.setText(QStringLiteral("150"));
    SyncScrollFromText(box, bar);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(box.text(), QStringLiteral("100"));
}

TEST(WindowHelpers, GetOptionIndexGivesTheFirstCheckedOrZero)
{
    QRadioButton a, b, c;
    QList<QAbstractButton *> options{&a, &b, &c};
    // No button checked and the first one checked both give 0, so a caller cannot tell the two
    // apart by the index.
    EXPECT_EQ(GetOptionIndex(options), 0);
    c.setChecked(true);
    EXPECT_EQ(GetOptionIndex(options), 2);
    a.setChecked(true); // radio buttons without a parent do not exclude each other
    EXPECT_EQ(GetOptionIndex(options), 0);
}

// The names the models and the built site use, as they write them: no
// foundry tags, no family the site does not carry.
TEST(WindowHelpers, FontListOffersTheSitesFamiliesByTheirOwnNames)
{
    QComboBox list;
    list.setFont(WindowFont());
    FillFontList(list);
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.itemText(i);
    // The lists are compared item by item, so the order counts as well as the names.
    EXPECT_EQ(names, (QStringList{"Arial", "Courier New", "Tahoma", "Times New Roman", "Verdana"}));
    // Measured in the font of the drop-down's own view, since that is where the names are drawn.
    const QFontMetrics metrics(list.view()->font());
    EXPECT_GE(list.view()->minimumWidth(), metrics.horizontalAdvance(QStringLiteral("Times New Roman")))
        << "the longest name shows whole";
}

TEST(GroupFrameLayout, WithoutCaptionTheFrameIsTheWholeRectangleWithoutGap)
{
    const GroupFrameLayout layout = GroupFrameLayout::compute(QRect(120, 120, 5715, 915), QSize());
    // The input is in twips, 15 to a pixel: 120 / 15 = 8, 5715 / 15 = 381 and 915 / 15 = 61.
    EXPECT_EQ(layout.bounds, QRect(8, 8, 381, 61));
    EXPECT_EQ(layout.frame, layout.bounds);
    EXPECT_TRUE(layout.gap.isEmpty());
    EXPECT_TRUE(layout.caption.isEmpty());
}

TEST(GroupFrameLayout, TheCaptionInterruptsTheTopLineFromSevenPixelsOn)
{
    // 1000 twips give 66.67 pixels: each edge is rounded on its own.
    const GroupFrameLayout layout = GroupFrameLayout::compute(QRect(1000, 150, 3000, 1500), QSize(60, 13));
    // The left edge 1000 / 15 rounds to 67 and the right edge 4000 / 15 = 266.67 rounds to 267,
    // which leaves a width of 200.
    EXPECT_EQ(layout.bounds, QRect(67, 10, 200, 100));
    // Half of the caption's 13 pixels, rounded down, moves the top from 10 to 16. The height
    // shrinks by the same 6, so the bottom edge stays where it was.
    EXPECT_EQ(layout.frame, QRect(67, 16, 200, 94)) << "the top line runs through the caption's middle";
    // The caption starts 9 pixels in from the left edge (67 + 9 = 76) and keeps the size it was
    // given.
    EXPECT_EQ(layout.caption, QRect(76, 10, 60, 13));
    // The gap opens 7 pixels in (67 + 7 = 74), two before the caption, and ends with it: 74 + 62 =
    // 76 + 60 = 136.
    EXPECT_EQ(layout.gap, QRect(74, 10, 62, 13));
}

TEST(PaintedFrame, GroupFrameIsPaintedWithTheCaptionOverAGap)
{
    QWidget container;
    container.resize(300, 150);
    QPalette palette = container.palette();
    // A known white background lets the pixel checks below tell the line from its surroundings
    // under whatever theme is set.
    palette.setColor(QPalette::Window, Qt::white);
    container.setPalette(palette);
    container.setAutoFillBackground(true);
    PaintedFrame *frame = DrawFrame(container, QRect(150, 150, 3000, 1500), QStringLiteral("Impo&stazioni"));
    const GroupFrameLayout &layout = frame->layout();
    const QImage image = container.grab().toImage();
    const int lineY = layout.frame.top();
    // Three pixels in lies between the corner and the gap, so the line must show here. The white
    // pixel just below proves that it is one pixel thick.
    EXPECT_EQ(image.pixelColor(layout.frame.left() + 3, lineY), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(image.pixelColor(layout.frame.left() + 3, lineY + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(layout.frame.right() - 3, lineY), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(image.pixelColor(layout.frame.left(), layout.frame.top() + 30), QColor(0xA0, 0xA0, 0xA0));
    // Behind the caption the line is cleared; the caption's letters are dark.
    EXPECT_EQ(image.pixelColor(layout.gap.left(), lineY), QColor(Qt::white));
    // Counts the pixels dark enough to be letters. The frame's grey has a lightness of 160 and so
    // cannot pass for one.
    int dark = 0;
    for (int x = layout.caption.left(); x <= layout.caption.right(); ++x)
        for (int y = layout.caption.top(); y <= layout.caption.bottom(); ++y)
            dark += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20);
    // Mouse events must go through the frame to the controls within its rectangle.
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ResourcePictures, KindFollowsTheNamesPrefixInAnyCase)
{
    const ResourcePicture up = LoadResPic(QStringLiteral("BMP_BTN_Up"));
    EXPECT_EQ(up.kind, ResourcePicture::Kind::Bitmap);
    EXPECT_EQ(up.pixmap.size(), QSize(22, 22));
    EXPECT_EQ(LoadResPic(QStringLiteral("bmp_inv_color")).kind, ResourcePicture::Kind::Bitmap);
    const ResourcePicture hand = LoadResPic(QStringLiteral("CUR_Hand"));
    EXPECT_EQ(hand.kind, ResourcePicture::Kind::Cursor);
    EXPECT_EQ(hand.pixmap.size(), QSize(32, 32));
    EXPECT_EQ(LoadResPic(QStringLiteral("CUR_LINK")).kind, ResourcePicture::Kind::Cursor);
    EXPECT_EQ(LoadResPic(QStringLiteral("ICO_PICKER")).kind, ResourcePicture::Kind::Icon);
    // An unknown prefix or an empty name gives a null picture without an error, unlike a known
    // prefix with an unknown name, which throws.
    EXPECT_TRUE(LoadResPic(QStringLiteral("PNG_LOGO")).isNull());
    EXPECT_TRUE(LoadResPic(QString()).isNull());
}

TEST(ResourcePictures, AKnownKindWithAnUnknownNameIsAnError)
{
    try {
        (void)LoadResPic(QStringLiteral("BMP_NOTHING"));
        // Reached only when LoadResPic returns; an exception of another type than AppError also
        // fails the test.
        FAIL() << "no error";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number(), AppError::ResourceNotFound);
    }
}

TEST(ResourcePictures, ButtonFramesShowTheirLookInTheBorder)
{
    // The border's middle pixel on the left edge: blue up, red over and down, grey disabled.
    auto border = [](const char *name) {
        return LoadResPic(QString::fromLatin1(name)).pixmap.toImage().pixelColor(0, 11);
    };
    EXPECT_GT(border("BMP_BTN_UP").blue(), border("BMP_BTN_UP").red());
    EXPECT_GT(border("BMP_BTN_OVER").red(), border("BMP_BTN_OVER").blue());
    EXPECT_GT(border("BMP_BTN_DOWN").red(), border("BMP_BTN_DOWN").blue());
    // Equal red and blue mean that the border has no tint.
    const QColor disabled = border("BMP_BTN_DISABLED");
    EXPECT_EQ(disabled.red(), disabled.blue());
    // Outside the rounded corner: light grey.
    EXPECT_EQ(LoadResPic(QStringLiteral("BMP_BTN_UP")).pixmap.toImage().pixelColor(0, 0), QColor(0xE0, 0xE0, 0xE0));
}
