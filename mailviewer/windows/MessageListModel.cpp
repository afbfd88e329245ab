/*
 * Presents the reader's messages as a table without storing their contents. Fill numbers the rows,
 * and m_rows from then on maps a view row to a message index; sorting only reorders that vector.
 * data fetches a fresh summary for each cell it has to work out, while sort fetches one per
 * message to build its keys. Both use the same text helpers for sender and subject, so those
 * columns order by what they show. Everything but the pictures depends on m_reader, which is
 * borrowed and may be null.
 */
#include "MessageListModel.h"

#include "CompareValues.h"
#include "Cp1252.h"
#include "MailCharset.h"
#include "MailDatabaseReader.h"
#include "ViewerFormats.h"
#include "ViewerPictures.h"

#include <QCollator>
#include <QFont>
#include <algorithm>
#include <numeric>

namespace {

const char *const ColumnHeaders[MessageListModel::ColumnCount] = {"", "", "", "Sender", "Subject", "Received",
                                                                   "Size [B]"};
constexpr int PictureColumnWidth = 25;

} // namespace

MessageListModel::MessageListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // The pictures are loaded once and stored under their ListPicture value, so data and
    // headerData can index the array by enumerator. The array has six slots, which
    // ListPictureCount must not exceed.
    for (int picture = 0; picture < ViewerPictures::ListPictureCount; ++picture)
        m_pictures[size_t(picture)] = ViewerPictures::listPicture(ViewerPictures::ListPicture(picture));
}

void MessageListModel::Fill(const MailDatabaseReader *reader)
{
    // m_rows and m_reader change only between the begin and end of the reset, so no view reads a
    // row of the old reader against the new one. The reset also drops the views' selection and
    // persistent indexes.
    beginResetModel();
    m_reader = reader;
    m_rows.clear();
    if (reader) {
        // A negative count is taken as an empty list. A count of 3 gives the rows 0, 1, 2, the
        // reader's own order.
        m_rows.resize(size_t(qMax(0, reader->GetCount())));
        std::iota(m_rows.begin(), m_rows.end(), 0);
    }
    endResetModel();
}

int MessageListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MessageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

MessageInfo MessageListModel::infoAt(int row) const
{
    // Nothing is checked here: the caller must have a reader and a row within m_rows, as data
    // makes sure of first.
    return m_reader->GetInfo(m_rows[size_t(row)]);
}

QString MessageListModel::HeaderText(const QString &stored)
{
    // An encoded word is itself ASCII, so the "=?" test has to come before the scan for characters
    // from 0x80 up.
    bool plain = !stored.contains(QLatin1String("=?"));
    for (qsizetype i = 0; plain && i < stored.size(); ++i)
        plain = stored[i].unicode() < 0x80;
    if (plain)
        return stored;
    // The readers hand over each stored byte as its Windows-1252 character,
    // which gives the bytes back exactly.
    const QByteArray bytes = Cp1252::encode(stored);
    // A stored "é" becomes the single byte E9, which is not valid UTF-8, so the text is kept. A
    // stored "Ã©" becomes C3 A9, which is valid, and goes on to be decoded as "é". A text with an
    // encoded word is decoded in either case.
    if (!stored.contains(QLatin1String("=?")) && !QByteArrayView(bytes).isValidUtf8())
        return stored; // Windows-1252 it is
    return MailCharset::decodeHeader(bytes);
}

QString MessageListModel::SenderText(const MessageInfo &info)
{
    return HeaderText(info.SenderName.isEmpty() ? info.SenderAddress : info.SenderName);
}

QString MessageListModel::SubjectText(const MessageInfo &info)
{
    return HeaderText(info.Subject);
}

QString MessageListModel::ReceivedText(const MessageInfo &info)
{
    // A Received of 0 stands for a date without a usable value, and the message's own date text is
    // shown in its place. The sort still uses the 0, so ascending order puts such rows before all
    // positive dates.
    return info.Received != 0 ? ViewerFormats::DateTimeText(info.Received) : info.DateText;
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_reader || index.row() >= int(m_rows.size()))
        return {};
    // Answered before the summary is fetched, since the row alone holds the index.
    if (role == ReaderIndexRole)
        return m_rows[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Views ask for many roles per cell; those not served here leave before the reader is asked
    // for a summary.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::FontRole && role != Qt::ToolTipRole)
        return {};
    const MessageInfo info = infoAt(index.row());
    if (role == Qt::FontRole) {
        // An empty answer leaves the view's own font, so only unread messages are bold.
        if (info.Flags & ReadFlag)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::DecorationRole) {
        switch (index.column()) {
        case PriorityColumn:
            if (info.Priority == HighPriority)
                return m_pictures[ViewerPictures::HighPriority];
            if (info.Priority == LowPriority)
                return m_pictures[ViewerPictures::LowPriority];
            return {};
        case AttachmentColumn:
            return (info.Flags & AttachmentFlag) ? QVariant(m_pictures[ViewerPictures::Attachment]) : QVariant();
        case FlagColumn:
            return (info.Flags & FlaggedFlag) ? QVariant(m_pictures[ViewerPictures::Flagged]) : QVariant();
        // The only column with both a picture and a text: the envelope comes from here, the name
        // from the display role below.
        case SenderColumn:
            return m_pictures[(info.Flags & ReadFlag) ? ViewerPictures::ReadMessage : ViewerPictures::UnreadMessage];
        default:
            return {};
        }
    }
    switch (index.column()) {
    case SenderColumn:
        // The tooltip gives the address even where the cell shows the name.
        return role == Qt::ToolTipRole ? HeaderText(info.SenderAddress) : SenderText(info);
    case SubjectColumn:
        return SubjectText(info);
    case ReceivedColumn:
        return ReceivedText(info);
    case SizeColumn:
        if (role == Qt::ToolTipRole)
            return {};
        // A message with no text that can be read has no size to show, as
        // no other field that cannot be read shows.
        return info.Size == 0 ? QString() : ViewerFormats::SizeText(info.Size);
    default:
        return {};
    }
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(ColumnHeaders[section]);
    case Qt::DecorationRole:
        if (section == PriorityColumn)
            return m_pictures[ViewerPictures::HighPriority];
        if (section == AttachmentColumn)
            return m_pictures[ViewerPictures::Attachment];
        if (section == FlagColumn)
            return m_pictures[ViewerPictures::Flagged];
        return {};
    case Qt::ToolTipRole: {
        static const char *const tips[] = {"Priority", "Attachment", "Flag"};
        // tips has three entries, so the test against FlagColumn also keeps the index in bounds.
        // It relies on the three picture columns standing first in the Column enum.
        return section <= FlagColumn ? QVariant(QString::fromLatin1(tips[section])) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return section == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::SizeHintRole:
        return section <= FlagColumn ? QVariant(QSize(PictureColumnWidth, 0)) : QVariant();
    case Qt::InitialSortOrderRole:
        return Qt::AscendingOrder; // another column always starts ascending
    default:
        return {};
    }
}

