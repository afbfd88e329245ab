#pragma once

#include "PanelWidget.h"

// Panel 11: the server's folders; Next ("Avvia") uploads the built site into
// the folder shown.
//
// Not built yet: the bodies of the entry points below, as each one says.
class FtpBrowserPanel : public PanelWidget
{
    Q_OBJECT
public:
    FtpBrowserPanel(PanelWizard &wizard, QWidget *parent);

    // The upload [FtpPublisher::UploadSite].
    bool StorePanel() override;
    // Esc asks to stop the upload [FtpPublisher::ConfirmAbort];
    // F2, Del and Backspace run the "Ren", "Del" and "Up" tools.
    void RunKeyCommand(PanelKeyCommand command) override;
    // Esc in the progress window stops the upload [FtpPublisher::Abort].
    void AbortRequested() override;
};
