/*
 * Encodes small pictures as GIF and decodes them again with Qt's reader, so that writer and reader
 * cannot share a mistake. Pictures with few colours must come back exactly, with transparency
 * given by a colour or by the alpha channel. Pictures with more colours than a GIF palette holds
 * are measured by gifError and need only stay within limits. The last test covers empty pictures
 * and saving to disk.
 */
#include "AppError.h"
#include "GifWriter.h"

#include "TestEnvironment.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

// Decodes with Qt's own GIF reader, not with ours.
QImage decode(const QByteArray &gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    // A format with alpha, since the tests read transparency through qAlpha.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(GifWriter, TransparentColourBecomesTransparentAndOthersStayExact)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // Twenty columns with green from 80 to 232 make 20 colours; with the background and the single
    // near-blue pixel that is 22, well within the 256 of a GIF palette, so exact colours can be
    // demanded.
    for (int x = 10; x < 30; ++x)
        for (int y = 5; y < 15; ++y)
            image.setPixel(x, y, qRgb(200, x * 8, 50));
    // One step of blue away from the transparent colour must stay visible.
    image.setPixel(0, 19, qRgb(10, 20, 31));

    const QImage back = decode(GifWriter::encode(image, qRgb(10, 20, 30)));
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(39, 19)), 0);
    EXPECT_EQ(back.pixel(0, 19), qRgb(10, 20, 31));
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(back.pixel(x, 10), qRgb(200, x * 8, 50)) << x;
}

TEST(GifWriter, HalfTransparentPixelsAreTransparentWithoutAColour)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // A GIF pixel is either transparent or opaque: alpha 100 lies below half of 255 and
    // disappears, while 200 lies above and comes back as 255.
    image.setPixel(2, 0, qRgba(0, 255, 0, 100));
    image.setPixel(3, 0, qRgba(0, 0, 255, 200));
    const QImage back = decode(GifWriter::encode(image));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(3, 0)), 255);
}

// Mean and worst channel difference between a picture and its GIF, decoded.
static std::pair<double, int> gifError(const QImage &image)
{
    const QImage back = decode(GifWriter::encode(image));
    EXPECT_EQ(back.size(), image.size());
    double total = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            // The error of a pixel is its largest channel difference: 2, 5 and 1 count as 5. The
            // mean returned is taken over pixels, not over channels.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            total += d;
            worst = std::max(worst, d);
        }
    return {total / (image.width() * image.height()), worst};
}

TEST(GifWriter, GradientsKeepCloseToTheirColours)
{
    // A button face: a colour ramp lit from one corner, thousands of colours.
    QImage face(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            // Runs from 0 at the top left to about 0.99 at the bottom right, which takes the
            // colour from (30, 80, 200) to (227, 227, 240).
            const double t = (x / 300.0 + y / 40.0) / 2;
            face.setPixel(x, y, qRgb(int(30 + 200 * t), int(80 + 150 * t), int(200 + 50 * t) - y / 4));
        }
    const auto [faceMean, faceWorst] = gifError(face);
    EXPECT_LT(faceMean, 1.0);
    EXPECT_LE(faceWorst, 4);

    // The worst case: colours spread through the whole cube.
    QImage cube(256, 64, QImage::Format_RGB32);
    // Red follows x and blue follows y, so all 16384 pixels differ in colour while a palette has
    // at most 256 entries. The limits below are therefore wider than for the button face.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            cube.setPixel(x, y, qRgb(x, 255 - x / 2, y * 4));
    const auto [cubeMean, cubeWorst] = gifError(cube);
    EXPECT_LT(cubeMean, 6.0);
    EXPECT_LE(cubeWorst, 24);
}

TEST(GifWriter, RefusesEmptyPicturesAndUnwritablePaths)
{
    EXPECT_THROW(GifWriter::encode(QImage()), AppError);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    TestFolder folder;
    // The folder "missing" was not made, and save must throw rather than return as if the picture
    // had been written.
    EXPECT_THROW(GifWriter::save(image, folder.file(QStringLiteral("missing/x.gif"))), AppError);
    GifWriter::save(image, folder.file(QStringLiteral("x.gif")));
    EXPECT_TRUE(folder.read(QStringLiteral("x.gif")).startsWith("GIF89a"));
}
