#include "ChooserAnswer.h"
#include "CurrentFolder.h"
#include "DbxFileWriter.h"
#include "IdxFileWriter.h"
#include "MbxFileWriter.h"
#include "MessageBoxPrompter.h"
#include "MessageListModel.h"
#include "ProcessRunner.h"
#include "QtUserSettings.h"
#include "ReaderFixtures.h"
#include "RecentFilesList.h"
#include "RegistryStore.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerMainWindow.h"
#include "ViewerFormats.h"
#include "ViewerScreenshots.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtEndian>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

TEST(ViewerMainWindow, OpensADatabaseAndShowsTheFocusedHeader)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    ViewerMainWindow window;
    window.show();
    const QString path = ViewerFixtures::writeInboxDbx(folder.path());
    window.OpenFile(path);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(window.windowTitle(), "Rozozuze - [Inbox]");
    EXPECT_EQ(window.list()->model()->rowCount(), 8);
    EXPECT_EQ(window.countPanel()->text(), "Count: 8");
    EXPECT_EQ(window.memo()->toPlainText(), "Format: Outlook Express 5");
    EXPECT_EQ(window.recentFiles().Files(), QStringList{path});

    window.list()->setCurrentIndex(window.list()->model()->index(1, MessageListModel::SubjectColumn));
    EXPECT_EQ(window.detailCaption()->text(), "  Message Header");
    EXPECT_TRUE(window.memo()->toPlainText().startsWith("From: =?utf-8?B?"));
    EXPECT_EQ(window.countPanel()->text(), "Total / Selected: 8 / 1");
    EXPECT_EQ(window.progressPanel()->text(), path);
    QApplication::processEvents();
    EXPECT_TRUE(SaveViewerScreenshot(window, "main-window.png"));

    // A double click opens the focused message in the message window.
    const QModelIndex third = window.list()->model()->index(2, MessageListModel::SubjectColumn);
    QTest::mousePress(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(third).center());
    QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {}, window.list()->visualRect(third).center());
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
    QApplication::setFont(savedFont);
}

TEST(ViewerMainWindow, ShowsFailuresInTheErrorBox)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    const QString notes = folder.write("notes.dbx", "no database at all");
    window.OpenFile(notes);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, notes + "\n\nFile is not in supported format.");
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Critical);
    EXPECT_EQ(prompter.shown()[0].title, "Rozozuze");
    EXPECT_EQ(window.progressPanel()->text(), "Load failed");
    EXPECT_EQ(window.list()->model()->rowCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored before the box";

    // A message without its full stop gets one.
    QByteArray wrongCount;
    for (const ReaderFixtures::DamagedFile &damage : ReaderFixtures::damagedDbxFiles()) {
        if (damage.message == "Wrong number of values found")
            wrongCount = damage.file;
    }
    const QString damaged = folder.write("damaged.dbx", wrongCount);
    window.OpenFile(damaged);
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[1].text, damaged + "\n\nWrong number of values found.");
}

TEST(ViewerMainWindow, OpensAMessageFileInTheMessageWindow)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    window.OpenFile(folder.write("Letter.EML", ViewerFixtures::htmlMailWithPicture()));
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"MessageWindow"});
    EXPECT_EQ(window.list()->model()->rowCount(), 0);
    EXPECT_FALSE(window.recentFiles().Files().contains(folder.file("Letter.EML")));
}

