/*
 * Runs the site map editor against a small in-memory site. A list of entries becomes the site's
 * pages, the map's tree is filled from those pages, and the tests then select nodes and give
 * commands. Adding, moving, renaming and deleting first change the tree alone, and the host counts
 * the accepted edits. StorePanel then checks the tree and writes titles, parents, order and flags
 * back to the site, or refuses and leaves the site as it was. Results are read from an outline
 * such as A L(B C) D, from the prompter's recorded messages and from the stored pages.
 */
#include "PageMap.h"

#include "HTMLObject.h"
#include "MapTestHost.h"
#include "MapWalk.h"
#include "MenuButtonStyle.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "SiteTestPages.h"
#include "SubMenuStyle.h"
#include "UiTexts.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An entry of a test site, in map order: its Index is its place in the list.
struct Entry
{
    // The prefix decides the kind of entry that Fill makes: pg gives a page, anything else, here
    // lv, gives a level. The parent is the key of a level, or menu for the top level.
    const char *key;
    const char *parent;
    const char *title;
};

// home; A; level L holding B and C; D.
const std::vector<Entry> SmallSite{
    {"pg000", "menu", "A"}, {"lv001", "menu", "L"}, {"pg002", "lv001", "B"},
    {"pg003", "lv001", "C"}, {"pg004", "menu", "D"},
};

// Members are public so that the case tables can edit the map.
class PageMapTest : public ::testing::Test
{
public:
    // The body runs once all members exist, so the host can take the addresses of the site and the
    // map although the map itself is built from the host. The rebuild flag is cleared so that a
    // true value found later comes from what the test did.
    PageMapTest()
    {
        host.openSite = &site;
        host.map = &map;
        host.current = &site.PageHome();
        site.MenuMain().setReBuildBackImages(false);
    }

    // Runs before each test, so the registration is repeated many times in one process and has to
    // bear that.
    void SetUp() override { RegisterPageObjectKinds(); }

    // The site's pages from entries, then the map from the site.
    void Fill(const std::vector<Entry> &entries)
    {
        // Counts pages and levels together in list order. In SmallSite the level L gets 1 and its
        // page B gets 2.
        qint16 index = 0;
        for (const Entry &entry : entries) {
            const QString key = QString::fromLatin1(entry.key);
            // The last argument marks a page as opposed to a level. The prefix is compared without
            // regard to case because one case table uses PG000 as a page key.
            AddPage(site, key, QString::fromLatin1(entry.parent), index++, QString::fromUtf8(entry.title),
                    key.startsWith(QStringLiteral("pg"), Qt::CaseInsensitive));
        }
        // Needed for an empty list too, since this call builds the Home Page and Menu nodes that
        // the tests select.
        map.FillMapFromPages(site);
    }

    // The search runs at the time of the call. After a label edit the node has to be asked for by
    // its new title, and two nodes with one title can't be told apart this way; such tests use
    // keys.
    MapNode &Titled(const QString &title) { return NodeTitled(map, title); }
    MapNode &Titled(const char *title) { return Titled(QString::fromUtf8(title)); }
    void Select(const char *title) { map.Select(&Titled(title)); }
    QString MenuOutline() const { return Outline(*map.tree().Menu()); }
    Page &SitePage(const char *key) { return site.Pages().Item(QString::fromLatin1(key)); }
    // The keys of the site's entries in Index order.
    QStringList SiteOrder() const
    {
        // Reads the site and not the tree, so an edit of the map shows here after a store and not
        // before.
        QStringList keys;
        for (const Page *page : site.Pages().MapOrder())
            keys.append(page->Key());
        return keys;
    }
    QString LastMessage() const { return prompter.shown().isEmpty() ? QString() : prompter.shown().last().text; }

    // The order of these members matters. The prompter scope is built from the prompter and the
    // map from the host, so each must be declared after the object it is given; destruction then
    // runs the other way round.
    Site site;
    ScriptedPrompter prompter{Prompter::Answer::Yes};
    PrompterScope prompterScope{prompter};
    MapTestHost host;
    PageMap map{host};
};

// ------------------------------------------------------------- new nodes

struct FreeNumberCase
{
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // plain letters and digits.
    const char *name;
    std::vector<Entry> entries;
    const char *selected;
    const char *pageKey;
    const char *pageTitle;
    const char *levelKey;
};

class FreeNumberTest : public PageMapTest, public ::testing::WithParamInterface<FreeNumberCase>
{
};

// A key and its default title come from one number, with the title counting from 1. With pg000 and
// pg001 in use, the next page is pg002 and is called Pagina 3.
TEST_P(FreeNumberTest, NewKeysTakeTheSmallestNumberNotInUse)
{
    const FreeNumberCase &c = GetParam();
    Fill(c.entries);
    Select(c.selected);
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    EXPECT_EQ(map.Selected()->Key(), QString::fromLatin1(c.pageKey));
    EXPECT_EQ(map.Selected()->Text(), QString::fromLatin1(c.pageTitle));
    // The new page took the selection, so the case's own node is selected again before the level
    // is added.
    Select(c.selected);
    ASSERT_TRUE(map.AddMapLevel());
    EXPECT_EQ(map.Selected()->Key(), QString::fromLatin1(c.levelKey));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeNumberTest,
    ::testing::Values(
        FreeNumberCase{"NewProject", {}, "Menu", "pg000", "Pagina 1", "lv000"},
        FreeNumberCase{"NumbersInUseAreSkipped", {{"pg000", "menu", "A"}, {"pg001", "menu", "B"}}, "Menu", "pg002",
                       "Pagina 3", "lv000"},
        FreeNumberCase{"AGapIsReused", {{"pg000", "menu", "A"}, {"pg002", "menu", "B"}}, "A", "pg001", "Pagina 2",
                       "lv000"},
        FreeNumberCase{"LevelsAndPagesCountApart", {{"lv000", "menu", "L"}, {"pg000", "lv000", "A"}}, "L", "pg001",
                       "Pagina 2", "lv001"},
        FreeNumberCase{"CaseDoesNotCount", {{"PG000", "menu", "A"}, {"LV000", "menu", "L"}}, "Menu", "pg001",
                       "Pagina 2", "lv001"}),
    [](const ::testing::TestParamInfo<FreeNumberCase> &info) { return std::string(info.param.name); });

