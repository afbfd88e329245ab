#include "PictureStructure.h"

#include "Numeric.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

// The bytes of a device at offsets from where it stood, read a window at a
// time: a walk that goes on through a file reads it once, one that jumps
// from header to header reads around each.  The device's position is given
// back at the end.
class Walk
{
public:
    explicit Walk(QIODevice &device) : m_device(device), m_start(device.pos()), m_size(device.size() - m_start) {}
    ~Walk() { m_device.seek(m_start); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // The byte at offset; -1 past the end.
    int byte(qint64 offset)
    {
        if (!holds(offset, 1))
            return -1;
        return uchar(m_window.at(offset - m_windowOffset));
    }

    // count bytes at offset, fewer at the end.
    QByteArray bytes(qint64 offset, int count)
    {
        if (offset < 0 || offset >= m_size)
            return {};
        holds(offset, count);
        return m_window.mid(offset - m_windowOffset, count);
    }

private:
    static constexpr qint64 WindowBytes = 64 * 1024;

    // Whether count bytes from offset are in the window, reading the window
    // that starts there when they are not.
    bool holds(qint64 offset, int count)
    {
        if (offset < 0 || offset >= m_size)
            return false;
        const qint64 inWindow = offset - m_windowOffset;
        if (inWindow >= 0 && inWindow + count <= m_window.size())
            return true;
        m_windowOffset = offset;
        m_window.clear();
        if (m_device.seek(m_start + offset))
            m_window = m_device.read(std::max<qint64>(WindowBytes, count));
        return count <= m_window.size();
    }

    QIODevice &m_device;
    const qint64 m_start;
    const qint64 m_size;
    QByteArray m_window;
    qint64 m_windowOffset = 0;
};

// A frame as far as it lies on the canvas: what stands outside is never
// shown, and a real encoder writes none.
QSize onCanvas(QSize frame, QSize canvas)
{
    return canvas.isEmpty() ? frame : frame.boundedTo(canvas);
}

quint16 littleEndian16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 littleEndian24(const QByteArray &bytes, int at)
{
    return uchar(bytes[at]) | uchar(bytes[at + 1]) << 8 | quint32(uchar(bytes[at + 2])) << 16;
}

quint32 littleEndian32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// --- JPEG

constexpr int JpegMarkerStart = 0xFF;
constexpr int JpegStartOfImage = 0xD8;
constexpr int JpegEndOfImage = 0xD9;
constexpr int JpegStartOfScan = 0xDA;

// Markers that stand alone, without a length: the restart markers and TEM.
bool standsAlone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// --- GIF

constexpr int GifScreenBytes = 13;
constexpr int GifScreenFlags = 10;
constexpr int GifImageDescriptorBytes = 9;
constexpr int GifImageFlags = 8;
constexpr int GifImageSeparator = ',';
constexpr int GifExtensionIntroducer = '!';

// The bytes of the colour table whose presence and size flags tell.
qint64 gifColourTable(int flags)
{
    return (flags & 0x80) ? qint64(3) << ((flags & 0x07) + 1) : 0;
}

// The offset after the data sub-blocks that start at offset, each its
// length byte and that many bytes, up to the empty one; nothing when they
// pass limit; the end of the file when they run into it.
std::optional<qint64> afterSubBlocks(Walk &walk, qint64 offset, qint64 limit)
{
    for (;;) {
        if (offset > limit)
            return std::nullopt;
        const int length = walk.byte(offset);
        if (length < 0)
            return offset;
        offset += 1 + length;
        if (length == 0)
            return offset;
    }
}

// --- PNG

constexpr int PngSignatureBytes = 8;
// Length, type and the CRC after the data.
constexpr int PngChunkFrameBytes = 12;

// --- WebP

// "RIFF" and the length of what follows, then "WEBP".
constexpr int WebpRiffHeaderBytes = 8;
constexpr int WebpHeaderBytes = 12;
constexpr int WebpChunkHeaderBytes = 8;
// An extended WebP's first chunk holds its flags, then its canvas's size
// less one (width, height), three bytes each.
constexpr int WebpCanvasWidthAt = WebpHeaderBytes + WebpChunkHeaderBytes + 4;
constexpr int WebpCanvasHeightAt = WebpCanvasWidthAt + 3;
// An animation frame begins with its place (x, y), its size less one
// (width, height) and its duration, three bytes each.
constexpr int WebpFrameWidthAt = WebpChunkHeaderBytes + 6;
constexpr int WebpFrameHeightAt = WebpChunkHeaderBytes + 9;

} // namespace

