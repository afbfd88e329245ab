/*
 * Builds a panel that only passes its number on to PanelWidget.
 */
#include "WelcomePanel.h"

WelcomePanel::WelcomePanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::Welcome, wizard, parent)
{
}
