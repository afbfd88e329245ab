/*
 * Sets up editor toolbars and draws the pictures their buttons share. addButton stores the key as
 * the action's object name, which is what button later searches for, and turns to Picture when it
 * is given no pixmap. Picture matches the key to one of the drawing functions, which pass their
 * steps to DrawnPicture and work in coordinates of a 16-pixel square.
 */
#include "EditorToolbar.h"

#include "DrawnPicture.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace EditorToolbar {

namespace {

using namespace Inks;

const QColor Board(0xB0, 0x7A, 0x3E);

// Draws a sheet with ruled lines and leaves the painter's pen and brush changed, so callers set
// their own before drawing anything more.
void page(QPainter &painter, const QRectF &place)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Paper);
    painter.drawRect(place);
    painter.setPen(QPen(Steel, 1));
    // A sheet from 1.5 to 11.5 gets lines at 4.5, 7 and 9.5; the next, at 12, would pass the limit
    // of 10.5.
    for (qreal y = place.top() + 3; y < place.bottom() - 1; y += 2.5)
        painter.drawLine(QPointF(place.left() + 2, y), QPointF(place.right() - 2, y));
}

QPixmap cut()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        p.setPen(QPen(Steel, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(11, 10), QPointF(5, 1.5));
        p.setPen(QPen(Blue, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
    });
}

QPixmap copy()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        page(p, QRectF(1.5, 1.5, 8, 10));
        // Drawn second, so that its paper fill covers the corner of the sheet behind.
        page(p, QRectF(6.5, 4.5, 8, 10));
    });
}

QPixmap paste()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Board);
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1.5, 1.5);
        p.setBrush(Steel);
        p.drawRect(QRectF(4, 1, 5, 3));
        page(p, QRectF(6.5, 6.5, 8, 8.5));
    });
}

QPixmap undo()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        QPainterPath bend;
        bend.moveTo(4, 6);
        bend.lineTo(10, 6);
        bend.cubicTo(15, 6, 15, 14, 10, 14);
        bend.lineTo(6, 14);
        p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bend);
        // The head reaches back to x = 6 and the bend starts at x = 4, so the two overlap and no
        // gap shows.
        QPainterPath head;
        head.moveTo(1, 6);
        head.lineTo(6, 1.5);
        head.lineTo(6, 10.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPath(head);
    });
}

QPixmap link()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        // Moves the origin to the middle and then turns it, so both links can be drawn lying flat.
        // They share the strip from -0.5 to 0.5, where the blue one lies on top.
        p.translate(8, 8);
        p.rotate(-45);
        p.setPen(QPen(Steel, 2));
        p.drawRoundedRect(QRectF(-7.5, -2.5, 8, 5), 2.5, 2.5);
        p.setPen(QPen(Blue, 2));
        p.drawRoundedRect(QRectF(-0.5, -2.5, 8, 5), 2.5, 2.5);
    });
}

QPixmap image()
{
    return DrawnPicture(PictureSize, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xDD, 0xEC, 0xF8));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Sun);
        p.drawEllipse(QPointF(11, 6), 1.8, 1.8);
        QPainterPath hills;
        // The hills stay between 2 and 14 across and end at 13, inside the frame, since they are
        // painted after it.
        hills.moveTo(2, 13);
        hills.lineTo(6, 7);
        hills.lineTo(9, 11);
        hills.lineTo(11, 9);
        hills.lineTo(14, 13);
        hills.closeSubpath();
        p.setBrush(Green);
        p.drawPath(hills);
    });
}

} // namespace

void setUp(QToolBar &toolbar)
{
    toolbar.setMovable(false);
    toolbar.setFloatable(false);
    toolbar.setIconSize(QSize(PictureSize, PictureSize));
    toolbar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    SetFlatToolbar(toolbar);
}

QAction *addButton(QToolBar &toolbar, const QString &key, const QString &toolTip, const QPixmap &picture)
{
    // The tool tip serves as the action's text too. A key unknown to Picture, given without a
    // pixmap, leaves the button with an empty icon.
    QAction *action = toolbar.addAction(QIcon(picture.isNull() ? Picture(key) : picture), toolTip);
    action->setObjectName(key);
    action->setToolTip(toolTip);
    return action;
}

QAction *button(const QToolBar &toolbar, const QString &key)
{
    // Should two actions carry the same key, the first in toolbar order is returned.
    for (QAction *each : toolbar.actions()) {
        if (each->objectName() == key)
            return each;
    }
    return nullptr;
}

QFont LetterFont(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    // Sized in pixels, not points, so the letters keep their fit in the picture whatever the
    // screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QPixmap Picture(const QString &key)
{
    // The comparison heeds case: "cut" matches nothing and gets the null picture.
    if (key == QLatin1String("Cut"))
        return cut();
    if (key == QLatin1String("Copy"))
        return copy();
    if (key == QLatin1String("Paste"))
        return paste();
    if (key == QLatin1String("Undo"))
        return undo();
    if (key == QLatin1String("Link"))
        return link();
    if (key == QLatin1String("Image"))
        return image();
    return {};
}

} // namespace EditorToolbar
