/*
 * Draws the palette icons, toolbar pictures and drag pointers in code, with no image files.
 * PaletteIcon and ToolPicture choose a drawing function and pass it to draw, which prepares a
 * transparent canvas and runs the function on it. DragPointer builds on PaletteIcon by painting a
 * smaller copy of the icon beside an arrow. The drawing functions use fixed coordinates for a 48
 * or 16 pixel canvas and nothing scales them, so changing PaletteSide or ToolSide alone resizes
 * the canvas but not the picture.
 */
#include "GridPictures.h"

#include "PageObject.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace GridPictures {

namespace {

const QColor Ink(0x33, 0x3D, 0x4A);
const QColor Line(0x5B, 0x6B, 0x7F);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor PaperEdge(0x9A, 0xA8, 0xBA);
const QColor Blue(0x2F, 0x6C, 0xB5);
const QColor PaleBlue(0xDC, 0xE8, 0xF6);
const QColor Sky(0x8E, 0xC5, 0xEE);
const QColor Grass(0x4C, 0xA6, 0x5A);
const QColor DarkGrass(0x2F, 0x7D, 0x4F);
const QColor Sun(0xFF, 0xC9, 0x4A);
const QColor Red(0xD9, 0x44, 0x3A);
const QColor Orange(0xF0, 0x8A, 0x24);
const QColor Film(0x3A, 0x40, 0x4A);
// In resize and lines, Green marks growing and adding, and Red marks shrinking and taking away.
const QColor Green(0x2E, 0x9E, 0x4F);
const QColor Code(0x2B, 0x34, 0x40);
const QColor CodeText(0x9B, 0xE0, 0x8A);

using Drawing = std::function<void(QPainter &)>;

// Runs the drawing before it returns, so a drawing may capture the caller's locals by reference.
QPixmap draw(int side, const Drawing &drawing)
{
    QPixmap picture(side, side);
    // A new pixmap starts with undefined contents, so it is cleared first; what the drawing leaves
    // untouched stays transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    return picture;
}

QPen pen(const QColor &colour, qreal width)
{
    // Qt's default pen has square caps and bevelled joins, which would show as hard corners on
    // strokes this thick.
    QPen outline(colour, width);
    outline.setJoinStyle(Qt::RoundJoin);
    outline.setCapStyle(Qt::RoundCap);
    return outline;
}

// A small landscape: sky, sun, two hills, inside box.
void landscape(QPainter &painter, const QRectF &box)
{
    // The clip, pen and brush set here are undone by the restore at the end, so a caller can go on
    // drawing outside the box.
    painter.save();
    painter.setClipRect(box);
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, Sky.lighter(115));
    sky.setColorAt(1, Sky);
    painter.fillRect(box, sky);
    // Horizontal distances are in tenths of the width and vertical ones are shares of the height,
    // so one scene fits the 32 by 24 box of image and the 14 by 13 boxes of gallery. The sun takes
    // both radii from the width and so stays round whatever the box's shape.
    const qreal unit = box.width() / 10.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Sun);
    painter.drawEllipse(QPointF(box.left() + 7.2 * unit, box.top() + 2.6 * box.height() / 10.0), 1.3 * unit,
                        1.3 * unit);
    // The far hill is painted before the near one, which then covers part of its right slope.
    // Neither path is closed by hand, because filling closes it.
    QPainterPath far;
    far.moveTo(box.left(), box.bottom());
    far.lineTo(box.left(), box.top() + box.height() * 0.62);
    far.quadTo(box.left() + 3 * unit, box.top() + box.height() * 0.30, box.left() + 6.5 * unit, box.bottom());
    painter.setBrush(DarkGrass);
    painter.drawPath(far);
    QPainterPath near;
    near.moveTo(box.left() + 2.5 * unit, box.bottom());
    near.quadTo(box.left() + 6.5 * unit, box.top() + box.height() * 0.42, box.right(), box.top() + box.height() * 0.7);
    near.lineTo(box.right(), box.bottom());
    painter.setBrush(Grass);
    painter.drawPath(near);
    painter.restore();
}