// Numbers are searched from 0 each time and not counted onwards. With pg000 deleted and pg001
// left, the next page is pg000 again, while its place is still at the end: Pagina 2, then Pagina
// 1.
TEST_F(PageMapTest, ADeletedPagesNumberIsTakenAgain)
{
    Fill({});
    Select("Menu");
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    Select("Menu");
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    EXPECT_EQ(MenuOutline(), QStringLiteral("Pagina 1 Pagina 2"));
    Select("Pagina 1");
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    Select("Menu");
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    EXPECT_EQ(map.Selected()->Key(), QStringLiteral("pg000"));
    EXPECT_EQ(MenuOutline(), QStringLiteral("Pagina 2 Pagina 1"));
}

// With a page selected, the new node becomes a sibling at the end of that page's level and not a
// child of the page. The numbers skip pg000 but find pg001 free, hence Pagina 2; no level uses
// lv000, hence Livello 1.
TEST_F(PageMapTest, ANewNodeGoesAtTheEndOfTheSelectedPagesLevel)
{
    Fill(SmallSite);
    Select("B");
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    Select("C");
    ASSERT_TRUE(map.AddMapLevel());
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B C Pagina 2 Livello 1()) D"));
    EXPECT_EQ(host.modified, 2);
    EXPECT_EQ(map.Selected()->Text(), QStringLiteral("Livello 1"));
}

// The limit depends on the level that would receive the new one. L3 is at depth three, so a level
// inside it would be at depth four. Selecting P gives the same refusal, because P's level is L3.
TEST_F(PageMapTest, UnderALevelAtDepthThreeAPageIsAllowedButNoLevel)
{
    Fill({{"lv000", "menu", "L1"}, {"lv001", "lv000", "L2"}, {"lv002", "lv001", "L3"}, {"pg003", "lv002", "P"}});
    Select("L3");
    EXPECT_FALSE(map.AddMapLevel());
    // Asserted and not merely expected, because first() on an empty list is not allowed.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageMap::TooManyLevelsText));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    Select("P");
    EXPECT_FALSE(map.AddMapLevel());
    EXPECT_EQ(MenuOutline(), QStringLiteral("L1(L2(L3(P)))"));
    EXPECT_EQ(host.modified, 0);

    Select("L3");
    EXPECT_TRUE(map.AddMapPage(PageMap::Paste::No));
    // L2 is at depth two, so one more level fits inside it. Its title is Livello 4 because lv000
    // to lv002 are taken.
    Select("L2");
    EXPECT_TRUE(map.AddMapLevel());
    EXPECT_EQ(MenuOutline(), QStringLiteral("L1(L2(L3(P Pagina 1) Livello 4()))"));
}

// ------------------------------------------------------------ node states

struct StatesCase
{
    // The struct has no name field, so these tests are reported by their place in the list.
    const char *node;
    PageMap::ControlStates states;
};

class NodeStatesTest : public PageMapTest, public ::testing::WithParamInterface<StatesCase>
{
};

// The flags are set on the pages after the first fill, so the map is filled a second time to bring
// them into the nodes. Up and down follow the place among siblings: A is first and can't go up, C
// is last and can't go down, and B is alone in L and can do neither.
TEST_P(NodeStatesTest, EachKindOfNodeAllowsItsCommands)
{
    Fill({{"pg000", "menu", "A"}, {"lv001", "menu", "L"}, {"pg002", "lv001", "B"}, {"pg003", "menu", "C"}});
    site.PageHome().setHidden(true);
    SitePage("pg003").setHidden(true);
    SitePage("pg003").setLocked(true);
    map.FillMapFromPages(site);
    EXPECT_EQ(PageMap::StatesFor(&Titled(GetParam().node)), GetParam().states);
}

//                                       level  page   up     down   del    rename lockOn hidOn  locked hidden
INSTANTIATE_TEST_SUITE_P(
    Kinds, NodeStatesTest,
    ::testing::Values(
        StatesCase{"Home Page", {false, false, false, false, false, true, false, true, false, true}},
        StatesCase{"Menu", {true, true, false, false, false, false, false, false, false, false}},
        StatesCase{"A", {true, true, false, true, true, true, true, true, false, false}},
        StatesCase{"L", {true, true, true, true, true, true, false, false, false, false}},
        StatesCase{"B", {true, true, false, false, true, true, true, true, false, false}},
        StatesCase{"C", {true, true, true, false, true, true, true, true, true, true}}));

// Fill is not called here, so the map has no selected node when the pop-up menu is asked for its
// states.
TEST_F(PageMapTest, NoNodeAllowsNothing)
{
    EXPECT_EQ(PageMap::StatesFor(nullptr), PageMap::ControlStates{});
    EXPECT_EQ(map.PopUpStates(), PageMap::MenuStates{});
}

// The first two values are true on a page alone. The third turns true once a page was copied, on a
// level and on the Menu but not on the Home Page. The fourth is true on A and L, the two nodes
// here that can be deleted.
TEST_F(PageMapTest, ThePopUpMenuCopiesPagesAndPastesOnceSomethingWasCopied)
{
    Fill(SmallSite);
    Select("A");
    EXPECT_EQ(map.PopUpStates(), (PageMap::MenuStates{true, true, false, true}));
    Select("L");
    EXPECT_EQ(map.PopUpStates(), (PageMap::MenuStates{false, false, false, true}));
    Select("A");
    ASSERT_TRUE(map.CopyPage());
    Select("L");
    EXPECT_EQ(map.PopUpStates(), (PageMap::MenuStates{false, false, true, true}));
    Select("Home Page");
    EXPECT_EQ(map.PopUpStates(), (PageMap::MenuStates{false, false, false, false}));
    Select("Menu");
    EXPECT_EQ(map.PopUpStates(), (PageMap::MenuStates{false, false, true, false}));
}

