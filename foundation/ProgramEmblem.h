#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Lumbra's emblem, drawn here so that every place that shows the program
// shows the same picture: its windows, and the menu entries and the launcher
// its installer writes.  A rounded blue square with a sun shining on a
// white "L".
void DrawProgramEmblem(QPainter &painter, const QRectF &box);
// The emblem alone on a transparent square of side size.
QImage ProgramEmblemImage(int size);
