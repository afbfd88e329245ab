#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct HeaderWord;

// Mail text in the character set its part declares, for display.  The mail
// decoder hands over bytes; this is where they become characters.
namespace MailCharset {

// bytes read in charSet (any name iconv knows, in any letter case).  An
// empty or unknown name, and "us-ascii", read as Windows-1252, as do
// ISO-8859-1 and its aliases (what mail programs that declared ISO-8859-1
// really wrote, as browsers also assume).  A byte sequence the character set
// does not allow becomes U+FFFD and the reading goes on after it.
QString decode(QByteArrayView bytes, const QByteArray &charSet);

// Text of no declared character set as a whole (a raw message, a header):
// UTF-8 when its bytes are valid UTF-8, which 8-bit text of another set
// almost never is, else Windows-1252.
QString decodeUndeclared(QByteArrayView bytes);
// Whether decodeUndeclared reads bytes as UTF-8.
bool readsAsUtf8(QByteArrayView bytes);
// Bytes taken from such a text, some of it left out, read as the whole text
// reads (utf8: what readsAsUtf8 said of it), so that leaving out the bytes
// that made it Windows-1252 does not change how the rest reads.  A UTF-8
// character cut where bytes were left out becomes U+FFFD.
QString decodeUndeclaredPart(QByteArrayView part, bool utf8);

// A header value's words: each encoded word in the character set it names
// (an unknown one as Windows-1252), the text between them undeclared.
QString decodeWords(const QList<HeaderWord> &words);
// A header value as written, its encoded words decoded as above.
QString decodeHeader(const QByteArray &value);

// Whether iconv knows the name (after the aliases above).
bool isKnown(const QByteArray &charSet);

} // namespace MailCharset
