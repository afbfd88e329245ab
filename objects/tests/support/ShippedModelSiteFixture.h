#pragma once

#include "BuildTestSite.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

// A site of real page objects on the shipped model "Moderni\Essenziale",
// with a real render host, to build from sources into output; prompts are
// scripted.
class ShippedModelSiteFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPageObjectKinds();
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
    }
    void TearDown() override { site.Reset(); }

    RenderHostScope host;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder sources;
    TestFolder output;
    Site site;
};
