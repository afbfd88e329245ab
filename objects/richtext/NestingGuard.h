#pragma once

#include <QString>

#include <vector>

// Keeps what a parser is given shallow enough to read at a cost that grows
// with the text alone: an HTML parser's tree builder looks through the open
// elements at every tag, so a text that nests a tag in the one before, on
// and on, costs it the square of its length.
//
// Reads the typed text once, as roughly as that needs: start tags open an
// element, end tags close it, a new paragraph, list item, cell or row
// closes the one before it, the text of a script or a style sheet holds no
// tags.  It counts rather more open elements than a parser keeps (a
// misnested bold tag stays open here), never many fewer.
class NestingGuard
{
public:
    // The places of the "<" of the start tags that would open an element
    // deeper than `levels`: what the parser reads there as text.
    [[nodiscard]] static std::vector<qsizetype> tooDeep(const QString &typed, int levels);
};
