/*
 * Draws buttons off screen with Button3D::render and checks single pixels of the pictures, mostly
 * starting from one common button that each test alters before rendering. The outer colour works
 * as a key: it marks what lies outside the shape, so several checks turn on where it may and may
 * not appear. One test covers only the setters and getters. The last one paints a sheet of many
 * combinations for the eye and checks just the picture sizes and that the file is saved.
 */
#include "Button3D.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const Colour Outer = RGBColour(255, 255, 255);

Button3D styledButton(int shape, int face)
{
    Button3D b;
    b.resize(120, 32);
    b.setTransparentColor(Outer);
    b.setBackColor(RGBColour(40, 90, 200));
    b.setBackOverColor(RGBColour(220, 120, 30));
    b.setShape(shape);
    b.setFace(face);
    b.setCaption(QStringLiteral("Pagina 1"));
    b.font().name = QStringLiteral("Tahoma");
    b.font().size = 9;
    b.font().bold = true;
    b.setFontColor(RGBColour(255, 255, 255));
    b.setFontOverColor(RGBColour(0, 0, 0));
    return b;
}

// The same colour as Outer in Qt's form; the two must change together.
QRgb outerRgb() { return qRgb(255, 255, 255); }

} // namespace

TEST(Button3D, PictureHasTheControlsSizeAndOuterColourOutsideTheShape)
{
    Button3D b = styledButton(Button3D::ShapeRounded, Button3D::FaceRaised);
    b.setCornerFactor(100);
    const QImage picture = b.render(Button3D::Normal);
    // Asserted first, because the pixel reads below are only valid in a picture of at least this
    // size.
    ASSERT_EQ(picture.size(), QSize(120, 32));
    // The mask drops the alpha byte, so only the colour is compared, whatever the opacity.
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, outerRgb() & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(119, 31) & 0xFFFFFF, outerRgb() & 0xFFFFFF);
    EXPECT_NE(picture.pixel(60, 4) & 0xFFFFFF, outerRgb() & 0xFFFFFF);
}

TEST(Button3D, NoPixelOfTheButtonHasTheOuterColour)
{
    // A glossy white highlight on a white page must not punch holes.
    Button3D b = styledButton(Button3D::ShapeRectangle, Button3D::FaceAqua);
    b.setBackColor(RGBColour(250, 250, 250));
    b.setGradientFactor(6);
    // The caption is white as well, so its pixels too must come out slightly off the outer colour.
    const QImage picture = b.render(Button3D::Normal);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_NE(picture.pixel(x, y) & 0xFFFFFF, outerRgb() & 0xFFFFFF) << x << "," << y;
}

TEST(Button3D, RoundedCornersShowNoFringeOfTheOuterColour)
{
    // A title picture on a red border colour: what is not transparent is the
    // button's own white face or its border's shades, never a reddish mix.
    Button3D b = styledButton(Button3D::ShapeRounded, Button3D::FaceFlat);
    b.setTransparentColor(RGBColour(255, 0, 0));
    b.setBackColor(RGBColour(255, 255, 255));
    b.setCaption(QString());
    b.setCornerFactor(85);
    const QImage picture = b.render(Button3D::Normal);
    int reddish = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor shown = picture.pixelColor(x, y);
            // An even mix of white and the red key, about (255, 128, 128), counts since 255 > 168;
            // greys never do, and a trace as faint as (255, 215, 215) is let through.
            if (shown != QColor(255, 0, 0) && shown.red() > shown.green() + 40)
                ++reddish;
        }
    }
    EXPECT_EQ(reddish, 0);
    // Without this, a shape that left its corners square would pass the count above.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0)) << "the corner itself is transparent";
}

TEST(Button3D, MouseOverDrawsTheOverColours)
{
    const Button3D b = styledButton(Button3D::ShapeRectangle, Button3D::FaceFlat);
    const QColor normal = b.render(Button3D::Normal).pixelColor(3, 3);
    const QColor over = b.render(Button3D::MouseOver).pixelColor(3, 3);
    EXPECT_EQ(normal, QColor(40, 90, 200));
    EXPECT_EQ(over, QColor(220, 120, 30));
}

TEST(Button3D, LightDecidesWhichSideIsBrighter)
{
    Button3D b = styledButton(Button3D::ShapeRectangle, Button3D::FaceRaised);
    // White letters at the sampled points would upset the comparison of brightness.
    b.setCaption(QString());
    auto brightness = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)); };
    b.setLight(Button3D::LightTop);
    QImage img = b.render(Button3D::Normal);
    // Rows 4 and 27 lie equally far from the top and bottom edges of the 32 rows.
    EXPECT_GT(brightness(img, 60, 4), brightness(img, 60, 27));
    b.setLight(Button3D::LightBottom);
    img = b.render(Button3D::Normal);
    EXPECT_LT(brightness(img, 60, 4), brightness(img, 60, 27));
    // Swapping turns the light round in the mouse-over picture only.
    b.setSwapColor(true);
    b.setBackOverColor(b.backColor());
    img = b.render(Button3D::MouseOver);
    // The light is still LightBottom, which made the lower side brighter in the normal picture;
    // here the order is reversed.
    EXPECT_GT(brightness(img, 60, 4), brightness(img, 60, 27));
}

