#include "ThumbnailLoader.h"

#include "PictureProbe.h"

#include <QFile>
#include <QImageReader>
#include <QMetaObject>

#include <algorithm>
#include <new>

namespace {

// Two workers keep a long list busy without taking the machine.
constexpr int Workers = 2;

} // namespace

ThumbnailLoader::ThumbnailLoader(const QSize &bound, QObject *parent)
    : QObject(parent)
    , m_bound(bound)
    , m_maker(&ThumbnailLoader::MakeThumbnail)
{
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, Workers));
}

ThumbnailLoader::~ThumbnailLoader()
{
    // After this no worker is left that could post to the gone loader.
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailLoader::request(const QString &path)
{
    ++m_pending;
    m_pool.start([this, maker = m_maker, bound = m_bound, path] {
        QImage picture;
        try {
            picture = maker(path, bound);
        } catch (...) {
            picture = QImage();
        }
        QMetaObject::invokeMethod(
            this,
            [this, path, picture] {
                --m_pending;
                emit ready(path, picture);
                if (m_pending == 0)
                    emit idle();
            },
            Qt::QueuedConnection);
    });
}

QImage ThumbnailLoader::MakeThumbnail(const QString &path, const QSize &bound)
{
    try {
        // Judged on its header first: a file of gigabytes is refused, not read.
        QFile file(path);
        const PictureHeader header = PictureProbe::judgeFile(file);
        return header.accepted() ? MakeThumbnailOf(file, header, bound) : QImage();
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QImage ThumbnailLoader::MakeThumbnailOf(QIODevice &device, const PictureHeader &header, const QSize &bound)
{
    try {
        QImageReader reader(&device, header.format);
        // A camera's orientation tag turns the picture upright, as the
        // preview and the built page show it.  The reader scales the picture
        // as stored and turns it afterwards, so a picture stored on its side
        // is fitted into the bound turned the same way.
        reader.setAutoTransform(true);
        const QSize size = header.size;
        const QSize storedBound =
            header.turn.testFlag(QImageIOHandler::TransformationRotate90) ? bound.transposed() : bound;
        QSize fitted = size;
        if (size.isValid() && (size.width() > storedBound.width() || size.height() > storedBound.height())) {
            fitted = size.scaled(storedBound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            if (reader.supportsOption(QImageIOHandler::ScaledSize))
                reader.setScaledSize(fitted);
        }
        QImage picture;
        if (!reader.read(&picture) || picture.isNull())
            return {};
        if (picture.width() > bound.width() || picture.height() > bound.height())
            picture = picture.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    } catch (const std::bad_alloc &) {
        return {};
    }
}
