// The frame previews of the slide-show and gallery editors, pixel by pixel:
// the slide show's band at its narrowest and widest, a colour that is none,
// the gallery's plain box, and where the thumbnail stands in it.

#include "PicturePreviews.h"

#include "HostedEditor.h"
#include "PreviewPicture.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace PicturePreviews;

constexpr Colour Outer = 0x000000FF; // red
constexpr Colour Inner = 0x0000FF00; // green

QColor colourOf(Colour colour)
{
    return ToQColor(colour);
}

// The slide-show preview's size: 3195 x 2715 twips.
constexpr QSize SlidePreview(213, 181);

// The run of pixels of one colour along a row, from x on.
int runFrom(const QImage &image, int x, int y)
{
    const QRgb colour = image.pixel(x, y);
    int length = 0;
    while (x + length < image.width() && image.pixel(x + length, y) == colour)
        ++length;
    return length;
}

int runDownFrom(const QImage &image, int x, int y)
{
    const QRgb colour = image.pixel(x, y);
    int length = 0;
    while (y + length < image.height() && image.pixel(x, y + length) == colour)
        ++length;
    return length;
}

} // namespace

TEST(SlideFramePreview, MarginZeroIsTheInnerColourEverywhereWithoutEdges)
{
    PreviewPicture picture(WindowColor);
    picture.resize(SlidePreview);
    DrawSlideFrame(picture, 0, Outer, Inner);
    const QImage &image = picture.image();
    ASSERT_EQ(image.size(), SlidePreview);
    for (const QPoint at : {QPoint(0, 0), QPoint(212, 0), QPoint(0, 180), QPoint(212, 180), QPoint(106, 90)})
        EXPECT_EQ(image.pixelColor(at), colourOf(Inner)) << at.x() << "," << at.y();
}

TEST(SlideFramePreview, MarginSixtyFiveLeavesAnInnerAreaOf83By51RaisedOutsideAndSunkInside)
{
    PreviewPicture picture(WindowColor);
    picture.resize(SlidePreview);
    DrawSlideFrame(picture, 65, Outer, Inner);
    const QImage &image = picture.image();
    // The inner area, its sunk edges included, spans 83 x 51 pixels from (65, 65).
    EXPECT_EQ(image.pixelColor(64, 90), colourOf(Outer));
    EXPECT_EQ(image.pixelColor(65, 90), colourOf(DarkEdge)) << "inner left edge";
    EXPECT_EQ(image.pixelColor(147, 90), colourOf(LightEdge)) << "inner right edge";
    EXPECT_EQ(image.pixelColor(148, 90), colourOf(Outer));
    EXPECT_EQ(image.pixelColor(100, 65), colourOf(DarkEdge)) << "inner top edge";
    EXPECT_EQ(image.pixelColor(100, 115), colourOf(LightEdge)) << "inner bottom edge";
    EXPECT_EQ(image.pixelColor(100, 116), colourOf(Outer));
    EXPECT_EQ(runFrom(image, 66, 90), 81) << "inner colour between the edges";
    EXPECT_EQ(runDownFrom(image, 100, 66), 49);
    EXPECT_EQ(image.pixelColor(100, 90), colourOf(Inner));
    // The picture's own edges: light top and left, dark right and bottom.
    EXPECT_EQ(image.pixelColor(100, 0), colourOf(LightEdge));
    EXPECT_EQ(image.pixelColor(0, 90), colourOf(LightEdge));
    EXPECT_EQ(image.pixelColor(212, 90), colourOf(DarkEdge));
    EXPECT_EQ(image.pixelColor(100, 180), colourOf(DarkEdge));
    EXPECT_EQ(image.pixelColor(1, 1), colourOf(Outer));
    EXPECT_EQ(image.pixelColor(211, 179), colourOf(Outer));
}

TEST(SlideFramePreview, NoColourShowsAsTheEditorsBackColour)
{
    PreviewPicture picture(WindowColor);
    picture.resize(SlidePreview);
    DrawSlideFrame(picture, 10, NoColor, Inner);
    EXPECT_EQ(picture.image().pixelColor(5, 90), colourOf(HostedEditor::EditorBackColor));
    EXPECT_EQ(picture.image().pixelColor(100, 90), colourOf(Inner));
    DrawSlideFrame(picture, 10, Outer, NoColor);
    EXPECT_EQ(picture.image().pixelColor(5, 90), colourOf(Outer));
    EXPECT_EQ(picture.image().pixelColor(100, 90), colourOf(HostedEditor::EditorBackColor));
}

TEST(GalleryBoxPreview, ARaisedBoxWithTheCaptionAtItsFootAndNoEdgesWithoutMargin)
{
    // The gallery preview: 2835 x 2295 twips.
    PreviewPicture picture(WindowColor);
    picture.resize(189, 153);
    constexpr Colour back = 0x00E0E0E0;
    constexpr Colour title = 0x00000080;
    DrawGalleryBox(picture, 10, back, title, QStringLiteral("Descrizione"));
    const QImage &image = picture.image();
    EXPECT_EQ(image.pixelColor(90, 0), colourOf(LightEdge));
    EXPECT_EQ(image.pixelColor(0, 70), colourOf(LightEdge));
    EXPECT_EQ(image.pixelColor(188, 70), colourOf(DarkEdge));
    EXPECT_EQ(image.pixelColor(90, 152), colourOf(DarkEdge));
    EXPECT_EQ(image.pixelColor(90, 70), colourOf(back));
    // The caption is in the title colour, in the lowest 20 pixels and about the middle.
    int left = image.width();
    int right = -1;
    int top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 0x60 && pixel.green() < 0x40 && pixel.blue() < 0x40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "the caption shows";
    EXPECT_GE(top, 153 - 20);
    EXPECT_NEAR((left + right) / 2.0, 94.5, 2.0);

    DrawGalleryBox(picture, 0, NoColor, title, QStringLiteral("Descrizione"));
    EXPECT_EQ(picture.image().pixelColor(90, 0), colourOf(HostedEditor::EditorBackColor)) << "no edges, no colour shows as the form";
    EXPECT_EQ(picture.image().pixelColor(188, 70), colourOf(HostedEditor::EditorBackColor));
}

TEST(GalleryBoxPreview, TheThumbnailIsInsetByOneAndAHalfTimesTheMargin)
{
    const QRect preview(365, 100, 189, 153);
    // Margin 0: the whole preview but the title's 16 pixels at its foot.
    EXPECT_EQ(ThumbnailBox(preview, 0), QRect(365, 100, 189, 137));
    // Margin 20: 30 pixels (450 twips) at the left, the top and the right;
    // the lower edge 46 pixels (690 twips) above the preview's.
    const QRect inset = ThumbnailBox(preview, 20);
    EXPECT_EQ(inset.left() - preview.left(), 30);
    EXPECT_EQ(inset.top() - preview.top(), 30);
    EXPECT_EQ(preview.right() - inset.right(), 30);
    EXPECT_EQ(preview.bottom() - inset.bottom(), 46);
}
