#pragma once

#include "MimeLines.h"

#include <optional>

// Traditional uuencode blocks: a "begin" line with a mode and a file name,
// lines of encoded bytes, and "end".

// The first begin line at or after from: "begin", one blank, a mode of three
// octal digits, one blank and a file name (the 64 characters from position 11
// at most).  Prose that happens to start with "Begin" is no begin line.
bool FindUUBegin(const MimeLines &lines, qsizetype from, qsizetype &index, QByteArray &fileName);

// The value of a uuencode character: "`" and the blank 0, "!" to "_" 1 to 63;
// -1 for any other character.
int UUDecodeChar(char ch);

// Decodes the lines after line 0 (the begin line) up to "end", "`" or the
// last line; empty lines are skipped.  A line shorter than the bytes its
// first character announces lost its trailing blanks in transit: the missing
// characters count as blanks.  Nothing when a character is outside the
// alphabet: then the block is no uuencoded data.
std::optional<QByteArray> DecodeUULines(const MimeLines &lines);
