#pragma once

#include "LayoutItems.h"

#include <litehtml/litehtml.h>

#include <vector>

// The layout of a grid container's items (FlexAndGrid).  Its columns are
// sized from its template (lengths, percentages, fractions, "auto",
// "min-content", "max-content", "minmax", "fit-content", "repeat" with a
// count or filling the row, the empty ones folding away for "auto-fit"),
// one column without a template.  Its items are placed in order in the
// cells left free, at the lines and over the columns and rows they ask for
// (numbers and spans); each row is as high as its highest item, or as its
// template's length where that is higher.
namespace GridLayout {

// Lays out items, the items of container, in its content box of width.
[[nodiscard]] LayoutItems::Laid layOut(const litehtml::element &container,
                                       const std::vector<litehtml::element::ptr> &items, int width);

} // namespace GridLayout
