/*
 * Builds the main form inside the frame's client area and links it with the wizard engine in both
 * directions. Button calls from the frame arrive here and go on to the engine, the project
 * commands, the site test or the editor hosting; the engine calls back through the view methods to
 * change the title, captions and visible panels. An event filter on the whole application hands
 * the form's key presses to the engine before the focused control gets them.
 */
#include "WizardWindow.h"

#include "AdvancedPanel.h"
#include "ControlColors.h"
#include "CustomModelPanel.h"
#include "EditorHosting.h"
#include "ExportChoicePanel.h"
#include "ExportDiskPanel.h"
#include "FramePictures.h"
#include "FrameWindow.h"
#include "FtpBrowserPanel.h"
#include "FtpLoginPanel.h"
#include "FtpPublisher.h"
#include "GroupFilesPanel.h"
#include "HelpWindow.h"
#include "HostedEditor.h"
#include "MenuTypePanel.h"
#include "ProjectCommands.h"
#include "Prompter.h"
#include "ProjectPanel.h"
#include "SiteSettingsPanel.h"
#include "StyleModelPanel.h"
#include "Twips.h"
#include "WelcomePanel.h"
#include "WindowHelpers.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

const QRect titleTwips(0, 0, 9180, 345);
constexpr double TitlePoints = 14.25;

// A label being edited in a list or tree keeps its editing keys.
bool isItemEditor(const QWidget *focus)
{
    // A view's editor is normally a child of its viewport, not of the view itself, so the whole
    // parent chain is searched. With no focused control the cast gives null and the answer is
    // false.
    if (qobject_cast<const QLineEdit *>(focus) == nullptr)
        return false;
    for (const QWidget *above = focus->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(above))
            return true;
    }
    return false;
}

// The publishing panels' messages go to whichever prompter is current when
// they are shown, not the one current when the form was made.
class CurrentPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override { return Prompter::current().ask(message); }
    int showModal(QDialog &dialog) override { return Prompter::current().showModal(dialog); }
};

Prompter &currentPrompter()
{
    static CurrentPrompter forwarder;
    return forwarder;
}

} // namespace

// The engine gets this form as its view before any panel exists. The panels are then built on the
// engine, the commands on the project panel, and the frame's buttons and the key filter are
// connected last, once all they reach is there.
WizardWindow::WizardWindow(FrameWindow &frame, const PanelMakers &makers)
    : QWidget(&frame.clientArea())
    , m_frame(frame)
    , m_wizard(frame, *this)
    , m_progress(m_wizard, &frame)
    , m_publisher(std::make_unique<FtpPublisher>(currentPrompter()))
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(WindowFont());
    QPalette shade = palette();
    shade.setColor(QPalette::Window, ControlColor(HostedEditor::EditorBackColor));
    setPalette(shade);
    // A child widget lets its parent show through unless it fills its own background; without this
    // the shade would not appear.
    setAutoFillBackground(true);

    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setFont(WindowFont(TitlePoints));
    m_title->setGeometry(TwipsToPixels(titleTwips));
    QPalette titleShade = m_title->palette();
    titleShade.setColor(QPalette::WindowText, FramePictures::AccentDark);
    m_title->setPalette(titleShade);

    addPanel(new WelcomePanel(m_wizard, this));
    m_projectPanel = new ProjectPanel(m_wizard, this);
    addPanel(m_projectPanel);
    addPanel(new SiteSettingsPanel(m_wizard, this));
    addPanel(new MenuTypePanel(m_wizard, this));
    auto *styles = new StyleModelPanel(m_wizard, this);
    m_wizard.setModelChoice(*styles);
    addPanel(styles);
    // An empty maker gives a plain PanelWidget under the same number, so the engine still has a
    // panel to show there.
    addPanel(makers.pageMap ? makers.pageMap(m_wizard, this) : new PanelWidget(PanelNumber::PageMap, m_wizard, this));
    addPanel(makers.pageGrid ? makers.pageGrid(m_wizard, this)
                             : new PanelWidget(PanelNumber::PageGrid, m_wizard, this));
    addPanel(new ExportDiskPanel(m_wizard, this));
    auto *exports = new ExportChoicePanel(m_wizard, this);
    m_wizard.setExportChoice(*exports);
    addPanel(exports);
    addPanel(new FtpLoginPanel(m_wizard, *m_publisher, this));
    addPanel(new FtpBrowserPanel(m_wizard, *m_publisher, this));
    addPanel(new GroupFilesPanel(m_wizard, this));
    addPanel(new AdvancedPanel(m_wizard, this));
    addPanel(new CustomModelPanel(m_wizard, this));
    panelWidget(PanelNumber::Welcome).show();

    // The commands and the project panel need each other: the panel is built first and is given
    // the commands afterwards.
    m_projectCommands = std::make_unique<ProjectCommands>(m_wizard, *m_projectPanel);
    m_projectPanel->setCommands(*m_projectCommands);
    m_testing = std::make_unique<SiteTesting>(m_wizard, &frame);
    m_editors = std::make_unique<EditorHosting>(m_wizard, frame, frame.clientArea(), *this);
    m_wizard.setEditorHost(*m_editors);
    m_wizard.setEditorOpener(*m_editors);
    m_wizard.setBuildStatusHandler(
        [this](const QString &message, qint16 percent) { m_progress.BuildStatus(message, percent); });
    m_wizard.setBuildPulseHandler([this] { m_progress.Pulse(); });
    buildMenus();
    frame.setCommands(this);
    qApp->installEventFilter(this);
}

WizardWindow::~WizardWindow()
{
    m_frame.setCommands(nullptr);
    // The document goes before the panels that show it.
    m_wizard.CloseSite();
}

