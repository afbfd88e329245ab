#pragma once

#include <QString>
#include <Qt>

// What the keys typed into the text editor's box do besides typing.
//
// A letter pressed with Ctrl alone types nothing: Z, L, G, I and U run the
// commands "Undo", "Link", "Bold", "Italic" and "Under" (when their buttons
// are enabled); C, X, V and A keep the box's own copy, cut, paste and select
// all; every other letter does nothing.  Tab types a blank.  Every other key
// is the box's own.
namespace TextShortcuts {

struct Reaction
{
    enum class Kind { Own, Nothing, Blank, Command };

    Kind kind = Kind::Own;
    // For Command: the key of the toolbar button whose command runs.
    QString command;

    bool operator==(const Reaction &) const = default;
};

[[nodiscard]] Reaction reactionTo(int key, Qt::KeyboardModifiers modifiers);

} // namespace TextShortcuts
