/*
 * Paints the viewer's icons in code with QPainter, so no image file is loaded. A public function
 * hands a painting lambda to drawn(), which prepares a transparent pixmap at the screen's pixel
 * ratio and lets the lambda work in logical pixels. The envelope and the paper clip are shared
 * shapes that fit themselves to a given box, so the list pictures, the program icon and the
 * attachment sheet reuse them. No picture is kept between calls. Later shapes cover earlier ones,
 * so the drawing order is part of the design.
 */
#include "ViewerPictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int ListPictureSize = 16;
constexpr int AttachmentPictureSize = 32;
constexpr int LogoWidth = 76;
constexpr int LogoHeight = 38;

qreal devicePixelRatio()
{
    // One ratio serves the whole application, not one per window; without an application object it
    // falls back to 1.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// A transparent pixmap of size logical pixels, painted by draw on a painter
// whose coordinates are logical pixels.
template <typename Draw> QPixmap drawn(QSize size, Draw draw)
{
    const qreal ratio = devicePixelRatio();
    // The product is rounded to whole pixels: at ratio 1.25, 76 x 38 becomes 95 x 48.
    QPixmap pixmap(size * ratio);
    // Must precede the painter, which takes its logical coordinates from it. Otherwise, at ratio
    // 2, a 16-unit drawing would fill just the top left quarter of the 32 x 32 pixels.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

// The body takes the lower 65 % of box. An open flap rises 10 % of the height above box, so the
// caller must leave room there: a box with top 2.5 and height 11 puts the tip at 1.4.
void drawEnvelope(QPainter &painter, const QRectF &box, bool open)
{
    const QColor paper(0xFB, 0xF6, 0xE4);
    const QColor edge(0x8A, 0x6D, 0x2F);
    painter.setPen(QPen(edge, 1.0));
    if (open) {
        QPainterPath flap;
        flap.moveTo(box.left(), box.top() + box.height() * 0.35);
        flap.lineTo(box.center().x(), box.top() - box.height() * 0.1);
        flap.lineTo(box.right(), box.top() + box.height() * 0.35);
        painter.setBrush(QColor(0xE9, 0xDF, 0xC0));
        painter.drawPath(flap);
        // The letter standing out of it.
        painter.setBrush(Qt::white);
        // Reaches down to 52 % of the height, while the body starts at 35 %: the body, painted
        // next, hides the lower part, and the letter seems to stick out.
        painter.drawRect(QRectF(box.left() + box.width() * 0.18, box.top() + box.height() * 0.02,
                                box.width() * 0.64, box.height() * 0.5));
    }
    const QRectF body(box.left(), box.top() + box.height() * 0.35, box.width(), box.height() * 0.65);
    painter.setBrush(paper);
    painter.drawRect(body);
    QPainterPath fold;
    fold.moveTo(body.topLeft());
    fold.lineTo(body.center().x(), body.top() + body.height() * (open ? 0.55 : 0.6));
    fold.lineTo(body.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(fold);
}

// One open stroke, whose width follows the box: 12 units wide gives a line of 1.68.
void drawPaperClip(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.setPen(QPen(color, box.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath clip;
    clip.moveTo(box.left() + w * 0.62, box.top() + h * 0.30);
    clip.lineTo(box.left() + w * 0.62, box.top() + h * 0.78);
    // Angle 0 is the right end of the ellipse, and a negative sweep runs clockwise on screen: this
    // turns through the bottom to the left side, and the next arc goes over the top to the right.
    clip.arcTo(QRectF(box.left() + w * 0.22, box.top() + h * 0.62, w * 0.40, h * 0.30), 0, -180);
    clip.lineTo(box.left() + w * 0.22, box.top() + h * 0.18);
    clip.arcTo(QRectF(box.left() + w * 0.22, box.top() + h * 0.04, w * 0.56, h * 0.28), 180, -180);
    clip.lineTo(box.left() + w * 0.78, box.top() + h * 0.70);
    painter.drawPath(clip);
}

// Coordinates are literal positions on the 16 x 16 grid, so changing ListPictureSize alone would
// not enlarge these shapes.
void drawListPicture(QPainter &painter, ViewerPictures::ListPicture picture)
{
    const QRectF box(0, 0, ListPictureSize, ListPictureSize);
    switch (picture) {
    case ViewerPictures::Attachment:
        drawPaperClip(painter, box.adjusted(2, 1, -2, -1), QColor(0x4A, 0x4A, 0x55));
        break;
    case ViewerPictures::HighPriority: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD0, 0x21, 0x21));
        painter.drawRoundedRect(QRectF(6.2, 1.5, 3.6, 9.5), 1.5, 1.5);
        painter.drawEllipse(QRectF(6.0, 12.0, 4.0, 3.5));
        break;
    }
    case ViewerPictures::LowPriority: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1F, 0x5F, 0xBF));
        painter.drawRect(QRectF(6.3, 1.5, 3.4, 7.5));
        QPainterPath head;
        head.moveTo(2.5, 8.0);
        head.lineTo(13.5, 8.0);
        head.lineTo(8.0, 14.5);
        head.closeSubpath();
        painter.drawPath(head);
        break;
    }
    case ViewerPictures::Flagged: {
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.4));
        painter.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15.0));
        QPainterPath flag;
        flag.moveTo(4.2, 2.0);
        flag.cubicTo(7.0, 0.5, 9.5, 4.0, 13.5, 2.5);
        flag.lineTo(13.5, 9.0);
        // The lower edge is the upper curve moved down by 6.5 and run backwards, so the cloth
        // keeps an even height.
        flag.cubicTo(9.5, 10.5, 7.0, 7.0, 4.2, 8.5);
        flag.closeSubpath();
        painter.setPen(QPen(QColor(0x9A, 0x10, 0x10), 0.8));
        painter.setBrush(QColor(0xE0, 0x2A, 0x2A));
        painter.drawPath(flag);
        break;
    }
    case ViewerPictures::ReadMessage:
        drawEnvelope(painter, QRectF(1.5, 2.5, 13, 11), true);
        break;
    case ViewerPictures::UnreadMessage:
        drawEnvelope(painter, QRectF(1.5, 3.5, 13, 9.5), false);
        break;
    // The count is no picture and leaves the pixmap transparent. With no default branch, a
    // compiler can warn when a new enumerator is not handled.
    case ViewerPictures::ListPictureCount:
        break;
    }
}

