#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

class Button3D;
class PreviewPicture;

// The frame previews of the slide-show and gallery editors, drawn on a
// PreviewPicture as the user sees them.  Places are in twips, one pixel
// being 15; a colour that is no colour shows as the editors' back colour.
namespace PicturePreviews {

inline constexpr Colour LightEdge = 0x00FFFFFF;
inline constexpr Colour DarkEdge = 0x00808080;
// The gallery's preview box and the thumbnail standing in it.
inline constexpr Colour WindowColor = 0x00FFFFFF;
inline constexpr Colour ThumbnailColor = 0x00EAEAEA;

// The slide show's frame [DrawFramePreview]: the outer colour over the
// whole picture, the inner colour inside a band of margin pixels; with a
// margin of at least one pixel the picture looks raised (light top and
// left edges, dark right and bottom ones) and the inner area sunk.
void DrawSlideFrame(PreviewPicture &picture, int margin, Colour outer, Colour inner);

// The gallery's cell as a plain box [DrawBrowserPreview]: the back colour
// over the whole picture, raised edges when margin is above 0, and caption
// in the title colour, centred, at the foot of the box.
void DrawGalleryBox(PreviewPicture &picture, int margin, Colour back, Colour title, const QString &caption);

// The font the gallery preview writes its caption in: Arial 8.25.
Font CaptionFont();

// Where the thumbnail stands in the gallery preview (preview, in pixels)
// for a margin of margin pixels: inset by one and a half times the margin
// at the left, the top and the right, and by as much plus the 16 pixels of
// the title at the bottom.
QRect ThumbnailBox(const QRect &preview, int margin);

// Everything the 3-D button renderer takes (RenderHost::Button3D_Set), in
// its order.
struct ButtonLook
{
    Colour transparentColor = 0;
    Colour backColor = 0;
    Colour backOverColor = 0;
    bool swapColor = false;
    qint16 shape = 0;
    qint16 style = 0;
    qint16 border = 0;
    qint16 light = 0;
    qint16 corner = 0;
    qint16 gradient = 0;
    QString caption;
    Font font;
    Colour fontColor = 0;
    Colour fontOverColor = 0;
    qint16 align = 0;
    qint16 fontStyle = 0;
    bool antiAlias = false;

    bool operator==(const ButtonLook &) const = default;
};

// Styles control with look through the render host.
void ApplyButtonLook(Button3D &control, const ButtonLook &look);

} // namespace PicturePreviews
