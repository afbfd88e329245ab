#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Places and sizes of the windows are given in twips, 15 to a pixel; the
// windows are laid out in pixels.  Conversions round to the nearest pixel, halves to even.
inline constexpr int TwipsPerPixel = 15;

int TwipsToPixel(int twips);
QPoint TwipsToPixel(const QPoint &twips);
QSize TwipsToPixel(const QSize &twips);
// Each edge rounded on its own, as a frame shape's place is converted.
QRect TwipsToPixels(const QRect &twips);

constexpr int PixelToTwips(int pixels) { return pixels * TwipsPerPixel; }
