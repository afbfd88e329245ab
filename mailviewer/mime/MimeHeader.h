#pragma once

#include "MimeLines.h"

#include <QByteArray>

#include <optional>

// Header-line tools of the mail decoder.  Everything works on the message's
// bytes as they are: no character set is converted here, the viewer decides
// how to show them.
//
// To trim is to remove leading and trailing bytes up to and including the
// space (blanks and control characters).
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

// A parameter given in RFC 2231's extended form: name*=charset'language'
// followed by the value with %XX escapes, or in sections name*0=, name*1*=
// and so on, joined in order.  The value is the decoded bytes, in charSet
// (empty when the parameter does not say).  Nothing when line holds no such
// form of name (given in upper case, without "*").
struct ExtendedParamValue
{
    QByteArray value;
    QByteArray charSet;
};
std::optional<ExtendedParamValue> GetExtendedParamValue(const QByteArray &name, const QByteArray &line);

// "--" followed by the boundary parameter of a Content-Type line, in either
// the plain or the extended form.
QByteArray GetBoundary(const QByteArray &line);

// Removes a part's header lines and the one line that ends them (empty once
// trimmed); the lines after it are content, blank ones included.
void SkipHeaderBlock(MimeLines &lines);

// Decodes the RFC 2047 encoded words of a header value ("Q" and "B"; other
// letters drop the word).  Blanks between two adjacent encoded words go, as
// RFC 2047 asks; decoded bytes are never scanned again.
QByteArray DecodeEncodedWords(const QByteArray &text);
// The character set the first encoded word of text names; empty when none.
QByteArray EncodedWordsCharSet(const QByteArray &text);

QByteArray ExtractAddress(const QByteArray &text, bool bracketed);
QByteArray ExtractName(const QByteArray &text, bool quoted);
// Each mailbox as a quoted name and a bracketed address, joined by ", ".
// Display names written in double quotes are dropped.
QByteArray FormatAddressList(const QByteArray &text);

QByteArray RemoveChar(const QByteArray &text, char ch);
// Drops one leading and one trailing double or single quote.
QByteArray StripQuotes(const QByteArray &text);