TEST(ViewerMainWindow, SavesSelectedMessagesIntoAChosenFolder)
{
    TestFolder folder;
    TestFolder target;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    window.show();
    window.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    window.list()->sortByColumn(MessageListModel::SubjectColumn, Qt::AscendingOrder);
    QItemSelectionModel *selection = window.list()->selectionModel();
    for (int row : {0, 2})
        selection->select(window.list()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSet<QString> expected;
    for (int row : {0, 2})
        expected.insert(QString::number(window.listModel().ReaderIndex(row)) + "_");
    prompter.scriptFolder(target.path());
    window.SaveSelected();
    ASSERT_EQ(prompter.folderRequests().size(), 1);
    EXPECT_EQ(prompter.folderRequests()[0].caption, "Select folder");
    const QStringList saved = QDir(target.path()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 2);
    QSet<QString> prefixes;
    for (const QString &name : saved)
        prefixes.insert(name.left(name.indexOf('_') + 1));
    EXPECT_EQ(prefixes, expected);
}

TEST(ViewerMainWindow, GathersAddressesIntoTheMemo)
{
    TestFolder folder;
    ViewerMainWindow window;
    window.OpenFile(ViewerFixtures::writeInboxDbx(folder.path()));
    window.GatherAddresses();
    EXPECT_EQ(window.detailCaption()->text(), "  E-Mail Addresses (9)");
    EXPECT_TRUE(window.memo()->toPlainText().contains("PETR SVOBODA = PETR@EXAMPLE.ORG"));
}

// The real program on a virtual X screen, opening the fixture database from
// its command line.
TEST(ViewerProgram, StartsOnADatabaseUnderXvfb)
{
    if (ProcessRunner::tool("xvfb-run").isEmpty() || ProcessRunner::tool("import").isEmpty())
        FAIL() << "xvfb-run (xvfb, xauth) and import (imagemagick) are needed";
    TestFolder folder;
    const QString database = ViewerFixtures::writeInboxDbx(folder.path());
    const QString picture = ViewerScreenshotPath("rozozuze-program.png");
    QFile::remove(picture);
    const ProcessRunner::Outcome run = ProcessRunner::run(
        QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x900x24"), QStringLiteral("bash"),
         QStringLiteral("-c"),
         // Shots until the window shows (a sanitizer build starts slowly), 30 s at most.
         QStringLiteral("QT_QPA_PLATFORM=xcb \"$1\" \"$2\" & pid=$!; rc=1; "
                        "for i in $(seq 60); do sleep 0.5; kill -0 $pid || exit 3; import -window root \"$3\" || continue; "
                        "[ \"$(convert \"$3\" -format %k info:)\" -gt 20 ] && { sleep 1; import -window root \"$3\"; "
                        "rc=$?; break; }; done; kill $pid; wait $pid; exit $rc"),
         QStringLiteral("smoke"), QStringLiteral(ROZOZUZE_PROGRAM), database, picture},
        {}, 90000);
    ASSERT_TRUE(run.succeeded()) << run.exitCode << " " << run.err.toStdString();
    const QImage screen(picture);
    ASSERT_FALSE(screen.isNull());
    QSet<QRgb> colors;
    for (int y = 0; y < screen.height(); y += 7)
        for (int x = 0; x < screen.width(); x += 7)
            colors.insert(screen.pixel(x, y));
    EXPECT_GT(colors.size(), 20) << "a window with text and pictures, not an empty screen";
}

namespace {

// A database of count short messages, each with its own subject and date.
QByteArray manyMessagesDbx(int count)
{
    DbxFileWriter writer;
    writer.setName("Inbox");
    writer.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        DbxMessage message;
        message.entries = {
            DbxInfoEntry::direct(0x81, i % 3 ? 0x80 : 0x4000),
            DbxInfoEntry::text(0x08, i % 7 ? "Weekly report " + n : "=?UTF-8?Q?Schlu=C3=9Fbericht?= " + n),
            DbxInfoEntry::text(0x0D, "Sender " + QByteArray::number(i % 97)),
            DbxInfoEntry::text(0x0E, "sender" + n + "@example.org"),
            DbxInfoEntry::fileTime(0x12, 127226106455000000ULL + quint64(i) * 6'000'000'000ULL),
        };
        message.blocks = {"Subject: report " + n + "\r\n\r\n" + QByteArray(i % 300, 'x') + "\r\n"};
        message.textOffsetId = 0x04; // a data word: the file is larger than a direct value reaches
        writer.add(message);
    }
    return writer.build();
}

} // namespace