TEST_F(PageMapTest, TheCheckBoxesGiveTheNodesImage)
{
    Fill(SmallSite);
    Select("A");
    map.HiddenLockedClicked({.hidden = true, .locked = true});
    EXPECT_EQ(Titled("A").Image(), MapNodeImage::HiddenLock);
    map.HiddenLockedClicked({.hidden = false, .locked = true});
    EXPECT_EQ(Titled("A").Image(), MapNodeImage::Lock);
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    EXPECT_EQ(Titled("A").Image(), MapNodeImage::HiddenPage);
    // The Home Page can be hidden but not locked: asked for both, it gets the plain hidden image.
    // The click still counts as a change, which makes four.
    Select("Home Page");
    map.HiddenLockedClicked({.hidden = true, .locked = true});
    EXPECT_EQ(Titled("Home Page").Image(), MapNodeImage::HiddenHome);
    EXPECT_EQ(host.modified, 4);

    // The store takes each node's last state. A ended as hidden and unlocked, whatever it went
    // through before.
    ASSERT_TRUE(map.StorePanel());
    EXPECT_TRUE(site.PageHome().Hidden());
    EXPECT_TRUE(SitePage("pg000").Hidden());
    EXPECT_FALSE(SitePage("pg000").Locked());
}

// ---------------------------------------------------------------- deleting

TEST_F(PageMapTest, DeletingAsksForAPageAndForALevelAndNoKeepsTheMap)
{
    Fill(SmallSite);
    // Two answers for the two refused deletions. Once they are used up, the Yes given to the
    // prompter in the fixture answers the third question.
    prompter.script({Prompter::Answer::No, Prompter::Answer::No});
    Select("A");
    EXPECT_FALSE(map.DeleteMapNode(PageMap::Ask::Yes));
    Select("L");
    EXPECT_FALSE(map.DeleteMapNode(PageMap::Ask::Yes));
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, GetResText(PageMap::DeletePageText));
    EXPECT_EQ(prompter.shown()[1].text, GetResText(PageMap::DeleteLevelText));
    EXPECT_EQ(prompter.shown()[1].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.shown()[1].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B C) D"));
    EXPECT_EQ(host.modified, 0);

    // The refusal left L selected, so the same command can simply be repeated.
    EXPECT_TRUE(map.DeleteMapNode(PageMap::Ask::Yes));
    EXPECT_EQ(MenuOutline(), QStringLiteral("A D"));
    EXPECT_EQ(map.Selected(), &Titled("D")) << "the next sibling takes the selection";
    EXPECT_EQ(host.modified, 1);
}

// The current page is changed just when it lies in the deleted subtree. D stands beside L and
// stays current; B stands inside L, and losing it makes the Home Page current.
TEST_F(PageMapTest, DeletingTheLevelOfTheCurrentPageMakesTheHomePageCurrent)
{
    Fill(SmallSite);
    host.current = &SitePage("pg004");
    Select("L");
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    EXPECT_EQ(host.current, &SitePage("pg004")) << "D was not in the level";

    host.current = &SitePage("pg002");
    // Brings L back. The deletion changed the tree alone and nothing was stored, so the site still
    // has the level and its pages.
    map.FillMapFromPages(site);
    Select("L");
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    EXPECT_EQ(host.current, &site.PageHome());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// Both are refused even when no question is to be asked, so the refusal doesn't depend on an
// answer.
TEST_F(PageMapTest, NeitherTheHomePageNorTheMenuCanBeDeleted)
{
    Fill(SmallSite);
    for (const char *title : {"Home Page", "Menu"}) {
        Select(title);
        EXPECT_FALSE(map.DeleteMapNode(PageMap::Ask::No)) << title;
    }
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B C) D"));
}

// ------------------------------------------------------------------ moving

TEST_F(PageMapTest, UpAndDownMoveANodeWithItsSubtreeAndShowTheLevelOpen)
{
    Fill(SmallSite);
    // Closed beforehand, so that the open folder seen after the move is the work of MoveUp.
    map.SetExpanded(Titled("L"), PageMap::Folder::Closed);
    ASSERT_EQ(Titled("L").Image(), MapNodeImage::FolderClose);
    Select("L");
    ASSERT_TRUE(map.MoveUp());
    EXPECT_EQ(MenuOutline(), QStringLiteral("L(B C) A D"));
    EXPECT_EQ(map.Selected(), &Titled("L"));
    EXPECT_EQ(Titled("L").Image(), MapNodeImage::FolderOpen);
    EXPECT_EQ(Titled("L").Key(), QStringLiteral("lv001")) << "keys stay with their pages";
    // L is now first in the Menu, so the command is reported as unavailable and, when given all
    // the same, is refused without a change.
    EXPECT_FALSE(map.NodeClick().moveUp);
    EXPECT_FALSE(map.MoveUp());

    ASSERT_TRUE(map.MoveDown());
    ASSERT_TRUE(map.MoveDown());
    EXPECT_EQ(MenuOutline(), QStringLiteral("A D L(B C)"));
    EXPECT_FALSE(map.MoveDown());
    Select("C");
    ASSERT_TRUE(map.MoveUp());
    EXPECT_EQ(MenuOutline(), QStringLiteral("A D L(C B)"));
    // Four moves were accepted: L up once and down twice, and C up once. The two refused ones are
    // not counted.
    EXPECT_EQ(host.modified, 4);

    ASSERT_TRUE(map.StorePanel());
    // The subtree follows its level in the walk: after A and D comes L, then C and B in their new
    // order.
    EXPECT_EQ(SiteOrder(), QStringList({"pg000", "pg004", "lv001", "pg003", "pg002"}));
    EXPECT_EQ(SitePage("pg003").Parent(), QStringLiteral("lv001"));
}

struct DropCase
{
    const char *name;
    const char *dragged;   // keys
    const char *highlight; // "" for empty space
    const char *outline;   // after the drop
};

