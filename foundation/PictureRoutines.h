#pragma once

#include "PictureProbe.h"

#include <QByteArray>
#include <QSize>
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
// The same load, which keeps in bytes the whole file it read (nothing when
// the load failed), for a copy of the file that follows.
bool IPPLoadImage(ImageSurface &surface, const QString &path, QByteArray &bytes);

// A picture file judged and read once, for a road that tells what is wrong
// with a file and goes on using it: its size, its small picture, its copy or
// its preview come from what was read here, never from a second look at the
// file.
struct PictureFileRead
{
    // 0, or what PictureReadError gives.
    int error = 0;
    // What the judgement of its start told.
    PictureHeader header;
    // The picture's size, upright, once loaded (also for a picture whose
    // data then fail); invalid when it was not loaded.
    QSize size;
    // The whole file, when error is 0.
    QByteArray bytes;
};

// PictureReadError's test of the file, keeping what it read.
[[nodiscard]] PictureFileRead ReadPictureFile(const QString &path);
// The same for the file of a mouse pointer, which may also be an animated
// cursor: one whose icons no reader here decodes, judged by its structure
// alone, which gives its bytes and no size.
[[nodiscard]] PictureFileRead ReadPointerFile(const QString &path);

// Whether the file can be read as a picture all through: 0, or the number of
// what is wrong (ImageSurface's FXError, AppError's numbers).  A JPEG whose
// header reads but whose data do not is decoded, at the smallest scale its
// decoder offers, to tell; a picture of more than PictureProbe::MaxPixels()
// is too large.  Nothing is logged: the caller tells the user.
int PictureReadError(const QString &path);

