/*
 * Shows the site's export folder in a FolderField and exports to whatever the box holds when the
 * panel is left. The result of the export decides whether the wizard moves on.
 */
#include "ExportDiskPanel.h"

#include "BuildReportWindow.h"
#include "FolderField.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "SiteExport.h"

#include <QLineEdit>

ExportDiskPanel::ExportDiskPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::ExportDisk, wizard, parent)
{
    // The field is a child of this panel, which deletes it. Its callback marks the project
    // modified only for the user's own changes, so the setText in LoadSite does not count as one.
    auto *field = new FolderField(*this, QStringLiteral("Cartella di destinazione per il sito:"),
                                  QStringLiteral("ExportFolder"), [this] { this->wizard().SetModified(true); });
    m_folder = &field->box();
    m_choose = &field->chooseButton();
}

void ExportDiskPanel::LoadSite(Site &site)
{
    m_folder->setText(site.ExportFolder());
}

void ExportDiskPanel::EnterPanel()
{
    m_folder->setFocus();
}

bool ExportDiskPanel::StorePanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return true;
    SiteExport exports(*site, Prompter::current(),
                       [this](const BuildReport &report) { BuildReportWindow::Show(report, Prompter::current(), window()); });
    // The text goes over as typed.
    const bool exported = exports.ExportToFolder(m_folder->text());
    if (!exported)
        m_folder->setFocus();
    return exported;
}