// A sheet of paper with its top-right corner folded.
void sheet(QPainter &painter, const QRectF &box, qreal fold)
{
    // The outline cuts straight across the top-right corner; the triangle drawn afterwards is the
    // paper turned down over that cut. A larger fold moves both together.
    QPainterPath page;
    page.moveTo(box.topLeft());
    page.lineTo(box.right() - fold, box.top());
    page.lineTo(box.right(), box.top() + fold);
    page.lineTo(box.bottomRight());
    page.lineTo(box.bottomLeft());
    page.closeSubpath();
    painter.setPen(pen(PaperEdge, 1.5));
    painter.setBrush(Paper);
    painter.drawPath(page);
    // Only two sides are listed. The fill closes the triangle, and the slanting third side already
    // has its stroke from the page outline.
    QPainterPath corner;
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    painter.setBrush(PaleBlue);
    painter.drawPath(corner);
}

void text(QPainter &painter)
{
    sheet(painter, QRectF(9.5, 4.5, 29, 39), 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Blue);
    // A large initial, then lines of text.
    painter.drawRect(QRectF(14, 10, 12, 3));
    // The stem is centred under the bar: the bar runs from 14 to 26 and the stem from 18.5 to
    // 21.5, both around x = 20.
    painter.drawRect(QRectF(18.5, 10, 3, 13));
    painter.setBrush(Line);
    // The uneven lengths make the lines look like a paragraph. They start 3.8 apart, so the last
    // one begins at 38.4 and ends at 40.2, inside the sheet's lower edge at 43.5.
    const qreal lengths[] = {20, 18, 20, 14};
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(14, 27 + i * 3.8, lengths[i], 1.8), 0.9, 0.9);
    // Two short lines fill the space to the right of the stem, as if the text ran around the
    // initial.
    painter.drawRoundedRect(QRectF(24.5, 15.5, 10, 1.8), 0.9, 0.9);
    painter.drawRoundedRect(QRectF(24.5, 20.5, 10, 1.8), 0.9, 0.9);
}

