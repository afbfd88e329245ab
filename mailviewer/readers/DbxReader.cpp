#include "DbxReader.h"

#include "AppError.h"
#include "ByteReader.h"
#include "Cp1252.h"
#include "DbxReaderError.h"
#include "FileTimeToDateTime.h"
#include "MessageTextLimit.h"

#include <QtEndian>
#include <limits>

namespace {

constexpr quint32 DbxMagic2 = 0x6F74FDC5;
constexpr qint64 DbxHeaderSize = 0x24BC;
constexpr qint64 DbxMessageCountOffset = 0xC4;
constexpr qint64 RootNodeOffset = 0xE4;
constexpr qint64 NameBlockSize = 0x220;
constexpr qint64 NameOffset = 0x105;

constexpr qint64 NodeSize = 0x27C;
constexpr int MaxNodeEntries = 51;
// A sound tree of 51-entry nodes holding 2^32 messages is 7 levels deep.
constexpr int MaxTreeDepth = 32;

constexpr qint64 InfoHeadSize = 12;
constexpr qint64 TextBlockHeadSize = 16;
// A message's header is looked for in pieces of a block of at most this
// size: a block that claims gigabytes is not read whole to find it.
constexpr qint64 HeaderSearchPiece = 64 * 1024;
// Every message takes an entry of the index tree and a message-info object.
constexpr qint64 IndexEntrySize = 12;
constexpr qint64 LeastBytesPerMessage = IndexEntrySize + InfoHeadSize;
// The count of a subtree whose size is not known beforehand.
constexpr quint64 UnknownCount = std::numeric_limits<quint64>::max();

// Message-info entry ids.
enum : quint8 {
    IdFlags = 0x01,
    IdTextOffset = 0x04,
    IdIdText = 0x07,
    IdSubject = 0x08,
    IdOtherText1 = 0x0C,
    IdSenderName = 0x0D,
    IdSenderAddress = 0x0E,
    IdPriority = 0x10,
    IdReceived = 0x12,
    IdRecipientName = 0x13,
    IdRecipientAddress = 0x14,
    IdOtherText2 = 0x1A,
    IdDirectNumber = 0x80,
    IdDirectFlags = 0x81,
    IdDirectTextOffset = 0x84,
    IdDirectPriority = 0x90,
};

[[noreturn]] void FailDbx(const char *message)
{
    throw DbxReaderError(QString::fromLatin1(message));
}

// A fault found in the file's structure.
[[noreturn]] void FailDamaged(const char *message)
{
    throw DbxReaderError(QString::fromLatin1(message), DbxReaderError::Cause::Damage);
}

quint32 WordAt(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

bool FillDirectValue(MessageInfo &info, quint8 id, quint32 value)
{
    switch (id) {
    case IdDirectNumber: info.Number = qint32(value); return true;
    case IdDirectFlags: info.Flags = value; return true;
    case IdDirectTextOffset: info.TextOffset = value; return true;
    case IdDirectPriority: info.Priority = value; return true;
    default: return false;
    }
}

QString *TextFieldOf(MessageInfo &info, quint8 id)
{
    switch (id) {
    case IdIdText: return &info.IdText;
    case IdSubject: return &info.Subject;
    case IdOtherText1: return &info.OtherText1;
    case IdSenderName: return &info.SenderName;
    case IdSenderAddress: return &info.SenderAddress;
    case IdRecipientName: return &info.RecipientName;
    case IdRecipientAddress: return &info.RecipientAddress;
    case IdOtherText2: return &info.OtherText2;
    default: return nullptr;
    }
}

quint32 *WordFieldOf(MessageInfo &info, quint8 id)
{
    switch (id) {
    case IdFlags: return &info.Flags;
    case IdTextOffset: return &info.TextOffset;
    case IdPriority: return &info.Priority;
    default: return nullptr;
    }
}

// Fills the field of an entry whose data lies in the body; data outside the
// body leaves the field as it was.
void FillFromData(MessageInfo &info, quint8 id, const QByteArray &body, qint64 dataOffset)
{
    ByteReader data(body);
    if (quint32 *word = WordFieldOf(info, id)) {
        if (data.has(dataOffset, 4)) {
            data.seek(dataOffset);
            *word = data.readUInt32();
        }
    } else if (id == IdReceived) {
        if (data.has(dataOffset, 8)) {
            data.seek(dataOffset);
            info.Received = FileTimeToDateTime(data.readUInt64());
        }
    } else if (QString *text = TextFieldOf(info, id)) {
        if (dataOffset < body.size())
            *text = MessageInfo::TextField(QByteArrayView(body).sliced(dataOffset));
    }
}

} // namespace

DbxReader::DbxReader() = default;

DbxReader::~DbxReader() = default;

quint32 DbxReader::MessageCount() const
{
    return m_header.size() == DbxHeaderSize ? WordAt(m_header, DbxMessageCountOffset) : 0;
}

int DbxReader::GetCount() const
{
    return int(m_offsets.size());
}

QString DbxReader::GetName() const
{
    const QByteArrayView name = QByteArrayView(m_nameBlock).sliced(qMin<qsizetype>(NameOffset, m_nameBlock.size()));
    const qsizetype nul = name.indexOf('\0');
    const QByteArrayView text = nul >= 0 ? name.first(nul) : name;
    return Cp1252::decode(text.data(), text.size());
}

void DbxReader::Open(const QString &FileName)
{
    MailDatabaseReader::Open(FileName);
    SetActive(false);
    m_offsets.clear();
    m_infos.clear();
    m_textFaults.clear();
    m_nameBlock.clear();
    m_countCapped = false;
    m_header = File().Read(0, DbxHeaderSize);
    if (WordAt(m_header, 0) != DbxMagic || WordAt(m_header, 4) != DbxMagic2)
        FailDbx("File is not an Outlook Express 5 Message Database.");
    SetActive(true);
    if (MessageCount() == 0)
        FailDbx("File does not contain any message.");
    m_nameBlock = File().Read(DbxHeaderSize, NameBlockSize);
    // A sound tree visits each node once, and the nodes cannot overlap;
    // a walk that needs more nodes than the file holds passes through a
    // subtree more than once.
    qint64 nodesLeft = File().Size() / NodeSize;
    // The tree tells how many messages there are: a header that declares
    // more lists those the tree holds.  A count the file has no room for
    // cannot bound the walk.
    m_countCapped = MessageCount() > qMax<qint64>(0, File().Size() - DbxHeaderSize) / LeastBytesPerMessage;
    ReadIndexTree(0, WordAt(m_header, RootNodeOffset), 0, UnknownCount, 0, nodesLeft);
}

void DbxReader::ReadIndexTree(quint32 Parent, quint32 Node, quint64 Start, quint64 Expected, int Depth,
                               qint64 &NodesLeft)
{
    const quint64 count = m_countCapped ? quint64(File().Size() / LeastBytesPerMessage) : MessageCount();
    if (Depth >= MaxTreeDepth)
        throw DbxReaderError(
            QStringLiteral("The message index is nested too deeply (more than %1 levels): the file is damaged.")
                .arg(MaxTreeDepth));
    if ((Expected != UnknownCount && Start + Expected > count) || --NodesLeft < 0)
        FailDamaged("Too many values to read.");
    char raw[NodeSize];
    File().ReadInto(Node, raw, NodeSize);
    ByteReader node(raw, NodeSize);
    if (node.readUInt32() != Node)
        FailDamaged("Wrong object marker.");
    node.skip(4);
    const quint32 leftChild = node.readUInt32();
    if (node.readUInt32() != Parent)
        FailDamaged("Wrong parent.");
    node.skip(1);
    const int entries = node.readUInt8();
    if (entries > MaxNodeEntries)
        FailDamaged("Wrong value for entries.");
    node.skip(2);
    const quint32 leftCount = node.readUInt32();

    quint64 found = 0;
    if (leftChild != 0) {
        ReadIndexTree(Node, leftChild, Start, leftCount, Depth + 1, NodesLeft);
        found += leftCount;
    }
    for (int i = 0; i < entries; ++i) {
        const quint32 messageOffset = node.readUInt32();
        const quint32 child = node.readUInt32();
        const quint32 childCount = node.readUInt32();
        if (messageOffset != 0) {
            ++found;
            if (Start + found > count)
                FailDamaged("Too many values.");
            // Every subtree walked so far added exactly its count, so the
            // message's slot is the next one.
            Q_ASSERT(m_offsets.size() == Start + found - 1);
            m_offsets.push_back(messageOffset);
        }
        if (child != 0) {
            ReadIndexTree(Node, child, Start + found, childCount, Depth + 1, NodesLeft);
            found += childCount;
        }
    }
    if (Expected != UnknownCount && found != Expected)
        FailDamaged("Wrong number of values found");
}

void DbxReader::ReadInfos()
{
    if (!Active())
        return;
    File().DropReadAhead();
    m_infos.clear();
    m_textFaults.clear();
    ReserveInfos(m_offsets.size());
    // Sound message-info objects and text blocks never share bytes, so
    // together they fit in the file; more means some are read twice.
    qint64 infoBytesLeft = File().Size();
    qint64 blockBytesLeft = File().Size();
    QByteArray body;
    body.reserve(std::numeric_limits<quint16>::max());
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        MessageInfo info = ReadMessageInfo(m_offsets[i], body, infoBytesLeft);
        info.Size = TextSizeOrFault(i, info.TextOffset, blockBytesLeft);
        m_infos.push_back(std::move(info));
    }
}

