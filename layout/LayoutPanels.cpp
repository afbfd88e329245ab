/*
 * Hands out one factory for each panel, so no panel exists until the caller runs its maker.
 */
#include "LayoutPanels.h"

#include "PageGridPanel.h"
#include "PageMapPanel.h"

PanelMakers LayoutPanels()
{
    return {
        [](PanelWizard &wizard, QWidget *parent) -> PanelWidget * { return new PageMapPanel(wizard, parent); },
        [](PanelWizard &wizard, QWidget *parent) -> PanelWidget * { return new PageGridPanel(wizard, parent); },
    };
}
