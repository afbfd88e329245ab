/*
 * Paints the strip of three emblems in code, on a background of the frame's surface colour.
 * Illustration draws the dotted line first, then moves the origin to each emblem's corner and
 * calls its drawing function, so those functions work in a square of 40 by 40 with y growing
 * downwards. They set pens and brushes freely because the painter's state is saved and restored
 * around each call.
 */
#include "ExportPictures.h"

#include "FramePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace ExportPictures {

namespace {

const QColor Paper(0xFF, 0xFF, 0xFF);
constexpr qreal Side = EmblemSide;

// An arrow along the y axis at x, from y1 to y2, with its head at y2.
void drawArrow(QPainter &painter, qreal x, qreal y1, qreal y2, const QColor &colour)
{
    // The sign turns the head back towards the start of the arrow. Going up from 22 to 2, head is
    // 5: the shaft stops at 2 + 3 = 5 and the base of the tip lies at 2 + 7 = 9. Stopping short
    // keeps the round cap of the shaft from showing beyond the point.
    const qreal head = y2 < y1 ? 5 : -5;
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, y1), QPointF(x, y2 + head * 0.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath tip;
    tip.moveTo(x, y2);
    tip.lineTo(x + 5.5, y2 + head * 1.4);
    tip.lineTo(x - 5.5, y2 + head * 1.4);
    tip.closeSubpath();
    painter.drawPath(tip);
}

// The Internet: a globe with its meridians, the site going up from it.
void drawInternet(QPainter &painter)
{
    const QRectF globe(2, 10, 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FramePictures::Highlight);
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FramePictures::Accent, 1.6));
    painter.drawEllipse(globe);
    // Narrowed by 7 on both sides, the circle of 28 becomes an ellipse 14 wide, which reads as a
    // meridian.
    painter.drawEllipse(globe.adjusted(7, 0, -7, 0));
    painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    // This line and the next run 6 from the centre, where the circle of radius 14 reaches about
    // 12.6 to either side; at 11 to either side they end inside it.
    painter.drawLine(QPointF(globe.left() + 3, globe.top() + 8), QPointF(globe.right() - 3, globe.top() + 8));
    painter.drawLine(QPointF(globe.left() + 3, globe.bottom() - 8), QPointF(globe.right() - 3, globe.bottom() - 8));
    drawArrow(painter, 33, 22, 2, FramePictures::Sun.darker(115));
}

// A folder of the computer: a disk, the site coming down into it.
void drawDisk(QPainter &painter)
{
    painter.setPen(QPen(FramePictures::Slate, 1.6));
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(3, 20, 34, 17), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FramePictures::Outline);
    painter.drawRoundedRect(QRectF(7, 30, 18, 3), 1.5, 1.5);
    painter.setBrush(QColor(0x4C, 0xAF, 0x50));
    painter.drawEllipse(QRectF(29, 29, 5, 5));
    // The point stops at 17, just above the disk, whose top edge is at 20.
    drawArrow(painter, 20, 1, 17, FramePictures::Accent);
}

// The project's files gathered into one folder.
void drawGroup(QPainter &painter)
{
    painter.setPen(QPen(FramePictures::Slate, 1.2));
    for (int sheet = 0; sheet < 3; ++sheet) {
        painter.save();
        painter.translate(20, 20);
        // The sheets turn by -14, 0 and 14 degrees about the emblem's centre. Without the save and
        // restore around each one the turns would add up.
        painter.rotate(-14 + sheet * 14);
        painter.setBrush(sheet == 1 ? Paper : FramePictures::Highlight);
        painter.drawRect(QRectF(-7, -19, 14, 18));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(FramePictures::Sun.darker(105));
    // The folder is painted after the sheets, back first and front last, so that they seem to
    // stand in it.
    QPainterPath back;
    back.moveTo(3, 16);
    back.lineTo(14, 16);
    back.lineTo(17, 19);
    back.lineTo(37, 19);
    back.lineTo(37, 37);
    back.lineTo(3, 37);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(FramePictures::Sun);
    painter.drawRoundedRect(QRectF(3, 23, 34, 15), 2, 2);
}

} // namespace

QPixmap Illustration(const QSize &size, const std::array<int, 3> &emblemTops)
{
    QPixmap picture(size);
    picture.fill(FramePictures::Surface);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal left = (size.width() - Side) / 2.0;

    // The dotted line the three roads branch from.
    painter.setPen(QPen(FramePictures::Rule, 2, Qt::DotLine, Qt::RoundCap));
    // From the foot of the first emblem to the top of the last, passing behind the middle one.
    painter.drawLine(QPointF(size.width() / 2.0, emblemTops.front() + Side),
                     QPointF(size.width() / 2.0, emblemTops.back()));

    // Same order as emblemTops and the export options: a road's index picks both its height and
    // its drawing.
    void (*const draw[])(QPainter &) = {drawInternet, drawDisk, drawGroup};
    for (std::size_t road = 0; road < emblemTops.size(); ++road) {
        painter.save();
        painter.translate(left, emblemTops[road]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(FramePictures::Surface);
        // Clears the emblem's square, or the dotted line would show through the middle one.
        painter.drawRect(QRectF(0, 0, Side, Side));
        draw[road](painter);
        painter.restore();
    }
    return picture;
}

} // namespace ExportPictures