// Registers the panel twice under its own Number(): in m_panels, for the captions and visibility
// the engine asks of this view, and in the engine, which loads, enters and stores it.
void WizardWindow::addPanel(PanelWidget *panel)
{
    m_panels.insert(panel->Number(), panel);
    m_wizard.addPanel(*panel);
}

void WizardWindow::buildMenus()
{
    m_saveMenu = new QMenu(this);
    m_saveMenu->setObjectName(QStringLiteral("mnuPopUpSave"));
    QAction *saveAs = m_saveMenu->addAction(QStringLiteral("Salva con nome..."));
    saveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    connect(saveAs, &QAction::triggered, this,
            [this] { (void)m_projectCommands->Site_Save(ProjectCommands::SaveMode::SaveAs); });

    m_testMenu = new QMenu(this);
    m_testMenu->setObjectName(QStringLiteral("mnuPopUpTest"));
    // An action group is exclusive by default, so checking one entry unchecks the other. The
    // entries start no test themselves; testScope reads the choice when Site_Test runs.
    auto *scope = new QActionGroup(m_testMenu);
    QAction *wholeSite = m_testMenu->addAction(QStringLiteral("Prova tutto il &sito"));
    m_testThisPage = m_testMenu->addAction(QStringLiteral("Prova questa &pagina"));
    for (QAction *each : {wholeSite, m_testThisPage}) {
        each->setCheckable(true);
        scope->addAction(each);
    }
    wholeSite->setObjectName(QStringLiteral("mnuTest0"));
    m_testThisPage->setObjectName(QStringLiteral("mnuTest1"));
    wholeSite->setChecked(true);
}

SiteTesting::TestScope WizardWindow::testScope() const
{
    return m_testThisPage->isChecked() ? SiteTesting::TestScope::CurrentPage : SiteTesting::TestScope::WholeSite;
}

// ----------------------------------------------------------------- the view

void WizardWindow::FitToClientArea()
{
    setGeometry(QRect(QPoint(0, 0), m_frame.clientArea().size()));
}

void WizardWindow::setTitle(const QString &title)
{
    m_title->setText(title);
}

void WizardWindow::setPanelCaption(PanelNumber panel, const QString &caption)
{
    if (PanelWidget *shown = m_panels.value(panel))
        shown->setCaption(caption);
}

void WizardWindow::setPanelVisible(PanelNumber panel, bool visible)
{
    if (PanelWidget *shown = m_panels.value(panel))
        shown->setVisible(visible);
}

// ------------------------------------------------------- the frame's buttons

void WizardWindow::Panels_GoBack()
{
    m_wizard.Panels_GoBack();
}

void WizardWindow::Panels_GoNext()
{
    m_wizard.Panels_GoNext();
}

void WizardWindow::Site_Save()
{
    (void)m_projectCommands->Site_Save(ProjectCommands::SaveMode::Save);
}

void WizardWindow::Site_Test()
{
    m_testing->Site_Test(testScope());
}

void WizardWindow::Section_GoTo(PanelNumber panel)
{
    m_wizard.Section_GoTo(panel);
}

bool WizardWindow::PopUp_GetData()
{
    return m_editors->PopUp_GetData();
}

void WizardWindow::PopUp_Unload()
{
    m_editors->PopUp_Unload(std::nullopt);
}

void WizardWindow::Help()
{
    m_wizard.Help();
}

void WizardWindow::PopUpSaveMenu(const QPoint &topRight)
{
    // popup() takes the menu's top-left corner, so its width is subtracted to put the right edge
    // at the given point: for x 500 and a menu 120 wide it opens at x 380.
    m_saveMenu->popup(topRight - QPoint(m_saveMenu->sizeHint().width(), 0));
}

void WizardWindow::PopUpTestMenu(const QPoint &topRight)
{
    m_testMenu->popup(topRight - QPoint(m_testMenu->sizeHint().width(), 0));
}

bool WizardWindow::QueryUnload()
{
    if (!m_projectCommands->ConfirmExit())
        return false;
    // Reached only after the exit is confirmed. Running the pending events lets the frame vanish
    // from the screen before the document is closed.
    m_frame.hide();
    QApplication::processEvents();
    ShowHelp(CloseAllHelp);
    m_wizard.CloseSite();
    return true;
}

// ------------------------------------------------------------------ the keys

bool WizardWindow::isMainFormKey(QObject *watched) const
{
    // Each key arrives once at the control with the focus (or, without one,
    // at the window); the form looks at it then, before the control does.
    const QWidget *focus = QApplication::focusWidget();
    // Qt offers a key that a control ignores to its parents in turn, and the filter sees each of
    // those deliveries too. Accepting only the focused control handles a press once; controls
    // outside this form, such as those of a dialog, fail the ancestor test.
    if (focus != nullptr)
        return watched == focus && (focus == this || isAncestorOf(focus));
    // The cast drops objects that are not widgets, such as the native window's QWindow, which sees
    // the key before the widget does.
    const auto *target = qobject_cast<const QWidget *>(watched);
    return target != nullptr && (target == window() || target == this || isAncestorOf(target));
}

bool WizardWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every event of the program, so the cheap type test comes first. While the
    // form is hidden its keys go unhandled.
    if (event->type() != QEvent::KeyPress || !isVisible() || !isMainFormKey(watched))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Returning false lets the label's editor have the key, so Delete removes a character and runs
    // no panel command; F1 still goes to the engine.
    if (isItemEditor(QApplication::focusWidget()) && key->key() != Qt::Key_F1)
        return false;
    return m_wizard.Form_KeyDown(key->key(), key->modifiers()) == KeyUse::Consumed;
}