// Positions and line widths are fractions of size, so the picture keeps its proportions: the
// drum's outline is 0.5 wide at 16 and 4 at 128.
void drawApplicationPicture(QPainter &painter, int size)
{
    const qreal s = size;
    // The drum of the database.
    const QRectF drum(s * 0.08, s * 0.30, s * 0.60, s * 0.62);
    QLinearGradient metal(drum.topLeft(), drum.topRight());
    metal.setColorAt(0, QColor(0x2C, 0x5C, 0x9E));
    metal.setColorAt(0.5, QColor(0x6C, 0x9E, 0xE0));
    metal.setColorAt(1, QColor(0x23, 0x4C, 0x86));
    painter.setPen(QPen(QColor(0x17, 0x33, 0x5C), s / 32.0));
    painter.setBrush(metal);
    const qreal lid = drum.height() * 0.22;
    QPainterPath body;
    body.moveTo(drum.left(), drum.top() + lid / 2);
    body.lineTo(drum.left(), drum.bottom() - lid / 2);
    body.arcTo(QRectF(drum.left(), drum.bottom() - lid, drum.width(), lid), 180, 180);
    body.lineTo(drum.right(), drum.top() + lid / 2);
    // Returns along the front rim of the lid; the full ellipse painted afterwards covers this
    // edge.
    body.arcTo(QRectF(drum.left(), drum.top(), drum.width(), lid), 0, -180);
    painter.drawPath(body);
    painter.setBrush(QColor(0x9C, 0xC2, 0xF0));
    painter.drawEllipse(QRectF(drum.left(), drum.top(), drum.width(), lid));
    for (qreal band : {0.42, 0.66}) {
        const qreal y = drum.top() + drum.height() * band;
        painter.setBrush(Qt::NoBrush);
        // Unlike arcTo, drawArc counts in sixteenths of a degree, hence the factor 16. The half
        // turn from the left draws the front of the band.
        painter.drawArc(QRectF(drum.left(), y - lid / 2, drum.width(), lid), 180 * 16, 180 * 16);
    }
    // The letter in front of it.
    painter.save();
    painter.translate(s * 0.38, s * 0.08);
    painter.rotate(8);
    // Points are scaled first, then tilted, then moved, the reverse of the call order. At size 32
    // the factor is 1.1, so the envelope's 15 units become 16.5, and its pen thickens alike.
    painter.scale(s / 16.0 * 0.55, s / 16.0 * 0.55);
    drawEnvelope(painter, QRectF(0.5, 2.5, 15, 12), true);
    painter.restore();
}

} // namespace

