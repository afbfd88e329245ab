/*
 * Turns a site's page list into an editable tree and the tree back into the list. FillMapFromPages
 * builds the tree, the commands change it around the selected node and report each change to the
 * host, and StorePanel checks it and rewrites the list. Hidden and protected are kept only in a
 * node's picture, and the store reads them back from there. The clipboard and drag commands rest
 * on the same few helpers, AddNewNode, MoveMapNode and PlaceMovedNodes, which also keep the
 * selection on a node that is in the tree.
 */
#include "PageMap.h"

#include "Cp1252.h"
#include "ErrorLog.h"
#include "MenuButtonStyle.h"
#include "Page.h"
#include "PageMapHost.h"
#include "Pages.h"
#include "Prompter.h"
#include "Site.h"
#include "SubMenuStyle.h"
#include "UiTexts.h"

#include <QStringList>
#include <algorithm>

namespace {

// What the main menu shows of one entry, for telling whether its button
// pictures must be drawn again.
struct MainMenuEntry
{
    QString key;
    QString title;
    qint16 index = 0;
    bool hidden = false;
    bool child = false;

    // Compares every field, so a field added to the struct joins the decision about the button
    // pictures without further work.
    bool operator==(const MainMenuEntry &) const = default;
};

MainMenuEntry entryOf(const Page &page)
{
    // Values go to the fields by position. Key and title are both strings, so swapping those
    // fields in the struct would compile and mix them up.
    return {page.Key(), page.Title(), page.Index(), page.Hidden(), page.Child()};
}

// The home page, then the top level in map order.
QList<MainMenuEntry> MainMenuEntries(const Site &site)
{
    QList<MainMenuEntry> entries{entryOf(site.PageHome())};
    for (const Page *page : site.Pages().EntriesUnder(Page::TopLevelKey))
        entries.append(entryOf(*page));
    return entries;
}

// Takes a page out of the site for good: its objects leave it, it leaves the site.
void Detach(Page &page)
{
    page.Objects().Reset();
    page.setSite(nullptr);
}

} // namespace

PageMap::PageMap(PageMapHost &host)
    : m_host(host)
{
}

PageMap::~PageMap()
{
    // The clipboard page belongs to no site's list, so the map alone must take it apart before the
    // pointer frees it.
    if (m_pageClipboard)
        Detach(*m_pageClipboard);
}

// ------------------------------------------------------------ node states

PageMap::ControlStates PageMap::StatesFor(const MapNode *node)
{
    ControlStates states;
    if (node == nullptr)
        return states;
    const MapNode::Kind kind = node->kind();
    const bool home = kind == MapNode::Kind::Home;
    const bool menu = kind == MapNode::Kind::Menu;
    // A page allows adding too, although it holds no children: ParentOfNewNode then puts the new
    // node beside it, under the same parent.
    states.addLevel = !home;
    states.addPage = !home;
    // Moving stays among the children of one parent: the first child cannot go up, and the last
    // cannot go down, even if a neighbouring level could take it.
    states.moveUp = !home && !menu && node->PreviousSibling() != nullptr;
    states.moveDown = !home && !menu && node->NextSibling() != nullptr;
    states.remove = !home && !menu;
    states.rename = !menu;
    states.lockedEnabled = kind == MapNode::Kind::Page;
    states.hiddenEnabled = kind == MapNode::Kind::Page || home;
    // Read from the picture, since the node has no separate flags. Whoever changes the picture of
    // a page changes what the next store writes.
    states.locked = MapImages::IsLocked(node->Image());
    states.hidden = MapImages::IsHidden(node->Image());
    return states;
}

PageMap::MenuStates PageMap::PopUpStates() const
{
    MenuStates states;
    if (m_selected == nullptr)
        return states;
    states.cut = m_selected->IsPage();
    states.copy = m_selected->IsPage();
    // The home page is left out because ParentOfNewNode finds no parent for it. The menu, a level
    // or a page will do.
    states.paste = m_selected->kind() != MapNode::Kind::Home && m_pageClipboard != nullptr;
    states.remove = NodeClick().remove;
    return states;
}

// ------------------------------------------------------------------ filling

