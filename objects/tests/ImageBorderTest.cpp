/*
 * Draws borders with ImageBorder::Create_Border on small test pictures and compares the resulting
 * pixels with values worked out here from the border's width, inner width and colour. Most tests
 * go through bordered(), which loads a picture into a fresh RenderHost, draws and returns the
 * image; mixed(), greyOf(), near(), inRects() and changedIn() serve to state and check what is
 * expected. Tests that look at the surfaces after drawing hold a RenderHost of their own. Pictures
 * too small for their border must end in an AppError with the surfaces cleared, and the last test
 * saves a sheet of the styles for viewing.
 */
#include "AppError.h"
#include "ImageBorder.h"
#include "ImageSurface.h"
#include "TestPictures.h"
#include "RenderHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Size of the usual picture, then the border's width B and inner width I. Together the two take 7
// pixels from each side, so 86 by 66 pixels in the middle remain.
constexpr int W = 100, H = 80, B = 5, I = 2;
constexpr Colour Red = RGBColour(255, 0, 0);
// The same red as an image pixel: settings take a Colour, while QImage::pixel() gives a QRgb with
// the opaque alpha 0xFF on top.
constexpr QRgb RedPixel = 0xFFFF0000u;
constexpr QRgb WhitePixel = 0xFFFFFFFFu;
constexpr QRgb ShadowLine = 0xFF505050u;
constexpr QRgb BevelDark = 0xFF404040u;

// The defaults let a test name just what matters to it; border(style) is a red border of width 5
// with an inner width of 2.
ImageBorderSettings border(qint16 style, qint16 width = B, qint16 inner = I, Colour colour = Red)
{
    return {style, width, inner, colour};
}

// Draws on the render host's own surfaces, as the build does.
QImage bordered(const ImageBorderSettings &settings, const QImage &source = TestPictures::numbered(W, H))
{
    RenderHost host;
    host.ippImage.PictureObject(source);
    // Create_Border takes the picture's size as 16-bit numbers, so both are cast down; the
    // pictures here are far below that limit.
    ImageBorder::Create_Border(host.ippImage, host.ippCache, static_cast<qint16>(source.width()),
                               static_cast<qint16>(source.height()), settings);
    return host.ippImage.image();
}

// The picture's pixel mixed with a colour, keep percent of the picture staying.
QRgb mixed(QRgb picture, QRgb colour, int keep)
{
    // Adding 50 before the division rounds to the nearest whole number. With keep 40, a picture
    // value of 102 under 255 gives (4080 + 15300 + 50) / 100 = 194, where plain division would
    // give 193.
    auto mix = [keep](int p, int c) { return (p * keep + c * (100 - keep) + 50) / 100; };
    return qRgb(mix(qRed(picture), qRed(colour)), mix(qGreen(picture), qGreen(colour)),
                mix(qBlue(picture), qBlue(colour)));
}

// A difference of 1 in each of red, green and blue is allowed, as blending may round otherwise
// than mixed() does. Alpha is not compared.
testing::AssertionResult near(QRgb actual, QRgb expected)
{
    constexpr int tolerance = 1;
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
}

QRgb greyOf(QRgb p)
{
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure red
    // becomes 76.
    const int luma = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000;
    return qRgb(luma, luma, luma);
}

bool inRects(int x, int y, std::initializer_list<QRect> rects)
{
    // QRect::contains() counts the edges in, so a strip of width 2 at x 0 holds the columns 0 and
    // 1, and a strip of width 0 holds none.
    for (const QRect &r : rects)
        if (r.contains(x, y))
            return true;
    return false;
}

// How many pixels of the rectangle differ from the source.
int changedIn(const QImage &result, const QImage &source, const QRect &rect)
{
    int changed = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence the <= in both
    // loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            changed += result.pixel(x, y) != source.pixel(x, y);
    return changed;
}

} // namespace

