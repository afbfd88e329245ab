#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <array>
#include <vector>

class MailDatabaseReader;
struct MessageInfo;

// The message list over the open database: one row per message, each row
// holding nothing but the message's index in the reader.  Every cell is
// worked out when the view asks for it, from the reader's summary, so that a
// database of any size fills at once.
//
// Sorting follows a column header: the same column again reverses the
// direction, another column sorts ascending.  Rows that compare equal keep
// their order.
class MessageListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        PriorityColumn,
        AttachmentColumn, // flag 0x4000
        FlagColumn,       // flag 0x20
        SenderColumn,
        SubjectColumn,
        ReceivedColumn,
        SizeColumn,
        ColumnCount
    };
    static constexpr quint32 ReadFlag = 0x80;
    static constexpr quint32 AttachmentFlag = 0x4000;
    static constexpr quint32 FlaggedFlag = 0x20;
    static constexpr quint32 HighPriority = 1;
    static constexpr quint32 LowPriority = 5;
    // The role that gives a row's index in the reader.
    static constexpr int ReaderIndexRole = Qt::UserRole + 1;

    explicit MessageListModel(QObject *parent = nullptr);

    // Shows the reader's messages 0 to GetCount() - 1 in the reader's order;
    // nullptr empties the list.  The reader must outlive its rows.
    void Fill(const MailDatabaseReader *reader);
    void Clear() { Fill(nullptr); }

    // The reader's index of the message in a row.
    [[nodiscard]] int ReaderIndex(int row) const { return m_rows.at(size_t(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // What a column shows and sorts by, for one summary.  Sender and subject
    // are header texts: see HeaderText.
    static QString SenderText(const MessageInfo &info);
    static QString SubjectText(const MessageInfo &info);
    static QString ReceivedText(const MessageInfo &info);
    // A header's text as the reader stored it, as a person reads it: each
    // RFC 2047 encoded word in its own character set, other bytes as UTF-8
    // when they are valid UTF-8, else Windows-1252.  Plain ASCII without
    // encoded words is the stored text itself.
    static QString HeaderText(const QString &stored);

private:
    MessageInfo infoAt(int row) const;
    template <typename Key> void sortRowsBy(const std::vector<Key> &keyOfMessage, Qt::SortOrder order);

    const MailDatabaseReader *m_reader = nullptr;
    std::vector<qint32> m_rows;
    std::array<QPixmap, 6> m_pictures;
};
