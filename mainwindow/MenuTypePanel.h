#pragma once

#include "PanelWidget.h"

// Panel 3: vertical or horizontal menu, and the sub-menu column.
//
// Not built yet: the bodies of the entry points below, as each one says.
class MenuTypePanel : public PanelWidget
{
    Q_OBJECT
public:
    MenuTypePanel(PanelWizard &wizard, QWidget *parent);

    // The menu type and the sub-menu box from the site.
    void LoadSite(Site &site) override;
    // The horizontal menu's capacity question (text 1002), the menu type
    // with its model settings, the sub-menu switch.
    bool StorePanel() override;
};
