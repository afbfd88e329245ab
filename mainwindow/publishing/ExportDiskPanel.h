#pragma once

#include "PanelWidget.h"

class QLineEdit;
class QPushButton;

// Panel 8: the folder the site is exported into; Next ("Avvia") exports it
// (SiteExport::ExportToFolder).
class ExportDiskPanel : public PanelWidget
{
    Q_OBJECT
public:
    ExportDiskPanel(PanelWizard &wizard, QWidget *parent);

    QLineEdit &folderBox() const { return *m_folder; }
    QPushButton &chooseButton() const { return *m_choose; }

    // The export folder from the site.
    void LoadSite(Site &site) override;
    // Focus to the folder box.
    void EnterPanel() override;
    // The export into the folder, with its questions and messages.
    bool StorePanel() override;

private:
    QLineEdit *m_folder = nullptr;
    QPushButton *m_choose = nullptr;
};
