#pragma once

#include "LayoutItems.h"

#include <litehtml/litehtml.h>

#include <vector>

// The layout of a flex container's items (FlexAndGrid).  A row lays its
// items out on one line, or on as many as they need where it wraps, each
// growing or shrinking from its basis by its flex factors, within its least
// width (its content's narrowest, unless it clips) and its largest; a line
// is as high as its highest item.  A column stacks its items.
namespace FlexLayout {

// Lays out items, the items of container, in its content box of width.
[[nodiscard]] LayoutItems::Laid layOut(const litehtml::element &container,
                                       const std::vector<litehtml::element::ptr> &items, int width);

} // namespace FlexLayout
