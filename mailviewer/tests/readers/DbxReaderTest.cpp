/*
 * Builds small .dbx files in a test folder and checks what DbxReader gives back for them: count,
 * summaries, headers, texts and errors. DbxFileWriter lays out the bytes and remembers where the
 * blocks went, so a test can compare offsets or overwrite a single field. loadedReader calls Load
 * and then ReadInfos, because the summaries stay empty until the second call. Texts are read from
 * the file when asked for, so some damage shows only at GetMessage or GetHeader, after a load that
 * succeeded.
 */
#include "AppError.h"
#include "DamagedFileChecks.h"
#include "DbxReaderError.h"
#include "FileTimeToDateTime.h"
#include "ReaderFixtures.h"
#include "DbxReader.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace ReaderFixtures;

namespace {

// Counted in units of 100 ns since 1601; this one is 1 March 2004, 10:30:45.5.
constexpr quint64 SampleFileTime = 127226106455000000ULL;

// Must stay in step with the sample messages of the fixtures. TextOffset is left at its default,
// since it is known only once the file has been laid out.
MessageInfo expectedSampleInfo(int i)
{
    const QString n = QString::number(i);
    MessageInfo info;
    info.Number = 1000 + i;
    // The sample indexes stay below 0x20, so the index and the fixed bit do not overlap: message 3
    // gives 0x23.
    info.Flags = 0x20u | quint32(i);
    info.IdText = "id-" + n;
    info.Subject = "Subject " + n;
    info.OtherText1 = "other1-" + n;
    info.SenderName = "Sender " + n;
    info.SenderAddress = "sender" + n + "@example.org";
    info.Priority = i % 2 ? 5 : 1;
    info.Received = FileTimeToDateTime(SampleFileTime);
    info.RecipientName = "Recipient " + n;
    info.RecipientAddress = "recipient" + n + "@example.org";
    info.OtherText2 = "other2-" + n;
    info.Size = quint32(sampleDbxText(i).size());
    return info;
}

std::unique_ptr<DbxReader> loadedReader(const QString &path)
{
    auto reader = std::make_unique<DbxReader>();
    reader->Load(path);
    reader->ReadInfos();
    return reader;
}

// A database of the given messages, one node of up to 51 entries.
QString writeDbx(const TestFolder &folder, const QList<DbxMessage> &messages, DbxFileWriter *layout = nullptr)
{
    // Stands in when the caller does not want the layout; a caller's own writer keeps the offsets
    // after the call.
    DbxFileWriter local;
    DbxFileWriter &writer = layout ? *layout : local;
    for (const DbxMessage &message : messages)
        writer.add(message);
    // The name is fixed, so a second call with the same folder overwrites the first file.
    return folder.write("test.dbx", writer.build());
}

} // namespace

TEST(DbxReader, ReadsEveryMessageOfAThreeLevelTreeInTreeOrder)
{
    TestFolder folder;
    DbxFileWriter layout;
    const QString path = folder.write("Inbox.dbx", sampleDbx(&layout));
    // Guards the fixture: with a flatter tree the test would still pass, but would not show that
    // the reader descends through inner nodes.
    ASSERT_EQ(layout.treeDepth(), 3);
    auto reader = loadedReader(path);

    EXPECT_TRUE(reader->Active());
    EXPECT_EQ(reader->Format(), MailDatabaseFormat::OutlookExpress5);
    EXPECT_EQ(reader->FileName(), path);
    EXPECT_EQ(reader->GetName(), "Inbox");
    ASSERT_EQ(reader->GetCount(), SampleDbxCount);
    for (int i = 0; i < SampleDbxCount; ++i) {
        MessageInfo expected = expectedSampleInfo(i);
        // The offset is that of the first block in the message's chain, as the writer placed it.
        expected.TextOffset = layout.blockOffsets()[size_t(i)].front();
        EXPECT_EQ(reader->GetInfo(i), expected) << "message " << i;
        EXPECT_EQ(reader->GetMessage(i), sampleDbxText(i)) << "message " << i;
    }
    // An index outside the list, on either side, gives an empty summary and not an exception.
    EXPECT_EQ(reader->GetInfo(-1), MessageInfo());
    EXPECT_EQ(reader->GetInfo(SampleDbxCount), MessageInfo());
}

