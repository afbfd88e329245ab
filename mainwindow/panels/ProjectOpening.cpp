/*
 * Turns the project panel's choice into an open document. The new Site belongs to this function
 * until OpenSite takes it over, so a failed load leaves the wizard without one; a document already
 * open is left alone.
 */
#include "ProjectOpening.h"

#include "PanelWizard.h"
#include "Prompter.h"
#include "ShowSiteNotices.h"
#include "Site.h"
#include "UiTexts.h"

namespace ProjectOpening {

bool Store(PanelWizard &wizard, Choice choice, const QString &projectPath)
{
    if (choice == Choice::ExistingProject && projectPath.isEmpty()) {
        Prompter::current().warn(GetResText(NoProjectFileText));
        return false;
    }
    if (wizard.site() == nullptr) {
        auto site = std::make_unique<Site>();
        if (choice == Choice::ExistingProject) {
            const LoadResult loaded = site->Load(projectPath);
            ShowSiteNotices(Prompter::current(), loaded.notices);
            if (!loaded) {
                Prompter::current().warn(FileMessage(projectPath, GetResText(ProjectLoadFailedText)));
                site->Reset();
                return false;
            }
        }
        wizard.OpenSite(std::move(site));
        // Filling the panels sets their boxes, whose signals mark the project as modified, so the
        // flag is set afterwards.
        wizard.LoadSiteIntoPanels();
        // A new project has yet to be saved; an opened one is as on disk.
        wizard.SetModified(choice == Choice::NewProject);
    }
    wizard.EnableSections(true);
    return true;
}

} // namespace ProjectOpening
