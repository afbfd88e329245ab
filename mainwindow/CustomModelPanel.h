#pragma once

#include "PanelWidget.h"

// Panel 14: the site's own model, designed area by area on a sketch of the page.
//
// Not built yet: the bodies of the entry points below, as each one says.
class CustomModelPanel : public PanelWidget
{
    Q_OBJECT
public:
    CustomModelPanel(PanelWizard &wizard, QWidget *parent);

    // The sketch redrawn for the site [RedrawCustomModel].
    void LoadSite(Site &site) override;
    // The frame "Informazioni".
    void DrawPanelFrames() override;
    // Start on the top bar [LoadCustomModel].
    void EnterPanel() override;
    // The current area into the custom model; a new top-bar width
    // rebuilds the site.
    bool StorePanel() override;
};
