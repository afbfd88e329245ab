/*
 * Draws the window's frame, its buttons and the splash picture in code. Bars and buttons start as
 * a pixmap filled with one colour, and later strokes cover earlier ones, so the order of painting
 * matters. A button function has one local lambda, look, that draws the button from the parameters
 * that change, and calls it three times to fill a ButtonLooks; the order of those results decides
 * which picture goes where. Nothing is kept between calls, so each call draws its pictures anew.
 */
#include "FramePictures.h"

#include "ProgramEmblem.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace FramePictures {

namespace {

const QColor White(0xFF, 0xFF, 0xFF);
const QColor Faint(0xD3, 0xD8, 0xDF);
const QColor CloseRed(0xD9, 0x44, 0x3A);

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel positions
// below whatever the screen's resolution.
QFont uiFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPixmap filled(const QSize &size, const QColor &colour)
{
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

void drawEmblem(QPainter &painter, const QRectF &box)
{
    DrawProgramEmblem(painter, box);
}

QPixmap transparent(const QSize &size)
{
    // A new pixmap holds undefined pixels until it is filled, so the fill has to come before any
    // painting.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPixmap Emblem(int size)
{
    QPixmap picture = transparent(QSize(size, size));
    QPainter painter(&picture);
    drawEmblem(painter, QRectF(0, 0, size, size));
    return picture;
}

QIcon WindowIcon()
{
    QIcon icon;
    // Each size is drawn on its own, so the small icons are not shrunk from a large one.
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(Emblem(size));
    return icon;
}

QPixmap TopBar(const QSize &size)
{
    QPixmap picture = filled(size, White);
    QPainter painter(&picture);
    drawEmblem(painter, QRectF(10, 17, 40, 40));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Slate);
    painter.setFont(uiFont(11, false));
    // The point given to drawText() is the left end of the baseline, so these letters stand above
    // y 28 and the larger ones above y 53.
    painter.drawText(QPointF(58, 28), QStringLiteral("Vantrel"));
    painter.setPen(AccentDark);
    painter.setFont(uiFont(24, true));
    painter.drawText(QPointF(57, 53), QStringLiteral("Lumbra"));
    painter.setPen(Rule);
    painter.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
}

QPixmap BottomBar(const QSize &size)
{
    QPixmap picture = filled(size, White);
    QPainter painter(&picture);
    painter.setPen(Rule);
    painter.drawLine(0, 0, size.width(), 0);
    return picture;
}

QPixmap LeftBar(const QSize &size)
{
    // The white column ends a little before the client area, whose grey
    // then gives the panels some room on their left.
    constexpr int Margin = 6;
    QPixmap picture = filled(size, Surface);
    QPainter painter(&picture);
    const QRect column(0, 0, size.width() - Margin, size.height());
    QLinearGradient shade(0, 0, 0, size.height());
    // White holds for the first nine tenths; in a column 500 high the shade starts at 450.
    shade.setColorAt(0, White);
    shade.setColorAt(0.9, White);
    shade.setColorAt(1, QColor(0xEE, 0xF2, 0xF7));
    painter.fillRect(column, shade);
    painter.setPen(Rule);
    // right() is the last column inside the rectangle: a width of 40 gives a column of 34, the
    // rule at x 33 and Surface from 34 to 39.
    painter.drawLine(column.right(), 0, column.right(), size.height());
    return picture;
}

QPixmap RightBar(const QSize &size)
{
    return filled(size, Surface);
}

ButtonLooks SectionButton(int number, const QSize &size)
{
    const auto look = [&](const QColor &badge, const QColor &digit, bool shown) {
        QPixmap picture = filled(size, White);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        if (shown) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Highlight);
            painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
            painter.setBrush(Accent);
            painter.drawRoundedRect(QRectF(0, 6, 3, size.height() - 12), 1.5, 1.5);
        }
        // Dividing by 2.0 keeps the badge centred at odd heights: 34 puts its top at 6, 33 at 5.5.
        const QRectF circle(8, (size.height() - 22) / 2.0, 22, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge);
        painter.drawEllipse(circle);
        painter.setPen(digit);
        painter.setFont(uiFont(12, true));
        painter.drawText(circle, Qt::AlignCenter, QString::number(number));
        return picture;
    };
    // Only the second look sets shown and gets the highlight and the bar.
    return {look(Slate, White, false), look(Accent, White, true), look(Faint, White, false)};
}

