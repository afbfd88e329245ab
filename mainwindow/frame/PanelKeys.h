#pragma once

#include "PanelNumber.h"

#include <Qt>
#include <optional>

// The keyboard shortcuts of the wizard's panels.  The main form sees every
// key before its controls; F1 opens the current panel's help on any panel,
// and a few panels map further keys to their own commands.  "Ctrl+letter"
// means the letter with Ctrl alone held: with Shift or Alt as well it is not
// the shortcut.

// What a key asks of the panel it was pressed on.
enum class PanelKeyCommand {
    ExpandAllModels,   // panel 4, Ctrl+E
    CollapseAllModels, // panel 4, Ctrl+R
    ToggleModelFolder, // panel 4, Space
    AddPage,           // panel 5, Ctrl+N
    AddLevel,          // panel 5, Ctrl+L
    MoveUp,            // panel 5, Ctrl+S
    MoveDown,          // panel 5, Ctrl+G
    RenameNode,        // panel 5, F2
    DeleteNode,        // panel 5, Del
    DeleteObject,      // panel 7, Del
    EditAspect,        // panel 7, Ctrl+A
    StopLogin,         // panel 10, Esc
    StopUpload,        // panel 11, Esc
    RenameRemote,      // panel 11, F2
    DeleteRemote,      // panel 11, Del
    RemoteFolderUp,    // panel 11, Backspace
};

// Whether the control with the focus still gets the key after the panel's
// command ran.
enum class KeyUse { Consumed, PassedOn };

struct PanelKeyAction
{
    PanelKeyCommand command;
    KeyUse use;

    bool operator==(const PanelKeyAction &) const = default;
};

namespace PanelKeys {

// The command of a key (a Qt::Key) on a panel; nothing when the panel has
// no use for it.  F1 is the main form's own and is not in this table.
std::optional<PanelKeyAction> ActionFor(PanelNumber panel, int key, Qt::KeyboardModifiers modifiers);

} // namespace PanelKeys
