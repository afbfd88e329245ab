/*
 * Checks the escaping of texts placed in JavaScript literals, HTML attributes and javascript:
 * URLs, comparing whole results.
 */
#include "ScriptEscaping.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase
{
    const char *input;
    const char *expected;
};

} // namespace

TEST(ScriptEscaping, JsStringEscapesWhatEndsOrBreaksALiteral)
{
    // "</" becomes "<\/" because "</script>" would end the script element even inside a literal,
    // while JavaScript reads "\/" as a plain slash. Other slashes stay.
    const EscapeCase cases[] = {
        {"Indice", "Indice"},
        {"Dell'arte", "Dell\\'arte"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\temp\\new", "C:\\\\temp\\\\new"},
        {"a\r\nb", "a\\r\\nb"},
        {"</script><script>x()", "<\\/script><script>x()"},
        {"a/b </ c", "a/b <\\/ c"},
        {"\\'", "\\\\\\'"},
        {"", ""},
    };
    for (const EscapeCase &c : cases)
        EXPECT_EQ(EscapeJsString(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(ScriptEscaping, HtmlAttributeEscapesAmpersandQuoteAndLessThan)
{
    // Existing entities are escaped again, and apostrophes stay, so the attribute must be in
    // double quotes.
    const EscapeCase cases[] = {
        {"pg002.html", "pg002.html"},
        {"a&b", "a&amp;b"},
        {"x\" onclick=\"y", "x&quot; onclick=&quot;y"},
        {"<br>", "&lt;br>"},
        {"&quot;", "&amp;quot;"},
        {"it's", "it's"},
    };
    for (const EscapeCase &c : cases)
        EXPECT_EQ(EscapeHtmlAttribute(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(ScriptEscaping, JavascriptUrlKeepsPercentSigns)
{
    // Browsers decode percent signs in such a URL before running it: "%2525" turns back into
    // "%25".
    EXPECT_EQ(EscapeJavascriptUrl("alert('100%25 %')"), "alert('100%2525 %25')");
    EXPECT_EQ(EscapeJavascriptUrl("window.print()"), "window.print()");
}
