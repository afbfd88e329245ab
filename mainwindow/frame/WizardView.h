#pragma once

#include "PanelNumber.h"

#include <QString>

// The main form's own controls as the wizard's engine drives them.
class WizardView
{
public:
    virtual ~WizardView() = default;

    // Moves the form to the top-left corner of the frame's client area, at
    // the client area's size.
    virtual void FitToClientArea() = 0;
    // The panel title above the panels.
    virtual void setTitle(const QString &title) = 0;
    // The help line at the top of a panel.
    virtual void setPanelCaption(PanelNumber panel, const QString &caption) = 0;
    virtual void setPanelVisible(PanelNumber panel, bool visible) = 0;
};
