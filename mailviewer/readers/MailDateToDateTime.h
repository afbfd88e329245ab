#pragma once

#include <QByteArrayView>

// The moment a "Date:" header field names, as a date-time in UTC: days since
// 30 December 1899, the fraction the time of day, as FileTimeToDateTime gives
// a stored moment.  The field is read as mail programs write it (RFC 5322
// with its obsolete forms): an optional day name, the day, the month's
// English abbreviation, a year of four digits (or two or three, counted from
// 1900, two below 50 from 2000), the time with or without seconds, and the
// zone as +hhmm, -hhmm or a name of RFC 822 ("GMT", "EST" ...); comments are
// passed over and a field without a zone is taken as UTC.  0 when the field
// names no moment in this form, or one of an unknown zone.
double MailDateToDateTime(QByteArrayView field);