namespace ViewerPictures {

QPixmap listPicture(ListPicture picture)
{
    return drawn(QSize(ListPictureSize, ListPictureSize),
                 [picture](QPainter &painter) { drawListPicture(painter, picture); });
}

QPixmap applicationPixmap(int size)
{
    return drawn(QSize(size, size), [size](QPainter &painter) { drawApplicationPicture(painter, size); });
}

QIcon applicationIcon()
{
    QIcon icon;
    // Drawn afresh at each size instead of shrinking one large picture, so outlines stay in
    // proportion without resampling.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(applicationPixmap(size));
    return icon;
}

QPixmap attachmentPicture()
{
    return drawn(QSize(AttachmentPictureSize, AttachmentPictureSize), [](QPainter &painter) {
        const QRectF sheet(5.5, 2.5, 21, 27);
        const qreal corner = 7;
        QPainterPath page;
        page.moveTo(sheet.topLeft());
        page.lineTo(sheet.right() - corner, sheet.top());
        page.lineTo(sheet.right(), sheet.top() + corner);
        page.lineTo(sheet.bottomRight());
        page.lineTo(sheet.bottomLeft());
        page.closeSubpath();
        painter.setPen(QPen(QColor(0x70, 0x78, 0x88), 1));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
        painter.setBrush(QColor(0xDD, 0xE2, 0xEA));
        QPainterPath dogEar;
        dogEar.moveTo(sheet.right() - corner, sheet.top());
        dogEar.lineTo(sheet.right() - corner, sheet.top() + corner);
        dogEar.lineTo(sheet.right(), sheet.top() + corner);
        // The path is left open: filling closes it, but the diagonal, already stroked with the
        // page, is not drawn twice.
        painter.drawPath(dogEar);
        painter.setPen(QPen(QColor(0xB8, 0xC0, 0xCC), 1));
        for (int line = 0; line < 5; ++line) {
            // The lines fall at 14.5 to 26.5, below the dog-ear's end at 9.5 and above the sheet's
            // bottom at 29.5.
            const qreal y = sheet.top() + 12 + line * 3;
            painter.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
        }
        // Painted last, and its box starts left of the sheet, so the clip straddles the paper's
        // edge.
        drawPaperClip(painter, QRectF(1, 0, 12, 20), QColor(0x3A, 0x55, 0x8A));
    });
}

QPixmap makerLogo()
{
    return drawn(QSize(LogoWidth, LogoHeight), [](QPainter &painter) {
        // Three stacked bars, the maker's mark, and its name beside them.
        const QColor colors[] = {QColor(0x1B, 0x4F, 0x9C), QColor(0x2F, 0x8F, 0xD8), QColor(0x7C, 0xC4, 0xF0)};
        painter.setPen(Qt::NoPen);
        for (int bar = 0; bar < 3; ++bar) {
            painter.setBrush(colors[bar]);
            // Each bar is 3 units shorter at both ends than the one above: 2 to 24, 5 to 21, 8 to
            // 18. All centre on 13, and the stack leaves 8 units free above and below.
            painter.drawRoundedRect(QRectF(2 + bar * 3, 8 + bar * 8, 22 - bar * 6, 6), 2, 2);
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        // A pixel size, unlike a point size, keeps the lettering in step with the fixed logo
        // whatever the screen's DPI.
        font.setPixelSize(17);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x1B, 0x3F, 0x7C));
        painter.drawText(QRectF(26, 0, LogoWidth - 26, LogoHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Tarsk"));
    });
}

} // namespace ViewerPictures
