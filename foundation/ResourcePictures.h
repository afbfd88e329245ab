#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QString>

// The program's own pictures, found by name without regard to case; the
// first three letters give the kind: "BMP" a bitmap, "ICO" an icon, "CUR" a
// cursor.  They are drawn by the program itself:
//   BMP_BTN_UP, BMP_BTN_DOWN, BMP_BTN_OVER, BMP_BTN_DISABLED  the image button's
//       frames, 22 x 22, cut into nine pieces by the button;
//   BMP_INV_COLOR  the picture of a colour button that holds no colour;
//   ICO_PICKER     the colour picker's eyedropper;
//   CUR_HAND, CUR_LINK, CUR_PICKER  the hand, the link and the eyedropper pointer.
struct ResourcePicture
{
    enum class Kind { None, Bitmap, Icon, Cursor };

    Kind kind = Kind::None;
    QPixmap pixmap;
    QPoint hotSpot; // cursors only

    bool isNull() const { return kind == Kind::None; }
    // The picture as a mouse pointer (a bitmap or icon points with its top-left corner).
    QCursor cursor() const { return QCursor(pixmap, hotSpot.x(), hotSpot.y()); }
};

// The picture of that name; no picture for a name of another kind.  A name of
// a known kind that the program does not draw throws AppError(ResourceNotFound).
ResourcePicture LoadResPic(const QString &name);
