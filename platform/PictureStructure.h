#pragma once

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

class QIODevice;

// What a picture file's own structure tells of it, read from the lengths its
// blocks give of themselves and never from its pixels: how far a JPEG's
// header reaches, and the frames an animation holds.  Each walk reads the
// device (one that can seek) from its position on, a window at a time, and
// gives the position back.
namespace PictureStructure {

// The frames of a picture file together: how many, their pixels and their
// rows.
struct Frames
{
    qint64 count = 0;
    qint64 pixels = 0;
    qint64 rows = 0;

    void add(QSize size);
    // count frames of size each.
    static Frames of(qint64 count, QSize size);
};

// The most bytes a file holding these frames may take, what it tells of
// itself included: a walk that goes past it stops, as the file can only be
// damaged (a damaged GIF's data may run on through gigabytes of what
// follows it).
using MostBytes = std::function<qint64(const Frames &)>;

// Where a JPEG's header ends: after its scan header, the last of what a
// reader takes before the pixels.  0 when its markers break off first, or
// when it goes on past limit bytes.
qint64 jpegHeaderEnd(QIODevice &device, qint64 limit);

// The frames of a GIF whose screen is canvas, walked block by block to its
// trailer (or to what is no GIF), each as far as it lies on the screen;
// nothing when the walk passes what the frames seen so far may take.
std::optional<Frames> gifFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes);

// The frames of a PNG of canvas size: those its animation chunk announces
// before its first data, each as large as the canvas, with the still picture
// that may stand besides them; the one picture of a still PNG.  Nothing when
// what comes before the data passes what they may take.
std::optional<Frames> pngFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes);

// The canvas an extended WebP's header gives (an animation's among them);
// invalid for a simple WebP.
QSize webpCanvas(QIODevice &device);

// The frames of a WebP of canvas size: its animation's frames, each of its
// own size on the canvas, or its one picture; nothing when its chunks pass what the frames
// seen so far may take.
std::optional<Frames> webpFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes);

} // namespace PictureStructure
