/*
 * Runs SelectFolderDialog against a scripted prompter and checks both the returned choice and the
 * request that reached the prompter. A starting folder that exists is passed on and comes back on
 * cancel; a missing one turns into an empty string, and a missing root into the home folder.
 */
#include "ScriptedPrompter.h"
#include "SelectFolderDialog.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(SelectFolderDialog, StartsOnAnExistingFolderAndGivesTheChoice)
{
    TestFolder dir;
    QDir().mkpath(dir.file("Saved"));
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    prompter.scriptFolder(dir.file("Chosen"));

    const FolderChoice choice = SelectFolderDialog("Select folder", dir.path(), dir.file("Saved"));
    EXPECT_TRUE(choice.chosen);
    EXPECT_EQ(choice.folder, dir.file("Chosen"));
    ASSERT_EQ(prompter.folderRequests().size(), 1);
    EXPECT_EQ(prompter.folderRequests()[0].caption, "Select folder");
    EXPECT_EQ(prompter.folderRequests()[0].root, dir.path());
    EXPECT_EQ(prompter.folderRequests()[0].folder, dir.file("Saved"));
}

TEST(SelectFolderDialog, CancelGivesTheStartingFolderOrNothing)
{
    TestFolder dir;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);

    // No folder is scripted in this test, so both calls end as a cancel.
    const FolderChoice kept = SelectFolderDialog("Select folder", "", dir.path());
    EXPECT_FALSE(kept.chosen);
    EXPECT_EQ(kept.folder, dir.path());

    const FolderChoice missing = SelectFolderDialog("Select folder", dir.file("no root"), dir.file("missing"));
    EXPECT_FALSE(missing.chosen);
    EXPECT_EQ(missing.folder, "");
    // Index 1 is the second call's request.
    EXPECT_EQ(prompter.folderRequests()[1].folder, "") << "no selection at the start";
    EXPECT_EQ(prompter.folderRequests()[1].root, QDir::homePath());
}
