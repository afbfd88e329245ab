#include "SiteSettingsPanel.h"

SiteSettingsPanel::SiteSettingsPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::SiteSettings, wizard, parent)
{
}

void SiteSettingsPanel::LoadSite(Site &)
{
    // Not built yet.
}

void SiteSettingsPanel::EnterPanel()
{
    // Not built yet.
}

bool SiteSettingsPanel::StorePanel()
{
    // Not built yet.
    return true;
}
