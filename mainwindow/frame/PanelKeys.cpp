/*
 * Turns a key press into a command by choosing a small lookup function for the current panel and
 * pairing its answer with what becomes of the key afterwards. The lookups hold no state and run
 * nothing; they return an empty optional for a key the panel does not use, and that emptiness is
 * passed through to the caller. The caller therefore has to run the command itself and honour the
 * KeyUse that comes with it.
 */
#include "PanelKeys.h"

namespace PanelKeys {

namespace {

// Ctrl alone: the keypad flag says where the key lies, not what was held.
bool ctrlAlone(Qt::KeyboardModifiers modifiers)
{
    // Ctrl with a keypad key passes once the keypad bit is masked off, while Ctrl+Shift leaves two
    // bits set and fails the comparison.
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

std::optional<PanelKeyCommand> styleModelKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Tested before the modifiers, so Space counts with Shift, Ctrl or Alt held as well.
    if (key == Qt::Key_Space)
        return PanelKeyCommand::ToggleModelFolder;
    if (!ctrlAlone(modifiers))
        return std::nullopt;
    if (key == Qt::Key_E)
        return PanelKeyCommand::ExpandAllModels;
    if (key == Qt::Key_R)
        return PanelKeyCommand::CollapseAllModels;
    return std::nullopt;
}

std::optional<PanelKeyCommand> pageMapKey(int key, Qt::KeyboardModifiers modifiers)
{
    // F2 and Del also come before the modifier test and work with any modifier held; the letters
    // below need Ctrl alone.
    if (key == Qt::Key_F2)
        return PanelKeyCommand::RenameNode;
    if (key == Qt::Key_Delete)
        return PanelKeyCommand::DeleteNode;
    if (!ctrlAlone(modifiers))
        return std::nullopt;
    switch (key) {
    case Qt::Key_N: return PanelKeyCommand::AddPage;
    case Qt::Key_L: return PanelKeyCommand::AddLevel;
    case Qt::Key_S: return PanelKeyCommand::MoveUp;
    case Qt::Key_G: return PanelKeyCommand::MoveDown;
    default: return std::nullopt;
    }
}

std::optional<PanelKeyCommand> pageGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Delete)
        return PanelKeyCommand::DeleteObject;
    // A without Ctrl falls through to nullopt, so typing the letter is no shortcut.
    if (key == Qt::Key_A && ctrlAlone(modifiers))
        return PanelKeyCommand::EditAspect;
    return std::nullopt;
}

std::optional<PanelKeyCommand> ftpLoginKey(int key)
{
    return key == Qt::Key_Escape ? std::optional(PanelKeyCommand::StopLogin) : std::nullopt;
}

std::optional<PanelKeyCommand> ftpBrowserKey(int key)
{
    switch (key) {
    case Qt::Key_Escape: return PanelKeyCommand::StopUpload;
    case Qt::Key_F2: return PanelKeyCommand::RenameRemote;
    case Qt::Key_Delete: return PanelKeyCommand::DeleteRemote;
    case Qt::Key_Backspace: return PanelKeyCommand::RemoteFolderUp;
    default: return std::nullopt;
    }
}

std::optional<PanelKeyAction> with(std::optional<PanelKeyCommand> command, KeyUse use)
{
    // An unused key must stay empty here: wrapping it in an action would make the tree panels
    // swallow keys they have no command for.
    if (!command)
        return std::nullopt;
    return PanelKeyAction{*command, use};
}

} // namespace

std::optional<PanelKeyAction> ActionFor(PanelNumber panel, int key, Qt::KeyboardModifiers modifiers)
{
    // The tree panels swallow their keys so that the tree does not act on
    // them a second time; the grid and the remote list leave theirs to the
    // focused control as well.
    switch (panel) {
    case PanelNumber::StyleModel: return with(styleModelKey(key, modifiers), KeyUse::Consumed);
    case PanelNumber::PageMap: return with(pageMapKey(key, modifiers), KeyUse::Consumed);
    case PanelNumber::PageGrid: return with(pageGridKey(key, modifiers), KeyUse::PassedOn);
    case PanelNumber::FtpLogin: return with(ftpLoginKey(key), KeyUse::PassedOn);
    case PanelNumber::FtpBrowser: return with(ftpBrowserKey(key), KeyUse::PassedOn);
    default: return std::nullopt;
    }
}

} // namespace PanelKeys