class DropTest : public PageMapTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DropTest, ADropMovesByWhatItLandsOn)
{
    const DropCase &c = GetParam();
    // A; level L holding B and level M (holding C); level AB holding a
    // second page titled D; D.
    Fill({{"pg000", "menu", "A"},
          {"lv001", "menu", "L"},
          {"pg002", "lv001", "B"},
          {"lv003", "lv001", "M"},
          {"pg004", "lv003", "C"},
          {"lv005", "menu", "AB"},
          {"pg006", "lv005", "D"},
          {"pg007", "menu", "D"}});
    const QString before = MenuOutline();
    // Nodes are found by key, since the map holds two pages titled D.
    MapNode *dragged = map.Find(QString::fromLatin1(c.dragged));
    MapNode *highlight = map.Find(QString::fromLatin1(c.highlight));
    ASSERT_NE(dragged, nullptr);
    // A case expects a move exactly when its outline differs from the starting one. A drop that is
    // accepted but leaves the outline unchanged therefore can't be described in this table.
    const bool moves = QString::fromLatin1(c.outline) != before;
    EXPECT_EQ(map.DropNode(*dragged, highlight), moves);
    EXPECT_EQ(MenuOutline(), QString::fromLatin1(c.outline));
    EXPECT_EQ(host.modified, moves ? 1 : 0);
    if (moves) {
        // This also tells apart what the outline can't: in AB(D D) it shows that the dragged page,
        // and not the one it landed on, is selected.
        EXPECT_EQ(map.Selected(), dragged);
    }
}

// Must match the outline of the entries filled in by the test, or the cases that expect no move
// would count as moves.
const char *const Unmoved = "A L(B M(C)) AB(D) D";

INSTANTIATE_TEST_SUITE_P(
    Rules, DropTest,
    ::testing::Values(
        DropCase{"OnAPageGoesJustAboveIt", "pg007", "pg002", "A L(D B M(C)) AB(D)"},
        DropCase{"OnALevelGoesToItsEnd", "pg000", "lv001", "L(B M(C) A) AB(D) D"},
        DropCase{"OnTheMenuGoesToItsEnd", "lv003", "menu", "A L(B) AB(D) D M(C)"},
        DropCase{"OnTheHomePageNothing", "pg000", "home", Unmoved},
        DropCase{"OnEmptySpaceNothing", "pg000", "", Unmoved},
        DropCase{"OnItselfNothing", "lv001", "lv001", Unmoved},
        DropCase{"IntoItsOwnSubtreeNothing", "lv001", "pg004", Unmoved},
        DropCase{"OnItsOwnChildLevelNothing", "lv001", "lv003", Unmoved},
        // Refused neither by equal titles nor by one path (Menu\A) being
        // the start of the other's (Menu\AB\D).
        DropCase{"BetweenPagesOfTheSameTitle", "pg007", "pg006", "A L(B M(C)) AB(D D)"},
        DropCase{"APathThatBeginsAnother", "pg000", "pg006", "L(B M(C)) AB(A D) D"}),
    [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

// Dragging is decided by the node itself, the icon by what lies under the pointer. The Menu is
// thus a good target although it can't be dragged, while the Home Page is neither.
TEST_F(PageMapTest, OnlyLevelsAndPagesCanBeDragged)
{
    Fill(SmallSite);
    EXPECT_FALSE(PageMap::CanDrag(&Titled("Home Page")));
    EXPECT_FALSE(PageMap::CanDrag(&Titled("Menu")));
    EXPECT_FALSE(PageMap::CanDrag(nullptr));
    EXPECT_TRUE(PageMap::CanDrag(&Titled("L")));
    EXPECT_TRUE(PageMap::CanDrag(&Titled("A")));
    EXPECT_FALSE(map.DropNode(Titled("Menu"), &Titled("A")));
    EXPECT_EQ(PageMap::DragIconFor(nullptr), PageMap::DragIcon::DragKO);
    EXPECT_EQ(PageMap::DragIconFor(&Titled("Home Page")), PageMap::DragIcon::DragKO);
    EXPECT_EQ(PageMap::DragIconFor(&Titled("Menu")), PageMap::DragIcon::DragOK);
}

// ------------------------------------------------------------- clipboard

TEST_F(PageMapTest, CopyAndPasteMakeADeepCopyUnderANewKey)
{
    // The copied page gets rows, an object and both flags, so that the test can tell what a paste
    // takes over (rows and objects) from what it resets (hidden and locked). B can be hidden
    // without the store being refused because C stays visible in L.
    Fill(SmallSite);
    Page &source = SitePage("pg002");
    source.setRows(3);
    source.setHidden(true);
    source.setLocked(true);
    auto object = std::make_unique<HTMLObject>();
    object->setKey(QStringLiteral("7_01"));
    object->setText(QStringLiteral("<b>ciao</b>"));
    object->setPage(&source);
    source.Objects().Add(std::move(object));
    // The flags were set directly on the page. Without a new fill the node would still hold the
    // old ones, and the store done by the copy would use those.
    map.FillMapFromPages(site);

    Select("B");
    ASSERT_TRUE(map.CopyPage());
    EXPECT_EQ(host.stores, 1) << "the copy is taken from the stored map";
    // Changes the original after the copy. The pasted object must still have the old text, which
    // shows that the clipboard holds its own objects.
    static_cast<HTMLObject &>(source.Objects().Item(QStringLiteral("7_01"))).setText(QStringLiteral("dopo"));
    Select("Menu");
    ASSERT_TRUE(map.PastePage());
    EXPECT_EQ(host.stores, 2);
    EXPECT_EQ(map.Selected()->Key(), QStringLiteral("pg001"));
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B C) D B"));
    ASSERT_TRUE(site.Pages().ItemExist(QStringLiteral("pg001"))) << "a pasted page joins the site at once";
    Page &pasted = SitePage("pg001");
    EXPECT_EQ(pasted.Site(), &site);
    EXPECT_EQ(pasted.Rows(), 3);
    ASSERT_EQ(pasted.Objects().Count(), 1);
    const auto &copied = static_cast<const HTMLObject &>(pasted.Objects().Item(QStringLiteral("7_01")));
    EXPECT_EQ(copied.Text(), QStringLiteral("<b>ciao</b>"));
    // An object points at its page, so a copy must point at the pasted page and not at the one it
    // was copied from.
    EXPECT_EQ(copied.Page(), &pasted);

    Select("A");
    ASSERT_TRUE(map.PastePage());
    // pg001 went to the first paste and pg002 to pg004 are in use. The key lv001 belongs to a
    // level and doesn't count.
    EXPECT_EQ(map.Selected()->Key(), QStringLiteral("pg005")) << "each paste takes a new key";
    ASSERT_TRUE(map.StorePanel());
    // The reference was taken before the second paste and the store, so this relies on a store
    // keeping the page object of an entry that stays in the map.
    EXPECT_FALSE(pasted.Hidden());
    EXPECT_FALSE(pasted.Locked());
    EXPECT_EQ(pasted.Parent(), QStringLiteral("menu"));
}

// The cut page is also the current one, so the cut must make the Home Page current as well. What
// comes back is a copy with its own key, not the old page put back in place.
TEST_F(PageMapTest, CutDeletesWithoutAskingAndPasteBringsThePageBack)
{
    Fill(SmallSite);
    Page &source = SitePage("pg003");
    auto object = std::make_unique<HTMLObject>();
    object->setKey(QStringLiteral("7_01"));
    object->setText(QStringLiteral("testo"));
    object->setPage(&source);
    source.Objects().Add(std::move(object));
    host.current = &source;

    Select("C");
    ASSERT_TRUE(map.CutPage());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B) D"));
    EXPECT_EQ(host.current, &site.PageHome());
    ASSERT_NE(map.PageClipboard(), nullptr);
    // The page in the clipboard belongs to no site until it is pasted.
    EXPECT_EQ(map.PageClipboard()->Site(), nullptr);

    Select("Menu");
    ASSERT_TRUE(map.PastePage());
    EXPECT_EQ(MenuOutline(), QStringLiteral("A L(B) D C"));
    // pg001 is the smallest free number, so the page doesn't return as pg003.
    EXPECT_EQ(map.Selected()->Key(), QStringLiteral("pg001"));
    ASSERT_TRUE(map.StorePanel());
    // The page that source refers to is gone by now, so the reference must not be used from here
    // on.
    EXPECT_FALSE(site.Pages().ItemExist(QStringLiteral("pg003"))) << "the cut page left at the paste's store";
    const auto &back = static_cast<const HTMLObject &>(SitePage("pg001").Objects().Item(QStringLiteral("7_01")));
    EXPECT_EQ(back.Text(), QStringLiteral("testo"));
}

