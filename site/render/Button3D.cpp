#include "Button3D.h"

#include "GifWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pictures are drawn at the browser's 96 dots per inch whatever the screen,
// so a point size gives the same pixels in the build and in the page.
constexpr int DotsPerMeter96 = 3780;
// An edge pixel the shape covers at least this much (of 255) belongs to it.
constexpr int HalfCovered = 128;

// The colour value "no colour" is the system's window colour, white.
QColor resolve(Colour colour)
{
    return colour == NoColor ? QColor(Qt::white) : QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
QColor lighter(const QColor &c, qreal t) { return mix(c, Qt::white, t); }
QColor darker(const QColor &c, qreal t) { return mix(c, Qt::black, t); }
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

} // namespace

// The line along which the light falls: from the lit edge to the far edge.
struct Button3D::Axis
{
    QPointF lit, far;
    QPointF toLight; // one step towards the light, for effects drawn by offset
    bool centre = false;
    QPointF unit() const
    {
        const QPointF d = far - lit;
        const qreal len = std::hypot(d.x(), d.y());
        return len > 0 ? d / len : QPointF(0, 1);
    }
};

void Button3D::resize(int width, int height)
{
    m_size = QSize(std::max(0, width), std::max(0, height));
}

void Button3D::setShape(int shape)
{
    switch (shape) {
    case ShapeRectangle: case ShapeRounded: case ShapeCircle: case ShapeCut:
    case ShapeHexagonVertical: case ShapeHexagonHorizontal:
    case ShapeQuatrefoilDiagonal: case ShapeQuatrefoil:
        m_shape = shape;
    }
}

void Button3D::setCorners(int corners)
{
    if (corners >= AllCorners && corners <= BottomLeftCorner)
        m_corners = corners;
}

void Button3D::setFace(int face)
{
    switch (face) {
    case FaceRaised: case FaceFlat: case FaceRaisedFlat: case FaceSunken: case FacePlastic:
    case FaceGlossy: case FaceGel: case FaceAqua: case FaceNeon:
        m_face = face;
    }
}

void Button3D::setBorder(int border)
{
    if (border >= BorderNone && border <= BorderSimpleSunken)
        m_border = border;
}

void Button3D::setLight(int light)
{
    if (light >= LightTopLeft && light <= LightCentre)
        m_light = light;
}

void Button3D::setCornerFactor(int factor)
{
    if (factor >= 1 && factor <= 100)
        m_cornerFactor = factor;
}

void Button3D::setGradientFactor(int factor)
{
    if (factor >= 1 && factor <= 6)
        m_gradientFactor = factor;
}

void Button3D::setAlign(int align)
{
    if (align >= AlignLeft && align <= AlignRight)
        m_align = align;
}

void Button3D::setCaptionEffect(int effect)
{
    if (effect >= EffectNone && effect <= EffectShadow)
        m_captionEffect = effect;
}

Button3D::Axis Button3D::lightAxis(State state) const
{
    static constexpr int dx[] = {-1, 0, 1, 1, 1, 0, -1, -1, 0};
    static constexpr int dy[] = {-1, -1, -1, 0, 1, 1, 1, 0, 0};
    const QPointF c(m_size.width() / 2.0, m_size.height() / 2.0);
    Axis axis;
    axis.centre = m_light == LightCentre;
    // A centred light still shades from the top for the looks that need a side.
    const int lx = axis.centre ? 0 : dx[m_light];
    const int ly = axis.centre ? -1 : dy[m_light];
    QPointF toLight(lx * c.x(), ly * c.y());
    if (m_swapColor && state == MouseOver)
        toLight = -toLight;
    axis.lit = c + toLight;
    axis.far = c - toLight;
    axis.toLight = axis.centre ? QPointF(-1, -1) : QPointF(lx, ly);
    if (m_swapColor && state == MouseOver)
        axis.toLight = -axis.toLight;
    return axis;
}

qreal Button3D::cornerSize() const
{
    const qreal half = std::min(m_size.width(), m_size.height()) / 2.0;
    return half * m_cornerFactor / 100.0;
}

