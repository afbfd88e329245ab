#pragma once

#include <gumbo.h>

#include <unordered_map>

// The spans the measuring engine is given for the cells of a table parsed
// by gumbo, in its measured copy only: what the browser's table holds,
// without what would cost the engine more than the cells typed.
//
// A browser reads colspan from 1 to 1000 and rowspan from 0 to 65534 (an
// invalid value is 1), ends a row span at the end of its row group (0:
// there), and gives no room, nor spacing, to a column in which no cell
// starts: a cell spanning a thousand columns that no other cell starts in
// is laid out as a cell of one.  The engine allocates every column of every
// row (a colspan of 100,000,000 would ask for gigabytes), so each cell is
// given the count of columns it spans in which a cell starts: the table
// laid out is the browser's, and its grid has no more columns than the
// table has cells.
class TableSpans
{
public:
    struct Spans
    {
        int colspan = 1;
        int rowspan = 1;
    };

    // The largest spans a browser reads.
    static constexpr int MaxColspan = 1000;
    static constexpr int MaxRowspan = 65534;

    // Works out the spans of the cells of table, an HTML table element.
    void addTable(const GumboElement &table);

    // The spans of cell, a cell of a table added; none for any other.
    [[nodiscard]] const Spans *of(const GumboElement &cell) const;

    // A colspan or rowspan value as a browser reads it (an invalid one is 1).
    [[nodiscard]] static int colspanOf(const char *value);
    [[nodiscard]] static int rowspanOf(const char *value);

private:
    std::unordered_map<const GumboElement *, Spans> m_spans;
};