ButtonLooks MinimiseButton(const QSize &size)
{
    const auto look = [&](const QColor &back, const QColor &mark) {
        QPixmap picture = filled(size, White);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // White as back means no plate, as the picture is already white.
        if (back != White) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(back);
            painter.drawRoundedRect(QRectF(2, 1, size.width() - 4, size.height() - 2), 4, 4);
        }
        painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap));
        // In a 30 by 20 button the mark runs from x 10 to 20 at y 14, four pixels below the
        // middle.
        const qreal y = size.height() / 2.0 + 4;
        painter.drawLine(QPointF(size.width() / 2.0 - 5, y), QPointF(size.width() / 2.0 + 5, y));
        return picture;
    };
    return {look(White, Slate), look(QColor(0xE6, 0xEB, 0xF1), AccentDark), look(White, Faint)};
}

ButtonLooks CloseButton(const QSize &size)
{
    const auto look = [&](const QColor &back, const QColor &mark) {
        QPixmap picture = filled(size, White);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        if (back != White) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(back);
            // The disc is 24 pixels across, so a smaller button clips it.
            painter.drawEllipse(centre, 12, 12);
        }
        painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-5, -5), centre + QPointF(5, 5));
        painter.drawLine(centre + QPointF(-5, 5), centre + QPointF(5, -5));
        return picture;
    };
    return {look(White, Slate), look(CloseRed, White), look(White, Faint)};
}

ButtonLooks MenuArrow(const QSize &size)
{
    const auto look = [&](const QColor &mark) {
        QPixmap picture = filled(size, White);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        const qreal x = size.width() / 2.0;
        const qreal y = size.height() / 2.0;
        // y grows downwards, so the two points at y - 2 form the top edge and the tip at y + 2.5
        // points down.
        painter.drawPolygon(QPolygonF{QPointF(x - 4, y - 2), QPointF(x + 4, y - 2), QPointF(x, y + 2.5)});
        return picture;
    };
    return {look(Slate), look(Accent), look(Faint)};
}

QPixmap Splash(const QSize &size)
{
    // Left unfilled, because the sky gradient below paints every pixel.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x1D, 0x3E, 0x6E));
    sky.setColorAt(1, QColor(0x2E, 0x7C, 0xB8));
    painter.fillRect(picture.rect(), sky);
    // Soft light from the upper right, as in the emblem.
    QRadialGradient light(size.width() * 0.82, size.height() * 0.18, size.width() * 0.55);
    light.setColorAt(0, QColor(0xFF, 0xE6, 0x9A, 110));
    // Past the last stop a gradient keeps its end colour, here fully transparent, so the second
    // fill leaves the sky beyond the radius as it was.
    light.setColorAt(1, QColor(0xFF, 0xE6, 0x9A, 0));
    painter.fillRect(picture.rect(), light);
    drawEmblem(painter, QRectF(36, 70, 96, 96));
    painter.setPen(QColor(0xDC, 0xE8, 0xF5));
    painter.setFont(uiFont(18, false));
    painter.drawText(QPointF(156, 100), QStringLiteral("Vantrel"));
    painter.setPen(White);
    painter.setFont(uiFont(52, true));
    painter.drawText(QPointF(152, 154), QStringLiteral("Lumbra"));
    painter.setPen(QColor(0xDC, 0xE8, 0xF5));
    painter.setFont(uiFont(13, false));
    painter.drawText(QPointF(156, 188), QStringLiteral("Il tuo sito Internet, pagina dopo pagina"));
    painter.setPen(QColor(0xFF, 0xFF, 0xFF, 60));
    // Measured from the bottom edge: a height of 300 puts the line at y 224.
    painter.drawLine(QPointF(24, size.height() - 76), QPointF(size.width() - 24, size.height() - 76));
    return picture;
}

} // namespace FramePictures
