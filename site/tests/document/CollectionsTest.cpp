/*
 * Pins down the rules of the keyed collections Pages and PageObjects. Add takes ownership of an
 * element and Remove hands it back; refused calls raise an AppError whose number errorOf extracts:
 * 457 for a key in use, 5 for an absent key or a null element, 9 for a position out of range. A
 * table runs single calls against the same three pages, and separate tests cover look-ups by Index
 * and Parent, the walk to the next visible page, creation of objects by registered kind, and
 * reading them back from bytes.
 */
#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "PageObjectDouble.h"
#include "SiteTestPages.h"
#include "PageObjects.h"
#include "Pages.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// The error number a call fails with; 0 when it does not fail.
int errorOf(const std::function<void()> &call)
{
    // Only AppError is turned into a number; another kind of exception passes through and fails
    // the test.
    try {
        call();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

// One call on the three pages of the fixture, with the error it must raise and the count it must
// leave. A refused call leaves 3, so a failure may not change the collection halfway.
struct CollectionCase
{
    // Used as the suffix of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    const char *name;
    std::function<void(Pages &)> call;
    int error;
    qint32 countAfter;
};

class PagesCollection : public testing::TestWithParam<CollectionCase>
{
protected:
    void SetUp() override
    {
        // Positions follow the order of adding and start at 1, while the Index given here starts
        // at 0: pg001 is at position 1 with Index 0.
        pages.Add(MakePage(nullptr, "pg001", "menu", 0, "One"));
        pages.Add(MakePage(nullptr, "lv002", "menu", 1, "Two", false));
        pages.Add(MakePage(nullptr, "pg003", "lv002", 2, "Three"));
    }
    Pages pages;
};

TEST_P(PagesCollection, FollowsTheKeyedCollectionRules)
{
    const CollectionCase &c = GetParam();
    // Some calls hold expectations of their own. These record a failure without throwing an
    // AppError, so they do not disturb the number compared here.
    EXPECT_EQ(errorOf([&] { c.call(pages); }), c.error);
    EXPECT_EQ(pages.Count(), c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PagesCollection,
    testing::Values(
        CollectionCase{"AddNewKey", [](Pages &p) { p.Add(MakePage(nullptr, "pg004", "menu", 3, "Four")); }, 0, 4},
        CollectionCase{"AddDuplicateKeyInOtherCase",
                       [](Pages &p) { p.Add(MakePage(nullptr, "PG001", "menu", 3, "Again")); }, 457, 3},
        CollectionCase{"AddNothing", [](Pages &p) { p.Add(nullptr); }, 5, 3},
        CollectionCase{"ItemByKeyInOtherCase",
                       [](Pages &p) { EXPECT_EQ(p.Item("Lv002").Title(), "Two"); }, 0, 3},
        CollectionCase{"ItemOfAbsentKey", [](Pages &p) { p.Item("pg999"); }, 5, 3},
        CollectionCase{"ItemAtPositionsFromOne",
                       [](Pages &p) {
                           EXPECT_EQ(p.Item(1).Key(), "pg001");
                           EXPECT_EQ(p.Item(3).Key(), "pg003");
                       },
                       0, 3},
        CollectionCase{"ItemAtPositionZero", [](Pages &p) { p.Item(0); }, 9, 3},
        CollectionCase{"ItemPastTheEnd", [](Pages &p) { p.Item(4); }, 9, 3},
        CollectionCase{"RemoveByKeyHandsThePageBack",
                       [](Pages &p) { EXPECT_EQ(p.Remove("PG003")->Title(), "Three"); }, 0, 2},
        CollectionCase{"RemoveByPositionKeepsTheOrder",
                       [](Pages &p) {
                           p.Remove(1);
                           // The later pages move up: lv002 was at position 2 and is now at 1.
                           EXPECT_EQ(p.Item(1).Key(), "lv002");
                       },
                       0, 2},
        CollectionCase{"RemoveAbsentKey", [](Pages &p) { p.Remove("pg999"); }, 5, 3},
        CollectionCase{"RemoveOutsidePositions", [](Pages &p) { p.Remove(-1); }, 9, 3},
        CollectionCase{"ItemExistNeverFails",
                       [](Pages &p) {
                           EXPECT_TRUE(p.ItemExist("PG001"));
                           EXPECT_FALSE(p.ItemExist("pg999"));
                           EXPECT_FALSE(p.ItemExist(""));
                       },
                       0, 3}),
    [](const testing::TestParamInfo<CollectionCase> &info) { return info.param.name; });

TEST(PagesCollection, KeepsTheKeyItWasAddedUnder)
{
    Pages pages;
    pages.Add(MakePage(nullptr, "pg001", "menu", 0, "One"));
    // setKey changes only the page. The collection goes on finding it under the key from Add, so
    // the page's Key and its key in the collection may differ.
    pages.Item(1).setKey("pg777");
    EXPECT_TRUE(pages.ItemExist("pg001"));
    EXPECT_FALSE(pages.ItemExist("pg777"));
}

TEST(PagesCollection, RefusedPageStaysWithTheCaller)
{
    Pages pages;
    pages.Add(MakePage(nullptr, "pg001", "menu", 0, "One"));
    auto again = MakePage(nullptr, "pg001", "menu", 1, "Again");
    // std::move alone empties nothing. The page stays with the caller only if Add takes its
    // argument by reference and refuses before moving from it; taken by value, the pointer would
    // be null here.
    EXPECT_THROW(pages.Add(std::move(again)), AppError);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Title(), "Again");
}

TEST(PagesCollection, EnumerationWalksInOrderOfAdding)
{
    Pages pages;
    // The keys are out of alphabetical order and share Index 0, so neither of the two explains the
    // order expected below.
    for (const char *key : {"pg009", "lv001", "pg005"})
        pages.Add(MakePage(nullptr, key, "menu", 0, key));
    QStringList keys;
    for (const Page &page : pages)
        keys << page.Key();
    EXPECT_EQ(keys, QStringList({"pg009", "lv001", "pg005"}));
}

TEST(PagesCollection, GetItemByIndexGivesTheFirstMatch)
{
    Pages pages;
    pages.Add(MakePage(nullptr, "pg001", "menu", 4, "First"));
    pages.Add(MakePage(nullptr, "pg002", "menu", 4, "Second"));
    // Index need not be unique: the page added first answers. An Index nobody has gives null
    // instead of an error.
    ASSERT_NE(pages.GetItemByIndex(4), nullptr);
    EXPECT_EQ(pages.GetItemByIndex(4)->Key(), "pg001");
    EXPECT_EQ(pages.GetItemByIndex(5), nullptr);
}

// The pointers are borrowed from the collection and must not be null.
QStringList keysOf(const QList<Page *> &pages)
{
    QStringList keys;
    for (const Page *page : pages)
        keys << page->Key();
    return keys;
}

TEST(PagesCollection, TreeLookUpsFollowEveryChangeOfThePages)
{
    Pages pages;
    pages.Add(MakePage(nullptr, "lv001", "menu", 0, "Level", false));
    pages.Add(MakePage(nullptr, "pg002", "lv001", 2, "B"));
    pages.Add(MakePage(nullptr, "pg003", "lv001", 1, "A"));
    pages.Add(MakePage(nullptr, "pg004", "menu", 7, "Out of the map"));
    // With four pages the map covers Index 0 to 3. pg004 has Index 7 and is left out until its
    // Index becomes 3 below.
    EXPECT_EQ(keysOf(pages.MapOrder()), QStringList({"lv001", "pg003", "pg002"})) << "by Index, up to Count - 1";
    EXPECT_EQ(keysOf(pages.EntriesUnder("lv001")), QStringList({"pg003", "pg002"}));
    EXPECT_EQ(pages.FindByExactKey("pg003")->Title(), "A");

    // Each change made after adding shows in the next look-up.
    pages.Item("pg004").setIndex(3);
    pages.Item("pg002").setParent("menu");
    // Item still needs the key from Add, whereas FindByExactKey goes by the key the page has now:
    // pg003 stops matching and pg033 starts to.
    pages.Item("pg003").setKey("pg033");
    EXPECT_EQ(keysOf(pages.MapOrder()), QStringList({"lv001", "pg033", "pg002", "pg004"}));
    // pg002 kept its Index 2 when its parent changed, so it falls between lv001 at 0 and pg004 at
    // 3.
    EXPECT_EQ(keysOf(pages.EntriesUnder("menu")), QStringList({"lv001", "pg002", "pg004"}));
    EXPECT_EQ(pages.FindByExactKey("pg003"), nullptr);
    EXPECT_EQ(pages.FindByExactKey("pg033")->Title(), "A");
    EXPECT_EQ(pages.GetItemByIndex(3)->Key(), "pg004");

    // Removing a level leaves its children in place: pg033 still names lv001 as its parent and is
    // still found under it. Holding the result keeps the page alive for the change made to it
    // below.
    std::unique_ptr<Page> removed = pages.Remove("lv001");
    EXPECT_EQ(pages.GetItemByIndex(0), nullptr);
    EXPECT_TRUE(pages.EntriesUnder("lv001").contains(pages.FindByExactKey("pg033")))
        << "the collection keeps each page under the key it was added with";
    removed->setIndex(1); // no longer the collection's business
    // The removed page now has Index 1 as well, but the look-up must answer with the page still in
    // the collection.
    EXPECT_EQ(pages.GetItemByIndex(1)->Key(), "pg033");
    EXPECT_TRUE(pages.EntriesUnder("nowhere").isEmpty());
}

// The tree: 0 lv001 (level) > 1 pg002 (hidden) > 2 pg003; 3 pg004; 4 lv005
// (level) > 5 lv006 (level, hidden); nothing at 6.
class NextVisiblePage : public testing::Test
{
protected:
    void SetUp() override
    {
        pages.Add(MakePage(nullptr, "lv001", "menu", 0, "Level", false));
        pages.Add(MakePage(nullptr, "pg002", "lv001", 1, "Hidden", true, true));
        pages.Add(MakePage(nullptr, "pg003", "lv001", 2, "Visible"));
        pages.Add(MakePage(nullptr, "pg004", "menu", 3, "Top"));
        pages.Add(MakePage(nullptr, "lv005", "menu", 4, "Empty level", false));
        pages.Add(MakePage(nullptr, "lv006", "lv005", 5, "Hidden level", false, true));
    }
    QString nextVisible(qint16 index) const
    {
        const Page *page = pages.GetNextItem(index, true, false);
        return page ? page->Key() : QStringLiteral("none");
    }
    Pages pages;
};

TEST_F(NextVisiblePage, WalksPastLevelsAndHiddenPages)
{
    EXPECT_EQ(nextVisible(3), "pg004") << "a visible page answers for itself";
    EXPECT_EQ(nextVisible(0), "pg003") << "a level, then a hidden page, then the visible page";
    // Index 4 is a level, 5 a hidden level and 6 is free, so the walk finds nothing to return.
    EXPECT_EQ(nextVisible(4), "none") << "the walk ends at the first index nobody has";
    EXPECT_EQ(nextVisible(6), "none");
    // The largest qint16, from which one step up would overflow; no page has it, so the answer is
    // null.
    EXPECT_EQ(nextVisible(32767), "none");
    ASSERT_NE(pages.GetNextItem(4, false, true), nullptr);
    // With the flags the other way round, the walk from lv005 passes over lv005 itself and stops
    // at lv006, although that is a hidden level.
    EXPECT_EQ(pages.GetNextItem(4, false, true)->Key(), "lv006");
}

TEST(PageObjectsCollection, GetItemByIndexSkipsUnfilledObjects)
{
    PageObjects objects;
    objects.Add(MakeObject(ObjKind::Text, "0_01", 3, false));
    objects.Add(MakeObject(ObjKind::Image, "1_01", 3, true));
    objects.Add(MakeObject(ObjKind::Table, "4_01", 3, true));
    ASSERT_NE(objects.GetItemByIndex(3), nullptr);
    // Three objects share Index 3. The first is unfilled and passed over, and of the two filled
    // ones the one added first answers.
    EXPECT_EQ(objects.GetItemByIndex(3)->Key(), "1_01");
    objects.Add(MakeObject(ObjKind::Text, "0_02", 5, false));
    // The unfilled object is the only one at 5, and it is not used as a fallback.
    EXPECT_EQ(objects.GetItemByIndex(5), nullptr);
}

TEST(PageObjectsCollection, SharesTheCollectionRules)
{
    PageObjects objects;
    objects.Add(MakeObject(ObjKind::Text, "0_01", 0));
    EXPECT_EQ(errorOf([&] { objects.Add(MakeObject(ObjKind::Image, "0_01", 1)); }), 457);
    EXPECT_EQ(errorOf([&] { objects.Item("0_02"); }), 5);
    EXPECT_EQ(errorOf([&] { objects.Remove(2); }), 9);
    EXPECT_EQ(objects.Count(), 1);
}

TEST(PageObjectsCollection, CreateNewMakesTheRegisteredKindsOnly)
{
    // Registers the doubles for as long as it lives. The next test has none and expects null even
    // for Text.
    PageObjectDoubleKinds kinds;
    for (qint32 kind = 0; kind < ObjKind::Count; ++kind) {
        auto object = PageObjects::CreateNew(kind);
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_EQ(object->ObjType(), kind);
        // A new object starts blank: no page, no key, and marked for building.
        EXPECT_EQ(object->Page(), nullptr);
        EXPECT_TRUE(object->Key().isEmpty());
        EXPECT_TRUE(object->ReBuild());
    }
    EXPECT_EQ(PageObjects::CreateNew(-1), nullptr);
    // Every kind below ObjKind::Count was made above, so 9 lies outside the range. Such numbers
    // give null, while registering one raises an error.
    EXPECT_EQ(PageObjects::CreateNew(9), nullptr);
}

TEST(PageObjectsCollection, CreateNewOfAKindNobodyRegisteredGivesNone)
{
    EXPECT_EQ(PageObjects::CreateNew(ObjKind::Text), nullptr);
    EXPECT_THROW(RegisterPageObjectKind(9, [] { return std::make_unique<PageObjectDouble>(9); }), AppError);
}

// A project whose page holds two slide shows (an older one, or one made by
// hand) opens with both: each builds under names of its own.
TEST(PageObjectsCollection, ReadingKeepsTwoSlideShowsOnOnePage)
{
    // MakeObject does without registered kinds, as the tests above show; reading needs them to
    // make each object from its stored kind.
    PageObjectDoubleKinds kinds;
    PageObjects written;
    written.Add(MakeObject(ObjKind::SlideShow, "6_00", 0));
    written.Add(MakeObject(ObjKind::Text, "0_00", 1));
    written.Add(MakeObject(ObjKind::SlideShow, "6_01", 2));
    ByteWriter file;
    written.PutInFile(file);
    ByteReader reader(file.bytes());
    PageObjects read;
    EXPECT_EQ(errorOf([&] { read.GetFromFile(reader, nullptr); }), 0);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Item(1).Key(), "6_00");
    EXPECT_EQ(read.Item(3).Key(), "6_01");
    EXPECT_EQ(read.Item(3).ObjType(), ObjKind::SlideShow);
}

TEST(PageObjectsCollection, ResetDetachesAndDropsEveryObject)
{
    // Compared with the count at the start instead of zero, so doubles alive elsewhere do not
    // matter.
    const int before = PageObjectDouble::live;
    Page page;
    for (const char *key : {"0_01", "1_01", "2_01"}) {
        // The first character of the key gives the kind: "2_01" makes an object of kind 2.
        auto object = MakeObject(key[0] - '0', key, 0);
        object->setPage(&page);
        page.Objects().Add(std::move(object));
    }
    // A key changed after adding must not keep the object from being dropped.
    page.Objects().Item(2).setKey("1_99");
    page.Objects().Reset();
    EXPECT_EQ(page.Objects().Count(), 0);
    // An empty collection alone would not show that the objects were destroyed; the count of live
    // doubles does.
    EXPECT_EQ(PageObjectDouble::live, before);
}

} // namespace
