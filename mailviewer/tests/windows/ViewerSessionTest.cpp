/*
 * Drives a ViewerSession with database and message files built on the spot, and checks what the
 * user would see. Typically a test writes a fixture into a TestFolder, passes its path to
 * OpenFile, and then reads the outcome from the MessageListModel the session fills, from the
 * strings in texts(), and from the paths reported to the file-opened callback. Saving, focusing
 * and gathering addresses work on the database opened before them, so OpenFile has to come first
 * there. Failures arrive as AppError and are compared by their whole text, which starts with the
 * file's path.
 */
#include "AppError.h"
#include "DbxFileWriter.h"
#include "IdxFileWriter.h"
#include "MbxFileWriter.h"
#include "MessageListModel.h"
#include "ProcessRunner.h"
#include "ReaderFixtures.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerFormats.h"
#include "ViewerSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// An empty result means that the call threw nothing, so comparing with an expected text also fails
// when the error does not come. Only AppError is caught: another exception leaves this helper and
// fails the running test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &error) {
        return error.description();
    }
    return {};
}

// The session holds on to the list it is given, so the list is declared first: members are built
// in the order of declaration and destroyed in reverse, and the list thus outlives the session.
struct Session
{
    MessageListModel list;
    ViewerSession session{list};
    QStringList opened;
    Session()
    {
        // The callback captures this, so a Session must stay where it was built; a copy or a move
        // would leave the callback appending to the old object.
        session.setFileOpened([this](const QString &name) { opened.append(name); });
    }
};

// Shared by the link that points to itself and the ring of two links, which must be reported
// alike.
const QString LinkLoop =
    QStringLiteral("The file cannot be opened: it is a link that cannot be followed (it leads back to itself).");

// Anchored at both ends and strict about two decimals: "Elapsed time: 0.03 s" matches, "Elapsed
// time: 0.3 s" does not.
const QRegularExpression ElapsedTime(QStringLiteral("^Elapsed time: \\d+\\.\\d\\d s$"));

} // namespace

// Databases go by their first four bytes, whatever their names; ".eml" files
// by their extension, in any letter case, to the message window.
TEST(ViewerSessionOpen, TellsDatabasesByContentAndMessagesByExtension)
{
    TestFolder folder;
    // The same inbox bytes appear under four names. With .dbx, .txt and .mbx the content decides
    // and eight rows are listed; with .eml the extension decides and the bytes are handed back as
    // a message, database or not.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int rows; // -1: a message for the message window
        const char *format;
    } cases[] = {
        {"Inbox.dbx", ViewerFixtures::inboxDbx(), 8, "Format: Outlook Express 5"},
        {"inbox-as-text.txt", ViewerFixtures::inboxDbx(), 8, "Format: Outlook Express 5"},
        {"inbox-as-mbx.mbx", ViewerFixtures::inboxDbx(), 8, "Format: Outlook Express 5"},
        {"old.mbx", ReaderFixtures::sampleMbx(), ReaderFixtures::SampleMbxCount, "Format: Outlook Express 4"},
        {"LETTER.EML", ViewerFixtures::plainMailWithAttachment(), -1, ""},
        {"letter.eml", ViewerFixtures::htmlMailWithPicture(), -1, ""},
        {"database-named.eml", ViewerFixtures::inboxDbx(), -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so that the row count and the opened paths start out empty.
        Session s;
        const QString path = folder.write(QString::fromLatin1(c.name), c.bytes);
        const std::optional<QByteArray> message = s.session.OpenFile(path);
        if (c.rows < 0) {
            // The value is dereferenced next, so a missing message has to end the test here.
            ASSERT_TRUE(message);
            // Only the first four bytes are compared, because opening a message file rewrites its
            // line ends and the rest may differ from what was written.
            EXPECT_TRUE(message->startsWith(c.bytes.left(4)));
            EXPECT_EQ(s.list.rowCount(), 0);
            EXPECT_TRUE(s.opened.isEmpty()) << "a message file is no recent database";
            continue;
        }
        EXPECT_FALSE(message);
        EXPECT_EQ(s.list.rowCount(), c.rows);
        EXPECT_EQ(s.session.texts().counts, QStringLiteral("Count: %1").arg(c.rows));
        // The memo has to be the format line and nothing more; a sentence about damage, which
        // would be added below it, fails this check.
        EXPECT_EQ(s.session.texts().memo, QString::fromLatin1(c.format));
        EXPECT_EQ(s.session.texts().detailCaption, "  File Properties");
        EXPECT_TRUE(ElapsedTime.match(s.session.texts().progress).hasMatch()) << s.session.texts().progress.toStdString();
        // Comparing whole lists checks the path and also that the callback ran exactly once.
        EXPECT_EQ(s.opened, QStringList{path});
    }
}

