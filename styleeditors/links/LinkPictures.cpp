/*
 * Paints a small picture for each kind of link. KindPicture picks a drawing function by the kind's
 * number and passes it to DrawnPicture as a callback; KindIcon wraps the result. The drawings use
 * coordinates within a 16 by 16 square and paint from back to front, so the order of calls decides
 * what covers what. Pen and brush stay set on the shared painter, so each drawing sets its own
 * before its first shape.
 */
#include "LinkPictures.h"

#include "DrawnPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

const QColor Ink(0x4A, 0x55, 0x68);
const QColor Sheet(Qt::white);
const QColor Lines(0x9A, 0xB3, 0xD5);
const QColor Blue(0x2F, 0x6C, 0xB5);
const QColor LightBlue(0xA9, 0xCB, 0xEE);
const QColor Green(0x3C, 0x9A, 0x4A);
const QColor Red(0xC8, 0x32, 0x2A);
const QColor Gold(0xF2, 0xBE, 0x2E);
const QColor GoldEdge(0x9A, 0x6E, 0x00);
const QColor Grey(0xB8, 0xBF, 0xC8);
const QColor Paper(0xFB, 0xF6, 0xE4);

void drawSheet(QPainter &painter, const QRectF &place)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Sheet);
    const qreal fold = 3;
    // Five corners instead of four cut off the top right: for drawPage's sheet the edge runs from
    // (8.5, 1.5) to (11.5, 4.5).
    painter.drawPolygon(QPolygonF{place.topLeft(), QPointF(place.right() - fold, place.top()),
                                  QPointF(place.right(), place.top() + fold), place.bottomRight(),
                                  place.bottomLeft()});
    painter.setPen(QPen(Lines, 1));
    // The bounds keep the rules clear of the fold and the bottom edge. A sheet from 1.5 to 13.5
    // gets four, at 5.5, 7.5, 9.5 and 11.5; drawFile's shorter one gets two.
    for (qreal y = place.top() + 4; y < place.bottom() - 1; y += 2)
        painter.drawLine(QPointF(place.left() + 2, y), QPointF(place.right() - 2, y));
}

void drawNone(QPainter &painter)
{
    painter.setPen(QPen(Grey, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    painter.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
}

void drawPage(QPainter &painter)
{
    drawSheet(painter, QRectF(2.5, 1.5, 9, 12));
    // An arrow into the page.
    painter.setPen(QPen(Green, 2));
    // Shaft and both barbs end at (14, 11), the arrow's tip.
    painter.drawLine(QPointF(8, 11), QPointF(14, 11));
    painter.drawLine(QPointF(11, 8), QPointF(14, 11));
    painter.drawLine(QPointF(11, 14), QPointF(14, 11));
}

void drawFile(QPainter &painter)
{
    painter.setPen(QPen(GoldEdge, 1));
    painter.setBrush(Gold);
    // A pen one unit wide centred on 1.5 covers 1 to 2, which is why outlines here sit on half
    // coordinates.
    painter.drawRect(QRectF(1.5, 5.5, 13, 8));
    painter.drawRect(QRectF(1.5, 3.5, 5, 2));
    // Drawn last so that the sheet covers the folder behind it.
    drawSheet(painter, QRectF(5.5, 1.5, 7, 9));
}

void drawUrl(QPainter &painter)
{
    painter.setPen(QPen(Blue, 1));
    painter.setBrush(LightBlue);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(5, 1.5, 6, 13));
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    // Shorter than the middle line because the circle narrows: three units from its centre it
    // spans about 2.2 to 13.8.
    painter.drawLine(QPointF(2.5, 5), QPointF(13.5, 5));
    painter.drawLine(QPointF(2.5, 11), QPointF(13.5, 11));
}

void drawEmail(QPainter &painter)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Paper);
    painter.drawRect(QRectF(1.5, 3.5, 13, 9));
    // A polyline is neither closed nor filled, so only the flap's two slanting edges appear,
    // meeting at (8, 9).
    painter.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)});
}

