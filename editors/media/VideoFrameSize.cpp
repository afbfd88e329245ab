#include "VideoFrameSize.h"

#include <QFile>
#include <QtEndian>

#include <limits>

namespace {

// The most of a file read as one piece of its header: an index larger than
// this (an MP4's "moov", a WebM's tracks) is not read.
constexpr qint64 MostHeaderBytes = 16 * 1024 * 1024;
// The most elements walked at one level before the search gives up.
constexpr int MostElements = 4096;
// Beyond this a side is no video's: the header is damaged.
constexpr qint64 LargestSide = 65535;

std::optional<QSize> sizeOf(qint64 width, qint64 height)
{
    if (width < 1 || height < 1 || width > LargestSide || height > LargestSide)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QByteArray readAt(QIODevice &device, qint64 at, qint64 count)
{
    if (at < 0 || count < 0 || count > MostHeaderBytes || !device.seek(at))
        return {};
    return device.read(count);
}

quint32 bigEndian32(const QByteArray &data, qint64 at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

// ------------------------------------------------------------ MP4, QuickTime

namespace Mp4 {

struct Box
{
    QByteArray type;
    qint64 body = 0;
    qint64 end = 0;
};

// The box whose header data holds at at, in a space that ends at end.
std::optional<Box> boxAt(const QByteArray &data, qint64 at, qint64 end)
{
    constexpr qint64 Header = 8;
    constexpr qint64 LongHeader = 16;
    if (at < 0 || at + Header > end || at + Header > data.size())
        return std::nullopt;
    qint64 header = Header;
    quint64 size = bigEndian32(data, at);
    if (size == 1) {
        if (at + LongHeader > end || at + LongHeader > data.size())
            return std::nullopt;
        size = qFromBigEndian<quint64>(data.constData() + at + Header);
        header = LongHeader;
    } else if (size == 0) {
        // The last box, up to the end.
        size = quint64(end - at);
    }
    if (size < quint64(header) || size > quint64(end - at))
        return std::nullopt;
    return Box{data.mid(at + 4, 4), at + header, at + qint64(size)};
}

// The first box of type among the boxes from begin to end of data.
std::optional<Box> child(const QByteArray &data, qint64 begin, qint64 end, const char *type)
{
    for (int i = 0; i < MostElements; ++i) {
        const std::optional<Box> box = boxAt(data, begin, end);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        begin = box->end;
    }
    return std::nullopt;
}

// A 16.16 fixed-point number, rounded.
qint64 fixedPoint(quint32 value)
{
    return (qint64(value) + 0x8000) >> 16;
}

// The size of the track trak of moov's body, when it is a video's.
std::optional<QSize> trackSize(const QByteArray &moov, const Box &trak)
{
    const std::optional<Box> media = child(moov, trak.body, trak.end, "mdia");
    const std::optional<Box> handler = media ? child(moov, media->body, media->end, "hdlr") : std::nullopt;
    // After the version, the flags and 4 bytes of nothing.
    constexpr qint64 HandlerTypeAt = 8;
    if (!handler || handler->body + HandlerTypeAt + 4 > handler->end
        || moov.mid(handler->body + HandlerTypeAt, 4) != "vide")
        return std::nullopt;
    const std::optional<Box> header = child(moov, trak.body, trak.end, "tkhd");
    if (!header || header->body >= header->end)
        return std::nullopt;
    // The width and height close the track header, after fields its
    // version 1 makes longer.
    constexpr qint64 SizeAtVersion0 = 76;
    constexpr qint64 SizeAtVersion1 = 88;
    const qint64 sizeAt = header->body + (moov.at(header->body) == 1 ? SizeAtVersion1 : SizeAtVersion0);
    if (sizeAt + 8 > header->end)
        return std::nullopt;
    return sizeOf(fixedPoint(bigEndian32(moov, sizeAt)), fixedPoint(bigEndian32(moov, sizeAt + 4)));
}

// The index ("moov") sits among the top boxes, before the media or after
// it: the walk reads their headers only.
std::optional<QSize> size(QIODevice &device)
{
    const qint64 fileEnd = device.size();
    qint64 at = 0;
    for (int i = 0; i < MostElements && at < fileEnd; ++i) {
        const std::optional<Box> box = boxAt(readAt(device, at, 16), 0, fileEnd - at);
        if (!box)
            return std::nullopt;
        if (box->type == "moov") {
            const QByteArray moov = readAt(device, at + box->body, box->end - box->body);
            if (moov.size() != box->end - box->body)
                return std::nullopt;
            qint64 next = 0;
            for (int k = 0; k < MostElements; ++k) {
                const std::optional<Box> trak = child(moov, next, moov.size(), "trak");
                if (!trak)
                    return std::nullopt;
                if (const std::optional<QSize> found = trackSize(moov, *trak))
                    return found;
                next = trak->end;
            }
            return std::nullopt;
        }
        at += box->end;
    }
    return std::nullopt;
}

} // namespace Mp4

// ------------------------------------------------------------ WebM

namespace Ebml {

constexpr quint32 Header = 0x1A45DFA3;
constexpr quint32 Segment = 0x18538067;
constexpr quint32 Tracks = 0x1654AE6B;
constexpr quint32 Cluster = 0x1F43B675;
constexpr quint32 TrackEntry = 0xAE;
constexpr quint32 TrackType = 0x83;
constexpr quint32 Video = 0xE0;
constexpr quint32 PixelWidth = 0xB0;
constexpr quint32 PixelHeight = 0xBA;
constexpr quint32 DisplayWidth = 0x54B0;
constexpr quint32 DisplayHeight = 0x54BA;
constexpr quint32 DisplayUnit = 0x54B2;
constexpr quint64 VideoTrack = 1;
constexpr quint64 UnitPixels = 0;

struct Element
{
    quint32 id = 0;
    qint64 body = 0;
    // None for an element of unknown size, which runs to its parent's end.
    std::optional<qint64> size;
};

struct Number
{
    quint64 value = 0;
    int length = 0;
};

// A number of variable length at at: its length is told by the leading
// zero bits of its first byte.  An element's id keeps that marker, a size
// drops it.
std::optional<Number> numberAt(const QByteArray &data, qint64 at, int longest, bool keepMarker)
{
    if (at < 0 || at >= data.size())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(data.at(at));
    int length = 1;
    while (length <= longest && (first & (0x80 >> (length - 1))) == 0)
        ++length;
    if (length > longest || at + length > data.size())
        return std::nullopt;
    quint64 value = keepMarker ? first : (first & (0xFF >> length));
    for (int i = 1; i < length; ++i)
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    return Number{value, length};
}

std::optional<Element> elementAt(const QByteArray &data, qint64 at)
{
    constexpr int LongestId = 4;
    constexpr int LongestSize = 8;
    const std::optional<Number> id = numberAt(data, at, LongestId, true);
    const std::optional<Number> size = id ? numberAt(data, at + id->length, LongestSize, false) : std::nullopt;
    if (!size)
        return std::nullopt;
    Element element{static_cast<quint32>(id->value), at + id->length + size->length, std::nullopt};
    // Every bit of the value set: the size is unknown.
    const quint64 unknown = (quint64(1) << (7 * size->length)) - 1;
    if (size->value != unknown) {
        if (size->value > quint64(std::numeric_limits<qint64>::max() - element.body))
            return std::nullopt;
        element.size = qint64(size->value);
    }
    return element;
}

// The elements of known size from begin to end of data, each handed to
// take until it answers false.
template <typename Take>
void forEachChild(const QByteArray &data, qint64 begin, qint64 end, Take take)
{
    for (int i = 0; i < MostElements; ++i) {
        const std::optional<Element> element = elementAt(data, begin);
        if (!element || !element->size || element->body + *element->size > end)
            return;
        if (!take(*element))
            return;
        begin = element->body + *element->size;
    }
}

quint64 unsignedOf(const QByteArray &data, const Element &element)
{
    quint64 value = 0;
    for (qint64 i = 0; i < std::min<qint64>(*element.size, 8); ++i)
        value = (value << 8) | static_cast<unsigned char>(data.at(element.body + i));
    return value;
}

std::optional<QSize> videoSize(const QByteArray &data, const Element &video)
{
    quint64 pixelWidth = 0, pixelHeight = 0, displayWidth = 0, displayHeight = 0, unit = UnitPixels;
    forEachChild(data, video.body, video.body + *video.size, [&](const Element &each) {
        const quint64 value = unsignedOf(data, each);
        switch (each.id) {
        case PixelWidth: pixelWidth = value; break;
        case PixelHeight: pixelHeight = value; break;
        case DisplayWidth: displayWidth = value; break;
        case DisplayHeight: displayHeight = value; break;
        case DisplayUnit: unit = value; break;
        default: break;
        }
        return true;
    });
    // The display size, where the track gives one in pixels, holds the
    // pixels' shape.
    if (displayWidth > 0 && displayHeight > 0 && unit == UnitPixels)
        return sizeOf(qint64(std::min<quint64>(displayWidth, LargestSide + 1)),
                      qint64(std::min<quint64>(displayHeight, LargestSide + 1)));
    return sizeOf(qint64(std::min<quint64>(pixelWidth, LargestSide + 1)),
                  qint64(std::min<quint64>(pixelHeight, LargestSide + 1)));
}

std::optional<QSize> tracksSize(const QByteArray &tracks)
{
    std::optional<QSize> found;
    forEachChild(tracks, 0, tracks.size(), [&](const Element &entry) {
        if (entry.id != TrackEntry)
            return true;
        quint64 type = 0;
        std::optional<QSize> size;
        forEachChild(tracks, entry.body, entry.body + *entry.size, [&](const Element &each) {
            if (each.id == TrackType)
                type = unsignedOf(tracks, each);
            else if (each.id == Video)
                size = videoSize(tracks, each);
            return true;
        });
        if (type == VideoTrack && size)
            found = size;
        return !found;
    });
    return found;
}

// The tracks come before the first cluster of media, in the segment after
// the file's header: the walk reads the headers of the elements before
// them.
std::optional<QSize> size(QIODevice &device)
{
    constexpr qint64 HeaderLook = 12;
    const qint64 fileEnd = device.size();
    qint64 at = 0;
    bool inSegment = false;
    for (int i = 0; i < MostElements && at < fileEnd; ++i) {
        const std::optional<Element> read = elementAt(readAt(device, at, HeaderLook), 0);
        if (!read)
            return std::nullopt;
        const qint64 body = at + read->body;
        if (!inSegment && i == 0 && read->id != Header)
            return std::nullopt;
        if (!inSegment && read->id == Segment) {
            inSegment = true;
            at = body;
            continue;
        }
        if (inSegment && read->id == Cluster)
            return std::nullopt;
        if (!read->size)
            return std::nullopt;
        if (inSegment && read->id == Tracks) {
            const QByteArray tracks = readAt(device, body, *read->size);
            return tracks.size() == *read->size ? tracksSize(tracks) : std::nullopt;
        }
        at = body + *read->size;
    }
    return std::nullopt;
}

} // namespace Ebml

// ------------------------------------------------------------ Ogg Theora

namespace Ogg {

// The first pages of an Ogg file start its streams, each with its header
// packet: Theora's gives the picture's size.
std::optional<QSize> size(QIODevice &device)
{
    constexpr qint64 Look = 64 * 1024;
    constexpr qint64 PageHeader = 27;
    constexpr qint64 SegmentCountAt = 26;
    constexpr qint64 PageTypeAt = 5;
    constexpr char StartsStream = 0x02;
    const QByteArray look = readAt(device, 0, Look);
    qint64 at = 0;
    while (at + PageHeader <= look.size() && look.mid(at, 4) == "OggS" && (look.at(at + PageTypeAt) & StartsStream)) {
        const int segments = static_cast<unsigned char>(look.at(at + SegmentCountAt));
        const qint64 body = at + PageHeader + segments;
        if (body > look.size())
            return std::nullopt;
        qint64 length = 0;
        for (int i = 0; i < segments; ++i)
            length += static_cast<unsigned char>(look.at(at + PageHeader + i));
        const QByteArray packet = look.mid(body, length);
        // After its 7 bytes of kind and name and 7 of version and frame:
        // the picture's width and height, its place, the frame rate and
        // the pixels' shape, in bytes of big-endian numbers.
        constexpr qint64 WidthAt = 14, HeightAt = 17, ShapeAt = 30, ShapeBelowAt = 33, Needed = 36;
        if (packet.startsWith(QByteArray("\x80theora", 7)) && packet.size() >= Needed) {
            const auto uint24 = [&](qint64 from) {
                return (qint64(static_cast<unsigned char>(packet.at(from))) << 16)
                       | (qint64(static_cast<unsigned char>(packet.at(from + 1))) << 8)
                       | qint64(static_cast<unsigned char>(packet.at(from + 2)));
            };
            qint64 width = uint24(WidthAt);
            const qint64 shape = uint24(ShapeAt);
            const qint64 shapeBelow = uint24(ShapeBelowAt);
            if (shape > 0 && shapeBelow > 0)
                width = (width * shape + shapeBelow / 2) / shapeBelow;
            return sizeOf(width, uint24(HeightAt));
        }
        at = body + length;
    }
    return std::nullopt;
}

} // namespace Ogg

} // namespace

namespace VideoFrameSize {

std::optional<QSize> Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Of(file);
}

std::optional<QSize> Of(QIODevice &device)
{
    const QByteArray start = readAt(device, 0, 4);
    if (start == QByteArray("\x1A\x45\xDF\xA3", 4))
        return Ebml::size(device);
    if (start == "OggS")
        return Ogg::size(device);
    return Mp4::size(device);
}

} // namespace VideoFrameSize