// A message file comes to the message window with every line ended by
// CR LF, whatever its own line ends.
TEST(ViewerSessionOpen, AMessageFileComesWithCrLfLineEnds)
{
    TestFolder folder;
    // A lone CR, a lone LF and a CR LF pair each count as one line end, also when mixed: "\r\r\n"
    // is a CR followed by a CR LF, hence two ends. Text without a final line end gains one. In the
    // last case the stray CR after a finished line is a line end of its own, so the result closes
    // with an extra empty line.
    const struct
    {
        const char *written;
        const char *opened;
    } cases[] = {
        {"Subject: a\r\n\r\nText\r\n", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\n\nText\n", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\r\rText\r", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\r\n\r\nText", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\r\n\nText\r\n", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\r\r\nText\r\n", "Subject: a\r\n\r\nText\r\n"},
        {"Subject: a\r\n\r\nText\r\n\r", "Subject: a\r\n\r\nText\r\n\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        Session s;
        const std::optional<QByteArray> message = s.session.OpenFile(folder.write("letter.eml", c.written));
        ASSERT_TRUE(message);
        EXPECT_EQ(*message, QByteArray(c.opened));
    }
}

// A file named relative to the folder the program started in is kept, for
// the recent files, by its whole path: it opens again from anywhere.
TEST(ViewerSessionOpen, KeepsTheWholePathOfAFileNamedRelatively)
{
    TestFolder folder;
    QDir(folder.path()).mkdir("mail");
    ViewerFixtures::writeInboxDbx(folder.file("mail"), "hand.dbx");
    // The current folder belongs to the whole process. It is put back right after the open, before
    // the checks, so that later tests do not run inside this test's folder.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    Session s;
    (void)s.session.OpenFile("mail/../mail/hand.dbx");
    QDir::setCurrent(started);
    // The kept path is also tidied: the detour "mail/../mail" is gone from it.
    EXPECT_EQ(s.opened, QStringList{folder.file("mail/hand.dbx")});
    EXPECT_EQ(s.list.rowCount(), 8);
}

// The caption takes the file name without its extension, and a second open in the same session
// replaces the first name.
TEST(ViewerSessionOpen, NamesTheDatabaseInTheCaption)
{
    TestFolder folder;
    Session s;
    (void)s.session.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    EXPECT_EQ(s.session.texts().windowCaption, "Rozozuze - [Inbox]");
    (void)s.session.OpenFile(folder.write("Archive.mbx", ReaderFixtures::sampleMbx()));
    EXPECT_EQ(s.session.texts().windowCaption, "Rozozuze - [Archive]");
}

TEST(ViewerSessionOpen, AnMbxReadsItsIndexWhenThereIsOne)
{
    TestFolder folder;
    Session s;
    const QString mbx = folder.write("Old.mbx", ReaderFixtures::sampleMbx());
    (void)s.session.OpenFile(mbx);
    EXPECT_EQ(s.session.reader()->GetInfo(0).IdText, "11") << "the message's own number";
    // The index is found by its base name beside the database. It is written between two opens of
    // the same file in the same session, so the change from "11" to "500" shows that it is looked
    // for again on the second open.
    folder.write("Old.idx", ReaderFixtures::sampleIdx());
    (void)s.session.OpenFile(mbx);
    EXPECT_EQ(s.session.reader()->GetInfo(0).IdText, "500") << "the index's number";
    EXPECT_EQ(s.session.texts().notice, "");
}

// A message that carries two From lines is its index record's message
// whichever of the two the record names: no notice, the index's row.
TEST(ViewerSessionOpen, AnIndexRecordMayNameEitherOfTwoFromLines)
{
    MbxFileWriter writer;
    writer.add("From: Alice <alice@example.org>\r\nFrom: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <jorg@example.de>\r\n"
               "Subject: Minutes\r\n\r\nBody\r\n",
               1);
    writer.add("From: Bob <bob@example.org>\r\nSubject: Lunch\r\n\r\nBody\r\n", 2);
    const QByteArray mbx = writer.build();
    // Each pass gets its own folder, so the index of one pass cannot be picked up by the other.
    for (const char *sender : {"alice@example.org", "jorg@example.de"}) {
        SCOPED_TRACE(sender);
        TestFolder folder;
        IdxFileWriter index;
        IdxRecord first = ReaderFixtures::idxRecordFor(writer, 0);
        // This string is the sender the record names. It is a bare address on purpose: a row made
        // from header lines would show the name, such as "Alice", so seeing the address in the
        // list proves that the row came from the index.
        first.strings[2] = sender;
        index.add(first);
        index.add(ReaderFixtures::idxRecordFor(writer, 1));
        folder.write("Old.idx", index.build());
        Session s;
        (void)s.session.OpenFile(folder.write("Old.mbx", mbx));
        EXPECT_EQ(s.session.texts().notice, "");
        ASSERT_EQ(s.list.rowCount(), 2);
        EXPECT_EQ(s.list.index(0, MessageListModel::SenderColumn).data().toString(), sender) << "the index's row";
    }
}

// Rows summarised from their header lines show the sender and the date as a
// row from an index does: the sender's name (the address where there is no
// name), the moment in the user's time.  A date in no known form is shown as
// written.
TEST(ViewerSessionOpen, HeaderLineRowsShowTheSenderAndTheDateAsIndexedRowsDo)
{
    // The known dates all mean 09:00 UTC: 10:00 at +0100, 04:00 EST (five hours behind), a
    // two-digit year 04 read as 2004, and a time without a zone taken as UTC. 30 February does not
    // exist and "yesterday" is no date, so both stay as written. Among the senders, a quoted comma
    // does not split the name, the raw byte 0xE1 is read as an accented a, and a name in brackets
    // after the address is used as the name.
    const struct
    {
        const char *from;
        const char *date;
        QString sender;
        bool known; // the moment of the indexed row, 1 March 2004 9:00 UTC
    } cases[] = {
        {"Anna <anna@example.org>", "Mon, 1 Mar 2004 10:00:00 +0100", "Anna", true},
        {"\"Nov\xe1k, Anna\" <anna@example.org>", "1 Mar 2004 04:00:00 EST", QStringLiteral("Nov\u00e1k, Anna"), true},
        {"anna@example.org", "Mon, 01 Mar 04 09:00 GMT", "anna@example.org", true},
        {"anna@example.org (Anna)", "Mon, 1 Mar 2004 10:00:00 +0100 (CET)", "Anna", true},
        {"=?UTF-8?Q?Anna_Nov=C3=A1kov=C3=A1?= <anna@example.org>", "Monday, 1 Mar 2004 09:00:00",
         QStringLiteral("Anna Nov\u00e1kov\u00e1"), true},
        {"<anna@example.org>", "Mon, 30 Feb 2004 10:00:00 +0100", "anna@example.org", false},
        {"Anna", "yesterday", "Anna", false},
    };
    MbxFileWriter writer;
    // Only this first message gets an index record. The messages added after it have none, which
    // forces their rows to be summarised from the header lines.
    writer.add("From: Indexed <indexed@example.org>\r\nSubject: Indexed\r\n\r\nBody\r\n", 1);
    for (const auto &c : cases)
        writer.add(QByteArray("From: ") + c.from + "\r\nSubject: Row\r\nDate: " + c.date + "\r\n\r\nBody\r\n", 2);
    TestFolder folder;
    const QString mbx = folder.write("Old.mbx", writer.build());
    IdxFileWriter index;
    IdxRecord indexed = ReaderFixtures::idxRecordFor(writer, 0);
    const QDateTime nine(QDate(2004, 3, 1), QTime(9, 0), QTimeZone::utc());
    // A Windows file time counts units of 100 ns from 1601, so a millisecond is 10,000 units. The
    // moment used here is 1,078,131,600,000 ms after the Unix epoch, which gives
    // 10,781,316,000,000,000 units and, with this offset, 127,226,052,000,000,000.
    constexpr qint64 FileTimeOfUnixEpoch = 116444736000000000LL;
    indexed.received = quint64(FileTimeOfUnixEpoch + nine.toMSecsSinceEpoch() * 10'000);
    index.add(indexed);
    folder.write("Old.idx", index.build());
    Session s;
    (void)s.session.OpenFile(mbx);
    ASSERT_EQ(s.list.rowCount(), 1 + int(std::size(cases)));
    const auto shown = [&](int row, int column) { return s.list.index(row, column).data().toString(); };
    const QString indexedDate = shown(0, MessageListModel::ReceivedColumn);
    // The indexed row is the yardstick for the others, so its own text is checked first; otherwise
    // all rows could agree on a wrong date.
    EXPECT_EQ(indexedDate, ViewerFormats::DateTimeText(nine));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].from);
        // Row 0 is the indexed message, so case i is found in row i + 1.
        EXPECT_EQ(shown(i + 1, MessageListModel::SenderColumn), cases[i].sender);
        EXPECT_EQ(shown(i + 1, MessageListModel::ReceivedColumn),
                  cases[i].known ? indexedDate : QString::fromLatin1(cases[i].date));
    }
}

