#pragma once

#include "TableGridView.h"

#include <QRect>
#include <QSize>

class QPainter;
class TableGrid;
class TableGridModel;

// The picture of a table grid as its user sees it: the table's background
// as far as the page leaves room for the table and hatching beyond, the
// lines (solid and as thick as the border, or dotted hairlines), the cells
// with their fills and texts (selected cells in inverted colours) and the
// dotted guide lines of a resize.  Places in twips become pixels, 15 twips
// to a pixel; the painter's origin is the table's top-left corner.
namespace TablePicture {

// The pixels the fill of the cell of its own at (row, col) takes, inside its
// lines.
QRect CellFill(const TableGrid &grid, int row, int col);

// The pixels the table takes, with a little room beyond its last lines.
QSize TableSize(const TableGridModel &model);

// Paints an area of area pixels (at least the table's size); the current
// cell without its text when currentText is Hidden.
void Paint(QPainter &painter, const TableGridModel &model, const QSize &area, TableGridView::CurrentText currentText);

} // namespace TablePicture