MessageInfo DbxReader::ReadMessageInfo(quint32 Offset, QByteArray &Body, qint64 &InfoBytesLeft) const
{
    MessageInfo info;
    char rawHead[InfoHeadSize];
    File().ReadInto(Offset, rawHead, InfoHeadSize);
    ByteReader head(rawHead, InfoHeadSize);
    if (head.readUInt32() != Offset)
        FailDamaged("Wrong object marker.");
    const quint16 bodyLength = head.readUInt16();
    head.skip(4);
    const int entries = head.readUInt8();
    InfoBytesLeft -= InfoHeadSize + bodyLength;
    if (InfoBytesLeft < 0)
        FailDamaged("Too many values.");

    Body.resize(bodyLength);
    File().ReadInto(qint64(Offset) + InfoHeadSize, Body.data(), bodyLength);
    const qint64 dataStart = qint64(entries) * 4;
    ByteReader table(Body);
    for (int i = 0; i < entries && table.remaining() >= 4; ++i) {
        const quint32 entry = table.readUInt32();
        const quint8 id = quint8(entry & 0xFF);
        const quint32 value = entry >> 8;
        if (!FillDirectValue(info, id, value) && !(id & 0x80))
            FillFromData(info, id, Body, dataStart + value);
    }
    return info;
}