// A cut ".mbx" beside a cut index: both are told, each naming its file.
TEST(ViewerSessionOpen, TellsOfADamagedDatabaseAndADamagedIndexTogether)
{
    TestFolder folder;
    Session s;
    MbxFileWriter layout;
    // Building the sample fills the layout, and the offset is read from it within the same
    // expression. This relies on C++17, where the object of a call is evaluated before its
    // arguments. The cut falls where the second message begins, so the first one is left whole and
    // three of the declared four are lost.
    const QString mbx = folder.write("Old.mbx", ReaderFixtures::sampleMbx(&layout).left(layout.headOffsets()[1]));
    // A hundred bytes are too few to hold a summary for the one message left, so its row has to
    // come from its header lines.
    const QString idx = folder.write("Old.idx", ReaderFixtures::sampleIdx().left(100));
    (void)s.session.OpenFile(mbx);
    ASSERT_EQ(s.list.rowCount(), 1);
    EXPECT_EQ(s.list.data(s.list.index(0, MessageListModel::SubjectColumn), Qt::DisplayRole).toString(), "Hello");
    const QString unread = "The file declares 4 messages, of which 3 could not be read: the file is damaged or "
                           "truncated. 1 message is listed.";
    const QString unindexed = "The index holds no summary for 1 message of the 1 listed: the index is damaged or "
                              "truncated. Its summary is taken from its own header lines.";
    // The notice puts each path above its own sentence, the database before the index, with blank
    // lines between. The memo below carries the same two sentences without the paths, under the
    // format line.
    EXPECT_EQ(s.session.texts().notice.toStdString(),
              (mbx + "\n\n" + unread + "\n\n" + idx + "\n\n" + unindexed).toStdString());
    EXPECT_EQ(s.session.texts().memo.toStdString(),
              ("Format: Outlook Express 4\n" + unread + "\n" + unindexed).toStdString());
}

