/*
 * Checks how a clock figure is rounded, when a measurement may stop, how cycles and microseconds
 * become MHz, and how an estimate and a measurement are combined. Those steps are tested as plain
 * arithmetic on given numbers. The last test runs a whole measurement on a scripted processor and
 * then takes away its steady counter and its time stamp counter in turn.
 */
#include "CPUFrequency.h"
#include "ScriptedCPUID.h"

#include <gtest/gtest.h>

TEST(RoundFrequency, MovesToTheNearestUsualClock)
{
    // 1054 is 4 from 1050 and 6 from 1060, so it goes down; 1055 lies midway and goes up. Clocks
    // such as 733 and 866 are usual ones themselves and stay.
    const std::pair<int, int> cases[] = {
        {1196, 1200}, {733, 733},   {1413, 1420}, {2394, 2390}, {498, 500}, {0, 0},
        {1010, 1020}, // a tie goes up
        {1055, 1060}, {1054, 1050}, {866, 866},   {2099, 2100}, {41, 33},  {2096, 2100},
    };
    for (const auto &[figure, expected] : cases)
        EXPECT_EQ(RoundFrequency(figure), expected) << figure;
}

TEST(MeasurementFinished, StopsWhenTheLastThreePassesAgree)
{
    struct Case
    {
        int passes;
        quint32 newest, previous, oldest;
        bool finished;
    };
    // The oldest pass counts as much as the newest: for 1000, 1000, 1004 the sum is 3004 and 3 x
    // 1004 is 8 away from it.
    const Case cases[] = {
        {3, 1002, 1001, 1000, true},  // sum 3003: each within 3 of it, tripled
        {3, 1004, 1000, 1000, false}, // sum 3004: 3 x 1000 is 4 away
        {3, 1000, 1000, 1004, false},
        {2, 1000, 1000, 0, false},    // never before the third pass
        {5, 2400, 2400, 2400, true},
        {19, 1, 500, 1000, false},
        {20, 1, 500, 1000, true},     // the twentieth pass ends it anyway
    };
    for (const Case &c : cases)
        EXPECT_EQ(MeasurementFinished(c.passes, c.newest, c.previous, c.oldest), c.finished)
            << c.passes << ": " << c.newest << " " << c.previous << " " << c.oldest;
}

TEST(MeasurementResult, RoundsUpFromSixTenths)
{
    struct Case
    {
        quint32 cycles, microseconds;
        // The rounded figure does not come from the raw one: 1054.55 MHz is 1055 raw, which would
        // round to 1060, but 1050 is expected because the tenths fall short of 6.
        quint32 raw, rounded;
    };
    const Case cases[] = {
        {105455, 100, 1055, 1050}, // 1054.55: the hundredths' 5 leaves 5 tenths: 1054
        {105456, 100, 1055, 1060}, // 1054.56: the hundredths' 6 makes 6 tenths: 1055
        {105460, 100, 1055, 1060}, // 1054.6
        {105450, 100, 1054, 1050}, // 1054.5: the raw figure goes to the even neighbour
        {105550, 100, 1056, 1060}, // 1055.5
        {86600, 100, 866, 866},
        {0, 100, 0, 0},
    };
    for (const Case &c : cases) {
        const ClockMeasurement result = MeasurementResult(c.cycles, c.microseconds);
        EXPECT_EQ(result.RawMHz, c.raw) << c.cycles;
        EXPECT_EQ(result.RoundedMHz, c.rounded) << c.cycles;
        EXPECT_EQ(result.Cycles, c.cycles);
        EXPECT_EQ(result.Microseconds, c.microseconds);
    }
    // With no time passed there is nothing to divide by: both clocks read 0 while the cycles are
    // kept.
    EXPECT_EQ(MeasurementResult(1000, 0), (ClockMeasurement{0, 0, 1000, 0}));
}

TEST(ChosenFrequency, TakesTheMeasurementWhenItGivesMore)
{
    EXPECT_EQ(ChosenFrequency(2394, {2400, 2400, 0, 0}), 2400);
    EXPECT_EQ(ChosenFrequency(1196, {1150, 1150, 0, 0}), 1200);
    EXPECT_EQ(ChosenFrequency(1195.5, {}), 1200);
    EXPECT_EQ(ChosenFrequency(0, {}), 0);
}

TEST(MeasureFrequency, CountsCyclesAgainstTheSteadyCounter)
{
    ScriptedCPUID processor;
    processor.mhz = 2400;
    const ClockMeasurement measurement = MeasureFrequency(processor);
    EXPECT_EQ(measurement.RawMHz, 2400u);
    EXPECT_EQ(measurement.RoundedMHz, 2400u);
    EXPECT_EQ(measurement.Microseconds % 100, 0u) << "passes of 1000 ticks of 100 ns";
    EXPECT_GE(measurement.Microseconds, 300u) << "three passes at least";
    EXPECT_NEAR(EstimateFrequency(processor), 2400, 1);

    processor.counterFrequency = 0;
    EXPECT_EQ(MeasureFrequency(processor), ClockMeasurement{});
    // The counter runs again, at 10 MHz or 100 ns a tick, so the missing time stamp counter is now
    // the one reason for an empty result.
    processor.counterFrequency = 10000000;
    processor.timeStampCounter = false;
    EXPECT_EQ(MeasureFrequency(processor), ClockMeasurement{});
    EXPECT_EQ(EstimateFrequency(processor), 0);
}
