#pragma once

#include "CPUIDProvider.h"

#include <QtGlobal>

// The processor's clock in MHz, from its cycle counter against a steady
// counter.  Nothing here raises the program's priority: a measurement that
// the system interrupts is outvoted by the other samples.

// A figure in MHz moved to the nearest usual clock: its last two digits to
// the nearest of 0, 20, 33, 50, 60, 66, 80, 90 and 100, a tie going up
// (1196 gives 1200, 733 stays, 1413 gives 1420, 2394 gives 2390).
int RoundFrequency(int frequency);

// A quick estimate: cycles per microsecond over three sleeps of 10 ms, the
// middle one of the three.  0 without a cycle counter.
double EstimateFrequency(CPUIDProvider &provider);

struct ClockMeasurement
{
    quint32 RawMHz = 0;
    quint32 RoundedMHz = 0;
    quint32 Cycles = 0;       // over all passes
    quint32 Microseconds = 0; // over all passes

    bool operator==(const ClockMeasurement &) const = default;
};

// The careful measurement: passes of at least 1000 ticks of the steady
// counter, from 3 to 20 of them, until the last three agree.  Zeros without
// a steady counter or a cycle counter.
ClockMeasurement MeasureFrequency(CPUIDProvider &provider);

// Whether the measurement ends after pass number passes, newest figure
// first: from the third pass on, when each of the last three figures is
// within a third of a MHz of their mean (3 times it differs from their sum
// by 3 at most), and after the twentieth pass in any case.
bool MeasurementFinished(int passes, quint32 newest, quint32 previous, quint32 oldest);

// The figures of a measurement from its sums: RawMHz the cycles per
// microsecond, rounded; RoundedMHz the whole MHz, one more from six tenths
// on (six hundredths on top of five tenths count as six tenths), then moved
// to the usual clock.
ClockMeasurement MeasurementResult(quint32 cycles, quint32 microseconds);

// The clock a processor reports: the estimate rounded to the usual clock,
// or the measurement when it gives more.
int ChosenFrequency(double estimate, const ClockMeasurement &measurement);
