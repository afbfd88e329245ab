#include "MbxReader.h"

#include "AppError.h"
#include "ByteReader.h"
#include "MbxReaderError.h"
#include "MessageTextLimit.h"
#include "FileTimeToDateTime.h"
#include "MailCharset.h"
#include "MailDateToDateTime.h"
#include "MimeHeader.h"
#include "ReadOnlyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr qint64 MbxHeaderSize = 0x54;
constexpr qint64 MbxMessageCountOffset = 0x08;
constexpr qint64 MessageHeadSize = 16;
constexpr qint64 FirstTextOffset = MbxHeaderSize + MessageHeadSize;
constexpr qint64 HeaderPieceSize = 1024;

constexpr quint32 IdxMagic = 0x39464D4A; // "JMF9"
constexpr qint64 IdxHeaderSize = 0x50;
constexpr qint64 IdxRecordCountOffset = 0x08;
constexpr qint64 IdxFixedPartSize = 0xD4;
constexpr qint64 IdxReceivedOffset = 0xC2;
constexpr qint64 IdxPriorityOffset = 0xD2;
constexpr int IdxStringCount = 7;

constexpr quint32 UnreadFlag = 0x80;
// An index text is looked for in no more of a header field than this: it
// keeps at most 255 bytes, and a field of megabytes is not decoded for it.
constexpr qsizetype MostFieldCompared = 4096;

[[noreturn]] void FailMbx(const char *message)
{
    throw MbxReaderError(QString::fromLatin1(message));
}

// The header part of a text: up to and including the CR of the first
// CR LF CR LF; empty without one.
QByteArray CutAtBlankLine(const QByteArray &text)
{
    const qsizetype blankLine = text.indexOf("\r\n\r\n");
    return blankLine >= 0 ? text.left(blankLine + 1) : QByteArray();
}

bool HasTag(QByteArrayView line, QByteArrayView tag)
{
    return line.size() >= tag.size() && line.first(tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

// The fields of a message's header lines that summarise it: each the text
// after its colon, trimmed, a folded field whole, every line of a field in
// the order written.  The summary takes a field's last line; an index may
// have kept any of them.
struct SummaryFields
{
    QByteArrayList from;
    QByteArrayList subject;
    QByteArrayList date;

    static QByteArray last(const QByteArrayList &lines) { return lines.isEmpty() ? QByteArray() : lines.last(); }
};

SummaryFields SummaryFieldsOf(const QByteArray &header)
{
    SummaryFields fields;
    const MimeLines lines = SplitLines(header);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A field folded onto the lines after it is read whole, each line
        // break dropped, as the message window reads it.
        QByteArray line = lines[i].toByteArray();
        while (i + 1 < lines.size() && IsContinuationLine(lines[i + 1]))
            line.append(lines[++i]);
        if (HasTag(line, "FROM:"))
            fields.from.append(TrimBlanks(line.sliced(5)));
        else if (HasTag(line, "SUBJECT:"))
            fields.subject.append(TrimBlanks(line.sliced(8)));
        else if (HasTag(line, "DATE:"))
            fields.date.append(TrimBlanks(line.sliced(5)));
    }
    return fields;
}

struct Sender
{
    QByteArray name;
    QByteArray address;
};

// A From field as the list shows a sender: the display name (or the comment
// after an address, which stands for it) and the address.  A bare address
// has no name, a bare name no address.
Sender SenderOf(const QByteArray &from)
{
    const QByteArray value = TrimBlanks(from);
    const qsizetype open = value.indexOf('<');
    const qsizetype close = open >= 0 ? value.indexOf('>', open) : -1;
    if (close > open)
        return {StripQuotes(TrimBlanks(value.left(open))), TrimBlanks(value.mid(open + 1, close - open - 1))};
    const qsizetype commentOpen = value.indexOf('(');
    const qsizetype commentClose = value.lastIndexOf(')');
    if (commentOpen >= 0 && commentClose > commentOpen && value.left(commentOpen).contains('@'))
        return {TrimBlanks(value.mid(commentOpen + 1, commentClose - commentOpen - 1)),
                TrimBlanks(value.left(commentOpen))};
    if (value.contains('@'))
        return {{}, value};
    return {StripQuotes(value), {}};
}

// The ASCII letters and digits of a text, in lower case: what two spellings
// of one header text share, whatever character set each was stored in.
QByteArray AsciiSkeleton(const QString &text)
{
    QByteArray skeleton;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80 && ch.isLetterOrNumber())
            skeleton.append(char(ch.toLower().unicode()));
    }
    return skeleton;
}