DbxReader::TextBlockHead DbxReader::ReadTextBlockHead(quint32 Offset) const
{
    // Read for every 512 bytes of every message's text when the summaries
    // are built: the fields are taken where they lie.
    char raw[TextBlockHeadSize];
    File().ReadInto(Offset, raw, TextBlockHeadSize);
    TextBlockHead head;
    head.Marker = qFromLittleEndian<quint32>(raw);
    head.Length = qFromLittleEndian<quint32>(raw + 8);
    head.Next = qFromLittleEndian<quint32>(raw + 12);
    return head;
}

// Follows a chain of text blocks, handing each block's offset and head to
// visit until it returns false.  A chain that comes back to a block already
// read fails.  The loop is caught without a table of the blocks read (Brent):
// one block is remembered and replaced at every power of two steps, so a
// loop is met within about twice its length.
template <typename Visit> void DbxReader::WalkTextChain(quint32 FirstBlock, Visit visit) const
{
    quint32 remembered = 0;
    quint64 steps = 0;
    quint64 stepLimit = 1;
    for (quint32 block = FirstBlock; block != 0;) {
        if (block == remembered)
            FailDamaged("Circular text block chain.");
        const TextBlockHead head = ReadTextBlockHead(block);
        if (!visit(block, head))
            return;
        if (++steps == stepLimit) {
            remembered = block;
            stepLimit *= 2;
            steps = 0;
        }
        block = head.Next;
    }
}

