#pragma once

#include <QString>

// What an element of markup typed into a text does where it stands, by its
// name, as far as writing the text around it needs.
class TypedMarkup
{
public:
    enum class TagKind {
        // A tag that stands in a line of text: b, font, a, img, br, input...
        Inline,
        // A tag that opens or closes a block: p, ul, li, h2, table, td...
        Block,
        // A comment, or a declaration: shows nothing and stands nowhere.
        Silent,
        // A script or a style sheet: shows nothing, and stands where it was
        // typed, in the line or between the blocks there.
        Hidden,
    };

    // The kind of the tags of an element of that name (in lower case).
    [[nodiscard]] static TagKind kindOf(const QString &name);

    // An element of that name holds nothing: its start tag is all of it.
    [[nodiscard]] static bool isVoid(const QString &name);

    // A block of that name holds other blocks only (as a list holds items,
    // a table rows): a line break or a text there stands outside
    // everything it shows.
    [[nodiscard]] static bool holdsOnlyBlocks(const QString &name);
};
