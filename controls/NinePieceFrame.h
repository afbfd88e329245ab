#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// How the image button stretches its 22 x 22 frame bitmap over itself: the
// four 10-pixel corners as they are, the 2-pixel bands between them (pixels
// 10 and 11) stretched along the edges and over the centre.  A control 20
// pixels high or lower gets its corners and its top and bottom edges only.
struct FramePiece
{
    QRect source;
    QRect target;

    bool operator==(const FramePiece &) const = default;
};

QList<FramePiece> NinePieces(const QSize &control);
