#pragma once

#include "ColorValues.h"

#include <array>

// The colour dialog and its 16 custom colours, which Lumbra keeps between
// runs in the settings file (section "Custom Colors", keys "Color_0" to
// "Color_15", values "red,green,blue,0").

// The custom-colour table: the memory image of 16 colour values (the high
// byte is the fourth stored field, 0 in every file Lumbra writes).
using CustomColorTable = std::array<Colour, 16>;
const CustomColorTable &CustomColors();

// Fills the table from the settings file.  A missing key is white; a key
// with a field that is not a number or lies outside 0..255 is white too.
void LoadCustomColors();

// Shows the colour dialog with initial preselected and the custom colours;
// returns the chosen colour, or -1 when cancelled.  The table (changed only
// by a confirmed dialog) is written back to the settings file either way.
qint32 ShowColorDialog(Colour initial);
