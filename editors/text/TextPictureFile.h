#pragma once

#include "RichTextDocument.h"

#include <QString>

// A picture file made into a picture of the text, as the "Image" button
// inserts it: a JPEG keeps its own data, any other picture is kept as PNG;
// it shows at its own size in pixels.  The file is read from its full path.
// Throws AppError: FileNotFound when there is no such file,
// PathFileAccessError when it cannot be read, InvalidPicture when it holds
// no picture.
namespace TextPictureFile {

[[nodiscard]] RichTextPicture load(const QString &path);

} // namespace TextPictureFile
