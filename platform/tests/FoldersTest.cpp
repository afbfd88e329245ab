#include "AppFolders.h"
#include "CurrentFolder.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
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
    scripted.script({Prompter::Answer::Yes});
    EXPECT_EQ(Prompter::current().question("a?"), Prompter::Answer::Yes);
    EXPECT_EQ(Prompter::current().question("b?"), Prompter::Answer::No);
    Prompter::current().warn("w");
    ASSERT_EQ(scripted.shown().size(), 3);
    EXPECT_EQ(scripted.shown().at(2).icon, Prompter::Icon::Warning);
    EXPECT_EQ(scripted.shown().at(2).text, "w");
}
