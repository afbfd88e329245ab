#pragma once

#include <litehtml/litehtml.h>

// Words laid out past the inline elements that add nothing to their line.
//
// The engine places each word on its line after looking up through every
// inline element it stands in, for the spacing each adds at its start and
// its end and for one that is moved relative to its place: three steps for
// each element, for each word.  Words in hundreds of nested formatting
// elements, as typed text has them when each level sets a colour, a size
// or a face, cost hundreds of steps each.  An inline element that adds no
// spacing and stays in its place (Passable) adds nothing to what those
// steps find, and a run of them is passed over: what stands in the lowest
// is laid out as if it stood in the highest, and takes its style from the
// one it stands in (Taker).
namespace InlineShortcuts {

// An inline element that may be passed over.
class Passable
{
public:
    virtual ~Passable() = default;
    // Whether the element adds nothing to the placing of what it holds: it
    // is inline, in its place, without margins, borders or paddings at its
    // sides and without a size of its own.
    [[nodiscard]] virtual bool addsNothingInline() const = 0;
};

// What may be laid out in an element above the one it stands in.
class Taker
{
public:
    virtual ~Taker() = default;
    // Lays the element out in parent, above the one it stands in, from
    // which it keeps taking its style.
    virtual void layOutIn(const litehtml::element::ptr &parent) = 0;
};

// Passes over the runs of passable elements in the document under root,
// once its styles are parsed, and counts the steps the engine will take up
// from what it places on lines (MeasuringWork).
void take(const litehtml::element::ptr &root);

} // namespace InlineShortcuts
