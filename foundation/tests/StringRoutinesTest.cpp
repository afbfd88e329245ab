/*
 * Checks the text helpers for trimming, replacing, inserting, splitting, counting, key filtering
 * and address checking. Functions with many edge cases have a table whose rows pass through a
 * parameterised test, the others are called directly. Positions and field numbers count from 1,
 * and what happens on empty texts, empty separators and numbers out of range is fixed row by row.
 */
#include "StringRoutines.h"

#include <gtest/gtest.h>

namespace {

TEST(StringRoutinesTest, BlankMeansOnlySpaces)
{
    EXPECT_TRUE(IsBlank(QString()));
    EXPECT_TRUE(IsBlank(QStringLiteral("   ")));
    EXPECT_FALSE(IsBlank(QStringLiteral("\t")));
    // Spaces go from both ends, but a tab counts as text. It also shields nothing after it: the
    // space behind the tab is removed.
    EXPECT_EQ(TrimSpaces(QStringLiteral("  a b\t ")), QStringLiteral("a b\t"));
}

// The start is the position, counted from 1, where the search begins. The text before it still
// belongs to the result.
struct ReplaceCase
{
    const char *text;
    const char *find;
    const char *replacement;
    int start;
    const char *expected;
};

class ReplaceTextTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTest, ReplacesFromStartWithoutRescanning)
{
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(ReplaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement), c.start),
              QString::fromUtf8(c.expected));
}

// Inserted text is not searched again: "%1%1" with "x%1" for "%1" gives "x%1x%1" instead of
// growing without end. Starting at 2, "a-a-a" keeps its first letter and becomes "a-b-b". A start
// of 6 lies past its five characters and changes nothing, nor does an empty search text. Case
// matters, so "ABC" is not a match for "abc".
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTextTest,
                         testing::Values(ReplaceCase{"%1%1", "%1", "x%1", 1, "x%1x%1"},
                                         ReplaceCase{"aaa", "a", "aa", 1, "aaaaaa"},
                                         ReplaceCase{"a-a-a", "a", "b", 2, "a-b-b"},
                                         ReplaceCase{"a-a-a", "a", "b", 6, "a-a-a"},
                                         ReplaceCase{"abc", "", "x", 1, "abc"},
                                         ReplaceCase{"abc", "b", "b", 1, "abc"},
                                         ReplaceCase{"ABC abc", "abc", "x", 1, "ABC x"},
                                         ReplaceCase{"abab", "ab", "", 1, ""}));

TEST(StringRoutinesTest, InsertTextFindsMarkerWithoutRegardToCase)
{
    QString page = QStringLiteral("<HTML><HEAD><title>t</title>");
    // True puts the insertion after the marker, false before it. The page keeps its own spelling
    // of the marker.
    InsertText(page, QStringLiteral("<meta>"), QStringLiteral("<head>"), true);
    EXPECT_EQ(page, QStringLiteral("<HTML><HEAD><meta><title>t</title>"));

    InsertText(page, QStringLiteral("<!-- -->"), QStringLiteral("<head>"), false);
    EXPECT_EQ(page, QStringLiteral("<HTML><!-- --><HEAD><meta><title>t</title>"));
}

TEST(StringRoutinesTest, InsertTextOnlyTheFirstMarker)
{
    QString page = QStringLiteral("<body>a<body>");
    InsertText(page, QStringLiteral("X"), QStringLiteral("<body>"), true);
    EXPECT_EQ(page, QStringLiteral("<body>Xa<body>"));
}

TEST(StringRoutinesTest, InsertTextIntoEmptyTextGivesTheInsertionAlone)
{
    QString text;
    // An empty text takes the insertion although it has no marker, whereas a text that has content
    // but no marker stays as it is.
    InsertText(text, QStringLiteral("<style>"), QStringLiteral("<head>"), true);
    EXPECT_EQ(text, QStringLiteral("<style>"));
}

