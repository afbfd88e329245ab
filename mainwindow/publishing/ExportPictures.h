#pragma once

#include <QPixmap>
#include <QSize>

#include <array>

// The illustration beside the three roads of the export choice (panel 9),
// drawn by the program: a globe sending the site up (the Internet), a disk
// taking it in (a folder), sheets gathered into a folder (grouping the
// project's files), one above the other and joined by a dotted line.
namespace ExportPictures {

// The side of each emblem, in pixels.
inline constexpr int EmblemSide = 40;

// The whole strip at size, each emblem with its top at the given height
// (one for each road, top to bottom).
QPixmap Illustration(const QSize &size, const std::array<int, 3> &emblemTops);

} // namespace ExportPictures
