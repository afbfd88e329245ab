#include "ExportDiskPanel.h"

ExportDiskPanel::ExportDiskPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::ExportDisk, wizard, parent)
{
}

void ExportDiskPanel::LoadSite(Site &)
{
    // Not built yet.
}

void ExportDiskPanel::EnterPanel()
{
    // Not built yet.
}

bool ExportDiskPanel::StorePanel()
{
    // Not built yet.
    return true;
}
