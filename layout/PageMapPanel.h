#pragma once

#include "PanelWidget.h"

// Panel 5: the page map, the tree of menu levels and pages of the site.
//
// Not built yet: the map itself and the bodies of the entry points below, as
// each one says.
class PageMapPanel : public PanelWidget
{
    Q_OBJECT
public:
    PageMapPanel(PanelWizard &wizard, QWidget *parent);

    // The map built from the site's pages [FillMapFromPages].
    void LoadSite(Site &site) override;
    // The selected node passed to the node click; focus to the map.
    void EnterPanel() override;
    // The depth and visible-page checks (texts 2007, 1006), then the
    // site's page list rewritten from the map.
    bool StorePanel() override;
    // The map's commands, each only while its button is usable.
    void RunKeyCommand(PanelKeyCommand command) override;
};
