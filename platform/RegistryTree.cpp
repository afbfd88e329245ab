/*
 * Holds a registry hive as nested nodes, each owning its values in a vector and its sub-keys in a
 * map sorted by case-folded name. Lookups and removals by path walk down with find(), which
 * creates nothing, while createKey() and setValue() go through make(), which adds the missing
 * levels. Both walks start at m_root, so a path without parts names the root. Copies are deep, so
 * a caller can change a tree and compare it with an earlier copy.
 */
#include "RegistryTree.h"

#include "AppError.h"

#include <algorithm>

namespace {

const QChar KeySeparator = QLatin1Char('\\');

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

struct RegistryTree::Node
{
    QString name;
    std::vector<std::pair<QString, RegistryValue>> values;
    // By case-folded name, so that lookups ignore case and listing follows name order.
    std::map<QString, std::unique_ptr<Node>> children;

    // The map keys are already folded and are copied as they are; the recursion gives the copy its
    // own nodes at each level.
    std::unique_ptr<Node> clone() const
    {
        auto copy = std::make_unique<Node>();
        copy->name = name;
        copy->values = values;
        for (const auto &[key, child] : children)
            copy->children.emplace(key, child->clone());
        return copy;
    }

    // The position of a value in values; -1 when there is none of that name.
    qsizetype indexOfValue(const QString &valueName) const
    {
        const QString wanted = folded(valueName);
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&](const auto &entry) { return folded(entry.first) == wanted; });
        return it == values.end() ? -1 : it - values.begin();
    }

    // Stricter than lookup: names compare with their case and values in their order, so "left" and
    // "Left" make two trees unequal although either name finds the value.
    bool operator==(const Node &other) const
    {
        if (name != other.name || values != other.values || children.size() != other.children.size())
            return false;
        // Both maps are sorted by folded name, so equal trees line up pair by pair; the size check
        // above keeps this from running past the end of other.children.
        return std::equal(children.begin(), children.end(), other.children.begin(),
                          [](const auto &a, const auto &b) { return a.first == b.first && *a.second == *b.second; });
    }
};

RegistryTree::RegistryTree() : m_root(std::make_unique<Node>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Node to delete it.
RegistryTree::~RegistryTree() = default;
RegistryTree::RegistryTree(const RegistryTree &other) : m_root(other.m_root->clone()) {}
// Moving leaves the source with a null m_root, which the other methods dereference unchecked, so a
// moved-from tree must be assigned to before it is used again.
RegistryTree::RegistryTree(RegistryTree &&) noexcept = default;
RegistryTree &RegistryTree::operator=(RegistryTree &&) noexcept = default;

RegistryTree &RegistryTree::operator=(const RegistryTree &other)
{
    // The clone is complete before the old root is released, so an exception while copying leaves
    // this tree unchanged.
    if (this != &other)
        m_root = other.m_root->clone();
    return *this;
}

QStringList RegistryTree::splitKey(const QString &key)
{
    return key.split(KeySeparator, Qt::SkipEmptyParts);
}

const RegistryTree::Node *RegistryTree::find(const QString &key) const
{
    const Node *node = m_root.get();
    for (const QString &part : splitKey(key)) {
        const auto it = node->children.find(folded(part));
        if (it == node->children.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

RegistryTree::Node *RegistryTree::find(const QString &key)
{
    return const_cast<Node *>(std::as_const(*this).find(key));
}

RegistryTree::Node &RegistryTree::make(const QString &key)
{
    Node *node = m_root.get();
    for (const QString &part : splitKey(key)) {
        // For an unknown part operator[] inserts a null pointer, which is filled just below. An
        // existing node keeps its name: asking for "SOFTWARE" when "Software" exists returns that
        // node with its case unchanged.
        auto &child = node->children[folded(part)];
        if (!child) {
            child = std::make_unique<Node>();
            child->name = part;
        }
        node = child.get();
    }
    return *node;
}

bool RegistryTree::hasKey(const QString &key) const
{
    return find(key) != nullptr;
}

QStringList RegistryTree::subKeyNames(const QString &key) const
{
    QStringList names;
    if (const Node *node = find(key)) {
        // The names come from the nodes, since the map keys have lost their original case.
        for (const auto &entry : node->children)
            names.append(entry.second->name);
    }
    return names;
}

QStringList RegistryTree::valueNames(const QString &key) const
{
    QStringList names;
    if (const Node *node = find(key)) {
        for (const auto &entry : node->values)
            names.append(entry.first);
    }
    return names;
}

std::optional<RegistryValue> RegistryTree::value(const QString &key, const QString &name) const
{
    const Node *node = find(key);
    if (!node)
        return std::nullopt;
    const qsizetype index = node->indexOfValue(name);
    if (index < 0)
        return std::nullopt;
    return node->values[index].second;
}

std::optional<QString> RegistryTree::readString(const QString &key, const QString &name) const
{
    const auto found = value(key, name);
    if (!found)
        return std::nullopt;
    // Text of the expanding kind passes too and is returned with its %NAME% references unexpanded.
    if (!found->isText())
        throw AppError(AppError::TypeMismatch, QStringLiteral("Invalid data type for '%1'").arg(name));
    return found->text;
}

std::optional<quint32> RegistryTree::readInteger(const QString &key, const QString &name) const
{
    const auto found = value(key, name);
    if (!found)
        return std::nullopt;
    if (found->kind != RegistryValue::Kind::Integer)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Invalid data type for '%1'").arg(name));
    return found->number;
}

void RegistryTree::createKey(const QString &key)
{
    make(key);
}

void RegistryTree::setValue(const QString &key, const QString &name, const RegistryValue &value)
{
    Node &node = make(key);
    const qsizetype index = node.indexOfValue(name);
    // Only the second half of the pair is replaced, so writing "left" over "Left" changes the
    // value and still lists "Left".
    if (index >= 0)
        node.values[index].second = value;
    else
        node.values.emplace_back(name, value);
}

bool RegistryTree::removeValue(const QString &key, const QString &name)
{
    Node *node = find(key);
    if (!node)
        return false;
    const qsizetype index = node->indexOfValue(name);
    if (index < 0)
        return false;
    node->values.erase(node->values.begin() + index);
    return true;
}

bool RegistryTree::removeKey(const QString &key)
{
    QStringList parts = splitKey(key);
    if (parts.isEmpty()) {
        m_root = std::make_unique<Node>();
        return true;
    }
    const QString last = parts.takeLast();
    // For "Software\Tarsk" this finds "Software" and erases "tarsk" from its children, which frees
    // the whole subtree. For a single part the joined path is "", so the parent is the root.
    Node *parent = find(parts.join(KeySeparator));
    return parent && parent->children.erase(folded(last)) > 0;
}

bool RegistryTree::isEmpty() const
{
    return m_root->values.empty() && m_root->children.empty();
}

QStringList RegistryTree::keyPaths() const
{
    QStringList paths;
    // The lambda receives itself as an argument because it cannot name itself, and the recursive
    // call needs the return type spelled out. Appending before descending puts each parent ahead
    // of its sub-keys.
    const auto visit = [&paths](const auto &self, const Node &node, const QString &path) -> void {
        for (const auto &entry : node.children) {
            const QString childPath = path.isEmpty() ? entry.second->name : path + KeySeparator + entry.second->name;
            paths.append(childPath);
            self(self, *entry.second, childPath);
        }
    };
    visit(visit, *m_root, QString());
    return paths;
}

bool RegistryTree::operator==(const RegistryTree &other) const
{
    return *m_root == *other.m_root;
}
