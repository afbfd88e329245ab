#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class Page;

// The picture of a node of the page map [MapNodeImage].  Between two stores
// of the map it is the only record of a page's Hidden and Locked, and of
// whether a level is shown open.
enum class MapNodeImage { Home, HiddenHome, FolderOpen, FolderClose, Page, HiddenPage, Lock, HiddenLock };

namespace MapImages {

// The node-image rule for an entry of the site's page list: a level is shown
// open; a page by its Hidden and Locked.
MapNodeImage ForPage(const Page &page);
MapNodeImage ForPage(bool hidden, bool locked);
MapNodeImage ForHome(bool hidden);
bool IsFolder(MapNodeImage image);
// A page or the home page left out of the menu.
bool IsHidden(MapNodeImage image);
// A page of the reserved area.
bool IsLocked(MapNodeImage image);
// The image's key ("Hidden_Page" ...): the name the map's images go by in
// messages, logs and tests.
QString Name(MapNodeImage image);

} // namespace MapImages

// One node of the page map: the home page, the menu root, a menu level or a
// page, with its children in order.  The node owns its children; Parent is
// a plain back-pointer.
class MapNode
{
public:
    enum class Kind { Home, Menu, Level, Page };

    MapNode(const QString &key, const QString &text, MapNodeImage image);
    MapNode(const MapNode &) = delete;
    MapNode &operator=(const MapNode &) = delete;

    const QString &Key() const { return m_key; }
    const QString &Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    MapNodeImage Image() const { return m_image; }
    void setImage(MapNodeImage image) { m_image = image; }
    Kind kind() const;
    bool IsPage() const { return kind() == Kind::Page; }
    bool IsLevel() const { return kind() == Kind::Level; }
    // Shown with its children (only a level or the menu root can be).
    bool Expanded() const { return m_image == MapNodeImage::FolderOpen; }

    MapNode *Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<MapNode>> &Children() const { return m_children; }
    MapNode *FirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    MapNode *PreviousSibling() const;
    MapNode *NextSibling() const;
    // Whether node is this one or lies somewhere below it.
    bool Holds(const MapNode &node) const;
    // The menu root and the home page lie at 0, the menu's children at 1 ...
    int Depth() const;
    // The texts from the root down, joined by separator.
    QString FullPath(const QString &separator) const;
    // This node, then its subtree in walk order.
    QList<MapNode *> Subtree();

    // Where the node came in the tree's collection of nodes: a node made or
    // placed again later has a higher number.
    quint64 AddedAs() const { return m_addedAs; }
    // Made on the map and backed by no page of the site until the next store.
    bool NewEntry() const { return m_newEntry; }
    void setNewEntry(bool newEntry) { m_newEntry = newEntry; }

private:
    friend class MapTree;

    int position() const;
    MapNode &insertChild(std::unique_ptr<MapNode> child, std::size_t position);
    std::unique_ptr<MapNode> takeChild(const MapNode &child);

    QString m_key;
    QString m_text;
    MapNodeImage m_image;
    MapNode *m_parent = nullptr;
    std::vector<std::unique_ptr<MapNode>> m_children;
    quint64 m_addedAs = 0;
    bool m_newEntry = false;
};
