#pragma once

#include <QImage>
#include <QString>

// The imaging surface that the site build, the page objects and the editors
// share: one picture and the error code of the last operation, named after
// the calls its callers make (LoadPath, FXError, PictureWidth ...).
class ImageSurface
{
public:
    // Error codes that FXError() reports; 0 means the last operation succeeded.
    enum Error : int {
        NoError = 0,
        FileNotFound = 53,
        NotARegularFile = 75,
        InvalidPicture = 481,
    };

    // Loads that file, a relative name from the current folder; "" empties the
    // surface.  A failed load leaves the surface empty and sets FXError().
    void LoadPath(const QString &path);
    int FXError() const { return m_error; }

    int PictureWidth() const { return m_image.width(); }
    int PictureHeight() const { return m_image.height(); }
    bool isEmpty() const { return m_image.isNull(); }

    const QImage &image() const { return m_image; }

private:
    void clear();

    QImage m_image;
    int m_error = NoError;
};
