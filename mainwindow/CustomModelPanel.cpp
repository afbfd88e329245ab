#include "CustomModelPanel.h"

CustomModelPanel::CustomModelPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::CustomModel, wizard, parent)
{
}

void CustomModelPanel::LoadSite(Site &)
{
    // Not built yet.
}

void CustomModelPanel::DrawPanelFrames()
{
    // Not built yet.
}

void CustomModelPanel::EnterPanel()
{
    // Not built yet.
}

bool CustomModelPanel::StorePanel()
{
    // Not built yet.
    return true;
}
