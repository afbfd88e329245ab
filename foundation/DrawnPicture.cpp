/*
 * Paints a square pixmap through the caller's function, which has run by the time the picture
 * returns.
 */
#include "DrawnPicture.h"

#include <QPainter>

QPixmap DrawnPicture(int size, const std::function<void(QPainter &)> &draw)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Text is smoothed by default.
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}
