#pragma once

#include "RichTextDocument.h"

#include <QImage>
#include <QSize>

// The pixels and the shown size of the pictures a text embeds.
namespace RichTextPictures {

// The picture drawn from its data: PNG, JPEG, device-independent bitmaps and
// device-dependent bitmaps of 1, 24 or 32 bits.  Metafiles are not drawn:
// a null image, as for data that does not read.
[[nodiscard]] QImage image(const RichTextPicture &picture);

// The size in pixels the text shows the picture at: the editor's own size
// when it gave one, else the size shown in twips times the scaling, else the
// picture's own size times the scaling.  natural is the drawn picture's size.
[[nodiscard]] QSize shownSize(const RichTextPicture &picture, QSize natural);

} // namespace RichTextPictures