void PageMap::FillMapFromPages(Site &site)
{
    m_tree.Clear();
    // The selection points into the tree just cleared, so it must not outlive it.
    m_selected = nullptr;
    m_moveBuffer.reset();
    m_tree.AddRoot(Page::HomeKey, site.PageHome().Title(), MapImages::ForHome(site.PageHome().Hidden()));
    MapNode &menu = m_tree.AddRoot(Page::TopLevelKey, GetResText(MenuText), MapNodeImage::FolderOpen);
    // A damaged list (indexes missing or repeated, a parent after its page, a
    // parent that is no level) still shows every entry: in index order, each
    // under its level when that is already on the map, else on the top level.
    QList<Page *> entries;
    for (Page &page : site.Pages())
        entries.append(&page);
    // Only the pointers are sorted; the site's list keeps its order. Equal indexes stay in list
    // order: pages with indexes 2, 0, 2 are taken as second, first, third.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Page *one, const Page *other) { return one->Index() < other->Index(); });
    for (const Page *page : std::as_const(entries)) {
        // Finds the parent only if it was added earlier in this loop. StorePagesFromMap numbers a
        // level before its children, so a list it wrote always passes here.
        MapNode *parent = m_tree.Find(page->Parent());
        if (parent == nullptr || (parent != &menu && !parent->IsLevel()))
            parent = &menu;
        m_tree.AddChild(*parent, page->Key(), page->Title(), MapImages::ForPage(*page));
    }
    m_selected = &menu;
}

// ------------------------------------------------------------------ storing

bool PageMap::StorePanel()
{
    Site *site = m_host.site();
    MapNode *home = m_tree.Home();
    MapNode *menu = m_tree.Menu();
    // Without a site or a filled map there is nothing to store. That counts as success, so the
    // user may leave the panel.
    if (site == nullptr || home == nullptr || menu == nullptr)
        return true;
    // Both checks run before the site is touched, so a refusal leaves the page list as it was. The
    // second is skipped when the first refuses, so only one message appears.
    if (RefuseLevelsWithoutPages() || RefuseTooDeepLevels())
        return false;

    // Taken as values before titles and indexes are rewritten below, or there would be nothing old
    // to compare with.
    const QList<MainMenuEntry> before = MainMenuEntries(*site);
    // Marks every page first. StorePagesFromMap clears the mark on each page that still has a
    // node, and DropPageList removes those left marked.
    for (Page &page : site->Pages())
        page.setToDelete(true);
    site->PageHome().setHidden(MapImages::IsHidden(home->Image()));
    site->PageHome().setTitle(home->Text());

    std::vector<std::unique_ptr<Page>> dropped;
    // A key that a new node took over still names the page of a node deleted
    // since the last store: that page goes, so that the new entry does not
    // inherit its objects.
    for (const MapNode *node : m_tree.WalkOrder()) {
        if (node->NewEntry() && site->Pages().ItemExist(node->Key()))
            dropped.push_back(site->Pages().Remove(node->Key()));
    }
    qint16 index = 0;
    for (const auto &child : menu->Children())
        StorePagesFromMap(*child, index, *site);
    DropPageList(*site, dropped);

    // Indexes count in the comparison. With level A at 0, its page B at 1 and page D at 2, a new
    // page under A moves D to 3, and the pictures are due again although no title changed.
    if (MainMenuEntries(*site) != before)
        site->MenuMain().setReBuildBackImages(true);
    // From now on the nodes' pages are in the list. A flag left set would make the next store
    // remove the node's own page as a leftover.
    for (MapNode *node : m_tree.InAddedOrder())
        node->setNewEntry(false);
    return true;
}

bool PageMap::RefuseLevelsWithoutPages()
{
    const MapNode *menu = m_tree.Menu();
    // An empty menu is accepted here; HasNoVisiblePage would name the menu itself as offending.
    if (menu->Children().empty())
        return false;
    MapNode *offending = HasNoVisiblePage(*menu);
    if (offending == nullptr)
        return false;
    m_selected = offending;
    Prompter::current().warn(offending->FullPath(PathSeparator) + QStringLiteral("\r\r")
                             + GetResText(NoVisiblePageText));
    return true;
}

