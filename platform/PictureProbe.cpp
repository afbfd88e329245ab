#include "PictureProbe.h"

#include "AppError.h"
#include "Numeric.h"
#include "PictureStructure.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>

namespace {

// The limit on a picture's pixels.  The thumbnail makers read it on their
// own threads.
std::atomic<qint64> maxPixels{PictureProbe::DefaultMaxPixels};

// Qt's readers allocate up to eight bytes a pixel (16 bits a channel).
constexpr qint64 ReaderBytesPerPixel = 8;
constexpr qint64 BytesPerMegabyte = 1024 * 1024;

// Done as the program starts, before any thread reads a picture; the readers
// only check it.
[[maybe_unused]] const bool readerAllocationLimitRaised = (PictureProbe::letReadersReachTheLimit(), true);

// What a picture file may hold besides its pixels: what it tells of itself
// (colour profiles, camera data, text, a preview, a phone's motion clip
// after a JPEG's end), the headers and tables its format needs.  A JPEG's
// header may reach this far before its frame.
constexpr qint64 RoomForWhatAPictureTellsOfItself = 16 * 1024 * 1024;

// What may follow the end a picture's structure gives, which every reader
// and browser passes over: a line's end, a disk sector's padding, a stray
// block a tool left; the same may lie between the pictures of an icon file.
// What follows a JPEG's end may be more of it: a phone's motion clip, a
// camera's further pictures.
constexpr qint64 RoomAfterItsEnd = 64 * 1024;

// How a format's structure is walked, for its frames and its end.
enum class Structure {
    // A JPEG's pixels in whole blocks of 16 x 16, its largest unit; its end
    // where its first bytes reach it.
    Jpeg,
    // Chunks, frame control chunks among them, up to the end chunk.
    Png,
    // Blocks, image descriptors among them, up to the trailer.
    Gif,
    // RIFF chunks, animation frames among them.
    Webp,
    // Icons of up to 256 x 256 pixels, as many as the directory lists and
    // the file holds.
    Icons,
    // The pixels after the headers, as many bytes as they say.
    Bmp,
    Netpbm,
    // Qt takes a WBMP only when the file holds its pixels exactly.
    Wbmp,
    // C source, closed by a brace.
    Source,
};

// The most a file of a format takes for its pixels, measured on noise (what
// compresses least) written at each format's largest settings, 1000 x 1000
// pixels, with a margin; a picture's file may take that for every frame, and
// the room above besides.
struct FormatBound
{
    const char *format; // Qt's name of it
    qint64 bitsAPixel;
    qint64 bytesARow;
    qint64 bytesAFrame;
    Structure structure;
};

constexpr FormatBound FormatBounds[] = {
    // Quality 100 without subsampling and with the standard tables: 6.4
    // bytes a pixel in CMYK, 4.7 in colour, 1.7 in grey.
    {"jpeg", 64, 0, 0, Structure::Jpeg},
    {"jpg", 64, 0, 0, Structure::Jpeg},
    // 16 bits a channel with alpha: 8 bytes a pixel stored, 8.01 with zlib;
    // deflate's fixed codes spend at most 9 bits a byte.  A row adds its
    // filter byte, interlacing up to two more for each of its passes.
    {"png", 72, 5, 64, Structure::Png},
    // 1.37 bytes a pixel measured; LZW's codes reach 12 bits and take at
    // least one pixel each, a length byte comes every 255.  A frame adds
    // its descriptor, its colour table and its control block.
    {"gif", 13, 0, 1024, Structure::Gif},
    // 32 bits a pixel uncompressed; run-length data take at most two bytes
    // a pixel and two a row.
    {"bmp", 32, 4, 0, Structure::Bmp},
    // Lossless with alpha: 4.0 bytes a pixel; at quality 100, 1.3.
    {"webp", 40, 0, 64, Structure::Webp},
    // Windows icons and cursors, each of which may be a PNG.
    {"ico", 72, 5, 64, Structure::Icons},
    {"cur", 72, 5, 64, Structure::Icons},
    // The plain (text) forms are the larger: "1 " a pixel; "65535 " a
    // sample, 17.5 bytes a pixel measured in colour; a line's end a row.
    {"pbm", 16, 2, 0, Structure::Netpbm},
    {"pgm", 48, 2, 0, Structure::Netpbm},
    {"ppm", 144, 2, 0, Structure::Netpbm},
    {"wbmp", 1, 1, 0, Structure::Wbmp},
    // C source: "0x00, " for eight pixels, 0.78 bytes a pixel measured.
    {"xbm", 8, 8, 0, Structure::Source},
    // C source: up to four characters a pixel in a picture of millions of
    // colours, and a line of about 24 for each colour.
    {"xpm", 256, 8, 0, Structure::Source},
    // Not here, so refused: SVG (a drawing, whose file no pixels bound), MNG
    // (an animation whose frames a program draws), TIFF (whose directory and
    // pages may stand anywhere in the file, after gigabytes of data), TGA
    // (whose end nothing tells) and Apple's icons (whose size Qt tells only
    // once it read them).
};

const FormatBound *boundOf(const QByteArray &format)
{
    for (const FormatBound &bound : FormatBounds) {
        if (format == bound.format)
            return &bound;
    }
    return nullptr;
}

const FormatBound &iconBound()
{
    return *boundOf("ico");
}

// The most bytes the pixels of frames take in the format of bound.
qint64 mostPixelBytes(const FormatBound &bound, const PictureStructure::Frames &frames)
{
    using Numeric::saturatedProduct;
    using Numeric::saturatedSum;
    constexpr qint64 BitsAByte = 8;
    const qint64 pixels = saturatedProduct(frames.pixels, bound.bitsAPixel) / BitsAByte + 1;
    const qint64 rows = saturatedProduct(frames.rows, bound.bytesARow);
    const qint64 headers = saturatedProduct(frames.count, bound.bytesAFrame);
    return saturatedSum(saturatedSum(pixels, rows), headers);
}

qint64 mostBytes(const FormatBound &bound, const PictureStructure::Frames &frames)
{
    return Numeric::saturatedSum(mostPixelBytes(bound, frames), RoomForWhatAPictureTellsOfItself);
}

PictureStructure::MostBytes mostBytesIn(const FormatBound &bound)
{
    return [&bound](const PictureStructure::Frames &frames) { return mostBytes(bound, frames); };
}

qint64 roomAfterTheEnd(const FormatBound &bound)
{
    return bound.structure == Structure::Jpeg ? RoomForWhatAPictureTellsOfItself : RoomAfterItsEnd;
}

qint64 roundedUpToJpegBlocks(int length)
{
    constexpr int JpegLargestBlock = 16;
    return (qint64(length) + JpegLargestBlock - 1) / JpegLargestBlock * JpegLargestBlock;
}

constexpr QSize LargestIcon(256, 256);

// The most one icon of an icon file takes: a picture of the largest size
// and what it tells of itself, a colour profile say.
qint64 mostIconBytes()
{
    return mostPixelBytes(iconBound(), PictureStructure::Frames::of(1, LargestIcon)) + RoomAfterItsEnd;
}

// The frames and the end of the picture of size whose start is look.
std::optional<PictureStructure::Extent> extentOf(const FormatBound &bound, QIODevice &device, QSize size,
                                                 const QByteArray &look)
{
    using namespace PictureStructure;
    const Frames still = Frames::of(1, size);
    switch (bound.structure) {
    case Structure::Jpeg:
        return Extent{Frames{1, roundedUpToJpegBlocks(size.width()) * roundedUpToJpegBlocks(size.height()),
                             roundedUpToJpegBlocks(size.height())},
                      jpegEnd(look)};
    case Structure::Png:
        return pngExtent(device, look, size, mostBytesIn(bound));
    case Structure::Gif:
        return gifExtent(device, look, size, mostBytesIn(bound));
    case Structure::Webp:
        return webpExtent(device, look, size, mostBytesIn(bound));
    case Structure::Icons:
        return iconExtent(device, look, LargestIcon, mostIconBytes(), RoomAfterItsEnd);
    case Structure::Bmp:
        return Extent{still, bmpEnd(look)};
    case Structure::Netpbm:
        return Extent{still, netpbmEnd(look)};
    case Structure::Wbmp:
        return Extent{still, std::nullopt};
    case Structure::Source:
        return Extent{still, sourceEnd(look)};
    }
    return std::nullopt;
}

// Whether a file of bytes holds no more than the structure walked
// accounts for, and than the pixels of its frames could fill.
bool holdsNoMoreThanItsPicture(const FormatBound &bound, qint64 bytes,
                               const std::optional<PictureStructure::Extent> &extent)
{
    if (!extent || bytes > mostBytes(bound, extent->frames))
        return false;
    return !extent->end || bytes <= Numeric::saturatedSum(*extent->end, roomAfterTheEnd(bound));
}

// What Qt's readers tell from a copy of a picture file's start.
PictureHeader headerIn(QByteArray start)
{
    QBuffer copy(&start);
    copy.open(QIODevice::ReadOnly);
    QImageReader reader(&copy);
    PictureHeader header;
    header.format = reader.format();
    if (header.format.isEmpty())
        return header;
    header.size = reader.size();
    header.turn = reader.transformation();
    return header;
}

PictureHeader refused(int error)
{
    PictureHeader header;
    header.error = error;
    return header;
}

// Opens file for judging: 0, or why it cannot be.
int openedForJudging(QFile &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return AppError::FileNotFound;
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return AppError::PathFileAccessError;
    return 0;
}

} // namespace

