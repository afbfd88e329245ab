#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The frame of the system-information reports: XML, one line per list item.
//
//   <?xml version="1.0" encoding="iso-8859-1" standalone="yes"?>
//   <classes componentname="Tarsk System Information Component" version="8.7.0" ...>
//   ...the classes' own lines...
//   </classes>

// Appends the declaration (its encoding chosen by the system's language)
// and the opening <classes> line, which names the component, the system
// with its version numbers and the computer.
void WriteXMLHeader(QStringList &lines);
// Appends the closing </classes> line.
void WriteXMLFooter(QStringList &lines);

// text made safe as XML content and attribute value: & " ' > < become
// entities, CR and LF are removed, other characters below 32 become "_",
// and every character from 128 on becomes a reference to its Unicode code
// point ("é" is "&#233;", a character beyond the basic plane one reference).
// Characters that XML cannot hold at all (a lone surrogate, U+FFFE, U+FFFF)
// become the replacement character's reference.  The result is plain ASCII.
QString XMLEscape(const QString &text);

// The encoding the declaration names for the user's language: "Big5"
// (Chinese, Taiwan), "windows-1250" (Czech), "hebrew", "Shift_JIS"
// (Japanese), "korean", "KOI8-R" (Russian), "GB2312" (Chinese, China),
// "iso-8859-1" for every other language.  The reports are plain ASCII, so
// any of them reads them right.
QString XMLEncodingFor(const QLocale &locale);

// One value line of a report:
//   <data name="Family" type="integer" source="CPUID">6</data>
//   <data name="Frequency" type="integer" source="CPUID" unit="MHz">866</data>
// A string value passes through XMLEscape; an integer is written in
// decimal, a Boolean as 0 or 1.
QString XMLStringLine(const QString &name, const QString &source, const QString &value);
QString XMLIntegerLine(const QString &name, const QString &source, qint64 value, const QString &unit = {});
QString XMLBooleanLine(const QString &name, const QString &source, bool value);
// A value the system cannot know here (no CPUID on the processor), said so
// in place of its line:
//   <data name="Family" type="integer" source="CPUID" available="no"></data>
QString XMLUnavailableLine(const QString &name, const QString &type, const QString &source, const QString &unit = {});
