#pragma once

#include "MimeLines.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Header-line tools of the mail decoder.  Everything works on the message's
// bytes as they are: no character set is converted here, the viewer decides
// how to show them.
//
// To trim is to remove leading and trailing bytes up to and including the
// space (blanks and control characters).
QByteArray TrimBlanks(const QByteArray &text);
inline bool IsBlankOrControl(char ch)
{
    return static_cast<unsigned char>(ch) <= ' ';
}
// Upper case of the ASCII letters only, as field names and types are compared.
QByteArray AsciiUpperCase(const QByteArray &text);

// The number of header lines at the start of lines, before the line that
// ends the header.  An empty line ends it; a line of blanks ends it too
// unless a continuation line or another field follows (the obsolete folding
// that readers must accept), and a first line of blanks is a part without
// header.  Field lookup and header skipping both keep to this block.
qsizetype HeaderBlockSize(const MimeLines &lines, qsizetype from = 0);

// A line that goes on the field of the line before it: it begins with a
// blank or a tab.
bool IsContinuationLine(QByteArrayView line);

// A header field is read no further than this many bytes.  No real field
// comes near it (a line holds at most 998 characters, and even a long list
// of recipients folds to some kilobytes), while a field of megabytes would
// take minutes to decode and to show.
inline constexpr qsizetype MaxHeaderFieldLength = 64 * 1024;

// Finds the field whose line begins with name (upper case, with its colon, as
// "CONTENT-TYPE:") in the header block that starts at the first non-empty
// line, and gives the field's line unfolded: continuation lines are joined
// with only their line break removed, so folded words keep their blank.  The
// line is cut after its first MaxHeaderFieldLength bytes.
bool FindHeader(const QByteArray &name, const MimeLines &lines, QByteArray &line);

// A field of that header block longer than MaxHeaderFieldLength once
// unfolded: its name as written and its whole length in bytes.
struct OverlongField
{
    QByteArray name;
    qsizetype length = 0;
};
QList<OverlongField> OverlongHeaderFields(const MimeLines &lines);
// The lines with each field of that header block cut as FindHeader cuts it:
// the line in which its first MaxHeaderFieldLength bytes end is cut there,
// and its lines after that are left out.  Any other line is cut after as
// many bytes.  For a view whose work grows with the length of its lines.
MimeLines CutOverlongHeaderFields(const MimeLines &lines);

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

// The value of the parameter called name (upper case, compared without
// regard to case) of a structured field's line, read as a parameter: the
// field's value and the other parameters' names and values, quoted text
// included, never count.  Quotes are removed and quoted pairs undone.
// Nothing when the line has no such parameter.
std::optional<QByteArray> GetParameter(const QByteArray &name, const QByteArray &line);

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
// the plain or the extended form.  Only a parameter named boundary counts,
// not the word inside another parameter's name or value.
QByteArray GetBoundary(const QByteArray &line);

// Removes a part's header lines and the one line that ends them (empty once
// trimmed); the lines after it are content, blank ones included.
void SkipHeaderBlock(MimeLines &lines);

// A header value cut into its RFC 2047 encoded words, decoded, and the text
// between them.  Only a well-formed word counts: "=?", a character set name,
// "?", the letter Q or B, "?", the encoded text (no "?", no blank) and "?=";
// anything else
// (a "=?" in prose, an unknown letter, a word never closed) stays text as
// written.  Blanks between two adjacent encoded words go, as RFC 2047 asks,
// so words folded onto several lines join; decoded bytes are never scanned
// again.
struct HeaderWord
{
    QByteArray bytes;
    // The character set of an encoded word's bytes, without an RFC 2231
    // language ("utf-8" of "utf-8*en"); empty for text between words, whose
    // bytes declare none.
    QByteArray charSet;
    bool encoded = false;
};
QList<HeaderWord> DecodeHeaderWords(const QByteArray &text);

// The bytes of DecodeHeaderWords joined, each word's in its own character set.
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
