#include "DbxFileWriter.h"
#include "MbxFileWriter.h"
#include "MessageBoxPrompter.h"
#include "MessageListModel.h"
#include "ProcessMemory.h"
#include "ProcessReads.h"
#include "RecentFilesList.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ViewerFixtures.h"
#include "ViewerMainWindow.h"
#include "ViewerScreenshots.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string_view>
#include <gtest/gtest.h>

// A message that claims gigabytes, in a sparse file that starts as real mail
// does: every road that reads one message's text refuses it, naming the
// file, before reading it and without taking the memory it claims.

namespace {

const QByteArray HeadOfAMessage = "From: Anna <anna@example.org>\r\nSubject: Huge\r\n\r\nThe text goes on and on.\r\n";
// What a stored length past the file's own bytes claims: close to 4 GB.
constexpr quint32 ClaimedLength = 0xFFFF0000;
const QString TooLarge =
    QStringLiteral("The message is larger than 256 MB, more than any mail message can be: the file is damaged.");
// Far more than opening a window and a small database costs, far less than
// the text the file claims.
constexpr qint64 FewMegabytes = 32 * 1024 * 1024;

QString hugeEml(const TestFolder &folder)
{
    return TestPictures::sparseFile(folder.file(QStringLiteral("Huge.eml")), ViewerFixtures::plainMailWithAttachment());
}

// One message whose text runs on in its one block (".dbx") or by its length
// (".mbx") into the zeros of a 6 GB file.
QString hugeDbx(const TestFolder &folder)
{
    DbxFileWriter writer;
    writer.add({{DbxInfoEntry::text(0x08, "Huge")}, {HeadOfAMessage}});
    QByteArray bytes = writer.build();
    DbxFileWriter::putUInt32(bytes, writer.blockOffsets()[0][0] + 8, ClaimedLength);
    return TestPictures::sparseFile(folder.file(QStringLiteral("Huge.dbx")), bytes);
}

QString hugeMbx(const TestFolder &folder)
{
    MbxFileWriter writer;
    writer.add(HeadOfAMessage, 1);
    QByteArray bytes = writer.build();
    const qint64 head = writer.headOffsets()[0];
    DbxFileWriter::putUInt32(bytes, head + MbxFileWriter::RecordLengthField, 16 + ClaimedLength);
    DbxFileWriter::putUInt32(bytes, head + MbxFileWriter::TextLengthField, ClaimedLength);
    return TestPictures::sparseFile(folder.file(QStringLiteral("Huge.mbx")), bytes);
}

// Opens the database and makes its first message current: its header, which
// lies in the first piece of its text, shows.
void focusFirstMessage(ViewerMainWindow &window, const QString &database)
{
    window.OpenFile(database);
    ASSERT_EQ(window.list()->model()->rowCount(), 1);
    window.list()->setCurrentIndex(window.list()->model()->index(0, MessageListModel::SubjectColumn));
    EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: Anna")) << window.memo()->toPlainText().toStdString();
}

void viewFirstMessage(ViewerMainWindow &window, ScriptedPrompter &, const QString &database, const QString &)
{
    focusFirstMessage(window, database);
    window.MessageView();
}

void saveFirstMessage(ViewerMainWindow &window, ScriptedPrompter &prompter, const QString &database,
                      const QString &target)
{
    focusFirstMessage(window, database);
    prompter.scriptFolder(target);
    window.SaveSelected();
}

struct Road
{
    const char *name;
    std::function<QString(const TestFolder &)> file;
    std::function<void(ViewerMainWindow &, ScriptedPrompter &, const QString &file, const QString &target)> read;
    // What the status bar says once the refusal was shown: the work is over.
    QString status;
};

const QString ReadFailed = QStringLiteral("Read failed");
const QString SaveFailed = QStringLiteral("Save failed");

} // namespace

TEST(OversizedMessage, EveryRoadRefusesItBeforeReadingIt)
{
    const Road roads[] = {
        {"an .eml on the command line", hugeEml,
         [](ViewerMainWindow &window, ScriptedPrompter &, const QString &file, const QString &) {
             window.setStartFile(file);
             window.show();
             QApplication::processEvents();
         },
         ReadFailed},
        {"an .eml chosen with Open", hugeEml,
         [](ViewerMainWindow &window, ScriptedPrompter &prompter, const QString &file, const QString &) {
             prompter.scriptOpenFiles({file});
             window.Open();
         },
         ReadFailed},
        {"an .eml from the recent files", hugeEml,
         [](ViewerMainWindow &window, ScriptedPrompter &, const QString &file, const QString &) {
             window.recentFiles().Add(file);
             window.recentFiles().MainMenuItem()->actions().last()->trigger();
         },
         ReadFailed},
        {"a .dbx message viewed", hugeDbx, viewFirstMessage, ReadFailed},
        {"a .dbx message saved", hugeDbx, saveFirstMessage, SaveFailed},
        {"an .mbx message viewed", hugeMbx, viewFirstMessage, ReadFailed},
        {"an .mbx message saved", hugeMbx, saveFirstMessage, SaveFailed},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        TestFolder folder;
        TestFolder target;
        const QString file = road.file(folder);
        ASSERT_FALSE(file.isEmpty());
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        const bool peakKnown = ProcessMemory::restartPeak();
        const qint64 residentBefore = ProcessMemory::resident();
        const ReadCounter reading;

        road.read(window, prompter, file, target.path());

        EXPECT_LT(reading.bytesRead(), FewMegabytes);
        if (peakKnown) {
            EXPECT_LT(ProcessMemory::peak() - residentBefore, FewMegabytes);
        }
        QStringList shown;
        for (const Prompter::Message &message : prompter.shown())
            shown.append(message.text);
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), (file + "\n\n" + TooLarge).toStdString());
        EXPECT_TRUE(prompter.dialogsShown().isEmpty()) << "no message window";
        EXPECT_EQ(window.progressPanel()->text(), road.status);
        if (!prompter.shown().isEmpty() && file.endsWith(QStringLiteral(".dbx"))) {
            const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], &window);
            box->show();
            EXPECT_TRUE(SaveViewerScreenshot(*box, QStringLiteral("message-too-large.png")));
        }
        for (const char *pictured : {"an .eml on the command line", "a .dbx message viewed"}) {
            if (road.name == std::string_view(pictured)) {
                EXPECT_TRUE(SaveViewerScreenshot(window, QStringLiteral("main-window-refused-%1.png")
                                                             .arg(QFileInfo(file).suffix())));
            }
        }
        EXPECT_TRUE(QDir(target.path()).isEmpty()) << "nothing saved";
        // The next test starts with no recent files.
        window.recentFiles().Files().clear();
    }
}
