/*
 * Checks the parts of the transition preview that need no window: writing and reading durations,
 * building the page's tag and picture, and computing the frames between two pages. Durations are
 * whole half seconds throughout, and list numbers select the effect. The frame tests work on a
 * page of 100 by 80 and ask which part of the new page is revealed at a time from 0 to 1, first as
 * an outline, then as mixed pixels.
 */
#include "AppFolders.h"
#include "StyleEditorTesting.h"
#include "TransitionDuration.h"
#include "TransitionFrames.h"
#include "TransitionPreviewBlocks.h"

#include <QUrl>
#include <gtest/gtest.h>

// A named namespace keeps the shapes' names, brought in below, out of the
// files compiled together with this one.
namespace TransitionPreviewTest {

using namespace TransitionShapes;

TEST(TransitionDuration, ShownWithADecimalCommaInAnyLocale)
{
    // Keeps the default locale, which is global to the process, for restoring at the end. US
    // English writes a decimal point, so a Format that followed the locale would fail. The EXPECT
    // checks do not return early, so the restoring line is still reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        int halfSeconds;
        const char *shown;
    } cases[] = {{0, "0,0"}, {1, "0,5"}, {2, "1,0"}, {3, "1,5"}, {5, "2,5"}, {600, "300,0"}};
    for (const auto &c : cases)
        EXPECT_EQ(TransitionDuration::Format(c.halfSeconds), QString::fromLatin1(c.shown)) << c.halfSeconds;
    QLocale::setDefault(previous);
}

TEST(TransitionDuration, ReadAsTheNearestHalfSecondWithinItsRange)
{
    // The value is doubled and rounded: 1,3 gives 2.6 and so 3, 1,2 gives 2.4 and so 2. Exact
    // halves go to the even number: 0,25 gives 0.5 and so 0, 0,75 gives 1.5 and so 2. Results
    // above 600 are held there, and text without a number gives 0.
    const struct
    {
        const char *typed;
        int halfSeconds;
    } cases[] = {
        {"2,5", 5},  {"2.5", 5},   {"1", 2},     {"1,3", 3},  {"1,2", 2}, {"0,25", 0}, {"0,75", 2},
        {"400", 600}, {"300", 600}, {"299,5", 599}, {"", 0},     {",", 0},   {"abc", 0},  {"1e9", 600},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TransitionDuration::Parse(QString::fromLatin1(c.typed)), c.halfSeconds) << c.typed;
}

TEST(TransitionPreviewBlocks, TheTagIsTheBuildsWithoutItsLineBreaks)
{
    // Zero and below give no tag, 1 is the blend, and from 2 on Transition is the list number less
    // two, so 25 gives 23. The duration is halved and written with a point and no needless zero: 3
    // gives 1.5, 4 gives 2. A duration of 0 still yields a tag.
    EXPECT_EQ(TransitionPreviewBlocks::Head(0, 3), QString());
    EXPECT_EQ(TransitionPreviewBlocks::Head(-1, 3), QString());
    EXPECT_EQ(TransitionPreviewBlocks::Head(1, 3),
              QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"blendTrans(Duration=1.5)\">"));
    EXPECT_EQ(TransitionPreviewBlocks::Head(7, 4),
              QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2,Transition=5)\">"));
    EXPECT_EQ(TransitionPreviewBlocks::Head(25, 1),
              QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=0.5,Transition=23)\">"));
    EXPECT_EQ(TransitionPreviewBlocks::Head(2, 0),
              QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=0,Transition=0)\">"));
    EXPECT_EQ(TransitionPreviewBlocks::Head(3, 600),
              QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=300,Transition=1)\">"));
}

TEST(TransitionPreviewBlocks, TheSamplePicturesOfTheProgramsData)
{
    for (int picture : {0, 1}) {
        const QString file = AppFolders::programResource(QStringLiteral("QxPv%1.jpg").arg(picture));
        // Full encoding keeps the address valid when the program's folder has a space in its path,
        // which becomes %20.
        EXPECT_EQ(TransitionPreviewBlocks::Body(picture),
                  QStringLiteral("<img src=\"") + QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)
                      + QStringLiteral("\" galleryimg=\"no\">"));
    }
}

// ------------------------------------------------------------- the frames

const QSizeF PageArea(100, 80);

bool shows(const Shape &shape, double t, QPointF at)
{
    return TransitionFrames::Revealed(shape, PageArea, t).contains(at);
}

// Gives the revealed share of the page, from 0 to 1. Points at pixel centres stay off edges that
// lie on whole coordinates. The limits 80 and 100 and the divisor 8000 repeat PageArea and must
// change with it.
double area(const Shape &shape, double t)
{
    // Counted on a grid of points, one per pixel centre.
    int inside = 0;
    const QPainterPath path = TransitionFrames::Revealed(shape, PageArea, t);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            inside += path.contains(QPointF(x + 0.5, y + 0.5));
    return inside / 8000.0;
}

