/*
 * Lets the user choose the folder a project is gathered into, and does the gathering when the
 * panel is stored. The folder text goes from the site into the box on loading, and from the box
 * through SiteExport back to the site on storing. The path of the saved copy then goes on to the
 * project panel.
 */
#include "GroupFilesPanel.h"

#include "BuildReportWindow.h"
#include "FolderField.h"
#include "PanelWizard.h"
#include "ProjectPanel.h"
#include "Prompter.h"
#include "SiteExport.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

GroupFilesPanel::GroupFilesPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::GroupFiles, wizard, parent)
{
    auto *field = new FolderField(*this, QStringLiteral("Cartella di destinazione per il progetto:"),
                                  QStringLiteral("GroupDir"), [this] { this->wizard().SetModified(true); });
    m_folder = &field->box();
    m_choose = &field->chooseButton();
}

void GroupFilesPanel::LoadSite(Site &site)
{
    m_folder->setText(site.GroupFolder());
}

void GroupFilesPanel::EnterPanel()
{
    m_folder->setFocus();
}

bool GroupFilesPanel::StorePanel()
{
    Site *site = wizard().site();
    // With no site there is nothing to group, and true lets the wizard go on.
    if (site == nullptr)
        return true;
    // The cast gives null when the wizard has no such panel; the grouping then gets an empty path
    // and names the file after the site's title.
    auto *project = dynamic_cast<ProjectPanel *>(wizard().panel(PanelNumber::Project));
    SiteExport exports(*site, Prompter::current(),
                       [this](const BuildReport &report) { BuildReportWindow::Show(report, Prompter::current(), window()); });
    const std::optional<QString> saved = exports.GroupProject(m_folder->text(), project ? project->projectPath() : QString());
    if (!saved) {
        m_folder->setFocus();
        return false;
    }
    ShowSavedProject(*saved);
    return true;
}

void GroupFilesPanel::ShowSavedProject(const QString &path)
{
    auto *project = dynamic_cast<ProjectPanel *>(wizard().panel(PanelNumber::Project));
    if (project == nullptr)
        return;
    project->setProjectPath(path);
    // The program itself turns the project into an existing file: nothing of
    // the open document is dropped, so the choice asks no question.
    const QSignalBlocker quietNew(project->option(ProjectOpening::Choice::NewProject));
    const QSignalBlocker quietExisting(project->option(ProjectOpening::Choice::ExistingProject));
    // Checking this button can uncheck the other, so both are kept from signalling until the
    // function returns.
    project->option(ProjectOpening::Choice::ExistingProject).setChecked(true);
}