TEST(ViewerSessionOpen, AFileOfNoKnownKindFailsAndLeavesNoDatabase)
{
    TestFolder folder;
    // A good database is opened first, so that the failed open has eight rows and a reader to
    // clear away.
    Session s;
    (void)s.session.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    ASSERT_EQ(s.list.rowCount(), 8);
    const QString unknown = folder.write("notes.dbx", "Just some notes, no database.\r\n");
    EXPECT_EQ(errorOf([&] { (void)s.session.OpenFile(unknown); }), unknown + "\n\nFile is not in supported format.");
    EXPECT_EQ(s.session.texts().progress, "Load failed");
    EXPECT_EQ(s.list.rowCount(), 0);
    EXPECT_EQ(s.session.reader(), nullptr) << "the sniffing reader was released";
    EXPECT_EQ(s.opened.size(), 1) << "only the database that opened is a recent file";

    // Two bytes cannot fill the four that tell the formats apart, so this file fails earlier than
    // the notes do.
    const QString tooShort = folder.write("short.dbx", "JM");
    EXPECT_FALSE(errorOf([&] { (void)s.session.OpenFile(tooShort); }).isEmpty());
    EXPECT_EQ(s.session.texts().progress, "Load failed");
}

// Whether loading or reading the summaries fails, the status says that the
// load failed, not how long it took.
TEST(ViewerSessionOpen, ADamagedDatabaseKeepsItsReaderWithAnEmptyList)
{
    TestFolder folder;
    DbxFileWriter layout;
    QByteArray infoMarker = ViewerFixtures::inboxDbx(&layout);
    // Overwrites the marker of the sixth info object, so the file loads and counts eight messages
    // but fails while the summaries are read. The list then has to be empty, not filled with the
    // five rows before the damage.
    DbxFileWriter::putUInt32(infoMarker, layout.infoOffsets()[5], 7);
    QByteArray empty = ViewerFixtures::inboxDbx();
    // With the stored count at zero, the load itself fails, which is why this case reports "Count:
    // 0".
    DbxFileWriter::putUInt32(empty, DbxFileWriter::MessageCountOffset, 0);
    const struct
    {
        const char *name;
        QByteArray file;
        const char *said;
        const char *counts;
    } cases[] = {
        {"empty.dbx", empty, "File does not contain any message.", "Count: 0"},
        {"info-marker.dbx", infoMarker, "The file is damaged: Wrong object marker.", "Count: 8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const QString path = folder.write(c.name, c.file);
        EXPECT_EQ(errorOf([&] { (void)s.session.OpenFile(path); }), path + "\n\n" + c.said);
        EXPECT_EQ(s.session.texts().progress, "Load failed");
        // Unlike a file of no known kind, a damaged one has had its format recognised, and its
        // reader stays available for the format line and the count.
        ASSERT_NE(s.session.reader(), nullptr);
        EXPECT_EQ(s.list.rowCount(), 0);
        EXPECT_EQ(s.session.texts().memo, "Format: Outlook Express 5");
        EXPECT_EQ(s.session.texts().counts, c.counts);
    }
}

TEST(ViewerSessionStatus, CountsGiveWayToTotalAndSelected)
{
    TestFolder folder;
    Session s;
    (void)s.session.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    EXPECT_EQ(s.session.texts().counts, "Count: 8");
    // Only the number selected is passed in; the total of 8 comes from the open database.
    s.session.SelectionChanged(3);
    EXPECT_EQ(s.session.texts().counts, "Total / Selected: 8 / 3");
}

TEST(ViewerSessionStatus, TheFocusedMessageShowsItsHeader)
{
    TestFolder folder;
    Session s;
    const QString path = ViewerFixtures::writeInboxDbx(folder.path());
    (void)s.session.OpenFile(path);
    // Focusing takes over three texts at once: the caption, the memo, and the progress text, where
    // the path replaces the elapsed time. "Saturday" is the first word of this message's body, so
    // its absence from the memo shows that the header stops in time.
    s.session.FocusMessage(3);
    EXPECT_EQ(s.session.texts().detailCaption, "  Message Header");
    EXPECT_TRUE(s.session.texts().memo.startsWith("From: Martin Kral <martin@example.org>\r\nTo: petr@example.org"));
    EXPECT_FALSE(s.session.texts().memo.contains("Saturday")) << "the header only";
    EXPECT_EQ(s.session.texts().progress, path);
}

// Names carry the reader's index, whatever the list's order; every file
// reads back as a mail.
TEST(ViewerSessionSave, SavesSelectedMessagesAsMailFilesNamedByTheirIndex)
{
    TestFolder folder;
    TestFolder target;
    Session s;
    (void)s.session.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    // Sorting by subject makes the row order differ from the reader's order. The numbers given to
    // SaveSelected are the reader's, and the paths come back in the order asked for, so saved[3]
    // below is message 3.
    s.list.sort(MessageListModel::SubjectColumn, Qt::DescendingOrder);
    const QStringList saved = s.session.SaveSelected({5, 0, 1, 3}, target.path());
    QStringList names;
    for (const QString &path : saved)
        names.append(QFileInfo(path).fileName());
    // Characters such as the colon become spaces, so "Re: Weekend trip" yields two spaces after
    // "Re", while accented letters are kept.
    EXPECT_EQ(names, (QStringList{"5_Photos from the party.eml", "0_Budget f\u00FCr 2005.eml",
                                  "1_Invitation \u00E0 d\u00EEner.eml", "3_Re  Weekend trip.eml"}));
    EXPECT_EQ(target.read(QFileInfo(saved[3]).fileName()),
              "From: Martin Kral <martin@example.org>\r\nTo: petr@example.org\r\nSubject: Re: Weekend trip\r\n"
              "Date: Thu, 4 Mar 2004 08:15:00 +0000\r\nMIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=us-ascii\r\n\r\nSaturday at nine works for me.\r\n");

    // Saved again, the files get numbers instead of replacing the first ones.
    const QStringList again = s.session.SaveSelected({3}, target.path());
    EXPECT_EQ(QFileInfo(again[0]).fileName(), "3_Re  Weekend trip (2).eml");

    // Python's email parser serves as an independent reader: it must find no defects and decode
    // the subjects. It goes through the files sorted by name, and the second copy of message 3
    // makes five subjects out of four messages. The test needs python3 to be installed.
    const ProcessRunner::Outcome python = ProcessRunner::run(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QStringLiteral("import email, email.policy, sys, glob\n"
                                              "for name in sorted(glob.glob(sys.argv[1] + '/*.eml')):\n"
                                              "    with open(name, 'rb') as f:\n"
                                              "        m = email.message_from_binary_file(f, policy=email.policy.default)\n"
                                              "    assert not m.defects, (name, m.defects)\n"
                                              "    print(m['subject'])\n"),
         target.path()});
    ASSERT_TRUE(python.succeeded()) << python.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(python.out).split('\n', Qt::SkipEmptyParts),
              (QStringList{"Budget f\u00FCr 2005", "Invitation \u00E0 d\u00EEner", "Re: Weekend trip",
                           "Re: Weekend trip", "Photos from the party"}));
}