quint32 DbxReader::TextSize(quint32 FirstBlock, qint64 &BlockBytesLeft) const
{
    // The chain is checked as reading the text checks it, so that a size is
    // given only for a text that can be read: blocks that lie in the file
    // and hold no more than the file together.
    qint64 textBytesLeft = File().Size();
    quint64 size = 0;
    WalkTextChain(FirstBlock, [&](quint32 block, const TextBlockHead &head) {
        if (head.Marker != block)
            FailDamaged("Wrong object marker.");
        if (!File().Has(qint64(block) + TextBlockHeadSize, head.Length))
            throw AppError(AppError::InputPastEnd);
        BlockBytesLeft -= TextBlockHeadSize;
        textBytesLeft -= TextBlockHeadSize + head.Length;
        if (BlockBytesLeft < 0 || textBytesLeft < 0)
            FailDamaged("Circular text block chain.");
        size += head.Length;
        return true;
    });
    return quint32(qMin<quint64>(size, std::numeric_limits<quint32>::max()));
}

quint32 DbxReader::TextSizeOrFault(size_t Index, quint32 FirstBlock, qint64 &BlockBytesLeft)
{
    try {
        return TextSize(FirstBlock, BlockBytesLeft);
    } catch (const DbxReaderError &) {
        m_textFaults[Index] = std::current_exception();
    } catch (const AppError &error) {
        if (error.number() != AppError::InputPastEnd)
            throw; // the disk failed, not the chain
        m_textFaults[Index] = std::current_exception();
    }
    return 0;
}

QByteArray DbxReader::ReadText(int Index, bool HeaderOnly) const
{
    if (const auto fault = m_textFaults.find(size_t(Index)); fault != m_textFaults.end())
        std::rethrow_exception(fault->second);
    const MessageInfo info = GetInfo(Index);
    if (info.Size == 0)
        FailDbx("No text found.");
    File().DropReadAhead();
    QByteArray text;
    // Blocks that do not overlap hold at most the file; more data than that
    // means the chain passes over some bytes twice.
    qint64 bytesLeft = File().Size();
    // A text larger than any message is refused before the piece that
    // would take it past the bound is read.
    qint64 bytesRead = 0;
    const auto headerFound = [&](qsizetype searchFrom) {
        return HeaderOnly && text.indexOf("\r\n\r\n", qMax<qsizetype>(0, searchFrom - 3)) >= 0;
    };
    WalkTextChain(info.TextOffset, [&](quint32 block, const TextBlockHead &head) {
        const qint64 dataOffset = qint64(block) + TextBlockHeadSize;
        if (!File().Has(dataOffset, head.Length))
            throw AppError(AppError::InputPastEnd);
        bytesLeft -= TextBlockHeadSize + head.Length;
        if (bytesLeft < 0)
            FailDamaged("Circular text block chain.");
        const qint64 pieceSize = HeaderOnly ? HeaderSearchPiece : qint64(head.Length);
        for (qint64 done = 0; done < head.Length;) {
            const qint64 length = qMin(pieceSize, head.Length - done);
            bytesRead += length;
            MessageTextLimit::Check(bytesRead);
            const qsizetype start = text.size();
            text.resize(start + length);
            File().ReadInto(dataOffset + done, text.data() + start, length);
            done += length;
            // A block's text ends at its first NUL.
            const qsizetype nul = text.indexOf('\0', start);
            if (nul >= 0)
                text.truncate(nul);
            if (headerFound(start))
                return false;
            if (nul >= 0)
                break;
        }
        return true;
    });
    return text;
}

QByteArray DbxReader::GetMessage(int Index) const
{
    return ReadText(Index, false);
}

QByteArray DbxReader::GetHeader(int Index) const
{
    const QByteArray text = ReadText(Index, true);
    const qsizetype blankLine = text.indexOf("\r\n\r\n");
    return blankLine >= 0 ? text.left(blankLine + 1) : QByteArray();
}
