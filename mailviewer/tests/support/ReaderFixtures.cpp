/*
 * Makes the sample databases and indexes the reader tests work on, and the damaged variants of
 * them. The samples come from the file writers, which also report the layout; a damaged file is
 * mostly a copy of a sample with a few words overwritten at offsets taken from that layout. Trees
 * that the writer would not produce are put together node by node instead. Damaged files are
 * listed with the stage and the error expected of a reader, partly readable ones with the indexes
 * of the messages that can still be read.
 */
#include "ReaderFixtures.h"

#include <QtEndian>

namespace ReaderFixtures {

namespace {

// The end of the header and the name block. The writer puts the first text block here, while the
// files built by hand have their root node here.
constexpr quint32 FirstBlockOffset = 0x24BC + 0x220;
constexpr quint64 SampleFileTime = 127226106455000000ULL; // 2004-03-01 10:30:45.500

QList<QByteArray> splitIntoBlocks(const QByteArray &text, int blockSize)
{
    QList<QByteArray> blocks;
    // The last block takes what is left, and an empty text gives no blocks. blockSize must be
    // positive, or the loop would not advance.
    for (qsizetype at = 0; at < text.size(); at += blockSize)
        blocks.push_back(text.mid(at, blockSize));
    return blocks;
}

quint32 wordAt(const QByteArray &file, qint64 offset)
{
    return qFromLittleEndian<quint32>(file.constData() + offset);
}

// A file header and name block with no tree yet.
QByteArray emptyDbx(quint32 count, quint32 root)
{
    QByteArray file(FirstBlockOffset, '\0');
    DbxFileWriter::putUInt32(file, 0, 0xFE12ADCF);
    DbxFileWriter::putUInt32(file, 4, 0x6F74FDC5);
    DbxFileWriter::putUInt32(file, DbxFileWriter::MessageCountOffset, count);
    DbxFileWriter::putUInt32(file, 0xE4, root);
    return file;
}

// Appends a node and returns its offset.
quint32 appendNode(QByteArray &file, quint32 parent, quint32 leftChild, quint32 leftCount,
                   const QList<std::array<quint32, 3>> &entries)
{
    // The node lands at the current end of the file. Callers rely on this to work out a child's
    // offset before the child exists.
    const quint32 at = quint32(file.size());
    file.append(QByteArray(DbxFileWriter::NodeSize, '\0'));
    DbxFileWriter::putUInt32(file, at, at);
    DbxFileWriter::putUInt32(file, at + 0x08, leftChild);
    DbxFileWriter::putUInt32(file, at + 0x0C, parent);
    DbxFileWriter::putUInt8(file, at + 0x11, quint8(entries.size()));
    DbxFileWriter::putUInt32(file, at + 0x14, leftCount);
    // The three words of an entry are the message-info offset, the child's offset and the child's
    // message count. No more than 51 entries fit in the node.
    for (int e = 0; e < entries.size(); ++e)
        for (int w = 0; w < 3; ++w)
            DbxFileWriter::putUInt32(file, at + 0x18 + 12 * e + 4 * w, entries[e][w]);
    return at;
}

} // namespace

QByteArray deepTreeDbx(int levels)
{
    // A chain of left children with one message at its end. Each node above the last has no
    // entries and says that its left child holds one message, so the counts agree at any depth and
    // only the nesting is unusual.
    QByteArray file = emptyDbx(1, FirstBlockOffset);
    // The info object follows the last node, and its place is worked out beforehand because that
    // node points to it. With three levels the nodes are at 9948, 10584 and 11220, and the object
    // is at 11856.
    const quint32 info = FirstBlockOffset + quint32(levels) * DbxFileWriter::NodeSize;
    quint32 parent = 0;
    for (int level = 0; level < levels; ++level) {
        const quint32 self = quint32(file.size());
        const bool last = level + 1 == levels;
        const quint32 child = last ? 0 : self + DbxFileWriter::NodeSize;
        appendNode(file, parent, child, last ? 0 : 1, last ? QList<std::array<quint32, 3>>{{info, 0, 0}}
                                                          : QList<std::array<quint32, 3>>{});
        parent = self;
    }
    // An info object of a head alone: its own offset as the marker, and zero for the body size and
    // the entry count.
    QByteArray infoObject(12, '\0');
    DbxFileWriter::putUInt32(infoObject, 0, info);
    return file + infoObject;
}

namespace {

// Every entry of a node leads to the same child, level after level: a small
// file whose walk, unchecked, would visit 51^levels nodes.
QByteArray sharedSubtreeDbx(int levels)
{
    QByteArray file = emptyDbx(1, FirstBlockOffset);
    quint32 parent = 0;
    for (int level = 0; level < levels; ++level) {
        const quint32 self = quint32(file.size());
        const quint32 child = level + 1 == levels ? 0 : self + DbxFileWriter::NodeSize;
        // The child names this node as its parent, which is true for all 51 entries, so the parent
        // links agree. Five levels take 9948 + 5 * 636 = 13128 bytes, yet 51^4 = 6765201 paths
        // lead to the last node.
        appendNode(file, parent, 0, 0, QList<std::array<quint32, 3>>(51, {0, child, 0}));
        parent = self;
    }
    return file;
}

// Message-info objects that all name the same large object.
QByteArray sharedInfoDbx()
{
    DbxFileWriter writer;
    writer.setNodeCapacity(3);
    DbxMessage large;
    // The text and its NUL take 2001 bytes, and with the 4-byte table entry the body has 2005.
    large.entries.push_back(DbxInfoEntry::text(0x08, QByteArray(2000, 's')));
    writer.add(large);
    for (int i = 1; i < 30; ++i)
        writer.add(DbxMessage{});
    QByteArray file = writer.build();
    // Every tree entry is pointed at the first message's object after the build. Reading it for
    // each of the 30 messages adds up to 60150 bytes of bodies, more than the whole file of 25033
    // bytes holds.
    for (quint32 node : writer.nodeOffsets()) {
        const int entries = quint8(file[node + 0x11]);
        for (int e = 0; e < entries; ++e)
            DbxFileWriter::putUInt32(file, node + 0x18 + 12 * e, writer.infoOffsets().front());
    }
    return file;
}

// Sixty messages whose texts all start at the same chain of 400 blocks.
QByteArray sharedChainDbx()
{
    DbxFileWriter writer;
    writer.setNodeCapacity(51);
    DbxMessage owner;
    // One byte per block makes the chain as long as the text: 400 blocks of 17 bytes with their
    // heads.
    owner.blocks = splitIntoBlocks(QByteArray(400, 't'), 1);
    writer.add(owner);
    for (int i = 1; i < 60; ++i) {
        DbxMessage borrower;
        // The borrower names the owner's first block in an entry of its own, so the writer is told
        // to append none. The owner must be added first, because only the first message's text
        // starts at FirstBlockOffset.
        borrower.textOffsetId = 0;
        borrower.entries.push_back(DbxInfoEntry::direct(0x84, FirstBlockOffset));
        writer.add(borrower);
    }
    return writer.build();
}

// The sample, with change applied to the built file and its layout.
template <typename Change> QByteArray damagedSample(Change change)
{
    // Each call builds a new sample, so changes do not add up from one damaged file to the next.
    // The layout is filled by that build and gives change the real offsets.
    DbxFileWriter layout;
    QByteArray file = sampleDbx(&layout);
    change(file, layout);
    return file;
}

} // namespace

QByteArray sampleDbxText(int i)
{
    return "From: Sender " + QByteArray::number(i) + " <sender" + QByteArray::number(i)
        + "@example.org>\r\nSubject: Subject " + QByteArray::number(i) + "\r\n\r\nBody of message "
        + QByteArray::number(i) + ".\r\n";
}

DbxMessage sampleDbxMessage(int i, int textBlockSize)
{
    const QByteArray n = QByteArray::number(i);
    // Odd messages carry their numbers in the entries and even ones in the data area, so the
    // sample has both forms. Message 3 gets id 0x81 with 0x23 in the entry, message 2 gets id 0x01
    // with 0x22 in the data. The text offset follows the same split.
    const bool direct = i % 2 == 1;
    DbxMessage message;
    message.entries = {
        DbxInfoEntry::direct(0x80, quint32(1000 + i)),
        direct ? DbxInfoEntry::direct(0x81, 0x20u | quint32(i)) : DbxInfoEntry::word(0x01, 0x20u | quint32(i)),
        DbxInfoEntry::text(0x07, "id-" + n),
        DbxInfoEntry::text(0x08, "Subject " + n),
        DbxInfoEntry::text(0x0C, "other1-" + n),
        DbxInfoEntry::text(0x0D, "Sender " + n),
        DbxInfoEntry::text(0x0E, "sender" + n + "@example.org"),
        direct ? DbxInfoEntry::direct(0x90, 5) : DbxInfoEntry::word(0x10, 1),
        DbxInfoEntry::fileTime(0x12, SampleFileTime),
        DbxInfoEntry::text(0x13, "Recipient " + n),
        DbxInfoEntry::text(0x14, "recipient" + n + "@example.org"),
        DbxInfoEntry::text(0x1A, "other2-" + n),
    };
    message.blocks = splitIntoBlocks(sampleDbxText(i), textBlockSize);
    message.textOffsetId = direct ? 0x84 : 0x04;
    return message;
}

QByteArray sampleDbx(DbxFileWriter *layout)
{
    DbxFileWriter local;
    // A caller that passes a writer gets the layout in it. The writer should be new, since add
    // appends to the messages it already has.
    DbxFileWriter &writer = layout ? *layout : local;
    writer.setName("Inbox");
    // With three entries to a node, a few messages are enough for child nodes, which the damaged
    // files below need.
    writer.setNodeCapacity(3);
    for (int i = 0; i < SampleDbxCount; ++i)
        writer.add(sampleDbxMessage(i));
    return writer.build();
}

std::vector<DamagedFile> damagedDbxFiles()
{
    using L = DbxFileWriter;
    const QByteArray sample = sampleDbx();
    QByteArray threeMessagesCountedTwo;
    {
        // The default capacity puts the three messages into a single node, so no subtree count is
        // involved and only the header's count is wrong.
        DbxFileWriter writer;
        for (int i = 0; i < 3; ++i)
            writer.add(sampleDbxMessage(i));
        threeMessagesCountedTwo = writer.build();
        L::putUInt32(threeMessagesCountedTwo, L::MessageCountOffset, 2);
    }
    // The rows reach into the sample by index, up to message 6, node 2 and the second block of
    // message 3, so a smaller sample or larger text blocks would break them. The 52 entries of
    // NodeEntries are one more than a node has room for. Where a reader has to run past the end of
    // the file, the message is left empty.
    return {
        {"WrongSecondMagic", damagedSample([](QByteArray &f, const L &) { L::putUInt32(f, 4, 0x6F74FDC4); }),
         Stage::Load, 0, "File is not an Outlook Express 5 Message Database."},
        {"NoMessages", damagedSample([](QByteArray &f, const L &) { L::putUInt32(f, L::MessageCountOffset, 0); }),
         Stage::Load, 0, "File does not contain any message."},
        {"SubtreeLargerThanDatabase",
         damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.rootOffset() + 0x14, SampleDbxCount + 1); }),
         Stage::Load, 0, "Too many values to read."},
        {"TreeTooDeep", deepTreeDbx(40), Stage::Load, 0,
         "The message index is nested too deeply (more than 32 levels): the file is damaged."},
        {"SharedSubtrees", sharedSubtreeDbx(5), Stage::Load, 0, "Too many values to read."},
        {"NodeMarker", damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.nodeOffsets()[1], 1); }),
         Stage::Load, 0, "Wrong object marker."},
        {"NodeParent", damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.nodeOffsets()[2] + 0x0C, 0); }),
         Stage::Load, 0, "Wrong parent."},
        {"NodeEntries", damagedSample([](QByteArray &f, const L &l) { L::putUInt8(f, l.rootOffset() + 0x11, 52); }),
         Stage::Load, 0, "Wrong value for entries."},
        {"MoreMessagesThanCounted", threeMessagesCountedTwo, Stage::Load, 0, "Too many values."},
        {"SubtreeHoldsMoreThanItsParentSays",
         damagedSample([](QByteArray &f, const L &l) {
             // The left child itself is unchanged; only its declared count drops below what it
             // holds. The root needs a left child for this, as an unsigned count of 0 would wrap
             // around.
             L::putUInt32(f, l.rootOffset() + 0x14, wordAt(f, l.rootOffset() + 0x14) - 1);
         }),
         Stage::Load, 0, "Wrong number of values found"},
        {"InfoMarker", damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.infoOffsets()[5], 7); }),
         Stage::ReadInfos, 0, "Wrong object marker."},
        {"TextBlockMarker",
         damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.blockOffsets()[3][1], 7); }),
         Stage::GetMessage, 3, "Wrong object marker."},
        {"CircularTextChain",
         damagedSample([](QByteArray &f, const L &l) {
             // The last block's link, which was 0, now leads back to the second block, so the
             // chain has no end. This takes a text of at least two blocks.
             const auto &blocks = l.blockOffsets()[2];
             L::putUInt32(f, blocks.back() + 12, blocks[1]);
         }),
         Stage::GetMessage, 2, "Circular text block chain."},
        {"SharedInfoObject", sharedInfoDbx(), Stage::ReadInfos, 0, "Too many values."},
        // Every message's text is the one chain: before the last message,
        // more blocks have been read than the file has room for.
        {"SharedTextChain", sharedChainDbx(), Stage::GetMessage, 59, "Circular text block chain."},
        {"TruncatedHeader", sample.left(100), Stage::Load, 0, {}},
        {"RootPastEnd",
         damagedSample([](QByteArray &f, const L &) { L::putUInt32(f, 0xE4, quint32(f.size() - 10)); }),
         Stage::Load, 0, {}},
        {"TextBlockPastEnd",
         damagedSample([](QByteArray &f, const L &l) { L::putUInt32(f, l.blockOffsets()[6][0] + 8, 0x7FFFFFF0); }),
         Stage::GetMessage, 6, {}},
    };
}

