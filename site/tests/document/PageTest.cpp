/*
 * Checks the title path, file extension, default values and copying of pages. The path tests put
 * pages into a real site and read paths that are found by following parent keys through that
 * site's pages. The copy tests fill a source page with values unlike a new page's, copy it into a
 * bare page, and tell apart what is carried over, what is reset and what is made anew.
 */
#include "PageObjectDouble.h"
#include "SiteTestPages.h"
#include "Page.h"
#include "Site.h"

#include <gtest/gtest.h>

namespace {

// About (lv001) > Company (lv002) > News (pg003); Contacts (pg004) at the top.
class TitlePath : public testing::Test
{
protected:
    void SetUp() override
    {
        AddPage(site, "lv001", "menu", 0, "About", false);
        AddPage(site, "lv002", "lv001", 1, "Company", false);
        AddPage(site, "pg003", "lv002", 2, "News");
        AddPage(site, "pg004", "menu", 3, "Contacts");
    }
    Page &page(const char *key) { return site.Pages().Item(key); }
    Site site;
};

TEST_F(TitlePath, NestedPageShowsItsAncestorsOutermostFirst)
{
    EXPECT_EQ(page("pg003").GetFullPath(" > ", false), "About > Company");
    EXPECT_EQ(page("pg003").GetFullPath("\\", true), "About\\Company\\News");
}

TEST_F(TitlePath, TopLevelEntryHasNoAncestors)
{
    EXPECT_EQ(page("pg004").GetFullPath(" > ", false), "");
    EXPECT_EQ(page("pg004").GetFullPath(" > ", true), "Contacts");
    EXPECT_EQ(page("lv001").GetFullPath(" > ", true), "About");
}

TEST_F(TitlePath, HomePageGivesItsOwnTitleAlone)
{
    EXPECT_EQ(site.PageHome().GetFullPath(" > ", false), "");
    EXPECT_EQ(site.PageHome().GetFullPath("\\", true), "Home Page");
}

TEST_F(TitlePath, MissingParentEndsThePath)
{
    // Neither lv099 nor lv098 is ever added. pg005 therefore has no ancestor to show, while pg006
    // finds lv007, takes its title and stops at the next missing parent.
    AddPage(site, "pg005", "lv099", 4, "Orphan");
    AddPage(site, "pg006", "lv007", 5, "Under a lost level");
    AddPage(site, "lv007", "lv098", 6, "Lost level", false);
    EXPECT_EQ(page("pg005").GetFullPath(" > ", true), "Orphan");
    EXPECT_EQ(page("pg006").GetFullPath(" > ", true), "Lost level > Under a lost level");
}

TEST_F(TitlePath, CycleEndsAfterAsManyStepsAsThereArePages)
{
    // lv010 and lv011 name each other as parent, as a damaged file might.
    AddPage(site, "lv010", "lv011", 4, "A", false);
    AddPage(site, "lv011", "lv010", 5, "B", false);
    AddPage(site, "pg012", "lv010", 6, "Page");
    const QString path = page("pg012").GetFullPath("/", false);
    // The titles hold no slash, so separators plus one is the number of titles. The walk from
    // pg012 goes lv010, lv011, lv010 and so on until the page count stops it; ancestors go in
    // front, so the nearest two read B/A at the end.
    EXPECT_EQ(path.count('/') + 1, site.Pages().Count());
    EXPECT_TRUE(path.endsWith("B/A")) << path.toStdString();
}

TEST_F(TitlePath, ParentKeysCompareExactly)
{
    // A lookup that ignored case would find lv001 here and give About.
    AddPage(site, "pg005", "LV001", 4, "Odd case");
    EXPECT_EQ(page("pg005").GetFullPath(" > ", false), "");
}

TEST(PageExtension, LockedPagesArePhpOutsideTestBuilds)
{
    Site site;
    Page &locked = AddPage(site, "pg001", "menu", 0, "Reserved");
    locked.setLocked(true);
    Page &open = AddPage(site, "pg002", "menu", 1, "Open");

    EXPECT_EQ(locked.GetExt(), "php");
    EXPECT_EQ(open.GetExt(), "html");
    site.setBuildTest(true);
    // The extension is worked out at each call: the same locked page goes from php to html once
    // the site is marked as a test build.
    EXPECT_EQ(locked.GetExt(), "html");
    EXPECT_EQ(open.GetExt(), "html");
}

TEST(NewPage, HasATwoByTwoGridAndNoSite)
{
    Page page;
    EXPECT_EQ(page.Rows(), 2);
    EXPECT_EQ(page.Cols(), 2);
    EXPECT_EQ(page.Site(), nullptr);
    EXPECT_EQ(page.Objects().Count(), 0);
    EXPECT_EQ(page.Effect().Index(), 0);
    EXPECT_FALSE(page.Child());
    EXPECT_FALSE(page.ReBuild());
}

class PageCopy : public testing::Test
{
protected:
    void SetUp() override
    {
        source = &AddPage(site, "pg001", "lv009", 7, "Products");
        source->setHidden(true);
        source->setIsSingle(true);
        source->setLocked(true);
        source->setRows(3);
        source->setCols(4);
        source->Effect().setIndex(7);
        source->Effect().setTime(4);
        source->setReBuild(false);
        source->setToDelete(true);
        source->setScrollValue(120);
        for (auto [kind, key] : {std::pair{ObjKind::Text, "0_01"}, {ObjKind::Image, "1_01"}, {ObjKind::Form, "8_02"}}) {
            auto object = MakeObject(kind, key, 0);
            object->setPage(source);
            source->Objects().Add(std::move(object));
        }
    }
    // Declared before the site, so it is built first and destroyed after the site and its pages.
    PageObjectDoubleKinds kinds;
    Site site;
    Page *source = nullptr;
};

TEST_F(PageCopy, CopiesFieldsAndEffectAndMarksTheCopyForRebuild)
{
    Page copy;
    copy.CopyProperties(*source);
    EXPECT_EQ(copy.Site(), &site);
    EXPECT_EQ(copy.Key(), "pg001");
    EXPECT_EQ(copy.Parent(), "lv009");
    EXPECT_EQ(copy.Index(), 7);
    EXPECT_EQ(copy.Title(), "Products");
    EXPECT_TRUE(copy.Child());
    EXPECT_TRUE(copy.Hidden());
    EXPECT_TRUE(copy.IsSingle());
    EXPECT_TRUE(copy.Locked());
    EXPECT_EQ(copy.Rows(), 3);
    EXPECT_EQ(copy.Cols(), 4);
    EXPECT_EQ(copy.Effect().Index(), 7);
    EXPECT_EQ(copy.Effect().Time(), 4);
    // From here the copy must differ from its source, which has no rebuild pending, a deletion
    // mark and a scroll value of 120.
    EXPECT_TRUE(copy.ReBuild());
    EXPECT_FALSE(copy.ToDelete());
    EXPECT_EQ(copy.ScrollValue(), 0);

    copy.Effect().setIndex(1);
    EXPECT_EQ(source->Effect().Index(), 7) << "the effect is a copy of its own";
}

TEST_F(PageCopy, ObjectsAreNewCopiesOnTheCopy)
{
    Page copy;
    copy.CopyProperties(*source);
    ASSERT_EQ(copy.Objects().Count(), 3);
    // Item counts from 1 when given a number, and the copy must keep the source's order.
    int position = 1;
    for (const PageObject &original : source->Objects()) {
        const PageObject &object = copy.Objects().Item(position++);
        EXPECT_NE(&object, &original);
        EXPECT_EQ(object.Key(), original.Key());
        EXPECT_EQ(object.ObjType(), original.ObjType());
        EXPECT_EQ(object.Page(), &copy);
        EXPECT_TRUE(object.ReBuild());
        // The cast relies on the registered makers producing doubles; the content shows that data
        // belonging to the kind itself is copied too.
        EXPECT_EQ(static_cast<const PageObjectDouble &>(object).content, "content of " + original.Key());
    }
    EXPECT_TRUE(copy.Objects().ItemExist("8_02"));
}

TEST_F(PageCopy, CopyOntoItselfFailsAsADuplicateWithoutHarm)
{
    // The objects' keys are already in the collection they would be added to, so the copy throws,
    // and the count shows that nothing was added or lost.
    EXPECT_THROW(source->CopyProperties(*source), AppError);
    EXPECT_EQ(source->Objects().Count(), 3);
}

TEST_F(PageCopy, KindNobodyMakesFailsTheCopy)
{
    // Without a maker for images the copy of 1_01 cannot be created, and the whole copy throws
    // instead of leaving that object out.
    RegisterPageObjectKind(ObjKind::Image, nullptr);
    Page copy;
    EXPECT_THROW(copy.CopyProperties(*source), AppError);
}

} // namespace
