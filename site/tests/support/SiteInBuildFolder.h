#pragma once

#include "BuildContext.h"
#include "BuildTestSite.h"
#include "CurrentFolder.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "Site.h"

#include <gtest/gtest.h>

#include <QDir>

// A site with a render host whose build writes into a fresh folder made the
// current one (with its "res" folder), on the widths of a vertical model;
// messages go to a scripted prompter.  What is built outside a site's build
// goes through outsideBuild, a test build into that folder.
class SiteInBuildFolder : public ::testing::Test
{
protected:
    SiteInBuildFolder() : prompterScope(prompter), folderScope(out.path())
    {
        QDir(out.path()).mkpath("res");
        site.SetModelWidths(776, 756, 0);
    }

    ScriptedPrompter prompter;
    PrompterScope prompterScope;
    RenderHostScope host;
    TestFolder out;
    CurrentFolderScope folderScope;
    BuildContext outsideBuild{CurrentFolder::path(), BuildContext::Kind::Test};
    Site site;
};