// The level Vuoto is empty, which makes the store refuse. Copy and cut both store first, so they
// end there: nothing reaches the clipboard and the cut removes nothing.
TEST_F(PageMapTest, ARefusedStoreStopsTheClipboardCommands)
{
    Fill({{"lv000", "menu", "Vuoto"}, {"pg001", "menu", "A"}});
    Select("A");
    EXPECT_FALSE(map.CopyPage());
    EXPECT_EQ(map.PageClipboard(), nullptr);
    EXPECT_EQ(map.Selected(), &Titled("Vuoto"));
    // The refused store moved the selection to the level at fault, so A has to be selected again.
    Select("A");
    EXPECT_FALSE(map.CutPage());
    EXPECT_EQ(MenuOutline(), QStringLiteral("Vuoto() A"));
}

// ----------------------------------------------------------------- storing

TEST_F(PageMapTest, TheStoreNumbersTheEntriesInWalkOrder)
{
    Fill({});
    Select("Menu");
    // Each new node becomes the selected one. That is why the label edits can use Selected(), and
    // why L lands beside A in the Menu while B and C land inside L.
    map.AddMapPage(PageMap::Paste::No);
    map.AfterLabelEdit(*map.Selected(), QStringLiteral("A"));
    map.AddMapLevel();
    map.AfterLabelEdit(*map.Selected(), QStringLiteral("L"));
    map.AddMapPage(PageMap::Paste::No);
    map.AfterLabelEdit(*map.Selected(), QStringLiteral("B"));
    map.AddMapPage(PageMap::Paste::No);
    map.AfterLabelEdit(*map.Selected(), QStringLiteral("C"));
    Select("Menu");
    map.AddMapPage(PageMap::Paste::No);
    map.AfterLabelEdit(*map.Selected(), QStringLiteral("D"));
    ASSERT_TRUE(map.StorePanel());

    struct Expected
    {
        const char *title;
        qint16 index;
        const char *parent;
        bool child;
    };
    const std::vector<Expected> expected{
        {"A", 0, "menu", true}, {"L", 1, "menu", false}, {"B", 2, "lv000", true},
        {"C", 3, "lv000", true}, {"D", 4, "menu", true},
    };
    ASSERT_EQ(site.Pages().Count(), 5);
    for (const Expected &entry : expected) {
        // The page is found through the node's key, so this also checks that the node and its
        // entry share one key.
        const Page &page = site.Pages().Item(Titled(entry.title).Key());
        EXPECT_EQ(page.Index(), entry.index) << entry.title;
        EXPECT_EQ(page.Parent(), QString::fromLatin1(entry.parent)) << entry.title;
        EXPECT_EQ(page.Child(), entry.child) << entry.title;
        EXPECT_EQ(page.Title(), QString::fromLatin1(entry.title));
        EXPECT_EQ(page.Site(), &site);
    }
}

TEST_F(PageMapTest, ANewProjectStoresNoEntryAndItsHomePageAsEdited)
{
    Fill({});
    EXPECT_EQ(Titled("Home Page").Image(), MapNodeImage::Home);
    EXPECT_EQ(Titled("Menu").Children().size(), 0u);
    EXPECT_EQ(map.Selected(), &Titled("Menu"));
    Select("Home Page");
    map.AfterLabelEdit(Titled("Home Page"), QStringLiteral("Benvenuti"));
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    // A Menu without any children passes the store, unlike an empty level further down or a Menu
    // whose pages are all hidden.
    ASSERT_TRUE(map.StorePanel());
    // The Home Page is not one of the site's entries, so it is stored while the count stays at 0.
    EXPECT_EQ(site.Pages().Count(), 0);
    EXPECT_EQ(site.PageHome().Title(), QStringLiteral("Benvenuti"));
    EXPECT_TRUE(site.PageHome().Hidden());
}

