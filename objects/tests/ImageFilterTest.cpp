/*
 * Runs ImageFilter::Create_Filter on small pictures made in memory and compares single pixels or
 * whole images with worked-out results. A picture goes into a fresh ImageSurface, the filter
 * changes that surface in place, and the surface gives the result back, so no state passes from
 * one run to the next. Exact colours are checked on even pictures, where sharpen and soften have
 * no effect; those two get a dot and an edge of their own. The first and last tests mark the two
 * ends: no switch leaves even an empty surface alone, while a switch on an empty surface throws.
 */
#include "AppError.h"
#include "ImageFilter.h"
#include "ImageSurface.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

namespace {

QImage uniform(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage filtered(const QImage &source, const ImageFilterSettings &filters)
{
    ImageSurface surface;
    surface.PictureObject(source);
    ImageFilter::Create_Filter(surface, filters);
    return surface.image();
}

} // namespace

TEST(ImageFilter, WithEverySwitchOffThePictureStaysAsItWas)
{
    const QImage source = TestPictures::numbered(9, 7);
    ImageFilterSettings off;
    // Values without their switches do nothing.
    off.Flt_BrightnessVal = 80;
    off.Flt_RVal = -200;
    off.Flt_SoftenVal = 9;
    EXPECT_EQ(filtered(source, off), source);

    // Nothing reaches the surface either: an empty one is not even touched.
    ImageSurface empty;
    EXPECT_NO_THROW(ImageFilter::Create_Filter(empty, off));
}

// One table holds single filters and pairs. The pairs matter most: their numbers come out right
// only in one order of steps, so moving a step in the filter fails a row here.
TEST(ImageFilter, EachFilterAndTheOrderOfCombinations)
{
    const QRgb grey = qRgb(100, 100, 100);
    const QRgb colour = qRgb(200, 100, 50);
    struct Case
    {
        const char *name;
        ImageFilterSettings filters;
        QRgb source;
        QRgb expected;
    };
    // Each row starts from default settings and sets only the fields it names, so a row's result
    // depends on nothing else.
    auto with = [](auto change) {
        ImageFilterSettings filters;
        change(filters);
        return filters;
    };
    // Contrast stretches the distance from 128: grey 100 at 50 % gives 128 - 28 * 1.5 = 86, and at
    // -100 % the distance shrinks to 0, leaving 128 for each channel. Sums outside 0 to 255 are
    // cut to the nearest end.
    const Case cases[] = {
        // 50 % of 255, rounded, added to each channel.
        {"brightness", with([](auto &f) { f.Flt_BrightnessChk = true, f.Flt_BrightnessVal = 50; }), grey,
         qRgb(228, 228, 228)},
        {"brightness beyond black", with([](auto &f) { f.Flt_BrightnessChk = true, f.Flt_BrightnessVal = -100; }),
         grey, qRgb(0, 0, 0)},
        {"contrast", with([](auto &f) { f.Flt_ContrastChk = true, f.Flt_ContrastVal = 50; }), grey,
         qRgb(86, 86, 86)},
        {"contrast flattened", with([](auto &f) { f.Flt_ContrastChk = true, f.Flt_ContrastVal = -100; }), colour,
         qRgb(128, 128, 128)},
        {"red", with([](auto &f) { f.Flt_RChk = true, f.Flt_RVal = 30; }), grey, qRgb(130, 100, 100)},
        {"green below 0", with([](auto &f) { f.Flt_GChk = true, f.Flt_GVal = -120; }), grey, qRgb(100, 0, 100)},
        {"blue to the top", with([](auto &f) { f.Flt_BChk = true, f.Flt_BValue = 255; }), grey, qRgb(100, 100, 255)},
        {"a colour switch on with 0", with([](auto &f) { f.Flt_RChk = f.Flt_GChk = f.Flt_BChk = true; }), colour,
         colour},
        // Rec. 601 luma of (200, 100, 50) is 124.7, cut to 124.
        {"black and white", with([](auto &f) { f.Flt_BlackWhite = true; }), colour, qRgb(124, 124, 124)},
        // Grey 124, tinted by (-15, -20, -45), then lifted by 30 % (77).
        {"sepia", with([](auto &f) { f.Flt_Sepia = true; }), colour, qRgb(186, 181, 156)},
        {"black and white with sepia: grey twice, then the tint",
         with([](auto &f) { f.Flt_BlackWhite = f.Flt_Sepia = true; }), colour, qRgb(186, 181, 156)},
        {"sepia's own lift first, the brightness after it",
         with([](auto &f) { f.Flt_Sepia = f.Flt_BrightnessChk = true, f.Flt_BrightnessVal = 20; }), colour,
         qRgb(237, 232, 207)},
        // Brightness first: 228, then stretched past white; the other way round would give 214.
        {"brightness before contrast",
         with([](auto &f) {
             f.Flt_BrightnessChk = f.Flt_ContrastChk = true, f.Flt_BrightnessVal = 50, f.Flt_ContrastVal = 50;
         }),
         grey, qRgb(255, 255, 255)},
        // Contrast first: 86, then red 116; the other way round red would be 131.
        {"contrast before the colours",
         with([](auto &f) { f.Flt_ContrastChk = f.Flt_RChk = true, f.Flt_ContrastVal = 50, f.Flt_RVal = 30; }),
         grey, qRgb(116, 86, 86)},
        // Sharpen and soften leave an even picture even.
        {"sharpen and soften", with([](auto &f) { f.Flt_Sharpen = f.Flt_SoftenChk = true, f.Flt_SoftenVal = 4; }),
         colour, colour},
    };
    for (const Case &c : cases) {
        const QImage result = filtered(uniform(c.source), c.filters);
        // Opposite corners of the 6 x 4 picture, so a filter that misses the last row or column is
        // noticed.
        EXPECT_EQ(result.pixel(0, 0), c.expected) << c.name;
        EXPECT_EQ(result.pixel(5, 3), c.expected) << c.name;
    }
}

TEST(ImageFilter, SoftenReachesAsFarAsItsLevel)
{
    // The dot sits 10 pixels from each side, so the spread at levels 1 and 2 never meets the
    // border.
    QImage dot = uniform(qRgb(0, 0, 0)).scaled(21, 21);
    dot.setPixel(10, 10, qRgb(255, 255, 255));
    auto softened = [](const QImage &source, int level) {
        ImageFilterSettings filters;
        filters.Flt_SoftenChk = true;
        filters.Flt_SoftenVal = static_cast<qint16>(level);
        return filtered(source, filters);
    };
    for (const int level : {1, 2}) {
        const QImage result = softened(dot, level);
        EXPECT_LT(qRed(result.pixel(10, 10)), 255) << level;
        EXPECT_GT(qRed(result.pixel(10 + level, 10)), 0) << level;
        // The first pixel past the level must stay pure black: at level 2, column 12 is lit and
        // column 13 is not.
        EXPECT_EQ(qRed(result.pixel(10 + level + 1, 10)), 0) << level;
    }
    // Levels beyond the editor's 10 soften no further; 0 leaves the picture.
    const QImage photo = TestPictures::photo(40, 30);
    EXPECT_EQ(softened(photo, 25), softened(photo, 10));
    // Levels 9 and 10 must differ; otherwise the equality above could also come from a lower
    // ceiling.
    EXPECT_NE(softened(photo, 10), softened(photo, 9));
    EXPECT_EQ(softened(photo, 0), photo);
}

TEST(ImageFilter, SharpenSteepensAnEdge)
{
    // Columns 0 to 3 are 100 and columns 4 to 7 are 150, which puts the edge between 3 and 4.
    QImage edge = uniform(qRgb(100, 100, 100)).scaled(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            edge.setPixel(x, y, qRgb(150, 150, 150));
    ImageFilterSettings filters;
    filters.Flt_Sharpen = true;
    const QImage result = filtered(edge, filters);
    EXPECT_LT(qRed(result.pixel(3, 1)), 100);
    EXPECT_GT(qRed(result.pixel(4, 1)), 150);
    // Away from the edge the neighbours are equal, so the outer columns keep their exact values.
    EXPECT_EQ(qRed(result.pixel(0, 1)), 100);
    EXPECT_EQ(qRed(result.pixel(7, 1)), 150);
}

TEST(ImageFilter, AnErrorEndsItAndReachesTheCaller)
{
    ImageSurface empty;
    ImageFilterSettings filters;
    filters.Flt_Sharpen = true;
    // The exception must pass through Create_Filter unchanged in type, since callers catch
    // AppError.
    EXPECT_THROW(ImageFilter::Create_Filter(empty, filters), AppError);
}
