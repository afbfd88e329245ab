#include "AsciiOutput.h"

#include <gtest/gtest.h>

namespace {

struct AsciiCase
{
    const char *name;
    const char *input;
    const char *expected;
};

} // namespace

TEST(AsciiOutput, PagesWriteEachCharacterInTheFormItsPlaceDecodes)
{
    // The emoji U+1F600 shows the forms apart: 128512 in markup, but D83D and DE00 in a script,
    // since 1F600 less 10000 is F600, split into 3D and 200. One literal is cut after \x9C because
    // the following "a" would be read as a further hex digit.
    const AsciiCase cases[] = {
        {"ASCII stays", "<p class=\"a\">Prezzo 5 &amp; co.</p>", "<p class=\"a\">Prezzo 5 &amp; co.</p>"},
        {"text", "<p>10 \xE2\x82\xAC \xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA2</p>",
         "<p>10 &#8364; &#8220;a&#8221; &#8211; &#8226;</p>"},
        {"attribute", "<img alt=\"citt\xC3\xA0\">", "<img alt=\"citt&#224;\">"},
        {"beyond U+FFFF", "<b>\xF0\x9F\x98\x80</b>", "<b>&#128512;</b>"},
        {"script element", "<script>alert('\xE2\x82\xAC');</script><p>\xE2\x82\xAC</p>",
         "<script>alert('\\u20AC');</script><p>&#8364;</p>"},
        {"script with attributes and a '>' in a value",
         "<SCRIPT type=\"text/javascript\" data-x=\"a>\xC3\xA8\">var s = \"\xC3\xA8\";</SCRIPT>",
         "<SCRIPT type=\"text/javascript\" data-x=\"a>&#232;\">var s = \"\\u00E8\";</SCRIPT>"},
        {"script pair of surrogates", "<script>s='\xF0\x9F\x98\x80'</script>", "<script>s='\\uD83D\\uDE00'</script>"},
        {"style element", "<style>p:after { content: \"\xE2\x80\xA2\"; }</style>",
         "<style>p:after { content: \"\\2022 \"; }</style>"},
        {"an element that only begins like script", "<scripts>\xC3\xA8</scripts>", "<scripts>&#232;</scripts>"},
        {"a script left open runs to the end", "<script>\xC3\xA8", "<script>\\u00E8"},
        {"handlers are attributes", "<a onclick=\"alert('\xC3\xA8')\">x</a>", "<a onclick=\"alert('&#232;')\">x</a>"},
    };
    for (const AsciiCase &c : cases)
        EXPECT_EQ(HtmlAsAscii(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(AsciiOutput, ScriptsAndStyleSheetsEscapeEveryCharacterBeyondAscii)
{
    EXPECT_EQ(ScriptAsAscii(QString::fromUtf8("var t = \"Novit\xC3\xA0 \xE2\x82\xAC\";")),
              "var t = \"Novit\\u00E0 \\u20AC\";");
    // The space after each escape ends it; without it a following hex digit or letter from A to F
    // would join the number.
    EXPECT_EQ(StyleSheetAsAscii(QString::fromUtf8("font-family: \"Caf\xC3\xA9\"; content: \"\xF0\x9F\x98\x80\";")),
              "font-family: \"Caf\\E9 \"; content: \"\\1F600 \";");
}

TEST(AsciiOutput, PhpCodeStaysAsWrittenAndThePageAroundItIsEncoded)
{
    // Both the long and the short opening tag must shield their code, and the markup between the
    // two blocks is still encoded.
    const QString page = QString::fromUtf8("<?php\r\n$Nome = 'Citt\xC3\xA0';\r\n?>\r\n<p>Citt\xC3\xA0</p><? echo '\xC3\xA8'; ?>");
    EXPECT_EQ(PhpPageAsAscii(page),
              QString::fromUtf8("<?php\r\n$Nome = 'Citt\xC3\xA0';\r\n?>\r\n<p>Citt&#224;</p><? echo '\xC3\xA8'; ?>"));
}

TEST(AsciiOutput, TheFileNameChoosesTheForm)
{
    // Upper-case extensions count too, and names of other kinds get their text back unchanged.
    const QString text = QString::fromUtf8("\xE2\x82\xAC");
    EXPECT_EQ(GeneratedFileAsAscii("home.html", text), "&#8364;");
    EXPECT_EQ(GeneratedFileAsAscii("pg001/5_01/pop_mare.HTM", text), "&#8364;");
    EXPECT_EQ(GeneratedFileAsAscii("pg002.php", text), "&#8364;");
    EXPECT_EQ(GeneratedFileAsAscii("res/arrays.js", text), "\\u20AC");
    EXPECT_EQ(GeneratedFileAsAscii("res/main.css", text), "\\20AC ");
    EXPECT_EQ(GeneratedFileAsAscii(".htaccess", text), text);
    EXPECT_EQ(GeneratedFileAsAscii("res/mail_home_8_01.txt", text), text);
}
