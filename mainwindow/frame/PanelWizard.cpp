/*
 * Drives the wizard: it decides which panel comes next, has the current panel store its data
 * before leaving it, and brings the title, the frame's buttons and the panel's visibility into
 * line with the new one. A move runs through Panels_GetData, then GetNextPanel or GetPrevPanel,
 * then ShowPanel, and stops at the first step if the panel refuses to store. The current panel,
 * current section and current page are shared by nearly all of this, and the page points into the
 * open site. Panels must be added before Form_Load, which sets them up and shows the first one.
 * Panels, editors, models and exports may be absent, and the code then takes a default path.
 */
#include "PanelWizard.h"

#include "AppFolders.h"
#include "EditorHost.h"
#include "EditorOpener.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "FrameControls.h"
#include "HelpWindow.h"
#include "MapWalk.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "UiTexts.h"
#include "WizardPanel.h"
#include "WizardView.h"

namespace {

// The order in which a project fills the panels: settings, menu type, the
// model (which the custom model's sketch and the map depend on), then the
// folders and the FTP account.
const QList<PanelNumber> siteLoadingOrder{
    PanelNumber::SiteSettings, PanelNumber::MenuType, PanelNumber::StyleModel, PanelNumber::CustomModel,
    PanelNumber::PageMap,      PanelNumber::ExportDisk, PanelNumber::GroupFiles, PanelNumber::FtpLogin,
};

// The panels that draw captioned group frames, in the order the frames are
// numbered down from the style model's "Varianti di colore".
const QList<PanelNumber> frameDrawingOrder{
    PanelNumber::StyleModel, PanelNumber::PageGrid, PanelNumber::CustomModel, PanelNumber::FtpLogin,
};

} // namespace

// An empty help handler is replaced by ShowHelp, so Help can call m_help without testing it.
PanelWizard::PanelWizard(FrameControls &frame, WizardView &view, HelpHandler help)
    : m_frame(frame)
    , m_view(view)
    , m_help(help ? std::move(help) : HelpHandler(&ShowHelp))
{
}

PanelWizard::~PanelWizard()
{
    CloseSite();
}

void PanelWizard::addPanel(WizardPanel &panel)
{
    // Only the address is stored, so the panel must outlive its use by the wizard.
    m_panels.insert(panel.Number(), &panel);
}

WizardPanel *PanelWizard::panel(PanelNumber number) const
{
    return m_panels.value(number, nullptr);
}

void PanelWizard::setBuildStatusHandler(Site::BuildStatusHandler handler)
{
    // Kept as well as passed on, so that OpenSite can give the same handler to a site opened
    // later.
    m_buildStatus = std::move(handler);
    if (m_site)
        m_site->setBuildStatusHandler(m_buildStatus);
}

void PanelWizard::setBuildPulseHandler(Site::BuildPulseHandler handler)
{
    m_buildPulse = std::move(handler);
    if (m_site)
        m_site->setBuildPulseHandler(m_buildPulse);
}

// ------------------------------------------------------------------ loading

bool PanelWizard::Form_Load()
{
    WriteLog(QStringLiteral("frmMain.Load: Start"));
    m_view.FitToClientArea();
    SetPanelCaptions();
    // A failure to read the models ends loading before any panel is set up or shown; the caller
    // learns of it from the false result.
    if (m_models && !m_models->ReadModels())
        return false;
    for (WizardPanel *each : std::as_const(m_panels))
        each->SetupOnLoad();
    // Comes after every panel's SetupOnLoad and follows its own list, because the frames are
    // numbered in drawing order.
    DrawPanelFrames();
    ShowPanel(PanelNumber::Welcome);
    WriteLog(QStringLiteral("frmMain.Load: End"));
    return true;
}

void PanelWizard::SetPanelCaptions()
{
    for (const PanelNumber each : PanelTable::AllPanels())
        m_view.setPanelCaption(each, GetResText(PanelTable::HelpLineText(each)));
}

void PanelWizard::DrawPanelFrames()
{
    for (const PanelNumber each : frameDrawingOrder) {
        if (WizardPanel *drawing = panel(each))
            drawing->DrawPanelFrames();
    }
}

