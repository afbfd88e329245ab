#include "TextPictureFile.h"

#include "AppError.h"
#include "ErrorWords.h"
#include "ImageSurface.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <new>

namespace TextPictureFile {

namespace {

constexpr int LoadErrorText = 12;

// A JPEG is kept as its own data, so it is read whole.  Its file holds the
// pixels, in fewer bytes than sixteen a pixel even at the highest quality,
// and what it tells of itself (colour profile, camera data, a preview) in
// far less than 16 MB: a file larger than that is damaged, and its decoder
// would crawl through the rest looking for data.
constexpr qint64 MostJpegBytesPerPixel = 16;
constexpr qint64 RoomForWhatAJpegTellsOfItself = 16 * 1024 * 1024;

// Enough of a file for the header of any picture, what it tells of itself
// before its pixels (camera data, colour profiles) included.
constexpr qint64 HeaderBytes = 1024 * 1024;

struct Header
{
    QByteArray format;
    QSize size;
};

struct Decoded
{
    QImage image;
    bool jpeg = false;
};

void refuseWhenTooLarge(QSize size)
{
    if (ImageSurface::tooManyPixels(size))
        throw AppError(AppError::PictureTooLarge, ErrorWords::Of(AppError::PictureTooLarge));
}

bool moreBytesThanAJpegTakes(qint64 bytes, QSize size)
{
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : ImageSurface::MaxPixels();
    return bytes > pixels * MostJpegBytesPerPixel + RoomForWhatAJpegTellsOfItself;
}

// What the start of device tells of its picture.  Only a copy of the start
// is shown to the reader: some readers (GIF's) go through the whole file to
// tell a size.
Header headerOf(QIODevice &device)
{
    QByteArray start = device.peek(HeaderBytes);
    QBuffer buffer(&start);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return {reader.format(), reader.size()};
}

// The picture on device, judged on its header before anything more is read.
Decoded decode(QIODevice &device)
{
    const Header header = headerOf(device);
    if (header.format.isEmpty())
        throw AppError(AppError::InvalidPicture);
    refuseWhenTooLarge(header.size);
    const bool jpeg = header.format == "jpeg" || header.format == "jpg";
    if (jpeg && moreBytesThanAJpegTakes(device.size(), header.size))
        throw AppError(AppError::InvalidPicture);
    QImageReader reader(&device, header.format);
    QImage image = reader.read();
    if (image.isNull())
        throw AppError(AppError::InvalidPicture);
    // A format that tells its size only once read.
    refuseWhenTooLarge(image.size());
    return {std::move(image), jpeg};
}

// image as a picture of the text: as the JPEG data jpeg when there are any,
// else as PNG.
RichTextPicture pictureOf(const QImage &image, const QByteArray &jpeg)
{
    RichTextPicture picture;
    if (!jpeg.isEmpty()) {
        picture.format = RichTextPicture::Format::Jpeg;
        picture.data = jpeg;
    } else {
        picture.format = RichTextPicture::Format::Png;
        QBuffer png(&picture.data);
        png.open(QIODevice::WriteOnly);
        if (!image.save(&png, "PNG"))
            throw AppError(AppError::InvalidPicture);
    }
    picture.sourceWidth = image.width();
    picture.sourceHeight = image.height();
    picture.goalWidth = PixelToTwips(image.width());
    picture.goalHeight = PixelToTwips(image.height());
    picture.wantedWidth = image.width();
    picture.wantedHeight = image.height();
    return picture;
}

// What make gives; a picture that does not fit in memory is refused like
// any other, never ending the program.
template <typename Make>
RichTextPicture refusingWhatDoesNotFit(Make make)
{
    try {
        return make();
    } catch (const std::bad_alloc &) {
        throw AppError(AppError::OutOfMemory);
    }
}

} // namespace

RichTextPicture load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(AppError::FileNotFound);
    // Devices and pipes may never end: only plain files hold pictures.
    if (!info.isFile())
        throw AppError(AppError::PathFileAccessError);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(AppError::PathFileAccessError);
    return refusingWhatDoesNotFit([&file] {
        const Decoded decoded = decode(file);
        if (!decoded.jpeg)
            return pictureOf(decoded.image, {});
        if (!file.seek(0))
            throw AppError(AppError::PathFileAccessError);
        return pictureOf(decoded.image, file.readAll());
    });
}

RichTextPicture fromBytes(const QByteArray &bytes)
{
    return refusingWhatDoesNotFit([&bytes] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const Decoded decoded = decode(buffer);
        return pictureOf(decoded.image, decoded.jpeg ? bytes : QByteArray());
    });
}

QString refusal(const QString &source, const AppError &error)
{
    return FileMessage(source, GetResText(LoadErrorText)) + QString::number(error.number()) + QStringLiteral(" (")
           + ErrorWords::Of(error.number()) + QStringLiteral(").");
}

} // namespace TextPictureFile