namespace PictureStructure {

void Frames::add(QSize size)
{
    ++count;
    pixels = Numeric::saturatedSum(pixels, qint64(size.width()) * size.height());
    rows = Numeric::saturatedSum(rows, size.height());
}

Frames Frames::of(qint64 count, QSize size)
{
    return {count, Numeric::saturatedProduct(count, qint64(size.width()) * size.height()),
            Numeric::saturatedProduct(count, size.height())};
}

qint64 jpegHeaderEnd(QIODevice &device, qint64 limit)
{
    Walk walk(device);
    if (walk.byte(0) != JpegMarkerStart || walk.byte(1) != JpegStartOfImage)
        return 0;
    qint64 offset = 2;
    for (;;) {
        if (walk.byte(offset) != JpegMarkerStart)
            return 0;
        // Any number of fill bytes may stand before a marker.
        while (offset <= limit && walk.byte(offset) == JpegMarkerStart)
            ++offset;
        if (offset > limit)
            return 0;
        const int marker = walk.byte(offset++);
        if (standsAlone(marker))
            continue;
        if (marker <= 0 || marker == JpegStartOfImage || marker == JpegEndOfImage)
            return 0;
        const QByteArray length = walk.bytes(offset, 2);
        if (length.size() < 2)
            return 0;
        const int segment = uchar(length[0]) << 8 | uchar(length[1]);
        if (segment < 2)
            return 0;
        offset += segment;
        if (offset > limit)
            return 0;
        if (marker == JpegStartOfScan)
            return offset;
    }
}

std::optional<Frames> gifFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes)
{
    Walk walk(device);
    Frames frames;
    qint64 offset = GifScreenBytes + gifColourTable(walk.byte(GifScreenFlags));
    for (;;) {
        const int introducer = walk.byte(offset);
        if (introducer == GifImageSeparator) {
            const QByteArray image = walk.bytes(offset + 1, GifImageDescriptorBytes);
            if (image.size() < GifImageDescriptorBytes)
                return frames;
            frames.add(onCanvas(QSize(littleEndian16(image, 4), littleEndian16(image, 6)), canvas));
            // The descriptor, its colour table and the LZW code size.
            offset += 1 + GifImageDescriptorBytes + gifColourTable(uchar(image[GifImageFlags])) + 1;
        } else if (introducer == GifExtensionIntroducer) {
            offset += 2;
        } else {
            // The trailer, or what is no GIF: the rest is not of its frames.
            return frames;
        }
        const std::optional<qint64> after = afterSubBlocks(walk, offset, mostBytes(frames));
        if (!after)
            return std::nullopt;
        offset = *after;
    }
}

std::optional<Frames> pngFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes)
{
    Walk walk(device);
    Frames frames = Frames::of(1, canvas);
    qint64 offset = PngSignatureBytes;
    for (;;) {
        if (offset > mostBytes(frames))
            return std::nullopt;
        // The chunk's length, its type and the first field of its data.
        const QByteArray chunk = walk.bytes(offset, PngChunkFrameBytes);
        if (chunk.size() < PngChunkFrameBytes)
            return frames;
        const QByteArray type = chunk.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return frames;
        if (type == "acTL")
            frames = Frames::of(qint64(bigEndian32(chunk, 8)) + 1, canvas);
        offset += PngChunkFrameBytes + bigEndian32(chunk, 0);
    }
}

QSize webpCanvas(QIODevice &device)
{
    Walk walk(device);
    const QByteArray header = walk.bytes(0, WebpCanvasHeightAt + 3);
    if (header.size() < WebpCanvasHeightAt + 3 || header.mid(WebpHeaderBytes, 4) != "VP8X")
        return {};
    return {int(littleEndian24(header, WebpCanvasWidthAt)) + 1, int(littleEndian24(header, WebpCanvasHeightAt)) + 1};
}

std::optional<Frames> webpFrames(QIODevice &device, QSize canvas, const MostBytes &mostBytes)
{
    Walk walk(device);
    // Its chunks end where its RIFF header says; what follows is not its own.
    const QByteArray riff = walk.bytes(0, WebpHeaderBytes);
    if (riff.size() < WebpHeaderBytes)
        return Frames::of(1, canvas);
    const qint64 end = WebpRiffHeaderBytes + littleEndian32(riff, 4);
    const Frames still = Frames::of(1, canvas);
    Frames animation;
    qint64 offset = WebpHeaderBytes;
    for (;;) {
        const Frames &seen = animation.count > 0 ? animation : still;
        if (offset > mostBytes(seen))
            return std::nullopt;
        // The chunk's name and length, and an animation frame's own fields.
        const QByteArray chunk = offset < end ? walk.bytes(offset, WebpFrameHeightAt + 3) : QByteArray();
        if (chunk.size() < WebpChunkHeaderBytes)
            return seen;
        const quint32 length = littleEndian32(chunk, 4);
        if (chunk.startsWith("ANMF") && chunk.size() >= WebpFrameHeightAt + 3)
            animation.add(onCanvas(QSize(int(littleEndian24(chunk, WebpFrameWidthAt)) + 1,
                                         int(littleEndian24(chunk, WebpFrameHeightAt)) + 1),
                                   canvas));
        // Chunks keep an even length.
        offset += WebpChunkHeaderBytes + length + (length & 1);
    }
}

} // namespace PictureStructure
