/*
 * Builds a whole database in memory in two passes. build first shapes the index tree and gives
 * each text block, info object and node its offset, then fills a zeroed array with the data and
 * those offsets. The order matters: an info body holds the offset of its message's first block,
 * and a node holds the offsets of infos and of other nodes. The offsets stay in the members until
 * the next build, so that callers can find and change single fields of the returned file.
 */
#include "DbxFileWriter.h"

#include <QtEndian>

namespace {

constexpr qint64 HeaderSize = 0x24BC;
constexpr qint64 NameBlockSize = 0x220;
constexpr qint64 InfoHeadSize = 12;
constexpr qint64 BlockHeadSize = 16;

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

DbxInfoEntry DbxInfoEntry::direct(quint8 id, quint32 value)
{
    return {id, value, {}, false};
}

DbxInfoEntry DbxInfoEntry::word(quint8 id, quint32 value)
{
    return {id, 0, littleEndian32(value), false};
}

DbxInfoEntry DbxInfoEntry::text(quint8 id, const QByteArray &text)
{
    return {id, 0, text + '\0', false};
}

DbxInfoEntry DbxInfoEntry::fileTime(quint8 id, quint64 fileTime)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(fileTime, bytes.data());
    return {id, 0, bytes, false};
}

void DbxFileWriter::putUInt32(QByteArray &file, qint64 offset, quint32 value)
{
    // Overwrites four bytes in place and does not grow the file, so offset + 4 must lie within it.
    qToLittleEndian(value, file.data() + offset);
}

void DbxFileWriter::putUInt8(QByteArray &file, qint64 offset, quint8 value)
{
    file[offset] = char(value);
}

// Lays out count messages from first as a subtree: up to nodeCapacity entries
// in the node, the rest spread over its left child and the entries' children.
int DbxFileWriter::buildTree(int first, int count, int parent, int depth)
{
    m_treeDepth = std::max(m_treeDepth, depth);
    // The node is addressed by its index and not by a reference, because the recursive calls
    // append to m_nodes and may move its elements.
    const int index = int(m_nodes.size());
    m_nodes.push_back({});
    m_nodes[index].parent = parent;
    const int entries = std::min(count, m_nodeCapacity);
    const int rest = count - entries;
    const int subtrees = entries + 1;
    // The first subtrees take what does not divide evenly. With capacity 3 and count 8, five
    // messages remain for four subtrees, which get 2, 1, 1 and 1.
    auto subtreeSize = [&](int i) { return rest / subtrees + (i < rest % subtrees ? 1 : 0); };

    int next = first;
    const int leftSize = subtreeSize(0);
    if (leftSize > 0) {
        const int child = buildTree(next, leftSize, index, depth + 1);
        m_nodes[index].leftChild = child;
        m_nodes[index].leftCount = leftSize;
        next += leftSize;
    }
    // Messages are numbered in tree order: left child, entry, that entry's child, next entry. In
    // the example above, with first 0, the left child holds 0 and 1, the node's own entries are 2,
    // 4 and 6, and their children hold 3, 5 and 7.
    for (int i = 0; i < entries; ++i) {
        Node::Entry entry;
        entry.message = next++;
        const int childSize = subtreeSize(i + 1);
        if (childSize > 0) {
            entry.child = buildTree(next, childSize, index, depth + 1);
            entry.childCount = childSize;
            next += childSize;
        }
        m_nodes[index].entries.push_back(entry);
    }
    return index;
}

bool DbxFileWriter::hasTextOffsetEntry(int message) const
{
    // Needs m_blockOffsets, so build must have placed the text blocks. A message without blocks
    // has no offset to name and gets no such entry, whatever its textOffsetId.
    return m_messages[message].textOffsetId != 0 && !m_blockOffsets[size_t(message)].empty();
}

int DbxFileWriter::entryCount(int message) const
{
    return int(m_messages[message].entries.size()) + (hasTextOffsetEntry(message) ? 1 : 0);
}

QByteArray DbxFileWriter::infoBody(int message) const
{
    // A copy, so that the appended entry does not stay in the message and a second build does not
    // add it again.
    QList<DbxInfoEntry> entries = m_messages[message].entries;
    const quint8 textOffsetId = m_messages[message].textOffsetId;
    const auto &blocks = m_blockOffsets[size_t(message)];
    if (hasTextOffsetEntry(message)) {
        if (textOffsetId & 0x80) {
            Q_ASSERT(blocks.front() < (1u << 24));
            entries.push_back(DbxInfoEntry::direct(textOffsetId, blocks.front()));
        } else {
            entries.push_back(DbxInfoEntry::word(textOffsetId, blocks.front()));
        }
    }
    QByteArray table;
    QByteArray data;
    for (const DbxInfoEntry &entry : entries) {
        quint32 value = entry.value;
        // The offset is taken before the data is appended and counts from the start of the data
        // area, not of the table. A word followed by a text gets 0 and then 4.
        if (!(entry.id & 0x80) && !entry.rawOffset) {
            value = quint32(data.size());
            data += entry.data;
        }
        // The id fills the low byte and the value the 24 bits above it: id 0x80 with value 1000
        // becomes 0x0003E880.
        table += littleEndian32(entry.id | (value << 8));
    }
    return table + data;
}