// The header stops one byte into the blank-line sequence CR LF CR LF. In "Subject: x\r\n\r\nbody"
// that sequence starts at 10, so the header is the first 11 bytes. Without a blank line the header
// is empty.
TEST(DbxReader, HeaderEndsWithTheCarriageReturnOfItsLastLine)
{
    TestFolder folder;
    struct Case
    {
        const char *name;
        // The blocks are joined before the blank line is sought, so it may lie across two of them.
        // Data with a NUL needs an explicit length, 12 for "From: a\0junk", because the plain
        // constructor would stop at the NUL.
        QList<QByteArray> blocks;
        QByteArray header;
    } cases[] = {
        {"one line and a body", {"Subject: x\r\n\r\nbody"}, "Subject: x\r"},
        {"no blank line", {"Subject: x\r\nbody\r\n"}, ""},
        {"blank line at the start of the second block", {"From: a\r\nSubject: b", "\r\n\r\nbody"},
         "From: a\r\nSubject: b\r"},
        {"blank line split over blocks", {"From: a\r\n\r", "\nbody"}, "From: a\r"},
        {"data cut at a NUL in each block", {QByteArray("From: a\0junk", 12), "\r\n\r\nbody"}, "From: a\r"},
    };
    for (const Case &c : cases) {
        DbxMessage message;
        message.blocks = c.blocks;
        auto reader = loadedReader(writeDbx(folder, {message}));
        EXPECT_EQ(reader->GetHeader(0), c.header) << c.name;
    }
}

TEST(DbxReader, MessageIsTheDataOfEveryBlockUpToItsNul)
{
    TestFolder folder;
    DbxMessage message;
    // The lengths 19 and 4 count the NUL and what follows it, so these bytes really reach the
    // file.
    message.blocks = {QByteArray("Subject: a\r\n\0hidden", 19), "\r\nbody ", QByteArray("end\0", 4)};
    auto reader = loadedReader(writeDbx(folder, {message}));
    EXPECT_EQ(reader->GetMessage(0), "Subject: a\r\n\r\nbody end");
    // Size counts the stored bytes, 30, while the text without the NULs and the hidden part has
    // only 22.
    EXPECT_EQ(reader->GetInfo(0).Size, 19u + 7u + 4u);
}

// One bad entry must not spoil its neighbours: the unusable ones are mixed with good ones, and the
// fields of the good ones are still checked.
TEST(DbxReader, InfoEntriesThatCannotBeDecodedAreSkipped)
{
    TestFolder folder;
    DbxMessage message;
    message.textOffsetId = 0;
    message.entries = {
        DbxInfoEntry::text(0x08, "first subject"),
        DbxInfoEntry::text(0x08, "later subject"),          // the later one wins
        DbxInfoEntry::text(0x92, "unlisted id"),            // ignored
        DbxInfoEntry::direct(0xA0, 7),                       // ignored
        DbxInfoEntry{0x0D, 5000, {}, true},                  // past the body: left empty
        DbxInfoEntry::text(0x0E, QByteArray(300, 'a')),      // cut to 255
        DbxInfoEntry::word(0x10, 3),
    };
    // The last string runs to the end of the body without a NUL.
    message.entries.push_back(DbxInfoEntry{0x13, 0, "no terminator", false});
    auto reader = loadedReader(writeDbx(folder, {message}));

    // The string said to start at 5000 leaves SenderName empty, and 300 letters come back as 255.
    // The priority after them is still read.
    const MessageInfo info = reader->GetInfo(0);
    EXPECT_EQ(info.Subject, "later subject");
    EXPECT_EQ(info.SenderName, "");
    EXPECT_EQ(info.SenderAddress, QString(255, 'a'));
    EXPECT_EQ(info.Priority, 3u);
    EXPECT_EQ(info.RecipientName, "no terminator");
    EXPECT_EQ(info.Size, 0u);
}

TEST(DbxReader, EmptyInfoObjectAndEmptyNodeGiveEmptySummaries)
{
    TestFolder folder;
    DbxFileWriter writer;
    writer.add(DbxMessage{});
    // A message with no entries still counts as one, so the list has a row for it with nothing in
    // it.
    auto reader = loadedReader(folder.write("empty.dbx", writer.build()));
    ASSERT_EQ(reader->GetCount(), 1);
    EXPECT_EQ(reader->GetInfo(0), MessageInfo());

    // A tree that only goes down left, through nodes without entries.
    auto deep = loadedReader(folder.write("deep.dbx", deepTreeDbx(10)));
    ASSERT_EQ(deep->GetCount(), 1);
    EXPECT_EQ(deep->GetInfo(0), MessageInfo());
}

