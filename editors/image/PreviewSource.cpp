/*
 * Turns a picture file, or bytes already read from it, into a decoded working copy and the size it
 * had before any reduction. Both load functions fill a local surface and hand it to take(), which
 * shrinks and decodes it under ImagingGuard. A failed load leaves the path and an error number but
 * no picture.
 */
#include "PreviewSource.h"

#include "AppError.h"
#include "ErrorLog.h"
#include "ImageSurface.h"
#include "ImagingGuard.h"
#include "PictureRoutines.h"

#include <QBuffer>

#include <algorithm>

bool PreviewSource::load(const QString &path, int bound)
{
    ImageSurface surface;
    if (!IPPLoadImage(surface, path)) {
        clear();
        m_path = path;
        m_error = path.isEmpty() ? int(AppError::BadFileName) : surface.FXError();
        return false;
    }
    return take(path, surface, bound);
}

bool PreviewSource::load(const QString &path, const PictureFileRead &read, int bound)
{
    ImageSurface surface;
    if (read.error == ImageSurface::NoError) {
        QByteArray bytes = read.bytes;
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        surface.LoadJudged(content, read.header);
    }
    // A failed reading leaves the surface unloaded, so its own number goes before the surface's.
    if (read.error != ImageSurface::NoError || surface.FXError() != ImageSurface::NoError) {
        clear();
        m_path = path;
        m_error = read.error != ImageSurface::NoError ? read.error : surface.FXError();
        WriteLog(QStringLiteral("PreviewSource.load: ") + path + QStringLiteral(" - ") + QString::number(m_error));
        return false;
    }
    return take(path, surface, bound);
}

bool PreviewSource::take(const QString &path, ImageSurface &surface, int bound)
{
    clear();
    m_path = path;
    // Measured before ResizeImage, after which the surface no longer has the file's size.
    QSize original(surface.PictureWidth(), surface.PictureHeight());
    QImage picture;
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("PreviewSource.load: ") + path, [&] {
        if (original.width() > bound || original.height() > bound) {
            FitRect fitted;
            FitPicture(original.width(), original.height(), static_cast<qint16>(bound), static_cast<qint16>(bound),
                       fitted);
            // A very thin picture needs the lower limit: 20000 x 2 at a bound of 1600 scales to a
            // height of 0.16, less than one pixel.
            surface.ResizeImage(std::max<int>(fitted.Width, 1), std::max<int>(fitted.Height, 1));
        }
        // Decodes now what was only read: a damaged JPEG fails here, not in a view.
        picture = surface.PictureCopyHandle();
    });
    if (failure || picture.isNull()) {
        m_error = failure.value_or(int(AppError::InvalidPicture));
        return false;
    }
    // Set only once decoding has succeeded, so after a failure size and picture both stay empty
    // from clear().
    m_originalSize = original;
    m_picture = picture;
    return true;
}

void PreviewSource::clear()
{
    m_path.clear();
    m_originalSize = QSize();
    m_picture = QImage();
    m_error = 0;
}
