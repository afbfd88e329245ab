/*
 * Checks what happens when a menu type is stored in a site: the entries of the main menu are
 * counted against the room of the horizontal menu, the user is asked when they do not fit, and the
 * site is marked for rebuilding when something changed. The first tests call Store on a bare site
 * with scripted answers. The parametrised test then builds a whole site, to show that the
 * question, the notice of the build and the written menu follow the same limit.
 */
#include "MenuTypeChoice.h"

#include "AppFolders.h"
#include "BuildTestSite.h"
#include "MenuBuilder.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteBuildFixture.h"
#include "SiteTestPages.h"
#include "UiTexts.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace MenuTypeChoice;

class MenuTypeChoiceTest : public ::testing::Test
{
protected:
    // First-level entries, with a page under the first level that is none.
    void addFirstLevel(int entries)
    {
        // This entry is the first of the first level; the page below it must not be counted. With
        // entries at 5 the loop adds pg002 to pg005, starting at 2 because pg001 is taken, and
        // with the home page the main menu has 6.
        AddPage(site, QStringLiteral("lv000"), Page::TopLevelKey, 0, QStringLiteral("L"), false);
        AddPage(site, QStringLiteral("pg001"), QStringLiteral("lv000"), 1, QStringLiteral("Sotto"));
        for (int i = 1; i < entries; ++i)
            AddPage(site, QStringLiteral("pg%1").arg(i + 1, 3, 10, QLatin1Char('0')), Page::TopLevelKey,
                    static_cast<qint16>(i + 1), QStringLiteral("P%1").arg(i));
    }

    // Marks that show whether the model's settings were loaded again.
    void markSettings() { site.SetModelWidths(1, 2, 3); }
    // The mark sets a content width of 1, and a reload puts another value in its place, even for a
    // site without a model.
    bool settingsReloaded() const { return site.ContentWidth() != 1; }

    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    Site site;
};

TEST_F(MenuTypeChoiceTest, FiveFirstLevelEntriesAndTheHomePageFitTheUsualHorizontalMenu)
{
    addFirstLevel(5);
    EXPECT_EQ(MainMenuEntryCount(site), 6);
    // 756 pixels at 120 an entry give 6.3, rounded down to 6. Six entries fill the menu exactly
    // and still bring no question.
    EXPECT_EQ(HorizontalCapacity(site), 6) << "no model: the usual 756 pixels";
    EXPECT_TRUE(Store(site, HorizontalMenu, false));
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(site.MenuType(), HorizontalMenu);
}

TEST_F(MenuTypeChoiceTest, ASixthEntryIsAskedAboutEveryTime)
{
    addFirstLevel(6);
    // The answers are used up in this order, one for each call of Store that has to ask.
    prompter.script({Prompter::Answer::Cancel, Prompter::Answer::Ok, Prompter::Answer::Ok});
    site.setReBuild(false);
    markSettings();
    // The site has seven entries with the home page. Cancel drops the whole call: the submenu that
    // was passed along with the menu type is not switched on either.
    EXPECT_FALSE(Store(site, HorizontalMenu, true));
    EXPECT_EQ(site.MenuType(), VerticalMenu) << "Cancel stores nothing";
    EXPECT_FALSE(site.MenuSub().Enabled());
    EXPECT_FALSE(site.ReBuild());

    EXPECT_TRUE(Store(site, HorizontalMenu, false));
    EXPECT_TRUE(Store(site, HorizontalMenu, false)) << "asked again though nothing changed";
    ASSERT_EQ(prompter.shown().size(), 3);
    for (const Prompter::Message &message : prompter.shown()) {
        // The text names how many entries fit, 6, and not the 7 that the site has.
        EXPECT_EQ(message.text, GetResText(1002, QStringLiteral("6")));
        EXPECT_EQ(message.icon, Prompter::Icon::Warning);
        EXPECT_EQ(message.buttons, Prompter::Buttons::OkCancel);
    }
    prompter.clear();
    EXPECT_TRUE(Store(site, VerticalMenu, false));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the vertical menu holds them all";
}

TEST_F(MenuTypeChoiceTest, ANewMenuTypeReloadsTheModelAndRebuildsItsPictures)
{
    // The flags are cleared and the widths marked beforehand, so each check below can only be met
    // by what Store does.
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
    // A new site is vertical, so the submenu is the only thing that changes here. It asks for a
    // rebuild but leaves the model's settings and the menu's pictures alone.
    ASSERT_TRUE(Store(site, VerticalMenu, true));
    EXPECT_TRUE(site.MenuSub().Enabled());
    EXPECT_TRUE(site.ReBuild());
    EXPECT_FALSE(settingsReloaded());
    EXPECT_FALSE(site.MenuMain().ReBuildBackImages());

    // The same values are stored once more; only a difference from what the site holds may set the
    // flag.
    site.setReBuild(false);
    ASSERT_TRUE(Store(site, VerticalMenu, true));
    EXPECT_FALSE(site.ReBuild()) << "nothing changed";
}

