// A database whose header declares more messages than the file can hold
// lists the messages it really holds; a count the file can hold stands.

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

QByteArray withCount(QByteArray file, qint64 offset, quint32 count)
{
    qToLittleEndian(count, file.data() + offset);
    return file;
}

struct CountCase
{
    const char *name;
    QByteArray file;
    qint64 declared;
    int listed; // -1: Load fails, as the reader always did
};

} // namespace

TEST(DeclaredCount, AMessageCountTheFileCannotHoldGivesWayToTheMessagesFound)
{
    const QByteArray mbx = sampleMbx();
    const QByteArray dbx = sampleDbx();
    const qint64 mbxCapacity = (mbx.size() - 0x54) / 16;
    const CountCase cases[] = {
        {"mbx.true", mbx, SampleMbxCount, SampleMbxCount},
        // Heads missing at the end, but room for them: the declared count
        // stands and the missing messages list empty.
        {"mbx.fits", withCount(mbx, 8, SampleMbxCount + 2), SampleMbxCount + 2, SampleMbxCount + 2},
        {"mbx.capacity", withCount(mbx, 8, quint32(mbxCapacity)), mbxCapacity, int(mbxCapacity)},
        {"mbx.beyond", withCount(mbx, 8, quint32(mbxCapacity + 1)), mbxCapacity + 1, SampleMbxCount},
        {"mbx.huge", withCount(mbx, 8, 0x7FFFFFFF), 0x7FFFFFFF, SampleMbxCount},
        {"dbx.true", dbx, SampleDbxCount, SampleDbxCount},
        {"dbx.huge", withCount(dbx, DbxFileWriter::MessageCountOffset, 0x7FFFFFFF), 0x7FFFFFFF, SampleDbxCount},
        {"dbx.largest", withCount(dbx, DbxFileWriter::MessageCountOffset, 0xFFFFFFFF), 0xFFFFFFFF, SampleDbxCount},
        // One more than the tree holds, which the file could hold: the tree
        // is wrong, as before.
        {"dbx.fits", withCount(dbx, DbxFileWriter::MessageCountOffset, SampleDbxCount + 1), SampleDbxCount + 1, -1},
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
        if (c.listed < 0) {
            EXPECT_THROW(reader->Load(path), AppError);
            continue;
        }
        reader->Load(path);
        reader->ReadInfos();
        EXPECT_EQ(reader->GetCount(), c.listed);
        EXPECT_EQ(reader->DeclaredCount(), c.declared);
        if (c.listed == int(c.declared) || c.listed > 0)
            EXPECT_FALSE(reader->GetMessage(0).isEmpty());
    }
}

TEST(DeclaredCount, TheViewerSaysBothNumbers)
{
    TestFolder folder;
    MessageListModel list;
    ViewerSession session(list);
    (void)session.OpenFile(folder.write("Old.mbx", withCount(sampleMbx(), 8, 0x7FFFFFFF)));
    EXPECT_EQ(list.rowCount(), SampleMbxCount);
    EXPECT_EQ(session.texts().counts, "Count: 4");
    EXPECT_EQ(session.texts().notice, "The file declares 2,147,483,647 messages but holds only 4; the 4 are listed.");
    EXPECT_TRUE(session.texts().memo.endsWith(session.texts().notice));

    (void)session.OpenFile(folder.write("Inbox.dbx", sampleDbx()));
    EXPECT_EQ(session.texts().notice, "");
    EXPECT_EQ(session.texts().memo, "Format: Outlook Express 5");
}
