#pragma once

#include "TransitionShapes.h"

#include <QImage>
#include <QPainterPath>
#include <QSizeF>

// The pictures of a page transition as it plays: the new page revealed
// over the old one by the transition's shape (TransitionShapes), at a
// progress from 0 (the old page alone) to 1 (the new page alone).
namespace TransitionFrames {

// The part of a page of that size that shows the new page at progress t
// (held to 0..1).  A fade, and a transition without a shape, show the new
// page nowhere before the end and everywhere at it (a fade is drawn as the
// new page's opacity instead).
[[nodiscard]] QPainterPath Revealed(const TransitionShapes::Shape &shape, const QSizeF &size, double t);

// The picture at progress t: from, with to drawn over it where it is
// revealed (or, for a fade, with to's opacity t).  As large as to.
[[nodiscard]] QImage Frame(const QImage &from, const QImage &to, const TransitionShapes::Shape &shape, double t);

} // namespace TransitionFrames
