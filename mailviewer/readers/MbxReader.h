#pragma once

#include "MbxMessageInfo.h"
#include "MailDatabaseReader.h"

#include <vector>

class ReadOnlyFile;

// Reader of Outlook Express 4 ".mbx" databases (the messages one after the
// other) and of the ".idx" index beside them, which holds a summary per
// message.  Without an index, and for the messages a damaged index (or
// another database's) gives no summary of their own, the summaries come from
// the header lines that Open reads.  Only the messages that can be read are
// listed: a message whose text is missing or runs past the end of the file is
// passed over.  A damaged or hostile file ends in MbxReaderError or
// AppError; the work and the memory it takes are bounded by the file's size.
class MbxReader : public MailDatabaseReader
{
public:
    MbxReader();
    ~MbxReader() override;

    // The file name without its folder and its extension.
    QString GetName() const override;
    QByteArray GetHeader(int Index) const override;
    QByteArray GetMessage(int Index) const override;
    // The messages whose text lies in the file; the header may declare more.
    int GetCount() const override;
    qint64 DeclaredCount() const override { return HeaderCount(); }
    int UnindexedCount() const override { return m_unindexedCount; }
    int MismatchedCount() const override { return m_mismatchedCount; }
    QString IndexFile() const override { return m_indexFile; }
    void Open(const QString &FileName) override;
    void ReadInfos() override;

    // The ".idx" beside an ".mbx", whatever the case of its extension; empty
    // when there is none.
    static QString IndexFileName(const QString &MbxFileName);

private:
    qint32 HeaderCount() const;
    // The most message heads the file has room for.
    qint64 Capacity() const;
    void ReadMessageHeads();
    const MbxMessageInfo &EntryAt(int Index) const;
    QByteArray ReadHeaderText(const MbxMessageInfo &Entry) const;
    void ReadInfosFromIndex();
    void ReadIndexRecords(const ReadOnlyFile &Index);
    static bool ReadIndexRecord(const ReadOnlyFile &Index, qint64 &Position, MessageInfo &Info);
    MessageInfo SummaryFromHeader(int Index) const;
    static bool RecordMatches(const MessageInfo &Record, const MbxMessageInfo &Entry);

    QByteArray m_header;
    // The messages that can be read, in the file's order.
    std::vector<MbxMessageInfo> m_entries;
    QString m_indexFile;
    int m_unindexedCount = 0;
    int m_mismatchedCount = 0;
};