bool PictureHeader::isJpeg() const
{
    return format == "jpeg" || format == "jpg";
}

QSize PictureHeader::uprightSize() const
{
    return turn.testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

namespace PictureProbe {

qint64 MaxPixels()
{
    return maxPixels.load();
}

qint64 setMaxPixels(qint64 pixels)
{
    const qint64 previous = maxPixels.exchange(pixels);
    letReadersReachTheLimit();
    return previous;
}

bool tooManyPixels(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() > maxPixels.load();
}

void letReadersReachTheLimit()
{
    const qint64 needed = maxPixels.load() * ReaderBytesPerPixel / BytesPerMegabyte + 1;
    const int wanted = int(std::min<qint64>(needed, INT_MAX));
    if (QImageReader::allocationLimit() < wanted)
        QImageReader::setAllocationLimit(wanted);
}

PictureHeader judge(QIODevice &device)
{
    letReadersReachTheLimit();
    QByteArray look = device.peek(LookBytes);
    PictureHeader header = headerIn(look);
    if (header.isJpeg() && !header.size.isValid()) {
        // Its header may tell more of itself than the look holds before its
        // frame; within the room, the copy reaches as far as it goes.
        const qint64 headerEnd = PictureStructure::jpegHeaderEnd(device, RoomForWhatAPictureTellsOfItself);
        if (headerEnd <= look.size())
            return refused(AppError::InvalidPicture);
        look = device.peek(headerEnd);
        header = headerIn(look);
    }
    // Qt's reader takes an animation's size from the whole file.
    if (header.format == "webp" && !header.size.isValid())
        header.size = PictureStructure::webpCanvas(device);
    // Every format taken here tells its size before its pixels.
    if (!header.size.isValid())
        return refused(AppError::InvalidPicture);
    const FormatBound *bound = boundOf(header.format);
    if (!bound)
        return refused(AppError::InvalidPicture);
    if (tooManyPixels(header.size))
        return refused(AppError::PictureTooLarge);
    const qint64 bytes = device.size() - device.pos();
    if (!holdsNoMoreThanItsPicture(*bound, bytes, extentOf(*bound, device, header.size, look)))
        return refused(AppError::InvalidPicture);
    return header;
}

PictureHeader judgeFile(QFile &file)
{
    if (const int error = openedForJudging(file))
        return refused(error);
    return judge(file);
}

PictureHeader judgePointerFile(QFile &file)
{
    if (const int error = openedForJudging(file))
        return refused(error);
    const QByteArray look = file.peek(LookBytes);
    if (!PictureStructure::isAnimatedCursor(look))
        return judge(file);
    const std::optional<PictureStructure::Extent> extent = PictureStructure::animatedCursorExtent(
        file, look, LargestIcon, mostIconBytes(), RoomAfterItsEnd, mostBytesIn(iconBound()));
    if (!holdsNoMoreThanItsPicture(iconBound(), file.size(), extent) || extent->frames.count == 0)
        return refused(AppError::InvalidPicture);
    PictureHeader header;
    header.format = AnimatedCursorFormat;
    return header;
}

} // namespace PictureProbe
