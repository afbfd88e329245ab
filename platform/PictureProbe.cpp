#include "PictureProbe.h"

#include "AppError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <climits>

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

// A JPEG file holds its pixels in fewer bytes than sixteen a pixel even at
// the highest quality, and what it tells of itself (colour profile, camera
// data, a preview) in far less than 16 MB.
constexpr qint64 MostJpegBytesPerPixel = 16;
constexpr qint64 RoomForWhatAJpegTellsOfItself = 16 * 1024 * 1024;

bool moreBytesThanAJpegTakes(qint64 bytes, QSize size)
{
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : PictureProbe::MaxPixels();
    return bytes > pixels * MostJpegBytesPerPixel + RoomForWhatAJpegTellsOfItself;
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
    QByteArray start = device.peek(LookBytes);
    QBuffer copy(&start);
    copy.open(QIODevice::ReadOnly);
    QImageReader reader(&copy);
    PictureHeader header;
    header.format = reader.format();
    if (header.format.isEmpty())
        return refused(AppError::InvalidPicture);
    header.size = reader.size();
    if (tooManyPixels(header.size))
        return refused(AppError::PictureTooLarge);
    if (header.isJpeg() && moreBytesThanAJpegTakes(device.size() - device.pos(), header.size))
        return refused(AppError::InvalidPicture);
    header.turn = reader.transformation();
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