// --------------------------------------------------------------- navigation

void PanelWizard::Panels_GoNext()
{
    // GetNextPanel may move the current page, so it is asked only once the panel has stored its
    // data. On the export panels that Next does not leave, storing runs the export, and ShowPanel
    // then enters the same panel again.
    if (Panels_GetData(ExportAction::Run))
        ShowPanel(GetNextPanel());
}

void PanelWizard::Panels_GoBack()
{
    // Skip lets Back leave an export panel without storing or exporting; the other panels still
    // store and can refuse.
    if (Panels_GetData(ExportAction::Skip))
        ShowPanel(GetPrevPanel());
}

void PanelWizard::Section_GoTo(PanelNumber target)
{
    // With an editor open it is the editor's data that must be accepted. If it is refused, the
    // editor stays and the section does not change; otherwise the target is handed to PopUp_Unload
    // and ShowPanel is not called here.
    if (m_editors && m_editors->IsHosting()) {
        // The panel under the editor was stored when the editor opened.
        if (m_editors->PopUp_GetData())
            m_editors->PopUp_Unload(target);
        return;
    }
    if (Panels_GetData(ExportAction::Skip))
        ShowPanel(target);
}

bool PanelWizard::Panels_GetData(ExportAction action)
{
    if (action == ExportAction::Skip && PanelTable::IsExportPanel(m_currentPanel))
        return true;
    switch (m_currentPanel) {
    case PanelNumber::Welcome:
    case PanelNumber::Advanced: return true; // they own no data
    default: break;
    }
    WizardPanel *current = panel(m_currentPanel);
    // A panel that was never added counts as stored, so it cannot block navigation.
    return current == nullptr || current->StorePanel();
}

bool PanelWizard::customModelChosen() const
{
    // Without models or an open site the answer is false, and the walk goes straight from the
    // style model to the page map and back.
    return m_models && m_site && m_models->CustomModelSelected(m_site->MenuType());
}

ExportType PanelWizard::chosenExport() const
{
    return m_exports ? m_exports->ChosenExport() : ExportType::Internet;
}

PanelNumber PanelWizard::GetNextPanel()
{
    switch (m_currentPanel) {
    case PanelNumber::Welcome: return PanelNumber::Project;
    case PanelNumber::Project: return PanelNumber::SiteSettings;
    case PanelNumber::SiteSettings: return PanelNumber::MenuType;
    case PanelNumber::MenuType: return PanelNumber::StyleModel;
    case PanelNumber::StyleModel: return customModelChosen() ? PanelNumber::CustomModel : PanelNumber::PageMap;
    case PanelNumber::CustomModel: return PanelNumber::PageMap;
    case PanelNumber::PageMap: return PanelNumber::PageGrid;
    case PanelNumber::PageGrid: {
        if (!m_site)
            return PanelNumber::Advanced;
        // The key is taken before the walk moves m_currentPage. GetNextMapPage returns the same
        // page at the end of the map, so an unchanged key means there is nothing further. With
        // home, A and B, Next on A shows B in the same panel, and Next on B leads to Advanced with
        // B still current.
        const QString leaving = m_currentPage ? m_currentPage->Key() : QString();
        m_currentPage = &MapWalk::GetNextMapPage(*m_site, m_currentPage);
        return m_currentPage->Key() == leaving ? PanelNumber::Advanced : PanelNumber::PageGrid;
    }
    case PanelNumber::Advanced: return PanelNumber::ExportChoice;
    case PanelNumber::ExportChoice:
        switch (chosenExport()) {
        case ExportType::Internet: return PanelNumber::FtpLogin;
        case ExportType::Disk: return PanelNumber::ExportDisk;
        case ExportType::GroupFiles: return PanelNumber::GroupFiles;
        }
        // Reached only if the value is none of the three named export types.
        return PanelNumber::FtpLogin;
    case PanelNumber::FtpLogin: return PanelNumber::FtpBrowser;
    // Next on these ran their export and stays.
    case PanelNumber::FtpBrowser:
    case PanelNumber::ExportDisk:
    case PanelNumber::GroupFiles: return m_currentPanel;
    }
    return m_currentPanel;
}

