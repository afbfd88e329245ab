/*
 * Paints the program's pictures in memory and gives them out by name. LoadResPic upper-cases the
 * name, checks its prefix and looks it up in the table of pictureMakers; the function found there
 * paints a QImage, turns it into a QPixmap and adds the kind and, for a pointer, the hot spot. The
 * table is the only state kept between calls. A QPixmap needs a running QGuiApplication, so
 * pictures can be asked for only after that exists.
 */
#include "ResourcePictures.h"

#include "AppError.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int ButtonFrameSize = 22;
constexpr int CursorSize = 32;

// What lies outside the rounded corners of the button frames.
const QColor frameOutside(0xE0, 0xE0, 0xE0);

// What differs between the button states. Shape and size are the same for the four of them, so the
// button can swap frames without its edge moving.
struct FrameLook
{
    QColor border;
    QColor faceTop;
    QColor faceBottom;
};

// The image has no alpha channel, so the corners must be filled before painting; the smoothed
// border then blends into that grey.
QPixmap buttonFrame(const FrameLook &look)
{
    QImage image(ButtonFrameSize, ButtonFrameSize, QImage::Format_RGB32);
    image.fill(frameOutside);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1-pixel pen runs along pixel centres: the line from 0.5 to 21.5 covers
    // exactly 0 to 22. On whole coordinates it would blur over two pixels.
    const QRectF square(0.5, 0.5, ButtonFrameSize - 1, ButtonFrameSize - 1);
    QLinearGradient face(0, 1, 0, ButtonFrameSize - 1);
    face.setColorAt(0, look.faceTop);
    face.setColorAt(1, look.faceBottom);
    painter.setBrush(face);
    painter.setPen(QPen(look.border, 1));
    painter.drawRoundedRect(square, 4, 4);
    // A light inner line gives the face its soft edge.
    painter.setBrush(Qt::NoBrush);
    // One pixel further in, the radius drops from 4 to 3 so that both curves stay parallel.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.drawRoundedRect(square.adjusted(1, 1, -1, -1), 3, 3);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap noColourPicture()
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // Painted before antialiasing is switched on, so the grey edge stays sharp. A 1-pixel outline
    // of a 12 x 12 rectangle covers pixels 0 to 12, the full 13.
    painter.drawRect(0, 0, 12, 12);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.6));
    painter.drawLine(QPointF(2.5, 10.5), QPointF(10.5, 2.5));
    painter.end();
    return QPixmap::fromImage(image);
}

QImage transparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds whatever was in its memory, so it must be cleared before a shape is
    // painted on it.
    image.fill(Qt::transparent);
    return image;
}

// A pointing hand, its index finger up; tip at (13, 1).
QPainterPath handOutline()
{
    QPainterPath hand;
    hand.moveTo(11, 3);
    // The fingertip: with ends at y 3 and both controls at y 0.5 the curve peaks at 0.25 * 3 +
    // 0.75 * 0.5 = 1.125, at x 13. The hot spot in handCursor repeats that point by hand, so
    // change both together.
    hand.cubicTo(11, 0.5, 15, 0.5, 15, 3);
    hand.lineTo(15, 11);
    hand.cubicTo(15, 9.5, 18.5, 9.5, 18.5, 11.5);
    hand.cubicTo(18.5, 10, 22, 10, 22, 12.5);
    hand.cubicTo(22, 11, 25.5, 11, 25.5, 13.5);
    hand.lineTo(25.5, 20);
    hand.cubicTo(25.5, 24, 23.5, 26, 22.5, 28);
    hand.lineTo(12.5, 28);
    hand.cubicTo(11, 25, 8, 22, 5.5, 18.5);
    hand.cubicTo(4, 16.5, 6.5, 14.5, 8.5, 16);
    hand.lineTo(11, 18.5);
    hand.closeSubpath();
    return hand;
}

