#pragma once

#include <QtGlobal>

class ImageSurface;

// An image object's colour filters and effects under the names the object
// keeps and stores them by: each filter's switch with its value, then the
// three effects.  A new object has them all off and 0.
struct ImageFilterSettings
{
    bool Flt_BrightnessChk = false;
    qint16 Flt_BrightnessVal = 0; // -100 to 100
    bool Flt_ContrastChk = false;
    qint16 Flt_ContrastVal = 0; // -100 to 100
    bool Flt_RChk = false;
    qint16 Flt_RVal = 0; // -255 to 255
    bool Flt_GChk = false;
    qint16 Flt_GVal = 0; // -255 to 255
    bool Flt_BChk = false;
    qint16 Flt_BValue = 0; // -255 to 255
    bool Flt_SoftenChk = false;
    qint16 Flt_SoftenVal = 0; // 1 to 10
    bool Flt_BlackWhite = false;
    bool Flt_Sepia = false;
    bool Flt_Sharpen = false;

    bool operator==(const ImageFilterSettings &) const = default;
};

// The filters of the image object, shared by its build and by the image
// editor's preview so that the preview shows what the build writes.
namespace ImageFilter {

// Applies every filter whose switch is on to the whole picture of surface,
// in this order: black and white, sepia, sharpen, brightness, contrast, red,
// green, blue, soften.  Values go to the surface as they are; a filter that
// is on acts even with the value 0.  Reads nothing but its arguments.  An
// error of the surface ends it at once and reaches the caller, the steps
// already made staying on the picture.
void Create_Filter(ImageSurface &surface, const ImageFilterSettings &filters);

} // namespace ImageFilter
