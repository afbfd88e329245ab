#include "ImageSurface.h"

#include "CurrentFolder.h"

#include <QFileInfo>
#include <QImageReader>

void ImageSurface::LoadPath(const QString &path)
{
    clear();
    if (path.isEmpty())
        return;
    const QString file = CurrentFolder::resolve(path);
    const QFileInfo info(file);
    if (!info.exists()) {
        m_error = FileNotFound;
        return;
    }
    // Devices and FIFOs would block or never end; only plain files are pictures.
    if (!info.isFile()) {
        m_error = NotARegularFile;
        return;
    }
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        m_error = InvalidPicture;
        return;
    }
    m_image = std::move(image);
}

void ImageSurface::clear()
{
    m_image = QImage();
    m_error = NoError;
}
