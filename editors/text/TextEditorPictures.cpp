/*
 * Paints the text editor's toolbar pictures with QPainter calls instead of loading image files.
 * Picture compares a key with literal names and calls the matching drawing function, which hands
 * DrawnPicture a size and a lambda that does the painting; a key not matched here goes on to
 * EditorToolbar::Picture. Mixed takes a finished picture, whichever set it came from, and lays it
 * over a dotted ground. Nothing is kept between calls, so each call for a picture of this set
 * draws it again.
 */
#include "TextEditorPictures.h"

#include "DrawnPicture.h"
#include "EditorToolbar.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace TextEditorPictures {

namespace {

using namespace EditorToolbar::Inks;
using EditorToolbar::LetterFont;

// Most coordinates below are literal and reach 16 at the furthest (the digit's box in offset ends
// at 9 + 7), so the drawings do not scale if this size changes.
constexpr int Size = EditorToolbar::PictureSize;
const QColor Red(0xC8, 0x32, 0x2D);
const QColor HalfTone(0xB8, 0xC4, 0xD2);

// The text box is shifted up by one and ends two short of the bottom edge, which leaves room for
// the underline. That line is drawn by hand at y 14.5, since LetterFont is told only of bold and
// italic.
QPixmap letter(const QString &text, bool bold, bool italic, bool underline)
{
    return DrawnPicture(Size, [&](QPainter &p) {
        p.setFont(LetterFont(13, bold, italic));
        p.setPen(Ink);
        p.drawText(QRect(0, -1, Size, Size - 1), Qt::AlignCenter, text);
        if (underline) {
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(3.5, 14.5), QPointF(12.5, 14.5));
        }
    });
}

QPixmap fontColour()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setFont(LetterFont(12, true, false));
        p.setPen(Ink);
        p.drawText(QRect(0, -2, Size, 13), Qt::AlignCenter, QStringLiteral("A"));
        // The letter's box ends at y 11 (-2 + 13) and the bar starts at 12.5, so a gap stays
        // between them. Without a pen the bar fills just its rectangle, with no ink outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawRect(QRectF(2, 12.5, 12, 3));
    });
}

// Only the digit's top edge differs between the two pictures: its box covers y 0 to 8 when raised
// and 8 to 16 when lowered, while the "x" stays where it is.
QPixmap offset(bool superscript)
{
    return DrawnPicture(Size, [superscript](QPainter &p) {
        p.setFont(LetterFont(11, false, false));
        p.setPen(Ink);
        p.drawText(QRect(0, 2, 10, 13), Qt::AlignCenter, QStringLiteral("x"));
        p.setFont(LetterFont(8, true, false));
        p.setPen(Blue);
        p.drawText(QRect(9, superscript ? 0 : 8, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
    });
}

// Four lines of a paragraph in one of the alignments.
QPixmap alignment(Qt::Alignment align)
{
    return DrawnPicture(Size, [align](QPainter &p) {
        p.setPen(QPen(Ink, 1.4));
        // Unequal widths make the alignment visible; lines of one length would look the same in
        // every case. Justified text ignores them and gets 12, 12, 12 and a short last line of 7.
        const int widths[] = {12, 8, 12, 6};
        for (int i = 0; i < 4; ++i) {
            int width = align == Qt::AlignJustify ? 12 : widths[i];
            if (align == Qt::AlignJustify && i == 3)
                width = 7;
            // Left and justified lines keep this start. The text column runs from x 2 to 14, so
            // the second line, 8 wide, starts at 2 + (12 - 8) / 2 = 4 when centred and at 14 - 8 =
            // 6 when set right.
            qreal left = 2;
            if (align == Qt::AlignHCenter)
                left = 2 + (12 - width) / 2.0;
            else if (align == Qt::AlignRight)
                left = 14 - width;
            const qreal y = 3.5 + i * 3;
            p.drawLine(QPointF(left, y), QPointF(left + width, y));
        }
    });
}

QPixmap embeddedObject()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        // With a pen one unit wide, an edge at 1.5 covers 1 to 2, so the frame falls on whole
        // pixels instead of being spread over two.
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(3.5, 3.5, 5, 4));
        p.setBrush(Red);
        p.drawEllipse(QPointF(10.5, 10), 3, 3);
        p.setBrush(Steel);
        p.drawRect(QRectF(3.5, 9.5, 4, 3));
    });
}

