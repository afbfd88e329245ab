/*
 * Gives typed markup to TypedFontFamilies::withSiteFaces and compares the whole text that comes
 * back with the one expected. Generic family names in style attributes, style sheets, a font's
 * face and a picture's font-family become names of real faces, while what stands around them must
 * stay as typed. One table holds both kinds of case: first the rows that change, then rows whose
 * typed and built texts are equal.
 */
#include "TypedFontFamilies.h"

#include <gtest/gtest.h>

namespace {

struct Rewrite
{
    const char *name;
    const char *typed;
    // The complete text expected back, so that a changed blank, quote or comment fails the case as
    // well as a wrong face.
    const char *built;
};

// In the rows that change, monospace and ui-monospace give Courier New, serif gives Times New
// Roman, and sans-serif, system-ui and cursive give Arial, in capitals too: Sans-Serif gives
// Arial. The new names stand without quotes of their own, which could end the attribute around
// them. A value typed without quotes, as style=font-family:serif, gains double quotes, since the
// blanks in Times New Roman would end it.
const Rewrite Rewrites[] = {
    {"a style attribute", "<span style=\"font-family: monospace\">x</span>",
     "<span style=\"font-family: Courier New\">x</span>"},
    {"a generic family after named faces", "<p style='font-family:Consolas, \"Lucida Console\", monospace'>x",
     "<p style='font-family:Consolas, \"Lucida Console\", Courier New'>x"},
    {"the font shorthand, in capitals", "<div STYLE=\"FONT: bold 12px/1.4 Sans-Serif\">x</div>",
     "<div STYLE=\"FONT: bold 12px/1.4 Arial\">x</div>"},
    {"a value without quotes", "<p style=font-family:serif>x", "<p style=\"font-family:Times New Roman\">x"},
    {"quotes given as references", "<p style=\"font-family: &quot;Foo Bar&quot;, serif; color: red\">x",
     "<p style=\"font-family: &quot;Foo Bar&quot;, Times New Roman; color: red\">x"},
    {"a font's face", "<font face=\"Verdana,sans-serif\">x</font><font face=monospace>y</font>",
     "<font face=\"Verdana,Arial\">x</font><font face=\"Courier New\">y</font>"},
    {"a picture's font-family attribute", "<svg><text font-family=\"serif\">x</text></svg>",
     "<svg><text font-family=\"Times New Roman\">x</text></svg>"},
    {"the other generic families", "<i style=\"font-family: system-ui\">a</i><i style=\"font-family: ui-monospace\">b</i>"
     "<i style=\"font-family: cursive\">c</i>",
     "<i style=\"font-family: Arial\">a</i><i style=\"font-family: Courier New\">b</i><i style=\"font-family: Arial\">c</i>"},
    {"a style sheet's rules, groups and custom properties",
     "<style>\n<!--\npre, code { font-family: monospace; color: #333 }\n@media screen { .a { font: 10px serif } }\n"
     ":root { --mono: ui-monospace, monospace }\n.b { font-family: var(--mono, monospace) }\n-->\n</style>",
     "<style>\n<!--\npre, code { font-family: Courier New; color: #333 }\n@media screen { .a { font: 10px Times New Roman } }\n"
     ":root { --mono: Courier New, Courier New }\n.b { font-family: var(--mono, Courier New) }\n-->\n</style>"},
    // What names no family of a style stays as typed.
    {"a face the text declares", "<style>@font-face { font-family: monospace; src: url(m.woff) } p { color: red }</style>",
     "<style>@font-face { font-family: monospace; src: url(m.woff) } p { color: red }</style>"},
    {"quoted names, comments and other properties",
     "<p style=\"font-family: 'serif'; /* monospace */ content: 'monospace'; animation-name: serif\">x",
     "<p style=\"font-family: 'serif'; /* monospace */ content: 'monospace'; animation-name: serif\">x"},
    {"names that only hold a generic family's name", "<p style=\"font-family: serif-display, my-monospace\">x",
     "<p style=\"font-family: serif-display, my-monospace\">x"},
    {"a selector that names a font", "<style>font:hover, .serif { color: red }</style>",
     "<style>font:hover, .serif { color: red }</style>"},
    {"the text of the page", "font-family: serif <b>monospace</b> <!-- <p style=\"font:serif\"> -->",
     "font-family: serif <b>monospace</b> <!-- <p style=\"font:serif\"> -->"},
    {"the text of a script and of a text area",
     "<script>s = '<p style=\"font-family:serif\">'</script><textarea><p style=\"font-family:serif\"></textarea>",
     "<script>s = '<p style=\"font-family:serif\">'</script><textarea><p style=\"font-family:serif\"></textarea>"},
    {"the face attribute of what is no font", "<div face=\"serif\">x</div>", "<div face=\"serif\">x</div>"},
};

TEST(TypedFontFamilies, NamesTheSiteFacesForTheGenericFamiliesOfATextsStyles)
{
    // The result becomes a std::string, so that built is compared by its characters and not as a
    // pointer; a row that fails still lets the later ones run.
    for (const Rewrite &rewrite : Rewrites)
        EXPECT_EQ(TypedFontFamilies::withSiteFaces(QString::fromUtf8(rewrite.typed)).toStdString(), rewrite.built)
            << rewrite.name;
}

} // namespace