QPainterPath Button3D::shapePath(const QRectF &r, qreal corner) const
{
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    const qreal w = r.width(), h = r.height();
    switch (m_shape) {
    case ShapeRounded:
    case ShapeCut: {
        // Which of the corners (top left, top right, bottom right, bottom left) are shaped.
        static constexpr bool shaped[9][4] = {
            {1, 1, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1},
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
        };
        const bool *s = shaped[m_corners];
        const qreal k = std::clamp(corner, 0.0, std::min(w, h) / 2.0);
        const bool round = m_shape == ShapeRounded;
        auto cornerTo = [&](bool on, QPointF from, QPointF at, QPointF to, QRectF arc, qreal start) {
            if (!on || k <= 0) {
                path.lineTo(at);
                return;
            }
            path.lineTo(from);
            if (round)
                path.arcTo(arc, start, -90);
            else
                path.lineTo(to);
        };
        path.moveTo(r.left() + (s[0] ? k : 0), r.top());
        cornerTo(s[1], {r.right() - k, r.top()}, r.topRight(), {r.right(), r.top() + k},
                 QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90);
        cornerTo(s[2], {r.right(), r.bottom() - k}, r.bottomRight(), {r.right() - k, r.bottom()},
                 QRectF(r.right() - 2 * k, r.bottom() - 2 * k, 2 * k, 2 * k), 0);
        cornerTo(s[3], {r.left() + k, r.bottom()}, r.bottomLeft(), {r.left(), r.bottom() - k},
                 QRectF(r.left(), r.bottom() - 2 * k, 2 * k, 2 * k), 270);
        cornerTo(s[0], {r.left(), r.top() + k}, r.topLeft(), {r.left() + k, r.top()},
                 QRectF(r.left(), r.top(), 2 * k, 2 * k), 180);
        path.closeSubpath();
        break;
    }
    case ShapeCircle:
        path.addEllipse(r);
        break;
    case ShapeHexagonHorizontal: {
        const qreal d = std::min(h * 0.2887, w / 3.0); // the slope of a regular hexagon
        path.addPolygon(QPolygonF({{r.left(), r.center().y()}, {r.left() + d, r.top()},
                                   {r.right() - d, r.top()}, {r.right(), r.center().y()},
                                   {r.right() - d, r.bottom()}, {r.left() + d, r.bottom()}}));
        path.closeSubpath();
        break;
    }
    case ShapeHexagonVertical: {
        const qreal d = std::min(w * 0.2887, h / 3.0);
        path.addPolygon(QPolygonF({{r.center().x(), r.top()}, {r.right(), r.top() + d},
                                   {r.right(), r.bottom() - d}, {r.center().x(), r.bottom()},
                                   {r.left(), r.bottom() - d}, {r.left(), r.top() + d}}));
        path.closeSubpath();
        break;
    }
    case ShapeQuatrefoil:
    case ShapeQuatrefoilDiagonal: {
        // Four lobes on the sides (or on the diagonals), drawn in a unit
        // square and stretched to the button.
        const bool diagonal = m_shape == ShapeQuatrefoilDiagonal;
        const qreal rad = diagonal ? 0.26 : 0.25;
        const std::array<QPointF, 4> centres = diagonal
            ? std::array<QPointF, 4>{QPointF(0.26, 0.26), QPointF(0.74, 0.26), QPointF(0.74, 0.74), QPointF(0.26, 0.74)}
            : std::array<QPointF, 4>{QPointF(0.5, 0.25), QPointF(0.75, 0.5), QPointF(0.5, 0.75), QPointF(0.25, 0.5)};
        // The lobes and the body that joins their centres.
        QPainterPath unit;
        unit.addPolygon(QPolygonF({centres[0], centres[1], centres[2], centres[3]}));
        unit.closeSubpath();
        for (const QPointF &c : centres) {
            QPainterPath lobe;
            lobe.addEllipse(c, rad, rad);
            unit = unit.united(lobe);
        }
        QTransform t;
        t.translate(r.left(), r.top());
        t.scale(w, h);
        path = t.map(unit.simplified());
        break;
    }
    default:
        path.addRect(r);
    }
    return path;
}