TEST_F(PageMapTest, EntriesWithoutANodeLeaveTheSiteWithTheirObjects)
{
    Fill(SmallSite);
    // Gives B an object, so that the store has to remove a page that is not empty.
    auto object = std::make_unique<HTMLObject>();
    object->setKey(QStringLiteral("7_01"));
    object->setPage(&SitePage("pg002"));
    SitePage("pg002").Objects().Add(std::move(object));
    Select("L");
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    EXPECT_EQ(site.Pages().Count(), 5) << "the site follows only at the store";
    ASSERT_TRUE(map.StorePanel());
    EXPECT_EQ(SiteOrder(), QStringList({"pg000", "pg004"}));
    // The remaining entries are numbered without gaps: D had Index 4 and now follows A directly.
    EXPECT_EQ(SitePage("pg004").Index(), 1);

    for (const char *title : {"A", "D"}) {
        Select(title);
        ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    }
    ASSERT_TRUE(map.StorePanel());
    EXPECT_EQ(site.Pages().Count(), 0);
    EXPECT_EQ(site.PageHome().Title(), QStringLiteral("Home Page"));
}

// Between the deletion and the store, the site's old page and the map's new node share the key
// pg000. The store must not take the new node for the old page, or the rows and the object would
// live on in it.
TEST_F(PageMapTest, ANewPageUnderADeletedPagesKeyStartsEmpty)
{
    Fill(SmallSite);
    Page &old = SitePage("pg000");
    old.setRows(5);
    auto object = std::make_unique<HTMLObject>();
    object->setKey(QStringLiteral("7_01"));
    object->setPage(&old);
    old.Objects().Add(std::move(object));
    Select("A");
    ASSERT_TRUE(map.DeleteMapNode(PageMap::Ask::No));
    Select("Menu");
    ASSERT_TRUE(map.AddMapPage(PageMap::Paste::No));
    ASSERT_EQ(map.Selected()->Key(), QStringLiteral("pg000"));
    ASSERT_TRUE(map.StorePanel());
    // Looked up again, because the reference to the old page must not be used after the store has
    // replaced it.
    const Page &fresh = SitePage("pg000");
    EXPECT_EQ(fresh.Objects().Count(), 0);
    EXPECT_EQ(fresh.Rows(), 2);
    EXPECT_EQ(fresh.Title(), QStringLiteral("Pagina 1"));
    // The new page stands at the end of the Menu, after L, B, C and D with 0 to 3.
    EXPECT_EQ(fresh.Index(), 4);
}

struct IsSingleCase
{
    const char *name;
    std::vector<MapNodeImage> children; // of one level
    bool single;
};

// Needs no site and no host: the computation is static and looks at the tree alone.
class IsSingleTest : public ::testing::TestWithParam<IsSingleCase>
{
};

// In a level, the answer is yes when no child from the second one on is visible, and all children
// get the same answer. A hidden page followed by a visible one therefore gives no, although just
// one page can be seen.
TEST_P(IsSingleTest, TheSiblingsAfterTheFirstDecide)
{
    MapTree tree;
    MapNode &menu = tree.AddRoot(QStringLiteral("menu"), QStringLiteral("Menu"), MapNodeImage::FolderOpen);
    // Number 900 keeps these keys apart from those of the children, which count from 0.
    MapNode &top = tree.AddChild(menu, QStringLiteral("pg900"), QStringLiteral("T"), MapNodeImage::HiddenPage);
    MapNode &level = tree.AddChild(menu, QStringLiteral("lv900"), QStringLiteral("L"), MapNodeImage::FolderOpen);
    int number = 0;
    for (const MapNodeImage image : GetParam().children)
        tree.AddChild(level, MapTree::KeyFor(QStringLiteral("pg"), number++), QStringLiteral("x"), image);
    // A page directly under the Menu counts as single, whatever stands beside it.
    EXPECT_TRUE(PageMap::ComputeIsSingle(top));
    for (const auto &child : level.Children())
        EXPECT_EQ(PageMap::ComputeIsSingle(*child), GetParam().single) << child->Key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsSingleTest,
    ::testing::Values(
        IsSingleCase{"OnePage", {MapNodeImage::Page}, true},
        IsSingleCase{"TwoVisiblePages", {MapNodeImage::Page, MapNodeImage::Lock}, false},
        IsSingleCase{"VisibleThenHidden", {MapNodeImage::Page, MapNodeImage::HiddenPage, MapNodeImage::HiddenLock}, true},
        IsSingleCase{"FirstChildHiddenIsNotLookedAt", {MapNodeImage::HiddenPage, MapNodeImage::Page}, false},
        IsSingleCase{"ALevelCountsAsVisible", {MapNodeImage::Page, MapNodeImage::FolderClose}, false}),
    [](const ::testing::TestParamInfo<IsSingleCase> &info) { return std::string(info.param.name); });

TEST_F(PageMapTest, AChangeOfIsSingleRebuildsThePageWhenTheSubMenuIsOn)
{
    Fill(SmallSite);
    ASSERT_TRUE(map.StorePanel());
    EXPECT_FALSE(SitePage("pg002").IsSingle());
    EXPECT_TRUE(SitePage("pg000").IsSingle());

    Select("C");
    // Hiding C leaves B with no visible sibling after the first child, so B becomes single.
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    ASSERT_TRUE(map.StorePanel());
    EXPECT_TRUE(SitePage("pg002").IsSingle());
    EXPECT_FALSE(SitePage("pg002").ReBuild()) << "without the sub-menu the page looks the same";

    site.MenuSub().setEnabled(true);
    // C is still selected after the store. Showing it again turns the value back, and with the
    // sub-menu on, both pages of L must be rebuilt; A's value didn't change, so A is left alone.
    map.HiddenLockedClicked({.hidden = false, .locked = false});
    ASSERT_TRUE(map.StorePanel());
    EXPECT_FALSE(SitePage("pg002").IsSingle());
    EXPECT_TRUE(SitePage("pg002").ReBuild());
    EXPECT_TRUE(SitePage("pg003").ReBuild());
    EXPECT_FALSE(SitePage("pg000").ReBuild());
}

struct NoVisiblePageCase
{
    const char *name;
    std::vector<Entry> entries;
    // Titles of the nodes to hide in the map before the store.
    std::vector<const char *> hidden;
    const char *selected;
    // The titles from the Menu down to the refused level, as they open the message.
    const char *path;
};

class NoVisiblePageTest : public PageMapTest, public ::testing::WithParamInterface<NoVisiblePageCase>
{
};

