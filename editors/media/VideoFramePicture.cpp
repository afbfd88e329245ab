/*
 * Turns a decoded video frame into a QImage on the processor. of() maps the frame's memory,
 * converted() chooses the path by pixel format, and the result must own its pixels because the
 * memory is unmapped straight after. The 4:2:0 formats are computed pixel by pixel into a new
 * image; packed ones are copied whole. A null image from converted() sends of() back to Qt's
 * toImage().
 */
#include "VideoFramePicture.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>

namespace VideoFramePicture {

namespace {

// The luma and chroma weights of a colour space, for video-range samples.
struct Weights
{
    double red;   // V to red
    double greenU;
    double greenV;
    double blue;  // U to blue
};

Weights weightsOf(QVideoFrameFormat::ColorSpace space)
{
    if (space == QVideoFrameFormat::ColorSpace_BT709)
        return {1.793, 0.213, 0.533, 2.112};
    // Any space but BT.709, an undefined one included, gets the BT.601 weights.
    return {1.596, 0.392, 0.813, 2.017};
}

uchar clamped(double value)
{
    // Adding 0.5 rounds before the cast cuts the fraction: 254.6 gives 255. Overshoots are then
    // cut to 0 or 255.
    return uchar(std::clamp(int(value + 0.5), 0, 255));
}

// Y, U and V samples of one pixel to its colour.
QRgb colourOf(int y, int u, int v, const Weights &w, bool fullRange)
{
    // Video-range luma runs from 16 to 235, so white is 1.164 * (235 - 16) = 254.9, which rounds
    // to 255.
    const double luma = fullRange ? y : 1.164 * (y - 16);
    const double cb = u - 128;
    const double cr = v - 128;
    return qRgb(clamped(luma + w.red * cr), clamped(luma - w.greenU * cb - w.greenV * cr), clamped(luma + w.blue * cb));
}

// Where the chroma samples of a pixel lie: planes and steps.
struct ChromaLayout
{
    int uPlane;
    int vPlane;
    int uOffset; // within an interleaved pair
    int vOffset;
    int step;    // bytes from one chroma sample to the next
};

QImage fromYuv420(const QVideoFrame &frame, const ChromaLayout &layout)
{
    const QVideoFrameFormat format = frame.surfaceFormat();
    const Weights weights = weightsOf(format.colorSpace());
    const bool fullRange = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    QImage picture(frame.width(), frame.height(), QImage::Format_RGB32);
    const uchar *luma = frame.bits(0);
    const uchar *uPlane = frame.bits(layout.uPlane);
    const uchar *vPlane = frame.bits(layout.vPlane);
    for (int row = 0; row < frame.height(); ++row) {
        const uchar *y = luma + row * frame.bytesPerLine(0);
        // Two rows share one chroma row: rows 4 and 5 both read chroma row 2.
        const uchar *u = uPlane + (row / 2) * frame.bytesPerLine(layout.uPlane) + layout.uOffset;
        const uchar *v = vPlane + (row / 2) * frame.bytesPerLine(layout.vPlane) + layout.vOffset;
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(row));
        for (int column = 0; column < frame.width(); ++column) {
            // With NV12's step of 2, columns 6 and 7 both give 6: U is byte 6 of the row and V,
            // one further, byte 7.
            const int pair = (column / 2) * layout.step;
            out[column] = colourOf(y[column], u[pair], v[pair], weights, fullRange);
        }
    }
    return picture;
}

QImage converted(const QVideoFrame &frame)
{
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
        return fromYuv420(frame, {1, 2, 0, 0, 1});
    case QVideoFrameFormat::Format_YV12:
        return fromYuv420(frame, {2, 1, 0, 0, 1});
    case QVideoFrameFormat::Format_NV12:
        return fromYuv420(frame, {1, 1, 0, 1, 2});
    case QVideoFrameFormat::Format_NV21:
        return fromYuv420(frame, {1, 1, 1, 0, 2});
    default:
        break;
    }
    const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(frame.pixelFormat());
    if (packed == QImage::Format_Invalid)
        return {};
    // The QImage only wraps the mapped memory; copy() gives it pixels that outlive unmap().
    return QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), packed).copy();
}

} // namespace

QImage of(const QVideoFrame &frame)
{
    // map() is not const, so it is called on a second handle to the same frame.
    QVideoFrame mapped = frame;
    if (mapped.handleType() != QVideoFrame::NoHandle || !mapped.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    QImage picture = converted(mapped);
    mapped.unmap();
    return picture.isNull() ? frame.toImage() : picture;
}

} // namespace VideoFramePicture
