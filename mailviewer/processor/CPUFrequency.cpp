/*
 * Finds the clock rate in MHz by counting time stamp cycles against the performance counter, as
 * cycles per microsecond. EstimateFrequency does so over short sleeps; MeasureFrequency polls in
 * short passes until three successive figures agree, and MeasurementResult turns the summed passes
 * into a raw and a rounded figure. ChosenFrequency then settles on one of the two results, after
 * RoundFrequency has moved each to a usual ending.
 */
#include "CPUFrequency.h"

#include "Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int UsualEndings[] = {0, 20, 33, 50, 60, 66, 80, 90, 100};
constexpr int EndingModulus = 100;

constexpr int EstimateSamples = 3;
constexpr int EstimateSleepMs = 10;
constexpr double MicrosecondsPerSecond = 1e6;

constexpr quint64 SettleTicks = 50;
constexpr quint64 PassTicks = 1000;
constexpr int MinimumPasses = 3;
constexpr int MaximumPasses = 20;
constexpr qint64 AgreementTolerance = 3;
constexpr quint64 RoundUpDigit = 6;

quint32 rounded(double value)
{
    return quint32(Numeric::roundHalfEven(value));
}

// Cycles and microseconds of one pass.
struct Pass
{
    quint32 cycles = 0;
    quint32 microseconds = 0;
};

// The first loop polls for at least 50 ticks and keeps its last pair of readings as the start, so
// start and end are read by the same sequence of calls. Differences are taken in 32 unsigned bits
// and stay right when the low half wraps once.
Pass measurePass(CPUIDProvider &provider, quint64 frequency)
{
    quint64 start = provider.PerformanceCounter();
    quint64 now = start;
    quint32 startCycles = 0;
    do {
        now = provider.PerformanceCounter();
        startCycles = quint32(provider.TimeStampCounter());
    } while (quint32(now - start) < SettleTicks);
    start = now;
    quint32 endCycles = 0;
    do {
        now = provider.PerformanceCounter();
        endCycles = quint32(provider.TimeStampCounter());
    } while (quint32(now - start) < PassTicks);

    Pass pass;
    pass.cycles = endCycles - startCycles;
    const quint64 tenthOfFrequency = frequency / 10;
    // Equals ticks times 1000000 over the frequency: 1000 ticks at 10 MHz are 100 microseconds. A
    // frequency below 10 would divide by zero, so the time stays 0.
    if (tenthOfFrequency > 0)
        pass.microseconds = rounded(double(quint32(now - start)) * 100000.0 / double(tenthOfFrequency));
    return pass;
}

} // namespace

int RoundFrequency(int frequency)
{
    // A negative remainder would make the search stop at the first ending, and next - 1 would
    // point before the table.
    if (frequency < 0)
        return frequency;
    const int remainder = frequency % EndingModulus;
    const int base = frequency - remainder;
    // The remainder is 0 to 99, so the endings 0 and 100 guarantee a neighbour on both sides. 2793
    // lies between 90 and 100 and becomes 2790; a tie such as 2785 goes up to 2790.
    const auto next = std::upper_bound(std::begin(UsualEndings), std::end(UsualEndings), remainder);
    const int above = *next;
    const int below = *(next - 1);
    return remainder - below < above - remainder ? base + below : base + above;
}

double EstimateFrequency(CPUIDProvider &provider)
{
    if (!provider.HasTimeStampCounter())
        return 0;
    const quint64 frequency = provider.PerformanceFrequency();
    std::array<double, EstimateSamples> samples{};
    for (double &sample : samples) {
        const quint64 startTicks = provider.PerformanceCounter();
        const quint64 startCycles = provider.TimeStampCounter();
        provider.Sleep(EstimateSleepMs);
        const quint64 cycles = provider.TimeStampCounter() - startCycles;
        const quint64 ticks = provider.PerformanceCounter() - startTicks;
        const double microseconds = frequency > 0 ? double(ticks) * MicrosecondsPerSecond / double(frequency)
                                                  : EstimateSleepMs * 1000.0;
        sample = microseconds > 0 ? double(cycles) / microseconds : 0;
    }
    std::sort(samples.begin(), samples.end());
    // The median, so one sample spoilt by an interruption does not shift the result.
    return samples[EstimateSamples / 2];
}

bool MeasurementFinished(int passes, quint32 newest, quint32 previous, quint32 oldest)
{
    if (passes < MinimumPasses)
        return false;
    if (passes >= MaximumPasses)
        return true;
    // Each figure must lie within 1 of the mean, tested without division: 1000, 1001 and 1002
    // pass, while 1000, 1001 and 1003 fail, as 3000 is 4 away from 3004.
    const std::array<quint32, 3> figures{newest, previous, oldest};
    const qint64 sum = qint64(newest) + previous + oldest;
    return std::all_of(figures.begin(), figures.end(),
                       [sum](quint32 figure) { return std::abs(3 * qint64(figure) - sum) <= AgreementTolerance; });
}

ClockMeasurement MeasurementResult(quint32 cycles, quint32 microseconds)
{
    ClockMeasurement result;
    result.Cycles = cycles;
    result.Microseconds = microseconds;
    if (microseconds == 0)
        return result;
    // In integers, so that the digits below the MHz are exact.
    const quint64 whole = quint64(cycles) / microseconds;
    const quint64 twiceRest = 2 * (quint64(cycles) % microseconds);
    const bool roundsUp = twiceRest > microseconds || (twiceRest == microseconds && whole % 2 == 1);
    result.RawMHz = quint32(whole + (roundsUp ? 1 : 0));
    // The tenths' digit rounds the MHz up from six, the hundredths' digit
    // the tenths; a five does not.
    quint64 tenths = quint64(cycles) * 10 / microseconds;
    const quint64 hundredths = quint64(cycles) * 100 / microseconds;
    if (hundredths - 10 * tenths >= RoundUpDigit)
        ++tenths;
    const quint64 roundedUp = tenths - 10 * whole >= RoundUpDigit ? whole + 1 : whole;
    result.RoundedMHz = quint32(RoundFrequency(int(roundedUp)));
    return result;
}

ClockMeasurement MeasureFrequency(CPUIDProvider &provider)
{
    const quint64 frequency = provider.PerformanceFrequency();
    if (frequency == 0 || !provider.HasTimeStampCounter())
        return {};
    quint32 newest = 0;
    quint32 previous = 0;
    quint32 oldest = 0;
    quint32 cycles = 0;
    quint32 microseconds = 0;
    int passes = 0;
    do {
        ++passes;
        // Shifts the last figures along before the new pass; the starting zeros are gone by the
        // third pass, the first that MeasurementFinished compares.
        oldest = previous;
        previous = newest;
        const Pass pass = measurePass(provider, frequency);
        cycles += pass.cycles;
        microseconds += pass.microseconds;
        newest = pass.microseconds > 0 ? rounded(double(pass.cycles) / pass.microseconds) : pass.cycles;
    } while (!MeasurementFinished(passes, newest, previous, oldest));
    return MeasurementResult(cycles, microseconds);
}

// Takes the higher figure, so an empty measurement of 0 yields to the estimate. The estimate must
// not be negative, or the unsigned comparison would see a huge number.
int ChosenFrequency(double estimate, const ClockMeasurement &measurement)
{
    const int fromEstimate = RoundFrequency(int(Numeric::roundHalfEven(estimate)));
    return measurement.RoundedMHz > quint32(fromEstimate) ? int(measurement.RoundedMHz) : fromEstimate;
}