void image(QPainter &painter)
{
    const QRectF outer(4.5, 8.5, 39, 31);
    painter.setPen(pen(Ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(outer, 3, 3);
    // The inset of 3.5 keeps the landscape's square corners clear of the rounded frame and leaves
    // a white border around it.
    landscape(painter, outer.adjusted(3.5, 3.5, -3.5, -3.5));
}

void flash(QPainter &painter)
{
    // The gradient's ends match the top and bottom of the square, 5 and 43, so the full run from
    // Orange to Red is seen.
    QLinearGradient body(QPointF(0, 5), QPointF(0, 43));
    body.setColorAt(0, Orange);
    body.setColorAt(1, Red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(5, 5, 38, 38), 9, 9);
    const QPolygonF bolt{QPointF(27, 9), QPointF(14, 27), QPointF(22.5, 27), QPointF(19, 39), QPointF(34, 19),
                         QPointF(25, 19), QPointF(29, 9)};
    painter.setBrush(Paper);
    painter.drawPolygon(bolt);
}

void video(QPainter &painter)
{
    const QRectF strip(3, 10, 34, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Film);
    painter.drawRoundedRect(strip, 3, 3);
    painter.setBrush(Paper);
    // Five holes 6.4 apart run from x = 6 to 35 on a strip that ends at 37. The two rows lie 2
    // inside the top and bottom edges, so a change to the strip's size needs new numbers here.
    for (int i = 0; i < 5; ++i) {
        painter.drawRoundedRect(QRectF(6 + i * 6.4, 12, 3.4, 2.8), 0.8, 0.8);
        painter.drawRoundedRect(QRectF(6 + i * 6.4, 33.2, 3.4, 2.8), 0.8, 0.8);
    }
    painter.setBrush(PaleBlue);
    painter.drawRect(QRectF(5.5, 17, 29, 14));
    painter.setBrush(Blue);
    painter.drawPolygon(QPolygonF{QPointF(16, 19.5), QPointF(16, 28.5), QPointF(24, 24)});
    // A note beside the strip: the object plays sound too.
    painter.setPen(pen(Ink, 2));
    painter.drawLine(QPointF(42, 18), QPointF(42, 36));
    painter.drawLine(QPointF(42, 18), QPointF(46, 21));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawEllipse(QPointF(39.2, 36.5), 3.2, 2.5);
}

void table(QPainter &painter)
{
    const QRectF outer(4.5, 8.5, 39, 31);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawRoundedRect(outer, 3, 3);
    // The header band and first column are square rectangles, so they are clipped to the rounded
    // outline; otherwise their corners would stick out. The restore lifts the clip again before
    // the lines are drawn.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(outer, 3, 3);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 8), Blue);
    painter.fillRect(QRectF(outer.left(), outer.top() + 8, 11, outer.height() - 8), PaleBlue);
    painter.restore();
    // The lines continue the coloured areas: x = 15.5 is the right edge of the 11 wide first
    // column, and the vertical lines start below the 8 high header.
    painter.setPen(pen(PaperEdge, 1));
    for (const qreal x : {15.5, 29.5})
        painter.drawLine(QPointF(x, outer.top() + 8), QPointF(x, outer.bottom()));
    for (const qreal y : {24.5, 32.0})
        painter.drawLine(QPointF(outer.left(), y), QPointF(outer.right(), y));
    // The outline comes last and without a fill, so that it covers the ends of the inner lines and
    // leaves the cells visible.
    painter.setPen(pen(Ink, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, 3, 3);
}

void gallery(QPainter &painter)
{
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Steps of 21 and 20 with thumbnails of 18 by 17 leave a gap of 3 both ways, and the
            // last one ends at 43.5 by 42.5, inside the 48 pixel canvas.
            const QRectF thumb(4.5 + column * 21, 5.5 + row * 20, 18, 17);
            painter.setPen(pen(PaperEdge, 1));
            painter.setBrush(Paper);
            painter.drawRoundedRect(thumb, 2, 2);
            landscape(painter, thumb.adjusted(2, 2, -2, -2));
        }
    }
}

void slideShow(QPainter &painter)
{
    // Painted from back to front: the grey slide behind, the front slide with its landscape, then
    // the round play button over the front slide's corner.
    painter.setPen(pen(PaperEdge, 1.2));
    painter.setBrush(QColor(0xE9, 0xEC, 0xF0));
    painter.drawRoundedRect(QRectF(12.5, 4.5, 31, 24), 2, 2);
    const QRectF front(4.5, 11.5, 32, 25);
    painter.setPen(pen(Ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(front, 2, 2);
    landscape(painter, front.adjusted(2.5, 2.5, -2.5, -2.5));
    // The white pen gives the button a ring that sets it off from the picture beneath it.
    painter.setPen(pen(Paper, 2));
    painter.setBrush(Blue);
    painter.drawEllipse(QPointF(35, 35), 9, 9);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawPolygon(QPolygonF{QPointF(32.5, 30.5), QPointF(32.5, 39.5), QPointF(40, 35)});
}

void html(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Code);
    painter.drawRoundedRect(QRectF(3, 7, 42, 34), 5, 5);
    painter.setPen(pen(CodeText, 3));
    // drawPolyline strokes without filling or joining the ends, which keeps the two brackets open.
    painter.drawPolyline(QPolygonF{QPointF(17, 16), QPointF(10, 24), QPointF(17, 32)});
    painter.drawPolyline(QPolygonF{QPointF(31, 16), QPointF(38, 24), QPointF(31, 32)});
    painter.setPen(pen(Paper, 3));
    painter.drawLine(QPointF(27, 14), QPointF(21, 34));
}

void form(QPainter &painter)
{
    // A fold of 0.01 makes the turned corner too small to see, so sheet gives a plain rectangle
    // here.
    sheet(painter, QRectF(4.5, 3.5, 28, 36), 0.01);
    painter.setPen(pen(PaperEdge, 1));
    painter.setBrush(QColor(0xF4, 0xF6, 0xF9));
    painter.drawRect(QRectF(8.5, 10.5, 20, 5));
    painter.drawRect(QRectF(8.5, 19.5, 20, 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Line);
    painter.drawRect(QRectF(8.5, 7, 9, 1.8));
    painter.drawRect(QRectF(8.5, 16, 9, 1.8));
    painter.setBrush(Blue);
    painter.drawRoundedRect(QRectF(8.5, 28, 10, 5), 1.5, 1.5);
    // The envelope that carries the answers away.
    const QRectF envelope(21.5, 25.5, 23, 16);
    painter.setPen(pen(Blue.darker(130), 1.5));
    painter.setBrush(Sun);
    painter.drawRoundedRect(envelope, 1.5, 1.5);
    // The flap is a stroke from corner to corner that dips 9 below the top edge at the middle. As
    // a polyline it takes no fill, so the envelope's colour shows through.
    painter.drawPolyline(QPolygonF{envelope.topLeft(), QPointF(envelope.center().x(), envelope.top() + 9),
                                   envelope.topRight()});
}

// --------------------------------------------------------------- toolbar

void pencil(QPainter &painter)
{
    QPainterPath body;
    body.moveTo(3, 11);
    body.lineTo(11, 3);
    body.lineTo(13, 5);
    body.lineTo(5, 13);
    body.closeSubpath();
    painter.setPen(pen(Ink, 1));
    painter.setBrush(Sun);
    painter.drawPath(body);
    painter.setBrush(Ink);
    // The point and the end cap each share an edge with the body, from (3, 11) to (5, 13) and from
    // (11, 3) to (13, 5), so the three parts meet without gaps.
    painter.drawPolygon(QPolygonF{QPointF(3, 11), QPointF(5, 13), QPointF(2, 14)});
    painter.setBrush(Red);
    painter.drawPolygon(QPolygonF{QPointF(11, 3), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(13, 5)});
}

void box(QPainter &painter)
{
    painter.setPen(pen(Blue, 2));
    painter.setBrush(PaleBlue);
    painter.drawRect(QRectF(2, 2, 12, 12));
    // The 2 wide pen reaches 1 inside the rectangle, so the band starts at 3 and is 10 wide to fit
    // exactly within the border.
    painter.fillRect(QRectF(3, 3, 10, 3), Blue);
}

void centred(QPainter &painter)
{
    painter.setPen(pen(Ink, 1.6));
    // Half lengths on either side of x = 8: the first line runs from 2 to 14 and the last from 5
    // to 11.
    const qreal halves[] = {6, 4, 6, 3};
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(8 - halves[i], 3 + i * 3.3), QPointF(8 + halves[i], 3 + i * 3.3));
}

// A cell with an arrow that makes it longer or shorter along one side.
void resize(QPainter &painter, bool horizontal, bool grow)
{
    painter.save();
    // The picture is drawn lying sideways and turned for the vertical case. Moving by 16 first
    // brings the quarter turn back onto the canvas: (x, y) lands on (16 - y, x), so the arrow tip
    // at (14.5, 8) goes to (8, 14.5) and points down.
    if (!horizontal) {
        painter.translate(16, 0);
        painter.rotate(90);
    }
    painter.setPen(pen(PaperEdge, 1));
    painter.setBrush(Paper);
    painter.drawRect(QRectF(1.5, 3.5, 6, 9));
    painter.setPen(pen(grow ? Green : Red, 1.6));
    painter.drawLine(QPointF(9, 8), QPointF(14.5, 8));
    // The shaft is the same in both cases and only the head changes ends: at 14.5 it points away
    // from the cell, at 9 back towards it.
    const qreal tip = grow ? 14.5 : 9;
    const qreal back = grow ? 11.5 : 12;
    painter.drawPolyline(QPolygonF{QPointF(back, 5), QPointF(tip, 8), QPointF(back, 11)});
    painter.restore();
}

// Rows (or columns) with a sign: a plus adds, a minus takes away.
void lines(QPainter &painter, bool rows, bool add)
{
    painter.save();
    if (!rows) {
        painter.translate(16, 0);
        painter.rotate(90);
    }
    painter.setPen(pen(PaperEdge, 1));
    painter.setBrush(Paper);
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(1.5, 1.5 + i * 4, 9, 3));
    // The turn is undone before the sign is drawn, so the sign sits in the lower right corner for
    // rows and columns alike.
    painter.restore();
    const QColor sign = add ? Green : Red;
    painter.setPen(pen(sign, 2));
    painter.drawLine(QPointF(9.5, 12.5), QPointF(15, 12.5));
    if (add)
        painter.drawLine(QPointF(12.25, 9.75), QPointF(12.25, 15.25));
}

void star(QPainter &painter, bool lit)
{
    QPolygonF points;
    // Ten points 36 degrees apart alternate between radius 7 and 3. The first angle is -90
    // degrees, which is the top because y grows downwards: (8, 1.5).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? 7 : 3;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        points << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
    }
    painter.setPen(pen(lit ? QColor(0xC0, 0x85, 0x10) : PaperEdge, 1));
    painter.setBrush(lit ? Sun : QColor(0xE4, 0xE7, 0xEB));
    painter.drawPolygon(points);
}

} // namespace

