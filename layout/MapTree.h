#pragma once

#include "MapNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The nodes of the page map: two roots, the home page and the menu, the
// menu holding the levels and pages of the site.  Keys are unique in the
// tree.  The tree also keeps the order in which its nodes came in (a node
// placed again comes in anew), as a tree view's node collection does.
class MapTree
{
public:
    // Where a subtree goes, relative to a target node.
    enum class Placement { Before, After, LastChild };

    MapTree() = default;
    MapTree(const MapTree &) = delete;
    MapTree &operator=(const MapTree &) = delete;

    // Removes every node.
    void Clear();
    MapNode &AddRoot(const QString &key, const QString &text, MapNodeImage image);
    // Adds a node as the last child of parent.
    MapNode &AddChild(MapNode &parent, const QString &key, const QString &text, MapNodeImage image);
    // Puts subtree before or after target (as its sibling) or as its last
    // child; its nodes come in anew, in walk order.
    MapNode &Place(std::unique_ptr<MapNode> subtree, MapNode &target, Placement placement);
    // Takes node with its subtree out of the tree; never a root.
    std::unique_ptr<MapNode> Take(MapNode &node);

    // The roots, once the tree was filled: nullptr before.
    MapNode *Home() const;
    MapNode *Menu() const;
    // The node of key (exact comparison); nullptr when there is none.
    MapNode *Find(const QString &key) const;
    // The menu's levels and pages in walk order: a node, its children in
    // order, then its next sibling.
    QList<MapNode *> WalkOrder() const;
    // Every node in the order in which it came in.
    QList<MapNode *> InAddedOrder() const;

    // The smallest number n for which no node has the key prefix and n
    // written with three digits at least, nor is that key among kept (keys
    // that must not come back, such as those links name); case does not
    // count, as in the site's page list.
    int FreeNumber(const QString &prefix, const QStringList &kept = {}) const;
    static QString KeyFor(const QString &prefix, int number);

private:
    QList<MapNode *> allNodes() const;
    void stamp(MapNode &node);

    std::vector<std::unique_ptr<MapNode>> m_roots;
    quint64 m_lastAdded = 0;
};
