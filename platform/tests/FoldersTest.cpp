/*
 * Covers the program's own current folder, the paths of its user folder, the scripted answers to
 * prompts and the pointer shown over a modal window. Much of it rests on scope objects that put
 * the earlier state back when destroyed, so the braces and the order of declarations are part of
 * what is tested.
 */
#include "AppFolders.h"
#include "CurrentFolder.h"
#include "MessageBoxPrompter.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

TEST(CurrentFolder, ScopeAlwaysRestores)
{
    TestFolder dir;
    QDir().mkpath(dir.file("sub"));
    const QString before = CurrentFolder::path();
    {
        CurrentFolderScope scope(dir.path());
        EXPECT_TRUE(scope.changed());
        EXPECT_EQ(CurrentFolder::path(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(CurrentFolder::set("sub"));
        // The path is resolved against "sub", set just before, and "a/.." cancels out although no
        // folder "a" was made.
        EXPECT_EQ(CurrentFolder::resolve("a/../b.txt"), dir.file("sub/b.txt"));
        EXPECT_FALSE(CurrentFolder::set("missing"));
    }
    EXPECT_EQ(CurrentFolder::path(), before);
    EXPECT_EQ(QDir::currentPath(), before) << "the process folder never changes";
}

TEST(AppFolders, UserFolderIsPrivateUnderXdgDataHome)
{
    const QString folder = AppFolders::userFolder();
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_DATA_HOME") + "/Lumbra");
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(AppFolders::settingsFilePath(), folder + "/Qxlbcfg.dat");
    EXPECT_EQ(AppFolders::homeFolder("MioSito"), QDir::homePath() + "/MioSito");
}

TEST(Prompter, ScriptedPrompterRecordsAndAnswers)
{
    ScriptedPrompter scripted(Prompter::Answer::No);
    PrompterScope scope(scripted);
    // The scripted Yes is used up by the first question; the second falls back to the No given to
    // the constructor.
    scripted.script({Prompter::Answer::Yes});
    EXPECT_EQ(Prompter::current().question("a?"), Prompter::Answer::Yes);
    EXPECT_EQ(Prompter::current().question("b?"), Prompter::Answer::No);
    Prompter::current().warn("w");
    // The warning is recorded with the two questions, which makes three; at(2) needs all of them.
    ASSERT_EQ(scripted.shown().size(), 3);
    EXPECT_EQ(scripted.shown().at(2).icon, Prompter::Icon::Warning);
    EXPECT_EQ(scripted.shown().at(2).text, "w");
}

// A window that waits for the person shows the ordinary pointer, also when
// the command that opened it runs under the hourglass; the hourglass comes
// back when the window closes.
TEST(Prompter, AModalWindowShowsThePointerOverAnHourglass)
{
    MessageBoxPrompter standard;
    QDialog dialog;
    // Stays empty if the timer never fires, and the comparison with the arrow then fails.
    std::optional<Qt::CursorShape> whileOpen;
    // Queued before the dialog opens and run by the event loop while it is open. The accept()
    // closes the dialog, which would otherwise wait for an answer nobody gives.
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen = QApplication::overrideCursor()->shape();
        dialog.accept();
    });
    // The hourglass has to be set before showModal and outlive it, so that the last check can see
    // it return.
    WaitCursor wait;
    standard.showModal(dialog);
    EXPECT_EQ(whileOpen, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}
