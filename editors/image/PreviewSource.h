#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class ImageSurface;
struct PictureFileRead;

// A picture file loaded for an editor's previews: the size the file holds,
// and a working copy no larger than a bound on either side, so that a camera
// photo of 24 megapixels previews at once (a JPEG is decoded at the reduced
// scale its decoder offers).  What the previews show and what they tell the
// user stays in the original's pixels (originalSize()); the build works on
// the file itself.
//
// Loading is safe: a missing file, a file that is not a picture, a JPEG
// whose data fail only when decoded and a picture too large for memory all
// end in a failed load with the error's number, never in an exception; the
// failure of the load itself is written to the error log.
class PreviewSource
{
public:
    // Enough pixels for the image editor's views (about 480 x 370) of a crop
    // down to a third of the picture.
    static constexpr int DefaultBound = 1600;

    // Loads path; true when the working copy is there.  On failure the
    // picture is empty and error() holds the number.
    [[nodiscard]] bool load(const QString &path, int bound = DefaultBound);
    // The same load from read, a reading of the file at path already done:
    // the file is not read again.  A failure is written to the error log
    // too.
    [[nodiscard]] bool load(const QString &path, const PictureFileRead &read, int bound = DefaultBound);
    void clear();

    bool isLoaded() const { return !m_picture.isNull(); }
    const QString &path() const { return m_path; }
    // The picture's size as the file holds it; empty when none is loaded.
    QSize originalSize() const { return m_originalSize; }
    // The working copy: the picture itself when it fits the bound, else
    // reduced with its proportions kept.
    const QImage &picture() const { return m_picture; }
    bool isReduced() const { return isLoaded() && m_picture.size() != m_originalSize; }
    // The number of the last failed load; 0 after a good one.
    int error() const { return m_error; }

private:
    // Takes the picture loaded into surface (or why it failed) for path.
    bool take(const QString &path, ImageSurface &surface, int bound);

    QString m_path;
    QSize m_originalSize;
    QImage m_picture;
    int m_error = 0;
};