TEST(ImageBorder, EveryStyleKeepsTheSizeAndTheMiddleAndLeavesTheSurfacesClean)
{
    const QImage source = TestPictures::numbered(W, H);
    // The middle starts one pixel further in than the border and its inner line reach: at 8, with
    // 84 by 64 pixels.
    const QRect middle(B + I + 1, B + I + 1, W - 2 * (B + I + 1), H - 2 * (B + I + 1));
    // The loop runs one number past the list on either side; -1, 0 and 13 name no style and must
    // leave the picture as it is.
    for (qint16 style = -1; style <= 13; ++style) {
        RenderHost host;
        host.ippImage.PictureObject(source);
        // A selection is left on the surface on purpose. It must neither confine the drawing nor
        // still be there afterwards, even for a number that draws nothing.
        host.ippImage.SelectRect(1, 1, 3, 3);
        ImageBorder::Create_Border(host.ippImage, host.ippCache, W, H, border(style));
        const QImage result = host.ippImage.image();
        EXPECT_EQ(result.size(), source.size()) << style;
        EXPECT_EQ(changedIn(result, source, middle), 0) << style;
        EXPECT_FALSE(host.ippImage.hasSelection()) << style;
        EXPECT_FALSE(host.ippImage.isBlending()) << style;
        EXPECT_TRUE(host.ippCache.isEmpty()) << style;
        const bool drawsNothing = style < ImageBorder::Coloured || style > ImageBorder::Bricks;
        // Checked both ways: a number without a style changes nothing, and each real style changes
        // at least one pixel.
        EXPECT_EQ(result == source, drawsNothing) << style;
    }
}

TEST(ImageBorder, ColouredFillsTheFourBands)
{
    const QImage source = TestPictures::numbered(W, H);
    // For this style NoColor is drawn as white, whereas the bevels and the inner frames leave
    // their line out.
    for (const Colour colour : {Red, NoColor}) {
        const QImage result = bordered(border(ImageBorder::Coloured, B, 9, colour));
        // The bands (0, 0, 95, 5), (0, 0, 5, 75), (95, 0, 5, 75), (0, 75, 100, 5); I plays no part.
        const QRgb expected = colour == NoColor ? WhitePixel : RedPixel;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool band = x < B || x >= W - B || y < B || y >= H - B;
                // ASSERT stops at the first wrong pixel; EXPECT could print up to 8000 messages
                // for one wrong band.
                ASSERT_EQ(result.pixel(x, y), band ? expected : source.pixel(x, y)) << x << "," << y;
            }
    }
}

TEST(ImageBorder, ShadowHasItsDarkFrameAndSoftBands)
{
    const QImage source = TestPictures::numbered(W, H);
    const QImage result = bordered(border(ImageBorder::Shadow));
    // The shadow takes the right and bottom 5 pixels, which leaves 95 by 75 for the picture. The
    // dark frame lies on the edge of that part, 2 pixels wide: from (0, 0) 93 wide, from (93, 0)
    // 75 high, from (0, 73) 95 wide.
    const std::initializer_list<QRect> frame = {{0, 0, W - B - I, I}, {0, 0, I, H - B - I}, {W - B - I, 0, I, H - B},
                                                {0, H - B - I, W - B, I}};
    for (int y = 0; y < H - B; ++y)
        for (int x = 0; x < W - B; ++x)
            ASSERT_EQ(result.pixel(x, y), inRects(x, y, frame) ? ShadowLine : source.pixel(x, y)) << x << "," << y;
    // Far from the dark lines the bands keep their colour; near them it darkens.
    EXPECT_EQ(result.pixel(W - 1, 0), RedPixel);
    EXPECT_EQ(result.pixel(B, H - 1), RedPixel);
    // These two points touch the picture's part, where the shadow is darkest; the exact shade is
    // left open and just has to be below full red.
    EXPECT_LT(qRed(result.pixel(W - B, H / 2)), 255);
    EXPECT_LT(qRed(result.pixel(W / 2, H - B)), 255);

    // Without I the dark frame strips have no width.
    const QImage thin = bordered(border(ImageBorder::Shadow, B, 0));
    EXPECT_EQ(thin.pixel(0, 0), source.pixel(0, 0));
    EXPECT_EQ(thin.pixel(W - B - 1, 10), source.pixel(W - B - 1, 10));
}

