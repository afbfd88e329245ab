#pragma once

#include "MapTree.h"

#include <QString>

class Site;

// The page picker without its window: the tree of the home page, the "Menu"
// root, the menu levels and the pages of a site, the chosen node, whether
// Ok may be pressed on it, and the text that names the chosen page.
//
// Only the home page and pages can be chosen; the "Menu" root and the
// levels only group them.  Ok is allowed exactly when the selected node can
// be chosen, also for the node selected when the tree is filled.
class PagePicker
{
public:
    static constexpr int HomeText = 3004;
    static constexpr int MenuText = 3005;
    // Joins the titles of a page's place in the tree.
    static inline const QString PathSeparator = QStringLiteral("\\");

    PagePicker() = default;
    PagePicker(const PagePicker &) = delete;
    PagePicker &operator=(const PagePicker &) = delete;

    // Fills the tree from the site, every level shown open, and selects the
    // node of selKey; the home node when no node has that key (a page since
    // deleted, or an empty key).
    void Map_SetData(const Site &site, const QString &selKey);

    const MapTree &tree() const { return m_tree; }
    MapNode *Find(const QString &key) const { return m_tree.Find(key); }
    MapNode *Selected() const { return m_selected; }

    // The user clicks a node: it becomes the selected one.
    void NodeClick(MapNode &node) { m_selected = &node; }
    // Whether Ok may be pressed now.
    bool OkEnabled() const { return m_selected != nullptr && CanChoose(*m_selected); }
    // The home page and the pages; never the "Menu" root nor a level.
    static bool CanChoose(const MapNode &node);
    // A level or the root shown open or closed: its picture follows.
    enum class Folder { Open, Closed };
    static void SetExpanded(MapNode &node, Folder folder);

    // What Ok hands back: the path text and the key of the selected node.
    QString SelectedPathText() const;
    QString SelectedKey() const;

    // The path text of a node: the home node's own text for the home page;
    // for a level or a page the titles from the top level down to it,
    // joined by PathSeparator (the "Menu" root left out); empty for the root.
    static QString PathText(const MapNode &node);

    // The one way a chosen page is named wherever the program shows it (the
    // link editor, the reserved area, the form's confirmation page): the
    // path text the picker hands back for key, for the site as it stands
    // now.  "Home Page" (text 3004) for the home page; empty when the site
    // has no page or level of that key.
    static QString PathText(const Site &site, const QString &key);

private:
    MapTree m_tree;
    MapNode *m_selected = nullptr;
};