// Gives a null pixmap for a kind that has no drawing, so callers can test for it with isNull.
QPixmap PaletteIcon(qint32 kind)
{
    switch (kind) {
    case ObjKind::Text: return draw(PaletteSide, text);
    case ObjKind::Image: return draw(PaletteSide, image);
    case ObjKind::Flash: return draw(PaletteSide, flash);
    case ObjKind::Video: return draw(PaletteSide, video);
    case ObjKind::Table: return draw(PaletteSide, table);
    case ObjKind::Browser: return draw(PaletteSide, gallery);
    case ObjKind::SlideShow: return draw(PaletteSide, slideShow);
    case ObjKind::HTML: return draw(PaletteSide, html);
    case ObjKind::Form: return draw(PaletteSide, form);
    default: return {};
    }
}

QCursor DragPointer(qint32 kind)
{
    constexpr int side = 40;
    constexpr int carried = 28;
    const QPixmap icon = PaletteIcon(kind);
    // The icon shrinks from 48 to 28 pixels and fills the lower right of the canvas, from 12 to
    // 40. For an unknown kind the icon is null and only the arrow appears.
    const QPixmap pointer = draw(side, [&icon](QPainter &painter) {
        painter.setOpacity(0.85);
        painter.drawPixmap(QRectF(side - carried, side - carried, carried, carried), icon, QRectF(icon.rect()));
        // Full opacity returns for the arrow, so only the carried picture is see-through.
        painter.setOpacity(1);
        const QPolygonF arrow{QPointF(0.5, 0.5), QPointF(0.5, 15), QPointF(4.2, 11.4), QPointF(6.8, 17),
                              QPointF(9.2, 15.9), QPointF(6.7, 10.5), QPointF(11.5, 10.5)};
        painter.setPen(pen(Paper, 1));
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow);
    });
    // The hot spot is the top-left pixel, where the arrow's tip lies; moving the arrow means
    // moving the hot spot too.
    return QCursor(pointer, 0, 0);
}

