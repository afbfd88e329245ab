#pragma once

#include <QByteArray>
#include <QList>

// Header-line tools of the mail decoder.  Everything works on the message's
// bytes as they are: no character set is converted here, the viewer decides
// how to show them.
//
// A list of lines holds lines without their line ends.  Its text is the lines
// joined, each followed by CR LF; a text is split into lines at CR LF, CR or LF.
// To trim is to remove leading and trailing bytes up to and including the
// space (blanks and control characters).
using MimeLines = QList<QByteArray>;

QByteArray JoinLines(const MimeLines &lines);
MimeLines SplitLines(const QByteArray &text);
QByteArray TrimBlanks(const QByteArray &text);
// Upper case of the ASCII letters only, as field names and types are compared.
QByteArray AsciiUpperCase(const QByteArray &text);

// Finds the field whose line begins with name (upper case, with its colon, as
// "CONTENT-TYPE:") in the header block that starts at the first non-empty
// line, and gives the field's line unfolded: continuation lines are joined
// with only their line break removed, so folded words keep their blank.
bool FindHeader(const QByteArray &name, const MimeLines &lines, QByteArray &line);

// The value that follows name (searched anywhere in the upper-case line, so
// "NAME" also matches inside "FILENAME"), trimmed and ended by the first ";"
// outside double quotes.  For structured fields and their parameters; a
// parameter's value still begins with its "=".
QByteArray GetParamValue(const QByteArray &name, const QByteArray &line);

// The whole value of an unstructured field (subject, addresses, date) whose
// line begins with name: a ";" belongs to the value there.
QByteArray GetFieldValue(const QByteArray &name, const QByteArray &line);

// The text before the first ";" that stands outside double quotes, trimmed.
QByteArray CutAtUnquotedSemicolon(const QByteArray &value);

// "--" followed by the boundary parameter of a Content-Type line.
QByteArray GetBoundary(const QByteArray &line);

// Removes a part's header lines and the blank lines after them.
void SkipHeaderBlock(MimeLines &lines);

// Decodes the RFC 2047 encoded words of a header value ("Q" and "B"; other
// letters drop the word).  Blanks between two adjacent encoded words go, as
// RFC 2047 asks; decoded bytes are never scanned again.
QByteArray DecodeEncodedWords(const QByteArray &text);

QByteArray ExtractAddress(const QByteArray &text, bool bracketed);
QByteArray ExtractName(const QByteArray &text, bool quoted);
// Each mailbox as a quoted name and a bracketed address, joined by ", ".
// Display names written in double quotes are dropped.
QByteArray FormatAddressList(const QByteArray &text);

QByteArray RemoveChar(const QByteArray &text, char ch);
// Drops one leading and one trailing double or single quote.
QByteArray StripQuotes(const QByteArray &text);
