#pragma once

#include "PanelWidget.h"

// Panel 13: the eight buttons that open the editors of the site-wide styles
// and of the special pages.  It stores nothing of its own.
class AdvancedPanel : public PanelWidget
{
    Q_OBJECT
public:
    AdvancedPanel(PanelWizard &wizard, QWidget *parent);
};
