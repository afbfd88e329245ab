/*
 * Checks what the message list shows, how it sorts, and how a shown row leads back to the reader's
 * message. The data takes one path: DbxFileWriter builds a database in memory, a test folder holds
 * it as a file, DbxReader loads it and reads the summaries, and MessageListModel is filled from
 * the reader, in that order. Expected orders are lists of reader indices from the top row down.
 * Those that depend on texts hold for the English locale, which the sorting tests set for
 * themselves.
 */
#include "DbxFileWriter.h"
#include "DbxReader.h"
#include "LocaleScope.h"
#include "MessageListModel.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ViewerFixtures.h"
#include "ViewerFormats.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct Row
{
    QByteArray sender;
    QByteArray address;
    QByteArray subject;
    quint64 received; // FILETIME; 0 none
    // The columns take three bits from here: 0x80 is a read message, 0x4000 gives the attachment
    // picture and 0x20 the flag picture.
    quint32 flags;
    // 1 and 5 get a picture in the priority column, 3 gets none.
    quint32 priority;
    quint32 size; // bytes of text
};

// A FILETIME counts steps of 100 nanoseconds, 10,000,000 to the second, so a day is
// 864,000,000,000 steps, which needs 64-bit arithmetic.
constexpr quint64 Day = 24ULL * 3600 * 10'000'000ULL;
constexpr quint64 Base = 127226106455000000ULL;

// Rows that order differently by every column; equal keys keep the reader's order.
const Row Rows[] = {
    {"bruno", "", "beta", Base + 2 * Day, 0x80, 3, 300},
    {"", "zed@example.org", "Alpha", Base, 0x80 | 0x4000, 1, 5000},
    {"Anna", "anna@example.org", "alpha", Base + Day, 0x20, 5, 20},
    {"carla", "", "Gamma", 0, 0x80 | 0x20 | 0x4000, 3, 300},
};

// Turns Rows into the bytes of a database, one message per row in the same order, so a reader
// index is also an index into Rows.
QByteArray database()
{
    DbxFileWriter writer;
    for (const Row &row : Rows) {
        DbxMessage message;
        message.entries = {DbxInfoEntry::direct(0x81, row.flags), DbxInfoEntry::text(0x08, row.subject),
                           DbxInfoEntry::text(0x0D, row.sender), DbxInfoEntry::text(0x0E, row.address),
                           DbxInfoEntry::word(0x10, row.priority)};
        // A row without a time gets no time entry at all; that is how row 3 comes to show an empty
        // date.
        if (row.received)
            message.entries.append(DbxInfoEntry::fileTime(0x12, row.received));
        // No entry states the size, so it has to come from the length of the text: the 5000 bytes
        // of row 1 show as "5,000".
        message.blocks = {QByteArray(int(row.size), 'x')};
        writer.add(message);
    }
    return writer.build();
}

// Texts sort in the user's locale; the tests' is English.
struct Fixture
{
    // Members are destroyed in reverse order: the model goes before the reader it was filled from,
    // and the reader before the folder that holds its file.
    TestFolder folder;
    DbxReader reader;
    MessageListModel model;
    Fixture()
    {
        reader.Load(folder.write("rows.dbx", database()));
        reader.ReadInfos();
        model.Fill(&reader);
    }
    // Walks the model from the top and gives the reader index behind each row: {2, 1, 0, 3} means
    // that message 2 is shown first.
    QList<int> order() const
    {
        QList<int> indices;
        for (int row = 0; row < model.rowCount(); ++row)
            indices.append(model.ReaderIndex(row));
        return indices;
    }
    QString text(int row, int column) const { return model.data(model.index(row, column), Qt::DisplayRole).toString(); }
};

} // namespace

TEST(MessageListModel, KeepsTheItemModelContract)
{
    Fixture f;
    // The tester follows the model's signals, so it has to exist before sort and Clear run. In
    // Fatal mode a breach of the contract ends the test program at once.
    QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.model.sort(MessageListModel::SubjectColumn, Qt::DescendingOrder);
    f.model.Clear();
    EXPECT_EQ(f.model.rowCount(), 0);
}