// False when an index's text and a message's header field plainly tell of
// different things: the index's letters and digits are not found among those
// of any line of the field.  Only a text that one side lacks, or that the
// index keeps in a character set of its own (bytes beyond ASCII), tells
// nothing; the index may keep a shorter form (cut, or without a "Re:").
bool MayTellTheSame(const QString &indexed, const QByteArrayList &field)
{
    for (const QChar ch : indexed) {
        if (ch.unicode() >= 0x80)
            return true;
    }
    const QByteArray fromIndex = AsciiSkeleton(MailCharset::decodeHeader(indexed.toLatin1()));
    if (fromIndex.isEmpty() || field.isEmpty())
        return true;
    for (const QByteArray &line : field) {
        const QByteArray fromField = AsciiSkeleton(MailCharset::decodeHeader(line.left(MostFieldCompared)));
        if (fromField.isEmpty() || fromField.contains(fromIndex))
            return true;
    }
    return false;
}

} // namespace

MbxReader::MbxReader() = default;

MbxReader::~MbxReader() = default;

qint32 MbxReader::HeaderCount() const
{
    if (m_header.size() != MbxHeaderSize)
        return 0;
    return qFromLittleEndian<qint32>(m_header.constData() + MbxMessageCountOffset);
}

qint64 MbxReader::Capacity() const
{
    return qMax<qint64>(0, File().Size() - MbxHeaderSize) / MessageHeadSize;
}

int MbxReader::GetCount() const
{
    return int(m_entries.size());
}

QString MbxReader::GetName() const
{
    return QFileInfo(FileName()).completeBaseName();
}

void MbxReader::Open(const QString &FileName)
{
    MailDatabaseReader::Open(FileName);
    SetActive(false);
    m_entries.clear();
    m_infos.clear();
    m_header = File().Read(0, MbxHeaderSize);
    if (qFromLittleEndian<quint32>(m_header.constData()) != MbxMagic)
        FailMbx("File is not an Outlook Express 4 Message Database.");
    SetActive(true);
    if (HeaderCount() <= 0)
        FailMbx("File does not contain any message.");
    ReadMessageHeads();
}

// Keeps every message whose text lies in the file.  A message without text,
// or whose text would run past the end of the file, is passed over by its
// record length when its record lies whole in the file; where the next head
// cannot be found, the messages end.  Each message needs a head of its own,
// so a count beyond what the file has room for ends there too.
void MbxReader::ReadMessageHeads()
{
    const qint64 fileSize = File().Size();
    const qint64 count = qMin(qint64(HeaderCount()), Capacity());
    qint64 textPosition = FirstTextOffset;
    for (qint64 ordinal = 0; ordinal < count; ++ordinal) {
        const qint64 headPosition = textPosition - MessageHeadSize;
        if (!File().Has(headPosition, MessageHeadSize))
            break;
        char raw[MessageHeadSize];
        File().ReadInto(headPosition, raw, MessageHeadSize);
        ByteReader head(raw, MessageHeadSize);
        MbxMessageInfo entry;
        entry.Head0 = head.readUInt32();
        entry.Number = head.readUInt32();
        entry.RecordLength = head.readUInt32();
        entry.TextLength = head.readUInt32();
        entry.TextOffset = textPosition;
        entry.Ordinal = ordinal;
        const qint64 recordEnd = headPosition + entry.RecordLength;
        const bool readable = entry.TextLength > 0 && entry.TextLength <= fileSize - textPosition;
        if (readable) {
            entry.Header = ReadHeaderText(entry);
            m_entries.push_back(entry);
            // A sound record holds its head and its text; a shorter one would
            // put the next head inside this text, or on this head again.
            if (entry.RecordLength < MessageHeadSize + qint64(entry.TextLength))
                break;
        } else if (entry.RecordLength < MessageHeadSize || recordEnd > fileSize) {
            break;
        }
        textPosition = recordEnd + MessageHeadSize;
    }
}

