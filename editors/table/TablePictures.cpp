/*
 * Draws the pictures of the table editor's buttons with QPainter. Picture() looks a key up in
 * painters(), which maps it to a drawing function, and passes a key without an entry on to
 * EditorToolbar::Picture(). The drawing functions give DrawnPicture() the common size and a lambda
 * that paints, and several share the helpers for letters, grids, plus signs and crosses. The
 * coordinates are written for a field of 16 by 16 units with its centre at (8, 8).
 */
#include "TablePictures.h"

#include "DrawnPicture.h"
#include "EditorToolbar.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace TablePictures {

namespace {

using namespace EditorToolbar::Inks;

const QColor LightBlue(0x9C, 0xBE, 0xE8);
const QColor Red(0xC8, 0x32, 0x2E);

constexpr int Size = EditorToolbar::PictureSize;

void letter(QPainter &p, const QString &text, bool bold, bool italic, const QRectF &place, const QColor &colour)
{
    p.setFont(EditorToolbar::LetterFont(13, bold, italic));
    p.setPen(colour);
    p.drawText(place, Qt::AlignCenter, text);
}

// A small grid of cols x rows cells inside place; highlighted cells are
// filled.
void grid(QPainter &p, const QRectF &place, int cols, int rows, const std::function<bool(int, int)> &highlighted = {})
{
    // The cell sizes may be fractions: a place 13 wide with two columns gives cells of 6.5.
    const qreal w = place.width() / cols;
    const qreal h = place.height() / rows;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The function is tested before it is called, because calling an empty std::function
            // throws. Without one, all cells get the paper colour.
            p.setBrush(highlighted && highlighted(r, c) ? LightBlue : Paper);
            p.drawRect(QRectF(place.left() + c * w, place.top() + r * h, w, h));
        }
    }
    // The lines come after all the fills; drawn cell by cell, the next cell's fill would cover
    // half of the line just drawn.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(place);
    // Starts at 1 because the rectangle above already drew the outer edges. Two columns in a place
    // 11 wide from 0.5 need one line, at 6.
    for (int c = 1; c < cols; ++c)
        p.drawLine(QPointF(place.left() + c * w, place.top()), QPointF(place.left() + c * w, place.bottom()));
    for (int r = 1; r < rows; ++r)
        p.drawLine(QPointF(place.left(), place.top() + r * h), QPointF(place.right(), place.top() + r * h));
}

void plus(QPainter &p, const QPointF &centre)
{
    // The flat cap ends each bar exactly at its end points, so the sign measures 6 units each way.
    p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre - QPointF(3, 0), centre + QPointF(3, 0));
    p.drawLine(centre - QPointF(0, 3), centre + QPointF(0, 3));
}

void cross(QPainter &p, const QPointF &centre)
{
    p.setPen(QPen(Red, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre - QPointF(2.5, 2.5), centre + QPointF(2.5, 2.5));
    p.drawLine(centre + QPointF(-2.5, 2.5), centre + QPointF(2.5, -2.5));
}

// Lines of text, each aligned left, centred or right.
QPixmap alignment(Qt::Alignment align)
{
    return DrawnPicture(Size, [align](QPainter &p) {
        p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::FlatCap));
        const int widths[] = {12, 8, 12, 6};
        for (int line = 0; line < 4; ++line) {
            const qreal y = 3.5 + line * 3;
            // The line runs between the margins 2 and 14. One of width 8 goes from 2 to 10 when
            // aligned left, from 4 to 12 when centred and from 6 to 14 when aligned right.
            const int w = widths[line];
            qreal left = 2;
            if (align & Qt::AlignHCenter)
                left = 8 - w / 2.0;
            else if (align & Qt::AlignRight)
                left = 14 - w;
            p.drawLine(QPointF(left, y), QPointF(left + w, y));
        }
    });
}