TEST(MessageListModel, ShowsEachColumnOfASummary)
{
    Fixture f;
    EXPECT_EQ(f.model.rowCount(), 4);
    EXPECT_EQ(f.model.columnCount(), 7);
    EXPECT_EQ(f.text(0, MessageListModel::SenderColumn), "bruno");
    EXPECT_EQ(f.text(1, MessageListModel::SenderColumn), "zed@example.org") << "the address when there is no name";
    EXPECT_EQ(f.text(1, MessageListModel::SubjectColumn), "Alpha");
    EXPECT_EQ(f.text(1, MessageListModel::SizeColumn), "5,000");
    // The expected text is made by the viewer's own formatter from the reader's value, so the test
    // does not fix a date format.
    EXPECT_EQ(f.text(1, MessageListModel::ReceivedColumn),
              ViewerFormats::DateTimeText(f.reader.GetInfo(1).Received));
    EXPECT_EQ(f.text(3, MessageListModel::ReceivedColumn), "") << "no date, no date text";
    const auto decorated = [&](int row, int column) {
        return !f.model.data(f.model.index(row, column), Qt::DecorationRole).isNull();
    };
    EXPECT_TRUE(decorated(1, MessageListModel::PriorityColumn));
    EXPECT_TRUE(decorated(2, MessageListModel::PriorityColumn));
    EXPECT_FALSE(decorated(0, MessageListModel::PriorityColumn));
    EXPECT_TRUE(decorated(1, MessageListModel::AttachmentColumn));
    EXPECT_FALSE(decorated(0, MessageListModel::AttachmentColumn));
    EXPECT_TRUE(decorated(2, MessageListModel::FlagColumn));
    EXPECT_FALSE(decorated(1, MessageListModel::FlagColumn));
    EXPECT_TRUE(decorated(0, MessageListModel::SenderColumn));
    // Unread messages (without 0x80) are bold.
    EXPECT_TRUE(f.model.data(f.model.index(2, MessageListModel::SubjectColumn), Qt::FontRole).value<QFont>().bold());
    // A null font leaves the view's own font in use for messages already read.
    EXPECT_TRUE(f.model.data(f.model.index(0, MessageListModel::SubjectColumn), Qt::FontRole).isNull());
    EXPECT_EQ(f.model.headerData(MessageListModel::SizeColumn, Qt::Horizontal, Qt::DisplayRole), "Size [B]");
}

// Two rows lack a value and still need a place: row 1 has no sender name and sorts by its address,
// after "carla"; row 3 has no date and comes before the dated rows when ascending.
TEST(MessageListModel, SortsByEveryColumnBothWays)
{
    // Rows with equal keys keep the order they had, in either direction.
    struct Case
    {
        int column;
        QList<int> ascending;
        // Not simply the ascending list reversed: rows 0 and 3 both have priority 3, so 0 stays
        // before 3 in {1, 0, 3, 2} and also in {2, 0, 3, 1}.
        QList<int> descending;
    } cases[] = {
        {MessageListModel::PriorityColumn, {1, 0, 3, 2}, {2, 0, 3, 1}},
        {MessageListModel::AttachmentColumn, {0, 2, 1, 3}, {1, 3, 0, 2}},
        {MessageListModel::FlagColumn, {0, 1, 2, 3}, {2, 3, 0, 1}},
        {MessageListModel::SenderColumn, {2, 0, 3, 1}, {1, 3, 0, 2}},
        // The locale's order with letter case counting: "alpha" before "Alpha" before "beta".
        {MessageListModel::SubjectColumn, {2, 1, 0, 3}, {3, 0, 1, 2}},
        {MessageListModel::ReceivedColumn, {3, 1, 2, 0}, {0, 2, 1, 3}},
        {MessageListModel::SizeColumn, {2, 0, 3, 1}, {1, 0, 3, 2}},
    };
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // Each direction gets a fresh model in the reader's order, because rows with equal keys
        // keep whatever order an earlier sort left.
        Fixture f;
        f.model.sort(c.column, Qt::AscendingOrder);
        EXPECT_EQ(f.order(), c.ascending);
        Fixture g;
        g.model.sort(c.column, Qt::DescendingOrder);
        EXPECT_EQ(g.order(), c.descending);
    }
}

