#pragma once

#include <QString>

// The private-profile ini files: the settings file "Qxlbcfg.dat" and the
// models' "Settings.ini".  Sections and keys compare without regard to case.

// The value of key in section, cut to length characters; default when the
// file, section or key is missing or the value is blank.  Never raises.
QString ReadIni(const QString &section, const QString &key, const QString &defaultValue, int length,
                const QString &file);

// Writes key=value into section, creating the file, section or key as needed
// and keeping every other line.  Returns false when the file cannot be written.
bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &file);
