#include "PictureStructure.h"

#include "Numeric.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The bytes of a device at offsets from where it stood, read a window at a
// time: a walk that goes on through a file reads it once, one that jumps
// from header to header reads around each.  The bytes already read from
// there (start) are kept beside the window.  The device's position is
// given back at the end.
class Walk
{
public:
    explicit Walk(QIODevice &device, const QByteArray &start = QByteArray())
        : m_device(device)
        , m_start(device.pos())
        , m_size(device.size() - m_start)
        , m_known(start)
    {
    }
    ~Walk() { m_device.seek(m_start); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // The bytes from the walk's start to the end of the device.
    qint64 size() const { return m_size; }
    // offset, or the end of the device where it lies beyond.
    qint64 within(qint64 offset) const { return std::min(offset, m_size); }

    // The byte at offset; -1 past the end.
    int byte(qint64 offset)
    {
        if (offset < 0 || offset >= m_size)
            return -1;
        qint64 at = 0;
        const QByteArray &buffer = holding(offset, 1, at);
        return at < buffer.size() ? uchar(buffer.at(at)) : -1;
    }

    // count bytes at offset, fewer at the end.
    QByteArray bytes(qint64 offset, int count)
    {
        if (offset < 0 || offset >= m_size)
            return {};
        qint64 at = 0;
        return holding(offset, count, at).mid(at, count);
    }

    // Whether count bytes at offset are known without reading more.
    bool knows(qint64 offset, int count) const
    {
        const qint64 inWindow = offset - m_windowOffset;
        return offset + count <= m_known.size() || (inWindow >= 0 && inWindow + count <= m_window.size());
    }

    // count bytes at offset, read alone where they are not known, the
    // window left where it was: a look at a place the walk does not go on
    // from.
    QByteArray glance(qint64 offset, int count)
    {
        if (knows(offset, count) || offset < 0 || offset >= m_size)
            return bytes(offset, count);
        if (!m_device.seek(m_start + offset))
            return {};
        return m_device.read(count);
    }

private:
    static constexpr qint64 WindowBytes = 64 * 1024;

    // The bytes, known or the window, that hold count bytes from offset
    // (fewer at the end), and where they stand in it (at); the window
    // that starts there is read when no bytes hold them.
    const QByteArray &holding(qint64 offset, int count, qint64 &at)
    {
        if (offset + count <= m_known.size()) {
            at = offset;
            return m_known;
        }
        const qint64 inWindow = offset - m_windowOffset;
        if (inWindow < 0 || inWindow + count > m_window.size()) {
            m_windowOffset = offset;
            m_window.clear();
            if (m_device.seek(m_start + offset))
                m_window = m_device.read(std::max<qint64>(WindowBytes, count));
        }
        at = offset - m_windowOffset;
        return m_window;
    }

    QIODevice &m_device;
    const qint64 m_start;
    const qint64 m_size;
    const QByteArray m_known;
    QByteArray m_window;
    qint64 m_windowOffset = 0;
};

// A frame as far as it lies on the canvas: what stands outside is never
// shown, and a real encoder writes none.
QSize onCanvas(QSize frame, QSize canvas)
{
    return canvas.isEmpty() ? frame : frame.boundedTo(canvas);
}

// A side a file gives as 32 bits, as far as a picture's side goes.
int side(quint32 value)
{
    return int(std::min<quint32>(value, INT_MAX));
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

// Whether name is a chunk's name in a RIFF file (WebP, animated cursors):
// four printable characters.  Anything else is not a chunk: the file's own
// chunks have ended there.
bool isRiffChunkName(const QByteArray &name)
{
    return name.size() == 4 && std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// A RIFF file's header: "RIFF", the length of what follows, and the form.
constexpr int RiffHeaderBytes = 12;
constexpr int RiffLengthBytes = 8;
constexpr int RiffChunkHeaderBytes = 8;

// Where the chunk at offset, of length, ends: chunks keep an even length.
qint64 afterRiffChunk(qint64 offset, quint32 length)
{
    return offset + RiffChunkHeaderBytes + length + (length & 1);
}

// --- JPEG

constexpr int JpegMarkerStart = 0xFF;
constexpr int JpegStartOfImage = 0xD8;
constexpr int JpegEndOfImage = 0xD9;
constexpr int JpegStartOfScan = 0xDA;
constexpr int JpegStuffedZero = 0x00;

// Markers that stand alone, without a length: the restart markers and TEM.
bool standsAlone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Where the marker after a scan's data from offset on begins: the first
// 0xFF that is no stuffed byte of the data and no restart marker.  0 when
// none comes before limit.
qint64 afterScanData(Walk &walk, qint64 offset, qint64 limit)
{
    for (; offset < limit; ++offset) {
        if (walk.byte(offset) != JpegMarkerStart)
            continue;
        const int next = walk.byte(offset + 1);
        if (next < 0)
            return 0;
        if (next != JpegStuffedZero && next != JpegMarkerStart && !standsAlone(next))
            return offset;
    }
    return 0;
}

// Where a walk through a JPEG's markers from its start, each segment passed
// by its length, ends: after its scan header, the last of what a reader
// takes before the pixels; or, through its scans' data, after the marker
// that closes its image.  0 when its markers break off first, or when they
// go on past limit.
qint64 afterJpegMarkers(Walk &walk, qint64 limit, bool throughTheScans)
{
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
        if (marker == JpegEndOfImage && throughTheScans)
            return offset;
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
        if (marker != JpegStartOfScan)
            continue;
        if (!throughTheScans)
            return offset;
        // The data run on to the next marker: another table or scan of a
        // progressive JPEG, or the end.
        offset = afterScanData(walk, offset, limit);
        if (offset == 0)
            return 0;
    }
}

// --- GIF

constexpr int GifScreenBytes = 13;
constexpr int GifScreenFlags = 10;
constexpr int GifImageDescriptorBytes = 9;
constexpr int GifImageFlags = 8;
constexpr int GifImageSeparator = ',';
constexpr int GifExtensionIntroducer = '!';
constexpr int GifTrailer = ';';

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
constexpr int PngChunkHeaderBytes = 8;
// Length, type and the CRC after the data.
constexpr int PngChunkFrameBytes = 12;
// An animation frame's control chunk: its sequence number, then its width
// and height.
constexpr int PngFrameWidthAt = PngChunkHeaderBytes + 4;
constexpr int PngFrameHeightAt = PngChunkHeaderBytes + 8;

// A chunk's type: four letters.
bool isPngChunkType(const QByteArray &type)
{
    return std::all_of(type.begin(), type.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// --- WebP

constexpr int WebpHeaderBytes = RiffHeaderBytes;
// An extended WebP's first chunk holds its flags, then its canvas's size
// less one (width, height), three bytes each.
constexpr int WebpCanvasWidthAt = WebpHeaderBytes + RiffChunkHeaderBytes + 4;
constexpr int WebpCanvasHeightAt = WebpCanvasWidthAt + 3;
// An animation frame begins with its place (x, y), its size less one
// (width, height) and its duration, three bytes each.
constexpr int WebpFrameWidthAt = RiffChunkHeaderBytes + 6;
constexpr int WebpFrameHeightAt = RiffChunkHeaderBytes + 9;

// --- Windows icons, cursors and animated cursors

// Reserved (0), type (1 icon, 2 cursor) and the count of the directory's
// entries, then the entries: width, height, colours, reserved, two fields
// of two bytes, the picture's length and its offset.
constexpr int IconHeaderBytes = 6;
constexpr int IconCountAt = 4;
constexpr int IconEntryBytes = 16;
constexpr int IconEntryLengthAt = 8;
constexpr int IconEntryOffsetAt = 12;

// Whether picture begins as an icon's picture does: a bitmap's header, by
// its length (core, info, and the later ones), or a PNG's signature.
bool beginsAsIconPicture(const QByteArray &picture)
{
    if (picture.startsWith("\x89PNG"))
        return true;
    if (picture.size() < 4)
        return false;
    const quint32 header = littleEndian32(picture, 0);
    return header == 12 || header == 40 || header == 52 || header == 56 || header == 108 || header == 124;
}

// An icon file holds a few dozen pictures at most: the places its
// directory's entries point at beyond what a walk knows are looked at up to
// this many, and the rest are none of the file's.
constexpr int MostIconsLookedFor = 256;

// Where an icon file's directory says a picture lies, and its length.
struct IconPlace
{
    qint64 picture;
    qint64 length;
};

// The places of the pictures that the listed entries of the directory at
// offset at give, those between the directory's end and limit, in the order
// they lie in the file.
std::vector<IconPlace> listedPlaces(Walk &walk, qint64 at, int listed, qint64 directoryEnd, qint64 limit)
{
    std::vector<IconPlace> places;
    for (int entry = 0; entry < listed; ++entry) {
        const QByteArray fields = walk.bytes(at + IconHeaderBytes + qint64(IconEntryBytes) * entry, IconEntryBytes);
        if (fields.size() < IconEntryBytes)
            break;
        const qint64 length = littleEndian32(fields, IconEntryLengthAt);
        const qint64 picture = at + littleEndian32(fields, IconEntryOffsetAt);
        if (length != 0 && picture >= directoryEnd && picture < limit)
            places.push_back({picture, length});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const IconPlace &a, const IconPlace &b) { return a.picture < b.picture; });
    return places;
}

// The icons of the icon file at offset at of walk, which may reach no
// further than limit, as iconExtent tells them.  Its pictures are taken in
// the order they lie in the file, each place looked at once however many
// entries list it.
PictureStructure::Extent iconsAt(Walk &walk, qint64 at, qint64 limit, QSize largest, qint64 iconBytes,
                                 qint64 roomBetween)
{
    PictureStructure::Extent icons{{}, at};
    const QByteArray header = walk.bytes(at, IconHeaderBytes);
    if (header.size() < IconHeaderBytes)
        return {{}, limit};
    const int listed = littleEndian16(header, IconCountAt);
    const qint64 directoryEnd = at + IconHeaderBytes + qint64(IconEntryBytes) * listed;
    qint64 end = std::min(directoryEnd, limit);
    int lookedFor = 0;
    qint64 lookedAt = -1;
    bool isPicture = false;
    for (const IconPlace &place : listedPlaces(walk, at, listed, directoryEnd, limit)) {
        // Every program writes an icon's pictures one after another after
        // its directory: a place further from the end of those before it
        // lies past what the icons could need, and so do those after it.
        // None is the file's, and none is read.
        if (place.picture > end + roomBetween)
            break;
        if (place.picture != lookedAt) {
            if (!walk.knows(place.picture, 4) && ++lookedFor > MostIconsLookedFor)
                break;
            lookedAt = place.picture;
            isPicture = beginsAsIconPicture(walk.glance(place.picture, 4));
        }
        if (!isPicture)
            continue;
        icons.frames.add(largest);
        end = std::max(end, std::min({place.picture + place.length, place.picture + iconBytes, limit}));
    }
    icons.end = end;
    return icons;
}

constexpr int AnimatedCursorListTypeBytes = 4;

// --- BMP

constexpr int BmpFileHeaderBytes = 14;
constexpr int BmpPixelsAt = 10;
constexpr int BmpCoreHeaderBytes = 12;
constexpr int BmpInfoHeaderBytes = 40;
constexpr int BmpV5HeaderBytes = 124;
// The kinds of pixel data: uncompressed, run lengths of 8 and 4 bits, and
// uncompressed with masks (two forms).
constexpr quint32 BmpUncompressed = 0;
constexpr quint32 BmpRunLength8 = 1;
constexpr quint32 BmpRunLength4 = 2;
constexpr quint32 BmpBitFields = 3;
constexpr quint32 BmpAlphaBitFields = 6;
// A version 5 header's colour space when it carries a profile of its own
// ("MBED"), and where that profile stands, from the header's start.
constexpr quint32 BmpEmbeddedProfile = 0x4D424544;
constexpr int BmpColourSpaceAt = BmpFileHeaderBytes + 56;
constexpr int BmpProfileAt = BmpFileHeaderBytes + 112;
constexpr int BmpProfileLengthAt = BmpFileHeaderBytes + 116;

// What the header at the start of a BMP tells of its pixels.
struct BmpPixels
{
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = BmpUncompressed;
    qint64 length = 0;
};

std::optional<BmpPixels> bmpPixels(const QByteArray &start)
{
    if (start.size() < BmpFileHeaderBytes + BmpCoreHeaderBytes || !start.startsWith("BM"))
        return std::nullopt;
    const quint32 header = littleEndian32(start, BmpFileHeaderBytes);
    if (header == BmpCoreHeaderBytes)
        return BmpPixels{littleEndian16(start, 18), littleEndian16(start, 20), littleEndian16(start, 24)};
    if (header < BmpInfoHeaderBytes || start.size() < BmpFileHeaderBytes + BmpInfoHeaderBytes)
        return std::nullopt;
    return BmpPixels{std::abs(qint64(qint32(littleEndian32(start, 18)))),
                     std::abs(qint64(qint32(littleEndian32(start, 22)))), littleEndian16(start, 28),
                     littleEndian32(start, 30), littleEndian32(start, 34)};
}

// --- PBM, PGM, PPM

// What reading a number of a netpbm file's text found.
enum class Number { Read, Broken, Unfinished };

// The number at offset of start after any blanks and comments; offset goes
// past it.  Broken where something else stands, Unfinished where start ends
// first.
Number nextNumber(const QByteArray &start, qint64 &offset, qint64 &value)
{
    while (offset < start.size()) {
        const char c = start[offset];
        if (c == '#') {
            const qsizetype lineEnd = start.indexOf('\n', offset);
            if (lineEnd < 0)
                return Number::Unfinished;
            offset = lineEnd + 1;
        } else if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++offset;
        } else {
            break;
        }
    }
    if (offset >= start.size())
        return Number::Unfinished;
    if (start[offset] < '0' || start[offset] > '9')
        return Number::Broken;
    value = 0;
    while (offset < start.size() && start[offset] >= '0' && start[offset] <= '9') {
        value = Numeric::saturatedSum(Numeric::saturatedProduct(value, 10), start[offset] - '0');
        ++offset;
    }
    // A number that start cuts may go on.
    return offset < start.size() ? Number::Read : Number::Unfinished;
}

// --- C source

// The offset after what starts at offset of source when it opens a comment
// or a string, where C puts braces that are none of the code's; offset
// itself otherwise; nothing when source ends inside.
std::optional<qint64> afterCommentOrString(const QByteArray &source, qint64 offset)
{
    if (source.mid(offset, 2) == "/*") {
        const qsizetype close = source.indexOf("*/", offset + 2);
        return close < 0 ? std::nullopt : std::optional<qint64>(close + 2);
    }
    if (source.mid(offset, 2) == "//") {
        const qsizetype lineEnd = source.indexOf('\n', offset);
        return lineEnd < 0 ? std::nullopt : std::optional<qint64>(lineEnd + 1);
    }
    if (source[offset] != '"')
        return offset;
    for (qint64 at = offset + 1; at < source.size(); ++at) {
        if (source[at] == '\\')
            ++at;
        else if (source[at] == '"')
            return at + 1;
    }
    return std::nullopt;
}

} // namespace

namespace PictureStructure {

void Frames::add(QSize size)
{
    ++count;
    pixels = Numeric::saturatedSum(pixels, qint64(size.width()) * size.height());
    rows = Numeric::saturatedSum(rows, size.height());
}

void Frames::add(const Frames &frames)
{
    count = Numeric::saturatedSum(count, frames.count);
    pixels = Numeric::saturatedSum(pixels, frames.pixels);
    rows = Numeric::saturatedSum(rows, frames.rows);
}

Frames Frames::of(qint64 count, QSize size)
{
    return {count, Numeric::saturatedProduct(count, qint64(size.width()) * size.height()),
            Numeric::saturatedProduct(count, size.height())};
}

qint64 jpegHeaderEnd(QIODevice &device, qint64 limit)
{
    Walk walk(device);
    return afterJpegMarkers(walk, limit, false);
}

std::optional<qint64> jpegEnd(const QByteArray &start)
{
    QBuffer bytes;
    bytes.setData(start);
    bytes.open(QIODevice::ReadOnly);
    Walk walk(bytes, start);
    const qint64 end = afterJpegMarkers(walk, start.size(), true);
    return end > 0 ? std::optional<qint64>(end) : std::nullopt;
}

std::optional<Extent> gifExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                const MostBytes &mostBytes)
{
    Walk walk(device, start);
    Frames frames;
    qint64 offset = GifScreenBytes + gifColourTable(walk.byte(GifScreenFlags));
    for (;;) {
        const int introducer = walk.byte(offset);
        if (introducer == GifImageSeparator) {
            const QByteArray image = walk.bytes(offset + 1, GifImageDescriptorBytes);
            if (image.size() < GifImageDescriptorBytes)
                return Extent{frames, walk.size()};
            frames.add(onCanvas(QSize(littleEndian16(image, 4), littleEndian16(image, 6)), canvas));
            // The descriptor, its colour table and the LZW code size.
            offset += 1 + GifImageDescriptorBytes + gifColourTable(uchar(image[GifImageFlags])) + 1;
        } else if (introducer == GifExtensionIntroducer) {
            offset += 2;
        } else {
            // The trailer ends a GIF; what is no block is none of it either.
            return Extent{frames, walk.within(introducer == GifTrailer ? offset + 1 : offset)};
        }
        const std::optional<qint64> after = afterSubBlocks(walk, offset, mostBytes(frames));
        if (!after)
            return std::nullopt;
        offset = *after;
    }
}

std::optional<Extent> pngExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                const MostBytes &mostBytes)
{
    Walk walk(device, start);
    Frames frames = Frames::of(1, canvas);
    std::optional<QSize> announced;
    qint64 offset = PngSignatureBytes;
    for (;;) {
        if (offset > mostBytes(frames))
            return std::nullopt;
        // The chunk's length and type, and an animation frame's size.
        const QByteArray chunk = walk.bytes(offset, PngFrameHeightAt + 4);
        if (chunk.size() < PngChunkHeaderBytes || !isPngChunkType(chunk.mid(4, 4)))
            return Extent{frames, walk.within(offset)};
        const QByteArray type = chunk.mid(4, 4);
        const qint64 after = offset + PngChunkFrameBytes + bigEndian32(chunk, 0);
        if (type == "IEND")
            return Extent{frames, walk.within(after)};
        // A frame counts once its data come.
        if (type == "fcTL" && chunk.size() >= PngFrameHeightAt + 4)
            announced = onCanvas(
                QSize(side(bigEndian32(chunk, PngFrameWidthAt)), side(bigEndian32(chunk, PngFrameHeightAt))), canvas);
        if ((type == "fdAT" || type == "IDAT") && announced) {
            frames.add(*announced);
            announced.reset();
        }
        offset = after;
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

std::optional<Extent> webpExtent(QIODevice &device, const QByteArray &start, QSize canvas,
                                 const MostBytes &mostBytes)
{
    Walk walk(device, start);
    const Frames still = Frames::of(1, canvas);
    Frames frames;
    qint64 offset = 0;
    // Its chunks end where its RIFF header says; what follows is not its own,
    // but for another whole WebP, as ImageMagick 6 writes an animation.
    for (QByteArray riff = walk.bytes(offset, WebpHeaderBytes);
         riff.startsWith("RIFF") && riff.mid(RiffLengthBytes) == "WEBP"; riff = walk.bytes(offset, WebpHeaderBytes)) {
        const qint64 end = offset + RiffLengthBytes + littleEndian32(riff, 4);
        Frames animation;
        // The first WebP is a picture (its header read); one after it only
        // when it holds one.
        bool picture = frames.count == 0;
        offset += WebpHeaderBytes;
        for (;;) {
            Frames seen = frames;
            seen.add(animation.count > 0 ? animation : still);
            if (offset > mostBytes(seen))
                return std::nullopt;
            // The chunk's name and length, and an animation frame's own fields.
            const QByteArray chunk = offset < end ? walk.bytes(offset, WebpFrameHeightAt + 3) : QByteArray();
            if (chunk.size() < RiffChunkHeaderBytes || !isRiffChunkName(chunk.left(4)))
                break;
            if (chunk.startsWith("ANMF") && chunk.size() >= WebpFrameHeightAt + 3)
                animation.add(onCanvas(QSize(int(littleEndian24(chunk, WebpFrameWidthAt)) + 1,
                                             int(littleEndian24(chunk, WebpFrameHeightAt)) + 1),
                                       canvas));
            picture = picture || chunk.startsWith("VP8 ") || chunk.startsWith("VP8L");
            offset = afterRiffChunk(offset, littleEndian32(chunk, 4));
        }
        if (animation.count > 0)
            frames.add(animation);
        else if (picture)
            frames.add(still);
        if (offset < end)
            break;
    }
    return Extent{frames.count > 0 ? frames : still, walk.within(offset)};
}

Extent iconExtent(QIODevice &device, const QByteArray &start, QSize largest, qint64 iconBytes,
                  qint64 roomBetween)
{
    Walk walk(device, start);
    return iconsAt(walk, 0, walk.size(), largest, iconBytes, roomBetween);
}

bool isAnimatedCursor(const QByteArray &start)
{
    return start.startsWith("RIFF") && start.mid(RiffLengthBytes, 4) == "ACON";
}

std::optional<Extent> animatedCursorExtent(QIODevice &device, const QByteArray &start, QSize largest,
                                           qint64 iconBytes, qint64 roomBetween, const MostBytes &mostBytes)
{
    Walk walk(device, start);
    const QByteArray riff = walk.bytes(0, RiffHeaderBytes);
    if (riff.size() < RiffHeaderBytes)
        return Extent{{}, walk.size()};
    Frames icons;
    // The chunks from offset up to end, and those of a list among them (the
    // frames' list; a list within a list is none of a cursor's); the
    // offset after the last of them, or nothing when they pass what the
    // icons seen so far may take.
    const std::function<std::optional<qint64>(qint64, qint64, bool)> chunks =
        [&](qint64 offset, qint64 end, bool inList) -> std::optional<qint64> {
        for (;;) {
            if (offset > mostBytes(icons))
                return std::nullopt;
            const QByteArray chunk = offset < end ? walk.bytes(offset, RiffHeaderBytes) : QByteArray();
            if (chunk.size() < RiffChunkHeaderBytes || !isRiffChunkName(chunk.left(4)))
                return walk.within(offset);
            const qint64 after = afterRiffChunk(offset, littleEndian32(chunk, 4));
            const qint64 data = offset + RiffChunkHeaderBytes;
            if (chunk.startsWith("icon")) {
                icons.add(iconsAt(walk, data, walk.within(after), largest, iconBytes, roomBetween).frames);
            } else if (chunk.startsWith("LIST") && !inList) {
                if (!chunks(data + AnimatedCursorListTypeBytes, std::min(after, end), true))
                    return std::nullopt;
            }
            offset = after;
        }
    };
    const std::optional<qint64> end = chunks(RiffHeaderBytes, RiffLengthBytes + littleEndian32(riff, 4), false);
    if (!end)
        return std::nullopt;
    return Extent{icons, end};
}

std::optional<qint64> bmpEnd(const QByteArray &start)
{
    const std::optional<BmpPixels> pixels = bmpPixels(start);
    if (!pixels)
        return std::nullopt;
    const qint64 pixelsAt = littleEndian32(start, BmpPixelsAt);
    qint64 length = 0;
    switch (pixels->compression) {
    case BmpUncompressed:
    case BmpBitFields:
    case BmpAlphaBitFields: {
        // Rows of whole four bytes.
        const qint64 row = (Numeric::saturatedProduct(pixels->width, pixels->bits) + 31) / 32 * 4;
        length = Numeric::saturatedProduct(row, pixels->height);
        break;
    }
    case BmpRunLength8:
    case BmpRunLength4:
        if (pixels->length == 0)
            return std::nullopt;
        length = pixels->length;
        break;
    default:
        return std::nullopt;
    }
    qint64 end = Numeric::saturatedSum(pixelsAt, length);
    if (start.size() >= BmpProfileLengthAt + 4 && littleEndian32(start, BmpFileHeaderBytes) >= BmpV5HeaderBytes
        && littleEndian32(start, BmpColourSpaceAt) == BmpEmbeddedProfile)
        end = std::max(end, qint64(BmpFileHeaderBytes) + littleEndian32(start, BmpProfileAt)
                                + littleEndian32(start, BmpProfileLengthAt));
    return end;
}

std::optional<qint64> netpbmEnd(const QByteArray &start)
{
    if (start.size() < 2 || start[0] != 'P' || start[1] < '1' || start[1] > '6')
        return std::nullopt;
    const int kind = start[1] - '0';
    const bool bitmap = kind == 1 || kind == 4;
    const qint64 channels = kind == 3 || kind == 6 ? 3 : 1;
    // Width, height and, but for a bitmap, the largest sample.
    qint64 fields[3] = {0, 0, 1};
    qint64 offset = 2;
    for (int field = 0; field < (bitmap ? 2 : 3); ++field) {
        if (nextNumber(start, offset, fields[field]) != Number::Read)
            return std::nullopt;
    }
    const auto [width, height, largest] = fields;
    const qint64 samples = Numeric::saturatedProduct(Numeric::saturatedProduct(width, height), channels);
    if (kind >= 4) {
        // One blank, then the pixels.
        const qint64 pixelsAt = offset + 1;
        if (bitmap)
            return Numeric::saturatedSum(pixelsAt, Numeric::saturatedProduct((width + 7) / 8, height));
        return Numeric::saturatedSum(pixelsAt, Numeric::saturatedProduct(samples, largest < 256 ? 1 : 2));
    }
    for (qint64 sample = 0; sample < samples; ++sample) {
        qint64 value = 0;
        switch (nextNumber(start, offset, value)) {
        case Number::Read: break;
        case Number::Broken: return offset;
        case Number::Unfinished: return std::nullopt;
        }
    }
    return offset;
}

std::optional<qint64> sourceEnd(const QByteArray &start)
{
    bool opened = false;
    for (qint64 offset = 0; offset < start.size();) {
        const std::optional<qint64> after = afterCommentOrString(start, offset);
        if (!after)
            return std::nullopt;
        if (*after != offset) {
            offset = *after;
            continue;
        }
        if (start[offset] == '{') {
            opened = true;
        } else if (start[offset] == '}' && opened) {
            qint64 end = offset + 1;
            while (end < start.size() && (start[end] == ' ' || (start[end] >= '\t' && start[end] <= '\r')))
                ++end;
            return end < start.size() && start[end] == ';' ? end + 1 : offset + 1;
        }
        ++offset;
    }
    return std::nullopt;
}

} // namespace PictureStructure
