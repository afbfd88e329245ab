#pragma once

#include "FrameCommands.h"
#include "PanelWidget.h"
#include "PanelWizard.h"
#include "ProgressDisplay.h"
#include "ProgressWindow.h"
#include "SiteTesting.h"
#include "WizardView.h"

#include <QMap>
#include <QWidget>
#include <memory>

class EditorHosting;
class FrameWindow;
class FtpPublisher;
class ProjectCommands;
class ProjectPanel;
class QAction;
class QLabel;
class QMenu;

// The main form: the wizard's title and its fourteen panels in the frame's
// client area, the two menus of the frame's arrows, and the commands the
// frame's buttons forward to.  It sees every key before its controls (F1,
// the panels' shortcuts).  The rules live in PanelWizard; the page map and
// the page grid come from makers, since they live in a library of their own.
class WizardWindow : public QWidget, public WizardView, public FrameCommands
{
    Q_OBJECT
public:
    WizardWindow(FrameWindow &frame, const PanelMakers &makers);
    ~WizardWindow() override;

    PanelWizard &wizard() { return m_wizard; }
    PanelWidget &panelWidget(PanelNumber panel) const { return *m_panels.value(panel); }
    ProjectPanel &projectPanel() const { return *m_projectPanel; }
    QLabel &title() const { return *m_title; }
    QMenu &saveMenu() const { return *m_saveMenu; }
    QMenu &testMenu() const { return *m_testMenu; }
    SiteTesting::TestScope testScope() const;
    EditorHosting &editorHosting() const { return *m_editors; }

    // Loading the form (PanelWizard::Form_Load); false: the program must end.
    [[nodiscard]] bool Form_Load() { return m_wizard.Form_Load(); }

    // WizardView
    void FitToClientArea() override;
    void setTitle(const QString &title) override;
    void setPanelCaption(PanelNumber panel, const QString &caption) override;
    void setPanelVisible(PanelNumber panel, bool visible) override;

    // FrameCommands
    void Panels_GoBack() override;
    void Panels_GoNext() override;
    void Site_Save() override;
    void Site_Test() override;
    void Section_GoTo(PanelNumber panel) override;
    bool PopUp_GetData() override;
    void PopUp_Unload() override;
    void Help() override;
    void PopUpSaveMenu(const QPoint &topRight) override;
    void PopUpTestMenu(const QPoint &topRight) override;
    bool QueryUnload() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPanel(PanelWidget *panel);
    void buildMenus();
    bool isMainFormKey(QObject *watched) const;

    FrameWindow &m_frame;
    PanelWizard m_wizard;
    ProgressDisplay m_progress;
    // The FTP account and remote folder the two publishing panels share.
    std::unique_ptr<FtpPublisher> m_publisher;
    QLabel *m_title;
    QMap<PanelNumber, PanelWidget *> m_panels;
    ProjectPanel *m_projectPanel = nullptr;
    std::unique_ptr<ProjectCommands> m_projectCommands;
    std::unique_ptr<SiteTesting> m_testing;
    std::unique_ptr<EditorHosting> m_editors;
    QMenu *m_saveMenu = nullptr;
    QMenu *m_testMenu = nullptr;
    QAction *m_testThisPage = nullptr;
};
