/*
 * Checks how MbxReader lists and reads .mbx files, with and without the .idx index beside them.
 * Load and ReadInfos find the index by the name of the .mbx, so a test writes the index before it
 * loads the database. A summary comes either from an index record or from the message's own header
 * lines, and the tests tell the two apart by IdText: sample records are numbered from 500, sample
 * messages from 11. Two counters report where the index fell short: UnindexedCount for messages it
 * has no record for, MismatchedCount for records that contradict their message.
 */
#include "AppError.h"
#include "DamagedFileChecks.h"
#include "MbxReaderError.h"
#include "FileTimeToDateTime.h"
#include "ReaderFixtures.h"
#include "MbxReader.h"
#include "MessageContent.h"
#include "MessageListModel.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ReaderFixtures;

namespace {

// An index must already be in the folder when this is called; one written later is not seen by the
// reader returned.
std::unique_ptr<MbxReader> loadedReader(const QString &path)
{
    auto reader = std::make_unique<MbxReader>();
    reader->Load(path);
    reader->ReadInfos();
    return reader;
}

// Works on a copy and overwrites four bytes, so one field can be damaged while the rest stays
// valid.
QByteArray withWord(QByteArray file, qint64 offset, quint32 value)
{
    qToLittleEndian(value, file.data() + offset);
    return file;
}

QByteArray headerOf(const QByteArray &text)
{
    // The added 1 keeps the CR of the last header line. Without a blank line indexOf gives -1, so
    // left(0) returns an empty header, which is also what the reader gives.
    return text.left(text.indexOf("\r\n\r\n") + 1);
}

} // namespace

TEST(MbxReader, WithoutIndexSummariesComeFromTheHeaderLines)
{
    TestFolder folder;
    MbxFileWriter layout;
    const QString path = folder.write("Inbox.mbx", sampleMbx(&layout));
    auto reader = loadedReader(path);

    EXPECT_TRUE(reader->Active());
    EXPECT_EQ(reader->Format(), MailDatabaseFormat::OutlookExpress4);
    EXPECT_EQ(reader->GetName(), "Inbox");
    ASSERT_EQ(reader->GetCount(), SampleMbxCount);
    // Mon, 1 Mar 2004 10:00:00 +0100, in UTC as an index keeps it.
    const double firstDate = double(QDate(1899, 12, 30).daysTo(QDate(2004, 3, 1))) + 9.0 / 24;
    // A received value of 0 stands for a message from which no date is taken. The date of the
    // first can be compared exactly, because 9 / 24 is 0.375 and has no rounding in binary.
    struct Expected
    {
        QString senderName, senderAddress, subject;
        double received;
    } expected[SampleMbxCount] = {
        {"Anna", "anna@example.org", "Hello", firstDate},
        {"Bruno", "", "later wins", 0},
        {"Carla", "", "", 0},
        {"Dario", "", "after the filler", 0}, // beyond the first 1024 bytes
    };
    for (int i = 0; i < SampleMbxCount; ++i) {
        SCOPED_TRACE(i);
        const MessageInfo info = reader->GetInfo(i);
        EXPECT_EQ(info.SenderName, expected[i].senderName);
        EXPECT_EQ(info.SenderAddress, expected[i].senderAddress);
        EXPECT_EQ(info.Subject, expected[i].subject);
        EXPECT_EQ(info.Received, expected[i].received);
        EXPECT_EQ(info.DateText, "");
        // Without an index the number is the message's position in the file, while IdText is the
        // number stored with the message.
        EXPECT_EQ(info.Number, i);
        EXPECT_EQ(info.Flags, 0x80u);
        EXPECT_EQ(info.IdText, QString::number(11 + i));
        EXPECT_EQ(info.TextOffset, quint32(layout.textOffsets()[size_t(i)]));
        EXPECT_EQ(info.Size, quint32(sampleMbxText(i).size()));
        EXPECT_EQ(reader->GetHeader(i), headerOf(sampleMbxText(i)));
        EXPECT_EQ(reader->GetMessage(i), sampleMbxText(i));
    }
    // The first text follows 0x54 bytes of file header and the 16 bytes of its own head: 84 + 16 =
    // 100.
    EXPECT_EQ(layout.textOffsets().front(), 100);
    EXPECT_EQ(reader->GetInfo(-1), MessageInfo());
}