QByteArray sampleMbxText(int i)
{
    // The texts differ in how their headers are written. Message 0 is ordinary, message 1 mixes
    // upper and lower case and has two subjects, message 2 has "Subject:" only in its body, and
    // from message 3 on the subject comes after more than 1500 bytes of header.
    switch (i) {
    case 0:
        return "From: Anna <anna@example.org>\r\nSubject: Hello\r\nDate: Mon, 1 Mar 2004 10:00:00 +0100\r\n"
               "\r\nBody 0\r\n";
    case 1:
        return "FROM: Bruno\r\nsubject: first\r\nsubject:later wins\r\n\r\nBody 1\r\n";
    case 2:
        return "From: Carla\r\n\r\nNo subject line, and a Subject: in the body\r\n";
    default:
        return "From: Dario\r\nX-Filler: " + QByteArray(1500, 'x') + "\r\nSubject: after the filler\r\n\r\nBody "
            + QByteArray::number(i) + "\r\n";
    }
}

QByteArray sampleMbx(MbxFileWriter *layout)
{
    MbxFileWriter local;
    MbxFileWriter &writer = layout ? *layout : local;
    // The stored numbers start at 11, so a message's number differs from its index.
    for (int i = 0; i < SampleMbxCount; ++i)
        writer.add(sampleMbxText(i), quint32(11 + i));
    return writer.build();
}