TEST(DbxReader, MessageWithoutTextListsAndFailsOnlyWhenRead)
{
    TestFolder folder;
    DbxMessage noText = sampleDbxMessage(1);
    // The message without text sits between two good ones, to show that neither listing nor
    // reading the others depends on it.
    noText.blocks.clear();
    auto reader = loadedReader(writeDbx(folder, {sampleDbxMessage(0), noText, sampleDbxMessage(2)}));

    EXPECT_EQ(reader->GetInfo(1).Subject, "Subject 1");
    EXPECT_EQ(reader->GetInfo(1).Size, 0u);
    // Both methods have the same signature, so one loop can call them through a member pointer and
    // expect the same error.
    for (auto read : {&DbxReader::GetMessage, &DbxReader::GetHeader}) {
        try {
            ((*reader).*read)(1);
            FAIL() << "no error";
        } catch (const DbxReaderError &e) {
            EXPECT_EQ(e.description(), "No text found.");
        }
    }
    // The failed reads leave the reader usable for the next message.
    EXPECT_EQ(reader->GetMessage(2), sampleDbxText(2));
}

TEST(DbxReader, EveryDamageEndsInItsError)
{
    ExpectEveryDamageEndsInItsError<DbxReader, DbxReaderError>(damagedDbxFiles(), ".dbx");
}

// Load throws in both halves, but what it leaves behind differs: a file of the right kind with no
// messages stays open, a file of another kind does not.
TEST(DbxReader, StaysActiveWhenTheCountIsZero)
{
    TestFolder folder;
    QByteArray file = sampleDbx();
    DbxFileWriter::putUInt32(file, DbxFileWriter::MessageCountOffset, 0);
    DbxReader reader;
    EXPECT_THROW(reader.Load(folder.write("none.dbx", file)), DbxReaderError);
    EXPECT_TRUE(reader.Active());
    EXPECT_EQ(reader.GetCount(), 0);

    QByteArray foreign = sampleDbx();
    // Overwrites the first four bytes, by which the kind is told. The same reader is used again,
    // so Active must also fall back from true.
    DbxFileWriter::putUInt32(foreign, 0, 0);
    EXPECT_THROW(reader.Load(folder.write("foreign.dbx", foreign)), DbxReaderError);
    EXPECT_FALSE(reader.Active());
    EXPECT_EQ(reader.Format(), MailDatabaseFormat::Unknown);
}

TEST(DbxReader, LoadingAgainReplacesTheTables)
{
    TestFolder folder;
    auto reader = loadedReader(folder.write("first.dbx", sampleDbx()));
    auto reader2Path = writeDbx(folder, {sampleDbxMessage(7)});
    reader->Load(reader2Path);
    // Between Load and ReadInfos the summaries of the first file must already be gone, or they
    // would be shown for the second.
    EXPECT_EQ(reader->GetInfo(0), MessageInfo());
    reader->ReadInfos();
    EXPECT_EQ(reader->GetCount(), 1);
    EXPECT_EQ(reader->GetInfo(0).Subject, "Subject 7");
    EXPECT_EQ(reader->GetName(), "");
}

TEST(DbxReader, ChainMadeCircularAfterReadingIsCaughtWhenTheTextIsRead)
{
    TestFolder folder;
    DbxFileWriter layout;
    QByteArray file = sampleDbx(&layout);
    const QString path = folder.write("Inbox.dbx", file);
    auto reader = loadedReader(path);

    // Another program rewrites the file while it is open.
    const auto &blocks = layout.blockOffsets()[4];
    // The field 12 bytes into a block links to the next one. Pointing the last block at the first
    // closes the chain into a ring, which would be followed without end if the reader did not
    // notice.
    DbxFileWriter::putUInt32(file, blocks.back() + 12, blocks.front());
    // ReadWrite does not truncate or replace the file, so the reader's open handle sees the
    // changed bytes.
    QFile same(path);
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    same.write(file);
    // Closing flushes what QFile still buffers; before that the reader might find the old link.
    same.close();

    try {
        reader->GetMessage(4);
        FAIL() << "no error";
    } catch (const DbxReaderError &e) {
        EXPECT_EQ(e.description(), "Circular text block chain.");
    }
}