// Names are compared exactly, including case. The small lambdas fix the flags of resize, lines and
// star, because draw passes a drawing nothing but the painter.
QPixmap ToolPicture(const QString &name)
{
    const auto tool = [](const Drawing &drawing) { return draw(ToolSide, drawing); };
    if (name == QLatin1String("EditObj"))
        return tool(pencil);
    if (name == QLatin1String("Aspect"))
        return tool(box);
    if (name == QLatin1String("Align_Center"))
        return tool(centred);
    if (name == QLatin1String("MergeHor"))
        return tool([](QPainter &p) { resize(p, true, true); });
    if (name == QLatin1String("MergeVer"))
        return tool([](QPainter &p) { resize(p, false, true); });
    if (name == QLatin1String("UnMergeHor"))
        return tool([](QPainter &p) { resize(p, true, false); });
    if (name == QLatin1String("UnMergeVer"))
        return tool([](QPainter &p) { resize(p, false, false); });
    if (name == QLatin1String("Str_AddRowAt"))
        return tool([](QPainter &p) { lines(p, true, true); });
    if (name == QLatin1String("AddCol"))
        return tool([](QPainter &p) { lines(p, false, true); });
    if (name == QLatin1String("Str_DelRowAt"))
        return tool([](QPainter &p) { lines(p, true, false); });
    if (name == QLatin1String("DelCol"))
        return tool([](QPainter &p) { lines(p, false, false); });
    if (name == QLatin1String("EffectOff"))
        return tool([](QPainter &p) { star(p, false); });
    if (name == QLatin1String("EffectOn"))
        return tool([](QPainter &p) { star(p, true); });
    return {};
}

} // namespace GridPictures