TEST(ImageBorder, FramesTintTheirBandsAndDrawTheirLines)
{
    const QImage source = TestPictures::numbered(W, H);
    // 40 percent of the picture stays under 60 percent of red.
    auto tinted = [&](int x, int y) { return mixed(source.pixel(x, y), RedPixel, 40); };

    const QImage frame1 = bordered(border(ImageBorder::Frame1));
    EXPECT_TRUE(near(frame1.pixel(50, 2), tinted(50, 2)));
    // Full-length bands overlap: the corner is tinted twice.
    EXPECT_TRUE(near(frame1.pixel(2, 2), mixed(tinted(2, 2), RedPixel, 40)));
    // Lines just inside the band, crossing the whole picture.
    for (const QPoint p : {QPoint(50, B), QPoint(50, B + 1), QPoint(1, B), QPoint(B, 40), QPoint(W - B - I, 40),
                           QPoint(50, H - B - 1), QPoint(B + 1, 1)})
        EXPECT_EQ(frame1.pixel(p), RedPixel) << p.x() << "," << p.y();
    // The line covers the rows 5 and 6, so row 7 is the first one left untouched.
    EXPECT_EQ(frame1.pixel(50, B + I), source.pixel(50, B + I));

    // The standard bands do not overlap, then the inner frame: (5, 5, 90, 2),
    // (5, 5, 2, 70), (93, 5, 2, 70), (5, 73, 90, 2).
    const QImage frame2 = bordered(border(ImageBorder::Frame2));
    // The corner (2, 2) is expected to be tinted once here, which sets this style apart from the
    // one before.
    for (const QPoint p : {QPoint(2, 2), QPoint(50, 2), QPoint(2, 40), QPoint(97, 40), QPoint(50, 77), QPoint(4, 6)})
        EXPECT_TRUE(near(frame2.pixel(p), tinted(p.x(), p.y()))) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(5, 5), QPoint(94, 6), QPoint(6, 40), QPoint(93, 40), QPoint(50, 73), QPoint(50, 74)})
        EXPECT_EQ(frame2.pixel(p), RedPixel) << p.x() << "," << p.y();
    EXPECT_EQ(frame2.pixel(7, 7), source.pixel(7, 7));
}

TEST(ImageBorder, FadedAndBevelsRunFromTheColourToTheUntouchedPicture)
{
    const QImage source = TestPictures::numbered(W, H);
    const QImage faded = bordered(border(ImageBorder::Faded));
    // The fade runs across border and inner width together, 7 pixels numbered 0 to 6 from the
    // edge.
    const int band = B + I;
    for (const QPoint edge : {QPoint(50, 0), QPoint(0, 40), QPoint(W - 1, 40), QPoint(50, H - 1)})
        EXPECT_EQ(faded.pixel(edge), RedPixel) << edge.x() << "," << edge.y();
    for (const QPoint inner : {QPoint(50, band - 1), QPoint(band - 1, 40), QPoint(W - band, 40), QPoint(50, H - band)})
        EXPECT_EQ(faded.pixel(inner), source.pixel(inner)) << inner.x() << "," << inner.y();
    // Pixel 3 is halfway from pure colour at 0 to pure picture at 6, hence the 50 percent.
    EXPECT_TRUE(near(faded.pixel(50, 3), mixed(source.pixel(50, 3), RedPixel, 50)));

    // The bevel's two shades: one for the top and left sides, the other for the right and bottom
    // sides.
    struct Case
    {
        qint16 style;
        QRgb topLeft;
        QRgb bottomRight;
    };
    // Sunken is Raised with the light and the dark sides exchanged.
    for (const Case c : {Case{ImageBorder::Raised, WhitePixel, BevelDark}, Case{ImageBorder::Sunken, BevelDark, WhitePixel}}) {
        const QImage bevel = bordered(border(c.style));
        // The outer line of width I in the colour.
        for (const QPoint p : {QPoint(50, 0), QPoint(50, I - 1), QPoint(0, 40), QPoint(W - 1, 40), QPoint(50, H - 1)})
            EXPECT_EQ(bevel.pixel(p), RedPixel) << c.style << " " << p.x() << "," << p.y();
        // Each side from 10 % of the picture at its outer edge to all of it inside.
        EXPECT_TRUE(near(bevel.pixel(50, I), mixed(source.pixel(50, I), c.topLeft, 10))) << c.style;
        // The bevel begins at 2, inside the outer line, and is 5 wide. On the right and bottom it
        // begins at W - 1 - I, which is 97, and H - 1 - I, which is 77.
        EXPECT_TRUE(near(bevel.pixel(I, 40), mixed(source.pixel(I, 40), c.topLeft, 10))) << c.style;
        EXPECT_TRUE(near(bevel.pixel(W - 1 - I, 40), mixed(source.pixel(W - 1 - I, 40), c.bottomRight, 10)))
            << c.style;
        EXPECT_TRUE(near(bevel.pixel(50, H - 1 - I), mixed(source.pixel(50, H - 1 - I), c.bottomRight, 10)))
            << c.style;
        // I + B - 1 is 6, the bevel's innermost row, where all of the picture is back.
        EXPECT_EQ(bevel.pixel(50, I + B - 1), source.pixel(50, I + B - 1)) << c.style;

        // No outer line without width or without a colour.
        for (const ImageBorderSettings settings : {border(c.style, B, 0), border(c.style, B, I, NoColor)})
            EXPECT_NE(bordered(settings).pixel(50, 0), RedPixel) << c.style;
    }
}

