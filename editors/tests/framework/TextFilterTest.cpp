// What the editors' text boxes keep of what is typed or pasted into them:
// one-line boxes lose control characters besides their key filter's
// characters, multi-line boxes keep their lines but lose the key filter's
// characters, and number boxes keep digits and commas.

#include "LineBoxValidator.h"
#include "NumberBox.h"
#include "PlainTextBox.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Mode = KeyFilterValidator::Mode;

struct FilterCase
{
    const char *name;
    Mode mode;
    const char *pasted;
    const char *oneLine;   // what a one-line box keeps
    const char *multiLine; // what a multi-line box keeps (lines joined by CR LF)
};

class TextFilter : public ::testing::TestWithParam<FilterCase>
{
protected:
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

TEST_P(TextFilter, KeepsWhatCouldBeTyped)
{
    const FilterCase &row = GetParam();
    QApplication::clipboard()->setText(QString::fromUtf8(row.pasted));

    QLineEdit line;
    FilterLineBox(line, row.mode);
    line.paste();
    EXPECT_EQ(line.text(), QString::fromUtf8(row.oneLine));

    PlainTextBox area;
    area.setKeyFilter(row.mode);
    area.paste();
    EXPECT_EQ(area.text(), QString::fromUtf8(row.multiLine));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilter,
    ::testing::Values(FilterCase{"Markup", Mode::MarkupRefused, "<a href=\"x/y\">\\", "a href=x/y", "a href=x/y"},
                      FilterCase{"LinesAndTabs", Mode::MarkupRefused, "uno\r\ndue\tTre", "unodueTre",
                                 "uno\r\ndue\tTre"},
                      FilterCase{"AnAddress", Mode::MarkupAndSeparatorsRefused, "a@b.it, c@d.it;\r\nBcc: e",
                                 "a@b.itc@d.itBcc:e", "a@b.itc@d.it\r\nBcc:e"},
                      FilterCase{"DollarsAndBraces", Mode::MarkupRefused, "${x} {$y} 'z'", "${x} {$y} 'z'",
                                 "${x} {$y} 'z'"},
                      FilterCase{"AnyKey", Mode::AnyKey, "<b>\r\n", "<b>", "<b>\r\n"}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

TEST(TextFilterKeys, TypedKeysOfTheModeAreDroppedInAMultiLineBox)
{
    PlainTextBox area;
    area.setKeyFilter(Mode::MarkupRefused);
    QTest::keyClicks(&area, QStringLiteral("a<b>c"));
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, QStringLiteral("d\\e"));
    EXPECT_EQ(area.text(), QStringLiteral("abc\r\nde"));
}

TEST(TextFilterKeys, ANumberBoxKeepsDigitsAndCommasOfPastedText)
{
    NumberBox number(QStringLiteral("Rows"));
    number.setRange(1, 30);
    number.box().selectAll();
    QApplication::clipboard()->setText(QStringLiteral("2a5 righe"));
    number.box().paste();
    EXPECT_EQ(number.box().text(), QStringLiteral("25"));
    number.commitTypedText();
    EXPECT_EQ(number.value(), 25);
}

} // namespace
