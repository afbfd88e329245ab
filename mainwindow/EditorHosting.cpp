#include "EditorHosting.h"

EditorHosting::EditorHosting(PanelWizard &wizard, FrameWindow &frame, QWidget &mainForm)
    : m_wizard(wizard)
    , m_frame(frame)
    , m_mainForm(mainForm)
{
}

bool EditorHosting::IsHosting() const
{
    // Not built yet.
    return false;
}

bool EditorHosting::PopUp_GetData()
{
    // Not built yet.
    return true;
}

void EditorHosting::PopUp_Unload(std::optional<PanelNumber>)
{
    // Not built yet.
}

int EditorHosting::HelpContext() const
{
    // Not built yet.
    return 0;
}
