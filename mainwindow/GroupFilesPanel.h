#pragma once

#include "PanelWidget.h"

// Panel 12: the folder that the project and every file it refers to are
// copied into; Next ("Avvia") groups them.
//
// Not built yet: the bodies of the entry points below, as each one says.
class GroupFilesPanel : public PanelWidget
{
    Q_OBJECT
public:
    GroupFilesPanel(PanelWizard &wizard, QWidget *parent);

    // The group folder from the site.
    void LoadSite(Site &site) override;
    // Focus to the folder box.
    void EnterPanel() override;
    // Grouping into the folder and saving the project there.
    bool StorePanel() override;
};