PanelNumber PanelWizard::GetPrevPanel()
{
    switch (m_currentPanel) {
    case PanelNumber::Welcome: return PanelNumber::Welcome;
    case PanelNumber::Project: return PanelNumber::Welcome;
    case PanelNumber::SiteSettings: return PanelNumber::Project;
    case PanelNumber::MenuType: return PanelNumber::SiteSettings;
    case PanelNumber::StyleModel: return PanelNumber::MenuType;
    case PanelNumber::CustomModel: return PanelNumber::StyleModel;
    // Mirrors the choice made after the style model, so Back passes through the custom model panel
    // under the same condition as Next.
    case PanelNumber::PageMap: return customModelChosen() ? PanelNumber::CustomModel : PanelNumber::StyleModel;
    case PanelNumber::PageGrid: {
        if (!m_site)
            return PanelNumber::PageMap;
        const QString leaving = m_currentPage ? m_currentPage->Key() : QString();
        m_currentPage = &MapWalk::GetPrevMapPage(*m_site, m_currentPage);
        // GetPrevMapPage gives the home page again from the home page, so Back leaves the grid for
        // the map only there. From the first entry it moves to the home page and stays on the
        // grid.
        return m_currentPage->Key() == leaving ? PanelNumber::PageMap : PanelNumber::PageGrid;
    }
    // m_currentPage is not touched, so the grid reopens on the page it was left on.
    case PanelNumber::Advanced: return PanelNumber::PageGrid;
    case PanelNumber::ExportChoice: return PanelNumber::Advanced;
    case PanelNumber::FtpLogin: return PanelNumber::ExportChoice;
    case PanelNumber::FtpBrowser: return PanelNumber::FtpLogin;
    case PanelNumber::ExportDisk:
    case PanelNumber::GroupFiles: return PanelNumber::ExportChoice;
    }
    return m_currentPanel;
}

void PanelWizard::ShowPanel(PanelNumber target)
{
    m_view.setPanelVisible(target, true);
    // The panel being entered may still look at the one being left.
    EnterPanel(target);
    // When a page follows another on the grid, target and current panel are the same, and hiding
    // it would blank the panel just entered.
    if (target != m_currentPanel)
        m_view.setPanelVisible(m_currentPanel, false);
    // Set only after EnterPanel, so that during entry m_currentPanel still names the panel being
    // left. UpdateSectionButtons reads the new value and has to come last.
    m_currentPanel = target;
    UpdateSectionButtons();
}

void PanelWizard::EnterPanel(PanelNumber target)
{
    m_view.setTitle(GetResText(PanelTable::TitleText(target)));
    m_frame.setBackState(target == PanelNumber::Welcome ? QxButton::DisabledState : QxButton::NormalState);
    m_frame.setNextCaption(GetResText(PanelTable::NextCaptionText(target)));
    // The title and frame buttons are set first, so a panel's own EnterPanel can still change
    // them.
    if (WizardPanel *entered = panel(target))
        entered->EnterPanel();
}

void PanelWizard::UpdateSectionButtons()
{
    const Section section = PanelTable::SectionOf(m_currentPanel);
    if (section == Section::None) {
        EnableSections(false);
    } else if (section != m_currentSection) {
        // Only the button that was pressed needs releasing. Coming from None there is none, and a
        // move within one section, such as from SiteSettings to MenuType, leaves the section
        // buttons alone.
        if (m_currentSection != Section::None)
            m_frame.setSectionState(m_currentSection, QxButton::NormalState);
        m_frame.setSectionState(section, QxButton::CurrentState);
    }
    m_currentSection = section;
    if (m_currentSection == Section::None) {
        m_frame.setSaveState(QxButton::DisabledState);
        m_frame.setPopUpSaveState(QxButton::DisabledState);
        m_frame.setTestState(QxButton::DisabledState);
    } else {
        // Save follows the modified flag, whereas its menu is open in every section, even with
        // nothing changed.
        m_frame.setSaveState(m_projectModified ? QxButton::NormalState : QxButton::DisabledState);
        m_frame.setPopUpSaveState(QxButton::NormalState);
        m_frame.setTestState(TestAllowedOn(m_currentPanel) ? QxButton::NormalState : QxButton::DisabledState);
    }
}

