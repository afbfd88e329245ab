#include "ProjectCommands.h"

ProjectCommands::ProjectCommands(PanelWizard &wizard, ProjectPanel &projectPanel)
    : m_wizard(wizard)
    , m_projectPanel(projectPanel)
{
}

bool ProjectCommands::Site_Save(SaveMode)
{
    // Not built yet.
    return false;
}

bool ProjectCommands::ConfirmExit()
{
    // Not built yet.
    return true;
}
