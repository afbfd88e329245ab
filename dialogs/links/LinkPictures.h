#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The small pictures of the ten kinds of link in the link editor's list
// [imlLink], drawn by the program.
namespace LinkPictures {

inline constexpr int IconSize = 16;

// The picture's key for a kind 1 to 10 ("None", "Page", "File", "Url",
// "Email", "Print", "AddToFav", "Alert", "SlideShow", "DefaultPage"); ""
// for any other number.
QString IconKey(int kind);
// The picture of a kind; an empty one for any other number.
QPixmap KindPicture(int kind);
QIcon KindIcon(int kind);

} // namespace LinkPictures
