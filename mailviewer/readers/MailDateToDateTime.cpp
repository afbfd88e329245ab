/*
 * Cuts a date field into words and reads them by position: day, month, year, time, then zone. The
 * helpers for the single parts return nullopt for a form they do not know, and one such part makes
 * the whole result 0. The parts are first joined as if they were UTC, then shifted by the zone,
 * and only then turned into days and a fraction.
 */
#include "MailDateToDateTime.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <optional>

namespace {

constexpr double MailDateMillisecondsPerDay = 86'400'000.0;
constexpr int MinutesPerHour = 60;

// The field with its comments (nested ones too) and commas made blanks,
// cut into words.
QList<QByteArray> wordsOf(QByteArrayView field)
{
    QByteArray text;
    text.reserve(field.size());
    int depth = 0;
    for (const char ch : field) {
        if (ch == '(')
            ++depth;
        else if (ch == ')' && depth > 0)
            --depth;
        else
            text.append(depth > 0 || ch == ',' ? ' ' : ch);
    }
    // simplified() joins runs of blanks, so "Mon, 6 Jan" gives three words and no empty one
    // between them. An empty field still gives one empty word.
    return text.simplified().split(' ');
}

// Digits only, so a sign or blank inside the word refuses it. The callers allow at most four
// digits, which keeps the sum far from overflowing an int.
std::optional<int> numberOf(QByteArrayView word, qsizetype leastDigits, qsizetype mostDigits)
{
    if (word.size() < leastDigits || word.size() > mostDigits)
        return std::nullopt;
    int number = 0;
    for (const char ch : word) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        number = number * 10 + (ch - '0');
    }
    return number;
}

std::optional<int> monthOf(QByteArrayView word)
{
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int month = 0; month < 12; ++month) {
        if (word.compare(QByteArrayView(months[month]), Qt::CaseInsensitive) == 0)
            return month + 1;
    }
    return std::nullopt;
}

std::optional<int> yearOf(QByteArrayView word)
{
    const std::optional<int> year = numberOf(word, 2, 4);
    if (!year)
        return std::nullopt;
    // The word's length decides, not its value: "49" gives 2049, "50" gives 1950, "103" gives
    // 2003, while "0103" stays the year 103.
    if (word.size() == 2)
        return *year + (*year < 50 ? 2000 : 1900);
    if (word.size() == 3)
        return *year + 1900;
    return year;
}

std::optional<QTime> timeOf(QByteArrayView word)
{
    const QList<QByteArray> parts = word.toByteArray().split(':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<int> hour = numberOf(parts[0], 1, 2);
    const std::optional<int> minute = numberOf(parts[1], 2, 2);
    // Absent seconds count as 0, but seconds that are present and malformed refuse the whole time.
    const std::optional<int> second = parts.size() == 3 ? numberOf(parts[2], 2, 2) : std::optional<int>(0);
    if (!hour || !minute || !second)
        return std::nullopt;
    // A leap second is the last second of its minute.
    const QTime time(*hour, *minute, qMin(*second, 59));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// The zone's distance from UTC in minutes.
std::optional<int> zoneOf(QByteArrayView word)
{
    if ((word.startsWith('+') || word.startsWith('-')) && word.size() == 5) {
        const std::optional<int> hours = numberOf(word.sliced(1, 2), 2, 2);
        const std::optional<int> minutes = numberOf(word.sliced(3, 2), 2, 2);
        if (!hours || !minutes || *minutes >= MinutesPerHour)
            return std::nullopt;
        // The sign is applied to hours and minutes together: "-0530" gives -(5 * 60 + 30) = -330.
        const int offset = *hours * MinutesPerHour + *minutes;
        return word.startsWith('-') ? -offset : offset;
    }
    static const struct
    {
        const char *name;
        int hours;
    } names[] = {{"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},    {"EST", -5}, {"EDT", -4},
                 {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    for (const auto &zone : names) {
        if (word.compare(QByteArrayView(zone.name), Qt::CaseInsensitive) == 0)
            return zone.hours * MinutesPerHour;
    }
    return std::nullopt;
}

// Takes any word of ASCII letters that is not a month, so full or foreign day names are passed
// over too. A month is left in place for the caller to read.
bool isDayName(QByteArrayView word)
{
    if (word.isEmpty())
        return false;
    for (const char ch : word) {
        // Setting bit 0x20 folds capitals onto small letters; digits, punctuation and bytes beyond
        // ASCII still fall outside a to z.
        const char lower = char(ch | 0x20);
        if (lower < 'a' || lower > 'z')
            return false;
    }
    return !monthOf(word);
}

} // namespace

double MailDateToDateTime(QByteArrayView field)
{
    const QList<QByteArray> words = wordsOf(field);
    qsizetype at = !words.isEmpty() && isDayName(words.first()) ? 1 : 0;
    // Day, month, year and time are required; checking here keeps the four reads below inside the
    // list.
    if (words.size() - at < 4)
        return 0;
    const std::optional<int> day = numberOf(words[at], 1, 2);
    const std::optional<int> month = monthOf(words[at + 1]);
    const std::optional<int> year = yearOf(words[at + 2]);
    const std::optional<QTime> time = timeOf(words[at + 3]);
    at += 4;
    // A missing zone counts as 0, an unknown one stays nullopt and fails the test below. Words
    // after the zone are not looked at.
    const std::optional<int> zone = at < words.size() ? zoneOf(words[at]) : std::optional<int>(0);
    if (!day || !month || !year || !time || !zone)
        return 0;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return 0;
    // Local time is UTC plus the offset, so the offset is taken away: 01:00 +0200 on 6 January
    // becomes 23:00 on 5 January. The day may change, which is why the result is computed from
    // moment and not from date.
    const QDateTime moment = QDateTime(date, *time, QTimeZone::utc()).addSecs(-qint64(*zone) * 60);
    static const QDate dateTimeEpoch(1899, 12, 30);
    // For example, 1 Jan 2000 06:00 GMT is 36526 days and a quarter, 36526.25.
    return double(dateTimeEpoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / MailDateMillisecondsPerDay;
}