TEST(StringRoutinesTest, InsertTextWithoutMarkerLeavesTextUnchanged)
{
    QString text = QStringLiteral("<p>no head</p>");
    InsertText(text, QStringLiteral("<style>"), QStringLiteral("<head>"), true);
    EXPECT_EQ(text, QStringLiteral("<p>no head</p>"));
}

// With skipBlank, pieces that are empty or hold nothing but spaces are left out.
struct SplitCase
{
    const char *text;
    const char *separator;
    bool skipBlank;
    QStringList expected;
};

class SplitTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, Pieces)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), c.skipBlank), c.expected);
}

// A blank last piece is dropped even without skipBlank: "a,b," gives two pieces, and "a,,b, "
// loses its final space but keeps the empty piece in the middle. The list has at least one entry,
// so a caller can read the first without checking: "," gives one empty piece, and so does an empty
// separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    testing::Values(SplitCase{"a,,b, ", ",", false, {"a", "", "b"}},
                    SplitCase{"a,,b, ", ",", true, {"a", "b"}},
                    SplitCase{"abc", ";", false, {"abc"}},
                    SplitCase{"  ", ";", true, {"  "}},        // no separator: whole text, even blank
                    SplitCase{"", ",", false, {""}},
                    SplitCase{"a,b", "", false, {""}},
                    SplitCase{"a, ,b", ",", false, {"a", " ", "b"}},
                    SplitCase{" a , b ", ",", true, {" a ", " b "}},  // pieces stay untrimmed
                    SplitCase{"a,b,", ",", false, {"a", "b"}},
                    SplitCase{"a<>b<>c", "<>", false, {"a", "b", "c"}},
                    SplitCase{", , ,", ",", true, {""}},      // every piece skipped: one empty piece
                    SplitCase{",", ",", false, {""}}));

TEST(StringRoutinesTest, SplitTextOfEmptyTextWithEmptySeparatorIsOneEmptyPiece)
{
    EXPECT_EQ(SplitText(QString(), QString(), false), QStringList{QString()});
}

// The field number n counts from 1. The separator is the same "|" for the whole table, so it is
// set in the test.
struct FieldCase
{
    const char *text;
    int n;
    const char *expected;
};

class GetFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, Field)
{
    const FieldCase &c = GetParam();
    EXPECT_EQ(GetField(QString::fromUtf8(c.text), c.n, QStringLiteral("|")), QString::fromUtf8(c.expected));
}

// Zero, negative and too high numbers give an empty text, the same answer as an empty field, so
// the result alone does not tell whether the field exists. Empty fields keep their place: in
// "a||c" the third is "c". Spaces around a field stay.
INSTANTIATE_TEST_SUITE_P(Cases, GetFieldTest,
                         testing::Values(FieldCase{"x|y", 1, "x"}, FieldCase{"x|y", 2, "y"}, FieldCase{"x|y|", 2, "y"},
                                         FieldCase{"x|y", 3, ""}, FieldCase{"x|y|", 3, ""}, FieldCase{"x|y", 0, ""},
                                         FieldCase{"x|y", -1, ""}, FieldCase{"a||c", 2, ""}, FieldCase{"a||c", 3, "c"},
                                         FieldCase{" a |b", 1, " a "}, FieldCase{"", 1, ""}, FieldCase{"abc", 1, "abc"}));

