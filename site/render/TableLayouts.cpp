/*
 * Remembers a table's boxes within one layout, so that a repeated request needs no new one. Boxes
 * are stored relative to where the table was placed and moved to the new place on recall.
 * startLayout only raises the thread's number; each table drops its old boxes at its next recall.
 */
#include "TableLayouts.h"

namespace {

// The layouts started on this thread; 0 is none.
thread_local unsigned currentLayout = 1;

litehtml::position movedBy(litehtml::position box, int x, int y)
{
    box.x += x;
    box.y += y;
    return box;
}

} // namespace

void TableLayouts::startLayout()
{
    ++currentLayout;
}

std::optional<TableLayouts::Laid> TableLayouts::recall(Request request, int x, int y)
{
    if (m_layout != currentLayout) {
        m_laid.clear();
        m_layout = currentLayout;
    }
    m_latest = {request, x, y};
    const auto found = m_laid.find(request);
    if (found == m_laid.end())
        return std::nullopt;
    return Laid{movedBy(found->second.box, x, y), found->second.width};
}

void TableLayouts::keep(Request request, int x, int y, const Laid &laid)
{
    // A box at x 35 in a table placed at 30 is kept as 5; recalled at 50, it comes back at 55.
    m_laid[request] = {movedBy(laid.box, -x, -y), laid.width};
    m_contentFor = request;
}

std::optional<TableLayouts::Placed> TableLayouts::unsettled() const
{
    // The two requests differ when the latest recall was answered from the map, with no keep after
    // it.
    if (m_layout != currentLayout || m_laid.empty() || m_latest.request == m_contentFor)
        return std::nullopt;
    return m_latest;
}
