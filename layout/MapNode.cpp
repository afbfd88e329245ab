/*
 * Chooses the picture for each entry of the page map and keeps the entries as a tree. A node owns
 * its children through unique_ptr and points back to its parent without owning it; insertChild and
 * takeChild change both links together. Sibling, depth and path lookups all rely on that pairing.
 */
#include "MapNode.h"

#include "Page.h"

#include <algorithm>

namespace MapImages {

MapNodeImage ForPage(const Page &page)
{
    // A page without Child gets the open folder whatever its hidden and locked marks say.
    if (!page.Child())
        return MapNodeImage::FolderOpen;
    return ForPage(page.Hidden(), page.Locked());
}

MapNodeImage ForPage(bool hidden, bool locked)
{
    if (locked)
        return hidden ? MapNodeImage::HiddenLock : MapNodeImage::Lock;
    return hidden ? MapNodeImage::HiddenPage : MapNodeImage::Page;
}

MapNodeImage ForHome(bool hidden)
{
    return hidden ? MapNodeImage::HiddenHome : MapNodeImage::Home;
}

bool IsFolder(MapNodeImage image)
{
    return image == MapNodeImage::FolderOpen || image == MapNodeImage::FolderClose;
}

bool IsHidden(MapNodeImage image)
{
    return image == MapNodeImage::HiddenHome || image == MapNodeImage::HiddenPage || image == MapNodeImage::HiddenLock;
}

bool IsLocked(MapNodeImage image)
{
    return image == MapNodeImage::Lock || image == MapNodeImage::HiddenLock;
}

QString Name(MapNodeImage image)
{
    // There is no default case, so a compiler can warn when a new image has no name here.
    switch (image) {
    case MapNodeImage::Home: return QStringLiteral("Home");
    case MapNodeImage::HiddenHome: return QStringLiteral("Hidden_Home");
    case MapNodeImage::FolderOpen: return QStringLiteral("Folder_Open");
    case MapNodeImage::FolderClose: return QStringLiteral("Folder_Close");
    case MapNodeImage::Page: return QStringLiteral("Page");
    case MapNodeImage::HiddenPage: return QStringLiteral("Hidden_Page");
    case MapNodeImage::Lock: return QStringLiteral("Lock");
    case MapNodeImage::HiddenLock: return QStringLiteral("Hidden_Lock");
    }
    return {};
}

} // namespace MapImages

MapNode::MapNode(const QString &key, const QString &text, MapNodeImage image)
    : m_key(key)
    , m_text(text)
    , m_image(image)
{
}

MapNode::Kind MapNode::kind() const
{
    // The key is tested before the image, so the home and top-level nodes keep their kind even
    // with a folder picture.
    if (m_key == Page::HomeKey)
        return Kind::Home;
    if (m_key == Page::TopLevelKey)
        return Kind::Menu;
    return MapImages::IsFolder(m_image) ? Kind::Level : Kind::Page;
}

int MapNode::position() const
{
    // A root has no siblings and gets -1, which both sibling methods turn into nullptr before they
    // touch m_parent.
    if (m_parent == nullptr)
        return -1;
    const auto &siblings = m_parent->m_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::unique_ptr<MapNode> &each) { return each.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

MapNode *MapNode::PreviousSibling() const
{
    const int at = position();
    return at > 0 ? m_parent->m_children[at - 1].get() : nullptr;
}

MapNode *MapNode::NextSibling() const
{
    const int at = position();
    if (at < 0 || at + 1 >= static_cast<int>(m_parent->m_children.size()))
        return nullptr;
    return m_parent->m_children[at + 1].get();
}

bool MapNode::Holds(const MapNode &node) const
{
    // Climbs from node to the root, so a node also holds itself.
    for (const MapNode *up = &node; up != nullptr; up = up->m_parent) {
        if (up == this)
            return true;
    }
    return false;
}

int MapNode::Depth() const
{
    int depth = 0;
    for (const MapNode *up = m_parent; up != nullptr; up = up->m_parent)
        ++depth;
    return depth;
}

QString MapNode::FullPath(const QString &separator) const
{
    // Recursion puts the root's text first: B under A with "/" gives "A/B".
    return m_parent == nullptr ? m_text : m_parent->FullPath(separator) + separator + m_text;
}

QList<MapNode *> MapNode::Subtree()
{
    // Parents come before their children, and siblings keep their order. The list owns nothing.
    QList<MapNode *> nodes{this};
    for (const auto &child : m_children)
        nodes += child->Subtree();
    return nodes;
}

MapNode &MapNode::insertChild(std::unique_ptr<MapNode> child, std::size_t position)
{
    child->m_parent = this;
    // The reference is taken before the move empties child, and stays valid when the vector grows
    // because only the pointers move. The child must not be null.
    MapNode &inserted = *child;
    // A position past the end appends: 5 among three children becomes 3.
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_children.size())),
                      std::move(child));
    return inserted;
}

std::unique_ptr<MapNode> MapNode::takeChild(const MapNode &child)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&child](const std::unique_ptr<MapNode> &each) { return each.get() == &child; });
    if (found == m_children.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the node and its subtree. The
    // caller now owns both.
    std::unique_ptr<MapNode> taken = std::move(*found);
    m_children.erase(found);
    taken->m_parent = nullptr;
    return taken;
}
