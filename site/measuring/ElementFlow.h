#pragma once

#include <litehtml/litehtml.h>

// How an element of the measuring engine's document flows, as both the
// elements and the margin pass ask it.
namespace ElementFlow {

// Whether an element lies on the lines of its block: text, an inline
// element or an inline block (a line break ends a line instead).
[[nodiscard]] bool flowsInline(const litehtml::element::ptr &element);

[[nodiscard]] bool isText(const litehtml::element::ptr &element);

} // namespace ElementFlow
