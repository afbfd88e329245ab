#pragma once

#include <litehtml/litehtml.h>

// How an element of the measuring engine's document flows, as both the
// elements and the margin pass ask it.
namespace ElementFlow {

// Whether an element lies on the lines of its block: text, an inline
// element or an inline block (a line break ends a line instead).
[[nodiscard]] bool flowsInline(const litehtml::element::ptr &element);

[[nodiscard]] bool isText(const litehtml::element::ptr &element);

// A box that knows the display its styles give it, as written.
class TypedDisplay
{
public:
    virtual ~TypedDisplay() = default;
    // "flow-root", "inline-block"...; null for none.
    [[nodiscard]] virtual const char *typedDisplay() const = 0;
};

// Whether box lays out what it holds on its own, by a display the engine
// does not know ("flow-root", and a flex or grid container, which it lays
// out as a block): a formatting root, which keeps the margins and the
// floats of its content inside it.  (The engine's own roots, a cell, an
// inline block, a float, a box that clips, it knows itself.)
[[nodiscard]] bool isFormattingRoot(const litehtml::element &box);

// The display the engine lays out a box of typedDisplay as: a block for a
// formatting root, an inline block for one that stands in a line; the
// display as written where the engine knows it.
[[nodiscard]] const char *engineDisplay(const char *typedDisplay);

} // namespace ElementFlow
