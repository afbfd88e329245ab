#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

class HostedEditor;
class QWidget;
class Site;

// The classes whose objects open a hosted editor: for each class name
// (EditedObject::ClassName), the editor's help topic (also the number of its
// title text), its explanation text, and the maker of the editor.
//
// The nineteen classes are fixed here; the editors live in the libraries
// built on this one, so each library gives its editors their makers at
// start-up, one line an editor:
//
//     EditorTable::setMaker(QStringLiteral("BoxStyle"), EditorTable::MakerOf<BoxStyleEditor>());
//
// A class without a maker has no editor yet: opening it tells the user so.
namespace EditorTable {

struct Entry
{
    const char *className;
    // The help topic of the editor, also the number of its title text.
    int helpContext;
    int explanationText;
};

// Makes the editor as a child of parent, for an object of the open site.
using Maker = std::function<std::unique_ptr<HostedEditor>(Site &site, QWidget *parent)>;

// The entry of a class; nullptr for a class that opens no editor.
const Entry *Find(const QString &className);
// Gives a class of the table its editor (an empty maker takes it away);
// false, changing nothing, for a class the table does not hold.
bool setMaker(const QString &className, Maker maker);
// The class's maker; empty when it has no editor (yet).
Maker MakerFor(const QString &className);

// The maker of an editor made from the site and its parent (the page-object
// editors) or, when it has no such constructor, from its parent alone.
template <typename Editor>
Maker MakerOf()
{
    return [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
        if constexpr (std::is_constructible_v<Editor, Site &, QWidget *>)
            return std::make_unique<Editor>(site, parent);
        else
            return std::make_unique<Editor>(parent);
    };
}

// Gives a class a maker for the lifetime of the scope (tests), then gives
// back the one it replaced.
class MakerScope
{
public:
    MakerScope(const QString &className, Maker maker);
    ~MakerScope();
    MakerScope(const MakerScope &) = delete;
    MakerScope &operator=(const MakerScope &) = delete;

private:
    QString m_className;
    Maker m_previous;
};

} // namespace EditorTable
