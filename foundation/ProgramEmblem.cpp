/*
 * Paints the emblem in layers, each over the one before: the gradient square, a glow held to the
 * same rounded shape, the sun's disc and the white letter. Offsets and radii derive from the box's
 * width alone, so the drawing scales with it and expects a square box.
 */
#include "ProgramEmblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor BodyLight(0x3E, 0x95, 0xDC);
const QColor BodyDark(0x22, 0x4B, 0x9A);
const QColor Ray(0xFF, 0xE6, 0x9A);
const QColor Sun(0xFF, 0xC9, 0x4A);
constexpr int RayAlpha = 150;
// The drawing is laid out on a grid of 40 units to the side.
constexpr qreal Units = 40.0;

} // namespace

void DrawProgramEmblem(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(box.topLeft(), box.bottomRight());
    body.setColorAt(0, BodyLight);
    body.setColorAt(1, BodyDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    const qreal radius = box.width() * 0.24;
    painter.drawRoundedRect(box, radius, radius);
    // A ray of light falling on the "L".
    const qreal unit = box.width() / Units;
    // In a box 80 wide a unit is 2, so the sun's centre lies 58 right of and 22 below the corner.
    const QPointF sun(box.left() + 29 * unit, box.top() + 11 * unit);
    QRadialGradient glow(sun, 14 * unit);
    glow.setColorAt(0, QColor(Ray.red(), Ray.green(), Ray.blue(), RayAlpha));
    glow.setColorAt(1, QColor(Ray.red(), Ray.green(), Ray.blue(), 0));
    painter.setBrush(glow);
    painter.drawRoundedRect(box, radius, radius);
    painter.setBrush(Sun);
    painter.drawEllipse(sun, 4.6 * unit, 4.6 * unit);
    QPainterPath letter;
    letter.addRect(QRectF(box.left() + 10 * unit, box.top() + 9 * unit, 6 * unit, 22 * unit));
    letter.addRect(QRectF(box.left() + 10 * unit, box.top() + 25 * unit, 19 * unit, 6 * unit));
    painter.setBrush(Qt::white);
    // The two bars overlap at the letter's corner; simplified() merges them, since the path's
    // default odd-even fill would leave that overlap as a hole.
    painter.drawPath(letter.simplified());
    painter.restore();
}

QImage ProgramEmblemImage(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawProgramEmblem(painter, QRectF(0, 0, size, size));
    return picture;
}
