#pragma once

#include <QString>
#include <QtGlobal>

class ImageSurface;

// Where a picture stands when fitted into a box: the centring offsets and the
// fitted size, in the unit of the sizes given (pixels or twips).
struct FitRect
{
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Width = 0;
    qint16 Height = 0;

    bool operator==(const FitRect &) const = default;
};

// Fits a picture into a box keeping its proportions, never enlarging it, and
// centres it.  A picture or box without width or height gives an empty FitRect.
void FitPicture(qint32 pictureWidth, qint32 pictureHeight, qint16 boxWidth, qint16 boxHeight, FitRect &rect);

// Loads the image file into the surface.  False for an empty path, and, after
// a line in the error log, for a file that could not be loaded; the surface
// is then empty.
bool IPPLoadImage(ImageSurface &surface, const QString &path);

// Whether the file can be read as a picture all through: 0, or the number of
// what is wrong (ImageSurface's FXError, AppError's numbers).  A JPEG whose
// header reads but whose data do not is decoded, at the smallest scale its
// decoder offers, to tell; a picture of more than PictureProbe::MaxPixels()
// is too large.  Nothing is logged: the caller tells the user.
int PictureReadError(const QString &path);

// PictureReadError for the file of a mouse pointer, which may also be an
// animated cursor: one whose icons no reader here decodes, judged by its
// structure alone.
int PointerReadError(const QString &path);
