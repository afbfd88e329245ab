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

// The most pixels a picture of a text is drawn with, whatever size the text
// declares for it: 16 megapixels.
constexpr qint64 MaxDrawnPixels = 16'000'000;

// size made to fit: no wider than maxWidth (0: any width) and no more than
// MaxDrawnPixels, its proportions kept; a size within both stays as it is.
[[nodiscard]] QSize cappedSize(QSize size, int maxWidth);

} // namespace RichTextPictures