// Needed at the store because DropNode moves whole branches without counting depth: a level
// holding another, dropped on a level at depth 3, puts them at 4 and 5.
bool PageMap::RefuseTooDeepLevels()
{
    QList<MapNode *> nodes = m_tree.InAddedOrder();
    nodes.removeFirst(); // the home page
    for (MapNode *node : std::as_const(nodes)) {
        // A page is judged by its parent's depth, not its own. Pages in a level at depth 3 pass
        // although they lie at 4; a level at 4 is refused.
        const MapNode *tested = node->IsPage() ? node->Parent() : node;
        if (tested != nullptr && tested->Depth() > MaxLevelDepth) {
            m_selected = node;
            MakeVisible(*node);
            Prompter::current().warn(GetResText(TooManyLevelsText));
            return true;
        }
    }
    return false;
}

// Walks the branch parent first and numbers as it goes, with one counter shared through the
// reference. Level A with pages B and C, followed by page D, gives A 0, B 1, C 2, D 3. Levels
// become entries of the page list as well.
void PageMap::StorePagesFromMap(const MapNode &node, qint16 &index, Site &site)
{
    const bool isSingle = ComputeIsSingle(node);
    Page *page = nullptr;
    if (site.Pages().ItemExist(node.Key())) {
        page = &site.Pages().Item(node.Key());
        // Must be compared before setIsSingle below overwrites the old value. A page already in
        // the list is updated in place, so whatever it holds beyond these fields stays.
        if (page->IsSingle() != isSingle && site.MenuSub().Enabled())
            page->setReBuild(true);
    } else {
        auto made = std::make_unique<Page>();
        made->setSite(&site);
        made->setKey(node.Key());
        // The plain pointer is taken before the move, which leaves made empty.
        page = made.get();
        site.Pages().Add(std::move(made));
    }
    page->setTitle(node.Text());
    // The walk starts at the menu's children, so each node here has a parent.
    page->setParent(node.Parent()->Key());
    page->setIndex(index);
    page->setChild(node.IsPage());
    page->setHidden(MapImages::IsHidden(node.Image()));
    page->setLocked(MapImages::IsLocked(node.Image()));
    page->setIsSingle(isSingle);
    page->setToDelete(false);
    ++index;
    for (const auto &child : node.Children())
        StorePagesFromMap(*child, index, site);
}

// Removes the pages still marked and frees them together with those StorePanel had already put in
// dropped.
void PageMap::DropPageList(Site &site, std::vector<std::unique_ptr<Page>> &dropped)
{
    // Taken out only after the walk over the list, which must not change under it.
    QList<const Page *> gone;
    for (const Page &page : site.Pages()) {
        if (page.ToDelete())
            gone.append(&page);
    }
    // While the pages are still in the site, so that their places can be named.
    site.NotePagesDeleted(gone);
    // Remove gets its own copy of the key, not a string that may belong to the page being taken
    // out.
    for (const Page *page : std::as_const(gone))
        dropped.push_back(site.Pages().Remove(QString(page->Key())));
    for (const std::unique_ptr<Page> &page : dropped) {
        // The host must let go of the page before it is freed at the end, or it would keep a
        // pointer to a dead page.
        if (page.get() == m_host.CurrentPage())
            m_host.setCurrentPage(&site.PageHome());
        Detach(*page);
    }
    dropped.clear();
}

bool PageMap::ComputeIsSingle(const MapNode &node)
{
    const MapNode *parent = node.Parent();
    if (parent == nullptr || parent->kind() == MapNode::Kind::Menu)
        return true;
    const auto &siblings = parent->Children();
    // The node itself is among the siblings, so it counts unless it is the first. A visible page
    // followed by two hidden ones gives true; a visible page or any level from the second place on
    // gives false. An only child gives true.
    for (std::size_t i = 1; i < siblings.size(); ++i) {
        const MapNode &sibling = *siblings[i];
        if (!sibling.IsPage() || !MapImages::IsHidden(sibling.Image()))
            return false;
    }
    return true;
}

// Goes into each child level before judging parent, so an inner level without a visible page is
// reported rather than the one around it. A level with no children, or with hidden pages only, is
// returned itself.
MapNode *PageMap::HasNoVisiblePage(const MapNode &parent)
{
    bool visible = false;
    for (const auto &child : parent.Children()) {
        if (child->IsLevel()) {
            if (MapNode *offending = HasNoVisiblePage(*child))
                return offending;
            // The child level has passed its own test, so it holds a visible page somewhere and
            // parent shows something too.
            visible = true;
        } else if (!MapImages::IsHidden(child->Image())) {
            visible = true;
        }
    }
    // The caller selects the node and so needs it changeable, although this search changes
    // nothing.
    return visible ? nullptr : const_cast<MapNode *>(&parent);
}

