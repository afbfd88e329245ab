/*
 * Checks that CompareValues takes its way of comparing from the kind of the first value and
 * answers -1, 0 or 1. Both tests run a table of CompareCase rows through it: one compares the
 * result, the other expects an AppError numbered TypeMismatch when the second value cannot be
 * turned into the kind of the first.
 */
#include "AppError.h"
#include "CompareValues.h"
#include "LocaleScope.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct CompareCase
{
    const char *name;
    QVariant a;
    QVariant b;
    int expected;
};

} // namespace

TEST(CompareValues, OrdersByTheKindOfTheFirstValue)
{
    // Texts compare by the locale, so it is fixed here: in English "a" comes before "B", while the
    // character codes 97 and 66 would give 1.
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime noon(QDate(2004, 5, 6), QTime(12, 0));
    // 12 against "9" gives 1 as numbers, though "12" would sort first as a text. The smallest
    // 64-bit integer minus the largest does not fit in 64 bits, so a plain subtraction could not
    // be relied on for the -1.
    const CompareCase cases[] = {
        {"integers", 5, 7, -1},
        {"equal integers", 7u, 7, 0},
        {"64-bit integers", Q_INT64_C(5000000000), 1, 1},
        {"extremes do not overflow", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), -1},
        {"an integer against a text of digits", 12, QStringLiteral("9"), 1},
        {"floating point", 1.5, 1.25, 1},
        {"equal dates as day numbers", 38113.5, 38113.5, 0},
        {"equal date-times", noon, noon, 0},
        {"date-times", noon, noon.addSecs(1), -1},
        {"texts follow the locale, not the codes", QStringLiteral("a"), QStringLiteral("B"), -1},
        {"and the other way", QStringLiteral("B"), QStringLiteral("a"), 1},
        {"letter case counts", QStringLiteral("a"), QStringLiteral("A"), -1},
        {"equal texts", QStringLiteral("Inbox"), QStringLiteral("Inbox"), 0},
        {"8-bit text", QByteArray("abc"), QStringLiteral("abd"), -1},
        {"other kinds are equal", QVariant(true), QVariant(false), 0},
        {"empty values are equal", QVariant(), QVariant(3), 0},
    };
    for (const CompareCase &c : cases)
        EXPECT_EQ(CompareValues(c.a, c.b), c.expected) << c.name;
}

TEST(CompareValues, AValueThatCannotBeConvertedIsATypeMismatch)
{
    const CompareCase cases[] = {
        {"text as integer", 1, QStringLiteral("one"), 0},
        {"empty as integer", 1, QVariant(), 0},
        {"text as floating point", 1.0, QStringLiteral("x"), 0},
        {"date as integer", 1, QDate(2004, 5, 6), 0},
    };
    for (const CompareCase &c : cases) {
        try {
            (void)CompareValues(c.a, c.b);
            // Reached only when the call returned, since a mismatch has to leave it by an
            // exception.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), AppError::TypeMismatch) << c.name;
        }
    }
}