QByteArray MbxReader::ReadHeaderText(const MbxMessageInfo &Entry) const
{
    // Searched only inside the message's own text: a text without a blank
    // line must not take the next message's header as its own, and a short
    // last message is read up to the end of the file.
    // A text longer than any message is searched no further than a message
    // can reach.
    const qint64 textEnd = qMin(Entry.TextOffset + qMin(qint64(Entry.TextLength), MessageTextLimit::LargestText),
                                File().Size());
    QByteArray text;
    char piece[HeaderPieceSize];
    for (qint64 position = Entry.TextOffset; position < textEnd; position += HeaderPieceSize) {
        const qint64 length = qMin(HeaderPieceSize, textEnd - position);
        File().ReadInto(position, piece, length);
        const qsizetype searchFrom = qMax<qsizetype>(0, text.size() - 3);
        text.append(piece, qstrnlen(piece, size_t(length)));
        if (text.indexOf("\r\n\r\n", searchFrom) >= 0)
            break;
    }
    return CutAtBlankLine(text);
}

const MbxMessageInfo &MbxReader::EntryAt(int Index) const
{
    static const MbxMessageInfo noEntry;
    return Index >= 0 && size_t(Index) < m_entries.size() ? m_entries[size_t(Index)] : noEntry;
}

QByteArray MbxReader::GetHeader(int Index) const
{
    return EntryAt(Index).Header;
}

QByteArray MbxReader::GetMessage(int Index) const
{
    const MbxMessageInfo &entry = EntryAt(Index);
    if (entry.TextLength == 0)
        FailMbx("No text found.");
    MessageTextLimit::Check(entry.TextLength);
    File().DropReadAhead();
    QByteArray text = File().Read(entry.TextOffset, entry.TextLength);
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void MbxReader::ReadInfos()
{
    if (!Active())
        return;
    m_infos.clear();
    m_indexFile.clear();
    m_unindexedCount = 0;
    m_mismatchedCount = 0;
    File().DropReadAhead();
    ReserveInfos(m_entries.size());
    ReadInfosFromIndex();
    // Without an index, and past the summaries a damaged index could give,
    // the messages' own header lines tell what the list shows (as they do for
    // a record that does not match its message).
    for (size_t i = m_infos.size(); i < m_entries.size(); ++i)
        m_infos.push_back(SummaryFromHeader(int(i)));
}

MessageInfo MbxReader::SummaryFromHeader(int Index) const
{
    const MbxMessageInfo &entry = EntryAt(Index);
    const SummaryFields fields = SummaryFieldsOf(entry.Header);
    MessageInfo info;
    // The sender and the date as an index gives them, so that these rows
    // read, sort and gather as the others do; a date in no known form is
    // shown as written.
    const Sender sender = SenderOf(SummaryFields::last(fields.from));
    info.SenderName = MessageInfo::TextField(sender.name);
    info.SenderAddress = MessageInfo::TextField(sender.address);
    info.Subject = MessageInfo::TextField(SummaryFields::last(fields.subject));
    const QByteArray date = SummaryFields::last(fields.date);
    info.Received = MailDateToDateTime(date);
    if (info.Received == 0)
        info.DateText = MessageInfo::TextField(date);
    info.Number = qint32(entry.Ordinal);
    info.Flags = UnreadFlag;
    info.TextOffset = quint32(entry.TextOffset);
    info.IdText = QString::number(entry.Number);
    info.Size = entry.TextLength;
    return info;
}

// An index record is the summary of its message when it tells where the
// message's text starts and how long it is, and its subject and sender agree
// with the message's own header lines.  Another database's index, or a
// damaged one, fails here.
bool MbxReader::RecordMatches(const MessageInfo &Record, const MbxMessageInfo &Entry)
{
    if (qint64(Record.TextOffset) != Entry.TextOffset || Record.Size != Entry.TextLength)
        return false;
    const SummaryFields fields = SummaryFieldsOf(Entry.Header);
    return MayTellTheSame(Record.Subject, fields.subject) && MayTellTheSame(Record.SenderAddress, fields.from);
}

QString MbxReader::IndexFileName(const QString &MbxFileName)
{
    const QFileInfo mbx(MbxFileName);
    const QString name = mbx.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".");
    const QDir folder = mbx.dir();
    const QString exact = folder.filePath(stem + QStringLiteral("idx"));
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &candidate : names) {
        if (candidate.size() == stem.size() + 3 && candidate.startsWith(stem)
            && candidate.endsWith(QStringLiteral("idx"), Qt::CaseInsensitive))
            return folder.filePath(candidate);
    }
    return {};
}

