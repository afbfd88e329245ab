#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

// One entry of a message-info object.  An id with bit 7 set carries value
// itself; any other id gets data placed in the object's data area, and its
// value becomes the data's offset there, unless rawOffset keeps value as it
// is (to point anywhere).
struct DbxInfoEntry
{
    quint8 id = 0;
    quint32 value = 0;
    QByteArray data;
    bool rawOffset = false;

    static DbxInfoEntry direct(quint8 id, quint32 value);
    static DbxInfoEntry word(quint8 id, quint32 value);
    static DbxInfoEntry text(quint8 id, const QByteArray &text); // stored with its NUL
    static DbxInfoEntry fileTime(quint8 id, quint64 fileTime);
};

struct DbxMessage
{
    QList<DbxInfoEntry> entries;
    // The text, block after block (the data of each block).
    QList<QByteArray> blocks;
    // The entry the writer appends for the first block's offset: 0x84 carries
    // it in the entry (offsets below 16 MB), 0x04 in the data area, 0 none.
    quint8 textOffsetId = 0x84;
};

// Writes ".dbx" databases for the tests and the benchmark, following the
// file's layout: header, name block, text blocks, message-info objects and
// an index tree whose nodes hold at most nodeCapacity entries, so that a
// handful of messages already makes a tree of several levels.
class DbxFileWriter
{
public:
    void setName(const QByteArray &name) { m_name = name; }
    void setNodeCapacity(int capacity) { m_nodeCapacity = capacity; }
    void add(const DbxMessage &message) { m_messages.push_back(message); }
    void reserve(qsizetype count) { m_messages.reserve(count); }

    QByteArray build();

    // Where build put things, for tests that damage them.
    quint32 rootOffset() const { return m_nodeOffsets.empty() ? 0 : m_nodeOffsets.front(); }
    const std::vector<quint32> &nodeOffsets() const { return m_nodeOffsets; } // root first
    const std::vector<quint32> &infoOffsets() const { return m_infoOffsets; } // per message
    const std::vector<std::vector<quint32>> &blockOffsets() const { return m_blockOffsets; }
    int treeDepth() const { return m_treeDepth; }

    static constexpr qint64 MessageCountOffset = 0xC4;
    static constexpr qint64 NodeSize = 0x27C;
    static void putUInt32(QByteArray &file, qint64 offset, quint32 value);
    static void putUInt8(QByteArray &file, qint64 offset, quint8 value);

private:
    struct Node
    {
        int leftChild = -1;
        int leftCount = 0;
        struct Entry
        {
            int message = -1;
            int child = -1;
            int childCount = 0;
        };
        QList<Entry> entries;
        int parent = -1;
    };

    int buildTree(int first, int count, int parent, int depth);
    bool hasTextOffsetEntry(int message) const;
    int entryCount(int message) const;
    QByteArray infoBody(int message) const;

    QByteArray m_name;
    int m_nodeCapacity = 51;
    QList<DbxMessage> m_messages;
    std::vector<Node> m_nodes;
    std::vector<quint32> m_nodeOffsets;
    std::vector<quint32> m_infoOffsets;
    std::vector<std::vector<quint32>> m_blockOffsets;
    int m_treeDepth = 0;
};
