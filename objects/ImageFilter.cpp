#include "ImageFilter.h"

#include "ImageSurface.h"

namespace ImageFilter {

namespace {

// The grey both effects start from: 8 bits, luma weighting; black and white
// keeps the flag the sepia tint does without.
constexpr int GreyBits = 8;
constexpr int GreyMethod = 2;
constexpr int GreyForBlackWhite = 1;
constexpr int GreyForSepia = 0;

// The sepia tint: a brown shift, lifted and softened a little.
constexpr int SepiaRed = -15;
constexpr int SepiaGreen = -20;
constexpr int SepiaBlue = -45;
constexpr int SepiaBrightness = 30;
constexpr int SepiaSoftening = 2;

constexpr int SharpenLevel = 1;

// ShiftColors' mode for the tint and for the user's colour filters.
constexpr int TintMode = 0;
constexpr int FilterMode = 1;

} // namespace

void Create_Filter(ImageSurface &surface, const ImageFilterSettings &filters)
{
    if (filters.Flt_BlackWhite)
        surface.MakeGrey(GreyBits, GreyMethod, GreyForBlackWhite);
    if (filters.Flt_Sepia) {
        surface.MakeGrey(GreyBits, GreyMethod, GreyForSepia);
        surface.ShiftColors(TintMode, SepiaRed, SepiaGreen, SepiaBlue);
        surface.AdjustBrightness(SepiaBrightness);
        surface.SoftenImage(SepiaSoftening);
    }
    if (filters.Flt_Sharpen)
        surface.SharpenImage(SharpenLevel);
    if (filters.Flt_BrightnessChk)
        surface.AdjustBrightness(filters.Flt_BrightnessVal);
    if (filters.Flt_ContrastChk)
        surface.AdjustContrast(filters.Flt_ContrastVal);
    if (filters.Flt_RChk)
        surface.ShiftColors(FilterMode, filters.Flt_RVal, 0, 0);
    if (filters.Flt_GChk)
        surface.ShiftColors(FilterMode, 0, filters.Flt_GVal, 0);
    if (filters.Flt_BChk)
        surface.ShiftColors(FilterMode, 0, 0, filters.Flt_BValue);
    if (filters.Flt_SoftenChk)
        surface.SoftenImage(filters.Flt_SoftenVal);
}

} // namespace ImageFilter
