#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

class QIODevice;

// What a picture file's own structure tells of it, read from the lengths its
// blocks give of themselves and never from its pixels: how far a JPEG's
// header reaches, the frames an animation holds, and where the picture ends.
// Each walk reads the device (one that can seek) from its position on, a
// window at a time, and gives the position back; start, where given, is what
// was already read from that position, so that a walk within it reads
// nothing more.  Offsets are counted from that position.
namespace PictureStructure {

// The frames of a picture file together: how many, their pixels and their
// rows.
struct Frames
{
    qint64 count = 0;
    qint64 pixels = 0;
    qint64 rows = 0;

    void add(QSize size);
    void add(const Frames &frames);
    // count frames of size each.
    static Frames of(qint64 count, QSize size);
};

// What a walk found: the frames a file holds and, where its structure tells,
// the offset after its last byte.  What lies beyond that is none of the
// picture's: no reader looks at it.
struct Extent
{
    Frames frames;
    std::optional<qint64> end;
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

// Where the JPEG whose first bytes are start ends: after the marker that
// closes its image, when start reaches it.
std::optional<qint64> jpegEnd(const QByteArray &start);

// The frames of a GIF whose screen is canvas, walked block by block, each
// as far as it lies on the screen, and its end: its trailer, or where what
// follows is no GIF.  Nothing when the walk passes what the frames seen so
// far may take.
std::optional<Extent> gifExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                const MostBytes &mostBytes);

// The frames of a PNG of canvas size, walked chunk by chunk: its picture and
// the animation frames whose control chunks are there, each of its own size
// on the canvas (never what its animation chunk announces), and its end:
// its end chunk, or where what follows is no chunk.  Nothing when the walk
// passes what the frames seen so far may take.
std::optional<Extent> pngExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                const MostBytes &mostBytes);

// The canvas an extended WebP's header gives (an animation's among them);
// invalid for a simple WebP.
QSize webpCanvas(QIODevice &device);

// The frames of a WebP of canvas size: its animation's frames, each of its
// own size on the canvas, or its one picture; and its end: where its RIFF
// header says, or where what follows is no chunk.  Nothing when its chunks
// pass what the frames seen so far may take.
std::optional<Extent> webpExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                 const MostBytes &mostBytes);

// The icons of a Windows icon or cursor file: those its directory lists that
// are there (their bytes in the file, after the directory, beginning as an
// icon's picture does), each counted as large as an icon may be, largest;
// and where the last ends, each believed as long as it says up to
// iconBytes, the most one icon may take.  Its pictures follow one another
// after the directory: one that starts more than roomBetween bytes after
// the end of those that lie before it, and any after it, are none of the
// file's and are not read.
Extent iconExtent(QIODevice &device, const QByteArray &start, QSize largest, qint64 iconBytes,
                  qint64 roomBetween);

// Whether start begins a Windows animated cursor: a RIFF file of icons.
bool isAnimatedCursor(const QByteArray &start);
// The icons of every frame of a Windows animated cursor, as iconExtent
// counts them, and its end: where its RIFF header says, or where what
// follows is no chunk.  Nothing when its chunks pass what the icons seen so
// far may take.
std::optional<Extent> animatedCursorExtent(QIODevice &device, const QByteArray &start, QSize largest,
                                           qint64 iconBytes, qint64 roomBetween, const MostBytes &mostBytes);

// Where the pixels of the BMP whose first bytes are start end, with a colour
// profile of its own that may follow them; nothing for compressed pixels
// whose length its header leaves open.
std::optional<qint64> bmpEnd(const QByteArray &start);

// Where the PBM, PGM or PPM whose first bytes are start ends: after its
// pixels, counted from its header in the binary forms, and in the plain
// (text) forms as far as start reaches, or where what follows is no number.
std::optional<qint64> netpbmEnd(const QByteArray &start);

// Where a picture written as C source (XBM, XPM) whose first bytes are
// start ends: after the brace that closes its data and the semicolon after
// it, when start reaches them.
std::optional<qint64> sourceEnd(const QByteArray &start);

} // namespace PictureStructure