// A message of 2 GB or more (in a sparse file that holds its blocks) still
// sorts after small ones.
TEST(MessageListModel, SizesSortAsUnsignedNumbers)
{
    TestFolder folder;
    // Read as signed 32-bit numbers, 0x90000000 would be -1,879,048,192 and 0xFFFFFFFF would be
    // -1, and the ascending order would be 0, 3, 1, 2 instead of 1, 2, 0, 3.
    const quint32 sizes[] = {0x90000000u, 5, 0x7FFFFFFFu, 0xFFFFFFFFu};
    DbxFileWriter writer;
    for (int i = 0; i < 4; ++i)
        writer.add({{DbxInfoEntry::text(0x08, "Claimed")}, {"Subject: Claimed\r\n\r\n"}});
    QByteArray file = writer.build();
    // The length field lies 8 bytes into a message's block. Overwriting it after the build makes a
    // message claim a size without the test having to write that much text.
    for (int i = 0; i < 4; ++i)
        DbxFileWriter::putUInt32(file, writer.blockOffsets()[size_t(i)][0] + 8, sizes[i]);
    DbxReader reader;
    reader.Load(TestPictures::sparseFile(folder.file("big.dbx"), file));
    reader.ReadInfos();
    MessageListModel model;
    model.Fill(&reader);
    model.sort(MessageListModel::SizeColumn, Qt::AscendingOrder);
    QList<int> order;
    for (int row = 0; row < model.rowCount(); ++row)
        order.append(model.ReaderIndex(row));
    EXPECT_EQ(order, (QList<int>{1, 2, 0, 3}));
    // After the sort row 1 holds message 2, whose 0x7FFFFFFF is the largest size that is still
    // positive as a signed number.
    EXPECT_EQ(model.data(model.index(1, MessageListModel::SizeColumn), Qt::DisplayRole), "2,147,483,647");
}

// The header: the same column again reverses, another column starts ascending;
// the selection moves with its messages.
TEST(MessageListModel, HeaderClicksSortAndKeepTheSelection)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    Fixture f;
    QTreeView view;
    view.setModel(&f.model);
    // Enabling sorting sorts at once by the column of the indicator. Section -1 means no column,
    // so the reader's order survives until the first click.
    view.header()->setSortIndicator(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);
    view.resize(800, 300);
    view.show();
    ASSERT_EQ(f.order(), (QList<int>{0, 1, 2, 3})) << "the reader's order until the user sorts";
    // Nothing is sorted yet, so view row 1 is also the reader's message 1, the one looked for at
    // the end.
    view.selectionModel()->select(f.model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto clickHeader = [&](int column) {
        QHeaderView *header = view.header();
        // The click goes to the viewport, which receives the header's mouse events, and to the
        // middle of the section, away from the edges where a press would resize the column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5));
    };
    clickHeader(MessageListModel::SubjectColumn);
    EXPECT_EQ(f.order(), (QList<int>{2, 1, 0, 3}));
    clickHeader(MessageListModel::SubjectColumn);
    EXPECT_EQ(f.order(), (QList<int>{3, 0, 1, 2}));
    // The last sort was descending, so this click shows that a new column does not take over the
    // direction.
    clickHeader(MessageListModel::ReceivedColumn);
    EXPECT_EQ(f.order(), (QList<int>{3, 1, 2, 0}));
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // The check is on the message and not on the row number, so the selected row is led back
    // through ReaderIndex.
    EXPECT_EQ(f.model.ReaderIndex(selected[0].row()), 1);
}

// Headers whose encoded words use several character sets, as the list shows
// them: each word in its own set, adjacent words joined, the rest as stored.
struct HeaderCase
{
    const char *title;
    QByteArray stored;
    QString shown;
};