ResourcePicture handCursor()
{
    QImage image = transparentImage(CursorSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(handOutline());
    // Knuckle lines between the folded fingers.
    painter.drawLine(QPointF(15, 15), QPointF(15, 19));
    // The lines stand at x 15, 18.5 and 22, where the finger curves of handOutline meet.
    painter.drawLine(QPointF(18.5, 15), QPointF(18.5, 19));
    painter.drawLine(QPointF(22, 15), QPointF(22, 19));
    painter.end();
    return {ResourcePicture::Kind::Cursor, QPixmap::fromImage(image), QPoint(13, 1)};
}

// An arrow with a small chain link beside it, for pointing at a link.
ResourcePicture linkCursor()
{
    QImage image = transparentImage(CursorSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10.5, 19);
    arrow.lineTo(7.5, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    // Black inside a white edge shows on light and on dark pages alike.
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    // Moves the origin to the middle of the link and turns it so that the link rises to the right.
    // The two rings span -7 to 1 and -1 to 7, overlapping by 2 in the middle.
    painter.translate(19, 21);
    painter.rotate(-45);
    painter.setBrush(Qt::NoBrush);
    // Both rings are painted in wide white first and in narrow blue after, which leaves a white
    // rim of 1 pixel on each side of the blue. Finishing one ring before the other would let the
    // second rim cut through the first ring's blue.
    for (const QColor &colour : {QColor(Qt::white), QColor(0x1F, 0x4E, 0xA8)}) {
        painter.setPen(QPen(colour, colour == Qt::white ? 4.0 : 2.0));
        painter.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
        painter.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
    }
    painter.end();
    return {ResourcePicture::Kind::Cursor, QPixmap::fromImage(image), QPoint(1, 1)};
}

// An eyedropper lying from the top right down to its tip at the bottom left,
// drawn into a square of size; the tip sits at (1, size - 2).
void drawEyedropper(QPainter &painter, int size)
{
    // The shape is laid out on a 16 x 16 grid. At size 24 the scale is 1.5, so the tip (1, 15)
    // lands at (1.5, 22.5), inside pixel (1, 22), the hot spot of pickerCursor. Pen widths grow
    // with it: 0.8 becomes 1.2.
    const qreal s = size / 16.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(s, s);
    QPainterPath glass;
    glass.moveTo(1, 15);
    glass.lineTo(2, 12);
    glass.lineTo(9, 5);
    glass.lineTo(11, 7);
    glass.lineTo(4, 14);
    glass.closeSubpath();
    painter.setPen(QPen(Qt::black, 0.8));
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    painter.drawPath(glass);
    // The bulb.
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    painter.drawEllipse(QPointF(12.3, 3.7), 2.6, 2.6);
    // The collar between glass and bulb.
    painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 4), QPointF(12, 8));
    painter.restore();
}

ResourcePicture pickerIcon()
{
    QImage image = transparentImage(16);
    QPainter painter(&image);
    drawEyedropper(painter, 16);
    painter.end();
    return {ResourcePicture::Kind::Icon, QPixmap::fromImage(image), {}};
}

// The eyedropper fills the top left 24 x 24 of the 32 x 32 pointer; the rest stays transparent.
ResourcePicture pickerCursor()
{
    QImage image = transparentImage(CursorSize);
    QPainter painter(&image);
    drawEyedropper(painter, 24);
    painter.end();
    return {ResourcePicture::Kind::Cursor, QPixmap::fromImage(image), QPoint(1, 22)};
}

ResourcePicture bitmap(QPixmap pixmap)
{
    return {ResourcePicture::Kind::Bitmap, std::move(pixmap), {}};
}

// Holds functions rather than finished pictures, so no pixmap is made before it is wanted or left
// in a static after the application ends. Keys must be in capitals and start with a prefix that
// hasKnownPrefix accepts, or LoadResPic cannot reach them.
const QHash<QString, std::function<ResourcePicture()>> &pictureMakers()
{
    static const QHash<QString, std::function<ResourcePicture()>> makers = {
        {QStringLiteral("BMP_BTN_UP"),
         [] { return bitmap(buttonFrame({QColor(0x2F, 0x6C, 0xB5), QColor(0xFF, 0xFF, 0xFF), QColor(0xE4, 0xE8, 0xEE)})); }},
        {QStringLiteral("BMP_BTN_OVER"),
         [] { return bitmap(buttonFrame({QColor(0xC8, 0x3A, 0x2A), QColor(0xFF, 0xFF, 0xFF), QColor(0xF3, 0xE6, 0xE0)})); }},
        {QStringLiteral("BMP_BTN_DOWN"),
         [] { return bitmap(buttonFrame({QColor(0xC8, 0x3A, 0x2A), QColor(0xE2, 0xD8, 0xD4), QColor(0xFF, 0xFF, 0xFF)})); }},
        {QStringLiteral("BMP_BTN_DISABLED"),
         [] { return bitmap(buttonFrame({QColor(0xA8, 0xA8, 0xA8), QColor(0xF6, 0xF6, 0xF6), QColor(0xEA, 0xEA, 0xEA)})); }},
        {QStringLiteral("BMP_INV_COLOR"), [] { return bitmap(noColourPicture()); }},
        {QStringLiteral("ICO_PICKER"), pickerIcon},
        {QStringLiteral("CUR_HAND"), handCursor},
        {QStringLiteral("CUR_LINK"), linkCursor},
        {QStringLiteral("CUR_PICKER"), pickerCursor},
    };
    return makers;
}

// Compares case-sensitively, so the name must be upper-cased already.
bool hasKnownPrefix(const QString &upper)
{
    return upper.startsWith(QLatin1String("BMP")) || upper.startsWith(QLatin1String("ICO"))
           || upper.startsWith(QLatin1String("CUR"));
}

} // namespace

// The prefix decides how a miss is told: "Logo" gives a null picture, while "bmp_x" has a known
// prefix but no entry and throws, quoting the name as the caller wrote it.
ResourcePicture LoadResPic(const QString &name)
{
    const QString upper = name.toUpper();
    if (!hasKnownPrefix(upper))
        return {};
    const auto maker = pictureMakers().constFind(upper);
    if (maker == pictureMakers().constEnd())
        throw AppError(AppError::ResourceNotFound,
                       QStringLiteral("Resource with identifier '%1' not found").arg(name));
    // Painted anew at each call; a caller that needs the picture often should keep the result.
    return (*maker)();
}
