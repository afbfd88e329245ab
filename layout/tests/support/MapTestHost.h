#pragma once

#include "PageMap.h"
#include "PageMapHost.h"
#include "Site.h"
#include "QStringPrinter.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <stdexcept>


// The node of map showing title; throws when there is none.
inline MapNode &NodeTitled(PageMap &map, const QString &title)
{
    for (MapNode *node : map.tree().InAddedOrder()) {
        if (node->Text() == title)
            return *node;
    }
    throw std::runtime_error("no node titled " + title.toStdString());
}

// The main form as the page map sees it: a site, the current page, counts of
// what the map asked for.  The store runs the map's own store, as the
// wizard's Panels_GetData does on panel 5.
class MapTestHost : public PageMapHost
{
public:
    Site *site() const override { return openSite; }
    Page *CurrentPage() const override { return current; }
    void setCurrentPage(Page *page) override { current = page; }
    void SetModified() override { ++modified; }
    bool StorePanelFirst() override
    {
        ++stores;
        return map != nullptr && map->StorePanel();
    }
    void ShowPageGrid() override { ++gridShown; }

    Site *openSite = nullptr;
    PageMap *map = nullptr;
    Page *current = nullptr;
    int modified = 0;
    int stores = 0;
    int gridShown = 0;
};

// The menu's tree in one line: each node's text, a level with its children
// in brackets ("A L(B C) D").
inline QString Outline(const MapNode &parent)
{
    QStringList parts;
    for (const auto &child : parent.Children()) {
        QString part = child->Text();
        if (child->IsLevel())
            part += u'(' + Outline(*child) + u')';
        parts.append(part);
    }
    return parts.join(u' ');
}
