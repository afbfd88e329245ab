#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// How the viewer writes dates, sizes and error messages for its user.
namespace ViewerFormats {

// A date-time of the readers (days since 30 December 1899, the fraction the
// time of day, in UTC as the mail programs stored it) as a moment; invalid
// for 0, which means none.
QDateTime DateTimeOf(double days);

// A moment in the user's local time, in the system's short date format and
// its time format with seconds; the time is left out when it is midnight
// exactly.  "" for an invalid moment.
QString DateTimeText(const QDateTime &moment);
QString DateTimeText(double days);

// A number of bytes with the system's thousands separators ("1,234,567").
QString SizeText(quint64 bytes);
// Any count the same way.
QString NumberText(qint64 number);

// An error message as the error box shows it: a full stop is added unless
// the message ends in a character that comes before it ("." "!" "-" ...).
QString ErrorBoxText(const QString &message);

} // namespace ViewerFormats
