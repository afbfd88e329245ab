/*
 * Paints the button pictures in code, from rectangles, ellipses and paths. Button chooses three
 * sets of inks and calls look for each; look fills a pixmap, adds the highlight when asked, moves
 * the origin to the emblem's corner and lets drawEmblem pick the drawing function. These functions
 * work in a square of Side pixels and know nothing of the button's size. They share one painter,
 * so each sets its own pen and brush before drawing, and later shapes cover earlier ones.
 */
#include "AdvancedPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace AdvancedPictures {

namespace {

// Not part of Inks, so the pages and the scroll bar's trough keep this colour in every look, the
// disabled one included.
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Faint(0xC4, 0xCA, 0xD3);
const QColor FaintLight(0xE6, 0xE9, 0xED);

// The colours of one look: the main ink, a lighter fill, a touch of warmth.
struct Inks
{
    QColor ink;
    QColor fill;
    QColor warm;
};

constexpr qreal Side = 44; // the emblem's square, in pixels

void drawMainMenu(QPainter &painter, const Inks &inks)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.fill);
    painter.drawRoundedRect(QRectF(0, 10, Side, 16), 4, 4);
    // The buttons start at x 3, 17 and 31; the last ends at 42, inside the square of 44. The first
    // takes the main ink and so stands out from the others.
    for (int index = 0; index < 3; ++index) {
        painter.setBrush(index == 0 ? inks.ink : inks.warm);
        painter.drawRoundedRect(QRectF(3 + index * 14, 13, 11, 10), 2.5, 2.5);
    }
    painter.setBrush(inks.fill);
    painter.drawRoundedRect(QRectF(0, 30, Side, 6), 2, 2);
}

void drawPopUpMenu(QPainter &painter, const Inks &inks)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.ink);
    painter.drawRoundedRect(QRectF(2, 2, 22, 10), 2.5, 2.5);
    painter.setPen(QPen(inks.ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(8, 14, 32, 28), 3, 3);
    painter.setPen(Qt::NoPen);
    // The warm bar goes in before the lines, which would otherwise be hidden: it spans y 22 to 30
    // and the second line, at 25 to 28, lies on it as the chosen entry.
    painter.setBrush(inks.warm);
    painter.drawRect(QRectF(9, 22, 30, 8));
    painter.setBrush(inks.fill);
    for (int row = 0; row < 3; ++row)
        painter.drawRoundedRect(QRectF(12, 17 + row * 8, 20, 3), 1.5, 1.5);
}

void drawSubMenu(QPainter &painter, const Inks &inks)
{
    for (int row = 0; row < 4; ++row) {
        const qreal y = 5 + row * 10;
        painter.setPen(Qt::NoPen);
        painter.setBrush(row == 1 ? inks.warm : inks.ink);
        painter.drawEllipse(QRectF(4, y, 7, 7));
        painter.setBrush(inks.fill);
        painter.drawRoundedRect(QRectF(15, y + 1.5, row % 2 ? 22 : 27, 4), 2, 2);
    }
}

void drawLinks(QPainter &painter, const Inks &inks)
{
    painter.setBrush(Qt::NoBrush);
    painter.save();
    // With the origin at the centre, the links turn about the middle of the square. They span x
    // -19 to 3 and -3 to 19, so they overlap by 6, and the empty brush keeps both hollow. The
    // restore brings back the origin and angle set by the caller.
    painter.translate(Side / 2, Side / 2);
    painter.rotate(-40);
    painter.setPen(QPen(inks.ink, 4.5));
    painter.drawRoundedRect(QRectF(-19, -6.5, 22, 13), 6.5, 6.5);
    painter.setPen(QPen(inks.warm, 4.5));
    painter.drawRoundedRect(QRectF(-3, -6.5, 22, 13), 6.5, 6.5);
    painter.restore();
}

