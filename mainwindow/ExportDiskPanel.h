#pragma once

#include "PanelWidget.h"

// Panel 8: the folder the site is exported into; Next ("Avvia") exports it.
//
// Not built yet: the bodies of the entry points below, as each one says.
class ExportDiskPanel : public PanelWidget
{
    Q_OBJECT
public:
    ExportDiskPanel(PanelWizard &wizard, QWidget *parent);

    // The export folder from the site.
    void LoadSite(Site &site) override;
    // Focus to the folder box.
    void EnterPanel() override;
    // The export into the folder, with its questions and messages.
    bool StorePanel() override;
};
