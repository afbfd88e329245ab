#pragma once

#include "RichTextDocument.h"

#include <QByteArray>
#include <QString>

// A picture made into a picture of the text, as the "Image" button inserts
// it: a JPEG keeps its own data, any other picture is kept as PNG; it shows
// at its own size in pixels.
namespace TextPictureFile {

// The picture in the file at its full path.  Throws AppError: FileNotFound
// when there is no such file, PathFileAccessError when it cannot be read,
// InvalidPicture when it holds no picture.
[[nodiscard]] RichTextPicture load(const QString &path);

// The picture in the bytes of a picture file (another program's picture,
// pasted).  Throws AppError InvalidPicture when they hold no picture.
[[nodiscard]] RichTextPicture fromBytes(const QByteArray &bytes);

} // namespace TextPictureFile
