/*
 * Computes single frames of a page transition for a progress t from 0 to 1. Revealed turns a shape
 * into the region where the new page already shows, through one helper per kind, and Frame paints
 * the old picture and then the new one clipped to that region. A fade has no region and is blended
 * instead. Nothing is kept between calls, so frames can be asked for in any order.
 */
#include "TransitionFrames.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace TransitionFrames {

namespace {

using TransitionShapes::Axis;
using TransitionShapes::Direction;
using TransitionShapes::Kind;
using TransitionShapes::Shape;

// An empty rectangle gives an empty path, so that box can subtract a vanished inner box and get
// the whole page.
QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    if (!rect.isEmpty())
        path.addRect(rect);
    return path;
}

QPainterPath box(const QRectF &page, const Shape &shape, double t)
{
    // Inwards, the new page closes in from the edges and the old one survives in a shrinking box:
    // at t = 0.25 that box still has 75% of each side. Outwards, the box itself is the new page
    // and grows.
    const double scale = shape.direction == Direction::In ? 1 - t : t;
    QRectF inner(0, 0, page.width() * scale, page.height() * scale);
    inner.moveCenter(page.center());
    return shape.direction == Direction::In ? rectPath(page).subtracted(rectPath(inner)) : rectPath(inner);
}

QPainterPath circle(const QRectF &page, const Shape &shape, double t)
{
    // Half the diagonal, so that the full circle reaches the corners: 250 for a page of 300 by
    // 400.
    const double reach = std::hypot(page.width(), page.height()) / 2;
    const double radius = reach * (shape.direction == Direction::In ? 1 - t : t);
    QPainterPath round;
    if (radius > 0)
        round.addEllipse(page.center(), radius, radius);
    const QPainterPath full = rectPath(page);
    return shape.direction == Direction::In ? full.subtracted(round) : full.intersected(round);
}

QPainterPath wipe(const QRectF &page, const Shape &shape, double t)
{
    const double w = page.width();
    const double h = page.height();
    switch (shape.direction) {
    // The direction is where the edge travels, so Up uncovers the page from the bottom.
    case Direction::Up: return rectPath(QRectF(0, h * (1 - t), w, h * t));
    case Direction::Down: return rectPath(QRectF(0, 0, w, h * t));
    case Direction::Right: return rectPath(QRectF(0, 0, w * t, h));
    case Direction::Left: return rectPath(QRectF(w * (1 - t), 0, w * t, h));
    default: break;
    }
    // Towards a corner: a triangle grows from the opposite corner, its
    // slanted edge sweeping the page, and reaches the far corner at the end.
    const bool right = shape.direction == Direction::UpRight || shape.direction == Direction::DownRight;
    const bool down = shape.direction == Direction::DownRight || shape.direction == Direction::DownLeft;
    const QPointF start(right ? 0 : w, down ? 0 : h);
    // Legs of w and h would cover only half the page, so they grow to twice that. At t = 0.5 the
    // slanted edge lies on a diagonal, and at t = 1 it passes through the far corner; the
    // intersection trims what sticks out.
    const double along = 2 * t;
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({start, start + QPointF((right ? 1 : -1) * along * w, 0),
                                   start + QPointF(0, (down ? 1 : -1) * along * h), start}));
    return rectPath(page).intersected(triangle);
}

QPainterPath split(const QRectF &page, const Shape &shape, double t)
{
    const bool sideways = shape.axis == Axis::Vertical;
    const double length = sideways ? page.width() : page.height();
    const double across = sideways ? page.height() : page.width();
    const auto band = [&](double from, double size) {
        return rectPath(sideways ? QRectF(from, 0, size, across) : QRectF(0, from, across, size));
    };
    // With a length of 200 and t = 0.5, Out shows one band from 50 to 150; otherwise two bands, 0
    // to 50 and 150 to 200, close towards the middle.
    if (shape.direction == Direction::Out)
        return band(length / 2 - length * t / 2, length * t);
    return band(0, length * t / 2).united(band(length - length * t / 2, length * t / 2));
}

QPainterPath strips(const QRectF &page, const Shape &shape, double t)
{
    // At least one strip, as the count divides the length below.
    const int count = std::max(1, shape.pieces);
    const bool sideways = shape.direction == Direction::Right || shape.direction == Direction::Left;
    const bool backwards = shape.direction == Direction::Left || shape.direction == Direction::Up;
    const double length = sideways ? page.width() : page.height();
    const double across = sideways ? page.height() : page.width();
    // Each strip's ends are computed alike, so that neighbours meet exactly;
    // a point covered twice is still covered.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < count; ++i) {
        const double start = length * i / count;
        const double end = length * (i + 1) / count;
        const double shown = (end - start) * t;
        // Backwards, a strip grows from its far end. For the second of 4 strips on a length of
        // 100, at t = 0.4, that shows 40 to 50 instead of 25 to 35.
        const double from = backwards ? end - shown : start;
        path.addRect(sideways ? QRectF(from, 0, shown, across) : QRectF(0, from, across, shown));
    }
    return t > 0 ? path : QPainterPath();
}

} // namespace

QPainterPath Revealed(const Shape &shape, const QSizeF &size, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const QRectF page(QPointF(0, 0), size);
    switch (shape.kind) {
    case Kind::Box: return box(page, shape, t);
    case Kind::Circle: return circle(page, shape, t);
    case Kind::Wipe: return wipe(page, shape, t);
    case Kind::Split: return split(page, shape, t);
    case Kind::Strips: return strips(page, shape, t);
    case Kind::None:
    case Kind::Fade:
    case Kind::Random: break;
    }
    // These kinds have no growing region: nothing shows until the end, then the whole page at
    // once.
    return t >= 1 ? rectPath(page) : QPainterPath();
}

QImage Frame(const QImage &from, const QImage &to, const Shape &shape, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The frame takes the new picture's size; white remains where the old picture is smaller or
    // missing.
    QImage frame(to.size(), QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage(QPoint(0, 0), from);
    if (shape.kind == Kind::Fade) {
        // Over the opaque old picture this mixes t parts of the new one with 1 - t of the old.
        painter.setOpacity(t);
        painter.drawImage(QPoint(0, 0), to);
    } else {
        painter.setClipPath(Revealed(shape, QSizeF(to.size()), t));
        painter.drawImage(QPoint(0, 0), to);
    }
    // The painter must let go of the image before it is returned.
    painter.end();
    return frame;
}

} // namespace TransitionFrames
