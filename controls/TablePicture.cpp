/*
 * Paints a table grid in layers, each over the one before: white ground, table background,
 * hatching, grid lines, cell fills with their texts, and last the guides. PaintLines draws the row
 * and column lines across the full table, and PaintCell then covers the stretches that would cross
 * a cell spanning several rows or columns, so the lines must come first. Places stay in twips
 * until Box or Point turns them into pixels.
 */
#include "TablePicture.h"

#include "CellTextLayout.h"
#include "StringRoutines.h"
#include "TableGridModel.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

const QColor PictureColour = Qt::white;
const QColor HatchColour(0xE0, 0xE0, 0xE0);

// A box given by its first and last twips, both inside it, as pixels.
QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(TwipsToPixel(left), TwipsToPixel(top)), QPoint(TwipsToPixel(right), TwipsToPixel(bottom)));
}

// Unlike Box this keeps fractions of a pixel, so text centred on half a twip is not rounded here.
QPointF Point(double x, double y)
{
    return QPointF(x / TwipsPerPixel, y / TwipsPerPixel);
}

void PaintLines(QPainter &painter, const TableFrame &frame)
{
    const int right = frame.ColPos.back();
    const int bottom = frame.RowPos.back();
    const QColor colour = ToQColor(frame.BorderColor);
    if (frame.BorderVisible) {
        // Box counts its last twip as inside, so a border just CellLineTwips wide gives thickness
        // 0 and still fills one pixel.
        const int thickness = frame.BorderWidth - CellLineTwips;
        for (const int y : frame.RowPos)
            painter.fillRect(Box(0, y, right, y + thickness), colour);
        // The vertical lines run on by thickness, which fills the corner at the bottom right that
        // the horizontal ones leave open.
        for (const int x : frame.ColPos)
            painter.fillRect(Box(x, 0, x + thickness, bottom + thickness), colour);
        return;
    }
    painter.setPen(QPen(colour, 0, Qt::DotLine));
    for (const int y : frame.RowPos)
        painter.drawLine(Point(0, y), Point(right, y));
    for (const int x : frame.ColPos)
        painter.drawLine(Point(x, 0), Point(x, bottom));
}

// The left end of a line of lineWidth twips in a text area of areaWidth
// twips whose left edge is textLeft, by the cell's AlignHorizontal.
int LineLeft(int textLeft, int areaWidth, int lineWidth, qint16 alignment)
{
    int spare = areaWidth - lineWidth;
    switch (alignment) {
    case 1:
        // Whole pixels on both sides: an odd spare gives its last twips to the right.
        if (spare > 0 && spare % 2 != 0)
            spare -= CellLineTwips;
        // With 60 twips to spare the line starts 30 in; a line wider than the area starts at
        // textLeft and overhangs on the right.
        return textLeft + std::max(spare, 0) / 2;
    case 2:
        // A spare of 60 puts the start at textLeft + 60 - CellLineTwips; with none, the two
        // CellLineTwips cancel and leave textLeft.
        return textLeft - CellLineTwips + (spare <= 0 ? CellLineTwips : spare);
    default:
        return textLeft;
    }
}

