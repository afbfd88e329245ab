#pragma once

#include "PanelWidget.h"

// Panel 2: the site's general settings (title, author, e-mail, description,
// keywords, footer note, icon).
//
// Not built yet: the bodies of the entry points below, as each one says.
class SiteSettingsPanel : public PanelWidget
{
    Q_OBJECT
public:
    SiteSettingsPanel(PanelWizard &wizard, QWidget *parent);

    // The seven boxes from the site.
    void LoadSite(Site &site) override;
    // Focus to the title box.
    void EnterPanel() override;
    // The e-mail check (text 1005) and the fields into the site.
    bool StorePanel() override;
};
