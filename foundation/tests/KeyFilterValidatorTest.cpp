/*
 * Checks which characters a filtered text field keeps in each mode, and how it reports those that
 * the Windows code page lacks. The same rule is tried in three ways that must agree: the static
 * Filtered function, typing key by key and pasting at once. Characters outside the code page go to
 * a handler if one is set; without one, the user gets a warning once the edit is over.
 */
#include "KeyFilterValidator.h"

#include "ScriptedPrompter.h"
#include "UiTexts.h"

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
    const char16_t *given;
    const char16_t *kept;
};

// Types text one character at a time, each key carrying its character, as
// a keyboard layout or an input method delivers it (a character beyond the
// basic plane comes as one key with both halves).
void typeText(QWidget &box, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair goes out as one key of two units; split, the filter would see two
        // halves that are no characters. The size test covers a high surrogate at the very end,
        // which is sent alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length;
    }
}

class KeyFilterValidatorFilters : public ::testing::TestWithParam<FilterCase>
{
};

// Typing a text key by key and pasting it whole leave the same text.
TEST_P(KeyFilterValidatorFilters, TypedAndPastedAlike)
{
    const FilterCase &c = GetParam();
    const QString given = QString::fromUtf16(c.given);
    const QString kept = QString::fromUtf16(c.kept);
    // Tests the rule by itself first, so a failure here points to the filter and one further down
    // to its link with the field.
    EXPECT_EQ(KeyFilterValidator::Filtered(given, c.mode), kept);

    QLineEdit typed;
    KeyFilterValidator &typedRule = FilterTextField(typed, c.mode);
    QStringList told;
    typedRule.setUnencodableHandler([&told](const QString &characters) { told.append(characters); });
    typeText(typed, given);
    EXPECT_EQ(typed.text(), kept);

    QLineEdit pasted;
    FilterTextField(pasted, c.mode).setUnencodableHandler([](const QString &) {});
    QApplication::clipboard()->setText(given);
    pasted.paste();
    EXPECT_EQ(pasted.text(), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeyFilterValidatorFilters,
    ::testing::Values(FilterCase{"MarkupButNotSlashes", Mode::MarkupRefused, u"a<b>\"c\\d/e f,g", u"abcd/e f,g"},
                      FilterCase{"AddressSeparators", Mode::MarkupAndSeparatorsRefused, u"me @x.it, you;<", u"me@x.ityou"},
                      FilterCase{"FileNames", Mode::FileNameRefused, u"a*b?c|d/e", u"abcd/e"},
                      FilterCase{"Digits", Mode::DigitsOnly, u"12a,5-3 ", u"12,53"},
                      FilterCase{"DecimalPoint", Mode::DigitsOnly, u"2.5", u"2,5"},
                      FilterCase{"WebAddress", Mode::WebAddressRefused, u"http://a.it/p?q=1&r=2|<*\"x",
                                 u"http://a.it/p?q=1&r=2x"},
                      FilterCase{"AnyKey", Mode::AnyKey, u"<a|b> \"c\\/\u0142;", u"<a|b> \"c\\/;"},
                      FilterCase{"WindowsCodePage", Mode::MarkupRefused, u"caff\u00E8 \u20AC \u0142\u00F3d\u017A \U0001F600!",
                                 u"caff\u00E8 \u20AC \u00F3d !"}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

TEST(KeyFilterValidator, TellsTheCharactersTheProjectCannotHoldOnceAndKeepsTheCursor)
{
    QLineEdit box;
    QStringList told;
    FilterTextField(box, Mode::MarkupRefused)
        .setUnencodableHandler([&told](const QString &characters) { told.append(characters); });
    box.setText(QStringLiteral("ab"));
    // Between a and b. Of the pasted text only xyz survives, so the cursor belongs at 1 + 3 = 4;
    // counting what was on the clipboard would put it too far right.
    box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("x\u0142y\u0142\U0001F600z"));
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("axyzb"));
    EXPECT_EQ(box.cursorPosition(), 4) << "right after what was pasted";
    EXPECT_EQ(told, QStringList{QStringLiteral("\u0142\U0001F600")});
}

TEST(KeyFilterValidator, WithoutAHandlerTheUserIsWarnedAfterTheEdit)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    QLineEdit box;
    FilterTextField(box, Mode::MarkupRefused);
    QApplication::clipboard()->setText(QStringLiteral("\u0142"));
    box.paste();
    EXPECT_TRUE(prompter.shown().isEmpty()) << "never from inside the box's edit";
    // The warning waits in the event queue, so it appears only when events are processed, after
    // the field has finished its change.
    QApplication::processEvents();
    // Stops the test here if nothing was shown, since first() must not be called on an empty list.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(2042, QStringLiteral("\"\u0142\"")));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
}

} // namespace
