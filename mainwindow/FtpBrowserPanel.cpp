#include "FtpBrowserPanel.h"

FtpBrowserPanel::FtpBrowserPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::FtpBrowser, wizard, parent)
{
}

bool FtpBrowserPanel::StorePanel()
{
    // Not built yet.
    return true;
}

void FtpBrowserPanel::RunKeyCommand(PanelKeyCommand)
{
    // Not built yet.
}

void FtpBrowserPanel::AbortRequested()
{
    // Not built yet.
}
