#pragma once

#include <QPixmap>
#include <QSize>

// The installer's own pictures, drawn here: the side picture of the welcome
// and finished pages and the icon of the header and the window.
namespace SetupPictures {

QPixmap sidePicture(const QSize &size);
QPixmap icon(int side);

} // namespace SetupPictures
