#include "PagePicker.h"

#include "Page.h"
#include "Pages.h"
#include "Site.h"
#include "UiTexts.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

void PagePicker::Map_SetData(const Site &site, const QString &selKey)
{
    m_tree.Clear();
    m_selected = nullptr;
    MapNode &home =
        m_tree.AddRoot(Page::HomeKey, GetResText(HomeText), MapImages::ForHome(site.PageHome().Hidden()));
    MapNode &menu = m_tree.AddRoot(Page::TopLevelKey, GetResText(MenuText), MapNodeImage::FolderOpen);

    // In the order of the map, so a level comes before what it holds.  A
    // damaged list (indexes missing or repeated, a parent after its page or
    // no level) still shows every entry, as the page map does: each under
    // its level when that is already in the tree, else on the top level.
    QList<const Page *> entries;
    for (const Page &page : site.Pages())
        entries.append(&page);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Page *one, const Page *other) { return one->Index() < other->Index(); });
    QHash<QString, MapNode *> nodes{{home.Key(), &home}, {menu.Key(), &menu}};
    for (const Page *page : std::as_const(entries)) {
        if (nodes.contains(page->Key()))
            continue;
        MapNode *parent = nodes.value(page->Parent());
        if (parent == nullptr || (parent != &menu && !parent->IsLevel()))
            parent = &menu;
        nodes.insert(page->Key(), &m_tree.AddChild(*parent, page->Key(), page->Title(), MapImages::ForPage(*page)));
    }

    m_selected = &home;
    if (MapNode *chosen = nodes.value(selKey))
        m_selected = chosen;
}

bool PagePicker::CanChoose(const MapNode &node)
{
    return node.kind() == MapNode::Kind::Home || node.kind() == MapNode::Kind::Page;
}

void PagePicker::SetExpanded(MapNode &node, Folder folder)
{
    if (MapImages::IsFolder(node.Image()))
        node.setImage(folder == Folder::Open ? MapNodeImage::FolderOpen : MapNodeImage::FolderClose);
}

QString PagePicker::SelectedPathText() const
{
    return m_selected ? PathText(*m_selected) : QString();
}

QString PagePicker::SelectedKey() const
{
    return m_selected ? m_selected->Key() : QString();
}

QString PagePicker::PathText(const MapNode &node)
{
    switch (node.kind()) {
    case MapNode::Kind::Home: return node.Text();
    case MapNode::Kind::Menu: return {};
    case MapNode::Kind::Level:
    case MapNode::Kind::Page: break;
    }
    QStringList titles;
    for (const MapNode *up = &node; up != nullptr && up->kind() != MapNode::Kind::Menu; up = up->Parent())
        titles.prepend(up->Text());
    return titles.join(PathSeparator);
}

QString PagePicker::PathText(const Site &site, const QString &key)
{
    PagePicker picker;
    picker.Map_SetData(site, QString());
    const MapNode *node = picker.Find(key);
    return node ? PathText(*node) : QString();
}