// ------------------------------------------------------------ new nodes

MapNode *PageMap::ParentOfNewNode() const
{
    if (m_selected == nullptr || m_selected->kind() == MapNode::Kind::Home)
        return nullptr;
    // A page cannot hold nodes, so its own parent takes the new one.
    return m_selected->IsPage() ? m_selected->Parent() : m_selected;
}

MapNode &PageMap::AddNewNode(MapNode &parent, const QString &key, const QString &title, MapNodeImage image)
{
    MapNode &node = m_tree.AddChild(parent, key, title, image);
    MakeVisible(node);
    m_selected = &node;
    m_host.SetModified();
    return node;
}

// Opens the folders above the node, up to the root, but leaves the node alone. Only levels and the
// menu have children, so no page's hidden or protected picture is overwritten.
void PageMap::MakeVisible(MapNode &node)
{
    for (MapNode *up = node.Parent(); up != nullptr; up = up->Parent())
        up->setImage(MapNodeImage::FolderOpen);
}

QStringList PageMap::NamedPageKeys() const
{
    // A key a link still names, its page deleted, stays off new entries: the
    // link would lead to the new page and the build would no longer warn.
    // The links of the page clipboard come back with each paste.
    QStringList keys;
    if (const Site *site = m_host.site())
        keys = site->NamedPageKeys();
    if (m_pageClipboard)
        keys += m_pageClipboard->NamedPageKeys();
    return keys;
}

bool PageMap::AddMapPage(Paste paste)
{
    MapNode *parent = ParentOfNewNode();
    Site *site = m_host.site();
    // All conditions are tested before the tree is changed, so a refusal leaves no half-made
    // entry.
    if (parent == nullptr || site == nullptr || (paste == Paste::FromClipboard && !m_pageClipboard))
        return false;
    const int number = m_tree.FreeNumber(PagePrefix, NamedPageKeys());
    const QString key = MapTree::KeyFor(PagePrefix, number);
    std::unique_ptr<Page> pasted;
    if (paste == Paste::FromClipboard) {
        // The copy is made before the node is added: if it fails, the error is logged and the map
        // stays as it was.
        try {
            pasted = std::make_unique<Page>();
            pasted->CopyProperties(*m_pageClipboard);
        } catch (const AppError &error) {
            WriteLog(QStringLiteral("PageMap.AddMapPage"), error);
            return false;
        }
        // The pasted page goes by the new key, not by that of the page it was copied from, so one
        // copy can be pasted repeatedly.
        pasted->setKey(key);
        pasted->setSite(site);
    }
    // Keys count from 0 and titles from 1: number 0 gives a title ending in 1. A pasted page keeps
    // the title of its source.
    const QString title = pasted ? pasted->Title() : GetResText(NewPageText) + u' ' + QString::number(number + 1);
    // A pasted page gets the plain page picture whatever its source had, and the next store takes
    // hidden and protected from that picture.
    MapNode &node = AddNewNode(*parent, key, title, MapNodeImage::Page);
    // A pasted page is in the list already and must not be flagged as new: the next store would
    // take it for a leftover under a reused key and drop it with its objects.
    if (pasted)
        site->Pages().Add(std::move(pasted));
    else
        node.setNewEntry(true);
    return true;
}

bool PageMap::AddMapLevel()
{
    MapNode *parent = ParentOfNewNode();
    if (parent == nullptr)
        return false;
    // The new level would lie one deeper than its parent: under a level at depth 2 it lands at 3
    // and is allowed, under one at 3 it would land at 4.
    if (parent->Depth() >= MaxLevelDepth) {
        Prompter::current().warn(GetResText(TooManyLevelsText));
        return false;
    }
    const int number = m_tree.FreeNumber(LevelPrefix, NamedPageKeys());
    const QString title = GetResText(NewLevelText) + u' ' + QString::number(number + 1);
    AddNewNode(*parent, MapTree::KeyFor(LevelPrefix, number), title, MapNodeImage::FolderOpen).setNewEntry(true);
    return true;
}

