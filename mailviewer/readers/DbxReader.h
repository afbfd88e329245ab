#pragma once

#include "MailDatabaseReader.h"

#include <exception>
#include <map>
#include <vector>

// Reader of Outlook Express 5 ".dbx" databases: a file header, an index
// tree of message-info objects, and each message's text as a chain of
// blocks.  A damaged or hostile file ends in DbxReaderError or, for a
// read outside the file, AppError(InputPastEnd); the work and the memory it
// takes are bounded by the size of the file.  A damaged text chain fails
// only its own message: the message is listed, and reading its text fails
// with what was found wrong with the chain.
class DbxReader : public MailDatabaseReader
{
public:
    DbxReader();
    ~DbxReader() override;

    QString GetName() const override;
    // The header lines of a message, its last line keeping its CR.
    QByteArray GetHeader(int Index) const override;
    QByteArray GetMessage(int Index) const override;
    // The messages its index tree holds; the header may declare more.
    int GetCount() const override;
    qint64 DeclaredCount() const override { return MessageCount(); }
    void Open(const QString &FileName) override;
    void ReadInfos() override;

private:
    struct TextBlockHead
    {
        quint32 Marker = 0;
        quint32 Length = 0;
        quint32 Next = 0;
    };

    quint32 MessageCount() const;
    void ReadIndexTree(quint32 Parent, quint32 Node, quint64 Start, quint64 Expected, int Depth, qint64 &NodesLeft);
    // The summary but its size.  Body is a buffer the caller keeps from one
    // object to the next.
    MessageInfo ReadMessageInfo(quint32 Offset, QByteArray &Body, qint64 &InfoBytesLeft) const;
    quint32 TextSize(quint32 FirstBlock, qint64 &BlockBytesLeft) const;
    // The size of a message's text, or 0 when its chain is damaged (a block
    // outside the file among them): the fault is kept, to be thrown when the
    // message is read.
    quint32 TextSizeOrFault(size_t Index, quint32 FirstBlock, qint64 &BlockBytesLeft);
    QByteArray ReadText(int Index, bool HeaderOnly) const;
    TextBlockHead ReadTextBlockHead(quint32 Offset) const;
    template <typename Visit> void WalkTextChain(quint32 FirstBlock, Visit visit) const;

    QByteArray m_header;
    QByteArray m_nameBlock;
    // File offsets of the message-info objects, in index-tree order.
    std::vector<quint32> m_offsets;
    // What is wrong with the text chains found damaged, by message index.
    std::map<size_t, std::exception_ptr> m_textFaults;
    // Set when the header declares more messages than the file can hold:
    // the file's size then bounds the walk instead.
    bool m_countCapped = false;
};
