#pragma once

#include "ColorValues.h"

#include <QString>

#include <array>

// The scroll-bar editor's preview page, written whole: a page in the
// editor's back colour holding a block taller than the preview, so that a
// browser shows its scroll bar, with the seven scroll-bar colours in the
// body's rule when they are on.
namespace ScrollbarPreviewPage {

// The colours in the order of the editor's buttons: face, arrow, track,
// shadow, highlight, 3-D light, dark shadow.
using Colours = std::array<Colour, 7>;

// The declaration that names each colour, in the same order.
[[nodiscard]] QString Property(int index);

// The page; the colours only when custom is true.
[[nodiscard]] QString Text(bool custom, const Colours &colours);

} // namespace ScrollbarPreviewPage
