#pragma once

#include <QString>

class ByteReader;
class ByteWriter;

// The project file's string: its character count as a little-endian IEEE
// single-precision float, then the characters as Windows-1252 bytes (none
// when the count is 0).

// Writes text at the writer's end.
void PutString(ByteWriter &file, const QString &text);

// Reads one string into target.  A count that is 0, negative or not a number
// reads nothing more and leaves target as it was, so a field stored empty
// keeps its default; a positive count is rounded to the nearest whole number
// (halves to even: 2.5 reads 2 characters, 3.5 reads 4).  A count larger than
// the bytes left is a read error (AppError InputPastEnd), never a huge
// allocation.
void GetString(ByteReader &file, QString &target);
