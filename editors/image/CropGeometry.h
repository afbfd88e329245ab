#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <optional>

// The crop rectangle of the image editor's crop view, in twips of the view
// (15 to a pixel) from the top-left corner of the prepared picture.
struct CropRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    bool operator==(const CropRect &) const = default;
};

// A crop as the image object keeps it: pixels of the source picture as
// turned, mirrored and flipped; a width or height of 0 means no crop.
struct StoredCrop
{
    qint16 CropX = 0;
    qint16 CropY = 0;
    qint16 CropW = 0;
    qint16 CropH = 0;

    bool operator==(const StoredCrop &) const = default;
};

// The arithmetic of the crop view: the rectangle's limits, its eight
// handles, dragging, and the conversions between the view and the source
// picture.  k, the scale factor, is the width of the turned source picture
// in its own pixels divided by the width of the crop view in pixels, so a
// crop means the same whatever size the view shows the picture at.
namespace CropGeometry {

// A handle's side, and the smallest width and height of a rectangle (28
// pixels of the view), in twips.
constexpr int AnchorSize = 120;
constexpr int MinimumExtent = 420;
// The smallest crop size the size boxes take, in pixels of the source.
constexpr int MinimumCropPixels = 28;
// Handles, counted from 0 [picAnchor(0) .. picAnchor(7)]: the corners and
// the middles of the sides, from the top left by rows.  DragMode -1 moves
// the whole rectangle.
constexpr int AnchorCount = 8;
constexpr int MoveWhole = -1;

// The whole picture of a view of that many pixels.
CropRect Whole(QSize viewPixels);

// The rectangle as the view takes it: left and top below 0 become 0, right
// and bottom beyond the view come back to its edges; a rectangle narrower
// or lower than MinimumExtent is refused (nothing).
std::optional<CropRect> Checked(CropRect rect, QSize viewPixels);

// The place of handle anchor (its left and top), in twips.
QPoint AnchorPlace(int anchor, const CropRect &rect);
// The mouse pointer over handle anchor.
Qt::CursorShape PointerOf(int anchor);
// The handle whose square holds point (twips), nothing when none does.
std::optional<int> AnchorAt(const CropRect &rect, QPoint point);

// The rectangle a move of the mouse to point (twips) makes while handle
// mode is dragged: its edges take the point's x (left or right) and y (top
// or bottom).  With MoveWhole every edge moves by the distance from
// dragOrigin, which then becomes point.
CropRect Dragged(const CropRect &rect, int mode, QPoint point, QPoint &dragOrigin);

// The stored crop in the view: each edge divided by k, rounded (halves to
// even) and made twips.
CropRect FromStored(const StoredCrop &crop, double k);
// The crop the object stores for the rectangle: CropX cut to a whole
// number, CropY, CropW and CropH rounded, and the width and height lowered
// so that the crop never reaches beyond the turned source (rotated).
StoredCrop ToStored(const CropRect &rect, double k, QSize rotated);

// The crop after the rectangle in the view went from before to after: an
// edge that did not move keeps its whole pixels of the source, and so does
// the length of a side that kept its length (the rectangle moved whole);
// the rest is measured afresh as ToStored does.  So dragging one edge never
// moves the others by a pixel.
StoredCrop Followed(const StoredCrop &crop, const CropRect &before, const CropRect &after, double k, QSize rotated);

} // namespace CropGeometry
