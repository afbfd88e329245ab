#pragma once

#include <QString>

#include <utility>
#include <vector>

// The attributes of a tag that an HTML parser (gumbo) is shown, in the
// copy of a text it parses: gumbo checks every attribute against those of
// the tag read before it, end tags' too, so that a tag of a hundred
// thousand attributes would cost it ten billion comparisons.
//
// A browser keeps only the first attribute of each name of a start tag, so
// the parser is shown no other.  Of the names a browser keeps, the page's
// layout and the parse's own rules read a few (a style, a class, a table's
// spacing, the type of a field...): each of those is shown, and MostOthers
// of the rest, so that what the parser builds and lays out is what a
// browser builds and lays out of any tag but one that carries more than
// MostOthers names HTML gives no meaning to.  A browser drops all the
// attributes of an end tag: one of more than MostOthers is shown none.
// The text written keeps every attribute typed.
namespace ShownAttributes {

inline constexpr int MostOthers = 64;

// Where the attributes of the tag at lessThan ("<", or "</") stand that
// the parser is not shown, from their names to the end of their values, in
// order; none for most tags.
[[nodiscard]] std::vector<std::pair<qsizetype, qsizetype>> unshownAt(const QString &text, qsizetype lessThan);

// The text with blanks where unshownAt places stand, for every tag a
// browser reads in it (not in a comment, a script or a style sheet; in a
// picture or a formula, SVG or MathML, whose style sheets and titles hold
// tags, every tag): each character keeps its place.  Unchanged when no tag
// has any.
[[nodiscard]] QString withUnshownBlanked(const QString &text);

// Blanks the places in text.
void blank(QString &text, const std::vector<std::pair<qsizetype, qsizetype>> &places);

} // namespace ShownAttributes