TEST_P(NoVisiblePageTest, ALevelWithoutAVisiblePageRefusesTheStore)
{
    const NoVisiblePageCase &c = GetParam();
    Fill(c.entries);
    for (const char *title : c.hidden) {
        Select(title);
        map.HiddenLockedClicked({.hidden = true, .locked = false});
    }
    // Puts the selection away from the levels, so that the store has to move it to the one it
    // refuses.
    Select("Menu");
    const QStringList before = SiteOrder();
    const QString homeTitle = site.PageHome().Title();
    // An edit that a successful store would write. It must stay out of the site when the store is
    // refused, even though the Home Page itself has nothing wrong.
    map.AfterLabelEdit(Titled("Home Page"), QStringLiteral("Nuovo titolo"));

    EXPECT_FALSE(map.StorePanel());
    EXPECT_EQ(map.Selected(), &Titled(c.selected));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text,
              QString::fromUtf8(c.path) + QStringLiteral("\r\r") + GetResText(PageMap::NoVisiblePageText));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(SiteOrder(), before);
    EXPECT_EQ(site.PageHome().Title(), homeTitle) << "nothing is written before the checks passed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoVisiblePageTest,
    ::testing::Values(
        NoVisiblePageCase{"AnEmptyLevel", {{"pg000", "menu", "A"}, {"lv001", "menu", "L"}}, {}, "L", "Menu\\L"},
        NoVisiblePageCase{"ALevelOfHiddenPages",
                          {{"lv000", "menu", "L"}, {"pg001", "lv000", "B"}, {"pg002", "lv000", "C"}},
                          {"B", "C"},
                          "L",
                          "Menu\\L"},
        NoVisiblePageCase{"ATopLevelOfHiddenPages", {{"pg000", "menu", "A"}}, {"A"}, "Menu", "Menu"},
        NoVisiblePageCase{"AnEmptyLevelInsideAShownOne",
                          {{"lv000", "menu", "L"}, {"pg001", "lv000", "B"}, {"lv002", "lv000", "M"}},
                          {},
                          "M",
                          "Menu\\L\\M"}),
    [](const ::testing::TestParamInfo<NoVisiblePageCase> &info) { return std::string(info.param.name); });

// L has no page of its own, but B inside M is enough for both levels to pass.
TEST_F(PageMapTest, ALevelHoldingOnlyALevelWithAPageIsShown)
{
    Fill({{"lv000", "menu", "L"}, {"lv001", "lv000", "M"}, {"pg002", "lv001", "B"}});
    EXPECT_TRUE(map.StorePanel());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A drop doesn't check the depth, so L4 can be put inside L3 and end at depth four; the store is
// where this is caught. P and Q are visible pages, so the check for levels without one has nothing
// to report here.
TEST_F(PageMapTest, ALevelAtDepthFourRefusesTheStore)
{
    Fill({{"lv000", "menu", "L1"},
          {"lv001", "lv000", "L2"},
          {"lv002", "lv001", "L3"},
          {"pg003", "lv002", "P"},
          {"lv004", "menu", "L4"},
          {"pg005", "lv004", "Q"}});
    ASSERT_TRUE(map.DropNode(Titled("L4"), &Titled("L3")));
    // Hides the fault from view, so that the test can see the store open the way to it.
    map.SetExpanded(Titled("L1"), PageMap::Folder::Closed);
    const QStringList before = SiteOrder();
    EXPECT_FALSE(map.StorePanel());
    EXPECT_EQ(map.Selected(), &Titled("L4"));
    EXPECT_TRUE(Titled("L1").Expanded()) << "the offending node is made visible";
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageMap::TooManyLevelsText));
    EXPECT_EQ(SiteOrder(), before);
}

struct BackImagesCase
{
    const char *name;
    // A plain function pointer: the lambdas in the table capture nothing and get the fixture as
    // their argument.
    void (*edit)(PageMapTest &test);
    bool rebuild;
};

class BackImagesTest : public PageMapTest, public ::testing::WithParamInterface<BackImagesCase>
{
};

TEST_P(BackImagesTest, TheMenuButtonsAreDrawnAgainWhenTheTopLevelChanges)
{
    Fill(SmallSite);
    ASSERT_TRUE(map.StorePanel());
    // The first store may have set the flag. Cleared here, it tells just what the edit and the
    // second store did.
    site.MenuMain().setReBuildBackImages(false);
    GetParam().edit(*this);
    ASSERT_TRUE(map.StorePanel());
    EXPECT_EQ(site.MenuMain().ReBuildBackImages(), GetParam().rebuild);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackImagesTest,
    ::testing::Values(
        BackImagesCase{"NothingChanged", [](PageMapTest &) {}, false},
        BackImagesCase{"ATopLevelTitle",
                       [](PageMapTest &t) { t.map.AfterLabelEdit(t.Titled("D"), QStringLiteral("E")); }, true},
        BackImagesCase{"ATitleInsideALevel",
                       [](PageMapTest &t) { t.map.AfterLabelEdit(t.Titled("B"), QStringLiteral("E")); }, false},
        BackImagesCase{"TheTopLevelsOrder",
                       [](PageMapTest &t) {
                           t.Select("D");
                           t.map.MoveUp();
                       },
                       true},
        BackImagesCase{"ATopLevelEntryHidden",
                       [](PageMapTest &t) {
                           t.Select("D");
                           t.map.HiddenLockedClicked({.hidden = true, .locked = false});
                       },
                       true},
        BackImagesCase{"APageAddedInsideAnEarlierLevel",
                       [](PageMapTest &t) {
                           // The change is inside L, yet it reaches the top level: the new page
                           // takes Index 4 after C and pushes D from 4 to 5. A new title for B
                           // moves nothing and so needs no redraw.
                           t.Select("B");
                           t.map.AddMapPage(PageMap::Paste::No);
                       },
                       true},
        BackImagesCase{"TheLastTopLevelEntryDeleted",
                       [](PageMapTest &t) {
                           // No remaining entry gets another Index or title here, so comparing
                           // just those that are left would miss the change.
                           t.Select("D");
                           t.map.DeleteMapNode(PageMap::Ask::No);
                       },
                       true},
        BackImagesCase{"TheHomePageRenamed",
                       [](PageMapTest &t) { t.map.AfterLabelEdit(t.Titled("Home Page"), QStringLiteral("Inizio")); },
                       true}),
    [](const ::testing::TestParamInfo<BackImagesCase> &info) { return std::string(info.param.name); });