// A cell with a bar of text at its top, middle or bottom.
QPixmap verticalAlignment(Qt::Alignment align)
{
    return DrawnPicture(Size, [align](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        // The top position is the default. The second bar lies 2.5 below the first, so the pair
        // stands at 4.5 and 7, at 7 and 9.5 in the middle, or at 9.5 and 12 at the bottom, inside
        // the cell that spans 1.5 to 14.5.
        qreal y = 4.5;
        if (align & Qt::AlignVCenter)
            y = 7;
        else if (align & Qt::AlignBottom)
            y = 9.5;
        p.setPen(QPen(Blue, 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, y), QPointF(12, y));
        p.drawLine(QPointF(4, y + 2.5), QPointF(10, y + 2.5));
    });
}

// Two cells side by side (across) or one above the other, with arrows
// that bring them together (merge) or a line between them (split).
QPixmap joining(bool across, bool merge)
{
    return DrawnPicture(Size, [across, merge](QPainter &p) {
        // Both shapes have their centre at (8, 8), which lets the arrows below be turned around
        // that point to fit either one.
        const QRectF whole = across ? QRectF(1.5, 3.5, 13, 9) : QRectF(3.5, 1.5, 9, 13);
        p.setPen(QPen(Ink, 1));
        p.setBrush(merge ? LightBlue : Paper);
        p.drawRect(whole);
        if (!merge) {
            p.setPen(QPen(Red, 1.6));
            if (across)
                p.drawLine(QPointF(8, 2), QPointF(8, 14));
            else
                p.drawLine(QPointF(2, 8), QPointF(14, 8));
            return;
        }
        p.setPen(QPen(Blue, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.save();
        // The arrows are written once, for cells side by side. For cells one above the other the
        // painter turns a quarter around the centre: the start of the left arrow, (3.5, 8), lands
        // on (8, 3.5), so the arrow points down from the top.
        if (!across) {
            p.translate(8, 8);
            p.rotate(90);
            p.translate(-8, -8);
        }
        p.drawLine(QPointF(3.5, 8), QPointF(6.5, 8));
        p.drawPolyline(QPolygonF({QPointF(5, 6.5), QPointF(6.8, 8), QPointF(5, 9.5)}));
        p.drawLine(QPointF(12.5, 8), QPointF(9.5, 8));
        p.drawPolyline(QPolygonF({QPointF(11, 6.5), QPointF(9.2, 8), QPointF(11, 9.5)}));
        p.restore();
    });
}

QPixmap bold()
{
    // G for Grassetto, as the button's tool tip says; the C of the next picture is for Corsivo.
    return DrawnPicture(Size, [](QPainter &p) { letter(p, QStringLiteral("G"), true, false, QRectF(0, 0, 16, 16), Ink); });
}

QPixmap italic()
{
    return DrawnPicture(Size, [](QPainter &p) { letter(p, QStringLiteral("C"), false, true, QRectF(0, 0, 16, 16), Ink); });
}

QPixmap foreColour()
{
    return DrawnPicture(Size, [](QPainter &p) {
        // The place is shifted up to end at 12, which keeps the letter centred above the colour
        // bar that starts at 12.5.
        letter(p, QStringLiteral("A"), true, false, QRectF(0, -2, 16, 14), Ink);
        p.fillRect(QRectF(2, 12.5, 12, 3), Red);
    });
}

QPixmap backColour()
{
    return DrawnPicture(Size, [](QPainter &p) {
        grid(p, QRectF(1.5, 1.5, 13, 9), 2, 2, [](int r, int c) { return r == 0 && c == 0; });
        p.fillRect(QRectF(1, 12.5, 14, 3), Sun);
    });
}

QPixmap addRow()
{
    return DrawnPicture(Size, [](QPainter &p) {
        grid(p, QRectF(0.5, 0.5, 11, 10), 2, 2, [](int r, int) { return r == 1; });
        // Drawn last, because the sign reaches from 9 to 15 and overlaps the grid's lower right
        // corner.
        plus(p, QPointF(12, 12));
    });
}

QPixmap addCol()
{
    return DrawnPicture(Size, [](QPainter &p) {
        grid(p, QRectF(0.5, 0.5, 10, 11), 2, 2, [](int, int c) { return c == 1; });
        plus(p, QPointF(12, 12));
    });
}

QPixmap delRow()
{
    return DrawnPicture(Size, [](QPainter &p) {
        // The same grid as in addRow(), with the lower row highlighted; only the mark in the
        // corner tells the two pictures apart.
        grid(p, QRectF(0.5, 0.5, 11, 10), 2, 2, [](int r, int) { return r == 1; });
        cross(p, QPointF(12, 12));
    });
}

QPixmap delCol()
{
    return DrawnPicture(Size, [](QPainter &p) {
        grid(p, QRectF(0.5, 0.5, 10, 11), 2, 2, [](int, int c) { return c == 1; });
        cross(p, QPointF(12, 12));
    });
}

QPixmap borderWidth()
{
    return DrawnPicture(Size, [](QPainter &p) {
        qreal y = 2.5;
        for (const qreal thickness : {1.0, 2.0, 3.0, 4.0}) {
            p.fillRect(QRectF(2, y, 12, thickness), Ink);
            y += thickness + 1.5;
        }
    });
}

QPixmap borderColour()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setPen(QPen(Steel, 1, Qt::DotLine));
        p.drawRect(QRectF(2.5, 2.5, 11, 8));
        // Only the top and left sides are drawn over in solid blue; the other two stay dotted.
        p.setPen(QPen(Blue, 2));
        p.drawLine(QPointF(2.5, 2.5), QPointF(13.5, 2.5));
        p.drawLine(QPointF(2.5, 2.5), QPointF(2.5, 10.5));
        p.fillRect(QRectF(1, 12.5, 14, 3), Blue);
    });
}

