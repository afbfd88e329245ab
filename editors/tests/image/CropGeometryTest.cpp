// The arithmetic of the image editor's rotation options and crop rectangle.

#include "CropGeometry.h"
#include "RotationChoice.h"

#include <QList>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in CropRect's own
// namespace, outside the unnamed one below. Moved in there, it would no longer be found and a
// failed comparison would print raw bytes.
void PrintTo(const CropRect &r, std::ostream *out)
{
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

void PrintTo(const StoredCrop &c, std::ostream *out)
{
    *out << "(" << c.CropX << ", " << c.CropY << ", " << c.CropW << ", " << c.CropH << ")";
}

namespace {

using namespace RotationChoice;

// ------------------------------------------------------------ rotation

TEST(RotationChoice, EachOptionStoresTheAngleTheSurfaceTurnsByAndReopensFromIt)
{
    struct Case
    {
        const char *name;
        Option option;
        int freeAngle;
        qint16 stored;
        Choice reopened;
    };
    // Stored angles count counter-clockwise, so a quarter clockwise is stored as 360 - 90 = 270.
    // The stored number alone decides what reopens: a free 0, 90 or 270 comes back as the fixed
    // option that stores the same number, while 360 is not folded to 0 and stays free.
    const Case cases[] = {
        {"Nessuna", NoRotation, 0, 0, {NoRotation, 0}},
        {"90 gradi turns a quarter clockwise: 270", Clockwise90, 0, 270, {Clockwise90, 0}},
        {"270 gradi turns a quarter counter-clockwise: 90", Clockwise270, 0, 90, {Clockwise270, 0}},
        {"the free angle box is ignored by the other options", Clockwise90, 45, 270, {Clockwise90, 0}},
        {"Libera 45", FreeAngle, 45, 45, {FreeAngle, 45}},
        {"Libera 0 reopens as Nessuna", FreeAngle, 0, 0, {NoRotation, 0}},
        {"Libera 90 reopens as 270 gradi", FreeAngle, 90, 90, {Clockwise270, 0}},
        {"Libera 270 reopens as 90 gradi", FreeAngle, 270, 270, {Clockwise90, 0}},
        {"Libera 360", FreeAngle, 360, 360, {FreeAngle, 360}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AngleOf(c.option, c.freeAngle), c.stored) << c.name;
        EXPECT_EQ(FromStored(c.stored), c.reopened) << c.name;
    }
}

TEST(RotationChoice, RotatedWidthIsTheWidthOfTheTurnedPicture)
{
    // The width is w * |cos| + h * |sin|: at 45 degrees 100 * 0.7071 * 2 = 141.42. The turned
    // cases need a tolerance because the cosine of a right angle is not exactly 0 in floating
    // point.
    EXPECT_FLOAT_EQ(RotatedWidth(160, 120, 0), 160.0f);
    EXPECT_NEAR(RotatedWidth(160, 120, 270), 120.0f, 1e-4);
    EXPECT_NEAR(RotatedWidth(160, 120, 90), 120.0f, 1e-4);
    EXPECT_NEAR(RotatedWidth(160, 120, 180), 160.0f, 1e-4);
    EXPECT_NEAR(RotatedWidth(100, 100, 45), 141.4214f, 1e-3);
    EXPECT_NEAR(RotatedWidth(6000, 4000, 30), 6000 * std::cos(M_PI / 6) + 4000 * 0.5, 1e-2);
}

// ------------------------------------------------------------ the rectangle

TEST(CropGeometry, TheViewHoldsTheRectangleAndRefusesOneUnderTheMinimum)
{
    const QSize view(200, 100); // 3000 x 1500 twips
    struct Case
    {
        const char *name;
        CropRect asked;
        std::optional<CropRect> taken;
    };
    // Edges are held to the view before the size is judged: 2700 to 3600 is 900 wide as asked, but
    // only 300 once the right edge is back at 3000, under the minimum of 420 twips (28 pixels).
    const Case cases[] = {
        {"inside", {300, 150, 1800, 1200}, CropRect{300, 150, 1800, 1200}},
        {"left and top below 0 become 0", {-90, -15, 1800, 1200}, CropRect{0, 0, 1800, 1200}},
        {"right and bottom come back to the edges", {300, 150, 3300, 1800}, CropRect{300, 150, 3000, 1500}},
        {"exactly the minimum", {0, 0, 420, 420}, CropRect{0, 0, 420, 420}},
        {"a twip too narrow", {0, 0, 419, 900}, std::nullopt},
        {"a twip too low", {0, 0, 900, 419}, std::nullopt},
        {"narrow once held to the view", {2700, 0, 3600, 900}, std::nullopt},
        {"turned inside out", {1800, 150, 300, 1200}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CropGeometry::Checked(c.asked, view), c.taken) << c.name;
}

TEST(CropGeometry, TheEightHandlesStandOnTheCornersAndSides)
{
    const CropRect rect{300, 600, 2100, 1800};
    // Handles are numbered row by row without the centre. A handle is 120 twips square and lies
    // inside the rectangle: the right column starts at 2100 - 120 = 1980, the middle one at 300 +
    // (1800 - 120) / 2 = 1140.
    const QPoint expected[] = {{300, 600},   {1140, 600},  {1980, 600},  {300, 1140},
                               {1980, 1140}, {300, 1680},  {1140, 1680}, {1980, 1680}};
    for (int k = 0; k < CropGeometry::AnchorCount; ++k) {
        EXPECT_EQ(CropGeometry::AnchorPlace(k, rect), expected[k]) << "handle " << k;
        EXPECT_EQ(CropGeometry::AnchorAt(rect, expected[k] + QPoint(60, 60)), k) << "handle " << k;
    }
    // Inside the rectangle but on no handle.
    EXPECT_EQ(CropGeometry::AnchorAt(rect, {1000, 1000}), std::nullopt);
    EXPECT_EQ(CropGeometry::PointerOf(0), Qt::SizeFDiagCursor);
    EXPECT_EQ(CropGeometry::PointerOf(2), Qt::SizeBDiagCursor);
    EXPECT_EQ(CropGeometry::PointerOf(6), Qt::SizeVerCursor);
    EXPECT_EQ(CropGeometry::PointerOf(3), Qt::SizeHorCursor);
}

TEST(CropGeometry, AHandleDragsItsOwnEdgesAndTheRectangleMovesWhole)
{
    const CropRect rect{300, 600, 2100, 1800};
    struct Case
    {
        const char *name;
        int mode;
        QPoint mouse;
        CropRect dragged;
    };
    // 9999 stands in the coordinate a side handle has to ignore; if it were used, it would show up
    // in the result.
    const Case cases[] = {
        {"0: left and top", 0, {450, 750}, {450, 750, 2100, 1800}},
        {"1: top", 1, {9999, 450}, {300, 450, 2100, 1800}},
        {"2: top and right", 2, {2400, 450}, {300, 450, 2400, 1800}},
        {"3: left", 3, {150, 9999}, {150, 600, 2100, 1800}},
        {"4: right", 4, {2700, 9999}, {300, 600, 2700, 1800}},
        {"5: left and bottom", 5, {150, 2100}, {150, 600, 2100, 2100}},
        {"6: bottom", 6, {9999, 1500}, {300, 600, 2100, 1500}},
        {"7: right and bottom", 7, {1500, 1500}, {300, 600, 1500, 1500}},
    };
    for (const Case &c : cases) {
        // Resizing sets edges to the mouse position itself and leaves the drag origin alone,
        // unlike the move below.
        QPoint origin(5, 5);
        EXPECT_EQ(CropGeometry::Dragged(rect, c.mode, c.mouse, origin), c.dragged) << c.name;
        EXPECT_EQ(origin, QPoint(5, 5)) << c.name;
    }
    // A move adds mouse minus origin, here (150, -60), to the four edges and then advances the
    // origin to the mouse, so that the next step adds just the new distance.
    QPoint origin(1000, 1000);
    EXPECT_EQ(CropGeometry::Dragged(rect, CropGeometry::MoveWhole, {1150, 940}, origin),
              (CropRect{450, 540, 2250, 1740}));
    EXPECT_EQ(origin, QPoint(1150, 940));
}

TEST(CropGeometry, MovedAgainstAnEdgeTheRectangleShrinksDownToTheMinimum)
{
    const QSize view(100, 100);
    CropRect rect{0, 0, 1500, 900};
    QPoint origin(750, 450);
    QList<int> widths;
    for (int step = 1; step <= 6; ++step) {
        // Each step asks for 300 twips further left. The left edge is held at 0 and the right one
        // loses 300: 1200, 900, 600. The fourth would leave 300, under 420, so Checked refuses it
        // and the last rectangle stays.
        const QPoint mouse = origin - QPoint(300, 0);
        if (const auto taken = CropGeometry::Checked(CropGeometry::Dragged(rect, -1, mouse, origin), view))
            rect = *taken;
        widths << rect.width();
    }
    // The left edge stays at 0 while the right one keeps moving.
    EXPECT_EQ(widths, QList<int>({1200, 900, 600, 600, 600, 600}));
    EXPECT_EQ(rect.Left, 0);
}

// ------------------------------------------------------------ source pixels

TEST(CropGeometry, StoredCropsAreShownWithTheScaleFactor)
{
    struct Case
    {
        const char *name;
        double k;
        StoredCrop stored;
        CropRect shown;
    };
    // An edge is pixel / k, rounded, times 15. With k = 2, 5 gives 2.5, then 2, so 30 twips. The
    // size is rounded by itself and added: 101 gives 50.5, then 50, so the right edge is 30 + 750
    // = 780.
    const Case cases[] = {
        {"view at the source's size", 1.0, {10, 20, 100, 50}, {150, 300, 1650, 1050}},
        {"view at a quarter", 4.0, {40, 80, 400, 200}, {150, 300, 1650, 1050}},
        {"halves round to even", 2.0, {5, 7, 101, 99}, {30, 60, 780, 810}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CropGeometry::FromStored(c.stored, c.k), c.shown) << c.name;
}

TEST(CropGeometry, EdgesTheMouseDidNotMoveKeepTheirSourcePixels)
{
    // A 6000 x 4000 photo in a 479 x 319 view, cropped to whole pixels that
    // no edge of the view meets exactly.
    const double k = 6000.0 / 479;
    const QSize photo(6000, 4000);
    const StoredCrop crop{2001, 1251, 2003, 1249};
    // Comes to (2400, 1500, 4800, 3000). Converting that back would give x = 160 * 12.526 = 2004
    // instead of 2001, which is why unmoved edges must keep their stored pixels.
    const CropRect shown = CropGeometry::FromStored(crop, k);
    struct Case
    {
        const char *name;
        CropRect after;
        StoredCrop followed;
    };
    // Only moved edges are converted again. The right edge at 4950 twips is 330 * 12.526 = 4133.6,
    // less the kept 2001 gives 2133. A whole move converts x, 161 * 12.526 = 2016, and keeps the
    // width of 2003.
    const Case cases[] = {
        {"nothing moved", shown, crop},
        {"moved whole: the sizes stay", {shown.Left + 15, shown.Top, shown.Right + 15, shown.Bottom},
         {2016, 1251, 2003, 1249}},
        {"the right edge: the left one stays", {shown.Left, shown.Top, shown.Right + 150, shown.Bottom},
         {2001, 1251, 2133, 1249}},
        {"the top edge: the bottom one stays", {shown.Left, shown.Top - 150, shown.Right, shown.Bottom},
         {2001, 1127, 2003, 1373}},
        {"moved whole to the right edge of the view", {7185 - 2400, shown.Top, 7185, shown.Bottom},
         {3995, 1251, 2003, 1249}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CropGeometry::Followed(crop, shown, c.after, k, photo), c.followed) << c.name;
}

TEST(CropGeometry, TheStoredCropTruncatesXRoundsTheRestAndStaysOnThePicture)
{
    struct Case
    {
        const char *name;
        CropRect rect;
        double k;
        QSize rotated;
        StoredCrop stored;
    };
    // Sizes run from the start already rounded to the exact far edge. In the second case the right
    // edge is 645 / 15 * 7.5 = 322.5, less 22 gives 300.5, and the bottom one 323.5 - 24 = 299.5;
    // both round to 300.
    const Case cases[] = {
        {"the whole of a picture shown at its size", {0, 0, 2400, 1800}, 1.0, {160, 120}, {0, 0, 160, 120}},
        {"x 22.5 is cut to 22, y 23.5 rounds to 24, sizes 300.5 and 299.5 round to even",
         {45, 47, 645, 647}, 7.5, {1000, 1000}, {22, 24, 300, 300}},
        {"a width beyond the turned picture is lowered to it", {0, 0, 4800, 3000}, 1.5, {479, 299}, {0, 0, 479, 299}},
        {"the whole of a 6000 x 4000 photo in a 479 x 319 view", {0, 0, 7185, 4785}, 6000.0 / 479, {6000, 4000},
         {0, 0, 6000, 3996}},
        {"a drag to the middle of the photo", {2400, 1500, 4800, 3000}, 6000.0 / 479, {6000, 4000},
         {2004, 1253, 2004, 1252}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CropGeometry::ToStored(c.rect, c.k, c.rotated), c.stored) << c.name;
}

} // namespace
