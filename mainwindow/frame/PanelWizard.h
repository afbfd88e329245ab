#pragma once

#include "AbortTarget.h"
#include "FrameControls.h"
#include "PanelKeys.h"
#include "PanelNumber.h"
#include "Site.h"

#include <QMap>
#include <functional>
#include <memory>

class EditedObject;
class EditorHost;
class EditorOpener;
class ExportChoice;
class ModelChoice;
class Page;
class WizardPanel;
class WizardView;

// The engine of the main form's wizard, without its widgets: fourteen panels
// shown one at a time, the way from one to the next (Next, Back, the section
// buttons), what the frame's buttons show on each panel, the panels' keys,
// the modified flag, and the document the panels share.
//
// The engine knows each panel through WizardPanel and calls it at fixed
// moments (load, enter, store, keys); it drives the frame through
// FrameControls and its own form through WizardView.  Leaving a panel stores
// it first (Panels_GetData), and a panel that refuses keeps the user where
// he is.
class PanelWizard : public AbortTarget
{
public:
    using HelpHandler = std::function<void(int topic)>;

    // Whether the store of an export panel (8 to 12) may run its export: only
    // Next does; Back, the sections, Save and Test leave those panels without
    // storing them.  Every other panel is stored either way.
    enum class ExportAction { Run, Skip };

    // help opens a help topic; ShowHelp unless given.
    PanelWizard(FrameControls &frame, WizardView &view, HelpHandler help = {});
    ~PanelWizard() override;
    PanelWizard(const PanelWizard &) = delete;
    PanelWizard &operator=(const PanelWizard &) = delete;

    // The panels (kept by the caller), each under its own number.
    void addPanel(WizardPanel &panel);
    WizardPanel *panel(PanelNumber number) const;
    void setModelChoice(ModelChoice &choice) { m_models = &choice; }
    void setExportChoice(ExportChoice &choice) { m_exports = &choice; }
    void setEditorHost(EditorHost &host) { m_editors = &host; }
    void setEditorOpener(EditorOpener &opener) { m_editorOpener = &opener; }
    EditorOpener *editorOpener() const { return m_editorOpener; }
    // Receives the BuildStatus of every document the wizard opens.
    void setBuildStatusHandler(Site::BuildStatusHandler handler);
    // Receives the BuildPulse of every document the wizard opens.
    void setBuildPulseHandler(Site::BuildPulseHandler handler);

    // Loading the main form: the log lines "frmMain.Load: Start" and "End"
    // around fitting the form, the panels' help lines, the model trees, the
    // panels' own preparation and frames, and panel 0.  False when the models
    // list could not be read (the user was told): the program must end.
    [[nodiscard]] bool Form_Load();

    void Panels_GoNext();
    void Panels_GoBack();
    // A section button: stores the panel being left (or the hosted editor,
    // which then closes) and shows the section's panel.
    void Section_GoTo(PanelNumber panel);
    // Stores the current panel and runs its action; false when the panel
    // refused.
    [[nodiscard]] bool Panels_GetData(ExportAction action);
    // Shows a panel (again, when it is the current one): enters it, hides the
    // one left and sets the frame's buttons.
    void ShowPanel(PanelNumber panel);
    void EnableSections(bool enabled);
    // Locks (true) or unlocks the frame's bars while a panel's action runs.
    void AppLock(bool lock) { m_frame.AppLock(lock); }
    // Every change of the project; sets the frame's Save button as well.
    void SetModified(bool modified);
    // The help topic of the hosted editor, else of the current panel.
    void Help();

    // The hosted editors, for the panels and the commands that reach them:
    // opens the editor of a model object (EditorOpener::OpenEditor; nothing
    // without an opener).
    void OpenEditor(const EditedObject &object);
    // Whether an editor is hosted now.
    bool IsHostingEditor() const;
    // Asks the hosted editor to check and store its data into the model,
    // as its Ok does; the editor stays open.  True when it stored or when
    // none is hosted; false when it refused (it told the user why).  Save,
    // exit and Test call it before they look at the document.
    [[nodiscard]] bool PopUp_GetData();
    // A key the main form saw before its controls: F1 opens help; a panel's
    // key runs its command.  Whether the focused control still gets the key.
    KeyUse Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Esc in the progress window: passed to the current panel, whose upload
    // (if one runs) stops.
    void setAbort(bool abort) override;

    // Whether "Prova" may be used on a panel that has a section: not while
    // the site is being published (panels 10 and 11).
    static bool TestAllowedOn(PanelNumber panel);

    PanelNumber CurrentPanel() const { return m_currentPanel; }
    Section CurrentSection() const { return m_currentSection; }
    bool ProjectModified() const { return m_projectModified; }

    // The open document; nullptr until the project panel is stored.
    Site *site() const { return m_site.get(); }
    // Takes site as the open document (after closing the one open).
    void OpenSite(std::unique_ptr<Site> site);
    // Resets the open document and lets it go; the current page goes with it.
    void CloseSite();
    // Fills every panel from the open document, empties the scratch folder
    // and makes the home page current.
    void LoadSiteIntoPanels();
    // The page of the page grid.
    Page *CurrentPage() const { return m_currentPage; }
    void setCurrentPage(Page *page) { m_currentPage = page; }

private:
    PanelNumber GetNextPanel();
    PanelNumber GetPrevPanel();
    void EnterPanel(PanelNumber panel);
    void UpdateSectionButtons();
    void SetPanelCaptions();
    void DrawPanelFrames();
    bool customModelChosen() const;
    ExportType chosenExport() const;

    FrameControls &m_frame;
    WizardView &m_view;
    HelpHandler m_help;
    QMap<PanelNumber, WizardPanel *> m_panels;
    ModelChoice *m_models = nullptr;
    ExportChoice *m_exports = nullptr;
    EditorHost *m_editors = nullptr;
    EditorOpener *m_editorOpener = nullptr;
    Site::BuildStatusHandler m_buildStatus;
    Site::BuildPulseHandler m_buildPulse;

    PanelNumber m_currentPanel = PanelNumber::Welcome;
    Section m_currentSection = Section::None;
    bool m_projectModified = false;
    std::unique_ptr<Site> m_site;
    Page *m_currentPage = nullptr;
};
