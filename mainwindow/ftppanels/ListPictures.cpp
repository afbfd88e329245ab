/*
 * Paints the small pictures of the folder list and its toolbar in code, so no image files are
 * loaded. File() and ToolPicture() start from a transparent picture of IconSize and draw in its
 * coordinates; Folder() takes a size of its own and scales the same drawing. The helpers set the
 * pens and brushes they need, since the painter keeps whatever the previous one left.
 */
#include "ListPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace ListPictures {

namespace {

const QColor FolderEdge(0xB0, 0x84, 0x1E);
const QColor FolderFace(0xF2, 0xC5, 0x4B);
const QColor FolderInside(0xFB, 0xDD, 0x7E);
const QColor SheetEdge(0x7A, 0x86, 0x96);
const QColor SheetLine(0xC4, 0xCC, 0xD6);
const QColor ToolBlue(0x2F, 0x6C, 0xB5);
const QColor ToolGreen(0x3A, 0x9A, 0x4F);
const QColor ToolRed(0xD9, 0x44, 0x3A);
const QColor ToolInk(0x3C, 0x46, 0x52);

QPixmap blank()
{
    // A new pixmap has undefined contents, so it must be filled before anything is drawn on it.
    QPixmap picture(IconSize);
    picture.fill(Qt::transparent);
    return picture;
}

void drawFolder(QPainter &painter, FolderLook look)
{
    painter.setPen(FolderEdge);
    painter.setBrush(FolderFace);
    // The half coordinates centre the one-unit pen on whole pixels: an edge at 1.5 covers 1 to 2
    // and stays sharp under antialiasing.
    painter.drawPolygon(QPolygonF{QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                  QPointF(14.5, 13.5), QPointF(1.5, 13.5)});
    if (look == FolderLook::Open) {
        painter.setBrush(FolderInside);
        // The front flap keeps the folder's base line at 13.5 but has its top edge moved two units
        // to the right, which makes it lean open.
        painter.drawPolygon(QPolygonF{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5),
                                      QPointF(1.5, 13.5)});
    }
}

void drawUp(QPainter &painter)
{
    drawFolder(painter, FolderLook::Closed);
    QPen pen(ToolBlue, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(8, 12), QPointF(8, 6.5));
    // A polyline uses only the pen, so the brush left by drawFolder does not fill the arrow head.
    painter.drawPolyline(QPolygonF{QPointF(5, 9), QPointF(8, 6), QPointF(11, 9)});
}

void drawMakeFolder(QPainter &painter)
{
    drawFolder(painter, FolderLook::Closed);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolGreen);
    // Without a pen the disc keeps its exact radius of 4, from 7.5 to 15.5 across; the arms of the
    // plus reach 2.2 from the same centre and stay inside.
    painter.drawEllipse(QPointF(11.5, 4.5), 4, 4);
    QPen pen(Qt::white, 1.6);
    painter.setPen(pen);
    painter.drawLine(QPointF(11.5, 2.3), QPointF(11.5, 6.7));
    painter.drawLine(QPointF(9.3, 4.5), QPointF(13.7, 4.5));
}

void drawDelete(QPainter &painter)
{
    QPen pen(ToolRed, 2.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void drawRename(QPainter &painter)
{
    painter.setPen(SheetEdge);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 5.5, 13, 6));
    painter.setPen(QPen(ToolInk, 1.2));
    painter.drawLine(QPointF(9.5, 3), QPointF(9.5, 14));
    painter.drawLine(QPointF(8, 3), QPointF(11, 3));
    painter.drawLine(QPointF(8, 14), QPointF(11, 14));
    painter.setPen(QPen(ToolBlue, 1.4));
    painter.drawLine(QPointF(3.5, 8.5), QPointF(7.5, 8.5));
}

void drawRefresh(QPainter &painter)
{
    QPen pen(ToolGreen, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(2.5, 2.5, 11, 11);
    constexpr int Sixteenths = 16; // QPainter angles are in 1/16 of a degree
    // Angles run counter-clockwise from three o'clock, so the arc goes from 60 to 340 degrees and
    // leaves a gap of 80 at the right.
    painter.drawArc(ring, 60 * Sixteenths, 280 * Sixteenths);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolGreen);
    // The arrow head covers the arc's start: 60 degrees on a radius of 5.5 around (8, 8) is about
    // (10.75, 3.24).
    painter.drawPolygon(QPolygonF{QPointF(9.5, 0.5), QPointF(14, 3.2), QPointF(9.5, 6.2)});
}

} // namespace

QPixmap Folder(FolderLook look, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The casts keep the fraction that integer division would lose. Pen widths scale too, so at
    // twice IconSize the edges are two pixels wide.
    painter.scale(double(size) / IconSize.width(), double(size) / IconSize.height());
    drawFolder(painter, look);
    return picture;
}

QPixmap File()
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(SheetEdge);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5),
                                  QPointF(3.5, 14.5)});
    // Drawn over the sheet's cut corner as the folded edge, with the same pen as the outline.
    painter.drawPolyline(QPolygonF{QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)});
    painter.setPen(SheetLine);
    for (const qreal y : {7.5, 9.5, 11.5})
        painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    return picture;
}

QPixmap ToolPicture(Tool tool)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (tool) {
    case Tool::Up: drawUp(painter); break;
    case Tool::MakeFolder: drawMakeFolder(painter); break;
    case Tool::Delete: drawDelete(painter); break;
    case Tool::Rename: drawRename(painter); break;
    case Tool::Refresh: drawRefresh(painter); break;
    }
    return picture;
}

} // namespace ListPictures
