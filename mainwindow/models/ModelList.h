#pragma once

#include "AppError.h"

#include <QList>
#include <QString>
#include <optional>

// One entry of a model tree: the custom model (first in every tree), a
// folder of models or a model.
struct ModelNode
{
    enum class Kind { Custom, Folder, Model };

    QString text;
    Kind kind = Kind::Model;
    // Position of the parent entry in the tree; -1 for an entry at the root.
    int parent = -1;

    bool operator==(const ModelNode &) const = default;
};

// The models of one menu type, in the order the models list names them.  A
// model's full path is its folder's text, "\" and its own text; it names the
// model's folder under the models folder of the menu type.
class ModelTree
{
public:
    const QList<ModelNode> &nodes() const { return m_nodes; }
    int count() const { return static_cast<int>(m_nodes.size()); }
    const ModelNode &node(int position) const { return m_nodes.at(position); }
    void add(const ModelNode &node) { m_nodes.append(node); }

    QString FullPath(int position) const;
    bool HasChildren(int position) const;
    // The first entry, in tree order, whose full path is path exactly; -1 when none.
    int FindFullPath(const QString &path) const;

    bool operator==(const ModelTree &) const = default;

private:
    QList<ModelNode> m_nodes;
};

// The two model trees read from the models list "Models.ini" of the program
// folder: section lines "[Vertical]" and "[Horizontal]" choose the tree, each
// other item is a name, ";" and a kind (1 a folder at the root, 2 a model in
// the folder named last; other kinds are ignored).  Items end at a line end
// or at a comma and are trimmed; empty items are skipped.  Both trees begin
// with the custom model, text 3024.
struct ModelListReading;

class ModelList
{
public:
    static QString DefaultPath();
    // A missing or unreadable file, a folder or model before the first
    // section line, and a model whose folder is not in the current tree are
    // errors.
    static ModelListReading Read(const QString &path);

    const ModelTree &vertical() const { return m_vertical; }
    const ModelTree &horizontal() const { return m_horizontal; }
    // The tree of a menu type: 0 vertical, 1 horizontal.
    const ModelTree &OfMenuType(int menuType) const { return menuType == 1 ? m_horizontal : m_vertical; }

private:
    ModelTree m_vertical;
    ModelTree m_horizontal;
};

// What reading the models list gives: both trees, or the item read last and
// the error.
struct ModelListReading
{
    std::optional<ModelList> list;
    QString lastItem;
    ErrorState error;
};