// At its first size, with the vertical scroll bar showing, every heading and
// the widest size reads whole and no horizontal scroll bar appears.
TEST(ViewerMainWindow, ShowsEveryColumnWholeAtItsFirstSize)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        ViewerMainWindow window;
        window.show();
        window.OpenFile(folder.write("Inbox.dbx", manyMessagesDbx(100'000)));
        ASSERT_TRUE(prompter.shown().isEmpty()) << prompter.shown()[0].text.toStdString();
        ASSERT_EQ(window.list()->model()->rowCount(), 100'000);
        window.list()->sortByColumn(MessageListModel::SizeColumn, Qt::DescendingOrder);
        window.list()->setCurrentIndex(window.list()->model()->index(0, MessageListModel::SubjectColumn));
        QApplication::processEvents();
        QTreeView *list = window.list();
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        int total = 0;
        for (int column = 0; column < MessageListModel::ColumnCount; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << "the heading whole";
            total += list->columnWidth(column);
        }
        EXPECT_LE(total, list->viewport()->width());
        QFont bold = list->font();
        bold.setBold(true);
        EXPECT_GT(list->columnWidth(MessageListModel::SizeColumn),
                  QFontMetrics(bold).horizontalAdvance(ViewerFormats::SizeText(4'294'967'295u)));
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-100000.png"));
    }
    QApplication::setFont(savedFont);
}

// Dates as the messages write them (an .mbx without index) are longer than
// the list's own: they read whole, and still no horizontal scroll bar shows.
TEST(ViewerMainWindow, ShowsDatesAsWrittenWhole)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        MbxFileWriter writer;
        for (int day = 1; day <= 28; ++day)
            writer.add("From: Anna Nov\xe1kov\xe1 <anna@example.org>\r\nSubject: Report " + QByteArray::number(day)
                           + "\r\nDate: Wed, " + QByteArray::number(day)
                           + " Dec 2004 22:48:58 +0100 (CET)\r\n\r\nBody\r\n",
                       quint32(day));
        ViewerMainWindow window;
        window.show();
        window.OpenFile(folder.write("Old.mbx", writer.build()));
        ASSERT_TRUE(prompter.shown().isEmpty());
        QApplication::processEvents();
        QTreeView *list = window.list();
        const QAbstractItemView *view = list;
        EXPECT_GE(list->columnWidth(MessageListModel::ReceivedColumn),
                  view->sizeHintForColumn(MessageListModel::ReceivedColumn));
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-mbx-dates.png"));
    }
    QApplication::setFont(savedFont);
}

// A path on the command line that names no file is said so, naming it; the
// window stays empty.
TEST(ViewerMainWindow, SaysWhyACommandLinePathIsNotOpened)
{
    TestFolder folder;
    const QString fifo = folder.file("pipe.dbx");
    ASSERT_EQ(ProcessRunner::run(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    QDir(folder.path()).mkdir("Mail.dbx");
    const QString loop = folder.file("loop.dbx");
    ASSERT_TRUE(QFile::link("loop.dbx", loop));
    const struct
    {
        QString path;
        const char *reason;
    } cases[] = {
        {folder.file("no/such.dbx"), "The file does not exist."},
        {loop, "The file cannot be opened: it is a link that cannot be followed (it leads back to itself)."},
        {folder.file("Mail.dbx"), "This is a folder, not a file."},
        {fifo, "The file cannot be opened: it is not a regular file (it may be a pipe or a device)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        window.setStartFile(c.path);
        window.show();
        QApplication::processEvents();
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, c.path + "\n\n" + c.reason);
        EXPECT_EQ(prompter.shown()[0].title, "Rozozuze");
        EXPECT_EQ(window.list()->model()->rowCount(), 0);
        EXPECT_EQ(window.windowTitle(), "Rozozuze");
    }
}

TEST(ViewerMainWindow, TellsOfACountTheFileCannotHold)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    QByteArray mbx = ReaderFixtures::sampleMbx();
    qToLittleEndian<qint32>(0x7FFFFFFF, mbx.data() + 8);
    const QString path = folder.write("Old.mbx", mbx);
    window.OpenFile(path);
    EXPECT_EQ(window.list()->model()->rowCount(), ReaderFixtures::SampleMbxCount);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.shown()[0].text, path + "\n\nThe file declares 2,147,483,647 messages, of which 2,147,483,643 "
                                               "could not be read: the file is damaged or truncated. 4 messages are "
                                               "listed.");
}

// An index that ends in the middle of its records gives the summaries it
// holds; the messages after them are listed from their own header lines, and
// the viewer says so, naming the index.
TEST(ViewerMainWindow, TellsOfADamagedIndexAndListsNoBlankRows)
{
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    constexpr int Messages = 9;
    MbxFileWriter mbx;
    IdxFileWriter index;
    for (int i = 0; i < Messages; ++i) {
        const QByteArray n = QByteArray::number(i);
        mbx.add("From: Sender " + n + " <sender" + n + "@example.org>\r\nSubject: Message " + n
                    + "\r\nDate: Mon, 1 Mar 2004 10:00:00 +0100\r\n\r\nBody " + n + "\r\n",
                quint32(11 + i));
        index.add(ReaderFixtures::sampleIdxRecord(i));
    }
    const QString path = folder.write("Old.mbx", mbx.build());
    constexpr qint64 CutAt = 1486;
    const QByteArray wholeIndex = index.build();
    ASSERT_GT(CutAt, index.recordOffsets()[4]);
    ASSERT_LT(CutAt, index.recordOffsets()[5]) << "the index ends in its fifth record";
    const QString indexPath = folder.write("Old.idx", wholeIndex.left(CutAt));
    const QFont savedFont = QApplication::font();
    ViewerMainWindow::UseProgramLook();
    {
        ViewerMainWindow window;
        window.show();
        window.OpenFile(path);

        ASSERT_EQ(window.list()->model()->rowCount(), Messages);
        const QAbstractItemModel *list = window.list()->model();
        for (int row = 0; row < Messages; ++row) {
            SCOPED_TRACE(row);
            const QString subject = list->index(row, MessageListModel::SubjectColumn).data().toString();
            EXPECT_EQ(subject, row < 4 ? "Index subject " + QString::number(row) : " Message " + QString::number(row));
            EXPECT_FALSE(list->index(row, MessageListModel::SenderColumn).data().toString().trimmed().isEmpty());
            EXPECT_NE(list->index(row, MessageListModel::SizeColumn).data().toString(), ViewerFormats::SizeText(0));
        }
        const QString said = "The index holds no summary for 5 messages of the 9 listed: the index is damaged or "
                             "truncated. Their summaries are taken from their own header lines.";
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
        EXPECT_EQ(prompter.shown()[0].text, indexPath + "\n\n" + said);
        EXPECT_EQ(window.memo()->toPlainText(), "Format: Outlook Express 4\n" + said);
        QApplication::processEvents();
        EXPECT_TRUE(SaveViewerScreenshot(window, "main-window-damaged-index.png"));
        const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], &window);
        box->show();
        EXPECT_TRUE(SaveViewerScreenshot(*box, "damaged-index.png"));
    }
    QApplication::setFont(savedFont);
}

// A database file of no bytes at all is said to be empty, not cut short.
TEST(ViewerMainWindow, SaysThatAnEmptyFileIsEmpty)
{
    TestFolder folder;
    for (const char *name : {"Inbox.dbx", "Old.mbx"}) {
        SCOPED_TRACE(name);
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        ViewerMainWindow window;
        window.show();
        const QString path = folder.write(name, QByteArray());
        window.OpenFile(path);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, path + "\n\nThe file is empty: it holds no messages.");
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Critical);
        EXPECT_EQ(window.progressPanel()->text(), "Load failed");
        EXPECT_EQ(window.list()->model()->rowCount(), 0);
        QApplication::processEvents();
        EXPECT_TRUE(
            SaveViewerScreenshot(window, QStringLiteral("main-window-empty-%1.png").arg(QFileInfo(path).suffix())));
    }
}