bool PanelWizard::TestAllowedOn(PanelNumber panel)
{
    // While the site is being published a test build could put pages of the
    // reserved area, without their guard, among the files being uploaded.
    return panel != PanelNumber::FtpLogin && panel != PanelNumber::FtpBrowser;
}

void PanelWizard::EnableSections(bool enabled)
{
    for (int index = 0; index < SectionCount; ++index)
        m_frame.setSectionState(static_cast<Section>(index), enabled ? QxButton::NormalState : QxButton::DisabledState);
}

void PanelWizard::SetModified(bool modified)
{
    // Remembered as well as shown, because UpdateSectionButtons sets the Save button again on each
    // panel change.
    m_projectModified = modified;
    m_frame.setSaveState(modified ? QxButton::NormalState : QxButton::DisabledState);
}

// -------------------------------------------------------------- help, keys

void PanelWizard::Help()
{
    if (m_editors && m_editors->IsHosting())
        m_help(m_editors->HelpContext());
    else
        m_help(PanelTable::HelpTopic(m_currentPanel));
}

void PanelWizard::OpenEditor(const EditedObject &object)
{
    // Without an opener the request is dropped silently.
    if (m_editorOpener)
        m_editorOpener->OpenEditor(object);
}

bool PanelWizard::IsHostingEditor() const
{
    return m_editors && m_editors->IsHosting();
}

bool PanelWizard::PopUp_GetData()
{
    // No hosted editor counts as success, so callers need not ask first.
    return !IsHostingEditor() || m_editors->PopUp_GetData();
}

KeyUse PanelWizard::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Handled before the table and on every panel, which is why F1 is missing from PanelKeys.
    if (key == Qt::Key_F1) {
        Help();
        return KeyUse::Consumed;
    }
    const std::optional<PanelKeyAction> action = PanelKeys::ActionFor(m_currentPanel, key, modifiers);
    if (!action)
        return KeyUse::PassedOn;
    if (WizardPanel *current = panel(m_currentPanel))
        current->RunKeyCommand(action->command);
    // The answer comes from the table alone: a mapped key on a tree panel is swallowed whatever
    // its command did.
    return action->use;
}

void PanelWizard::setAbort(bool)
{
    if (WizardPanel *current = panel(m_currentPanel))
        current->AbortRequested();
}

// ----------------------------------------------------------------- document

void PanelWizard::OpenSite(std::unique_ptr<Site> site)
{
    // The old site is closed first, which also clears the page pointer into it. A null site simply
    // leaves the wizard without one.
    CloseSite();
    m_site = std::move(site);
    if (m_site && m_buildStatus)
        m_site->setBuildStatusHandler(m_buildStatus);
    // The handlers are given only if set, leaving a new site's own defaults in place otherwise.
    if (m_site && m_buildPulse)
        m_site->setBuildPulseHandler(m_buildPulse);
}

void PanelWizard::CloseSite()
{
    // Cleared before the site goes, since the page belongs to it and the pointer would otherwise
    // dangle.
    m_currentPage = nullptr;
    if (!m_site)
        return;
    // Reset works on the site while it still exists; the next line then destroys it. The
    // destructor takes this path too.
    m_site->Reset();
    m_site.reset();
}

void PanelWizard::LoadSiteIntoPanels()
{
    if (!m_site)
        return;
    for (const PanelNumber each : siteLoadingOrder) {
        // Panels not in the list, such as the page grid, get no LoadSite call here.
        if (WizardPanel *filled = panel(each))
            filled->LoadSite(*m_site);
    }
    EmptyFolder(AppFolders::scratchFolder(), false);
    // Every newly loaded project starts the page grid at the home page, whichever page was current
    // before.
    m_currentPage = &m_site->PageHome();
}
