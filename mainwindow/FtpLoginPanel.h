#pragma once

#include "PanelWidget.h"

// Panel 10: the FTP account (address, user name, password) the site is
// published with.
//
// Not built yet: the bodies of LoadSite and StorePanel, as each one says.
class FtpLoginPanel : public PanelWidget
{
    Q_OBJECT
public:
    FtpLoginPanel(PanelWizard &wizard, QWidget *parent);

    // The frame "Nota" with its note.
    void DrawPanelFrames() override;
    // Address, user name, password and "Salva password" from the site.
    void LoadSite(Site &site) override;
    // The account checks (texts 1107 to 1109), the login and the listing
    // [FtpPublisher::StoreAccount].
    bool StorePanel() override;
};