TEST(ImageBorder, EffectBandsChangeOnlyTheBandsAndDrawTheInnerFrame)
{
    const QImage source = TestPictures::numbered(W, H);
    // The left band lies between the top and bottom bands, so its effect starts at row 5 and runs
    // for 70 rows.
    const QRect top(0, 0, W, B), left(0, B, B, H - 2 * B);
    using Check = std::function<void(const QImage &)>;
    struct Case
    {
        qint16 style;
        // Where a style has no simple pixel to predict, its check counts changes instead: more
        // than 250 of the top band's 500 pixels for Blurred, more than 50 of the left band's 350
        // for Fancy.
        Check check;
    };
    const Case cases[] = {
        {ImageBorder::BlackWhite,
         [&](const QImage &r) {
             // Grey is compared exactly, so the drawing has to round as greyOf() does.
             EXPECT_EQ(r.pixel(50, 2), greyOf(source.pixel(50, 2)));
             EXPECT_EQ(r.pixel(2, 40), greyOf(source.pixel(2, 40)));
         }},
        {ImageBorder::Blurred, [&](const QImage &r) { EXPECT_GT(changedIn(r, source, top), top.width() * B / 2); }},
        {ImageBorder::Mosaic,
         [&](const QImage &r) {
             // Squares of B from each band's corner, in one colour each.
             for (const QPoint p : {QPoint(4, 4), QPoint(2, 1), QPoint(0, 3)})
                 EXPECT_EQ(r.pixel(p), r.pixel(0, 0));
             // The next square starts at column 5. The numbered picture gives it another colour,
             // so equal pixels above cannot come from a plain source.
             EXPECT_NE(r.pixel(5, 0), r.pixel(0, 0));
             // The left band's first square starts at its own corner (0, 5) and reaches down to
             // row 9.
             EXPECT_EQ(r.pixel(4, 9), r.pixel(0, 5));
         }},
        {ImageBorder::Fancy, [&](const QImage &r) { EXPECT_GT(changedIn(r, source, left), left.width() * 10); }},
    };
    for (const Case &c : cases) {
        const QImage result = bordered(border(c.style));
        c.check(result);
        // The inner frame (B, B, W - 2B, I) and its sides.
        for (const QPoint p : {QPoint(50, B), QPoint(50, B + 1), QPoint(B, 40), QPoint(W - B - 1, 40), QPoint(50, H - B - 1)})
            EXPECT_EQ(result.pixel(p), RedPixel) << c.style << " " << p.x() << "," << p.y();
        // Row 6 lies inside the bands, so without a line there the source must show through.
        for (const ImageBorderSettings settings : {border(c.style, B, 0), border(c.style, B, I, NoColor)})
            EXPECT_EQ(bordered(settings).pixel(50, B + 1), source.pixel(50, B + 1)) << c.style;
    }
}

TEST(ImageBorder, BricksAreJointedInTheColourAndIgnoreTheInnerWidth)
{
    const QImage source = TestPictures::numbered(W, H);
    // The host is kept here rather than using bordered(), because the surface's back colour is
    // read after drawing.
    RenderHost host;
    host.ippImage.PictureObject(source);
    ImageBorder::Create_Border(host.ippImage, host.ippCache, W, H, border(ImageBorder::Bricks, 13, I));
    const QImage result = host.ippImage.image();
    // Bricks 13 long and 6 high from each band's corner, every other course
    // shifted by 6: across in the top band, upright in the side bands.
    EXPECT_EQ(result.pixel(50, 5), RedPixel);
    // A joint is the last column of each brick: 12 and 25 in the first course. In the second
    // course, rows 6 to 11, the shift of 6 moves the first joint to column 6.
    EXPECT_EQ(result.pixel(12, 2), RedPixel);
    EXPECT_EQ(result.pixel(25, 2), RedPixel);
    EXPECT_EQ(result.pixel(6, 8), RedPixel);
    EXPECT_EQ(result.pixel(5, 40), RedPixel);
    // The left band starts below the top one at row 13, and its first upright brick ends 12 rows
    // further down, at row 25.
    EXPECT_EQ(result.pixel(2, 13 + 12), RedPixel);
    // Column 48 and row 3 fall between joints, where the picture shows through as the brick
    // itself.
    EXPECT_EQ(result.pixel(48, 3), source.pixel(48, 3));
    EXPECT_EQ(result.pixel(50, 14), source.pixel(50, 14)) << "no inner frame";
    EXPECT_EQ(host.ippImage.BackColor(), RedPixel);
}

