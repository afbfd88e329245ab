/*
 * Checks the table of numbered texts behind GetResText and HasResText. One group of tests walks
 * the numbers in ServedNumbers and asks for general properties; the others compare single numbers
 * with exact texts, with and without an argument. Expected texts pass through QString::fromUtf8,
 * because they hold accented letters. A number added to or dropped from the program has to change
 * both ServedNumbers and the count tested against it.
 */
#include "UiTexts.h"

#include "Cp1252.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every number the program asks the table for.
const char *const ServedNumbers =
    "1-14, 18, 1002-1008, 1100-1110, 1114-1116, 1118-1133, 2001-2002, 2004-2009, 2012-2013, 2016-2021, 2030, "
    "2060-2061, 3001-3022, 3024-3053, 3100-3104, 3110-3113, 3120-3121, 3130-3141, 3148-3162, 3170-3193, "
    "3200-3208, 3210-3213, 3220-3223, 3230-3231, 3300, 3901-3910, 4000-4025, 4030-4053, 5000-5002, 5500-5505, "
    "5507-5514, 5550-5558, 5570-5571, 5580-5587, 6000-6005, 6007-6014, 6050-6058, 6070-6071, 6080-6087, 6151-6153, "
    "6155-6156, 6158, 6171";

// Expands the ranges into single numbers, both ends included: "2004-2009" gives six. An entry
// without a dash, such as "18", splits into one item, so first and last are the same and the loop
// adds it once.
QList<int> servedNumbers()
{
    QList<int> numbers;
    for (const QString &part : QString::fromLatin1(ServedNumbers).split(u',')) {
        const QStringList bounds = part.trimmed().split(u'-');
        const int first = bounds.first().toInt();
        const int last = bounds.last().toInt();
        for (int n = first; n <= last; ++n)
            numbers.append(n);
    }
    return numbers;
}

TEST(UiTextsTest, EveryNumberTheProgramUsesIsServed)
{
    const QList<int> numbers = servedNumbers();
    // The total guards the list itself: a mistyped range would otherwise quietly test fewer or
    // other numbers. ASSERT ends the test here, before the loop runs on a wrong list.
    ASSERT_EQ(numbers.size(), 341);
    for (int number : numbers) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(HasResText(number));
        const QString text = GetResText(number);
        EXPECT_FALSE(text.startsWith(QStringLiteral("ErrRes")));
        EXPECT_FALSE(text.isEmpty());
    }
}

TEST(UiTextsTest, EveryTextFitsTheWindowsCodePageAndBreaksLinesWithLineFeedsOnly)
{
    for (int number : servedNumbers()) {
        SCOPED_TRACE(number);
        // The argument "%1" puts the placeholder back in its own place, so the text is checked as
        // the table holds it.
        const QString text = GetResText(number, QStringLiteral("%1"));
        EXPECT_TRUE(Cp1252::canEncode(text));
        EXPECT_FALSE(text.contains(u'\r'));
    }
}

TEST(UiTextsTest, MissingNumberGivesErrRes)
{
    EXPECT_EQ(GetResText(999), QStringLiteral("ErrRes: 999"));
    // An argument changes nothing for a missing number: "x" does not turn up in the result.
    EXPECT_EQ(GetResText(3280, QStringLiteral("x")), QStringLiteral("ErrRes: 3280"));
    EXPECT_EQ(GetResText(0), QStringLiteral("ErrRes: 0"));
    EXPECT_EQ(GetResText(-1), QStringLiteral("ErrRes: -1"));
    EXPECT_FALSE(HasResText(999));
}

struct ArgumentCase
{
    const char *argument;
    const char *expected;
};

class UiTextsArgumentTest : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(UiTextsArgumentTest, PlaceholderTakesTheArgument)
{
    // Text 2020 has its placeholder between single quotes, so an empty argument leaves the two
    // quotes side by side.
    const ArgumentCase &c = GetParam();
    EXPECT_EQ(GetResText(2020, QString::fromUtf8(c.argument)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UiTextsArgumentTest,
    testing::Values(
        ArgumentCase{"x", "I dati verranno inviati all'indirizzo e-mail 'x' solo quando il sito verrà pubblicato "
                          "sul proprio server."},
        ArgumentCase{"", "I dati verranno inviati all'indirizzo e-mail '' solo quando il sito verrà pubblicato "
                         "sul proprio server."},
        ArgumentCase{"%1", "I dati verranno inviati all'indirizzo e-mail '%1' solo quando il sito verrà "
                           "pubblicato sul proprio server."},
        // A replacement holding the placeholder is not replaced again.
        ArgumentCase{"a%1b", "I dati verranno inviati all'indirizzo e-mail 'a%1b' solo quando il sito verrà "
                             "pubblicato sul proprio server."}));

TEST(UiTextsTest, TextWithoutPlaceholderIgnoresTheArgument)
{
    // The argument is dropped, not appended, when the text has no place for it.
    EXPECT_EQ(GetResText(3006, QStringLiteral("x")), QStringLiteral("MioSito"));
}

struct ExactCase
{
    int number;
    const char *text;
};

class UiTextsExactTest : public testing::TestWithParam<ExactCase>
{
};

// Blanks at either end, accents, backslashes and line feeds survive the table
// ("%1" as the argument leaves placeholders as they are).
TEST_P(UiTextsExactTest, TextIsServedExactly)
{
    EXPECT_EQ(GetResText(GetParam().number, QStringLiteral("%1")), QString::fromUtf8(GetParam().text));
}

// Blanks count here: 12 ends with one, 3137 has one at each end and 3230 has two. Trimming the
// table's texts would break these cases.
INSTANTIATE_TEST_SUITE_P(
    Texts, UiTextsExactTest,
    testing::Values(
        ExactCase{10, "Errore nella creazione della cartella."},
        ExactCase{12, "Errore nel caricamento del file. Errore: "},
        ExactCase{1, "Errore durante la lettura del file.\nIl programma non può essere avviato, è necessario "
                     "reinstallare l'applicazione."},
        ExactCase{2009, "Sei sicuro di voler cancellare questo livello? \n\nNota: procedendo con la cancellazione "
                        "verranno anche eliminate tutte le pagine collegate."},
        ExactCase{1103, "Non è stato specificata la pagina a cui saltare."},
        ExactCase{3049, "C:\\MioLavoro"},
        ExactCase{3137, " Invia "},
        ExactCase{3230, "  Accedi  "},
        ExactCase{3030, "Piè di pagina"},
        ExactCase{3909, "SlideShow"},
        ExactCase{5500, "Benvenuti in Vantrel Lumbra!"},
        ExactCase{1127, "Non è stata specificata la lingua %1."}));

} // namespace
