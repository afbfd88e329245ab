/*
 * Builds the FTP login panel and draws its note inside a titled frame.
 */
#include "FtpLoginPanel.h"

#include "WindowHelpers.h"

#include <QLabel>

FtpLoginPanel::FtpLoginPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::FtpLogin, wizard, parent)
{
}

void FtpLoginPanel::LoadSite(Site &)
{
    // Not built yet.
}

bool FtpLoginPanel::StorePanel()
{
    // Not built yet.
    return true;
}

void FtpLoginPanel::DrawPanelFrames()
{
    DrawFrame(*this, {1320, 3660, 6975, 795}, QStringLiteral("Nota"));
    auto *note = new QLabel(QStringLiteral("Per ulteriori informazioni sull'esportazione su Internet consultare "
                                           "l'Aiuto in linea o contattare il proprio gestore del servizio."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    // The note lies 180 units inside the frame on both sides: 1500 against 1320, and 1500 + 6615 =
    // 8115 against 1320 + 6975 = 8295.
    place(*note, {1500, 3900, 6615, 450});
    // A child added to a window already shown stays hidden until this call.
    note->show();
}
