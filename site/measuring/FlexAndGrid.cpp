/*
 * Gets the container's items from LayoutItems and passes them to one of two layouts; any layout
 * value other than Grid goes to flex.
 */
#include "FlexAndGrid.h"

#include "FlexLayout.h"
#include "GridLayout.h"
#include "LayoutItems.h"

#include <algorithm>

namespace FlexAndGrid {

void startLayout()
{
    LayoutItems::startLayout();
}

std::optional<Laid> layOut(const litehtml::element::ptr &container, ElementFlow::Layout layout, int width)
{
    const std::optional<std::vector<litehtml::element::ptr>> items = LayoutItems::itemsOf(*container);
    if (!items)
        return std::nullopt;
    // A negative width, say -5, becomes 0 before either layout resolves lengths against it.
    width = std::max(0, width);
    if (layout == ElementFlow::Layout::Grid)
        return GridLayout::layOut(*container, *items, width);
    return FlexLayout::layOut(*container, *items, width);
}

} // namespace FlexAndGrid
