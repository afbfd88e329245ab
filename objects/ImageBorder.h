#pragma once

#include "ColorValues.h"

#include <QtGlobal>

class ImageSurface;

// An image object's border under the names the object keeps and stores it by.
struct ImageBorderSettings
{
    qint16 BorderType = 0;       // ImageBorder::Style; any other value draws nothing
    qint16 BorderWidth = 5;      // B, the width of the border bands in pixels
    qint16 BorderInWidth = 1;    // I, the width of the inner line or frame in pixels
    Colour BorderColor = RGBColour(255, 255, 255); // C; NoColor leaves out the lines and frames drawn in it

    bool operator==(const ImageBorderSettings &) const = default;
};

// The borders of the image object, shared by its build and by the image
// editor's preview so that the preview shows what the build writes.
namespace ImageBorder {

enum Style : qint16 {
    NoBorder = 0,
    Coloured = 1,  // "Colorato": solid bands
    Shadow = 2,    // "Ombra": a soft shadow along the bottom and the right
    Frame1 = 3,    // "Cornice 1": tinted bands with lines just inside
    Frame2 = 4,    // "Cornice 2": tinted bands with an inner frame
    Faded = 5,     // "Sfumato": the colour fading into the picture
    Raised = 6,    // "Altorilievo": a raised bevel
    Sunken = 7,    // "Bassorilievo": a sunken bevel
    BlackWhite = 8, // "Bianco e nero": grey bands
    Blurred = 9,   // "Sfocato": smeared bands
    Mosaic = 10,   // "Mosaico": bands of squares
    Fancy = 11,    // "Fantasia": frosted bands
    Bricks = 12,   // "Mattoni": brick bands
};

// The UI text that names style s is FirstStyleText + s ("Nessuno" for 0).
constexpr int FirstStyleText = 3150;

// Draws border's style over the outer pixels of surface's width x height
// picture, which keeps its size; the styles that blend a colour in build
// their solid pictures on cache (the render host's second surface).  Reads
// nothing but its arguments.  On every way out, errors included, surface is
// left without a selection and without blending and cache empty.
//
// Coordinates are 16-bit: an overflow throws AppError(Overflow).  A border
// that does not fit the picture (a band of negative width, such as a shadow
// wider than a third of the picture) throws AppError(InvalidCall), leaving
// the bands already drawn, for the caller to fail that one picture.
void Create_Border(ImageSurface &surface, ImageSurface &cache, qint16 width, qint16 height,
                   const ImageBorderSettings &border);

} // namespace ImageBorder
