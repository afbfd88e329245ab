#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page that project files, generated sites, logs and
// ini files use.  Every byte round-trips: the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code points of the
// same value.
namespace Cp1252 {

QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Encodes text; a character the code page cannot hold becomes '?' and, when
// ok is given, sets it to false.
QByteArray encode(const QString &text, bool *ok = nullptr);
// The same into out, which has room for text.size() bytes; false when a
// character became '?'.
bool encodeInto(const QString &text, char *out);

// True when every character of text has a byte in the code page.
bool canEncode(const QString &text);

// The characters of text the code page cannot hold, each once, in order of
// first appearance; "" when there is none.
QString unencodable(const QString &text);

// The character a single byte stands for, and back (-1 when unmappable).
char16_t toUnicode(unsigned char byte);
int fromUnicode(char16_t ch);

} // namespace Cp1252
