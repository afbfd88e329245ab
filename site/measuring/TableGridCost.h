#pragma once

#include <litehtml/litehtml.h>

#include <QtGlobal>

// What the measuring engine's tables cost it, in the work a measurement
// counts (MeasuringWork), found from the styled elements before the engine
// builds a table's grid.  The engine holds every column of every row of a
// table (one long row over thousands of short ones asks for gigabytes) and
// lays out each of those slots; and for each cell it adds it looks up
// through every row above for a row span that covers it, so that a table of
// a hundred thousand rows costs it billions of looks.  Browsers do neither.
namespace TableGridCost {

// The work of the grids of every table in element's tree, element
// included; styles must have been parsed.
[[nodiscard]] qint64 of(const litehtml::element::ptr &element);

} // namespace TableGridCost
