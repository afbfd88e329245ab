// The moving preview of the scrolling-text dialog as a pure step: where the
// word is drawn tick after tick, and when the timer stops.

#include "LinksTestSupport.h"

#include "ScrollingPreview.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using P = ScrollingPreview;

// A preview box of 1815 by 975 twips and a word of 900 by 195.
const P::Box Box{1815, 975, 900, 195};

struct Steps
{
    QList<QPointF> drawn; // where the word was drawn, step after step
    bool running = false; // the timer after the last step
    QPointF last;         // where the word stands at the end
};

// The first step of a new movement and then ticks more.
Steps run(const P::Settings &settings, int ticks)
{
    P preview;
    Steps result;
    if (preview.Step(Box, settings, P::Restart::Yes))
        result.drawn.append(preview.TextPosition());
    for (int tick = 0; tick < ticks && preview.TimerRunning(); ++tick) {
        if (preview.Step(Box, settings, P::Restart::No))
            result.drawn.append(preview.TextPosition());
    }
    result.running = preview.TimerRunning();
    result.last = preview.TextPosition();
    return result;
}

QList<qreal> ys(const Steps &r)
{
    QList<qreal> values;
    for (const QPointF &at : r.drawn)
        values.append(at.y());
    return values;
}

QList<qreal> xs(const Steps &r)
{
    QList<qreal> values;
    for (const QPointF &at : r.drawn)
        values.append(at.x());
    return values;
}

TEST(ScrollingPreview, ASinglePassUpwardsStopsOnceTheWordWouldLeaveTheTop)
{
    // From 30 twips above the bottom less the word's height (750), 75 twips
    // (5 pixels) a tick; drawn down to 0, then stopped where it was.
    const Steps r = run({true, P::SinglePass, P::Up, 5}, 100);
    EXPECT_EQ(ys(r), (QList<qreal>{675, 600, 525, 450, 375, 300, 225, 150, 75, 0}));
    EXPECT_EQ(r.drawn.first().x(), (1815 - 900) / 2.0) << "centred across";
    EXPECT_FALSE(r.running);
    EXPECT_EQ(r.last.y(), 0);
}

TEST(ScrollingPreview, ASinglePassDownwardsStopsBeforeTheBottomMargin)
{
    const Steps r = run({true, P::SinglePass, P::Down, 10}, 100);
    EXPECT_EQ(ys(r), (QList<qreal>{150, 300, 450, 600, 750}));
    EXPECT_FALSE(r.running);
}

TEST(ScrollingPreview, BouncingLeftTurnsRoundNearTheLeftEdgeAndAgainNearTheRight)
{
    const Steps r = run({true, P::Bounce, P::Left, 5}, 24);
    const QList<qreal> x = xs(r);
    ASSERT_EQ(x.size(), 25);
    EXPECT_EQ(x.first(), 810) << "starts at the right: 1815 - 900 - 30, one step in";
    EXPECT_EQ(x.at(11), -15) << "the first place closer than 15 twips to the left edge";
    EXPECT_EQ(x.at(12), 60) << "and back";
    EXPECT_EQ(x.at(23), 885);
    EXPECT_EQ(x.at(24), 960) << "past 1815 - 900 - 30: turns again";
    EXPECT_TRUE(r.running);
    for (const QPointF &at : r.drawn)
        EXPECT_EQ(at.y(), (975 - 195) / 2.0) << "centred in height";
}

TEST(ScrollingPreview, ContinuousScrollingLeavesOneEdgeAndComesBackAtTheOther)
{
    const struct
    {
        const char *name;
        P::Settings settings;
        QList<qreal> positions; // along the movement
    } cases[] = {
        {"right", {true, P::Continuous, P::Right, 48}, {720, 1440, -900, -180, 540}},
        {"left", {true, P::Continuous, P::Left, 48}, {165, -555, 1815, 1095, 375}},
        {"up", {true, P::Continuous, P::Up, 48}, {30, 975, 255, 975, 255}},
        {"down", {true, P::Continuous, P::Down, 48}, {720, -195, 525, -195, 525}},
        {"no mode moves as continuous", {true, -1, P::Right, 48}, {720, 1440, -900, -180, 540}},
    };
    for (const auto &each : cases) {
        const Steps r = run(each.settings, 4);
        const bool horizontal = each.settings.direction == P::Left || each.settings.direction == P::Right;
        EXPECT_EQ(horizontal ? xs(r) : ys(r), each.positions) << each.name;
        EXPECT_TRUE(r.running) << each.name;
    }
}

TEST(ScrollingPreview, WithTheEffectOffOrNoDirectionTheWordStandsStill)
{
    const struct
    {
        const char *name;
        P::Settings settings;
        QPointF at;
    } cases[] = {
        {"off, up", {false, P::Continuous, P::Up, 5}, {457.5, 390}},
        {"off, down", {false, P::Bounce, P::Down, 5}, {457.5, 390}},
        // Left and right keep the still place along their own line: half the
        // free height from the left edge.
        {"off, left", {false, P::Continuous, P::Left, 5}, {390, 390}},
        {"off, right", {false, P::SinglePass, P::Right, 48}, {390, 390}},
        {"no direction", {true, P::Continuous, -1, 5}, {457.5, 390}},
    };
    for (const auto &each : cases) {
        const Steps r = run(each.settings, 3);
        ASSERT_EQ(r.drawn.size(), 1) << each.name;
        EXPECT_EQ(r.drawn.first(), each.at) << each.name;
        EXPECT_FALSE(r.running) << each.name;
    }
}

} // namespace