void drawPrint(QPainter &painter)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Sheet);
    painter.drawRect(QRectF(4.5, 1.5, 7, 5));
    painter.setBrush(Grey);
    painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    painter.setBrush(Sheet);
    // Comes after the body so that the printed sheet overlaps its lower edge.
    painter.drawRect(QRectF(4.5, 10.5, 7, 4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Green);
    painter.drawRect(QRectF(12, 8, 1.5, 1.5));
}

void drawFavourite(QPainter &painter)
{
    QPainterPath star;
    for (int point = 0; point < 10; ++point) {
        const qreal radius = point % 2 == 0 ? 7 : 3;
        // Ten points stand 36 degrees apart, alternating between radius 7 and 3. Starting at -90
        // degrees puts the first tip on top, as y grows downwards: point 0 is (8, 1.5) and the
        // inner point 5 is (8, 11.5).
        const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF at(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        if (point == 0)
            star.moveTo(at);
        else
            star.lineTo(at);
    }
    star.closeSubpath();
    painter.setPen(QPen(GoldEdge, 1));
    painter.setBrush(Gold);
    painter.drawPath(star);
}

void drawAlert(QPainter &painter)
{
    painter.setPen(QPen(GoldEdge, 1));
    painter.setBrush(Gold);
    painter.drawPolygon(QPolygonF{QPointF(8, 1.5), QPointF(14.5, 14), QPointF(1.5, 14)});
    // Without a pen the narrow mark keeps its exact size, leaving a gap of one unit between bar
    // and dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawRect(QRectF(7.2, 5.5, 1.6, 5));
    painter.drawRect(QRectF(7.2, 11.5, 1.6, 1.6));
}

void drawSlideShow(QPainter &painter)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Ink);
    painter.drawRect(QRectF(1.5, 2.5, 13, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Sheet);
    // Four holes in each row, at 2.5, 5.5, 8.5 and 11.5; the last ends at 13, inside the frame.
    for (qreal x = 2.5; x < 14; x += 3) {
        painter.drawRect(QRectF(x, 3.5, 1.5, 1));
        painter.drawRect(QRectF(x, 11.5, 1.5, 1));
    }
    painter.setBrush(LightBlue);
    painter.drawRect(QRectF(3, 5.5, 10, 5));
    painter.setBrush(Green);
    painter.drawPolygon(QPolygonF{QPointF(3, 10.5), QPointF(6.5, 7), QPointF(9, 9.5), QPointF(13, 6.5),
                                  QPointF(13, 10.5)});
}

void drawDefaultPage(QPainter &painter)
{
    painter.setPen(QPen(Red.darker(130), 1));
    painter.setBrush(Red);
    painter.drawPolygon(QPolygonF{QPointF(1, 8), QPointF(8, 1.5), QPointF(15, 8)});
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Paper);
    // The walls start at the roof's base line, y = 8, and are painted over its lower outline.
    painter.drawRect(QRectF(3.5, 8, 9, 6.5));
    painter.setBrush(Blue);
    painter.drawRect(QRectF(6.5, 10.5, 3, 4));
}

} // namespace

namespace LinkPictures {

QPixmap KindPicture(int kind)
{
    return DrawnPicture(IconSize, [kind](QPainter &painter) {
        // These numbers must match the kinds LinkFields counts from FirstKind to LastKind. Another
        // number paints nothing.
        switch (kind) {
        case 1: drawNone(painter); break;
        case 2: drawPage(painter); break;
        case 3: drawFile(painter); break;
        case 4: drawUrl(painter); break;
        case 5: drawEmail(painter); break;
        case 6: drawPrint(painter); break;
        case 7: drawFavourite(painter); break;
        case 8: drawAlert(painter); break;
        case 9: drawSlideShow(painter); break;
        case 10: drawDefaultPage(painter); break;
        default: break;
        }
    });
}

QIcon KindIcon(int kind)
{
    return QIcon(KindPicture(kind));
}

} // namespace LinkPictures
