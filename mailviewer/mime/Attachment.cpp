/*
 * Gives an attachment's bytes, size and damage, either from bytes handed to SetData or from
 * encoded lines that SetEncodedData keeps and Data decodes again on each call. Size and damage are
 * kept in two mutable fields that Data and Size fill in; a size of -1 means not learnt yet. Names
 * are handled apart: the stored file name loses its folder part, the shown name its reserved
 * characters as well.
 */
#include "Attachment.h"

#include "Base64Decoder.h"
#include "MailCharset.h"
#include "MimeCoding.h"
#include "MimeHeader.h"
#include "UuDecoding.h"
#include "ViewerFileRoutines.h"

namespace {

const char ReservedNameChars[] = "\\/:*?\"<>|";

// lastIndexOf gives -1 when nothing is found, so a plain name yields 0 and stays whole.
// "C:\docs\a.txt" has its last "\" at index 7 and yields 8, which leaves "a.txt". A "/" does not
// count as a folder separator here.
qsizetype folderPartLength(const QByteArray &name)
{
    return qMax(name.lastIndexOf('\\'), name.lastIndexOf(':')) + 1;
}

struct DecodedBytes
{
    QByteArray bytes;
    bool whole = true; // false: the text was damaged and bytes were lost
};

DecodedBytes decodeBase64(const MimeLines &lines)
{
    const MimeLines::Bytes encoded = lines.bytesAsWritten();
    DecodedBytes decoded;
    Base64Decoder stream(decoded.bytes);
    stream.Write(encoded.view);
    decoded.whole = stream.DecodedWhole();
    return decoded;
}

// Base64 text is decoded a piece of this size at a time to learn its size.
constexpr qsizetype SizingPieceLength = 64 * 1024;

struct DecodedSize
{
    qsizetype size = 0;
    bool whole = true; // as DecodedBytes::whole
};

// The number of bytes base64 lines stand for, decoded a piece at a time
// into one small buffer: the size of a file of megabytes, shown as soon as
// its message opens, does not need the file's bytes at once.
DecodedSize decodedBase64Size(const MimeLines &lines)
{
    const MimeLines::Bytes encoded = lines.bytesAsWritten();
    QByteArray piece;
    Base64Decoder stream(piece);
    DecodedSize decoded;
    // A piece may end inside a group of four characters; the decoder carries the rest into the
    // next Write, so the cuts do not change the sum. Padding ends the loop early.
    for (qsizetype at = 0; at < encoded.view.size() && !stream.Finished(); at += SizingPieceLength) {
        decoded.size += stream.Write(encoded.view.sliced(at, qMin(SizingPieceLength, encoded.view.size() - at)));
        // The decoder appends to this buffer, so it is emptied once its bytes are counted;
        // otherwise it would grow to the whole file.
        piece.resize(0);
    }
    decoded.whole = stream.DecodedWhole();
    return decoded;
}

// The lines of an x-uuencode part from its begin line on (the first line
// when it names none).
QByteArray decodeUuencodedPart(const MimeLines &part)
{
    qsizetype begin = 0;
    QByteArray fileName;
    if (!FindUUBegin(part, 0, begin, fileName))
        begin = 0;
    if (std::optional<QByteArray> data = DecodeUULines(part.mid(begin)))
        return *data;
    return part.bytesAsWritten().view.toByteArray();
}

} // namespace

Attachment::Attachment(const QByteArray &name)
    : m_fileName(name.mid(folderPartLength(name)))
    , m_pathName(name)
    , m_contentType(GetContentTypeOfFile(name))
{
    SetName(MailCharset::decodeUndeclared(name));
}

// The folder part has to go before the reserved characters: the other way round the separators
// would be lost and "C:\docs\a.txt" would become "Cdocsa.txt".
void Attachment::SetName(const QString &name)
{
    m_name = WithoutReservedChars(name.mid(qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':'))) + 1));
}

void Attachment::SetPartType(const QByteArray &contentType, const QByteArray &charSet)
{
    m_partContentType = contentType;
    m_partCharSet = charSet;
}

QByteArray Attachment::Data() const
{
    if (!m_decodedOnDemand)
        return m_data;
    // Only the base64 decoder reports damage; the other encodings are noted as whole, even an
    // x-uuencode part that fell back to its written bytes.
    if (m_encoding != Encoding::Base64)
        return remember(Decoded(m_encoded, m_encoding), true);
    DecodedBytes decoded = decodeBase64(m_encoded);
    return remember(std::move(decoded.bytes), decoded.whole);
}

QByteArray Attachment::remember(QByteArray data, bool whole) const
{
    m_size = data.size();
    m_damaged = !whole;
    return data;
}

qsizetype Attachment::Size() const
{
    if (m_size >= 0)
        return m_size;
    switch (m_encoding) {
    case Encoding::Base64: {
        const DecodedSize decoded = decodedBase64Size(m_encoded);
        m_size = decoded.size;
        m_damaged = !decoded.whole;
        break;
    }
    case Encoding::AsWritten:
        m_size = m_encoded.bytesAsWritten().view.size();
        break;
    case Encoding::QuotedPrintable:
    // These two are decoded in full just to be counted, and the bytes are dropped afterwards.
    case Encoding::Uuencode:
        m_size = Data().size();
        break;
    }
    return m_size;
}

bool Attachment::Damaged() const
{
    // Called for its side effect: it fills m_damaged if the lines have not been decoded yet.
    Size();
    return m_damaged;
}

void Attachment::SetData(const QByteArray &data)
{
    m_data = data;
    // Lets go of the lines, and with them the message text they keep.
    m_encoded.clear();
    m_decodedOnDemand = false;
    m_size = data.size();
    m_damaged = false;
}

void Attachment::SetEncodedData(const MimeLines &lines, Encoding encoding)
{
    m_data.clear();
    m_encoded = lines;
    m_encoding = encoding;
    m_decodedOnDemand = true;
    // Makes the next Size or Damaged look at the new lines instead of answering for the old data.
    m_size = -1;
}

QByteArray Attachment::Decoded(const MimeLines &lines, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Base64:
        return decodeBase64(lines).bytes;
    case Encoding::Uuencode:
        return decodeUuencodedPart(lines);
    case Encoding::QuotedPrintable:
        return DecodeQuotedPrintable(lines.bytesAsWritten().view);
    case Encoding::AsWritten:
        break;
    }
    return lines.bytesAsWritten().view.toByteArray();
}

QByteArray Attachment::WithoutReservedChars(const QByteArray &name)
{
    QByteArray result = name;
    // The loop ends at the string's terminating zero.
    for (const char *reserved = ReservedNameChars; *reserved; ++reserved)
        result = RemoveChar(result, *reserved);
    return result;
}

QString Attachment::WithoutReservedChars(const QString &name)
{
    QString result = name;
    for (const char *reserved = ReservedNameChars; *reserved; ++reserved)
        result.remove(QLatin1Char(*reserved));
    return result;
}

void Attachment::SaveToFile(const QString &path) const
{
    WriteWholeFile(path, Data());
}
