/*
 * Checks the text functions behind the code editor's buttons without opening a window: where a
 * snippet is inserted and where the caret lands, the exact markup of each snippet, and the bracket
 * count made before storing. The first and last are tables of cases, so a new rule usually needs
 * only a new row.
 */
#include "HtmlSnippets.h"

#include <gtest/gtest.h>

namespace {

using HtmlSnippets::Insertion;

// One row: the code and caret before, the snippet, then the code and caret expected after.
struct InsertCase
{
    const char *name;
    const char *code;
    int position;
    const char *snippet;
    const char *expected;
    int caret;
};

class SnippetInsertion : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(SnippetInsertion, GoesAtTheCaretWithTheCaretAfterIt)
{
    const InsertCase &row = GetParam();
    const Insertion made = HtmlSnippets::InsertAt(QString::fromUtf8(row.code), row.position,
                                                  QString::fromUtf8(row.snippet));
    EXPECT_EQ(made.code, QString::fromUtf8(row.expected));
    EXPECT_EQ(made.caret, row.caret);
}

// The caret lands at the insertion point plus the snippet's length. In the last row position 9 is
// past the end of "ab", so the insertion point becomes 2 and the caret 2 + 3 = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnippetInsertion,
    ::testing::Values(InsertCase{"LinkInSixLetters", "abcdef", 2, R"(<a href="#"></a>)", R"(ab<a href="#"></a>cdef)",
                                 18},
                      InsertCase{"AtTheStart", "abc", 0, "<br>", "<br>abc", 4},
                      InsertCase{"AtTheEnd", "abc", 3, "<br>", "abc<br>", 7},
                      InsertCase{"IntoNothing", "", 0, "<hr>", "<hr>", 4},
                      InsertCase{"PastTheEndGoesAtTheEnd", "ab", 9, "<i>", "ab<i>", 5}),
    [](const ::testing::TestParamInfo<InsertCase> &info) { return std::string(info.param.name); });

TEST(HtmlSnippets, TheToolbarsSnippetsAreExactlyThese)
{
    EXPECT_EQ(HtmlSnippets::LinkSnippet, QStringLiteral("<a href=\"#\"></a>"));
    EXPECT_EQ(HtmlSnippets::ImageSnippet, QStringLiteral("<img src=\"#\" height=\"\" width=\"\" border=\"0\">"));
}

TEST(HtmlSnippets, TheHitCounterOfAnOrdinaryPage)
{
    // Style 2 and digits 7 each appear twice, in the leading comment and in the image address, and
    // both places must agree. The page key and extension are joined to "pg003.html".
    EXPECT_EQ(HtmlSnippets::HitCounter(2, 7, QStringLiteral("contatori"), QStringLiteral("pg003"),
                                       QStringLiteral("html")),
              QStringLiteral("<!--webbot bot=\"HitCounter\" u-custom i-digits=\"7\" i-image=\"2\" "
                             "PREVIEW=\"&lt;strong&gt;[contatore visite]&lt;/strong&gt;\" i-resetvalue=\"123\" "
                             "startspan --><img src=\"contatori/fpcount.exe/?Page=pg003.html|Image=2|Digits=7\" "
                             "alt=\"Hit Counter\"><!--webbot bot=\"HitCounter\" endspan i-checksum=\"35222\" -->"));
}

TEST(HtmlSnippets, TheHitCounterOfAReservedPage)
{
    // With other arguments, among them a two-digit count, the reset value and the checksum stay
    // the same: they are fixed text, not worked out from the arguments.
    EXPECT_EQ(HtmlSnippets::HitCounter(0, 10, QStringLiteral("_vti_bin"), QStringLiteral("home"),
                                       QStringLiteral("php")),
              QStringLiteral("<!--webbot bot=\"HitCounter\" u-custom i-digits=\"10\" i-image=\"0\" "
                             "PREVIEW=\"&lt;strong&gt;[contatore visite]&lt;/strong&gt;\" i-resetvalue=\"123\" "
                             "startspan --><img src=\"_vti_bin/fpcount.exe/?Page=home.php|Image=0|Digits=10\" "
                             "alt=\"Hit Counter\"><!--webbot bot=\"HitCounter\" endspan i-checksum=\"35222\" -->"));
}

struct BracketCase
{
    const char *name;
    const char *code;
    bool match;
};

class BracketCheck : public ::testing::TestWithParam<BracketCase>
{
};

TEST_P(BracketCheck, CountsTheBracketsOnly)
{
    EXPECT_EQ(HtmlSnippets::BracketsMatch(QString::fromUtf8(GetParam().code)), GetParam().match);
}

// Only the totals of the two brackets are compared. The script row has two opening and three
// closing ones, because the comparison counts as a bracket, so it fails; "><" has one of each and
// passes although the order is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracketCheck,
    ::testing::Values(BracketCase{"Paired", "<b>uno</b>", true},
                      BracketCase{"ClosingTagWithoutItsBracket", "<b>uno</b", false},
                      BracketCase{"NoCode", "", true},
                      BracketCase{"PlainText", "due e tre", true},
                      BracketCase{"ComparisonInAScript", "<script>if (a > b) x();</script>", false},
                      BracketCase{"OrderDoesNotMatter", "><", true},
                      BracketCase{"BracketsInAnAttribute", "<img alt=\"<>\">", true}),
    [](const ::testing::TestParamInfo<BracketCase> &info) { return std::string(info.param.name); });

} // namespace