// --------------------------------------------------------------- deleting

bool PageMap::DeleteMapNode(Ask ask)
{
    MapNode *node = m_selected;
    // Also covers having no selection, since StatesFor gives everything off for a null node.
    if (!StatesFor(node).remove)
        return false;
    if (ask == Ask::Yes) {
        const int question = node->IsPage() ? DeletePageText : DeleteLevelText;
        if (Prompter::current().question(GetResText(question)) != Prompter::Answer::Yes)
            return false;
    }
    // The current page may lie anywhere in the branch, for example inside a deleted level, so the
    // whole subtree is searched. The grid then falls back to the home page.
    if (const Page *current = m_host.CurrentPage()) {
        for (const MapNode *each : node->Subtree()) {
            if (each->Key().compare(current->Key(), Qt::CaseInsensitive) == 0) {
                if (Site *site = m_host.site())
                    m_host.setCurrentPage(&site->PageHome());
                break;
            }
        }
    }
    // Chosen while the node still has its neighbours. Of A, B, C, deleting B selects C, deleting C
    // selects B, and deleting an only child selects its parent.
    MapNode *next = node->NextSibling();
    if (next == nullptr)
        next = node->PreviousSibling();
    if (next == nullptr)
        next = node->Parent();
    // The branch is handed back and not kept, so it is freed here and node must not be used
    // afterwards. The site's pages stay in the list until the next store.
    m_tree.Take(*node);
    m_selected = next;
    m_host.SetModified();
    return true;
}

// ---------------------------------------------------------- the clipboard

void PageMap::CopyMapPage()
{
    Site *site = m_host.site();
    if (site == nullptr || m_selected == nullptr || !site->Pages().ItemExist(m_selected->Key()))
        return;
    // Built aside, so a failed copy leaves the former clipboard page in place.
    auto copy = std::make_unique<Page>();
    try {
        copy->CopyProperties(site->Pages().Item(m_selected->Key()));
    } catch (const AppError &error) {
        WriteLog(QStringLiteral("PageMap.CopyMapPage"), error);
        return;
    }
    // The copy outlives the project it came from: it holds on to no site.
    copy->setSite(nullptr);
    if (m_pageClipboard)
        Detach(*m_pageClipboard);
    m_pageClipboard = std::move(copy);
}

bool PageMap::CopyPage()
{
    // The copy is read from the site's list, not from the tree. Only the store puts a new page
    // there and brings its title and flags up to date.
    if (!PopUpStates().copy || !m_host.StorePanelFirst())
        return false;
    CopyMapPage();
    return true;
}

bool PageMap::CutPage()
{
    if (!PopUpStates().cut || !m_host.StorePanelFirst())
        return false;
    // Copying comes first, because deleting moves the selection to another node. The user is not
    // asked, unlike with a plain delete.
    CopyMapPage();
    return DeleteMapNode(Ask::No);
}

bool PageMap::PastePage()
{
    // The store also drops the pages of nodes deleted since the last one. After a cut the old key
    // can be free in the tree while its page is still listed, and the pasted page may get that
    // very key.
    if (!PopUpStates().paste || !m_host.StorePanelFirst())
        return false;
    return AddMapPage(Paste::FromClipboard);
}

// ------------------------------------------------------------------ moving

void PageMap::MoveMapNode(MapNode &node)
{
    // The buffer owns the branch between Take and Place, so each call must be followed by
    // PlaceMovedNodes.
    m_moveBuffer = m_tree.Take(node);
}

MapNode &PageMap::PlaceMovedNodes(MapNode &target, MapTree::Placement placement)
{
    MapNode &placed = m_tree.Place(std::move(m_moveBuffer), target, placement);
    // Every level in the moved branch is shown open, whatever its state before the move.
    for (MapNode *each : placed.Subtree()) {
        if (each->IsLevel())
            each->setImage(MapNodeImage::FolderOpen);
    }
    MakeVisible(placed);
    m_selected = &placed;
    return placed;
}

