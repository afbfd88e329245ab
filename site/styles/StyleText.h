#pragma once

#include "Font.h"

#include <QString>

// Pieces of generated style and script text that several styles share.

// The point size rounded to a whole number, halves to even ("10" for 10.5).
QString WholePoints(const Font &font);

// The CSS font shorthand: "italic " when italic, "bold " when bold, the whole
// point size, "pt " and the name ("italic bold 10pt Verdana").
QString CssFontShorthand(const Font &font);