TEST(TransitionFrames, EveryShapeStartsOnTheOldPageAndEndsOnTheNewOne)
{
    // Leaves out 0, which has no effect, and 25, the random entry. The times -1 and 2 must act
    // like 0 and 1. Exact comparison works because the count is then 0 or 8000.
    for (int index = 1; index <= 24; ++index) {
        const Shape shape = ForIndex(index);
        EXPECT_DOUBLE_EQ(area(shape, 0), 0) << index;
        EXPECT_DOUBLE_EQ(area(shape, 1), 1) << index;
        EXPECT_DOUBLE_EQ(area(shape, -1), 0) << index;
        EXPECT_DOUBLE_EQ(area(shape, 2), 1) << index;
    }
}

TEST(TransitionFrames, HalfwayEachShapeShowsWhereItHasReached)
{
    // One point already reached and one not yet, at half time. For the blinds the first number is
    // about where the second strip starts: in a strip some 17 wide, half open, offset 1 is
    // revealed and 12 is not. Entries 1, 12, 13, 14, 23 and 24 have no row here.
    const struct
    {
        int index;
        QPointF revealed;
        QPointF hidden;
    } cases[] = {
        {2, {2, 2}, {50, 40}},   // box in: the border first
        {3, {50, 40}, {2, 2}},   // box out: the middle first
        {4, {1, 1}, {50, 40}},   // circle in
        {5, {50, 40}, {1, 1}},   // circle out
        {6, {50, 70}, {50, 10}}, // bottom to top
        {7, {50, 10}, {50, 70}}, // top to bottom
        {8, {10, 40}, {90, 40}}, // left to right
        {9, {90, 40}, {10, 40}}, // right to left
        {10, {17 + 1, 40}, {17 + 12, 40}}, // vertical blinds: each strip from its left
        {11, {50, 13 + 1}, {50, 13 + 11}}, // horizontal blinds: each strip from its top
        {15, {5, 40}, {50, 40}},  // closing sideways
        {16, {50, 40}, {5, 40}},  // opening sideways
        {17, {50, 5}, {50, 40}},  // closing up and down
        {18, {50, 40}, {50, 5}},  // opening up and down
        {19, {5, 75}, {95, 5}},   // towards the top right
        {20, {5, 5}, {95, 75}},   // towards the bottom right
        {21, {95, 75}, {5, 5}},   // towards the top left
        {22, {95, 5}, {5, 75}},   // towards the bottom left
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(shows(ForIndex(c.index), 0.5, c.revealed)) << c.index;
        EXPECT_FALSE(shows(ForIndex(c.index), 0.5, c.hidden)) << c.index;
    }
    // Half the width times half the height makes 0.25 for the box growing outwards, and the inward
    // one shows the remaining 0.75. The tolerances allow for slanted or ragged edges on the grid.
    EXPECT_NEAR(area(ForIndex(3), 0.5), 0.25, 0.01);
    EXPECT_NEAR(area(ForIndex(2), 0.5), 0.75, 0.01);
    EXPECT_NEAR(area(ForIndex(8), 0.3), 0.3, 0.01);
    EXPECT_NEAR(area(ForIndex(24), 0.5), 0.5, 0.03);
    EXPECT_NEAR(area(ForIndex(19), 0.5), 0.5, 0.02);
}

TEST(TransitionFrames, TheFramesMixTheTwoPages)
{
    QImage from(100, 80, QImage::Format_RGB32);
    from.fill(qRgb(0, 0, 255));
    QImage to(100, 80, QImage::Format_RGB32);
    to.fill(qRgb(255, 0, 0));
    const QImage wipe = TransitionFrames::Frame(from, to, ForIndex(8), 0.5);
    EXPECT_EQ(wipe.pixel(20, 40), qRgb(255, 0, 0));
    EXPECT_EQ(wipe.pixel(80, 40), qRgb(0, 0, 255));
    const QImage fade = TransitionFrames::Frame(from, to, ForIndex(1), 0.5);
    // Half of 255 is 127.5, so either rounding is accepted in both channels.
    const QColor middle = fade.pixelColor(50, 40);
    EXPECT_NEAR(middle.red(), 128, 2);
    EXPECT_NEAR(middle.blue(), 127, 2);
    EXPECT_EQ(TransitionFrames::Frame(from, to, ForIndex(5), 0), from);
    EXPECT_EQ(TransitionFrames::Frame(from, to, ForIndex(5), 1), to);
}

} // namespace TransitionPreviewTest
