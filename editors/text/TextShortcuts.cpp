/*
 * Turns a key and its modifiers into a Reaction value and runs nothing itself; the caller acts on
 * the result.
 */
#include "TextShortcuts.h"

namespace TextShortcuts {

Reaction reactionTo(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag says where a key lies, not what it means.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Shift is not in the mask, so Tab with Shift held gives a blank too.
    if (key == Qt::Key_Tab && !(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return {Reaction::Kind::Blank, {}};
    // Ctrl must be the only modifier: Ctrl+Shift+Z stays the box's own key.
    if (held != Qt::ControlModifier || key < Qt::Key_A || key > Qt::Key_Z)
        return {};
    switch (key) {
    case Qt::Key_Z:
        return {Reaction::Kind::Command, QStringLiteral("Undo")};
    case Qt::Key_L:
        return {Reaction::Kind::Command, QStringLiteral("Link")};
    case Qt::Key_G:
        return {Reaction::Kind::Command, QStringLiteral("Bold")};
    case Qt::Key_I:
        return {Reaction::Kind::Command, QStringLiteral("Italic")};
    case Qt::Key_U:
        return {Reaction::Kind::Command, QStringLiteral("Under")};
    // An empty reaction has the kind Own, whereas the default below swallows the key.
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_A:
        return {};
    default:
        return {Reaction::Kind::Nothing, {}};
    }
}

} // namespace TextShortcuts
