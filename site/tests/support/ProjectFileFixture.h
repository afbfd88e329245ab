#pragma once

#include "CredentialStore.h"
#include "MemoryCredentialStore.h"
#include "ProjectFileTestSite.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

// What a project-file test runs in: a folder of its own, a scripted prompter,
// a keyring in memory and FileObjectDouble for every kind.
class ProjectFileFixture : public testing::Test
{
protected:
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    FileObjectDoubleKinds kinds;
};