// A file is named by the subject the list shows: its encoded words decoded,
// a folded subject whole.
TEST(ViewerSessionSave, NamesFilesByTheSubjectAsTheListShowsIt)
{
    TestFolder folder;
    TestFolder target;
    MbxFileWriter writer;
    // The subject is folded between two encoded words in different charsets. White space between
    // neighbouring encoded words is dropped in decoding, so the space in the file name comes from
    // the underscore that opens the second word.
    writer.add("From: Petr\r\nSubject: =?UTF-8?B?xb1sdcWlb3XEjWvDvSBrxa/FiA==?=\r\n"
               " =?ISO-8859-2?Q?_=FAp=ECl_=EF=E1belsk=E9_=F3dy?=\r\n\r\nBody\r\n",
               1);
    // Decodes to "Re: a/b? 50% off!". The colon, slash, question mark, percent sign and
    // exclamation mark each become one space, which gives "Re  a b  50  off " before the
    // extension.
    writer.add("From: Eva\r\nSubject: Re: a/b? =?UTF-8?Q?50=25_off!?=\r\n\r\nBody\r\n", 2);
    Session s;
    (void)s.session.OpenFile(folder.write("Old.mbx", writer.build()));
    const QStringList saved = s.session.SaveSelected({0, 1}, target.path());
    QStringList names;
    for (const QString &path : saved)
        names.append(QFileInfo(path).fileName());
    EXPECT_EQ(names, (QStringList{QStringLiteral("0_\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl "
                                                 "\u010f\u00e1belsk\u00e9 \u00f3dy.eml"),
                                  QStringLiteral("1_Re  a b  50  off .eml")}));
}

