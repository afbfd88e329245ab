#include "MenuTypeChoice.h"

#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace MenuTypeChoice;

class MenuTypeChoiceTest : public ::testing::Test
{
protected:
    // First-level entries, with a page under the first level that is none.
    void addFirstLevel(int entries)
    {
        AddPage(site, QStringLiteral("lv000"), Page::TopLevelKey, 0, QStringLiteral("L"), false);
        AddPage(site, QStringLiteral("pg001"), QStringLiteral("lv000"), 1, QStringLiteral("Sotto"));
        for (int i = 1; i < entries; ++i)
            AddPage(site, QStringLiteral("pg%1").arg(i + 1, 3, 10, QLatin1Char('0')), Page::TopLevelKey,
                    static_cast<qint16>(i + 1), QStringLiteral("P%1").arg(i));
    }

    // Marks that show whether the model's settings were loaded again.
    void markSettings() { site.SetModelWidths(1, 2, 3); }
    bool settingsReloaded() const { return site.ContentWidth() != 1; }

    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    Site site;
};

TEST_F(MenuTypeChoiceTest, FiveFirstLevelEntriesFitTheHorizontalMenu)
{
    addFirstLevel(5);
    EXPECT_EQ(FirstLevelEntries(site), 5);
    EXPECT_TRUE(Store(site, HorizontalMenu, false));
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(site.MenuType(), HorizontalMenu);
}

TEST_F(MenuTypeChoiceTest, ASixthEntryIsAskedAboutEveryTime)
{
    addFirstLevel(6);
    prompter.script({Prompter::Answer::Cancel, Prompter::Answer::Ok, Prompter::Answer::Ok});
    site.setReBuild(false);
    markSettings();
    EXPECT_FALSE(Store(site, HorizontalMenu, true));
    EXPECT_EQ(site.MenuType(), VerticalMenu) << "Cancel stores nothing";
    EXPECT_FALSE(site.MenuSub().Enabled());
    EXPECT_FALSE(site.ReBuild());

    EXPECT_TRUE(Store(site, HorizontalMenu, false));
    EXPECT_TRUE(Store(site, HorizontalMenu, false)) << "asked again though nothing changed";
    ASSERT_EQ(prompter.shown().size(), 3);
    for (const Prompter::Message &message : prompter.shown()) {
        EXPECT_EQ(message.text, GetResText(1002));
        EXPECT_EQ(message.icon, Prompter::Icon::Warning);
        EXPECT_EQ(message.buttons, Prompter::Buttons::OkCancel);
    }
    prompter.clear();
    EXPECT_TRUE(Store(site, VerticalMenu, false));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the vertical menu holds them all";
}

TEST_F(MenuTypeChoiceTest, ANewMenuTypeReloadsTheModelAndRebuildsItsPictures)
{
    site.setReBuild(false);
    site.MenuMain().setReBuildBackImages(false);
    markSettings();
    ASSERT_TRUE(Store(site, HorizontalMenu, false));
    EXPECT_TRUE(settingsReloaded());
    EXPECT_TRUE(site.MenuMain().ReBuildBackImages());
    EXPECT_TRUE(site.ReBuild());
}

TEST_F(MenuTypeChoiceTest, TheSubMenuAloneRebuildsWithoutReloadingTheModel)
{
    site.setReBuild(false);
    site.MenuMain().setReBuildBackImages(false);
    markSettings();
    ASSERT_TRUE(Store(site, VerticalMenu, true));
    EXPECT_TRUE(site.MenuSub().Enabled());
    EXPECT_TRUE(site.ReBuild());
    EXPECT_FALSE(settingsReloaded());
    EXPECT_FALSE(site.MenuMain().ReBuildBackImages());

    site.setReBuild(false);
    ASSERT_TRUE(Store(site, VerticalMenu, true));
    EXPECT_FALSE(site.ReBuild()) << "nothing changed";
}

} // namespace
