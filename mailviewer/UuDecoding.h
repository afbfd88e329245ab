#pragma once

#include "MimeHeader.h"

// Traditional uuencode blocks: a "begin" line with a mode and a file name,
// lines of encoded bytes, and "end".

// The first begin line at or after from: longer than 10 characters, "begin"
// in any case, and characters 7 to 9 a decimal mode from 1 to 776 (so 644
// passes and 777 does not).  fileName is the 64 characters from position 11.
bool FindUUBegin(const MimeLines &lines, qsizetype from, qsizetype &index, QByteArray &fileName);

// The value of a uuencode character: "`" and the blank 0, "!" to "_" 1 to 63.
// Any other character throws AppError "Oops...".
int UUDecodeChar(char ch);

// Decodes the lines after line 0 (the begin line) up to "end", "`" or the
// last line; empty lines are skipped.  Throws AppError "Oops..." on a
// character outside the alphabet, also where a line announcing 45 bytes has
// fewer than 60 characters to carry them.
QByteArray DecodeUULines(const MimeLines &lines);