QPixmap equation()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setFont(LetterFont(14, false, false));
        p.setPen(Ink);
        p.drawText(QRect(0, -1, 9, Size), Qt::AlignCenter, QString(QChar(0x221A)));
        p.setPen(QPen(Ink, 1));
        // The bar starts at x 8, inside the root sign's box (0 to 9), to carry on from the sign;
        // the "x" has its box below the bar, from y 4.
        p.drawLine(QPointF(8, 3.5), QPointF(15, 3.5));
        p.setFont(LetterFont(9, false, true));
        p.setPen(Blue);
        p.drawText(QRect(8, 4, 8, 11), Qt::AlignCenter, QStringLiteral("x"));
    });
}

QPixmap markup()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setPen(QPen(Blue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Neither path is closed, so each is stroked as an angle of two segments, not as a
        // triangle.
        QPainterPath left;
        left.moveTo(5, 4);
        left.lineTo(1.5, 8);
        left.lineTo(5, 12);
        QPainterPath right;
        right.moveTo(11, 4);
        right.lineTo(14.5, 8);
        right.lineTo(11, 12);
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 3), QPointF(6.5, 13));
    });
}

QPixmap scrolling()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Steel, 1.2));
        p.drawLine(QPointF(4, 6), QPointF(10, 6));
        p.drawLine(QPointF(4, 9), QPointF(9, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        // One path holds both arrowheads: closing the first subpath and moving on starts the
        // second. The upper one has its tip at y 4 and its base at 8, the lower one its base at
        // 9.5 and its tip at 13.
        QPainterPath arrow;
        arrow.moveTo(12.5, 4);
        arrow.lineTo(10, 8);
        arrow.lineTo(15, 8);
        arrow.closeSubpath();
        arrow.moveTo(12.5, 13);
        arrow.lineTo(10, 9.5);
        arrow.lineTo(15, 9.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

} // namespace

// Keys are compared exactly, case included. The letters drawn for "Bold", "Italic" and "Under" are
// G, C and S, so the key does not tell which letter appears.
QPixmap Picture(const QString &key)
{
    if (key == QLatin1String("OLE"))
        return embeddedObject();
    if (key == QLatin1String("Eq"))
        return equation();
    if (key == QLatin1String("HTML"))
        return markup();
    if (key == QLatin1String("RollOver"))
        return scrolling();
    if (key == QLatin1String("Bold"))
        return letter(QStringLiteral("G"), true, false, false);
    if (key == QLatin1String("Italic"))
        return letter(QStringLiteral("C"), false, true, false);
    if (key == QLatin1String("Under"))
        return letter(QStringLiteral("S"), false, false, true);
    if (key == QLatin1String("FColor"))
        return fontColour();
    if (key == QLatin1String("Sup"))
        return offset(true);
    if (key == QLatin1String("Sub"))
        return offset(false);
    if (key == QLatin1String("Left"))
        return alignment(Qt::AlignLeft);
    if (key == QLatin1String("Center"))
        return alignment(Qt::AlignHCenter);
    if (key == QLatin1String("Right"))
        return alignment(Qt::AlignRight);
    if (key == QLatin1String("Justify"))
        return alignment(Qt::AlignJustify);
    return EditorToolbar::Picture(key);
}

QPixmap Mixed(const QPixmap &picture)
{
    QPixmap mixed(picture.size());
    // A new pixmap's pixels are undefined, and the loop below paints only half of them, so the
    // ground must be cleared first.
    mixed.fill(Qt::transparent);
    QPainter painter(&mixed);
    // Every other pixel, as a button half pressed.
    for (int y = 0; y < mixed.height(); ++y) {
        // Even rows start at x 0 and odd rows at x 1, which gives a chequerboard.
        for (int x = (y % 2); x < mixed.width(); x += 2)
            painter.fillRect(x, y, 1, 1, HalfTone);
    }
    // Drawn last, so that the dots show only where the picture is transparent.
    painter.drawPixmap(0, 0, picture);
    return mixed;
}

} // namespace TextEditorPictures
