#include "MenuTypePanel.h"

MenuTypePanel::MenuTypePanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::MenuType, wizard, parent)
{
}

void MenuTypePanel::LoadSite(Site &)
{
    // Not built yet.
}

bool MenuTypePanel::StorePanel()
{
    // Not built yet.
    return true;
}
