/*
 * Works out a table's row edges, in twips, from the grid and from the texts a browser was found to
 * lay out higher. The constructor copies the grid's edges, Fit moves them down, and the other
 * methods read the result, so Fit has to run before positions and heights are asked for. Columns,
 * margin and border are read from the grid each time.
 */
#include "TableLayout.h"

#include "Numeric.h"
#include "Twips.h"

#include <algorithm>
#include <limits>

TableLayout::TableLayout(const TableGrid &grid)
    : m_grid(grid)
    , m_rowPos(grid.Frame().RowPos.cbegin(), grid.Frame().RowPos.cend())
    , m_measured(static_cast<size_t>(grid.Rows()) * static_cast<size_t>(grid.Cols()))
{
}

void TableLayout::Fit(const std::vector<Measured> &texts)
{
    // A row can only grow for the texts that end in it once the rows above
    // have grown for theirs: a text over several rows has the room of all.
    std::vector<Measured> byBottom = texts;
    const auto bottomEdge = [this](const Measured &text) {
        // The index of the edge under the cell: a cell at row 1 spanning 2 rows ends at edge 3.
        return text.at.row + m_grid.Cell(text.at.row, text.at.col).SizeVer;
    };
    std::stable_sort(byBottom.begin(), byBottom.end(),
                     [&](const Measured &a, const Measured &b) { return bottomEdge(a) < bottomEdge(b); });
    for (const Measured &text : byBottom) {
        m_measured.at(static_cast<size_t>(text.at.row) * m_grid.Cols() + text.at.col) = text;
        const qint64 lacking = qint64(text.height) * TwipsPerPixel - TextRoom(text.at.row, text.at.col);
        if (lacking <= 0)
            continue;
        // Moving every later edge too keeps the rows below at their height. The next text sees the
        // grown room: after one lacking 60 twips, another ending in the same row and lacking 40
        // adds nothing.
        for (auto edge = m_rowPos.begin() + bottomEdge(text); edge != m_rowPos.end(); ++edge)
            *edge += lacking;
    }
}

qint32 TableLayout::Height() const
{
    const double pixels = double(m_rowPos.back() + m_grid.Frame().BorderWidth) / TwipsPerPixel;
    // Clamped before the cast, as converting a double outside the 32-bit range is undefined.
    return static_cast<qint32>(std::clamp<double>(Numeric::roundHalfEven(pixels), 0,
                                                  std::numeric_limits<qint32>::max()));
}

qint32 TableLayout::LineHeight(int row, int col) const
{
    return MeasuredAt(row, col).lineHeight;
}

qint64 TableLayout::TextHeight(int row, int col) const
{
    const TableCell &cell = m_grid.Cell(row, col);
    // The grid's line height is already in twips; the measured height is in pixels.
    return std::max(qint64(cell.LineHeight) * cell.LineCount, qint64(MeasuredAt(row, col).height) * TwipsPerPixel);
}

qint64 TableLayout::TextWidth(int row, int col) const
{
    const TableFrame &frame = m_grid.Frame();
    const int cols = m_grid.Cell(row, col).SizeHor;
    // Blocks reach one border width past their last edge, so neighbours share the border.
    const qint64 width = qint64(frame.ColPos.at(col + cols)) - frame.ColPos.at(col) + frame.BorderWidth;
    return std::max<qint64>(width - 2 * ShownPadding() - 2 * ShownBorder(), 0);
}

qint64 TableLayout::TextRoom(int row, int col) const
{
    const qint64 height = RowPos(row + m_grid.Cell(row, col).SizeVer) - RowPos(row) + m_grid.Frame().BorderWidth;
    return std::max<qint64>(height - 2 * ShownPadding() - 2 * ShownBorder(), 0);
}

qint64 TableLayout::Padding(const TableFrame &frame)
{
    // Negative when the border is wider than margin and hairline together; ShownPadding then
    // counts it as 0.
    return qint64(frame.MARGIN) - frame.BorderWidth + CellLineTwips;
}

qint64 TableLayout::ShownPadding() const
{
    return std::max<qint64>(Padding(m_grid.Frame()), 0);
}

qint64 TableLayout::ShownBorder() const
{
    const TableFrame &frame = m_grid.Frame();
    return frame.BorderVisible ? std::max<qint64>(frame.BorderWidth, 0) : 0;
}

const TableLayout::Measured &TableLayout::MeasuredAt(int row, int col) const
{
    return m_measured.at(static_cast<size_t>(row) * m_grid.Cols() + col);
}
