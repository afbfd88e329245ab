// A database whose header declares more messages than can be read lists
// the messages that can, and says how many could not.

#include "DbxFileWriter.h"
#include "DbxReader.h"
#include "MbxReader.h"
#include "MessageListModel.h"
#include "ReaderFixtures.h"
#include "TestEnvironment.h"
#include "ViewerSession.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

using namespace ReaderFixtures;

namespace {

// Takes the file by value, so the caller's sample stays as it was and can serve for the next case.
// The four bytes at the offset must exist.
QByteArray withCount(QByteArray file, qint64 offset, quint32 count)
{
    qToLittleEndian(count, file.data() + offset);
    return file;
}

struct CountCase
{
    // Also serves as the file name, and its first three letters choose the reader.
    const char *name;
    QByteArray file;
    // Wider than int, because 0xFFFFFFFF has to stay 4294967295 and not turn into -1.
    qint64 declared;
    int listed;
};

} // namespace

// Whether the file could hold the messages it declares or not, those it
// holds are listed.
TEST(DeclaredCount, ACountBeyondTheMessagesFoundGivesWayToThem)
{
    const QByteArray mbx = sampleMbx();
    const QByteArray dbx = sampleDbx();
    // The most messages the size allows: 0x54 bytes of file header, then at least 16 bytes for the
    // head of each message. The cases lie on this limit and one past it, since a count that could
    // fit and one that could not must end in the same list.
    const qint64 mbxCapacity = (mbx.size() - 0x54) / 16;
    const CountCase cases[] = {
        {"mbx.true", mbx, SampleMbxCount, SampleMbxCount},
        {"mbx.fits", withCount(mbx, 8, SampleMbxCount + 2), SampleMbxCount + 2, SampleMbxCount},
        {"mbx.capacity", withCount(mbx, 8, quint32(mbxCapacity)), mbxCapacity, SampleMbxCount},
        {"mbx.beyond", withCount(mbx, 8, quint32(mbxCapacity + 1)), mbxCapacity + 1, SampleMbxCount},
        {"mbx.huge", withCount(mbx, 8, 0x7FFFFFFF), 0x7FFFFFFF, SampleMbxCount},
        {"dbx.true", dbx, SampleDbxCount, SampleDbxCount},
        {"dbx.fits", withCount(dbx, DbxFileWriter::MessageCountOffset, SampleDbxCount + 1), SampleDbxCount + 1,
         SampleDbxCount},
        {"dbx.huge", withCount(dbx, DbxFileWriter::MessageCountOffset, 0x7FFFFFFF), 0x7FFFFFFF, SampleDbxCount},
        {"dbx.largest", withCount(dbx, DbxFileWriter::MessageCountOffset, 0xFFFFFFFF), 0xFFFFFFFF, SampleDbxCount},
    };
    TestFolder folder;
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(QString::fromLatin1(c.name), c.file);
        std::unique_ptr<MailDatabaseReader> reader;
        if (QByteArray(c.name).startsWith("mbx"))
            reader = std::make_unique<MbxReader>();
        else
            reader = std::make_unique<DbxReader>();
        // Load must accept the wrong count, and ReadInfos must leave the listed messages in
        // GetCount and the header's number in DeclaredCount.
        reader->Load(path);
        reader->ReadInfos();
        EXPECT_EQ(reader->GetCount(), c.listed);
        EXPECT_EQ(reader->DeclaredCount(), c.declared);
        // The last row must have a text, so the list was not filled up with rows that cannot be
        // read.
        EXPECT_FALSE(reader->GetMessage(c.listed - 1).isEmpty());
    }
}

// Said once, naming the file: how many messages could not be read.
TEST(DeclaredCount, TheViewerSaysHowManyCouldNotBeRead)
{
    TestFolder folder;
    MessageListModel list;
    // The session fills the list model it is given, so the row count is checked on the list and
    // the wording on the session.
    ViewerSession session(list);
    const QString huge = folder.write("Old.mbx", withCount(sampleMbx(), 8, 0x7FFFFFFF));
    (void)session.OpenFile(huge);
    EXPECT_EQ(list.rowCount(), SampleMbxCount);
    EXPECT_EQ(session.texts().counts, "Count: 4");
    // 2,147,483,647 declared less the 4 listed leaves 2,147,483,643.
    const QString hugeNotice = "The file declares 2,147,483,647 messages, of which 2,147,483,643 could not be read: "
                               "the file is damaged or truncated. 4 messages are listed.";
    // The notice begins with the path of the file, while the memo begins with the format; the
    // sentence after it is the same.
    EXPECT_EQ(session.texts().notice, huge + "\n\n" + hugeNotice);
    EXPECT_EQ(session.texts().memo, "Format: Outlook Express 4\n" + hugeNotice);

    // One more than the 20 messages of the sample, the smallest excess that has to be reported.
    const QString tenForNine = folder.write("Ten.dbx", withCount(sampleDbx(), DbxFileWriter::MessageCountOffset, 21));
    (void)session.OpenFile(tenForNine);
    EXPECT_EQ(list.rowCount(), SampleDbxCount);
    EXPECT_EQ(session.texts().notice, tenForNine + "\n\nThe file declares 21 messages, of which 1 could not be read: "
                                                   "the file is damaged or truncated. 20 messages are listed.");

    MbxFileWriter layout;
    // Cuts the file where the second message's head begins. The header still declares 4, so 3 are
    // missing, and the notice must use the singular for the one left.
    const QString oneLeft = folder.write("One.mbx", sampleMbx(&layout).left(layout.headOffsets()[1]));
    (void)session.OpenFile(oneLeft);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(session.texts().notice, oneLeft + "\n\nThe file declares 4 messages, of which 3 could not be read: "
                                                "the file is damaged or truncated. 1 message is listed.");

    (void)session.OpenFile(folder.write("Inbox.dbx", sampleDbx()));
    // Opening a sound file afterwards clears the notice of the one before.
    EXPECT_EQ(session.texts().notice, "");
    EXPECT_EQ(session.texts().memo, "Format: Outlook Express 5");
}
