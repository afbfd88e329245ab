#pragma once

#include "MimeLines.h"

#include <QByteArray>
#include <QString>

// One attachment of a mail message.  Its bytes are either held or decoded
// from the message's own lines each time they are asked for, so that a
// message whose files together are larger than itself takes little more
// memory than its text.
class Attachment
{
public:
    // How the lines of a part encode its bytes.
    enum class Encoding { AsWritten, Base64, QuotedPrintable, Uuencode };

    // FileName is name without a folder part (what follows its last "\" or
    // ":"); ContentType is the type known for its extension.
    explicit Attachment(const QByteArray &name);

    const QByteArray &FileName() const { return m_fileName; }
    const QByteArray &PathName() const { return m_pathName; }
    const QByteArray &ContentType() const { return m_contentType; }
    // The character set the name's bytes are in, as the message declares it
    // (an RFC 2231 parameter or the first encoded word); empty when it
    // declares none.
    const QByteArray &NameCharSet() const { return m_nameCharSet; }
    void SetNameCharSet(const QByteArray &charSet) { m_nameCharSet = charSet; }
    // The name as its reader sees it, without a folder part and without the
    // characters \ / : * ? " < > |.  Each encoded word of the name was read in
    // its own character set; bytes that declare none read as UTF-8 when they
    // are valid UTF-8, else as Windows-1252.
    const QString &Name() const { return m_name; }
    void SetName(const QString &name);
    // The Content-ID of its part, without angle brackets: what "cid:" links
    // of the message's HTML name it by.  Empty when the part has none.
    const QByteArray &ContentId() const { return m_contentId; }
    void SetContentId(const QByteArray &contentId) { m_contentId = contentId; }
    // The type and character set its part declares (the type in upper case);
    // empty when the file was found inside a text.
    const QByteArray &PartContentType() const { return m_partContentType; }
    const QByteArray &PartCharSet() const { return m_partCharSet; }
    void SetPartType(const QByteArray &contentType, const QByteArray &charSet);

    // The decoded bytes.
    QByteArray Data() const;
    // Their number, learnt once, without holding them where the encoding
    // allows.
    qsizetype Size() const;
    // True when the encoded lines are damaged (base-64 text with stray
    // characters, padding out of place, or cut off inside a group), so that
    // Data holds only what could be decoded.  Learnt with Size.
    bool Damaged() const;
    void SetData(const QByteArray &data);
    // The bytes are lines, in encoding, decoded on demand; the lines keep the
    // text they lie in.
    void SetEncodedData(const MimeLines &lines, Encoding encoding);

    // Writes Data to path, creating or replacing the file; throws AppError
    // when the file cannot be written.
    void SaveToFile(const QString &path) const;

    // The bytes that lines in encoding stand for.  Base64 ends at its
    // padding; quoted-printable loses the line break of the last line; an
    // x-uuencode part is read from its begin line, and one that does not
    // decode keeps its bytes as written.
    static QByteArray Decoded(const MimeLines &lines, Encoding encoding);
    // Name without \ / : * ? " < > |, which no file name may hold.
    static QByteArray WithoutReservedChars(const QByteArray &name);
    static QString WithoutReservedChars(const QString &name);

private:
    // Notes what decoding data told of the attachment; gives data back.
    QByteArray remember(QByteArray data, bool whole) const;

    QByteArray m_fileName;
    QByteArray m_pathName;
    QByteArray m_contentType;
    QByteArray m_nameCharSet;
    QString m_name;
    QByteArray m_contentId;
    QByteArray m_partContentType;
    QByteArray m_partCharSet;
    QByteArray m_data;
    MimeLines m_encoded;
    Encoding m_encoding = Encoding::AsWritten;
    bool m_decodedOnDemand = false;
    mutable qsizetype m_size = -1;
    mutable bool m_damaged = false;
};
