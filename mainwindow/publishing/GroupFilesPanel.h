#pragma once

#include "PanelWidget.h"

class QLineEdit;
class QPushButton;

// Panel 12: the folder that the project and every file it refers to are
// copied into; Next ("Avvia") groups them (SiteExport::GroupProject), and
// from then on the project is the copy in that folder.
class GroupFilesPanel : public PanelWidget
{
    Q_OBJECT
public:
    GroupFilesPanel(PanelWizard &wizard, QWidget *parent);

    QLineEdit &folderBox() const { return *m_folder; }
    QPushButton &chooseButton() const { return *m_choose; }

    // The group folder from the site.
    void LoadSite(Site &site) override;
    // Focus to the folder box.
    void EnterPanel() override;
    // Grouping into the folder and saving the project there; the project
    // panel then names the saved copy as an existing project.
    bool StorePanel() override;

private:
    void ShowSavedProject(const QString &path);

    QLineEdit *m_folder = nullptr;
    QPushButton *m_choose = nullptr;
};
