#include "TableSpans.h"

#include "MeasuredNumbers.h"
#include "MeasuringWork.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

const char *attributeValue(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? attribute->value : nullptr;
}

bool isHtml(const GumboNode &node, GumboTag tag)
{
    return node.type == GUMBO_NODE_ELEMENT && node.v.element.tag_namespace == GUMBO_NAMESPACE_HTML
           && node.v.element.tag == tag;
}

const GumboNode &childOf(const GumboElement &element, unsigned i)
{
    return *static_cast<const GumboNode *>(element.children.data[i]);
}

// Columns are counted as far as a thousand for each cell of a row.
using Column = std::int64_t;

// A cell as the table places it: its first column, the columns and rows
// it covers.
struct Placed
{
    const GumboElement *cell;
    Column column;
    int columns;
    int rows;
};

// The slots of a row group that cells of rows above cover, as column
// ranges that do not overlap, each to the last row it covers; ranges side
// by side that end on the same row are one.  Each range looked at stands
// for slots of the grid the engine would build, and is counted as one
// (MeasuringWork): cells of rows that each end on a row of their own,
// side by side, are looked through from every row below, as many times as
// the grid has slots.
class CoveredSlots
{
public:
    // The first column from `column` on that no cell above covers in row.
    Column firstFree(Column column, int row)
    {
        for (auto covering = covers(column, row); covering != m_ranges.end(); covering = covers(column, row)) {
            MeasuringWork::charge(MeasuringWork::GridSlot);
            column = covering->second.end;
        }
        return column;
    }

    // A cell covers the columns [from, to) down to lastRow; what a cell
    // above covers already stays its own.
    void cover(Column from, Column to, int lastRow)
    {
        auto next = m_ranges.lower_bound(from);
        if (next != m_ranges.begin() && std::prev(next)->second.end > from)
            from = std::prev(next)->second.end;
        while (from < to) {
            const Column gapEnd = next == m_ranges.end() ? to : std::min(to, next->first);
            if (from < gapEnd) {
                // The range that now holds the gap may have taken in the next.
                const auto added = add(next, from, gapEnd, lastRow);
                from = added->second.end;
                next = std::next(added);
                continue;
            }
            from = std::max(from, next->second.end);
            ++next;
        }
    }

private:
    struct Range
    {
        Column end;
        int lastRow;
    };

    // The range that covers column in row, if any; ranges that ended above
    // row are dropped.
    std::map<Column, Range>::iterator covers(Column column, int row)
    {
        for (;;) {
            auto at = m_ranges.upper_bound(column);
            if (at == m_ranges.begin())
                return m_ranges.end();
            --at;
            if (at->second.lastRow >= row)
                return at->second.end > column ? at : m_ranges.end();
            m_ranges.erase(at);
        }
    }

    // Adds the range [from, to) before next, joined to the ranges it
    // touches that end on the same row: the range that holds it.
    std::map<Column, Range>::iterator add(std::map<Column, Range>::iterator next, Column from, Column to, int lastRow)
    {
        if (next != m_ranges.end() && next->first == to && next->second.lastRow == lastRow) {
            to = next->second.end;
            next = m_ranges.erase(next);
        }
        if (next != m_ranges.begin()) {
            const auto before = std::prev(next);
            if (before->second.end == from && before->second.lastRow == lastRow) {
                before->second.end = to;
                return before;
            }
        }
        return m_ranges.emplace_hint(next, from, Range{to, lastRow});
    }

    std::map<Column, Range> m_ranges;
};

// The rows of a row group, in order.
std::vector<const GumboElement *> rowsOf(const GumboElement &group)
{
    std::vector<const GumboElement *> rows;
    for (unsigned i = 0; i < group.children.length; ++i)
        if (isHtml(childOf(group, i), GUMBO_TAG_TR))
            rows.push_back(&childOf(group, i).v.element);
    return rows;
}

// Places the cells of a row group, as the table model places them.
void placeGroup(const std::vector<const GumboElement *> &rows, std::vector<Placed> &placed)
{
    CoveredSlots covered;
    const int count = int(rows.size());
    // A measurement spent places no more: it is given its bound height.
    for (int row = 0; row < count && !MeasuringWork::spent(); ++row) {
        Column column = 0;
        const GumboElement &tr = *rows[size_t(row)];
        for (unsigned i = 0; i < tr.children.length; ++i) {
            const GumboNode &node = childOf(tr, i);
            if (!isHtml(node, GUMBO_TAG_TD) && !isHtml(node, GUMBO_TAG_TH))
                continue;
            const GumboElement &cell = node.v.element;
            column = covered.firstFree(column, row);
            const int columns = TableSpans::colspanOf(attributeValue(cell, "colspan"));
            const int rowspan = TableSpans::rowspanOf(attributeValue(cell, "rowspan"));
            const int rows = rowspan == 0 ? count - row : std::min(rowspan, count - row);
            placed.push_back({&cell, column, columns, rows});
            if (rows > 1)
                covered.cover(column, column + columns, row + rows - 1);
            column += columns;
        }
    }
}

} // namespace

int TableSpans::colspanOf(const char *value)
{
    const std::optional<qint64> n = value ? MeasuredNumbers::htmlInteger(value) : std::nullopt;
    return n && *n > 0 ? int(std::min<qint64>(*n, MaxColspan)) : 1;
}

int TableSpans::rowspanOf(const char *value)
{
    const std::optional<qint64> n = value ? MeasuredNumbers::htmlInteger(value) : std::nullopt;
    return n && *n >= 0 ? int(std::min<qint64>(*n, MaxRowspan)) : 1;
}

void TableSpans::addTable(const GumboElement &table)
{
    std::vector<Placed> placed;
    for (unsigned i = 0; i < table.children.length; ++i) {
        const GumboNode &child = childOf(table, i);
        if (isHtml(child, GUMBO_TAG_TBODY) || isHtml(child, GUMBO_TAG_THEAD) || isHtml(child, GUMBO_TAG_TFOOT))
            placeGroup(rowsOf(child.v.element), placed);
        else if (isHtml(child, GUMBO_TAG_TR))
            placeGroup({&child.v.element}, placed);
    }
    std::vector<Column> starts;
    starts.reserve(placed.size());
    for (const Placed &cell : placed)
        starts.push_back(cell.column);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (const Placed &cell : placed) {
        const auto first = std::lower_bound(starts.begin(), starts.end(), cell.column);
        const auto end = std::lower_bound(first, starts.end(), cell.column + cell.columns);
        m_spans[cell.cell] = {int(end - first), cell.rows};
    }
}

const TableSpans::Spans *TableSpans::of(const GumboElement &cell) const
{
    const auto found = m_spans.find(&cell);
    return found == m_spans.end() ? nullptr : &found->second;
}
