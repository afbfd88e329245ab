#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// A colour as the project file and the styles keep it: 0x00BBGGRR, red in
// the low byte.  The system-colour value 0x80000005 means "no colour".
using Colour = quint32;
inline constexpr Colour NoColor = 0x80000005u;

constexpr Colour RGBColour(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

// "#RRGGBB" in upper case; "" for NoColor.
QString ColorToHTML(Colour colour);
// The colour of the last six characters read as RRGGBB ("#" optional, digits
// in either case); NoColor for "".  Characters that are not hexadecimal digits
// throw AppError(TypeMismatch) for the caller to handle.
Colour HTMLToColor(const QString &html);

// For drawing: NoColor becomes a transparent QColor.
QColor ToQColor(Colour colour);
Colour FromQColor(const QColor &color);
