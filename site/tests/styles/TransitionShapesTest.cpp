#include "TransitionShapes.h"

#include <gtest/gtest.h>

namespace {

using namespace TransitionShapes;

struct Case
{
    int index;
    Shape shape;
};

// Every transition of the editor's list, and what it plays.
const Case cases[] = {
    {0, {}},
    {1, {Kind::Fade}},
    {2, {Kind::Box, Direction::In}},
    {3, {Kind::Box, Direction::Out}},
    {4, {Kind::Circle, Direction::In}},
    {5, {Kind::Circle, Direction::Out}},
    {6, {Kind::Wipe, Direction::Up}},
    {7, {Kind::Wipe, Direction::Down}},
    {8, {Kind::Wipe, Direction::Right}},
    {9, {Kind::Wipe, Direction::Left}},
    {10, {Kind::Strips, Direction::Right, Axis::Vertical, 6}},
    {11, {Kind::Strips, Direction::Down, Axis::Horizontal, 6}},
    {12, {Kind::Strips, Direction::Right, Axis::Vertical, 12}},
    {13, {Kind::Strips, Direction::Down, Axis::Horizontal, 12}},
    {14, {Kind::Fade}},
    {15, {Kind::Split, Direction::In, Axis::Vertical}},
    {16, {Kind::Split, Direction::Out, Axis::Vertical}},
    {17, {Kind::Split, Direction::In, Axis::Horizontal}},
    {18, {Kind::Split, Direction::Out, Axis::Horizontal}},
    {19, {Kind::Wipe, Direction::UpRight}},
    {20, {Kind::Wipe, Direction::DownRight}},
    {21, {Kind::Wipe, Direction::UpLeft}},
    {22, {Kind::Wipe, Direction::DownLeft}},
    {23, {Kind::Strips, Direction::Down, Axis::Horizontal, 24}},
    {24, {Kind::Strips, Direction::Right, Axis::Vertical, 24}},
    {25, {Kind::Random}},
};

TEST(TransitionShapes, EachTransitionHasItsShape)
{
    ASSERT_EQ(std::size(cases), size_t(Count));
    for (const Case &c : cases)
        EXPECT_EQ(ForIndex(c.index), c.shape) << "index " << c.index;
}

TEST(TransitionShapes, IndexesOutsideTheListPlayNothing)
{
    EXPECT_EQ(ForIndex(-1).kind, Kind::None);
    EXPECT_EQ(ForIndex(26).kind, Kind::None);
    EXPECT_EQ(ForIndex(1000).kind, Kind::None);
}

TEST(TransitionShapes, RandomPicksOneOfTheRevealTransitionsEachTime)
{
    // Every reveal transition but "Casuale" itself can come up, and only they.
    for (quint32 number = 0; number < 23; ++number)
        EXPECT_EQ(Resolve(RandomIndex, number), ForIndex(2 + int(number))) << number;
    EXPECT_EQ(Resolve(RandomIndex, 23), ForIndex(2));
    EXPECT_NE(Resolve(RandomIndex, 0xFFFFFFFFu).kind, Kind::Random);
    // The others do not depend on the number.
    EXPECT_EQ(Resolve(8, 7), ForIndex(8));
    EXPECT_EQ(Resolve(0, 7).kind, Kind::None);
}

TEST(TransitionShapes, TheDurationIsHalfSeconds)
{
    EXPECT_EQ(DurationMs(0), 0);
    EXPECT_EQ(DurationMs(-3), 0);
    EXPECT_EQ(DurationMs(1), 500);
    EXPECT_EQ(DurationMs(3), 1500);
    EXPECT_EQ(DurationMs(600), 300000);
}

} // namespace