// Fills each record with values that the header lines could not supply, so a field taken from the
// wrong source would show.
TEST(MbxReader, WithIndexSummariesComeFromItsRecords)
{
    TestFolder folder;
    MbxFileWriter layout;
    const QString mbx = folder.write("Inbox.mbx", sampleMbx(&layout));
    IdxFileWriter index;
    IdxRecord longString = sampleIdxRecord(2);
    // Longer than the 255 characters a string may give. Message 2 has no subject of its own, so
    // this one cannot contradict it and the record still counts as a match.
    longString.strings[0] = QByteArray(300, 'L');
    index.add(sampleIdxRecord(0));
    index.add(sampleIdxRecord(1));
    index.add(longString);
    index.add(sampleIdxRecord(3));
    // The spare record is passed over: it adds no row and raises neither counter.
    index.add(sampleIdxRecord(4)); // one more record than messages
    folder.write("Inbox.idx", index.build());
    auto reader = loadedReader(mbx);

    ASSERT_EQ(reader->GetCount(), SampleMbxCount);
    for (int i = 0; i < SampleMbxCount; ++i) {
        SCOPED_TRACE(i);
        const QString n = QString::number(i);
        const IdxRecord record = sampleIdxRecord(i);
        const MessageInfo info = reader->GetInfo(i);
        EXPECT_EQ(info.Flags, 0x4000u | quint32(i));
        EXPECT_EQ(info.IdText, QString::number(500 + i));
        EXPECT_EQ(info.TextOffset, quint32(layout.textOffsets()[size_t(i)]));
        EXPECT_EQ(info.Size, quint32(sampleMbxText(i).size()));
        EXPECT_EQ(info.Received, FileTimeToDateTime(127226106455000000ULL));
        EXPECT_EQ(info.Priority, i % 2 ? 5u : 1u);
        EXPECT_EQ(info.Subject, i == 2 ? QString(255, 'L') : QString::fromLatin1(record.strings[0]));
        EXPECT_EQ(info.RecipientAddress, "to" + n + "@example.org");
        EXPECT_EQ(info.SenderAddress, QString::fromLatin1(record.strings[2]));
        EXPECT_EQ(info.OtherText1, "other1-" + n);
        EXPECT_EQ(info.OtherText2, "other2-" + n);
        // These two stay empty although the header lines could fill them: a summary is taken whole
        // from one source and not mixed.
        EXPECT_EQ(info.SenderName, "");
        EXPECT_EQ(info.Number, 0);
        // The texts still come from the ".mbx".
        EXPECT_EQ(reader->GetMessage(i), sampleMbxText(i));
    }
    EXPECT_EQ(reader->UnindexedCount(), 0);
    EXPECT_EQ(reader->MismatchedCount(), 0);
    EXPECT_EQ(reader->IndexFile(), folder.file("Inbox.idx"));
}

TEST(MbxReader, IndexIsFoundWhateverTheCaseOfItsExtension)
{
    TestFolder folder;
    // The extension may be in any case, but the name before it must match exactly, which the
    // second file checks. Both can exist side by side only where the file system tells case apart.
    folder.write("Inbox.IdX", sampleIdx());
    folder.write("inbox.idx", QByteArray("not this one"));
    const QString path = folder.write("Inbox.MBX", sampleMbx());
    EXPECT_EQ(MbxReader::IndexFileName(path), folder.file("Inbox.IdX"));
    // 500 is the index's number; header lines would have given 11.
    EXPECT_EQ(loadedReader(path)->GetInfo(0).IdText, "500");
    // No index gives an empty name, not an error.
    EXPECT_EQ(MbxReader::IndexFileName(folder.file("Outbox.mbx")), "");
}

