#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The windows were designed in twips, 15 to a pixel; they are laid out in
// pixels.  Conversions round to the nearest pixel, halves to even.
inline constexpr int TwipsPerPixel = 15;

int TwipsToPixel(int twips);
QPoint TwipsToPixel(const QPoint &twips);
QSize TwipsToPixel(const QSize &twips);
// Each edge rounded on its own, as a design-time shape's place is converted.
QRect TwipsToPixels(const QRect &twips);

constexpr int PixelToTwips(int pixels) { return pixels * TwipsPerPixel; }
