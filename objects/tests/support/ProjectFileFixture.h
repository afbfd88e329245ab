#pragma once

#include "AppFolders.h"
#include "MemoryCredentialStore.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

// A site of real page objects to save, load and collect, with an empty
// error log, a folder for the project files and one for the files the
// objects use; prompts are scripted and passwords stay in memory.
class ProjectFileFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPageObjectKinds();
        QFile::remove(AppFolders::errorLogPath());
    }
    void TearDown() override { site.Reset(); }

    // The site saved under name in the project folder; the file's path.
    QString saved(const QString &name)
    {
        const QString file = folder.file(name);
        EXPECT_TRUE(site.Save(file));
        return file;
    }

    TestFolder folder;
    TestFolder sources;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    Site site;
};