QByteArray DbxFileWriter::build()
{
    m_nodes.clear();
    m_nodeOffsets.clear();
    m_infoOffsets.clear();
    m_blockOffsets.assign(m_messages.size(), {});
    m_treeDepth = 0;
    // Without messages there is no node, and rootOffset() gives 0.
    if (!m_messages.isEmpty())
        buildTree(0, int(m_messages.size()), -1, 1);

    qint64 offset = HeaderSize + NameBlockSize;
    for (int m = 0; m < m_messages.size(); ++m) {
        for (const QByteArray &block : m_messages[m].blocks) {
            m_blockOffsets[m].push_back(quint32(offset));
            offset += BlockHeadSize + block.size();
        }
    }
    // The bodies can be made only now that the block offsets are known, and their sizes decide
    // where the next object starts.
    QList<QByteArray> bodies;
    for (int m = 0; m < m_messages.size(); ++m) {
        bodies.push_back(infoBody(m));
        m_infoOffsets.push_back(quint32(offset));
        offset += InfoHeadSize + bodies.back().size();
    }
    // buildTree stores a node before its children, so the first offset is the root's.
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        m_nodeOffsets.push_back(quint32(offset));
        offset += NodeSize;
    }

    QByteArray file(offset, '\0');
    putUInt32(file, 0, 0xFE12ADCF);
    putUInt32(file, 4, 0x6F74FDC5);
    putUInt32(file, MessageCountOffset, quint32(m_messages.size()));
    putUInt32(file, 0xE4, rootOffset());
    // A name of up to 283 bytes (0x220 - 0x105) replaces as many zero bytes, which keeps the
    // file's size and the offsets behind it.
    file.replace(HeaderSize + 0x105, std::min<qsizetype>(m_name.size(), NameBlockSize - 0x105), m_name);

    for (int m = 0; m < m_messages.size(); ++m) {
        const auto &offsets = m_blockOffsets[m];
        for (size_t b = 0; b < offsets.size(); ++b) {
            const QByteArray &data = m_messages[m].blocks[qsizetype(b)];
            putUInt32(file, offsets[b], offsets[b]);
            putUInt32(file, offsets[b] + 8, quint32(data.size()));
            // Each block links to the next one of its message, and 0 ends the chain.
            putUInt32(file, offsets[b] + 12, b + 1 < offsets.size() ? offsets[b + 1] : 0);
            file.replace(offsets[b] + BlockHeadSize, data.size(), data);
        }
        const quint32 info = m_infoOffsets[size_t(m)];
        putUInt32(file, info, info);
        // The size field has 16 bits and the entry count 8, so a body must stay below 65536 bytes
        // and a message below 256 entries.
        qToLittleEndian(quint16(bodies[m].size()), file.data() + info + 4);
        putUInt8(file, info + 10, quint8(entryCount(m)));
        file.replace(info + InfoHeadSize, bodies[m].size(), bodies[m]);
    }
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        const Node &node = m_nodes[n];
        const quint32 at = m_nodeOffsets[n];
        // An index of -1, for a child that does not exist or the root's parent, is written as
        // offset 0.
        auto nodeOffset = [&](int index) { return index < 0 ? 0u : m_nodeOffsets[size_t(index)]; };
        putUInt32(file, at, at);
        putUInt32(file, at + 0x08, nodeOffset(node.leftChild));
        putUInt32(file, at + 0x0C, nodeOffset(node.parent));
        putUInt8(file, at + 0x11, quint8(node.entries.size()));
        putUInt32(file, at + 0x14, quint32(node.leftCount));
        for (int e = 0; e < node.entries.size(); ++e) {
            // Entries take 12 bytes each from 0x18 on. The default capacity of 51 fills the node
            // exactly: 24 + 51 * 12 = 636 = NodeSize.
            const qint64 entry = at + 0x18 + 12 * e;
            putUInt32(file, entry, m_infoOffsets[size_t(node.entries[e].message)]);
            putUInt32(file, entry + 4, nodeOffset(node.entries[e].child));
            putUInt32(file, entry + 8, quint32(node.entries[e].childCount));
        }
    }
    return file;
}