namespace {

// The value of a header line of text (the last one, as the readers take it),
// trimmed.
QByteArray headerValue(const QByteArray &text, const QByteArray &tag)
{
    QByteArray value;
    // Cutting at the blank line keeps the body out of the search, so message 2 of the sample has
    // no subject. Lines still end in a carriage return here, which trimmed() removes.
    for (const QByteArray &line : text.left(text.indexOf("\r\n\r\n")).split('\n')) {
        // The search goes on after a match, so a later line replaces an earlier one: for message 1
        // "Subject" gives "later wins". The colon keeps longer header names that start with the
        // tag from matching.
        if (line.toLower().startsWith(tag.toLower() + ':'))
            value = line.mid(tag.size() + 1).trimmed();
    }
    return value;
}

} // namespace

IdxRecord idxRecordFor(const MbxFileWriter &layout, int i)
{
    // layout must have been built already, since the text offsets exist only after build.
    const QByteArray text = layout.text(i);
    const QByteArray subject = headerValue(text, "Subject");
    QByteArray sender = headerValue(text, "From");
    if (sender.contains('<'))
        sender = sender.mid(sender.indexOf('<') + 1).chopped(1);
    // A FILETIME counts steps of 100 nanoseconds, ten million to the second, so a day is
    // 864000000000 of them. Each message is received one day after the one before.
    constexpr quint64 Day = 24ULL * 3600 * 10'000'000ULL;
    IdxRecord record;
    record.flags = 0x80;
    record.received = SampleFileTime + quint64(i) * Day;
    record.textOffset = quint32(layout.textOffsets()[size_t(i)]);
    record.size = quint32(text.size());
    // Where the text has no subject the index supplies one, so message 2 gets "Index subject 2".
    record.strings = {subject.isEmpty() ? "Index subject " + QByteArray::number(i) : subject, {}, sender, {}, {}, {}, {}};
    return record;
}

