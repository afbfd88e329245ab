#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Quoted-printable body text or attachment: "=" CR LF is a soft line break,
// "=" and two hexadecimal digits (either case) a byte.  An "=" that is not
// followed by two hexadecimal digits stays as written (RFC 2045's advice for
// robust decoders), except a truncated escape at the very end, which is
// dropped.  "_" stays "_": only encoded words use it for a space.
QByteArray DecodeQuotedPrintable(QByteArrayView text);

// The text of an RFC 2047 "Q" encoded word: as above, and "_" is a space.
QByteArray DecodeQEncodedWord(QByteArrayView word);

// The value of a hexadecimal digit of either case; -1 for any other byte.
int HexDigitValue(char ch);

// The MIME type the system's type table gives the extension of fileName (the
// text after its last "."), by the name the system's MIME database gives it
// (never one of its aliases); "application/octet-stream" when it has none or
// the table does not know it.  The table is read once, on first use: a
// message may name thousands of files.
QByteArray GetContentTypeOfFile(const QByteArray &fileName);