// An underscore in a Q word is a blank, while the blank between two adjacent words is dropped; so
// the words of the first subject carry their own trailing underscores. In "caf=C3" the byte C3
// opens a two-byte UTF-8 character that never ends, hence the U+FFFD. The literal is split after
// \x9F because the "e" that follows would otherwise be read as another hex digit.
const HeaderCase MixedHeaders[] = {
    {"four sets in one subject",
     "=?UTF-8?Q?cr=C3=A8me_br=C3=BBl=C3=A9e_?= =?ISO-8859-2?Q?P=F8=EDli=B9_?= =?KOI8-R?B?8s/T08nRIA==?= "
     "=?ISO-2022-JP?B?GyRCJEskTyQtGyhC?=",
     QStringLiteral("cr\u00e8me br\u00fbl\u00e9e P\u0159\u00edli\u0161 \u0420\u043e\u0441\u0441\u0438\u044f "
                    "\u306b\u306f\u304d")},
    {"text between words keeps its blanks", "Re: =?KOI8-R?B?8s/T08nR?= and =?UTF-8?Q?caf=C3=A9?=",
     QStringLiteral("Re: \u0420\u043e\u0441\u0441\u0438\u044f and caf\u00e9")},
    {"an unknown set shows its bytes in Windows-1252", "=?x-no-such-set?Q?caf=E9_=80?=", QStringLiteral("caf\u00e9 \u20ac")},
    {"a broken word stays as written", "=?UTF-8?Q?caf=C3=A9 and =?UTF-8?X?abc?=",
     QStringLiteral("=?UTF-8?Q?caf=C3=A9 and =?UTF-8?X?abc?=")},
    {"bytes a word's set does not allow", "=?UTF-8?Q?caf=C3?=", QStringLiteral("caf\ufffd")},
    {"raw UTF-8 as stored", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln")},
    {"raw Windows-1252 as stored", "Caf\xE9 \x80 5", QStringLiteral("Caf\u00e9 \u20ac 5")},
    {"plain text", " Hello", QStringLiteral(" Hello")},
};

TEST(MessageListModel, ShowsEachEncodedWordInItsOwnCharacterSet)
{
    TestFolder folder;
    DbxFileWriter writer;
    for (const HeaderCase &c : MixedHeaders) {
        DbxMessage message;
        // The same bytes go into the subject (0x08) and the sender (0x0D), so one table covers
        // both columns.
        message.entries = {DbxInfoEntry::text(0x08, c.stored), DbxInfoEntry::text(0x0D, c.stored)};
        message.blocks = {"Subject: x\r\n\r\n"};
        writer.add(message);
    }
    DbxReader reader;
    reader.Load(folder.write("mixed.dbx", writer.build()));
    reader.ReadInfos();
    MessageListModel model;
    model.Fill(&reader);
    for (int row = 0; row < int(std::size(MixedHeaders)); ++row) {
        SCOPED_TRACE(MixedHeaders[row].title);
        for (int column : {int(MessageListModel::SubjectColumn), int(MessageListModel::SenderColumn)})
            EXPECT_EQ(model.data(model.index(row, column), Qt::DisplayRole).toString(), MixedHeaders[row].shown);
        // Only the lengths are compared: decoding for display would have shortened an encoded
        // subject in the reader.
        EXPECT_EQ(reader.GetInfo(row).Subject.size(), MessageInfo::TextField(MixedHeaders[row].stored).size())
            << "the reader's text stays as stored";
    }
}

TEST(MessageListModel, SortsSubjectsByTheTextShown)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    TestFolder folder;
    DbxFileWriter writer;
    // As stored, both encoded subjects begin with "=", so by character codes "Mango" could not
    // stand between them; only the decoded texts give Apple, Mango, Zebra.
    for (const QByteArray &subject : {QByteArray("=?UTF-8?Q?Zebra?="), QByteArray("Mango"), QByteArray("=?KOI8-R?Q?Apple?=")}) {
        DbxMessage message;
        message.entries = {DbxInfoEntry::text(0x08, subject)};
        message.blocks = {"Subject: x\r\n\r\n"};
        writer.add(message);
    }
    DbxReader reader;
    reader.Load(folder.write("sorted.dbx", writer.build()));
    reader.ReadInfos();
    MessageListModel model;
    model.Fill(&reader);
    model.sort(MessageListModel::SubjectColumn, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row, MessageListModel::SubjectColumn), Qt::DisplayRole).toString());
    EXPECT_EQ(shown, (QStringList{"Apple", "Mango", "Zebra"}));
}
