/*
 * Paints the installer's two pictures with QPainter, so no image file is needed. Both share the
 * four colours below and the same drawing of a web page. Nearly every measure is a fraction of the
 * requested size, so the pictures can be made at whatever size a label or window icon needs.
 * Painting runs from back to front: the order of the calls decides what covers what.
 */
#include "SetupPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor Night(0x10, 0x2a, 0x5c);
const QColor Dusk(0x2f, 0x6f, 0xb3);
const QColor Glow(0xf6, 0xc4, 0x5a);
const QColor Paper(0xfb, 0xf7, 0xee);

// A page with a folded corner and three lines of "text": a web page being made.
void drawPage(QPainter &painter, const QRectF &box)
{
    // The fold is taken from the width and used both across and down, so the corner stays square
    // although the box is taller than wide.
    const qreal fold = box.width() * 0.28;
    QPainterPath sheet;
    sheet.moveTo(box.topLeft());
    sheet.lineTo(box.right() - fold, box.top());
    sheet.lineTo(box.right(), box.top() + fold);
    sheet.lineTo(box.bottomRight());
    sheet.lineTo(box.bottomLeft());
    sheet.closeSubpath();
    // The pens and brushes set in here stay on the painter after the return; a caller that goes on
    // drawing must set its own.
    painter.setPen(QPen(Night, box.width() * 0.04));
    painter.setBrush(Paper);
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    painter.setBrush(Glow);
    painter.drawPath(corner);
    painter.setPen(QPen(Dusk, box.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
    const qreal left = box.left() + box.width() * 0.18;
    for (int line = 0; line < 3; ++line) {
        // In a box 100 wide and 125 high the lines lie at 56.25, 76.25 and 96.25, all below the
        // fold, which ends at 28. They start at 18 and end at 82, the last at 58 like the end of a
        // paragraph.
        const qreal y = box.top() + box.height() * (0.45 + 0.16 * line);
        const qreal right = box.right() - box.width() * (line == 2 ? 0.42 : 0.18);
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

} // namespace

namespace SetupPictures {

QPixmap sidePicture(const QSize &size)
{
    // A new pixmap has undefined contents; the sky fills all of it, so it needs no clearing.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, Night);
    sky.setColorAt(1, Dusk);
    painter.fillRect(picture.rect(), sky);
    // A low sun behind soft hills: light ("lumbra") over the land.
    const QPointF sun(size.width() * 0.55, size.height() * 0.62);
    QRadialGradient halo(sun, size.width() * 0.9);
    halo.setColorAt(0, QColor(Glow.red(), Glow.green(), Glow.blue(), 200));
    halo.setColorAt(0.35, QColor(Glow.red(), Glow.green(), Glow.blue(), 60));
    halo.setColorAt(1, Qt::transparent);
    painter.fillRect(picture.rect(), halo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Glow);
    painter.drawEllipse(sun, size.width() * 0.16, size.width() * 0.16);
    for (int hill = 0; hill < 3; ++hill) {
        QPainterPath land;
        // The hills start near 66, 73 and 80 percent of the height, each lighter than the one
        // before and covering its lower part.
        const qreal top = size.height() * (0.66 + 0.07 * hill);
        land.moveTo(0, top + 12);
        land.cubicTo(size.width() * 0.3, top - 18, size.width() * 0.7, top + 26, size.width(), top - 4);
        land.lineTo(size.width(), size.height());
        land.lineTo(0, size.height());
        land.closeSubpath();
        painter.setBrush(QColor(0x0c + 0x10 * hill, 0x22 + 0x12 * hill, 0x48 + 0x10 * hill));
        painter.drawPath(land);
    }
    const qreal pageWidth = size.width() * 0.44;
    drawPage(painter, QRectF(size.width() * 0.28, size.height() * 0.12, pageWidth, pageWidth * 1.25));
    return picture;
}

QPixmap icon(int side)
{
    QPixmap picture(side, side);
    // Unlike the side picture, the icon has parts that nothing paints, and these must be
    // transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gradient has the centre and radius of the circle it fills, so it fades out just at the
    // edge.
    QRadialGradient halo(QPointF(side * 0.7, side * 0.3), side * 0.45);
    halo.setColorAt(0, Glow);
    halo.setColorAt(1, Qt::transparent);
    painter.setBrush(halo);
    painter.drawEllipse(QPointF(side * 0.7, side * 0.3), side * 0.45, side * 0.45);
    drawPage(painter, QRectF(side * 0.14, side * 0.12, side * 0.56, side * 0.76));
    // A box below the page: the package being installed.
    painter.setPen(QPen(Night, side * 0.03));
    painter.setBrush(Dusk);
    // The box begins at 0.38 and 0.58 of the side while the page ends at 0.70 and 0.88, so it
    // hides the page's lower right corner.
    painter.drawRoundedRect(QRectF(side * 0.38, side * 0.58, side * 0.5, side * 0.32), side * 0.05, side * 0.05);
    return picture;
}

} // namespace SetupPictures
