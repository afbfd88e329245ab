#include "TableGridCost.h"

#include "MeasuringWork.h"

#include <algorithm>
#include <vector>

namespace TableGridCost {

namespace {

bool isTable(litehtml::style_display display)
{
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// The engine looks for a table's rows, and a row's cells, through row groups.
bool isRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group
           || display == litehtml::display_table_footer_group;
}

// The elements of parent's children that have the display wanted, found
// through the row groups among them, as the engine finds them.
void collect(const litehtml::element::ptr &parent, litehtml::style_display wanted,
             std::vector<litehtml::element::ptr> &found)
{
    for (size_t i = 0; i < parent->get_children_count(); ++i) {
        const litehtml::element::ptr child = parent->get_child(int(i));
        const litehtml::style_display display = child->get_display();
        if (display == wanted)
            found.push_back(child);
        else if (isRowGroup(display))
            collect(child, wanted, found);
    }
}

// The columns a cell takes in its row: the span the engine was given.
qint64 columnsOf(const litehtml::element::ptr &cell)
{
    const char *span = cell->get_attr("colspan");
    return span ? std::max(1, std::atoi(span)) : 1;
}

// The rows a cell spans: the span the engine was given.
qint64 rowsOf(const litehtml::element::ptr &cell)
{
    const char *span = cell->get_attr("rowspan");
    return span ? std::max(1, std::atoi(span)) : 1;
}

// A row of the grid holds the columns of its own cells and those that
// cells of rows above span down into it, each once: the widest row is the
// grid's width (one cell spanning every row below, row after row, makes
// each row one column wider than the one above).
qint64 ofTable(const litehtml::element::ptr &table)
{
    std::vector<litehtml::element::ptr> rows;
    collect(table, litehtml::display_table_row, rows);
    qint64 looks = 0;
    qint64 widest = 0;
    // The columns that cells of rows above span into each row, as the
    // change from the row before.
    std::vector<qint64> spannedChange(rows.size() + 1, 0);
    qint64 spannedDown = 0;
    std::vector<litehtml::element::ptr> cells;
    for (size_t row = 0; row < rows.size(); ++row) {
        cells.clear();
        collect(rows[row], litehtml::display_table_cell, cells);
        spannedDown += spannedChange[row];
        qint64 columns = spannedDown;
        for (const litehtml::element::ptr &cell : cells) {
            const qint64 own = columnsOf(cell);
            columns += own;
            const size_t last = std::min(rows.size(), row + size_t(rowsOf(cell)));
            if (last > row + 1) {
                spannedChange[row + 1] += own;
                spannedChange[last] -= own;
            }
        }
        widest = std::max(widest, columns);
        looks += qint64(cells.size()) * qint64(row);
    }
    return qint64(rows.size()) * widest * MeasuringWork::GridSlot + looks / MeasuringWork::RowLooksPerUnit;
}

} // namespace

qint64 of(const litehtml::element::ptr &element)
{
    qint64 cost = 0;
    std::vector<litehtml::element::ptr> pending{element};
    while (!pending.empty()) {
        const litehtml::element::ptr next = pending.back();
        pending.pop_back();
        if (isTable(next->get_display()))
            cost += ofTable(next);
        for (size_t i = 0; i < next->get_children_count(); ++i)
            pending.push_back(next->get_child(int(i)));
    }
    return cost;
}

} // namespace TableGridCost