TEST(Button3D, OutOfRangeValuesKeepTheSetting)
{
    Button3D b;
    b.setShape(Button3D::ShapeCircle);
    // The valid shape numbers have gaps: 2 is refused, while the sample sheet uses 1 and 3.
    b.setShape(2);
    b.setFace(Button3D::FaceGel);
    b.setFace(7);
    b.setBorder(Button3D::BorderSunken);
    b.setBorder(4);
    b.setLight(Button3D::LightRight);
    b.setLight(9);
    b.setCornerFactor(30);
    // Refused means ignored, not clamped: 30 must remain, not the nearest allowed value.
    b.setCornerFactor(0);
    b.setGradientFactor(3);
    b.setGradientFactor(7);
    b.setAlign(Button3D::AlignRight);
    b.setAlign(3);
    EXPECT_EQ(b.shape(), Button3D::ShapeCircle);
    EXPECT_EQ(b.face(), Button3D::FaceGel);
    EXPECT_EQ(b.border(), Button3D::BorderSunken);
    EXPECT_EQ(b.light(), Button3D::LightRight);
    EXPECT_EQ(b.cornerFactor(), 30);
    EXPECT_EQ(b.gradientFactor(), 3);
    EXPECT_EQ(b.align(), Button3D::AlignRight);
}

// A sheet of every shape in every look, both states, for a person to judge:
// written next to the test program (the build's bin folder) as button-sheet.png.
TEST(Button3D, SampleSheet)
{
    const int shapes[] = {0, 1, 1, 1, 4, 4, 4, 3, 10, 9, 16, 15};
    // Read in step with shapes, one entry a column, so both arrays need the same length; faces and
    // backs are paired likewise by row.
    const int corners[] = {0, 0, 2, 5, 0, 2, 7, 0, 0, 0, 0, 0};
    const int faces[] = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    const Colour backs[] = {RGBColour(40, 90, 200), RGBColour(200, 40, 40), RGBColour(60, 160, 70),
                            RGBColour(192, 192, 192), RGBColour(240, 180, 20), RGBColour(120, 40, 160),
                            RGBColour(0, 150, 170), RGBColour(30, 110, 220), RGBColour(255, 40, 160)};
    const int cellW = 130, cellH = 44;
    const int columns = int(std::size(shapes));
    // 12 columns and 9 faces in 2 states give 1570 x 802 pixels, with a margin of 5 on each side.
    QImage sheet(columns * cellW + 10, int(std::size(faces)) * 2 * cellH + 10, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until filled; white also makes the buttons' outer colour
    // vanish into the sheet.
    sheet.fill(QColor(255, 255, 255));
    QPainter p(&sheet);
    for (int f = 0; f < int(std::size(faces)); ++f) {
        for (int s = 0; s < columns; ++s) {
            Button3D b;
            const bool square = shapes[s] == 3 || shapes[s] >= 9;
            b.resize(square ? 60 : 120, square ? 40 : 30);
            b.setTransparentColor(Outer);
            b.setShape(shapes[s]);
            b.setCorners(corners[s]);
            b.setFace(faces[f]);
            // Border, light and caption effect follow the column, so each varies together with the
            // shape, not independently of it.
            b.setBorder(s % 4);
            b.setLight(s % 9);
            b.setCornerFactor(60);
            b.setBackColor(backs[f]);
            b.setBackOverColor(RGBColour(250, 200, 60));
            b.setSwapColor(true);
            b.setCaption(square ? QStringLiteral("Home") : QStringLiteral("Pagina %1").arg(s + 1));
            b.font().name = QStringLiteral("Tahoma");
            b.font().size = 9;
            b.font().bold = true;
            // The first test is on a face number, the other two are on row indexes, whose back
            // colours are the light grey and the yellow; reordering the rows means revising them.
            b.setFontColor(faces[f] == 2 || f == 3 || f == 4 ? RGBColour(0, 0, 0) : RGBColour(255, 255, 255));
            b.setFontOverColor(faces[f] == Button3D::FaceNeon ? RGBColour(255, 255, 255) : RGBColour(60, 0, 0));
            b.setCaptionEffect(s % 4);
            for (int state = 0; state < 2; ++state) {
                const QImage img = b.render(static_cast<Button3D::State>(state));
                ASSERT_EQ(img.size(), b.size());
                // Each face takes two rows, normal above mouse-over: f = 2, state = 1, s = 3 lands
                // at x = 395, y = 225.
                p.drawImage(5 + s * cellW, 5 + (2 * f + state) * cellH, img);
            }
        }
    }
    p.end();
    EXPECT_TRUE(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/button-sheet.png")));
}
