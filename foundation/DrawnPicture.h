#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

// A small picture the program draws itself (a toolbar button's, a list
// entry's): size x size pixels on a transparent ground, drawn by draw with
// a painter that smooths lines and text.
QPixmap DrawnPicture(int size, const std::function<void(QPainter &)> &draw);
