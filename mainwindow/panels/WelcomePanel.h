#pragma once

#include "PanelWidget.h"

// Panel 0: the welcome text, which is the panel's help line.
class WelcomePanel : public PanelWidget
{
    Q_OBJECT
public:
    WelcomePanel(PanelWizard &wizard, QWidget *parent);
};
