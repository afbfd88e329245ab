#include "TableLayouts.h"

#include <algorithm>

namespace {

// The layouts started on this thread; 0 is none.
thread_local unsigned currentLayout = 1;
// What the current layout may still lay out.
thread_local qint64 layoutWorkLeft = 0;
// Ordinary pages, tables nested in tables too, lay each element out a few
// times; tables nested tens deep lay their inner content out hundreds of
// times, each level asking the next for more widths.
constexpr qint64 WorkPerElement = 64;
// A table is laid out for a few widths whatever its content, and for more
// while laying it out has cost less than this, in boxes and words.
constexpr std::size_t FewLayouts = 3;
constexpr qint64 TableWork = 1000000;

litehtml::position movedBy(litehtml::position box, int x, int y)
{
    box.x += x;
    box.y += y;
    return box;
}

} // namespace

void TableLayouts::startLayout(qint64 elements)
{
    ++currentLayout;
    layoutWorkLeft = WorkPerElement * std::max<qint64>(1, elements);
}

void TableLayouts::charge(qint64 work)
{
    layoutWorkLeft -= work;
}

bool TableLayouts::spent()
{
    return layoutWorkLeft <= 0;
}

std::optional<TableLayouts::Laid> TableLayouts::recall(Request request, int x, int y)
{
    if (m_layout != currentLayout) {
        m_laid.clear();
        m_work = 0;
        m_layout = currentLayout;
    }
    m_latest = {request, x, y};
    std::map<Request, Laid>::const_iterator found = m_laid.find(request);
    if (found == m_laid.end())
        found = overflowedAlike(request);
    if (found == m_laid.end())
        return std::nullopt;
    m_latest.request = found->first;
    return Laid{movedBy(found->second.box, x, y), found->second.width};
}

std::map<TableLayouts::Request, TableLayouts::Laid>::const_iterator TableLayouts::overflowedAlike(Request request) const
{
    // A table that overflows a width is as narrow as it may be, and is laid
    // out alike for every width narrower than that; so it is for every
    // width narrower than where the narrowest width it was asked for left
    // it, if it overflowed that one.
    for (auto at = m_laid.begin(); at != m_laid.end(); ++at) {
        if (at->first.secondPass != request.secondPass)
            continue;
        const bool overflowed = at->second.width > at->first.maxWidth;
        return overflowed && request.maxWidth < at->second.width ? at : m_laid.end();
    }
    return m_laid.end();
}

bool TableLayouts::mayLayOutAgain() const
{
    return m_laid.size() < FewLayouts || m_work < TableWork;
}

void TableLayouts::chargeLayout(qint64 work)
{
    m_work += work;
}

qint64 TableLayouts::workLeft()
{
    return layoutWorkLeft;
}

std::optional<TableLayouts::Laid> TableLayouts::recallNarrower(Request request, int x, int y) const
{
    if (m_layout != currentLayout)
        return std::nullopt;
    auto found = m_laid.upper_bound(Request{request.maxWidth, true});
    if (found == m_laid.begin())
        return std::nullopt;
    --found;
    return Laid{movedBy(found->second.box, x, y), found->second.width};
}

void TableLayouts::keep(Request request, int x, int y, const Laid &laid)
{
    m_laid[request] = {movedBy(laid.box, -x, -y), laid.width};
    m_contentFor = request;
}

std::optional<TableLayouts::Placed> TableLayouts::unsettled() const
{
    if (m_layout != currentLayout || m_laid.empty() || m_latest.request == m_contentFor)
        return std::nullopt;
    return m_latest;
}
