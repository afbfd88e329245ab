#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

// Reading a model's "Settings.ini" into the menu styles.  Each value is read
// with ReadIni (a missing file, key or blank value gives the default, a longer
// value is cut to length characters) and converted the way the styles need;
// a value that does not convert fails towards the caller.

// A whole number; "12.5" rounds to even.  Not a number: error 13; beyond 16
// bits: error 6.
qint16 ReadIniWholeNumber(const QString &section, const QString &key, const QString &defaultValue, int length,
                          const QString &file);

// A colour text through HTMLToColor; the empty text gives NoColor.
Colour ReadIniColour(const QString &section, const QString &key, const QString &defaultValue, int length,
                     const QString &file);

// The keys "FntName" ("Arial", 75 characters) and "FntSize" ("8", 3
// characters) into font's name and size; nothing else of the font changes.
// A size that is not a number fails with error 13, one not above 0 with 5.
void ReadIniFont(const QString &section, const QString &file, Font &font);