void PaintCell(QPainter &painter, const TableGrid &grid, int row, int col, TableGridView::CurrentText text)
{
    const TableFrame &frame = grid.Frame();
    const TableCell &cell = grid.Cell(row, col);
    const int left = frame.ColPos[col];
    const int top = frame.RowPos[row];
    const int bottom = frame.RowPos[row + cell.SizeVer];
    const Colour fill = cell.Selected ? InvertColor(cell.BackColor) : cell.BackColor;
    painter.fillRect(TablePicture::CellFill(grid, row, col), ToQColor(fill));
    if (text == TableGridView::CurrentText::Hidden)
        return;

    // Taken from the stored LineCount, while the loop below draws whatever SplitText yields, so
    // both must agree for middle and bottom alignment to hold.
    const int textHeight = cell.LineCount * cell.LineHeight;
    double y = top + frame.MARGIN + CellLineTwips;
    if (cell.AlignVertical == 1)
        y = top + CellLineTwips + (bottom - top - textHeight - CellLineTwips) / 2.0;
    else if (cell.AlignVertical == 2)
        y = bottom - textHeight - frame.MARGIN;
    const int textLeft = left + frame.MARGIN + CellLineTwips;
    const int areaWidth = grid.TextWidth(row, col);
    const QFont font = cell.Font.toQFont();
    // drawText wants the baseline, but y is the top of the line; the ascent is already in pixels
    // and so is added after Point.
    const double ascent = QFontMetricsF(font).ascent();
    painter.setFont(font);
    painter.setPen(ToQColor(cell.Selected ? InvertColor(cell.ForeColor) : cell.ForeColor));
    for (QString line : SplitText(cell.Text, CRLF, false)) {
        // What is left of the marks of wrapped lines.
        line.remove(QLatin1Char('\r'));
        const int x = LineLeft(textLeft, areaWidth, CellTextLayout::LineWidth(line, cell.Font), cell.AlignHorizontal);
        painter.drawText(Point(x, y) + QPointF(0, ascent), line);
        y += cell.LineHeight;
    }
}

} // namespace

namespace TablePicture {

QRect CellFill(const TableGrid &grid, int row, int col)
{
    const TableFrame &frame = grid.Frame();
    const TableCell &cell = grid.Cell(row, col);
    // Starts after the full border width at the left and top and ends just before the next line,
    // found SizeHor columns and SizeVer rows on.
    return Box(frame.ColPos[col] + frame.BorderWidth, frame.RowPos[row] + frame.BorderWidth,
               frame.ColPos[col + cell.SizeHor] - CellLineTwips, frame.RowPos[row + cell.SizeVer] - CellLineTwips);
}

QSize TableSize(const TableGridModel &model)
{
    const TableFrame &frame = model.Grid().Frame();
    return QSize(TwipsToPixel(model.TableWidth() + CellLineTwips),
                 TwipsToPixel(frame.RowPos.back() + frame.BorderWidth + CellLineTwips));
}

void Paint(QPainter &painter, const TableGridModel &model, const QSize &area, TableGridView::CurrentText currentText)
{
    const QRect whole(QPoint(0, 0), area.expandedTo(TableSize(model)));
    const int frameWidth = TwipsToPixel(model.MaxFrameWidth());
    painter.fillRect(whole, PictureColour);
    painter.fillRect(QRect(0, 0, frameWidth, whole.height()), ToQColor(model.TableBackColor()));
    painter.setPen(HatchColour);
    painter.setBrush(QBrush(HatchColour, Qt::BDiagPattern));
    // The outline's top falls at -1 and its right and bottom edges one pixel past the area, so
    // just its left edge shows, where the page's room ends.
    painter.drawRect(QRect(QPoint(frameWidth, -1), whole.bottomRight()));
    painter.setBrush(Qt::NoBrush);

    const TableGrid &grid = model.Grid();
    PaintLines(painter, grid.Frame());
    const TableGridModel::Position current{model.CurRow(), model.CurCol()};
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (!grid.Cell(row, col).IsOwn())
                continue;
            const bool isCurrent = current == TableGridModel::Position{row, col};
            PaintCell(painter, grid, row, col, isCurrent ? currentText : TableGridView::CurrentText::Shown);
        }
    }

    // The guides turn the picture round under them, so they show on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // NotDestination inverts what is there and ignores the source colour, so the gray has no
    // effect; the pen only gives the dots.
    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    for (const TableGridModel::GuideLine &guide : model.Guides()) {
        if (guide.visible)
            painter.drawLine(Point(guide.line.x1(), guide.line.y1()), Point(guide.line.x2(), guide.line.y2()));
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace TablePicture