void drawPageTitle(QPainter &painter, const Inks &inks)
{
    painter.setPen(QPen(inks.ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(5, 2, 34, 40), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.ink);
    painter.drawRoundedRect(QRectF(8, 6, 28, 9), 2, 2);
    painter.setBrush(inks.warm);
    painter.drawRect(QRectF(11, 9, 14, 3));
    painter.setBrush(inks.fill);
    // The last line is 16 wide instead of 24, like the end of a paragraph.
    for (int row = 0; row < 3; ++row)
        painter.drawRoundedRect(QRectF(10, 21 + row * 6, row == 2 ? 16 : 24, 3), 1.5, 1.5);
}

void drawScrollBar(QPainter &painter, const Inks &inks)
{
    painter.setPen(QPen(inks.ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(14, 1, 16, 42), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.ink);
    QPainterPath up;
    up.moveTo(22, 4);
    up.lineTo(27, 10);
    up.lineTo(17, 10);
    up.closeSubpath();
    // The lower arrow mirrors the upper one about y 22: the tips at 4 and 40, and the bases at 10
    // and 34, each add up to 44.
    QPainterPath down;
    down.moveTo(22, 40);
    down.lineTo(27, 34);
    down.lineTo(17, 34);
    down.closeSubpath();
    painter.drawPath(up);
    painter.drawPath(down);
    painter.setBrush(inks.warm);
    painter.drawRoundedRect(QRectF(17, 14, 10, 12), 2.5, 2.5);
}

void drawIntroPage(QPainter &painter, const Inks &inks)
{
    painter.setPen(QPen(inks.ink, 1.5));
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(3, 2, 38, 30), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.ink);
    QPainterPath play;
    play.moveTo(18, 9);
    play.lineTo(29, 17);
    play.lineTo(18, 25);
    play.closeSubpath();
    painter.drawPath(play);
    const std::array<QColor, 3> flags{inks.warm, inks.fill, inks.ink};
    for (int index = 0; index < 3; ++index) {
        painter.setBrush(flags[static_cast<std::size_t>(index)]);
        painter.drawRoundedRect(QRectF(6 + index * 12, 36, 9, 6), 1, 1);
    }
}

void drawReserved(QPainter &painter, const Inks &inks)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inks.ink, 4));
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. It
    // ends at y 14, the ellipse's middle, where the two straight sides take over; they run to 20,
    // and the body, painted later from 19, covers their ends.
    painter.drawArc(QRectF(12, 2, 20, 24), 0, 180 * 16);
    painter.drawLine(QPointF(12, 14), QPointF(12, 20));
    painter.drawLine(QPointF(32, 14), QPointF(32, 20));
    painter.setPen(Qt::NoPen);
    painter.setBrush(inks.warm);
    painter.drawRoundedRect(QRectF(6, 19, 32, 24), 4, 4);
    painter.setBrush(inks.ink);
    painter.drawEllipse(QRectF(19, 25, 6, 6));
    painter.drawRect(QRectF(20.5, 29, 3, 8));
}

void drawEmblem(QPainter &painter, Emblem emblem, const Inks &inks)
{
    // There is no default: an emblem added to the enum needs its case here, or its button shows
    // only the background.
    switch (emblem) {
    case Emblem::MainMenu: drawMainMenu(painter, inks); break;
    case Emblem::PopUpMenu: drawPopUpMenu(painter, inks); break;
    case Emblem::SubMenu: drawSubMenu(painter, inks); break;
    case Emblem::Links: drawLinks(painter, inks); break;
    case Emblem::PageTitle: drawPageTitle(painter, inks); break;
    case Emblem::ScrollBar: drawScrollBar(painter, inks); break;
    case Emblem::IntroPage: drawIntroPage(painter, inks); break;
    case Emblem::Reserved: drawReserved(painter, inks); break;
    }
}

QPixmap look(Emblem emblem, const QSize &size, const Inks &inks, bool highlighted)
{
    QPixmap picture(size);
    picture.fill(FramePictures::Surface);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(FramePictures::Highlight);
        // The half pixel inset keeps the smoothed edge inside the pixmap.
        painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 8, 8);
    }
    // Centres the emblem across the button and, but for 2 pixels lower, within the emblem's part.
    // At a width of 84 the origin is (20, 8), so the emblem ends at y 52, above the caption at 56.
    painter.translate((size.width() - Side) / 2.0, (EmblemHeight - Side) / 2.0 + 2);
    drawEmblem(painter, emblem, inks);
    return picture;
}

} // namespace

FramePictures::ButtonLooks Button(Emblem emblem, const QSize &size)
{
    const Inks normal{FramePictures::Slate, FramePictures::Outline, FramePictures::Accent};
    const Inks over{FramePictures::AccentDark, FramePictures::Outline, FramePictures::Sun};
    // Ink and warm are the same here, so a disabled emblem loses its accent.
    const Inks disabled{Faint, FaintLight, Faint};
    return {look(emblem, size, normal, false), look(emblem, size, over, true), look(emblem, size, disabled, false)};
}

} // namespace AdvancedPictures
