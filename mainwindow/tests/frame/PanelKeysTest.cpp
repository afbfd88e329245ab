/*
 * Checks which command a key gives on a given panel, and whether the key is then used up or passed
 * on. Each row of the table becomes a test of its own, run through one shared body. Rows without
 * an action are as important as the others: they fix the keys a panel must leave alone.
 */
#include "PanelKeys.h"

#include <gtest/gtest.h>

namespace {

using P = PanelNumber;
using C = PanelKeyCommand;

// One row: the panel, the key and its modifiers go in, and the action is what must come out.
struct KeyCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    PanelNumber panel;
    int key;
    Qt::KeyboardModifiers modifiers;
    // An empty value means that the key is no command on this panel.
    std::optional<PanelKeyAction> action;
};

class PanelKeyTable : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(PanelKeyTable, GivesEachKeyItsCommand)
{
    const KeyCase &each = GetParam();
    // Compares whole optionals, so a missing action matches only a missing action.
    EXPECT_EQ(PanelKeys::ActionFor(each.panel, each.key, each.modifiers), each.action);
}

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// For the model and map panels, whose commands use the key up in each row below.
PanelKeyAction consumed(C command)
{
    return {command, KeyUse::Consumed};
}

// For the grid and the two FTP panels, where the key still goes on after the command.
PanelKeyAction passedOn(C command)
{
    return {command, KeyUse::PassedOn};
}

// Letters need Ctrl and nothing more: Ctrl+E expands the models, while E alone or with Ctrl and
// Shift gives nothing. The keypad flag does not count as a modifier, so Ctrl+N with it still adds
// a page. Space and F2 work with modifiers too, as the rows with Ctrl and Shift show. The same key
// can differ by panel: Ctrl+N is a command on the map but not among the models, and Delete acts in
// the FTP browser but not at the login.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelKeyTable,
    ::testing::Values(
        KeyCase{"ModelsExpand", P::StyleModel, Qt::Key_E, Ctrl, consumed(C::ExpandAllModels)},
        KeyCase{"ModelsCollapse", P::StyleModel, Qt::Key_R, Ctrl, consumed(C::CollapseAllModels)},
        KeyCase{"ModelsSpace", P::StyleModel, Qt::Key_Space, None, consumed(C::ToggleModelFolder)},
        KeyCase{"ModelsSpaceWithAnyModifier", P::StyleModel, Qt::Key_Space, CtrlShift, consumed(C::ToggleModelFolder)},
        KeyCase{"ModelsExpandWithShiftIsNot", P::StyleModel, Qt::Key_E, CtrlShift, std::nullopt},
        KeyCase{"ModelsLetterAloneIsNot", P::StyleModel, Qt::Key_E, None, std::nullopt},
        KeyCase{"ModelsMapKeyIsNot", P::StyleModel, Qt::Key_N, Ctrl, std::nullopt},
        KeyCase{"MapNewPage", P::PageMap, Qt::Key_N, Ctrl, consumed(C::AddPage)},
        KeyCase{"MapNewPageOnTheKeypad", P::PageMap, Qt::Key_N, Ctrl | Qt::KeypadModifier, consumed(C::AddPage)},
        KeyCase{"MapNewLevel", P::PageMap, Qt::Key_L, Ctrl, consumed(C::AddLevel)},
        KeyCase{"MapUp", P::PageMap, Qt::Key_S, Ctrl, consumed(C::MoveUp)},
        KeyCase{"MapDown", P::PageMap, Qt::Key_G, Ctrl, consumed(C::MoveDown)},
        KeyCase{"MapDownWithAltIsNot", P::PageMap, Qt::Key_G, CtrlAlt, std::nullopt},
        KeyCase{"MapRename", P::PageMap, Qt::Key_F2, None, consumed(C::RenameNode)},
        KeyCase{"MapRenameWithShift", P::PageMap, Qt::Key_F2, Qt::ShiftModifier, consumed(C::RenameNode)},
        KeyCase{"MapDelete", P::PageMap, Qt::Key_Delete, None, consumed(C::DeleteNode)},
        KeyCase{"MapEscIsNot", P::PageMap, Qt::Key_Escape, None, std::nullopt},
        KeyCase{"GridDelete", P::PageGrid, Qt::Key_Delete, None, passedOn(C::DeleteObject)},
        KeyCase{"GridAspect", P::PageGrid, Qt::Key_A, Ctrl, passedOn(C::EditAspect)},
        KeyCase{"GridAspectWithShiftIsNot", P::PageGrid, Qt::Key_A, CtrlShift, std::nullopt},
        KeyCase{"GridRenameIsNot", P::PageGrid, Qt::Key_F2, None, std::nullopt},
        KeyCase{"UploadStop", P::FtpBrowser, Qt::Key_Escape, None, passedOn(C::StopUpload)},
        KeyCase{"RemoteRename", P::FtpBrowser, Qt::Key_F2, Ctrl, passedOn(C::RenameRemote)},
        KeyCase{"RemoteDelete", P::FtpBrowser, Qt::Key_Delete, None, passedOn(C::DeleteRemote)},
        KeyCase{"RemoteUp", P::FtpBrowser, Qt::Key_Backspace, None, passedOn(C::RemoteFolderUp)},
        KeyCase{"LoginEsc", P::FtpLogin, Qt::Key_Escape, None, passedOn(C::StopLogin)},
        KeyCase{"LoginDeleteIsNot", P::FtpLogin, Qt::Key_Delete, None, std::nullopt},
        KeyCase{"ExportDiskEscIsNot", P::ExportDisk, Qt::Key_Escape, None, std::nullopt},
        KeyCase{"AdvancedDeleteIsNot", P::Advanced, Qt::Key_Delete, None, std::nullopt},
        KeyCase{"WelcomeSpaceIsNot", P::Welcome, Qt::Key_Space, None, std::nullopt},
        KeyCase{"F1IsTheFormsOwn", P::StyleModel, Qt::Key_F1, None, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

} // namespace
