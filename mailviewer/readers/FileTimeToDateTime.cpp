/*
 * Splits the tick count into whole days and a remainder in integers, and turns to floating point
 * only for the two parts of the sum.
 */
#include "FileTimeToDateTime.h"

#include <QDate>
#include <limits>

namespace {

constexpr quint64 TicksPerMillisecond = 10'000;
constexpr quint64 TicksPerDay = 86'400'000ULL * TicksPerMillisecond;
constexpr double MillisecondsPerDay = 86'400'000.0;

} // namespace

double FileTimeToDateTime(quint64 fileTime)
{
    if (fileTime > quint64(std::numeric_limits<qint64>::max()))
        return 0;
    static const QDate fileTimeEpoch(1601, 1, 1);
    static const QDate dateTimeEpoch(1899, 12, 30);
    static const qint64 lastDay = fileTimeEpoch.daysTo(QDate(9999, 12, 31));

    const qint64 days = qint64(fileTime / TicksPerDay);
    const quint64 milliseconds = (fileTime % TicksPerDay) / TicksPerMillisecond;
    const double timePart = double(milliseconds) / MillisecondsPerDay;
    // The epochs lie 109,205 days apart, so day 109,206 gives 1.0; past lastDay only the time of
    // day is left.
    const double datePart = days <= lastDay ? double(days - fileTimeEpoch.daysTo(dateTimeEpoch)) : 0.0;
    return datePart + timePart;
}
