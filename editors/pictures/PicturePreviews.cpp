/*
 * Paints the frame previews of the two picture editors and hands a button's look to the 3-D
 * renderer. Each painter clears the picture, then lays boxes, edge lines and text over one another
 * from back to front, so the order of its calls decides what stays visible. Picture sizes and
 * margins come in pixels and are turned into twips before drawing, while ThumbnailBox works in
 * pixels throughout. Nothing is kept from one call to the next.
 */
#include "PicturePreviews.h"

#include "HostedEditor.h"
#include "PreviewPicture.h"
#include "RenderHost.h"
#include "Twips.h"

#include <QFontMetricsF>

#include <cmath>

namespace PicturePreviews {

namespace {

// The room kept for the title under the gallery's thumbnail, and the gap
// between the caption and the box's foot.
constexpr int TitleRoom = 16;        // pixels
constexpr int CaptionGap = 30;       // twips
constexpr int Pixel = TwipsPerPixel; // one pixel, in twips

QColor shown(Colour colour)
{
    return ToQColor(colour == NoColor ? HostedEditor::EditorBackColor : colour);
}

// One-pixel lines along the edges of the box from (left, top) to (right,
// bottom), corners included: the top and left ones in first, the right and
// bottom ones in second.
void edges(PreviewPicture &picture, int left, int top, int right, int bottom, Colour first, Colour second)
{
    picture.fillBox({left, top}, {right, top}, ToQColor(first));
    picture.fillBox({left, top}, {left, bottom}, ToQColor(first));
    picture.fillBox({right, top}, {right, bottom}, ToQColor(second));
    picture.fillBox({left, bottom}, {right, bottom}, ToQColor(second));
}

} // namespace

// A box includes its far corner, which therefore lies one pixel short of the size: 213 pixels are
// 3195 twips and end at 3180. With a margin of 10 the inner area runs from 150 to 3030, 193 pixels
// wide.
void DrawSlideFrame(PreviewPicture &picture, int margin, Colour outer, Colour inner)
{
    const int w = PixelToTwips(picture.width());
    const int h = PixelToTwips(picture.height());
    const int m = PixelToTwips(margin);
    picture.clear();
    picture.fillBox({0, 0}, {w - Pixel, h - Pixel}, shown(outer));
    picture.fillBox({m, m}, {w - m - Pixel, h - m - Pixel}, shown(inner));
    if (margin < 1)
        return;
    // Raised outside, sunk inside.
    edges(picture, 0, 0, w - Pixel, h - Pixel, LightEdge, DarkEdge);
    picture.fillBox({m, m}, {w - m - Pixel, m}, ToQColor(DarkEdge));
    picture.fillBox({m, m}, {m, h - m - Pixel}, ToQColor(DarkEdge));
    // Drawn after the dark pair, so the corners both pairs cover, bottom left and top right, end
    // up light.
    picture.fillBox({m, h - m - Pixel}, {w - m - Pixel, h - m - Pixel}, ToQColor(LightEdge));
    picture.fillBox({w - m - Pixel, m}, {w - m - Pixel, h - m - Pixel}, ToQColor(LightEdge));
}

Font CaptionFont()
{
    Font font;
    font.name = QStringLiteral("Arial");
    font.size = 8.25;
    return font;
}

void DrawGalleryBox(PreviewPicture &picture, int margin, Colour back, Colour title, const QString &caption)
{
    const int w = PixelToTwips(picture.width());
    const int h = PixelToTwips(picture.height());
    picture.clear();
    picture.fillBox({0, 0}, {w - Pixel, h - Pixel}, shown(back));
    if (margin > 0)
        edges(picture, 0, 0, w - Pixel, h - Pixel, LightEdge, DarkEdge);
    const Font font = CaptionFont();
    // Measured for the picture's own image, so that the centring uses the resolution of the
    // surface the caption is drawn on.
    const QFontMetricsF metrics(PreviewFont(font), &picture.image());
    const int textWidth = PixelToTwips(qRound(metrics.horizontalAdvance(caption)));
    const int lineHeight = PixelToTwips(qRound(metrics.height()));
    picture.print(caption, {(w - textWidth) / 2, h - lineHeight - CaptionGap}, font, ToQColor(title));
}

QRect ThumbnailBox(const QRect &preview, int margin)
{
    // Halves round away from zero: a margin of 3 gives 4.5 and so 5, and a 100 x 100 preview
    // leaves a thumbnail of 90 x 74. A large margin ends at size 0, not below.
    const int d = static_cast<int>(std::lround(margin * 1.5));
    return {preview.left() + d, preview.top() + d, std::max(0, preview.width() - 2 * d),
            std::max(0, preview.height() - 2 * d - TitleRoom)};
}

void ApplyButtonLook(Button3D &control, const ButtonLook &look)
{
    // Many neighbouring arguments share a type, so two of them swapped would still compile.
    RenderHost::Button3D_Set(control, look.transparentColor, look.backColor, look.backOverColor, look.swapColor,
                             look.shape, look.style, look.border, look.light, look.corner, look.gradient,
                             look.caption, &look.font, look.fontColor, look.fontOverColor, look.align,
                             look.fontStyle, look.antiAlias);
}

} // namespace PicturePreviews