TEST(StringRoutinesTest, CountStringCountsOverlappingOccurrences)
{
    // After a match the search moves on by one character, so "aaa" holds "aa" at its first and
    // second position.
    EXPECT_EQ(CountString(QStringLiteral("aaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(CountString(QStringLiteral("a|b|c"), QStringLiteral("|")), 2);
    EXPECT_EQ(CountString(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(CountString(QStringLiteral("Aa"), QStringLiteral("a")), 1);
    // An empty text to look for counts as zero instead of matching everywhere.
    EXPECT_EQ(CountString(QStringLiteral("abc"), QString()), 0);
}

// Each character of the two strings stands for one key press in the given mode.
struct KeyCase
{
    int mode;
    const char *accepted;
    const char *refused;
};

class FilterKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(FilterKeyTest, KeepsAcceptedAndRefusesOthers)
{
    const KeyCase &c = GetParam();
    // An accepted key comes back unchanged and a refused one as 0. An empty string ends its loop
    // at once, so a mode without refused keys checks nothing there.
    for (const char *k = c.accepted; *k; ++k)
        EXPECT_EQ(FilterKey(*k, c.mode), *k) << "mode " << c.mode << " key '" << *k << "'";
    for (const char *k = c.refused; *k; ++k)
        EXPECT_EQ(FilterKey(*k, c.mode), 0) << "mode " << c.mode << " key '" << *k << "'";
}

// The rows of modes 0, 1, 2 and 4 differ mainly in separators and wildcards. Mode 3 takes digits
// and the comma. The point is in neither of its strings, because there it is turned into another
// key rather than kept or refused.
INSTANTIATE_TEST_SUITE_P(Modes, FilterKeyTest,
                         testing::Values(KeyCase{0, "aZ9 ,;*?|.-/", "<>\"\\"},
                                         KeyCase{1, "aZ9*?|.-", "<>\"\\/ ,;"},
                                         KeyCase{2, "aZ9 \\/.-", "<>*?\"|,;"},
                                         KeyCase{3, "0123456789,", "-a +"},
                                         KeyCase{4, "aZ9 \\/.-?&=:", "<>*\"|,;"},
                                         KeyCase{7, "<>\"\\/ ,;*?|", ""}));

TEST(StringRoutinesTest, FilterKeyModeThreeLetsBackspaceThrough)
{
    // 8 is the backspace character, without which a typed digit could not be erased. 13, the Enter
    // key, is refused like other non-digits.
    EXPECT_EQ(FilterKey(8, 3), 8);
    EXPECT_EQ(FilterKey(13, 3), 0);
}

TEST(StringRoutinesTest, APointTypedIntoANumberBoxIsItsDecimalComma)
{
    // The replacement happens in mode 3 alone, as the text mode 0 in the last check shows.
    EXPECT_EQ(FilterKey('.', 3), ',');
    EXPECT_EQ(KeptKey('.', 3), ',');
    EXPECT_EQ(KeptKey('.', 0), '.') << "a text keeps its points";
}

struct EmailCase
{
    const char *address;
    bool valid;
};

class IsValidEmailTest : public testing::TestWithParam<EmailCase> {};

TEST_P(IsValidEmailTest, Verdict)
{
    EXPECT_EQ(IsValidEmail(QString::fromUtf8(GetParam().address)), GetParam().valid) << GetParam().address;
}

// One "@" is required, and after it a dot with something behind it: "mario.rossi@example" has its
// dot on the wrong side, and "mario@example." has nothing following. The check goes no further, so
// an empty name before the "@" and a space within it are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, IsValidEmailTest,
                         testing::Values(EmailCase{"mario@example.it", true}, EmailCase{"@example.it", true},
                                         EmailCase{"a b@x..y", true}, EmailCase{"mario.rossi@example", false},
                                         EmailCase{"a@b@c.it", false}, EmailCase{"mario@example.", false},
                                         EmailCase{"example.it", false}, EmailCase{"", false}));

TEST(StringRoutinesTest, CheckValues)
{
    EXPECT_EQ(BoolToCheck(true), 1);
    EXPECT_EQ(BoolToCheck(false), 0);
    // Only 1 counts as checked here. These numbers are not those of Qt::CheckState, where Checked
    // is 2, so the two must not be mixed.
    EXPECT_TRUE(CheckToBool(1));
    EXPECT_FALSE(CheckToBool(2));
    EXPECT_FALSE(CheckToBool(0));
    int value = 0;
    // The value is 0 and the answer still true: the pointer is tested, not what it points to.
    EXPECT_TRUE(IsObjectSet(&value));
    EXPECT_FALSE(IsObjectSet(static_cast<int *>(nullptr)));
}

} // namespace
