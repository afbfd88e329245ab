#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>

class QIODevice;
struct PictureHeader;

// Makes the small pictures a picture list shows beside its entries, away
// from the interface thread: a list of 500 photos comes up at once and
// fills in its pictures as they arrive.
//
// request() queues a path; ready() brings its picture back on the thread
// that owns the loader, in no promised order, one signal per request (a
// null picture for a file that cannot be read as a picture).  Making a
// picture never writes the error log and never throws: the list's own
// preview of a chosen entry is where a bad file is told about.
//
// Dropping the loader drops the queued requests and waits for the few it
// is making; no signal comes after it is gone.
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    // What makes one picture, no larger than bound on either side; it runs
    // on a worker thread, so it must touch nothing shared.
    using Maker = std::function<QImage(const QString &path, const QSize &bound)>;

    explicit ThumbnailLoader(const QSize &bound, QObject *parent = nullptr);
    ~ThumbnailLoader() override;
    ThumbnailLoader(const ThumbnailLoader &) = delete;
    ThumbnailLoader &operator=(const ThumbnailLoader &) = delete;

    const QSize &bound() const { return m_bound; }
    // For tests: another maker for the requests made from now on.
    void setMaker(Maker maker) { m_maker = std::move(maker); }

    void request(const QString &path);
    // Requests whose picture has not been delivered yet.
    int pending() const { return m_pending; }

    // The default maker: the picture file, once its header is judged
    // (PictureProbe), read at a reduced scale where its format allows (a
    // JPEG is decoded at 1/2, 1/4 or 1/8), turned upright as its orientation
    // tag says, fitted into bound with its proportions kept and never
    // enlarged.  A null picture for anything that fails or is refused.
    static QImage MakeThumbnail(const QString &path, const QSize &bound);
    // The same picture from device, open at the start of a picture that
    // header (its judgement) accepts: the file as its judgement left it, or
    // its bytes already read.
    static QImage MakeThumbnailOf(QIODevice &device, const PictureHeader &header, const QSize &bound);

signals:
    void ready(const QString &path, const QImage &picture);
    // The last pending request was delivered.
    void idle();

private:
    QSize m_bound;
    Maker m_maker;
    QThreadPool m_pool;
    int m_pending = 0;
};
