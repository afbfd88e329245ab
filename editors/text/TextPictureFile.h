#pragma once

#include "RichTextDocument.h"

#include <QByteArray>
#include <QString>

class AppError;

// A picture made into a picture of the text, as the "Image" button inserts
// it: a JPEG keeps its own data, any other picture is kept as PNG; it shows
// at its own size in pixels.
//
// A picture is judged on its header before the rest is read (PictureProbe):
// what names no picture format, a picture of more pixels than the editors
// work (PictureProbe::MaxPixels) and a file far larger than its pixels could
// fill in its format are refused at once, so that a file of many gigabytes costs neither
// memory nor time.
namespace TextPictureFile {

// The picture in the file at its full path.  Throws AppError: FileNotFound
// when there is no such file, PathFileAccessError when it is no plain file or
// cannot be read, InvalidPicture when it holds no picture, PictureTooLarge,
// OutOfMemory when the picture does not fit in memory.
[[nodiscard]] RichTextPicture load(const QString &path);

// The picture in the bytes of a picture file (another program's picture,
// pasted).  Throws AppError as load does.
[[nodiscard]] RichTextPicture fromBytes(const QByteArray &bytes);

// What the editor tells of a picture it could not take from source (a path
// or an address), as every editor tells a picture it cannot load
// (ErrorWords::PictureNotLoaded).
[[nodiscard]] QString refusal(const QString &source, const AppError &error);

} // namespace TextPictureFile
