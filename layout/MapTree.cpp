#include "MapTree.h"

#include "AppError.h"
#include "Page.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr int PageKeyDigits = 3;

} // namespace

void MapTree::Clear()
{
    m_roots.clear();
    m_lastAdded = 0;
}

void MapTree::stamp(MapNode &node)
{
    node.m_addedAs = ++m_lastAdded;
}

MapNode &MapTree::AddRoot(const QString &key, const QString &text, MapNodeImage image)
{
    m_roots.push_back(std::make_unique<MapNode>(key, text, image));
    stamp(*m_roots.back());
    return *m_roots.back();
}

MapNode &MapTree::AddChild(MapNode &parent, const QString &key, const QString &text, MapNodeImage image)
{
    MapNode &added = parent.insertChild(std::make_unique<MapNode>(key, text, image), parent.m_children.size());
    stamp(added);
    return added;
}

MapNode &MapTree::Place(std::unique_ptr<MapNode> subtree, MapNode &target, Placement placement)
{
    MapNode *parent = placement == Placement::LastChild ? &target : target.Parent();
    if (parent == nullptr)
        throw AppError(AppError::InvalidCall); // no sibling of a root
    std::size_t position = parent->m_children.size();
    if (placement == Placement::Before)
        position = static_cast<std::size_t>(target.position());
    else if (placement == Placement::After)
        position = static_cast<std::size_t>(target.position()) + 1;
    MapNode &placed = parent->insertChild(std::move(subtree), position);
    for (MapNode *each : placed.Subtree())
        stamp(*each);
    return placed;
}

std::unique_ptr<MapNode> MapTree::Take(MapNode &node)
{
    if (node.Parent() == nullptr)
        throw AppError(AppError::InvalidCall);
    return node.Parent()->takeChild(node);
}

MapNode *MapTree::Home() const
{
    return Find(Page::HomeKey);
}

MapNode *MapTree::Menu() const
{
    return Find(Page::TopLevelKey);
}

QList<MapNode *> MapTree::allNodes() const
{
    QList<MapNode *> nodes;
    for (const auto &root : m_roots)
        nodes += root->Subtree();
    return nodes;
}

MapNode *MapTree::Find(const QString &key) const
{
    for (MapNode *each : allNodes()) {
        if (each->Key() == key)
            return each;
    }
    return nullptr;
}

QList<MapNode *> MapTree::WalkOrder() const
{
    MapNode *menu = Menu();
    if (menu == nullptr)
        return {};
    QList<MapNode *> nodes = menu->Subtree();
    nodes.removeFirst();
    return nodes;
}

QList<MapNode *> MapTree::InAddedOrder() const
{
    QList<MapNode *> nodes = allNodes();
    std::sort(nodes.begin(), nodes.end(),
              [](const MapNode *one, const MapNode *other) { return one->AddedAs() < other->AddedAs(); });
    return nodes;
}

int MapTree::FreeNumber(const QString &prefix, const QStringList &kept) const
{
    QSet<QString> taken;
    for (const MapNode *each : allNodes())
        taken.insert(each->Key().toLower());
    for (const QString &key : kept)
        taken.insert(key.toLower());
    int number = 0;
    while (taken.contains(KeyFor(prefix, number).toLower()))
        ++number;
    return number;
}

QString MapTree::KeyFor(const QString &prefix, int number)
{
    return prefix + QStringLiteral("%1").arg(number, PageKeyDigits, 10, QLatin1Char('0'));
}