// What Qt's choosers remember (the folders of the last run) is kept beside
// the program's settings in the registry store, where the next chooser finds
// it again: nothing goes into the file that every Qt program shares.
TEST(ViewerMainWindow, TheChoosersRememberTheirFoldersBesideTheProgramsSettingsOnly)
{
    const QString sharedFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString shared = sharedFolder + QStringLiteral("/QtProject.conf");
    QFile::remove(shared);
    ViewerMainWindow::UseProgramSettings();
    TestFolder folder;
    ViewerFixtures::writeInboxDbx(folder.path());
    const CurrentFolderScope current(folder.path());
    MessageBoxPrompter prompter;
    PrompterScope scope(prompter);
    ViewerMainWindow window;
    window.show();
    QObject test;
    QStringList remembered;

    answerChooser(test, QStringLiteral("Inbox.dbx"), remembered);
    window.Open();
    ASSERT_EQ(window.list()->model()->rowCount(), 8);
    answerChooser(test, QStringLiteral("Inbox.dbx"), remembered);
    window.Open();

    EXPECT_TRUE(remembered.contains(folder.path())) << remembered.join(' ').toStdString();
    QFile kept(RegistryStore::folder() + QLatin1Char('/') + QtUserSettings::dialogsFileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains(folder.path().toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(shared));
    window.recentFiles().Files().clear();
    QtUserSettings::keepIn(sharedFolder);
}
