/*
 * Turns a grid's row and column counts into twip sizes, and converts between cells, points and
 * object frames. The constructor rounds the row height and column width once, so frames and hit
 * tests work from the same whole twips. ColumnLine divides the exact width instead.
 */
#include "GridGeometry.h"

#include "Numeric.h"

#include <algorithm>

namespace {

int roundedQuotient(double dividend, double divisor)
{
    return static_cast<int>(Numeric::roundHalfEven(dividend / divisor));
}

} // namespace

// Counts below 1 become 1, so neither division is by zero. Three rows share 4400 twips and get
// 1467 each; four columns get 1192, as 1192.5 rounds to even.
GridGeometry::GridGeometry(int rows, int cols)
    : m_rows(std::max(rows, 1))
    , m_cols(std::max(cols, 1))
    , m_rowHeight(roundedQuotient(double(BaseRowHeight) * std::max(m_rows, VisibleRows), m_rows))
    , m_colWidth(roundedQuotient(Width, m_cols))
{
}

int GridGeometry::ScrollMaximum() const
{
    return std::max(m_rows, VisibleRows) - VisibleRows;
}

bool GridGeometry::Contains(double x, double y) const
{
    return x >= Left && x < Right && y >= Top && y < Bottom();
}

int GridGeometry::RowAt(double y) const
{
    // Just above Bottom the rounding can reach the full height, which would give row m_rows, so
    // the result is clamped.
    const int whole = static_cast<int>(Numeric::roundHalfEven(y - Top));
    return std::clamp(whole / m_rowHeight, 0, m_rows - 1);
}

int GridGeometry::ColumnAt(double x) const
{
    const int whole = static_cast<int>(Numeric::roundHalfEven(x - Left));
    return std::clamp(whole / m_colWidth, 0, m_cols - 1);
}

double GridGeometry::ColumnLine(int i) const
{
    return Left + double(i) * Width / m_cols;
}

QRect GridGeometry::FrameRect(int row, int column, int hor, int ver) const
{
    return QRect(m_colWidth * column + Left + FrameInset, m_rowHeight * row + Top + FrameInset,
                 m_colWidth * hor - 2 * FrameInset, m_rowHeight * ver - 2 * FrameInset);
}

QRect GridGeometry::FrameRectOfCell(int cell, int hor, int ver) const
{
    return FrameRect(cell / m_cols, cell % m_cols, hor, ver);
}

int GridGeometry::HorOf(const QRect &frame) const
{
    // Adds back the insets that FrameRect took off, which leaves a multiple of the column width.
    return roundedQuotient(frame.width() + 2 * FrameInset, m_colWidth);
}

int GridGeometry::VerOf(const QRect &frame) const
{
    return roundedQuotient(frame.height() + 2 * FrameInset, m_rowHeight);
}

QRectF GridGeometry::IconRect(const QRect &frame)
{
    return QRectF(frame.x() + (frame.width() - IconSide) / 2.0, frame.y() + (frame.height() - IconSide) / 2.0,
                  IconSide, IconSide);
}

double GridGeometry::CellCentreX(int column) const
{
    return Left + column * m_colWidth + m_colWidth / 2.0;
}

double GridGeometry::CellCentreY(int row) const
{
    return Top + row * m_rowHeight + m_rowHeight / 2.0;
}