bool PageMap::MoveAmongSiblings(MapNode *target, MapTree::Placement placement)
{
    if (target == nullptr)
        return false;
    // The target was looked up by the caller before this line; once taken out, the node has no
    // siblings to ask.
    MoveMapNode(*m_selected);
    PlaceMovedNodes(*target, placement);
    m_host.SetModified();
    return true;
}

bool PageMap::MoveUp()
{
    if (!NodeClick().moveUp)
        return false;
    // With A, B, C and C selected, the target is B and the result A, C, B. MoveDown mirrors this
    // by placing the node after its next sibling.
    return MoveAmongSiblings(m_selected->PreviousSibling(), MapTree::Placement::Before);
}

bool PageMap::MoveDown()
{
    if (!NodeClick().moveDown)
        return false;
    return MoveAmongSiblings(m_selected->NextSibling(), MapTree::Placement::After);
}

bool PageMap::CanDrag(const MapNode *node)
{
    return node != nullptr && (node->IsLevel() || node->IsPage());
}

PageMap::DragIcon PageMap::DragIconFor(const MapNode *over)
{
    return over == nullptr || over->kind() == MapNode::Kind::Home ? DragIcon::DragKO : DragIcon::DragOK;
}

// The icon test also catches a missing highlight and so must come before Holds, which needs a
// node. A target inside the dragged branch is refused because Take would carry it off with the
// branch.
bool PageMap::DropNode(MapNode &dragged, MapNode *highlight)
{
    // Refused by what the nodes are, not by their texts: two pages may
    // share a title, and a level's path may begin like another's.
    if (!CanDrag(&dragged) || DragIconFor(highlight) == DragIcon::DragKO || dragged.Holds(*highlight))
        return false;
    MoveMapNode(dragged);
    // Dropped on a page, the branch lands just before it under the same parent; dropped on a level
    // or the menu, it goes in as the last child.
    PlaceMovedNodes(*highlight, highlight->IsPage() ? MapTree::Placement::Before : MapTree::Placement::LastChild);
    m_host.SetModified();
    return true;
}

// ------------------------------------------------- boxes, labels, opening

void PageMap::HiddenLockedClicked(Boxes boxes)
{
    if (m_selected == nullptr)
        return;
    switch (m_selected->kind()) {
    // The home page has no protected state, so only the hidden box counts. Levels and the menu
    // leave through the default without marking the project modified.
    case MapNode::Kind::Home: m_selected->setImage(MapImages::ForHome(boxes.hidden)); break;
    case MapNode::Kind::Page: m_selected->setImage(MapImages::ForPage(boxes.hidden, boxes.locked)); break;
    default: return;
    }
    m_host.SetModified();
}

bool PageMap::CanEditLabel(const MapNode &node)
{
    return node.kind() != MapNode::Kind::Menu;
}

bool PageMap::AfterLabelEdit(MapNode &node, const QString &text)
{
    if (!CanEditLabel(node))
        return false;
    if (!Cp1252::canEncode(text)) {
        Prompter::current().warn(GetResText(UnencodableTitleText, Cp1252::unencodable(text)));
        return false;
    }
    node.setText(text);
    m_host.SetModified();
    return true;
}

void PageMap::SetExpanded(MapNode &node, Folder folder)
{
    // Pages and the home page are passed over, as a folder picture would wipe out their hidden and
    // protected state. Opening or closing is only a matter of view and does not set the modified
    // flag.
    if (MapImages::IsFolder(node.Image()))
        node.setImage(folder == Folder::Open ? MapNodeImage::FolderOpen : MapNodeImage::FolderClose);
}

bool PageMap::DoubleClick(MapNode &node)
{
    const MapNode::Kind kind = node.kind();
    if (kind != MapNode::Kind::Home && kind != MapNode::Kind::Page)
        return false;
    // Only the key is carried over the store, and the page is looked up afterwards: a new node has
    // no page in the list until the store makes it.
    const QString key = node.Key();
    if (!m_host.StorePanelFirst())
        return false;
    Site *site = m_host.site();
    if (site == nullptr)
        return false;
    Page *page = nullptr;
    if (kind == MapNode::Kind::Home)
        page = &site->PageHome();
    else if (site->Pages().ItemExist(key))
        page = &site->Pages().Item(key);
    if (page == nullptr)
        return false;
    m_host.setCurrentPage(page);
    m_host.ShowPageGrid();
    return true;
}