// One rule for the room of the horizontal menu, the same in the menu-type
// panel's question, in the warning of every Test and in the menu built:
// entries of the main list (the home page included) against the model's
// width for the horizontal menu, 120 pixels an entry.
struct LimitCase
{
    const char *name;
    const char *model;
    int entries; // the home page and entries - 1 pages of the first level
    // The width divided by 120 and rounded down: 6 for 756 pixels, 8 for 960.
    int capacity;
    bool tooMany;
};

class HorizontalLimit : public ::testing::TestWithParam<LimitCase>
{
protected:
    HorizontalLimit()
    {
        // Two models that differ only in MenuHWidth. They are written under Horizontal, where the
        // width has to be found even while the site is still vertical.
        for (const auto &[model, width] : {std::pair{"Stretto", 756}, std::pair{"Largo", 960}}) {
            const QString folder = QStringLiteral("Models/Horizontal/Prove/") + QString::fromLatin1(model);
            program.program.write(folder + QStringLiteral("/index.html"), ProgramFolderFixture::Template);
            program.program.write(folder + QStringLiteral("/Settings.ini"),
                                  QStringLiteral("[Model]\r\nContentWidth=776\r\nMenuSpan=0\r\nMenuHWidth=%1\r\n")
                                      .arg(width)
                                      .toLatin1());
        }
    }

    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

TEST_P(HorizontalLimit, IsTheSameInTheQuestionTheTestAndTheMenu)
{
    const LimitCase &each = GetParam();
    Site site;
    // The path and colour are set after useModel(), so that the site ends on one of the two models
    // above, which have no variants.
    ProgramFolderFixture::useModel(site);
    site.setModelPath(QStringLiteral("Prove\\") + QString::fromLatin1(each.model));
    site.setModelColor(QString());
    // Adds one page fewer than the case names, as the home page is counted as an entry too.
    for (int i = 1; i < each.entries; ++i)
        AddPage(site, QStringLiteral("pg%1").arg(i, 3, 10, QLatin1Char('0')), Page::TopLevelKey, static_cast<qint16>(i - 1),
                QStringLiteral("Voce %1").arg(i));
    ASSERT_EQ(MainMenuEntryCount(site), each.entries);

    // The question, asked while the menu is still vertical.
    EXPECT_EQ(HorizontalCapacity(site), each.capacity);
    // No answer is scripted, yet Store has to succeed in the crowded case as well, or there would
    // be no horizontal menu to build below.
    ASSERT_TRUE(Store(site, HorizontalMenu, false));
    const QStringList asked = [&] {
        QStringList texts;
        for (const Prompter::Message &message : prompter.shown())
            texts << message.text;
        return texts;
    }();
    EXPECT_EQ(asked, each.tooMany ? QStringList{GetResText(1002, QString::number(each.capacity))} : QStringList());
    // The line above compares two results of the same text resource and would pass if that text
    // had no place for the number, so the number is looked for in the wording itself.
    EXPECT_TRUE(!each.tooMany || asked.value(0).contains(QStringLiteral(" %1 voci").arg(each.capacity)));
    prompter.clear();

    // The Test: its warning, and the entries of the menu it writes.
    site.setBuildTest(true);
    ASSERT_TRUE(site.Build_All(QString(), QString()));
    // The build goes through with too many entries; it adds one notice, whose text has no number.
    EXPECT_EQ(site.BuildNotices().size(), each.tooMany ? 1 : 0);
    if (each.tooMany) {
        EXPECT_EQ(site.BuildNotices().constFirst().text, GetResText(1118));
    }
    QFile home(AppFolders::scratchFolder() + QStringLiteral("/home.html"));
    ASSERT_TRUE(home.open(QIODevice::ReadOnly));
    // Entries beyond the capacity are left out of the page: eight entries on 756 pixels write six,
    // while five write five.
    EXPECT_EQ(QString::fromLatin1(home.readAll()).count(QStringLiteral("<div class=\"mainMenu\"")),
              std::min(each.entries, each.capacity));
}

// Covers both sides of the limit: 5 and 6 entries fit into 6 places and 8 do not, while 960 pixels
// hold exactly 8.
INSTANTIATE_TEST_SUITE_P(Rule, HorizontalLimit,
                         ::testing::Values(LimitCase{"FiveOnTheUsualWidth", "Stretto", 5, 6, false},
                                           LimitCase{"SixOnTheUsualWidth", "Stretto", 6, 6, false},
                                           LimitCase{"EightOnTheUsualWidth", "Stretto", 8, 6, true},
                                           LimitCase{"EightOnAWideModel", "Largo", 8, 8, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
