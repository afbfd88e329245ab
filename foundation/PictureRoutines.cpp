#include "PictureRoutines.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "ErrorLog.h"
#include "ImageSurface.h"
#include "Numeric.h"
#include "PictureProbe.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <new>

void FitPicture(qint32 pictureWidth, qint32 pictureHeight, qint16 boxWidth, qint16 boxHeight, FitRect &rect)
{
    rect = FitRect();
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return;
    // Single precision on purpose: the fitted sizes must match what earlier
    // builds wrote, fractions dropped the same way.
    const float pictureRatio = static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth);
    const float boxRatio = static_cast<float>(boxHeight) / static_cast<float>(boxWidth);
    qint32 width = 0;
    qint32 height = 0;
    if (boxRatio >= pictureRatio) {
        width = std::min<qint32>(boxWidth, pictureWidth);
        height = static_cast<qint32>(std::floor(pictureRatio * static_cast<float>(width)));
    } else {
        height = std::min<qint32>(boxHeight, pictureHeight);
        width = static_cast<qint32>(std::floor((1.0f / pictureRatio) * static_cast<float>(height)));
    }
    rect.Width = static_cast<qint16>(width);
    rect.Height = static_cast<qint16>(height);
    rect.Left = static_cast<qint16>(Numeric::roundHalfEven((boxWidth - width) / 2.0));
    rect.Top = static_cast<qint16>(Numeric::roundHalfEven((boxHeight - height) / 2.0));
}

namespace {

// Whether the load of path into surface went well; a line in the error log
// when it did not.
bool loaded(const ImageSurface &surface, const QString &path)
{
    if (path.isEmpty())
        return false;
    if (surface.FXError() == ImageSurface::NoError)
        return true;
    // A failed load has already left the surface empty; emptying it again
    // would lose the error code that callers show.
    WriteLog(QStringLiteral("IPPLoadImage: ") + path + QStringLiteral(" - ") + QString::number(surface.FXError()));
    return false;
}

// Loads file, which header (its judgement) accepts, into surface from its
// bytes, read whole from where the judgement left it; the bytes.
QByteArray loadedFromItsBytes(ImageSurface &surface, QFile &file, const PictureHeader &header)
{
    QByteArray bytes = file.readAll();
    QBuffer content(&bytes);
    content.open(QIODevice::ReadOnly);
    surface.LoadJudged(content, header);
    return bytes;
}

// PictureReadError of the picture just loaded into surface.
int ReadErrorOfLoaded(ImageSurface &surface)
{
    if (surface.FXError() != ImageSurface::NoError)
        return surface.FXError();
    try {
        // Brought down to a pixel, a JPEG is decoded at its smallest scale:
        // every bit of its data is read, few pixels are made.
        surface.ResizeImage(1, 1);
    } catch (const AppError &error) {
        return error.number();
    } catch (const std::bad_alloc &) {
        return AppError::OutOfMemory;
    }
    return ImageSurface::NoError;
}

// The file as its judgement (header) left it, read once and checked all
// through from the bytes read.
PictureFileRead readJudged(QFile &file, const PictureHeader &header)
{
    PictureFileRead read;
    read.header = header;
    if (!header.accepted()) {
        read.error = header.error;
        return read;
    }
    ImageSurface surface;
    QByteArray bytes = loadedFromItsBytes(surface, file, header);
    if (surface.FXError() == ImageSurface::NoError)
        read.size = QSize(surface.PictureWidth(), surface.PictureHeight());
    read.error = ReadErrorOfLoaded(surface);
    if (read.error == ImageSurface::NoError)
        read.bytes = std::move(bytes);
    return read;
}

PictureFileRead refusedName()
{
    PictureFileRead read;
    read.error = AppError::BadFileName;
    return read;
}

} // namespace

bool IPPLoadImage(ImageSurface &surface, const QString &path)
{
    // The surface resolves a relative path through the current-folder service,
    // so no folder needs to be changed here.
    surface.LoadPath(path);
    return loaded(surface, path);
}

bool IPPLoadImage(ImageSurface &surface, const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (path.isEmpty()) {
        surface.LoadPath(path);
        return false;
    }
    QFile file(CurrentFolder::resolve(path));
    const PictureHeader header = PictureProbe::judgeFile(file);
    if (!header.accepted()) {
        surface.LoadJudged(file, header);
        return loaded(surface, path);
    }
    bytes = loadedFromItsBytes(surface, file, header);
    if (!loaded(surface, path)) {
        bytes.clear();
        return false;
    }
    return true;
}

PictureFileRead ReadPictureFile(const QString &path)
{
    if (path.isEmpty())
        return refusedName();
    QFile file(CurrentFolder::resolve(path));
    return readJudged(file, PictureProbe::judgeFile(file));
}

PictureFileRead ReadPointerFile(const QString &path)
{
    if (path.isEmpty())
        return refusedName();
    QFile file(CurrentFolder::resolve(path));
    const PictureHeader header = PictureProbe::judgePointerFile(file);
    if (header.format != PictureProbe::AnimatedCursorFormat)
        return readJudged(file, header);
    // Taken by its structure alone: its bytes for what shows it.
    PictureFileRead read;
    read.header = header;
    read.bytes = file.readAll();
    return read;
}

int PictureReadError(const QString &path)
{
    return ReadPictureFile(path).error;
}