TEST(ViewerSessionSave, StopsAtTheFirstMessageWithoutText)
{
    TestFolder folder;
    TestFolder target;
    DbxFileWriter writer;
    DbxMessage withText;
    withText.entries = {DbxInfoEntry::text(0x08, "first")};
    withText.blocks = {"Subject: first\r\n\r\nbody\r\n"};
    DbxMessage withoutText;
    withoutText.entries = {DbxInfoEntry::text(0x08, "second")};
    // A message with this offset at 0 does not keep the file from opening; the error comes only
    // when its text is asked for.
    withoutText.textOffsetId = 0;
    writer.add(withText);
    writer.add(withoutText);
    // A third message with text shows that saving really stops: it could be saved, yet no file for
    // it may appear.
    writer.add(withText);
    Session s;
    const QString path = folder.write("two.dbx", writer.build());
    (void)s.session.OpenFile(path);
    EXPECT_EQ(errorOf([&] { (void)s.session.SaveSelected({0, 1, 2}, target.path()); }), path + "\n\nNo text found.");
    // The file saved before the failure stays in the folder; nothing is rolled back.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"0_first.eml"});
}

TEST(ViewerSessionAddresses, GathersEachAddressOnceInCapitals)
{
    TestFolder folder;
    DbxFileWriter writer;
    // Each message carries two pairs of name and address: the one passed in, and a fixed one for
    // Petr that repeats in all four messages.
    const auto message = [](const QByteArray &name, const QByteArray &address) {
        DbxMessage m;
        m.entries = {DbxInfoEntry::text(0x0D, name), DbxInfoEntry::text(0x0E, address),
                     DbxInfoEntry::text(0x13, "Petr"), DbxInfoEntry::text(0x14, "petr@example.org")};
        m.blocks = {"Subject: x\r\n\r\n"};
        return m;
    };
    writer.add(message("Anna", "anna@example.org"));
    writer.add(message("ANNA", "Anna@Example.org"));
    writer.add(message("bruno", "b@example.org"));
    writer.add(message("", ""));
    Session s;
    (void)s.session.OpenFile(folder.write("a.dbx", writer.build()));
    s.session.GatherAddresses();
    // Eight pairs shrink to four lines. Capitals make "Anna" and "ANNA" the same, and Petr is kept
    // once. The pair with empty name and address still counts and sorts first, because a space
    // comes before the letters.
    EXPECT_EQ(s.session.texts().memo.split('\n'),
              (QStringList{" = ", "ANNA = ANNA@EXAMPLE.ORG", "BRUNO = B@EXAMPLE.ORG", "PETR = PETR@EXAMPLE.ORG"}));
    EXPECT_EQ(s.session.texts().detailCaption, "  E-Mail Addresses (4)");
}