QPainterPath Button3D::outline() const
{
    return shapePath(QRectF(QPointF(0, 0), QSizeF(m_size)), cornerSize());
}

QPainterPath Button3D::inset(qreal d) const
{
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(m_size)).adjusted(d, d, -d, -d);
    // A chamfer stays parallel when it moves in by less than a rounding does.
    const qreal shrink = m_shape == ShapeCut ? d * 0.4142 : d;
    return shapePath(r, std::max(0.0, cornerSize() - shrink));
}

QRectF Button3D::captionRect() const
{
    const qreal w = m_size.width(), h = m_size.height();
    qreal side = 5;
    if (m_border == BorderRaised || m_border == BorderSunken)
        side += 2;
    else if (m_border == BorderSimpleSunken)
        side += 1;
    switch (m_shape) {
    case ShapeCircle: case ShapeQuatrefoil: case ShapeQuatrefoilDiagonal:
        side = std::max(side, w * 0.15);
        break;
    case ShapeHexagonHorizontal:
        side = std::max(side, std::min(h * 0.2887, w / 3.0) * 0.6);
        break;
    default:
        break;
    }
    return QRectF(side, 0, std::max(1.0, w - 2 * side), h);
}

void Button3D::paintHighlight(QPainter &p, const Axis &axis, qreal insetBy, qreal reach,
                              int alphaFrom, int alphaTo) const
{
    // The part of the inset shape that lies within `reach` (0..1 of the
    // axis) of the lit edge, washed with white fading towards the far edge.
    const QPointF u = axis.unit();
    const QPointF n(-u.y(), u.x());
    const qreal length = std::hypot(axis.far.x() - axis.lit.x(), axis.far.y() - axis.lit.y());
    const QPointF stop = axis.lit + u * (length * reach);
    const qreal big = 4.0 * (m_size.width() + m_size.height());
    QPainterPath half;
    half.addPolygon(QPolygonF({stop + n * big, stop - n * big, stop - n * big - u * big, stop + n * big - u * big}));
    half.closeSubpath();
    QLinearGradient g(axis.lit, stop);
    g.setColorAt(0, QColor(255, 255, 255, alphaFrom));
    g.setColorAt(1, QColor(255, 255, 255, alphaTo));
    p.fillPath(inset(insetBy).intersected(half), g);
}

