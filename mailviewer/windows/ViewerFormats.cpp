/*
 * Turns stored day counts, moments and numbers into text by the system locale. Both DateTimeText()
 * forms share one path, the one for doubles first passing through DateTimeOf(), whose invalid
 * result becomes an empty text.
 */
#include "ViewerFormats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace {

const QDate DateTimeEpoch(1899, 12, 30);
constexpr qint64 MillisecondsPerDay = 24LL * 60 * 60 * 1000;

QLocale displayLocale()
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

// The system's long time format less its time-zone name, which the list has
// no room for.
QString timeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return format.trimmed();
}

} // namespace

namespace ViewerFormats {

QDateTime DateTimeOf(double days)
{
    if (days == 0 || !std::isfinite(days))
        return {};
    // A negative value counts its whole days back, its fraction is still the
    // time of day.
    const double wholeDays = std::trunc(days);
    // So 2.5 is noon on 1 January 1900, and -1.25 is 06:00 on 29 December 1899, not 18:00 the day
    // before.
    const double fraction = std::fabs(days - wholeDays);
    const QDate date = DateTimeEpoch.addDays(qint64(wholeDays));
    if (!date.isValid())
        return {};
    // Rounding can reach a full day; addMSecs() then carries into the next date.
    const qint64 milliseconds = qint64(std::llround(fraction * MillisecondsPerDay));
    return QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(milliseconds);
}

QString DateTimeText(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(local.date(), QLocale::ShortFormat);
    // Midnight is tested in local time, after the conversion from UTC.
    if (local.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(local.time(), timeFormat(locale));
}

QString DateTimeText(double days)
{
    return DateTimeText(DateTimeOf(days));
}

QString SizeText(quint64 bytes)
{
    return displayLocale().toString(bytes);
}

QString NumberText(qint64 number)
{
    return displayLocale().toString(number);
}

QString ErrorBoxText(const QString &message)
{
    // The comparison is by character code: "Not found" gains a stop, "Done!" does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace ViewerFormats
