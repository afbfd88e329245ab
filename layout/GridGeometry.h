#pragma once

#include <QRect>
#include <QRectF>
#include <QtGlobal>

// Where things stand on a page's grid of Rows by Cols cells, in twips of the
// grid's drawing surface (the part that scrolls), the units in which the grid
// keeps its frames.  Rows run from 1 to 28 and columns from 1 to 5; four rows
// are seen at a time, so up to four rows share the height of four and more
// rows scroll.  Quotients are taken to the nearest integer, halves to even.
class GridGeometry
{
public:
    static constexpr qint16 MaxRows = 28;
    static constexpr qint16 MaxCols = 5;
    static constexpr int VisibleRows = 4;
    // The height of a row once the grid has four rows or more.
    static constexpr int BaseRowHeight = 1100;
    // The grid area: x from Left (included) to Right (excluded), y from Top.
    static constexpr int Left = 240;
    static constexpr int Right = 5010;
    static constexpr int Width = Right - Left;
    static constexpr int Top = 60;
    // A frame lies this far inside the cells it covers on every side; its
    // hit area reaches back out to the cells' edges.
    static constexpr int FrameInset = 60;
    // The object's picture in the middle of its frame.
    static constexpr int IconSide = 720;

    GridGeometry(int rows, int cols);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int RowHeight() const { return m_rowHeight; }
    int ColWidth() const { return m_colWidth; }
    // Below the last row.
    int Bottom() const { return Top + m_rowHeight * m_rows; }
    // The height of the drawing surface.
    int SurfaceHeight() const { return m_rowHeight * m_rows + 2 * FrameInset; }
    // The first visible row can go from 0 to this.
    int ScrollMaximum() const;
    // How far the surface moves up when value is the first visible row.
    static int ScrollOffset(int value) { return value * BaseRowHeight; }

    // Whether a point lies in the grid area.
    bool Contains(double x, double y) const;
    // The row and column of a point of the grid area (differences made
    // whole first); a point on the last few twips of a grid whose columns do
    // not divide its width evenly counts to the last column.
    int RowAt(double y) const;
    int ColumnAt(double x) const;
    // The boundary between column i - 1 and i, from the exact quotient.
    double ColumnLine(int i) const;
    double RowLine(int i) const { return Top + i * m_rowHeight; }

    // The frame of an object whose top-left cell is (row, column) spanning
    // hor columns and ver rows.
    QRect FrameRect(int row, int column, int hor, int ver) const;
    QRect FrameRectOfCell(int cell, int hor, int ver) const;
    // The spans of a frame back from its size.
    int HorOf(const QRect &frame) const;
    int VerOf(const QRect &frame) const;
    // The object's picture, centred in its frame.
    static QRectF IconRect(const QRect &frame);

    // The middle of a cell.
    double CellCentreX(int column) const;
    double CellCentreY(int row) const;

private:
    int m_rows;
    int m_cols;
    int m_rowHeight;
    int m_colWidth;
};