TEST_F(PageMapTest, NextAndBackOnTheGridFollowTheStoredMap)
{
    Fill(SmallSite);
    Select("D");
    // The map becomes A D L(B C), and after the drop on C it is D L(B A C). Leaving out the level
    // gives the expected walk D, B, A, C.
    map.MoveUp();
    Select("A");
    ASSERT_TRUE(map.DropNode(Titled("A"), &Titled("C")));
    ASSERT_TRUE(map.StorePanel());

    QStringList walked;
    for (const MapNode *node : map.tree().WalkOrder()) {
        if (node->IsPage())
            walked.append(node->Text());
    }
    EXPECT_EQ(walked, QStringList({"D", "B", "A", "C"}));
    QStringList next;
    for (Page *page = &site.PageHome();;) {
        // At the last page the next page is that page itself, which is what ends the loop.
        Page &after = MapWalk::GetNextMapPage(site, page);
        if (&after == page)
            break;
        next.append(after.Title());
        page = &after;
    }
    EXPECT_EQ(next, walked);
    QStringList back;
    // Starts at C, the last page of the walk, and stops at the Home Page, which is not added.
    // Prepending turns the backward walk into forward order for the comparison.
    for (Page *page = &SitePage("pg003"); page != &site.PageHome(); page = &MapWalk::GetPrevMapPage(site, page))
        back.prepend(page->Title());
    EXPECT_EQ(back, walked);
}

// ------------------------------------------------------------ labels, open

TEST_F(PageMapTest, ALabelTakesAnyTextTheProjectFileCanHold)
{
    Fill(SmallSite);
    EXPECT_TRUE(map.AfterLabelEdit(Titled("A"), QStringLiteral("Caffè & \"più\" <b>")));
    EXPECT_TRUE(map.AfterLabelEdit(Titled("B"), QString()));
    // B has no title left to search for, so it is reached as the first child of L.
    EXPECT_EQ(Titled("L").Children().front()->Text(), QString()) << "an empty label stays empty";
    EXPECT_EQ(host.modified, 2);

    EXPECT_FALSE(map.AfterLabelEdit(Titled("C"), QStringLiteral("Ω e ✓")));
    ASSERT_EQ(prompter.shown().size(), 1);
    // The message lists just the characters that can't be stored, in the order they occur; the
    // space and the e between them are left out.
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageMap::UnencodableTitleText, QStringLiteral("Ω✓")));
    EXPECT_EQ(map.Find(QStringLiteral("pg003"))->Text(), QStringLiteral("C")) << "the node keeps its text";
    EXPECT_EQ(host.modified, 2);

    EXPECT_FALSE(PageMap::CanEditLabel(Titled("Menu")));
    EXPECT_FALSE(map.AfterLabelEdit(Titled("Menu"), QStringLiteral("Altro")));
    EXPECT_TRUE(PageMap::CanEditLabel(Titled("Home Page")));
}

// The page opens after a store, so the grid shows the new title. Levels and the Menu don't open,
// and are turned away before any store is made.
TEST_F(PageMapTest, ADoubleClickOpensAPageOnTheGridAfterTheStore)
{
    Fill(SmallSite);
    EXPECT_FALSE(map.DoubleClick(Titled("L")));
    EXPECT_FALSE(map.DoubleClick(Titled("Menu")));
    EXPECT_EQ(host.stores, 0);

    map.AfterLabelEdit(Titled("C"), QStringLiteral("Listino"));
    EXPECT_TRUE(map.DoubleClick(Titled("Listino")));
    EXPECT_EQ(host.current, &SitePage("pg003"));
    EXPECT_EQ(host.current->Title(), QStringLiteral("Listino"));
    EXPECT_EQ(host.gridShown, 1);
    EXPECT_TRUE(map.DoubleClick(Titled("Home Page")));
    EXPECT_EQ(host.current, &site.PageHome());

    Select("B");
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    Select("Listino");
    map.HiddenLockedClicked({.hidden = true, .locked = false});
    // Both pages of L are hidden now, so the store is refused. Neither the grid nor the current
    // page changes, although A itself could be opened.
    EXPECT_FALSE(map.DoubleClick(Titled("A")));
    EXPECT_EQ(host.gridShown, 2);
    EXPECT_EQ(host.current, &site.PageHome());
}

TEST_F(PageMapTest, ADamagedPageListStillShowsEveryEntry)
{
    // Index 2 twice, a parent that does not exist, a page as parent, a page
    // listed before its level.
    const std::vector<std::tuple<const char *, const char *, qint16, const char *>> entries{
        {"lv000", "menu", 0, "L"},  {"pg001", "lv000", 2, "A"}, {"pg002", "lv000", 2, "B"},
        {"pg003", "lv999", 5, "C"}, {"pg004", "pg001", 6, "D"}, {"pg005", "lv006", 7, "E"},
        {"lv006", "menu", 8, "M"},
    };
    for (const auto &[key, parent, index, title] : entries) {
        const QString k = QString::fromLatin1(key);
        AddPage(site, k, QString::fromLatin1(parent), index, QString::fromLatin1(title), k.startsWith(u'p'));
    }
    map.FillMapFromPages(site);
    // A and B share an Index and keep their listed order. C, D and E have no usable parent at the
    // moment they are placed, so they go to the Menu, and M is left empty.
    EXPECT_EQ(MenuOutline(), QStringLiteral("L(A B) C D E M()"));
    Select("M");
    // An empty M would make the store refuse, so E is put where its parent key had pointed.
    ASSERT_TRUE(map.DropNode(Titled("E"), &Titled("M")));
    ASSERT_TRUE(map.StorePanel());
    // The store writes clean numbers from the tree: M now comes before E, its page.
    EXPECT_EQ(SiteOrder(), QStringList({"lv000", "pg001", "pg002", "pg003", "pg004", "lv006", "pg005"}));
}

} // namespace