// Sorts the rows by one key per message (indexed by the reader's index),
// keeping the order of rows with equal keys, and moves the view's selection
// and current row along with their messages.
template <typename Key> void MessageListModel::sortRowsBy(const std::vector<Key> &keyOfMessage, Qt::SortOrder order)
{
    // Sent before the persistent indexes are read, because selection models and views may create
    // theirs in answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowOfMessage;
    if (!before.isEmpty()) {
        rowOfMessage.assign(m_rows.size(), -1);
        for (size_t row = 0; row < m_rows.size(); ++row)
            rowOfMessage[size_t(m_rows[row])] = int(row);
    }
    // Notes which message each persistent index stands on while m_rows still has the old order;
    // after the sort this could no longer be told.
    std::vector<int> messageOfOldRow;
    for (const QModelIndex &index : before)
        messageOfOldRow.push_back(index.row() < int(m_rows.size()) ? m_rows[size_t(index.row())] : -1);

    if (order == Qt::AscendingOrder) {
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](qint32 a, qint32 b) { return keyOfMessage[size_t(a)] < keyOfMessage[size_t(b)]; });
    } else {
        // The operands are swapped instead of the result being reversed, so equal keys keep their
        // order here too. Keys 5, 1, 5 for messages 0, 1, 2 give 1, 0, 2 ascending and 0, 2, 1
        // descending.
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](qint32 a, qint32 b) { return keyOfMessage[size_t(b)] < keyOfMessage[size_t(a)]; });
    }

    if (!before.isEmpty()) {
        // Inverts m_rows: the order 2, 0, 1 puts message 0 in row 1, message 1 in row 2 and
        // message 2 in row 0.
        for (size_t row = 0; row < m_rows.size(); ++row)
            rowOfMessage[size_t(m_rows[row])] = int(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int message = messageOfOldRow[size_t(i)];
            after.append(message < 0 ? QModelIndex()
                                     : index(rowOfMessage[size_t(message)], before[i].column()));
        }
        // Both lists must have the same length and order, since each old index is replaced by the
        // new one at its position.
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// A text key that orders as the user's locale does, letter case counting.
struct TextKey
{
    QCollatorSortKey key;
    bool operator<(const TextKey &other) const { return key.compare(other.key) < 0; }
};

} // namespace

void MessageListModel::sort(int column, Qt::SortOrder order)
{
    // Without a reader there are no summaries to build keys from, and a header may pass -1 for no
    // sort column.
    if (!m_reader || column < 0 || column >= ColumnCount)
        return;
    const size_t count = m_rows.size();
    // Keys are made once per message for this sort and dropped after it.
    switch (column) {
    case PriorityColumn:
    case AttachmentColumn:
    case FlagColumn:
    case SizeColumn: {
        // Keys stand at the message's index, not at its row, so an earlier sort does not disturb
        // them. The flag keys are 0 or the flag's bit, so ascending order puts unmarked messages
        // first; for priority it puts 1 (high) before 5 (low).
        std::vector<quint64> keys(count);
        for (size_t message = 0; message < count; ++message) {
            const MessageInfo info = m_reader->GetInfo(int(message));
            keys[message] = column == PriorityColumn     ? info.Priority
                            : column == AttachmentColumn ? (info.Flags & AttachmentFlag)
                            : column == FlagColumn       ? (info.Flags & FlaggedFlag)
                                                         : quint64(info.Size);
        }
        sortRowsBy(keys, order);
        break;
    }
    case ReceivedColumn: {
        std::vector<double> keys(count);
        for (size_t message = 0; message < count; ++message)
            keys[message] = m_reader->GetInfo(int(message)).Received;
        sortRowsBy(keys, order);
        break;
    }
    case SenderColumn:
    case SubjectColumn: {
        // One collator makes all the keys, as sort keys compare meaningfully only when they come
        // from the same one.
        const QCollator collator = ListCollator();
        std::vector<TextKey> keys;
        // QCollatorSortKey has no default constructor, so the vector cannot be sized first and
        // filled by index as above; pushing in message order keeps the same indexing.
        keys.reserve(count);
        for (size_t message = 0; message < count; ++message) {
            const MessageInfo info = m_reader->GetInfo(int(message));
            keys.push_back({collator.sortKey(column == SenderColumn ? SenderText(info) : SubjectText(info))});
        }
        sortRowsBy(keys, order);
        break;
    }
    default:
        break;
    }
}
