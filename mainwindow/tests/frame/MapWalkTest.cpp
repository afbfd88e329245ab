/*
 * Checks the walk from page to page through a site map in both directions. The shared map mixes
 * pages with nested and empty levels, so the expected orders show what is passed over and what is
 * not. Tests on other maps build their own site and compare addresses, which proves that the very
 * page of that site is returned.
 */
#include "MapWalk.h"

#include "QStringPrinter.h"
#include "SiteTestPages.h"

#include <gtest/gtest.h>

namespace {

// home; level L (0) holding page A (1) and level N (2) holding page C (3);
// page B (4, hidden); level M (5), empty.
class MapWalkTest : public ::testing::Test
{
protected:
    // The number after the parent's key is the place in the map and matches the digits of the key.
    // The first false marks a level; the last true on pg004 marks the page as hidden.
    MapWalkTest()
    {
        AddPage(site, QStringLiteral("lv000"), Page::TopLevelKey, 0, QStringLiteral("L"), false);
        AddPage(site, QStringLiteral("pg001"), QStringLiteral("lv000"), 1, QStringLiteral("A"));
        AddPage(site, QStringLiteral("lv002"), QStringLiteral("lv000"), 2, QStringLiteral("N"), false);
        AddPage(site, QStringLiteral("pg003"), QStringLiteral("lv002"), 3, QStringLiteral("C"));
        AddPage(site, QStringLiteral("pg004"), Page::TopLevelKey, 4, QStringLiteral("B"), true, true);
        AddPage(site, QStringLiteral("lv005"), Page::TopLevelKey, 5, QStringLiteral("M"), false);
    }

    // The home page is reached through PageHome, not looked up among the others by key.
    Page *page(const QString &key) { return key == Page::HomeKey ? &site.PageHome() : &site.Pages().Item(key); }

    Site site;
};

TEST_F(MapWalkTest, NextGoesThroughThePagesInMapOrderPassingLevels)
{
    // Five keys make four steps. The last key stands twice because the walk stays on the last page
    // instead of starting over; the hidden pg004 is still visited.
    const QStringList order{QStringLiteral("home"), QStringLiteral("pg001"), QStringLiteral("pg003"),
                            QStringLiteral("pg004"), QStringLiteral("pg004")};
    for (int step = 0; step + 1 < order.size(); ++step)
        EXPECT_EQ(MapWalk::GetNextMapPage(site, page(order[step])).Key(), order[step + 1]) << order[step].toStdString();
}

TEST_F(MapWalkTest, PrevGoesBackToTheHomePage)
{
    const QStringList order{QStringLiteral("pg004"), QStringLiteral("pg003"), QStringLiteral("pg001"),
                            QStringLiteral("home"), QStringLiteral("home")};
    for (int step = 0; step + 1 < order.size(); ++step)
        EXPECT_EQ(MapWalk::GetPrevMapPage(site, page(order[step])).Key(), order[step + 1]) << order[step].toStdString();
}

// With a null page the walks start from opposite ends: next gives the home page, and previous
// gives the last page of the map.
TEST_F(MapWalkTest, WithoutACurrentPageEachWalkStillGivesAPage)
{
    EXPECT_EQ(MapWalk::GetNextMapPage(site, nullptr).Key(), Page::HomeKey);
    EXPECT_EQ(MapWalk::GetPrevMapPage(site, nullptr).Key(), QStringLiteral("pg004"));
}

TEST_F(MapWalkTest, ASiteWithOnlyItsHomePageStaysOnIt)
{
    Site empty;
    EXPECT_EQ(&MapWalk::GetNextMapPage(empty, &empty.PageHome()), &empty.PageHome());
    EXPECT_EQ(&MapWalk::GetPrevMapPage(empty, &empty.PageHome()), &empty.PageHome());
}

TEST_F(MapWalkTest, APagePrecededOnlyByLevelsGoesBackHome)
{
    Site levels;
    AddPage(levels, QStringLiteral("lv000"), Page::TopLevelKey, 0, QStringLiteral("L"), false);
    AddPage(levels, QStringLiteral("lv001"), QStringLiteral("lv000"), 1, QStringLiteral("N"), false);
    Page &deep = AddPage(levels, QStringLiteral("pg002"), QStringLiteral("lv001"), 2, QStringLiteral("A"));
    // Going back from place 2 passes the levels at 1 and 0 and ends at home, as neither of them is
    // a page.
    EXPECT_EQ(&MapWalk::GetPrevMapPage(levels, &deep), &levels.PageHome());
    EXPECT_EQ(&MapWalk::GetNextMapPage(levels, &levels.PageHome()), &deep);
}

} // namespace
