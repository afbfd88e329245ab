#include "GroupFilesPanel.h"

GroupFilesPanel::GroupFilesPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::GroupFiles, wizard, parent)
{
}

void GroupFilesPanel::LoadSite(Site &)
{
    // Not built yet.
}

void GroupFilesPanel::EnterPanel()
{
    // Not built yet.
}

bool GroupFilesPanel::StorePanel()
{
    // Not built yet.
    return true;
}
