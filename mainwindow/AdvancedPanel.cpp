/*
 * Passes the Advanced panel number to the base class and adds nothing else.
 */
#include "AdvancedPanel.h"

AdvancedPanel::AdvancedPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::Advanced, wizard, parent)
{
}