QPixmap margin()
{
    return DrawnPicture(Size, [](QPainter &p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Blue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5.5, 5.5, 5, 5));
        p.setPen(QPen(Steel, 1));
        // Two short diagonals lead from opposite corners of the cell to the dashed inner box and
        // show the gap between them.
        p.drawLine(QPointF(2, 2), QPointF(5, 5));
        p.drawLine(QPointF(14, 14), QPointF(11, 11));
    });
}

using Painter = QPixmap (*)();

// The table is built on the first call and kept. Its values are plain function pointers, so an
// entry may be a function or a lambda without captures; a lambda that captures something would not
// convert. The Align_ keys are the ones TableEditor's pictureKeyOf() puts in place of its A_ keys,
// which keeps the vertical Align_Center apart from the horizontal Center.
const std::map<QString, Painter> &painters()
{
    static const std::map<QString, Painter> table = {
        {QStringLiteral("Bold"), &bold},
        {QStringLiteral("Italic"), &italic},
        {QStringLiteral("FColor"), &foreColour},
        {QStringLiteral("BackColor"), &backColour},
        {QStringLiteral("Left"), [] { return alignment(Qt::AlignLeft); }},
        {QStringLiteral("Center"), [] { return alignment(Qt::AlignHCenter); }},
        {QStringLiteral("Right"), [] { return alignment(Qt::AlignRight); }},
        {QStringLiteral("Align_Top"), [] { return verticalAlignment(Qt::AlignTop); }},
        {QStringLiteral("Align_Center"), [] { return verticalAlignment(Qt::AlignVCenter); }},
        {QStringLiteral("Align_Bottom"), [] { return verticalAlignment(Qt::AlignBottom); }},
        {QStringLiteral("AddRow"), &addRow},
        {QStringLiteral("AddCol"), &addCol},
        {QStringLiteral("DelRow"), &delRow},
        {QStringLiteral("DelCol"), &delCol},
        {QStringLiteral("MergeHor"), [] { return joining(true, true); }},
        {QStringLiteral("MergeVer"), [] { return joining(false, true); }},
        {QStringLiteral("UnMergeHor"), [] { return joining(true, false); }},
        {QStringLiteral("UnMergeVer"), [] { return joining(false, false); }},
        {QStringLiteral("BorderWidth"), &borderWidth},
        {QStringLiteral("BorderColor"), &borderColour},
        {QStringLiteral("Margin"), &margin},
    };
    return table;
}

} // namespace

QPixmap Picture(const QString &key)
{
    const auto found = painters().find(key);
    // Cut, Copy, Paste, Undo and Link have no entry here and take this second way. A key that has
    // one runs its drawing function again on each call.
    return found != painters().end() ? found->second() : EditorToolbar::Picture(key);
}

} // namespace TablePictures