TEST(ImageBorder, ABorderThatDoesNotFitFailsCleanly)
{
    struct Case
    {
        // The name appears in the messages, since the cases share one loop and a failure would not
        // tell which of them it was.
        const char *name;
        QSize picture;
        ImageBorderSettings settings;
        int error;
    };
    // Bands of 9 on a width of 8 leave -1, and bevel insets of 2 from both sides leave -1 of a
    // height of 3. In the last case 20000 still fits 16 bits, but twice that is past 32767.
    const Case cases[] = {
        {"shadow wider than a third", {12, 12}, border(ImageBorder::Shadow), AppError::InvalidCall},
        {"bands wider than the picture", {8, 30}, border(ImageBorder::Coloured, 9), AppError::InvalidCall},
        {"bevel insets beyond the picture", {30, 3}, border(ImageBorder::Raised), AppError::InvalidCall},
        {"mosaic of no size", {30, 30}, border(ImageBorder::Mosaic, 0), AppError::InvalidCall},
        {"coordinates past 16 bits", {100, 80}, border(ImageBorder::Shadow, 20000), AppError::Overflow},
    };
    for (const Case &c : cases) {
        RenderHost host;
        host.ippImage.PictureObject(TestPictures::numbered(c.picture.width(), c.picture.height()));
        try {
            ImageBorder::Create_Border(host.ippImage, host.ippCache, static_cast<qint16>(c.picture.width()),
                                       static_cast<qint16>(c.picture.height()), c.settings);
            ADD_FAILURE() << c.name << " went through";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), c.error) << c.name;
        }
        // An error on the way must still leave the surfaces ready for the next picture: no
        // selection, no blending, an empty cache. Of the picture itself just the size is checked.
        EXPECT_EQ(host.ippImage.image().size(), c.picture) << c.name;
        EXPECT_FALSE(host.ippImage.hasSelection()) << c.name;
        EXPECT_FALSE(host.ippImage.isBlending()) << c.name;
        EXPECT_TRUE(host.ippCache.isEmpty()) << c.name;
    }
}

// A sheet of every style on a photo, for a person to judge.
TEST(ImageBorder, SheetOfEveryStyle)
{
    constexpr int cellWidth = 200, cellHeight = 150, columns = 4;
    const QImage photo = TestPictures::photo(cellWidth, cellHeight, 7);
    // Four columns and four rows of 210 by 160 pixels give a sheet of 840 by 640, with room for
    // the 13 pictures numbered 0 to 12.
    QImage sheet(columns * (cellWidth + 10), 4 * (cellHeight + 10), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the gaps and the unused cells need this fill.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Number 0 draws nothing and puts the plain photo first on the sheet, to compare the others
    // with.
    for (qint16 style = 0; style <= ImageBorder::Bricks; ++style) {
        // The bevels get no colour and so no outer line, and the shadow falls on white.
        const Colour colour = style == ImageBorder::Raised || style == ImageBorder::Sunken ? NoColor
                              : style == ImageBorder::Shadow                                  ? RGBColour(255, 255, 255)
                                                                                              : RGBColour(180, 40, 30);
        const QImage result = bordered(border(style, 8, 2, colour), photo);
        ASSERT_EQ(result.size(), photo.size());
        // Cells fill row by row with a margin of 5: style 6 goes to column 2 of row 1, at (425,
        // 165).
        painter.drawImage((style % columns) * (cellWidth + 10) + 5, (style / columns) * (cellHeight + 10) + 5, result);
    }
    // Painting is closed before the sheet is saved, so that no painter is still active on the
    // image.
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/imaging");
    // Saving does not create folders, so this one is made first; mkpath() also succeeds when it
    // already exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/border-styles.png")));
}
