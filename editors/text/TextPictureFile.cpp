#include "TextPictureFile.h"

#include "AppError.h"
#include "Twips.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace TextPictureFile {

RichTextPicture load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw AppError(AppError::FileNotFound);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(AppError::PathFileAccessError);
    return fromBytes(file.readAll());
}

RichTextPicture fromBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        throw AppError(AppError::InvalidPicture);

    RichTextPicture picture;
    if (kind == "jpeg" || kind == "jpg") {
        picture.format = RichTextPicture::Format::Jpeg;
        picture.data = bytes;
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

} // namespace TextPictureFile
