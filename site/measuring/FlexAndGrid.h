#pragma once

#include "ElementFlow.h"
#include "LayoutItems.h"

#include <litehtml/litehtml.h>

#include <optional>

// The layout of flex and grid containers, which the measuring engine does
// not know (it would lay their items out one under another): the items are
// sized and placed in lines or rows as browsers place them (FlexLayout,
// GridLayout), each laid out by the engine at the width it gets.  Gaps
// stand between lines, rows and columns; items' margins never meet.
//
// What is not followed is laid out so that the content is not cut: a
// container that holds text of its own (whose runs would be items of their
// own) is left to the engine, a row of a fixed height is as high as what it
// holds when that is higher, and the alignments, the order and the named
// areas are those of the items' own order.
namespace FlexAndGrid {

// A new layout of a document starts (MeasuringElements::layOut): what was
// found of the items' widths is forgotten, and the items a layout gave a
// width take their own again.
void startLayout();

using Laid = LayoutItems::Laid;

// Lays out the items of container, a box of layout Flex or Grid whose
// content box is width wide, each at its place in that box.  Nothing for a
// container that holds text of its own, which stays with the engine.
[[nodiscard]] std::optional<Laid> layOut(const litehtml::element::ptr &container, ElementFlow::Layout layout,
                                         int width);

} // namespace FlexAndGrid
