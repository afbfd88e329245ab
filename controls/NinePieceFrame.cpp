/*
 * Cuts the frame bitmap and the control into matching rectangles, so that only the bands between
 * the corners stretch.
 */
#include "NinePieceFrame.h"

namespace {

constexpr int Corner = 10;
constexpr int Band = 2;
constexpr int FarSide = Corner + Band; // where the right and bottom corners start in the bitmap

} // namespace

QList<FramePiece> NinePieces(const QSize &control)
{
    const int w = control.width();
    const int h = control.height();
    // Zero or less for a control up to 20 pixels wide; the top and bottom edge pieces are listed
    // even so, with empty targets that the painter has to skip.
    const int middleWidth = w - 2 * Corner;
    const int middleHeight = h - 2 * Corner;
    QList<FramePiece> pieces = {
        {QRect(0, 0, Corner, Corner), QRect(0, 0, Corner, Corner)},
        {QRect(FarSide, 0, Corner, Corner), QRect(w - Corner, 0, Corner, Corner)},
        {QRect(0, FarSide, Corner, Corner), QRect(0, h - Corner, Corner, Corner)},
        {QRect(FarSide, FarSide, Corner, Corner), QRect(w - Corner, h - Corner, Corner, Corner)},
        {QRect(Corner, 0, Band, Corner), QRect(Corner, 0, middleWidth, Corner)},
        {QRect(Corner, FarSide, Band, Corner), QRect(Corner, h - Corner, middleWidth, Corner)},
    };
    // A 100 x 30 control has an 80 x 10 middle and gets nine pieces; at 100 x 20 the height left
    // is 0 and six remain.
    if (middleHeight > 0) {
        pieces.append({QRect(0, Corner, Corner, Band), QRect(0, Corner, Corner, middleHeight)});
        pieces.append({QRect(FarSide, Corner, Corner, Band), QRect(w - Corner, Corner, Corner, middleHeight)});
        pieces.append({QRect(Corner, Corner, Band, Band), QRect(Corner, Corner, middleWidth, middleHeight)});
    }
    return pieces;
}
