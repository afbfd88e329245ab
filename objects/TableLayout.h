#pragma once

#include "TableGrid.h"

#include <QtGlobal>

#include <vector>

// Where a page lays a table object's cells out.  The grid's rows were made
// for the texts as the table editor wrapped them (or for one line, where a
// text never passed through its cells' editor); a browser may wrap a text
// onto more lines, in a face of other widths, while the block of a cell
// keeps the height it is given and lets the text run out of it.  So the
// rows grow where a text, as the browser lays it out in its block, needs
// more room than the block leaves it: each row by what the text that ends
// in it lacks most, as a browser's own table grows a row for its highest
// cell.  Positions are in twips, and 64-bit: grown rows may pass what the
// grid's 16 bits hold.  A layout reads the grid it was made from, which
// must outlive it.
class TableLayout
{
public:
    // The grid's own rows, each text as high as the grid's lines of it,
    // their height left to the font.
    explicit TableLayout(const TableGrid &grid);

    // The text of a cell as the browser lays it out in the width of its
    // block, with the height of its lines given outright, in pixels.
    struct Measured
    {
        TableGrid::Position at;
        qint32 lineHeight = 0;
        qint32 height = 0;
    };
    // Grows the rows so that each text measured has room in its block.
    void Fit(const std::vector<Measured> &texts);

    qint64 RowPos(int edge) const { return m_rowPos.at(static_cast<size_t>(edge)); }
    // The table's height in whole pixels, its border included.
    qint32 Height() const;
    // The height given outright to the lines of the text of the cell at
    // (row, col), in pixels; 0: none.
    qint32 LineHeight(int row, int col) const;
    // The twips the text of the cell of its own at (row, col) takes: the
    // grid's lines of it, or what the browser lays out where that is taller.
    qint64 TextHeight(int row, int col) const;

    // The room a browser leaves the text inside the block of the cell of
    // its own at (row, col), in twips: the block's width (height) less its
    // padding and its border, which lie inside it.
    qint64 TextWidth(int row, int col) const;
    qint64 TextRoom(int row, int col) const;

    // The padding the block of each cell is written with, in twips: the
    // margin where the border leaves the grid's hairline.
    static qint64 Padding(const TableFrame &frame);

private:
    // What a browser takes of the padding and of the border: a negative
    // length is no length.
    qint64 ShownPadding() const;
    qint64 ShownBorder() const;
    const Measured &MeasuredAt(int row, int col) const;

    const TableGrid &m_grid;
    std::vector<qint64> m_rowPos;
    std::vector<Measured> m_measured; // row after row; a height of 0: not measured
};
