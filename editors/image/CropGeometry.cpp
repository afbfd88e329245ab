/*
 * Computes crop rectangles without keeping any state: rectangle, view size and scale come in as
 * arguments and the result goes back, with dragOrigin in Dragged as the one argument that is
 * updated. AnchorPlace fixes where a handle lies and AnchorAt tests against those places, while
 * the Anchors table gives each handle its edges and pointer. FromStored and ToStored convert
 * between source pixels and view twips. Followed builds on ToStored but keeps the parts of a crop
 * that a drag left alone.
 */
#include "CropGeometry.h"

#include "Numeric.h"
#include "Twips.h"

#include <array>
#include <cmath>

namespace {

// One bit for each edge, so a corner handle is the sum of its two edges.
enum Edge : int { LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8 };

struct Anchor
{
    int edges;
    Qt::CursorShape pointer;
};

// The position in this table is the handle number and must agree with the switch in AnchorPlace: 0
// is the top left, 7 the bottom right.
const std::array<Anchor, CropGeometry::AnchorCount> Anchors{{
    {LeftEdge | TopEdge, Qt::SizeFDiagCursor},
    {TopEdge, Qt::SizeVerCursor},
    {TopEdge | RightEdge, Qt::SizeBDiagCursor},
    {LeftEdge, Qt::SizeHorCursor},
    {RightEdge, Qt::SizeHorCursor},
    {LeftEdge | BottomEdge, Qt::SizeBDiagCursor},
    {BottomEdge, Qt::SizeVerCursor},
    {RightEdge | BottomEdge, Qt::SizeFDiagCursor},
}};

int rounded(double value)
{
    return static_cast<int>(Numeric::roundHalfEven(value));
}

} // namespace

