#include "PageMapPanel.h"

PageMapPanel::PageMapPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::PageMap, wizard, parent)
{
}

void PageMapPanel::LoadSite(Site &)
{
    // Not built yet.
}

void PageMapPanel::EnterPanel()
{
    // Not built yet.
}

bool PageMapPanel::StorePanel()
{
    // Not built yet.
    return true;
}

void PageMapPanel::RunKeyCommand(PanelKeyCommand)
{
    // Not built yet.
}
