/*
 * Paints the small pictures with QPainter at run time instead of loading image files. Two
 * functions draw toolbar icons on a 16 x 16 grid, and CounterStyle() draws a strip of sample
 * digits from a table row that holds the colours and shape of one style. They return pixmaps, so a
 * QGuiApplication must exist before they are called.
 */
#include "HtmlCodePictures.h"

#include "DrawnPicture.h"
#include "EditorToolbar.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace HtmlCodePictures {

namespace {

using namespace EditorToolbar::Inks;

constexpr int Digits = 5;
constexpr int DigitWidth = 16;
constexpr int DigitHeight = 22;
// Must hold at least Digits characters, as the drawing loop takes one for each cell.
const QString Shown = QStringLiteral("01234");

struct DigitLook
{
    QColor face;
    QColor edge;
    QColor digit;
    bool rounded;
    // When false, only the figure is painted, and face, edge and rounded are not used.
    bool boxed;
    bool bold;
};

// The five styles: dark odometer, green display, paper cards, blue tiles,
// plain figures.
const DigitLook Looks[CounterStyleCount] = {
    {QColor(0x22, 0x22, 0x22), QColor(0x55, 0x55, 0x55), QColor(0xFF, 0xFF, 0xFF), false, true, true},
    {QColor(0x0B, 0x1A, 0x0B), QColor(0x2A, 0x4A, 0x2A), QColor(0x5C, 0xF0, 0x5C), false, true, false},
    {QColor(0xFF, 0xFF, 0xFF), QColor(0x88, 0x88, 0x88), QColor(0x22, 0x22, 0x22), true, true, false},
    {QColor(0x2F, 0x6C, 0xB5), QColor(0x1F, 0x3F, 0x66), QColor(0xFF, 0xFF, 0xFF), true, true, true},
    {Qt::transparent, Qt::transparent, QColor(0xB0, 0x20, 0x20), false, false, true},
};

} // namespace

QPixmap Counter()
{
    return DrawnPicture(EditorToolbar::PictureSize, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawRect(QRectF(0.5, 3.5, 15, 9));
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0.5, 3.5, 15, 9), Qt::AlignCenter, QStringLiteral("123"));
    });
}

QPixmap Plugin()
{
    return DrawnPicture(EditorToolbar::PictureSize, [](QPainter &p) {
        p.setPen(QPen(Blue, 1.2));
        p.setBrush(QColor(0xDD, 0xEC, 0xF8));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        // The narrow ellipse runs from 1.5 to 14.5 in height, just like the circle of radius 6.5
        // around (8, 8), so the two touch at top and bottom and look like a globe's meridian.
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.setPen(QPen(Green, 1.2));
        p.drawLine(QPointF(2.8, 4.8), QPointF(13.2, 4.8));
        p.drawLine(QPointF(2.8, 11.2), QPointF(13.2, 11.2));
    });
}

QPixmap CounterStyle(int style)
{
    // A number out of range takes the nearest style: -1 draws style 0 and 9 draws style 4.
    const DigitLook &look = Looks[std::clamp(style, 0, CounterStyleCount - 1)];
    QPixmap strip(Digits * DigitWidth, DigitHeight);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    font.setBold(look.bold);
    p.setFont(font);
    for (int i = 0; i < Digits; ++i) {
        // The half-pixel offset puts a one-pixel outline squarely on a row or column of pixels.
        // Cell 1 runs from 16.5 to 31.5, so its outline stays within its own 16 pixels and off its
        // neighbours.
        const QRectF cell(i * DigitWidth + 0.5, 0.5, DigitWidth - 1, DigitHeight - 1);
        if (look.boxed) {
            QLinearGradient shade(cell.topLeft(), cell.bottomLeft());
            shade.setColorAt(0, look.face.lighter(130));
            shade.setColorAt(0.5, look.face);
            shade.setColorAt(1, look.face.darker(115));
            p.setPen(QPen(look.edge, 1));
            p.setBrush(shade);
            if (look.rounded)
                p.drawRoundedRect(cell, 3, 3);
            else
                p.drawRect(cell);
        }
        // The outline's pen is replaced here, since text is drawn in the pen's colour.
        p.setPen(look.digit);
        p.drawText(cell, Qt::AlignCenter, Shown.at(i));
    }
    return strip;
}

} // namespace HtmlCodePictures