QByteArray idxFor(const MbxFileWriter &layout, int count)
{
    IdxFileWriter writer;
    // count may be smaller than the number of messages, which gives an index that covers just the
    // first ones, but it must not be larger.
    for (int i = 0; i < count; ++i)
        writer.add(idxRecordFor(layout, i));
    return writer.build();
}

IdxRecord sampleIdxRecord(int i)
{
    const QByteArray n = QByteArray::number(i);
    MbxFileWriter layout;
    // The database is built just for its layout, so that the record points at the real text of the
    // message.
    sampleMbx(&layout);
    IdxRecord record;
    // Records past the sample's messages have no text to point at and get made-up values: with i =
    // 20 the offset is 120 and the size 2020.
    if (i < SampleMbxCount) {
        record = idxRecordFor(layout, i);
    } else {
        record.textOffset = quint32(100 + i);
        record.size = quint32(2000 + i);
        record.strings[0] = "Index subject " + n;
        record.strings[2] = "from" + n + "@example.org";
    }
    // From here on both kinds of record are treated alike. The flags and the time set by
    // idxRecordFor are replaced, while the subject, the sender, the offset and the size are kept.
    // Values that depend on i let records be told apart; for i = 3 the flags are 0x4003.
    record.flags = 0x4000u | quint32(i);
    record.number = quint32(500 + i);
    record.received = SampleFileTime;
    record.priority = quint16(i % 2 ? 5 : 1);
    record.strings[1] = "to" + n + "@example.org";
    record.strings[3] = "other1-" + n;
    record.strings[4] = "unused-a";
    record.strings[5] = "unused-b";
    record.strings[6] = "other2-" + n;
    return record;
}

