#pragma once

#include <litehtml/litehtml.h>

#include <QtGlobal>

// A height that holds a measured block whole, found from its styles
// without laying it out: what a text whose layout would cost more than its
// length allows (MeasuringWork) is given.  Every element counts all it
// may add below the one before it, as if each stood on lines of its own:
// its margins, borders and paddings above and below, its own height and
// least height, and a line of its line height and of its font's height;
// every word and blank a line of its own; every table's spacing between
// rows once for each element.  No layout of the block is taller, whatever
// its width: lines never hold fewer than one word, and a box is never
// taller than what it holds and its own edges.
namespace MeasuringBounds {

// A percentage of a length that refers to a width or to a box's own
// height counts as that share of this many pixels.
inline constexpr int PercentOf = 1024;

// What one element may add to a height at most, itself and without what
// it holds.
struct Edges
{
    litehtml::css_length marginTop;
    litehtml::css_length marginBottom;
    litehtml::css_length paddingTop;
    litehtml::css_length paddingBottom;
    litehtml::css_border borderTop;
    litehtml::css_border borderBottom;
    litehtml::css_length height;
    litehtml::css_length minHeight;
    int lineHeight = 0;
    int fontSize = 0;
    int fontHeight = 0;
    // Pixels it adds besides (a picture's own height).
    int besides = 0;
};

// An element of the measuring engine that tells what it may add.
class Box
{
public:
    virtual ~Box() = default;
    [[nodiscard]] virtual qint64 heightBound() const = 0;
    // For a table, the spacing between its rows, which each element in it
    // counts once more.
    [[nodiscard]] virtual qint64 rowSpacingBound() const { return 0; }
};

// The height edges may add at most, their lengths in document's units.
[[nodiscard]] qint64 ofEdges(const litehtml::document &document, const Edges &edges);
// A length at most, in pixels.
[[nodiscard]] qint64 ofLength(const litehtml::document &document, const litehtml::css_length &length, int fontSize);

// The height that holds block and all it holds; styles must have been
// parsed.
[[nodiscard]] qint64 of(const litehtml::element::ptr &block);

} // namespace MeasuringBounds
