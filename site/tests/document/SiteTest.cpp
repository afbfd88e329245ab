/*
 * Checks a Site held in memory: the values it starts with, the hooks it calls out to, its menu
 * styles and how it lets go of its pages. The render host maker is set on the class, so it
 * outlasts any one site and a test that sets it has to clear it. The reset tests fill the home
 * page and an added page with doubles, then read the doubles' static counters, which is why they
 * compare against a count taken beforehand.
 */
#include "AppFolders.h"
#include "PageObjectDouble.h"
#include "SiteTestPages.h"
#include "Site.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

TEST(NewSite, HasTheDocumentDefaults)
{
    Site site;
    EXPECT_EQ(site.PageHome().Key(), "home");
    EXPECT_EQ(site.PageHome().Title(), "Home Page");
    EXPECT_TRUE(site.PageHome().Child());
    EXPECT_TRUE(site.PageHome().IsSingle());
    EXPECT_FALSE(site.PageHome().Hidden());
    EXPECT_EQ(site.PageHome().Site(), &site);
    EXPECT_TRUE(site.PageHome().Parent().isEmpty());
    EXPECT_EQ(site.PageHome().Index(), 0);
    EXPECT_EQ(site.PageHome().Rows(), 2);
    EXPECT_EQ(site.Pages().Count(), 0);

    EXPECT_EQ(site.ExportFolder(), QDir::homePath() + "/MioSito");
    EXPECT_EQ(site.GroupFolder(), QDir::homePath() + "/MioLavoro");
    EXPECT_TRUE(site.ReBuild());
    EXPECT_FALSE(site.BuildTest());
    EXPECT_EQ(site.MenuType(), 0);
    EXPECT_EQ(site.ContentWidth(), 0);
    EXPECT_EQ(site.MenuHWidth(), 0);
    EXPECT_EQ(site.MenuSpan(), 0);
    EXPECT_FALSE(site.FTPSavePassword());
    for (const QString &text : {site.Title(), site.AuthorName(), site.AuthorEmail(), site.Description(),
                                site.Keywords(), site.Note(), site.Icon(), site.ModelPath(), site.ModelColor(),
                                site.FTPAddress(), site.FTPLogin(), site.FTPPassword()})
        EXPECT_TRUE(text.isEmpty());
}

TEST(NewSite, HasNoRenderHostWithoutAMaker)
{
    Site site;
    EXPECT_EQ(site.RenderHost(), nullptr);
}

TEST(NewSite, MakesTheRenderHostOnFirstUseOnly)
{
    int made = 0;
    Site::setRenderHostMaker([&made](Site &) {
        ++made;
        // Any pointer stands for the host here; the deleter must not run on it.
        static int token;
        // The token's address only gives the pointer a distinct non-null value to compare and is
        // never dereferenced. The empty deleter matters because token is static storage, which
        // must not be deleted.
        return std::shared_ptr<RenderHost>(reinterpret_cast<RenderHost *>(&token), [](RenderHost *) {});
    });
    {
        Site site;
        EXPECT_EQ(made, 0) << "a site alone makes no render host";
        RenderHost *host = site.RenderHost();
        EXPECT_NE(host, nullptr);
        EXPECT_EQ(site.RenderHost(), host);
        EXPECT_EQ(made, 1);
    }
    // The maker holds a reference to the local made, so leaving it set would let a later site call
    // it after that variable is gone.
    Site::setRenderHostMaker(nullptr);
}

TEST(SiteEvents, BuildStatusReachesTheHandlerAtOnce)
{
    Site site;
    // Reporting with no handler set has to be harmless, and nothing is kept for later: the handler
    // set below sees only the two calls that follow it.
    site.BuildStatus("nobody listens", 10);

    std::vector<std::pair<QString, qint16>> seen;
    site.setBuildStatusHandler([&seen](const QString &message, qint16 percent) { seen.emplace_back(message, percent); });
    site.BuildStatus("Creazione pagine", 40);
    // The size is asserted right after each call, which shows delivery is synchronous and guards
    // the indexing below. An empty message with 0 percent still counts as an event.
    ASSERT_EQ(seen.size(), 1u);
    site.BuildStatus("", 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "Creazione pagine");
    EXPECT_EQ(seen[0].second, 40);
    EXPECT_TRUE(seen[1].first.isEmpty());
}

TEST(SiteStyles, AreReplaceableButNeverMissing)
{
    Site site;
    auto custom = std::make_unique<MenuButtonStyle>();
    custom->setCustom(true);
    site.setMenuMain(std::move(custom));
    EXPECT_TRUE(site.MenuMain().Custom());
    // A null style is refused by throwing, and the level style in place before the call survives
    // with its width of 120.
    EXPECT_THROW(site.setMenuLevel(nullptr), AppError);
    EXPECT_EQ(site.MenuLevel().Width(), 120);
}

class SiteReset : public testing::Test
{
protected:
    void fill(Site &site)
    {
        AddPage(site, "lv001", "menu", 0, "Level", false);
        Page &page = AddPage(site, "pg002", "lv001", 1, "Page");
        for (Page *owner : {&site.PageHome(), &page}) {
            for (const char *key : {"0_01", "1_01"}) {
                // The kind comes from the key's first digit, so "1_01" makes an object of kind 1.
                auto object = MakeObject(key[0] - '0', key, 0);
                // The back reference is set while object still owns the pointer, since the move
                // below leaves it empty.
                object->setPage(owner);
                owner->Objects().Add(std::move(object));
            }
        }
    }
    PageObjectDoubleKinds kinds;
};

TEST_F(SiteReset, BreaksEveryBackReferenceAndEmptiesThePages)
{
    Site site;
    fill(site);
    const int attachedBefore = PageObjectDouble::droppedStillAttached;
    site.Reset();
    EXPECT_EQ(PageObjectDouble::droppedStillAttached, attachedBefore) << "every object is detached first";
    EXPECT_EQ(site.Pages().Count(), 0);
    EXPECT_EQ(site.PageHome().Site(), nullptr);
    EXPECT_EQ(site.PageHome().Objects().Count(), 0);
    EXPECT_EQ(site.PageHome().Key(), "home") << "the home page itself stays";
    EXPECT_EQ(site.MenuLevel().Width(), 120) << "the styles stay";
}

TEST_F(SiteReset, LeavesNoObjectAlive)
{
    const int before = PageObjectDouble::live;
    {
        Site site;
        fill(site);
        // Two owners with two keys each give 4 objects; the level page gets none.
        EXPECT_EQ(PageObjectDouble::live, before + 4);
        site.Reset();
        EXPECT_EQ(PageObjectDouble::live, before);
    }
    {
        Site dropped;
        fill(dropped);
    }
    EXPECT_EQ(PageObjectDouble::live, before) << "dropping a site without Reset releases everything too";
}

} // namespace
