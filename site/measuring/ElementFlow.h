#pragma once

#include <litehtml/litehtml.h>

// How an element of the measuring engine's document flows, as both the
// elements and the margin pass ask it.
namespace ElementFlow {

// Whether an element lies on the lines of its block: text, an inline
// element or an inline block (a line break ends a line instead).
[[nodiscard]] bool flowsInline(const litehtml::element::ptr &element);

[[nodiscard]] bool isText(const litehtml::element::ptr &element);

// How a box lays out what it holds, where the engine knows no such
// display and lays the box out as a block (FlowBox): a block of its own
// formatting ("flow-root"), or a flex or grid container, whose children are
// its items.
enum class Layout { Flow, FlowRoot, Flex, Grid };

// A box that knows the display its styles give it, as written.
class TypedDisplay
{
public:
    virtual ~TypedDisplay() = default;
    // "flex", "inline-grid"...; null for none.
    [[nodiscard]] virtual const char *typedDisplay() const = 0;
};

[[nodiscard]] Layout layoutOf(const litehtml::element &box);

// Whether box is an item of a flex or grid container.
[[nodiscard]] bool isItem(const litehtml::element &box);

// Whether box lays out what it holds on its own: a formatting root,
// which keeps the margins and the floats of its content inside it.  (The
// engine's own roots, a cell, an inline block, a float, a box that clips,
// it knows itself.)
[[nodiscard]] bool isFormattingRoot(const litehtml::element &box);

// The display the engine lays out a box of typedDisplay as, a box of a
// flex or grid container (inItem) made a block as browsers make it; the
// display as written where the engine knows it.
[[nodiscard]] const char *engineDisplay(const char *typedDisplay, bool inItem);

} // namespace ElementFlow
