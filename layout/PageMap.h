#pragma once

#include "MapTree.h"

#include <QString>
#include <memory>

class Page;
class PageMapHost;
class Site;

// The page map of panel 5 without its widgets: the tree of the home page,
// the menu, its levels and pages, the selected node, and every rule of the
// editor (new keys, the depth limit, deleting, moving, dragging, copying,
// hidden and protected pages, labels) and of its store into the site's page
// list.  The map changes only its tree; the site follows at the store
// (StorePanel), except that a pasted page joins the site at once.
//
// Messages go through the current prompter; the main form's state (the open
// site, the current page, the modified flag, the store) through the host.
class PageMap
{
public:
    // Texts of the map.
    static constexpr int NoVisiblePageText = 1006;
    static constexpr int TooManyLevelsText = 2007;
    static constexpr int DeletePageText = 2008;
    static constexpr int DeleteLevelText = 2009;
    static constexpr int UnencodableTitleText = 2030;
    static constexpr int MenuText = 3005;
    static constexpr int NewPageText = 3022;
    static constexpr int NewLevelText = 3042;
    // The deepest a level may lie ("menu" lies at 0).
    static constexpr int MaxLevelDepth = 3;
    static inline const QString PagePrefix = QStringLiteral("pg");
    static inline const QString LevelPrefix = QStringLiteral("lv");
    static inline const QString PathSeparator = QStringLiteral("\\");

    enum class Paste { No, FromClipboard };
    enum class Ask { No, Yes };
    // The pointer shown while a node is dragged.
    enum class DragIcon { DragOK, DragKO };

    // Which buttons and check boxes a node allows, and what the boxes show
    // [NodeClick].
    struct ControlStates
    {
        bool addLevel = false;
        bool addPage = false;
        bool moveUp = false;
        bool moveDown = false;
        bool remove = false;
        bool rename = false;
        bool lockedEnabled = false;
        bool hiddenEnabled = false;
        bool locked = false;
        bool hidden = false;

        bool operator==(const ControlStates &) const = default;
    };
    // Which commands of the pop-up menu are usable.
    struct MenuStates
    {
        bool cut = false;
        bool copy = false;
        bool paste = false;
        bool remove = false;

        bool operator==(const MenuStates &) const = default;
    };

    explicit PageMap(PageMapHost &host);
    ~PageMap();
    PageMap(const PageMap &) = delete;
    PageMap &operator=(const PageMap &) = delete;

    const MapTree &tree() const { return m_tree; }
    MapNode *Find(const QString &key) const { return m_tree.Find(key); }
    MapNode *Selected() const { return m_selected; }
    void Select(MapNode *node) { m_selected = node; }
    // The states for node [NodeClick]; everything off without a node.
    static ControlStates StatesFor(const MapNode *node);
    ControlStates NodeClick() const { return StatesFor(m_selected); }
    MenuStates PopUpStates() const;

    // The tree made afresh from the site's page list, fully open, with
    // "menu" selected [FillMapFromPages].
    void FillMapFromPages(Site &site);
    // The store of panel 5: the checks (texts 1006 and 2007, the offending
    // node selected), then the site's page list rewritten from the map.
    // False when the user must stay on the panel.
    [[nodiscard]] bool StorePanel();

    // The editor's commands on the selected node; each gives whether it
    // changed the map.
    bool AddMapPage(Paste paste);
    bool AddMapLevel();
    bool DeleteMapNode(Ask ask);
    bool MoveUp();
    bool MoveDown();
    // The pop-up menu: each stores the panel first and does nothing when
    // the store is refused.
    bool CopyPage();
    bool CutPage();
    bool PastePage();
    // The two check boxes, as they stand after a click.
    struct Boxes
    {
        bool hidden = false;
        bool locked = false;
    };
    void HiddenLockedClicked(Boxes boxes);
    // Whether the node's label may be edited [BeforeLabelEdit].
    static bool CanEditLabel(const MapNode &node);
    // The edited label becomes the node's text as typed (an empty one too);
    // a text the project file cannot hold is refused with a message, and the
    // node keeps its text [AfterLabelEdit].
    bool AfterLabelEdit(MapNode &node, const QString &text);
    // A level shown open or closed.
    enum class Folder { Open, Closed };
    void SetExpanded(MapNode &node, Folder folder);
    // The home page or a page opened on the page grid, after the store.
    bool DoubleClick(MapNode &node);

    // Dragging: only a level or a page can be dragged; the pointer over a
    // node (or over none); the drop, which moves dragged when the rules
    // allow.
    static bool CanDrag(const MapNode *node);
    static DragIcon DragIconFor(const MapNode *over);
    bool DropNode(MapNode &dragged, MapNode *highlight);

    // The page last copied or cut, if any [PageClipboard].
    const Page *PageClipboard() const { return m_pageClipboard.get(); }

    // The value stored as a node's IsSingle: a node of the top level stands
    // alone; under a level, the node's siblings from the level's second
    // child on decide (the first is never looked at): all hidden pages gives
    // true.  Every child of one level gets the same value.
    static bool ComputeIsSingle(const MapNode &node);
    // The node to select when parent's subtree holds a level (or parent
    // itself) without a visible page: the first such level in walk order;
    // nullptr when every level shows a page.
    static MapNode *HasNoVisiblePage(const MapNode &parent);

private:
    MapNode *ParentOfNewNode() const;
    // The keys new entries must not take.
    QStringList NamedPageKeys() const;
    MapNode &AddNewNode(MapNode &parent, const QString &key, const QString &title, MapNodeImage image);
    void MakeVisible(MapNode &node);
    void CopyMapPage();
    void MoveMapNode(MapNode &node);
    MapNode &PlaceMovedNodes(MapNode &target, MapTree::Placement placement);
    bool MoveAmongSiblings(MapNode *target, MapTree::Placement placement);

    bool RefuseLevelsWithoutPages();
    bool RefuseTooDeepLevels();
    void StorePagesFromMap(const MapNode &node, qint16 &index, Site &site);
    void DropPageList(Site &site, std::vector<std::unique_ptr<Page>> &dropped);

    PageMapHost &m_host;
    MapTree m_tree;
    MapNode *m_selected = nullptr;
    std::unique_ptr<Page> m_pageClipboard;
    std::unique_ptr<MapNode> m_moveBuffer;
};