TEST(ViewerSessionStatus, TellsTheFilePropertiesOfTheOpenDatabase)
{
    TestFolder folder;
    Session s;
    // Before a database is open there are no properties, and the answer is an empty string, not an
    // error.
    EXPECT_EQ(s.session.FileProperties(), "");
    (void)s.session.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    const QString properties = s.session.FileProperties();
    EXPECT_TRUE(properties.startsWith("Name: Inbox.dbx\nFolder: ")) << properties.toStdString();
    EXPECT_TRUE(properties.contains("Format: Outlook Express 5"));
    EXPECT_TRUE(properties.contains("Messages: 8"));
}

// Hostile and broken files: each error names the file and says what went
// wrong with it; none hangs (a pipe is never read).
TEST(ViewerSessionOpen, ErrorsNameTheFileAndWhatWentWrong)
{
    TestFolder folder;
    const QString pipe = folder.file("pipe.dbx");
    const QString pipeMessage = folder.file("pipe.eml");
    // Opening a pipe for reading waits until someone writes to it, so the session has to recognise
    // the kind of file first or this test would hang. Both extensions are tried, since databases
    // and messages are opened in different ways.
    for (const QString &path : {pipe, pipeMessage})
        ASSERT_EQ(ProcessRunner::run(QStringLiteral("mkfifo"), {path}).exitCode, 0);
    QDir(folder.path()).mkdir("Folder.dbx");
    const QString loop = folder.file("loop.dbx");
    const QString ring = folder.file("ring.eml");
    // A relative link target is resolved from the link's own folder, so this link names itself.
    // The next two name each other; the first of them can be made before its target exists.
    ASSERT_TRUE(QFile::link("loop.dbx", loop));
    ASSERT_TRUE(QFile::link("ring.eml", folder.file("round.eml")));
    ASSERT_TRUE(QFile::link("round.eml", ring));
    // The files are written while the table is filled, before anything is opened. "JM" ends within
    // the first four bytes and the 100-byte sample ends after them, yet both are reported as
    // truncated. The tree of depth 40 goes past the limit of 32 levels, which stops the reader
    // from descending without end.
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {folder.file("missing.dbx"), "The file does not exist."},
        {folder.file("missing.eml"), "The file does not exist."},
        {folder.file("Folder.dbx"), "This is a folder, not a file."},
        {pipe, "The file cannot be opened: it is not a regular file (it may be a pipe or a device)."},
        {pipeMessage, "The file cannot be opened: it is not a regular file (it may be a pipe or a device)."},
        {loop, LinkLoop},
        {ring, LinkLoop},
        {folder.write("short.dbx", "JM"), "The file is truncated: it ends before the data it announces."},
        {folder.write("truncated.dbx", ReaderFixtures::sampleDbx().left(100)),
         "The file is truncated: it ends before the data it announces."},
        {folder.write("notes.dbx", "Some notes, no database.\r\n"), "File is not in supported format."},
        {folder.write("deep.dbx", ReaderFixtures::deepTreeDbx(40)),
         "The message index is nested too deeply (more than 32 levels): the file is damaged."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Session s;
        EXPECT_EQ(errorOf([&] { (void)s.session.OpenFile(c.path); }), c.path + "\n\n" + c.reason);
    }
}

// Needs no session, and looks at the path alone: a file holding just "x" is no database but raises
// no problem here. Its content is judged only when it is opened.
TEST(ViewerSessionOpen, StartFileProblemsNameThePath)
{
    TestFolder folder;
    const QString file = folder.write("Inbox.dbx", "x");
    EXPECT_EQ(ViewerSession::StartFileProblem(file), "");
    EXPECT_EQ(ViewerSession::StartFileProblem(folder.file("none.dbx")),
              folder.file("none.dbx") + "\n\nThe file does not exist.");
    EXPECT_EQ(ViewerSession::StartFileProblem(folder.path()), folder.path() + "\n\nThis is a folder, not a file.");
}