// Takes the summaries of the messages listed, in order, from the index
// beside the file, as far as it gives them.  An index that cannot be opened
// is no index.  One that opens but gives no summary for some messages (it is
// damaged, or ends before them), or one that does not match the message, is
// noted with how many.
void MbxReader::ReadInfosFromIndex()
{
    const QString indexName = IndexFileName(FileName());
    if (indexName.isEmpty())
        return;
    ReadOnlyFile index;
    try {
        index.Open(indexName);
    } catch (const AppError &) {
        return;
    }
    try {
        ReadIndexRecords(index);
    } catch (const AppError &) {
        // A damaged index keeps the summaries read so far.
    }
    m_indexFile = indexName;
    m_unindexedCount = int(m_entries.size() - m_infos.size());
}

// Appends the index's summaries of the messages listed, in order, until the
// records end; nothing for a file that is no index.  A record that does not
// match its message gives way to the message's header lines.  A damaged
// record throws AppError, the summaries before it appended.
void MbxReader::ReadIndexRecords(const ReadOnlyFile &Index)
{
    const QByteArray header = Index.Read(0, IdxHeaderSize);
    if (qFromLittleEndian<quint32>(header.constData()) != IdxMagic)
        return;
    // Record k is the summary of the file's message k; the messages that
    // could not be read have none of their own in the list.
    const qint64 records = qMin<qint64>(qFromLittleEndian<qint32>(header.constData() + IdxRecordCountOffset), HeaderCount());
    qint64 position = IdxHeaderSize;
    for (qint64 record = 0; record < records && m_infos.size() < m_entries.size(); ++record) {
        MessageInfo info;
        const bool more = ReadIndexRecord(Index, position, info);
        const MbxMessageInfo &entry = m_entries[m_infos.size()];
        if (record == entry.Ordinal) {
            if (RecordMatches(info, entry)) {
                m_infos.push_back(info);
            } else {
                m_infos.push_back(SummaryFromHeader(int(m_infos.size())));
                ++m_mismatchedCount;
            }
        }
        if (!more)
            break;
    }
}

// Reads the record at Position into Info and moves Position to the next
// record; false when the next record would not lie beyond this one (a sound
// index never goes back, and going back could read the same records forever).
bool MbxReader::ReadIndexRecord(const ReadOnlyFile &Index, qint64 &Position, MessageInfo &Info)
{
    const QByteArray fixed = Index.Read(Position, IdxFixedPartSize);
    ByteReader record(fixed);
    Info.Flags = record.readUInt32();
    record.skip(4);
    Info.IdText = QString::number(record.readUInt32());
    const quint32 nextFirstTerm = record.readUInt32();
    const qint64 next = qint64(nextFirstTerm) + record.readUInt32();
    Info.TextOffset = record.readUInt32();
    Info.Size = record.readUInt32();
    record.seek(IdxReceivedOffset);
    Info.Received = FileTimeToDateTime(record.readUInt64());
    record.seek(IdxPriorityOffset);
    Info.Priority = record.readUInt16();

    QString *const targets[IdxStringCount] = {&Info.Subject, &Info.RecipientAddress, &Info.SenderAddress,
                                              &Info.OtherText1, nullptr, nullptr, &Info.OtherText2};
    qint64 end = Position + IdxFixedPartSize;
    for (QString *target : targets) {
        const quint32 length = Index.ReadUInt32(end);
        end += 4;
        if (!Index.Has(end, length))
            throw AppError(AppError::InputPastEnd);
        if (target)
            *target = MessageInfo::TextField(Index.Read(end, qMin<qint64>(length, MessageInfo::MaxTextLength)));
        end += length;
    }
    Position = next;
    return next >= end;
}