void Button3D::paintFace(QPainter &p, const QColor &c, const Axis &lit) const
{
    const QPainterPath shape = outline();
    // Glass looks keep their shine at the top (or, lit from below, at the
    // bottom): a shine on the side reads as a fault, not as light.
    Axis axis = lit;
    if (m_face == FaceGlossy || m_face == FaceGel || m_face == FaceAqua) {
        const bool fromBelow = lit.lit.y() > lit.far.y() + 0.5;
        const qreal x = m_size.width() / 2.0;
        axis.lit = QPointF(x, fromBelow ? m_size.height() : 0);
        axis.far = QPointF(x, fromBelow ? 0 : m_size.height());
        axis.centre = false;
    }
    const qreal k = 0.16 + 0.08 * (m_gradientFactor - 1);
    const qreal minSide = std::min(m_size.width(), m_size.height());
    auto along = [&](std::initializer_list<std::pair<qreal, QColor>> stops) {
        if (axis.centre && m_face != FaceGlossy && m_face != FaceGel && m_face != FaceAqua) {
            const QPointF centre(m_size.width() / 2.0, m_size.height() / 2.0);
            QRadialGradient g(centre, std::hypot(m_size.width(), m_size.height()) / 2.0);
            for (const auto &[at, colour] : stops)
                g.setColorAt(at, colour);
            return QBrush(g);
        }
        QLinearGradient g(axis.lit, axis.far);
        for (const auto &[at, colour] : stops)
            g.setColorAt(at, colour);
        return QBrush(g);
    };
    const QColor rim = withAlpha(darker(c, 0.5), 170);

    switch (m_face) {
    case FaceFlat:
        p.fillPath(shape, c);
        return;
    case FaceRaised:
        p.fillPath(shape, along({{0, lighter(c, k * 1.6)}, {0.5, c}, {1, darker(c, k * 1.3)}}));
        break;
    case FaceSunken:
        p.fillPath(shape, along({{0, darker(c, k * 1.3)}, {0.5, c}, {1, lighter(c, k * 1.6)}}));
        break;
    case FaceRaisedFlat: {
        const qreal bevel = std::clamp(minSide * 0.14, 2.0, 6.0);
        p.fillPath(shape, along({{0, lighter(c, k * 2.4)}, {0.45, lighter(c, k)}, {0.55, darker(c, k)},
                                 {1, darker(c, k * 2.0)}}));
        p.fillPath(inset(bevel), c);
        break;
    }
    case FacePlastic:
        p.fillPath(shape, along({{0, lighter(c, k * 1.2)}, {0.4, c}, {1, darker(c, k * 1.1)}}));
        paintHighlight(p, axis, std::max(1.5, minSide * 0.08), 0.5, 150, 10);
        break;
    case FaceGlossy:
        p.fillPath(shape, along({{0, lighter(c, k * 0.8)}, {0.5, c}, {0.51, darker(c, k * 0.6)},
                                 {1, lighter(c, k * 0.6)}}));
        paintHighlight(p, axis, 1.0, 0.5, 190, 70);
        break;
    case FaceGel:
        p.fillPath(shape, along({{0, darker(c, k * 0.9)}, {0.55, c}, {1, lighter(c, k * 2.2)}}));
        paintHighlight(p, axis, std::max(2.0, minSide * 0.1), 0.48, 220, 25);
        break;
    case FaceAqua: {
        const QColor deep = darker(c, k * 1.2);
        p.fillPath(shape, along({{0, deep}, {0.5, c}, {1, lighter(c, k * 3.0)}}));
        // The glow that rises from the far edge.
        QRadialGradient glow(axis.far, std::max(m_size.width(), m_size.height()) * 0.6);
        glow.setColorAt(0, withAlpha(lighter(c, 0.6), 150));
        glow.setColorAt(1, withAlpha(lighter(c, 0.6), 0));
        p.fillPath(shape, glow);
        paintHighlight(p, axis, std::max(2.0, minSide * 0.12), 0.42, 245, 60);
        break;
    }
    case FaceNeon: {
        p.fillPath(shape, darker(c, 0.82));
        // A glowing tube just inside the edge: wide faint strokes under a bright core.
        const qreal tube = std::clamp(minSide * 0.12, 2.0, 5.0);
        const QPainterPath line = inset(tube);
        for (int i = 5; i >= 1; --i) {
            p.setPen(QPen(withAlpha(c, 45), tube * 0.6 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(line);
        }
        p.setPen(QPen(lighter(c, 0.55), std::max(1.0, tube * 0.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);
        p.setPen(Qt::NoPen);
        return;
    }
    }
    // A thin darker rim gives the shape a crisp edge on any outer colour.
    p.setPen(QPen(rim, 2));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
}

void Button3D::paintBorder(QPainter &p, const QColor &c, const Axis &axis) const
{
    if (m_border == BorderNone)
        return;
    const QColor light = lighter(c, 0.75);
    const QColor dark = darker(c, 0.55);
    const bool raised = m_border == BorderRaised;
    const QColor near = raised ? light : dark;
    const QColor away = raised ? dark : light;
    const qreal width = m_border == BorderSimpleSunken ? 1.0 : 2.0;
    // A centred light has no lit side for a bevel; it falls from the top left.
    Axis bevelAxis = axis;
    if (axis.centre) {
        bevelAxis.lit = QPointF(0, 0);
        bevelAxis.far = QPointF(m_size.width(), m_size.height());
    }
    QLinearGradient g(bevelAxis.lit, bevelAxis.far);
    g.setColorAt(0, near);
    g.setColorAt(0.47, near);
    g.setColorAt(0.53, away);
    g.setColorAt(1, away);
    // The stroke is centred on the edge; the clip keeps its inner half.
    p.setPen(QPen(QBrush(g), 2 * width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(outline());
    if (m_border != BorderSimpleSunken) {
        // The second, softer step of a two-pixel bevel.
        QLinearGradient inner(bevelAxis.lit, bevelAxis.far);
        inner.setColorAt(0, withAlpha(near, 120));
        inner.setColorAt(0.47, withAlpha(near, 120));
        inner.setColorAt(0.53, withAlpha(away, 120));
        inner.setColorAt(1, withAlpha(away, 120));
        p.setPen(QPen(QBrush(inner), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(inset(width));
    }
    p.setPen(Qt::NoPen);
}

void Button3D::paintCaption(QPainter &p, const QColor &colour, const Axis &axis) const
{
    if (m_caption.isEmpty())
        return;
    QFont font = m_font.toQFont();
    font.setStyleStrategy(m_antiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
    p.setFont(font);
    const QRectF rect = captionRect();
    static constexpr int horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const int flags = horizontal[m_align] | Qt::AlignVCenter | Qt::TextWordWrap;

    // Effects are offset towards (or away from) the light.
    const QPointF toLight = axis.toLight;
    auto drawAt = [&](QPointF offset, const QColor &c) {
        p.setPen(c);
        p.drawText(rect.translated(offset), flags, m_caption);
    };
    const QColor highlight(255, 255, 255, 190);
    const QColor shade(0, 0, 0, 150);
    switch (m_captionEffect) {
    case EffectRaised:
        drawAt(toLight, highlight);
        drawAt(-toLight, shade);
        break;
    case EffectSunken:
        drawAt(toLight, shade);
        drawAt(-toLight, highlight);
        break;
    case EffectShadow: {
        // A larger caption throws a longer shadow.
        const qreal reach = std::max(1.0, std::round(p.fontInfo().pixelSize() / 14.0));
        drawAt(-toLight * reach, QColor(0, 0, 0, 110));
        break;
    }
    default:
        break;
    }
    drawAt(QPointF(0, 0), colour);
}

QImage Button3D::render(State state) const
{
    const QColor outer = resolve(m_transparentColor);
    QImage picture(m_size, QImage::Format_ARGB32);
    picture.setDotsPerMeterX(DotsPerMeter96);
    picture.setDotsPerMeterY(DotsPerMeter96);
    if (picture.isNull())
        return picture;
    picture.fill(outer);

    // The button is drawn on a layer of its own, so that every pixel it
    // touches is known and can be kept apart from the outer colour.
    QImage layer(m_size, QImage::Format_ARGB32_Premultiplied);
    layer.setDotsPerMeterX(DotsPerMeter96);
    layer.setDotsPerMeterY(DotsPerMeter96);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const Axis axis = lightAxis(state);
        const QColor base = resolve(state == MouseOver ? m_backOverColor : m_backColor);
        p.setClipPath(outline());
        paintFace(p, base, axis);
        paintBorder(p, base, axis);
        // A caption wider than a narrow shape stays whole rather than cut.
        p.setClipping(false);
        p.setRenderHint(QPainter::TextAntialiasing, m_antiAlias);
        paintCaption(p, resolve(state == MouseOver ? m_fontOverColor : m_fontColor), axis);
    }
    // The picture keeps one colour for what lies outside the button, which
    // the GIF makes transparent: an edge pixel the shape covers for the most
    // part takes the button's own colour, unblended, and one it covers less
    // is outside.  Blended with the outer colour it would show as a fringe of
    // that colour around the corners on the page.  A pixel of the button
    // that happens to equal the outer colour would turn into a hole when
    // saved; it moves by one step of blue.
    const QRgb hole = outer.rgb() & 0xFFFFFF;
    const QRgb moved = qBlue(hole) > 0 ? hole - 1 : hole + 1;
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const QRgb *cover = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(cover[x]) < HalfCovered)
                continue;
            const QRgb own = qUnpremultiply(cover[x]) & 0xFFFFFF;
            line[x] = 0xFF000000 | (own == hole ? moved : own);
        }
    }
    return picture;
}

void Button3D::saveGif(const QString &path, State state) const
{
    GifWriter::save(render(state), path, resolve(m_transparentColor).rgb());
}

QByteArray Button3D::gifBytes(State state) const
{
    return GifWriter::encode(render(state), resolve(m_transparentColor).rgb());
}
