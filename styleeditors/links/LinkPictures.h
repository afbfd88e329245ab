#pragma once

#include <QIcon>
#include <QPixmap>

// The small pictures of the ten kinds of link in the link editor's list,
// drawn by the program.
namespace LinkPictures {

inline constexpr int IconSize = 16;

// The picture of a kind; an empty one for any other number.
QPixmap KindPicture(int kind);
QIcon KindIcon(int kind);

} // namespace LinkPictures