namespace CropGeometry {

CropRect Whole(QSize viewPixels)
{
    return {0, 0, PixelToTwips(viewPixels.width()), PixelToTwips(viewPixels.height())};
}

std::optional<CropRect> Checked(CropRect rect, QSize viewPixels)
{
    rect.Left = std::max(rect.Left, 0);
    rect.Top = std::max(rect.Top, 0);
    rect.Right = std::min(rect.Right, PixelToTwips(viewPixels.width()));
    rect.Bottom = std::min(rect.Bottom, PixelToTwips(viewPixels.height()));
    // The size is tested after the limits are applied. In a view 40 pixels wide (600 twips), edges
    // 300 and 700 become 300 and 600, and the remaining 300 are too narrow.
    if (rect.width() < MinimumExtent || rect.height() < MinimumExtent)
        return std::nullopt;
    return rect;
}

QPoint AnchorPlace(int anchor, const CropRect &rect)
{
    // Handles lie inside the rectangle, flush with its edges. Between 0 and 900 the middle one
    // starts at 450 - 60 = 390 and ends at 510, centred.
    const int middleX = rect.width() / 2 + rect.Left - AnchorSize / 2;
    const int middleY = rect.height() / 2 + rect.Top - AnchorSize / 2;
    const int right = rect.Right - AnchorSize;
    const int bottom = rect.Bottom - AnchorSize;
    switch (anchor) {
    case 0: return {rect.Left, rect.Top};
    case 1: return {middleX, rect.Top};
    case 2: return {right, rect.Top};
    case 3: return {rect.Left, middleY};
    case 4: return {right, middleY};
    case 5: return {rect.Left, bottom};
    case 6: return {middleX, bottom};
    default: return {right, bottom};
    }
}

Qt::CursorShape PointerOf(int anchor)
{
    return Anchors.at(static_cast<size_t>(anchor)).pointer;
}

std::optional<int> AnchorAt(const CropRect &rect, QPoint point)
{
    // Searched from the last to the first, so the higher number wins where handles overlap. At
    // MinimumExtent three handles take 360 of 420 twips, so overlaps need a smaller rectangle.
    for (int anchor = AnchorCount - 1; anchor >= 0; --anchor) {
        const QPoint place = AnchorPlace(anchor, rect);
        if (point.x() >= place.x() && point.x() < place.x() + AnchorSize && point.y() >= place.y() &&
            point.y() < place.y() + AnchorSize)
            return anchor;
    }
    return std::nullopt;
}

CropRect Dragged(const CropRect &rect, int mode, QPoint point, QPoint &dragOrigin)
{
    CropRect moved = rect;
    // Must come before the table lookup: -1 is no valid index and at() would throw.
    if (mode == MoveWhole) {
        const QPoint by = point - dragOrigin;
        moved = {rect.Left + by.x(), rect.Top + by.y(), rect.Right + by.x(), rect.Bottom + by.y()};
        // The next move is then measured from here; with the old origin the distances already
        // travelled would be added again.
        dragOrigin = point;
        return moved;
    }
    // No limits are applied here. Edges may leave the view or cross each other, and Checked is the
    // function that deals with that.
    const int edges = Anchors.at(static_cast<size_t>(mode)).edges;
    if (edges & LeftEdge)
        moved.Left = point.x();
    if (edges & RightEdge)
        moved.Right = point.x();
    if (edges & TopEdge)
        moved.Top = point.y();
    if (edges & BottomEdge)
        moved.Bottom = point.y();
    return moved;
}

CropRect FromStored(const StoredCrop &crop, double k)
{
    CropRect rect;
    rect.Left = PixelToTwips(rounded(crop.CropX / k));
    rect.Top = PixelToTwips(rounded(crop.CropY / k));
    // The width is rounded by itself and added to the left edge. With k = 2, CropX 11 gives 5.5,
    // so 6 pixels or 90 twips; CropW 101 gives 50.5, so 50 pixels, and Right is 90 + 750 = 840.
    rect.Right = PixelToTwips(rounded(crop.CropW / k)) + rect.Left;
    rect.Bottom = PixelToTwips(rounded(crop.CropH / k)) + rect.Top;
    return rect;
}

StoredCrop ToStored(const CropRect &rect, double k, QSize rotated)
{
    const double perTwip = k / TwipsPerPixel;
    const int x = static_cast<int>(std::trunc(rect.Left * perTwip));
    const int y = rounded(perTwip * rect.Top);
    // Measured from the cut x, not from the exact left edge. With k = 1.5, Left 105 is 10.5 and x
    // is 10; Right 420 is 42, so the width is 32 and not 31.5.
    int width = rounded(perTwip * rect.Right - x);
    int height = rounded(perTwip * rect.Bottom - y);
    if (x + width > rotated.width())
        width = rotated.width() - x;
    if (y + height > rotated.height())
        height = rotated.height() - y;
    return {Numeric::clampToInt16(x), Numeric::clampToInt16(y), Numeric::clampToInt16(width),
            Numeric::clampToInt16(height)};
}

StoredCrop Followed(const StoredCrop &crop, const CropRect &before, const CropRect &after, double k, QSize rotated)
{
    const StoredCrop measured = ToStored(after, k, rotated);
    // One axis: the start and the length in source pixels.
    const auto follow = [](int start, int length, int beforeStart, int beforeEnd, int afterStart, int afterEnd,
                           int measuredStart, int measuredLength, int limit) {
        const int newStart = afterStart == beforeStart ? start : measuredStart;
        int newEnd = measuredStart + measuredLength;
        // Tested before the fixed end, for a rectangle moved whole keeps its length. If the start
        // 10 with length 32 is dragged to 15 while the end stays, the second case holds the end at
        // 42 and the length becomes 27.
        if (afterEnd - afterStart == beforeEnd - beforeStart)
            newEnd = newStart + length;
        else if (afterEnd == beforeEnd)
            newEnd = start + length;
        // The end is held to the source, so a length carried over from before may still come out
        // shorter at the border.
        return std::pair{newStart, std::min(newEnd, limit) - newStart};
    };
    const auto [x, width] = follow(crop.CropX, crop.CropW, before.Left, before.Right, after.Left, after.Right,
                                   measured.CropX, measured.CropW, rotated.width());
    const auto [y, height] = follow(crop.CropY, crop.CropH, before.Top, before.Bottom, after.Top, after.Bottom,
                                    measured.CropY, measured.CropH, rotated.height());
    return {Numeric::clampToInt16(x), Numeric::clampToInt16(y), Numeric::clampToInt16(width),
            Numeric::clampToInt16(height)};
}

} // namespace CropGeometry
