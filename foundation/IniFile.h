#pragma once

#include <QString>

// The private-profile ini files: the settings file "Qxlbcfg.dat" and the
// models' "Settings.ini", in the Windows code page.  Sections and keys compare
// without regard to case and to surrounding blanks; values lose their
// surrounding blanks and one pair of matching quotes; lines starting with ";"
// are comments.

// The value of key in section, cut to length characters; default when the
// file, section or key is missing or the value is blank.  Never raises.
QString ReadIni(const QString &section, const QString &key, const QString &defaultValue, int length,
                const QString &file);

// Writes key=value into section, creating the file, section or key as needed
// and keeping every other line byte for byte.  Returns false, leaving the file
// as it was, when it cannot be read or written, when the section or key is
// blank, or when a name or the value holds a line break or a character the
// code page cannot hold.
bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &file);
