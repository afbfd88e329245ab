#include "TextPictureFile.h"

#include "AppError.h"
#include "ErrorWords.h"
#include "PictureProbe.h"
#include "Twips.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <new>

namespace TextPictureFile {

namespace {

struct Decoded
{
    QImage image;
    bool jpeg = false;
};

// Why a picture is refused; a picture too large says which limit it passed.
AppError errorFor(int number)
{
    if (number == AppError::PictureTooLarge)
        return AppError(number, ErrorWords::Of(number));
    return AppError(number);
}

// The picture on device, which header (the probe's judgement of it) accepts.
Decoded decode(QIODevice &device, const PictureHeader &header)
{
    if (!header.accepted())
        throw errorFor(header.error);
    QImageReader reader(&device, header.format);
    QImage image = reader.read();
    if (image.isNull())
        throw AppError(AppError::InvalidPicture);
    // A format that tells its size only once read.
    if (PictureProbe::tooManyPixels(image.size()))
        throw errorFor(AppError::PictureTooLarge);
    return {std::move(image), header.isJpeg()};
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
    QFile file(path);
    const PictureHeader header = PictureProbe::judgeFile(file);
    return refusingWhatDoesNotFit([&file, &header] {
        if (!header.accepted())
            throw errorFor(header.error);
        // Read once, from where the judgement left it: a JPEG keeps the
        // bytes it was decoded from.
        QByteArray bytes = file.readAll();
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        const Decoded decoded = decode(content, header);
        return pictureOf(decoded.image, decoded.jpeg ? bytes : QByteArray());
    });
}

RichTextPicture fromBytes(const QByteArray &bytes)
{
    return refusingWhatDoesNotFit([&bytes] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const Decoded decoded = decode(buffer, PictureProbe::judge(buffer));
        return pictureOf(decoded.image, decoded.jpeg ? bytes : QByteArray());
    });
}

QString refusal(const QString &source, const AppError &error)
{
    return ErrorWords::PictureNotLoaded(source, error.number());
}

} // namespace TextPictureFile