QByteArray sampleIdx(IdxFileWriter *layout)
{
    IdxFileWriter local;
    IdxFileWriter &writer = layout ? *layout : local;
    for (int i = 0; i < SampleMbxCount; ++i)
        writer.add(sampleIdxRecord(i));
    return writer.build();
}

std::vector<DamagedFile> damagedMbxFiles()
{
    MbxFileWriter layout;
    const QByteArray sample = sampleMbx(&layout);
    // Each change starts from a copy of the intact sample. Offset 0 holds the signature and offset
    // 8 the message count, written as signed so that -3 can be stored.
    auto changed = [&](qint64 offset, qint32 value) {
        QByteArray file = sample;
        qToLittleEndian(value, file.data() + offset);
        return file;
    };
    // The wrong signature is the one IdxFileWriter writes, so the file looks like an index. The
    // cut at 50 bytes falls within the 84-byte header.
    return {
        {"WrongMagic", changed(0, 0x39464D4A), Stage::Load, 0, "File is not an Outlook Express 4 Message Database."},
        {"NoMessages", changed(8, 0), Stage::Load, 0, "File does not contain any message."},
        {"NegativeCount", changed(8, -3), Stage::Load, 0, "File does not contain any message."},
        {"TruncatedHeader", sample.left(50), Stage::Load, 0, {}},
    };
}

std::vector<PartlyReadableFile> partlyReadableMbxFiles()
{
    MbxFileWriter layout;
    const QByteArray sample = sampleMbx(&layout);
    // Takes several words at once, because one of the files below needs both lengths of a message
    // changed.
    auto changed = [&](std::initializer_list<std::pair<qint64, quint32>> words) {
        QByteArray file = sample;
        for (const auto &[offset, value] : words)
            qToLittleEndian(value, file.data() + offset);
        return file;
    };
    const auto head = [&](int message) { return layout.headOffsets()[size_t(message)]; };
    const qint64 recordLength = MbxFileWriter::RecordLengthField;
    const qint64 textLength = MbxFileWriter::TextLengthField;
    // The record length leads to the next head. While it is intact, a bad text length loses just
    // that message: damage to message 0 leaves 1, 2 and 3. With a record length of 16 message 1
    // can still be read, but the next head would be sought inside its text, so 2 and 3 are lost.
    // When both lengths of message 1 are wrong, only message 0 remains.
    return {
        {"declares more messages than it holds", changed({{8, 50}}), {0, 1, 2, 3}},
        {"cut in the last message's text", sample.left(layout.textOffsets()[3] + 200), {0, 1, 2}},
        {"a text length past the end of the file", changed({{head(0) + textLength, 0x7FFFFFF0}}), {1, 2, 3}},
        {"a message without text", changed({{head(1) + textLength, 0}}), {0, 2, 3}},
        {"a record that does not hold its text", changed({{head(1) + recordLength, 16}}), {0, 1}},
        {"a damaged text in a record past the end of the file",
         changed({{head(1) + textLength, 0x7FFFFFF0}, {head(1) + recordLength, 0x7FFFFFF0}}), {0}},
    };
}

} // namespace ReaderFixtures