// An index that gives no summary at all leaves every message to its header
// lines; one that cannot be opened is no index.
TEST(MbxReader, UnusableIndexFallsBackToTheHeaderLines)
{
    struct Case
    {
        const char *name;
        // Makes the index in the folder it is given. It is a function because one case needs a
        // directory and not a file.
        std::function<void(const TestFolder &)> makeIndex;
        // An index that opens but gives no summary leaves all its messages unindexed. One that
        // cannot be opened counts as none, so nothing is missing from it.
        int unindexed;
    } cases[] = {
        {"wrong magic", [](const TestFolder &f) { f.write("Inbox.idx", withWord(sampleIdx(), 0, 0x36464D4A)); },
         SampleMbxCount},
        {"shorter than its header", [](const TestFolder &f) { f.write("Inbox.idx", sampleIdx().left(40)); },
         SampleMbxCount},
        {"empty", [](const TestFolder &f) { f.write("Inbox.idx", {}); }, SampleMbxCount},
        {"a folder", [](const TestFolder &f) { QDir(f.path()).mkdir("Inbox.idx"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, as a file and a directory of the same name cannot follow
        // each other in one.
        TestFolder folder;
        c.makeIndex(folder);
        auto reader = loadedReader(folder.write("Inbox.mbx", sampleMbx()));
        EXPECT_EQ(reader->GetInfo(0).Subject, "Hello");
        EXPECT_EQ(reader->GetInfo(3).Subject, "after the filler");
        EXPECT_EQ(reader->UnindexedCount(), c.unindexed);
        // The path is reported only for an index that could be opened, so it goes together with a
        // count above zero.
        EXPECT_EQ(reader->IndexFile(), c.unindexed ? folder.file("Inbox.idx") : QString());
    }
}

// The summaries an index gives before it breaks off stay; the messages after
// them are summarised from their header lines, as without an index, and
// counted.
TEST(MbxReader, DamagedIndexKeepsTheRecordsReadBeforeTheDamage)
{
    TestFolder folder;
    IdxFileWriter layout;
    // The layout keeps where the records begin, which lets the cases damage a chosen record.
    const QByteArray index = sampleIdx(&layout);
    // A valid index that simply ends early, to show that too few records are treated like a break.
    IdxFileWriter twoRecords;
    twoRecords.add(sampleIdxRecord(0));
    twoRecords.add(sampleIdxRecord(1));
    struct Case
    {
        // The damage in the first two cases lies in the third record. In the third case the second
        // record is whole and only its link, at 0x0C, leads back, so it is still kept and the
        // reading stops after it.
        const char *name;
        QByteArray index;
    } cases[] = {
        {"cut in the third record", index.left(layout.recordOffsets()[2] + 220)},
        {"third record's string runs past the end", withWord(index, layout.recordOffsets()[2] + 0xD4, 0x7FFFFFFF)},
        {"second record points back to the first",
         withWord(index, layout.recordOffsets()[1] + 0x0C, quint32(layout.recordOffsets()[0]))},
        {"fewer records than messages", twoRecords.build()},
    };
    // The same for every case: records 0 and 1 are used, messages 2 and 3 are not.
    constexpr int Kept = 2;
    const QString mbx = folder.write("Inbox.mbx", sampleMbx());
    // Loaded before any index is written to the folder, or it would pick that index up and no
    // longer serve as the comparison.
    const auto withoutIndex = loadedReader(mbx);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("Inbox.idx", c.index);
        auto reader = loadedReader(mbx);
        for (int i = 0; i < SampleMbxCount; ++i) {
            if (i < Kept)
                EXPECT_EQ(reader->GetInfo(i).IdText, QString::number(500 + i)) << i;
            else
                EXPECT_EQ(reader->GetInfo(i), withoutIndex->GetInfo(i)) << i;
        }
        // 4 messages less the 2 kept leaves 2.
        EXPECT_EQ(reader->UnindexedCount(), SampleMbxCount - Kept);
    }
}

// A record is the summary of its message only when it tells where the
// message's text starts, its length, and a subject and sender that the
// message's own header lines agree with (whatever their case, their encoding,
// or a character set of the index's own).  Any other record gives way to the
// header lines, and is counted.
TEST(MbxReader, ARecordThatDoesNotMatchItsMessageGivesWayToItsHeaderLines)
{
    struct Case
    {
        const char *name;
        // Changes the first record before it is added, so the index stays well formed and only its
        // content disagrees. A subject in other letters than the message's may still match: bytes
        // beyond ASCII are in a character set the message cannot confirm, so they do not count
        // against the record. That literal is split in two because "c" would otherwise be read as
        // part of the hex escape.
        std::function<void(IdxRecord &)> change;
        bool matches;
    } cases[] = {
        {"as the message is", [](IdxRecord &) {}, true},
        {"the text starts elsewhere", [](IdxRecord &r) { r.textOffset += 16; }, false},
        {"another length", [](IdxRecord &r) { r.size += 1; }, false},
        {"another subject", [](IdxRecord &r) { r.strings[0] = "Goodbye"; }, false},
        {"another sender", [](IdxRecord &r) { r.strings[2] = "bruno@example.org"; }, false},
        {"the subject in capitals", [](IdxRecord &r) { r.strings[0] = "HELLO"; }, true},
        {"the subject in encoded words", [](IdxRecord &r) { r.strings[0] = "=?UTF-8?Q?Hello?="; }, true},
        {"the subject in the index's own character set", [](IdxRecord &r) { r.strings[0] = "Hall\xf6" "chen"; }, true},
        {"no subject, no sender", [](IdxRecord &r) { r.strings[0] = r.strings[2] = {}; }, true},
    };
    const QByteArray mbx = sampleMbx();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        IdxFileWriter index;
        IdxRecord first = sampleIdxRecord(0);
        c.change(first);
        index.add(first);
        // The other records stay as they are, to show that one mismatch does not shift the pairing
        // of the rest.
        for (int i = 1; i < SampleMbxCount; ++i)
            index.add(sampleIdxRecord(i));
        folder.write("Inbox.idx", index.build());
        auto reader = loadedReader(folder.write("Inbox.mbx", mbx));
        const MessageInfo info = reader->GetInfo(0);
        EXPECT_EQ(info.IdText, c.matches ? "500" : "11") << "the index's number, or the message's own";
        // A matching record's subject is kept just as the index has it, encoded words and capitals
        // included, and an empty one is not filled in from the message.
        EXPECT_EQ(info.Subject, c.matches ? QString::fromLatin1(first.strings[0]) : "Hello");
        EXPECT_EQ(reader->GetInfo(1).IdText, "501") << "the next record still matches its message";
        EXPECT_EQ(reader->MismatchedCount(), c.matches ? 0 : 1);
        // A record that exists but disagrees is counted apart from a record that is missing.
        EXPECT_EQ(reader->UnindexedCount(), 0);
    }
}

// Only the messages whose text lies in the file are listed; a damaged one
// is passed over by its record length where its record lies whole in the
// file, and the rest are still found.  An index's records stay with their
// messages.
TEST(MbxReader, ListsTheMessagesThatCanBeRead)
{
    for (const PartlyReadableFile &damage : partlyReadableMbxFiles()) {
        SCOPED_TRACE(damage.name);
        for (const bool withIndex : {false, true}) {
            SCOPED_TRACE(withIndex ? "with an index" : "without an index");
            // A new folder for each pass, so no index is left over from another one.
            TestFolder files;
            if (withIndex)
                files.write("Inbox.idx", sampleIdx());
            auto reader = loadedReader(files.write("Inbox.mbx", damage.file));
            // Has to hold before the loop, which uses the row to index the list of expected
            // messages.
            ASSERT_EQ(reader->GetCount(), int(damage.listed.size()));
            for (int row = 0; row < reader->GetCount(); ++row) {
                // Maps the row to the message's place in the undamaged sample. If message 1 were
                // left out, row 1 would be message 2, with IdText 502 from the index or 13 without
                // it.
                const int message = damage.listed[size_t(row)];
                SCOPED_TRACE(message);
                EXPECT_EQ(reader->GetMessage(row), sampleMbxText(message));
                EXPECT_EQ(reader->GetHeader(row), headerOf(sampleMbxText(message)));
                const MessageInfo info = reader->GetInfo(row);
                if (withIndex) {
                    EXPECT_EQ(info.IdText, QString::number(500 + message));
                } else {
                    // The number keeps counting the messages passed over, so it can be higher than
                    // the row.
                    EXPECT_EQ(info.Number, message);
                    EXPECT_EQ(info.IdText, QString::number(11 + message));
                }
            }
            // Asking for a text past the end throws, whereas GetInfo gives an empty summary there.
            EXPECT_THROW(reader->GetMessage(reader->GetCount()), MbxReaderError);
        }
    }
}

TEST(MbxReader, HeaderIsSoughtOnlyInsideTheMessagesText)
{
    TestFolder folder;
    MbxFileWriter writer;
    // The search for the blank line must end with this text. If it ran on, it would find the one
    // in the next message and return a header that spans both.
    writer.add("Subject: no blank line", 1);
    writer.add("Subject: next\r\n\r\nbody", 2);
    auto reader = loadedReader(folder.write("two.mbx", writer.build()));
    EXPECT_EQ(reader->GetHeader(0), "");
    // With no header there are no fields, even though the text has a line that looks like one.
    EXPECT_EQ(reader->GetInfo(0).Subject, "");
    EXPECT_EQ(reader->GetHeader(1), "Subject: next\r");
}

TEST(MbxReader, ShortLastMessageIsReadToTheEndOfTheFile)
{
    TestFolder folder;
    MbxFileWriter writer;
    writer.add(sampleMbxText(0), 1);
    writer.add("Subject: last\r\n\r\nshort", 2);
    const QByteArray file = writer.build();
    // Takes five bytes off the end of the file, so the last message is cut short. Its header lies
    // before the cut and must still be found.
    auto reader = loadedReader(folder.write("last.mbx", file.left(file.size() - 5)));
    EXPECT_EQ(reader->GetHeader(1), "Subject: last\r");
    EXPECT_EQ(reader->GetInfo(1).Subject, "last");
}

TEST(MbxReader, EveryDamageEndsInItsError)
{
    // The helper runs each damaged file through the reader and expects the MbxReaderError that
    // belongs to it.
    ExpectEveryDamageEndsInItsError<MbxReader, MbxReaderError>(damagedMbxFiles(), ".mbx");
}

TEST(MbxReader, StaysActiveWhenTheCountIsZero)
{
    TestFolder folder;
    MbxReader reader;
    // The file is of the right kind, so it stays open although Load reports that it has no
    // messages.
    EXPECT_THROW(reader.Load(folder.write("none.mbx", withWord(sampleMbx(), 8, 0))), MbxReaderError);
    EXPECT_TRUE(reader.Active());
    // ReadInfos may be called after that failure and must leave an empty list.
    reader.ReadInfos();
    EXPECT_EQ(reader.GetCount(), 0);
    EXPECT_EQ(reader.GetInfo(0), MessageInfo());
}

// A field folded onto several lines is read whole, joined as the message
// window joins it, so the list shows what the message window shows.
TEST(MbxReader, WithoutIndexFoldedFieldsAreUnfolded)
{
    struct Case
    {
        const char *name;
        // Holds the header lines without the blank line, which is added below. Between two
        // adjacent encoded words the fold is dropped, so the space in the expected subject comes
        // from the "_" that opens the second word. A fold before plain text keeps its space or
        // tab.
        QByteArray header;
        QString subject; // as the message window shows it
        QString sender;  // as the list shows it
    } cases[] = {
        {"folded subject", "From: Anna\r\nSubject: part one\r\n part two\r\n", "part one part two", "Anna"},
        {"folded with a tab", "Subject: a\r\n\tb\r\n\tc\r\n", "a\tb\tc", ""},
        {"encoded words in two character sets",
         "Subject: =?UTF-8?B?xb1sdcWlb3XEjWvDvSBrxa/FiA==?=\r\n =?ISO-8859-2?Q?_=FAp=ECl_=EF=E1belsk=E9_=F3dy?=\r\n",
         QStringLiteral("\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl \u010f\u00e1belsk\u00e9 \u00f3dy"), ""},
        {"folded sender", "From: Anna\r\n <anna@example.org>\r\nSubject: x\r\n", "x", "Anna"},
        {"a continuation joins only its own field", "Subject: s\r\nX-Other: o\r\n more\r\n", "s", ""},
    };
    TestFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The CR LF in front of the body makes the blank line that ends the header.
        const QByteArray text = c.header + "\r\nBody\r\n";
        MbxFileWriter writer;
        writer.add(text, 1);
        // Each pass overwrites the same file; the reader of the pass before is already gone by
        // then.
        auto reader = loadedReader(folder.write("Folded.mbx", writer.build()));
        const MessageInfo info = reader->GetInfo(0);
        // The list and the message window work from different sources, the summary and the full
        // text, so both are held to the same expected subject.
        EXPECT_EQ(MessageListModel::SubjectText(info).trimmed(), c.subject);
        EXPECT_EQ(MessageContent(text).Subject(), c.subject) << "the message window";
        EXPECT_EQ(MessageListModel::SenderText(info), c.sender);
    }
}
