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

// How the frames of a format are counted, where it has more than one.
enum class FrameCount {
    Still,
    // A JPEG's pixels in whole blocks of 16 x 16, its largest unit.
    JpegBlocks,
    // An animated PNG's announced frames, each as large as the canvas.
    PngAnimation,
    GifFrames,
    WebpFrames,
    // Icons of up to 256 x 256 pixels, as many as the directory lists.
    Icons,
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
    FrameCount frames;
};

constexpr FormatBound FormatBounds[] = {
    // Quality 100 without subsampling and with the standard tables: 6.4
    // bytes a pixel in CMYK, 4.7 in colour, 1.7 in grey.
    {"jpeg", 64, 0, 0, FrameCount::JpegBlocks},
    {"jpg", 64, 0, 0, FrameCount::JpegBlocks},
    // 16 bits a channel with alpha: 8 bytes a pixel stored, 8.01 with zlib;
    // deflate's fixed codes spend at most 9 bits a byte.  A row adds its
    // filter byte, interlacing up to two more for each of its passes.
    {"png", 72, 5, 64, FrameCount::PngAnimation},
    // 1.37 bytes a pixel measured; LZW's codes reach 12 bits and take at
    // least one pixel each, a length byte comes every 255.  A frame adds
    // its descriptor, its colour table and its control block.
    {"gif", 13, 0, 1024, FrameCount::GifFrames},
    // 32 bits a pixel uncompressed; run-length data take at most two bytes
    // a pixel and two a row.
    {"bmp", 32, 4, 0, FrameCount::Still},
    // Lossless with alpha: 4.0 bytes a pixel; at quality 100, 1.3.
    {"webp", 40, 0, 64, FrameCount::WebpFrames},
    // Windows icons and cursors, each of which may be a PNG.
    {"ico", 72, 5, 64, FrameCount::Icons},
    {"cur", 72, 5, 64, FrameCount::Icons},
    // The plain (text) forms are the larger: "1 " a pixel; "65535 " a
    // sample, 17.5 bytes a pixel measured in colour; a line's end a row.
    {"pbm", 16, 2, 0, FrameCount::Still},
    {"pgm", 48, 2, 0, FrameCount::Still},
    {"ppm", 144, 2, 0, FrameCount::Still},
    {"wbmp", 1, 1, 0, FrameCount::Still},
    // C source: "0x00, " for eight pixels, 0.78 bytes a pixel measured.
    {"xbm", 8, 8, 0, FrameCount::Still},
    // C source: up to four characters a pixel in a picture of millions of
    // colours, and a line of about 24 for each colour.
    {"xpm", 256, 8, 0, FrameCount::Still},
    // Not here, so refused: SVG (a drawing, whose file no pixels bound), MNG
    // (an animation whose frames a program draws), TIFF (whose directory and
    // pages may stand anywhere in the file, after gigabytes of data) and
    // Apple's icons (whose size Qt tells only once it read them).
};

const FormatBound *boundOf(const QByteArray &format)
{
    for (const FormatBound &bound : FormatBounds) {
        if (format == bound.format)
            return &bound;
    }
    return nullptr;
}

qint64 mostBytes(const FormatBound &bound, const PictureStructure::Frames &frames)
{
    using Numeric::saturatedProduct;
    using Numeric::saturatedSum;
    constexpr qint64 BitsAByte = 8;
    const qint64 pixels = saturatedProduct(frames.pixels, bound.bitsAPixel) / BitsAByte + 1;
    const qint64 rows = saturatedProduct(frames.rows, bound.bytesARow);
    const qint64 headers = saturatedProduct(frames.count, bound.bytesAFrame);
    return saturatedSum(saturatedSum(pixels, rows), saturatedSum(headers, RoomForWhatAPictureTellsOfItself));
}

qint64 roundedUpToJpegBlocks(int length)
{
    constexpr int JpegLargestBlock = 16;
    return (qint64(length) + JpegLargestBlock - 1) / JpegLargestBlock * JpegLargestBlock;
}

constexpr int LargestIconSide = 256;

// The icons an icon file's directory, in look, lists.
int iconsListed(QByteArray look)
{
    QBuffer copy(&look);
    copy.open(QIODevice::ReadOnly);
    return std::max(QImageReader(&copy).imageCount(), 0);
}

// The frames of the picture whose start is look, as its format counts them;
// nothing when a walk through them found the file larger than they may take.
std::optional<PictureStructure::Frames> framesOf(const FormatBound &bound, QIODevice &device, QSize size,
                                                 const QByteArray &look)
{
    using PictureStructure::Frames;
    const auto most = [&bound](const Frames &frames) { return mostBytes(bound, frames); };
    switch (bound.frames) {
    case FrameCount::Still:
        return Frames::of(1, size);
    case FrameCount::JpegBlocks:
        return Frames{1, roundedUpToJpegBlocks(size.width()) * roundedUpToJpegBlocks(size.height()),
                      roundedUpToJpegBlocks(size.height())};
    case FrameCount::PngAnimation:
        return PictureStructure::pngFrames(device, size, most);
    case FrameCount::GifFrames:
        return PictureStructure::gifFrames(device, size, most);
    case FrameCount::WebpFrames:
        return PictureStructure::webpFrames(device, size, most);
    case FrameCount::Icons:
        return Frames::of(iconsListed(look), QSize(LargestIconSide, LargestIconSide));
    }
    return std::nullopt;
}

// Whether the file on device, from its position on, is no larger than the
// pixels of its frames could fill.
bool noLargerThanItsPixelsNeed(const FormatBound &bound, QIODevice &device, QSize size, const QByteArray &look)
{
    const std::optional<PictureStructure::Frames> frames = framesOf(bound, device, size, look);
    return frames && device.size() - device.pos() <= mostBytes(bound, *frames);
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
    if (!noLargerThanItsPixelsNeed(*bound, device, header.size, look))
        return refused(AppError::InvalidPicture);
    return header;
}

PictureHeader judgeFile(QFile &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return refused(AppError::FileNotFound);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refused(AppError::PathFileAccessError);
    return judge(file);
}

} // namespace PictureProbe
