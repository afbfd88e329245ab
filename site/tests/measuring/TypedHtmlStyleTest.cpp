/*
 * Checks that TypedHtmlStyle::outsideTypedText adds a condition to the selectors of a style sheet,
 * so that its rules pass over the elements inside .QxTyped, and that blanks, comments,
 * declarations and line ends stay as they were.
 */
#include "TypedHtmlStyle.h"

#include <gtest/gtest.h>

namespace {

struct Sheet
{
    const char *name;
    const char *css;
    const char *outside;
};

// Goes after the last element a selector names but before a pseudo-element, which must stay at the
// end: .a::before gets it between .a and ::before. A :where adds nothing to a selector's
// specificity, so the same rules win over each other as before.
#define OUT ":where(:not(.QxTyped *))"

const Sheet Sheets[] = {
    {"rules and a selector list", ".qm-title { font: 28px Verdana }\r\n.footer, a.footer:hover\r\n{color: red}\r\n",
     ".qm-title" OUT " { font: 28px Verdana }\r\n.footer" OUT ", a.footer:hover" OUT "\r\n{color: red}\r\n"},
    {"the element a descendant selector picks", ".qm-foot img { vertical-align: middle }",
     ".qm-foot img" OUT " { vertical-align: middle }"},
    {"a pseudo-element", ".a::before, .b:after { content: 'x' }",
     ".a" OUT "::before, .b" OUT ":after { content: 'x' }"},
    {"commas and blanks in brackets", "a[title='x, y'] , :is(.a, .b > p) {}",
     "a[title='x, y']" OUT " , :is(.a, .b > p)" OUT " {}"},
    {"a comment before a rule, and braces in a string",
     "/* Essenziale, one variant: {} */\r\n#qxTitle { content: \"}\" }",
     "/* Essenziale, one variant: {} */\r\n#qxTitle" OUT " { content: \"}\" }"},
    {"rules in a media query", "@media print { .qm-side { display: none } }",
     "@media print { .qm-side" OUT " { display: none } }"},
    {"what declares no rule for elements", "@font-face { font-family: X; src: url(x.woff) }\r\n@import url(a.css);",
     "@font-face { font-family: X; src: url(x.woff) }\r\n@import url(a.css);"},
};

TEST(TypedHtmlStyle, KeepsTheSitesOwnRulesFromTypedText)
{
    for (const Sheet &sheet : Sheets)
        EXPECT_EQ(TypedHtmlStyle::outsideTypedText(QString::fromUtf8(sheet.css)).toStdString(), sheet.outside)
            << sheet.name;
}

} // namespace
