#pragma once

#include "MessageInfo.h"
#include "ReadOnlyFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The kind of a message database, told by its first four bytes.
enum class MailDatabaseFormat : quint8 {
    Unknown = 0,
    OutlookExpress4 = 1, // ".mbx"
    OutlookExpress5 = 2, // ".dbx"
};

// The first four bytes of each kind, as a little-endian number.
inline constexpr quint32 MbxMagic = 0x36464D4A; // "JMF6"
inline constexpr quint32 DbxMagic = 0xFE12ADCF;

// A read-only message database: a numbered list of message summaries and,
// on demand, one message's raw text.  Create a reader, Load, ReadInfos, then
// ask for messages 0 to GetCount() - 1.  The file stays open for the text
// reads until the reader is loaded again or destroyed.
class MailDatabaseReader
{
public:
    virtual ~MailDatabaseReader();
    MailDatabaseReader(const MailDatabaseReader &) = delete;
    MailDatabaseReader &operator=(const MailDatabaseReader &) = delete;

    // The kind of a file by its first four bytes, whatever its name.  A file
    // that cannot be opened or is shorter than four bytes throws AppError.
    static MailDatabaseFormat SniffFormat(const QString &FileName);

    virtual QString GetName() const = 0;
    virtual QByteArray GetHeader(int Index) const = 0;
    // A text larger than any message (MessageTextLimit) is refused, not read.
    virtual QByteArray GetMessage(int Index) const = 0;
    virtual int GetCount() const = 0;
    // The number of messages the file's header declares.  GetCount gives
    // it too, unless it is more than the file can hold: then GetCount gives
    // the messages found.
    virtual qint64 DeclaredCount() const { return GetCount(); }
    // How many of the messages listed the index beside the file gave no
    // summary, since it is damaged or ends before them: theirs come from the
    // messages themselves.  0 when every summary came from the index or there
    // is no index.
    virtual int UnindexedCount() const { return 0; }
    // How many of the messages listed the index beside the file gave a
    // summary that does not match the message (where its text starts, its
    // length, its subject and sender): the index is damaged or belongs to
    // another database.  Their summaries come from the messages themselves.
    virtual int MismatchedCount() const { return 0; }
    // The index beside the file that ReadInfos opened; empty without one.
    virtual QString IndexFile() const { return {}; }
    // The summary of a message; the empty summary outside the list.
    virtual MessageInfo GetInfo(int Index) const;
    // Opens and checks the file, keeping it open.
    virtual void Open(const QString &FileName);
    // Builds the summaries; nothing unless Active.
    virtual void ReadInfos() = 0;
    void Load(const QString &FileName);

    const QString &FileName() const { return m_fileName; }
    // True once the file's own magic number has been accepted, also when a
    // later step of Open fails.
    bool Active() const { return m_active; }
    MailDatabaseFormat Format() const { return m_format; }

protected:
    MailDatabaseReader();

    void SetActive(bool active) { m_active = active; }
    const ReadOnlyFile &File() const { return m_file; }
    // Room for count summaries, which are about to be filled.
    void ReserveInfos(size_t count);

    std::vector<MessageInfo> m_infos;

private:
    ReadOnlyFile m_file;
    QString m_fileName;
    bool m_active = false;
    MailDatabaseFormat m_format = MailDatabaseFormat::Unknown;
};
