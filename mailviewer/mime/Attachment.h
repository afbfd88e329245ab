#pragma once

#include <QByteArray>
#include <QString>

// One decoded attachment of a mail message.
class Attachment
{
public:
    // FileName is name without a folder part (what follows its last "\" or
    // ":"); ContentType is the type known for its extension.
    explicit Attachment(const QByteArray &name);

    const QByteArray &FileName() const { return m_fileName; }
    const QByteArray &PathName() const { return m_pathName; }
    const QByteArray &ContentType() const { return m_contentType; }
    // The character set the name's bytes are in, as the message declares it
    // (an RFC 2231 parameter or an encoded word); empty when it declares none.
    const QByteArray &NameCharSet() const { return m_nameCharSet; }
    void SetNameCharSet(const QByteArray &charSet) { m_nameCharSet = charSet; }
    // The Content-ID of its part, without angle brackets: what "cid:" links
    // of the message's HTML name it by.  Empty when the part has none.
    const QByteArray &ContentId() const { return m_contentId; }
    void SetContentId(const QByteArray &contentId) { m_contentId = contentId; }
    // The decoded bytes; their size is the attachment's size.
    const QByteArray &Data() const { return m_data; }
    void SetData(const QByteArray &data) { m_data = data; }

    // Writes Data to path, creating or replacing the file; throws AppError
    // when the file cannot be written.
    void SaveToFile(const QString &path) const;

private:
    QByteArray m_fileName;
    QByteArray m_pathName;
    QByteArray m_contentType;
    QByteArray m_nameCharSet;
    QByteArray m_contentId;
    QByteArray m_data;
};
