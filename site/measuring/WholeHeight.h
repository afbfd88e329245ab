#pragma once

#include <QString>
#include <QtGlobal>

// The height in pixels that holds content whole in a browser, inside
// <div style="«blockStyle»">, found by reading the text alone, in time in
// proportion to it, without the measuring engine's layout: what a text is
// given whose measurement the measuring process could not finish.  Safe to
// call in the program's own process.
namespace WholeHeight {

[[nodiscard]] qint64 of(const QString &blockStyle, const QString &content);

} // namespace WholeHeight
