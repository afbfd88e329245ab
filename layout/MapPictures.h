#pragma once

#include "MapNode.h"
#include "PageMap.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The page map's own pictures [ilsTreeView], drawn by the program: one per
// node image, and the two pointers of a drag.
namespace MapPictures {

inline constexpr int NodeSize = 16;
inline constexpr int PointerSize = 32;

QPixmap NodePicture(MapNodeImage image);
QIcon NodeIcon(MapNodeImage image);
// "DragOK": an arrow carrying a page; "DragKO": an arrow with a no-entry sign.
QPixmap DragPicture(PageMap::DragIcon icon);
// The pointer of a drag, its hot spot at the arrow's tip.
QCursor DragCursor(PageMap::DragIcon icon);

} // namespace MapPictures
