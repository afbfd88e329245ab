#pragma once

#include "ColorValues.h"

#include <QColor>

// Colours of the programs' own controls.  Besides plain colour values a
// control's colour may be one of the system colours (0x80000000 plus the
// system colour's number: 0x8000000F the button face, 0x80000005 the window
// background, 0x80000012 the button text ...), which follow the desktop's
// palette.
inline constexpr Colour ButtonFaceColor = 0x8000000Fu;
inline constexpr Colour WindowTextColor = 0x80000008u;

// The colour to paint a control with.
QColor ControlColor(Colour colour);
