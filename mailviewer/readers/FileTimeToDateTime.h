#pragma once

#include <QtGlobal>

// A FILETIME (100-nanosecond intervals since 1 January 1601, no time zone)
// as a date-time: days since 30 December 1899, the fraction the time of day.
// The date part is 0 when the date falls outside the years 1 to 9999; a
// value that has no calendar form at all (bit 63 set) gives 0.
double FileTimeToDateTime(quint64 fileTime);
