#include "EditorHosting.h"

#include "BoxStyle.h"
#include "ErrorLog.h"
#include "FrameControls.h"
#include "HostedEditor.h"
#include "PageObject.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

constexpr int TextEditorMissing = 1150;

// The first control of the editor that takes the focus by Tab; the editor
// itself when it has none.
QWidget &firstControl(QWidget &editor)
{
    for (QWidget *each = editor.nextInFocusChain(); each != nullptr && each != &editor;
         each = each->nextInFocusChain()) {
        if (!editor.isAncestorOf(each))
            break;
        if ((each->focusPolicy() & Qt::TabFocus) && each->isEnabled() && each->isVisibleTo(&editor))
            return *each;
    }
    return editor;
}

// Unlocks the frame however the opening ends.
class FrameLock
{
public:
    explicit FrameLock(FrameControls &frame) : m_frame(frame) { m_frame.AppLock(true); }
    ~FrameLock() { m_frame.AppLock(false); }
    FrameLock(const FrameLock &) = delete;
    FrameLock &operator=(const FrameLock &) = delete;

private:
    FrameControls &m_frame;
};

// Whether the control that has the key takes it for itself, as a control
// claims a key before it acts as a shortcut (the table grid's open cell
// editor closes on Esc).
bool ClaimedByControl(QObject &control, const QKeyEvent &key)
{
    QKeyEvent asked(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    asked.ignore();
    QCoreApplication::sendEvent(&control, &asked);
    return asked.isAccepted();
}

} // namespace

EditorHosting::EditorHosting(PanelWizard &wizard, FrameControls &frame, QWidget &clientArea, QWidget &mainForm)
    : m_wizard(wizard)
    , m_frame(frame)
    , m_clientArea(clientArea)
    , m_mainForm(mainForm)
{
    qApp->installEventFilter(this);
}

EditorHosting::~EditorHosting()
{
    qApp->removeEventFilter(this);
    delete m_hosted.data();
}

bool EditorHosting::IsHosting() const
{
    return m_hosted != nullptr;
}

void EditorHosting::OpenEditor(const EditedObject &object)
{
    // A second click while the editor yields to the message loop, or on a
    // button still under an open editor, must not make a second one.
    if (m_opening || IsHosting())
        return;
    QScopedValueRollback opening(m_opening, true);
    std::optional<FrameLock> lock(std::in_place, m_frame);

    const EditorTable::Entry *entry = EditorTable::Find(object.ClassName());
    Site *site = m_wizard.site();
    if (entry == nullptr || site == nullptr) {
        WriteLog(QStringLiteral("frmMain.OpenEditor: no editor for \"") + object.ClassName() + QLatin1Char('"'));
        return;
    }
    const EditorTable::Maker maker = EditorTable::MakerFor(object.ClassName());
    if (!maker) {
        lock.reset();
        Prompter::current().warn(GetResText(TextEditorMissing));
        return;
    }

    std::unique_ptr<HostedEditor> made = maker(*site, &m_clientArea);
    if (!made)
        return;
    HostedEditor &editor = *made;
    editor.setTexts(GetResText(entry->helpContext), GetResText(entry->explanationText));
    // Out of sight while it fills itself.
    const QSize area = m_clientArea.size();
    editor.setGeometry(QRect(QPoint(-area.width(), -area.height()), area));
    editor.show();
    m_hosted = made.release();
    m_object = object;
    m_entry = entry;
    m_hosted->SetData(object);
    // Let the editor finish drawing before it is shown.
    QCoreApplication::processEvents();
    if (m_hosted)
        showEditor(*m_hosted);
}

void EditorHosting::showEditor(HostedEditor &editor)
{
    editor.setGeometry(QRect(QPoint(0, 0), m_clientArea.size()));
    m_frame.ShowPopupButtons(true);
    const QSize form = m_mainForm.size();
    m_mainForm.move(-form.width(), -form.height());
    m_mainForm.hide();
    firstControl(editor).setFocus();
}

bool EditorHosting::PopUp_GetData()
{
    if (!m_hosted || !m_object)
        return true;
    if (!m_hosted->StorePanelData())
        return false;
    PageObject *owner = m_object->BoxOwner();
    const qint16 widthBefore = owner ? owner->Aspect()->GetWidth() : 0;
    m_hosted->GetData(*m_object);
    // The content of the box is as wide as the page leaves it less what the
    // box adds: when that changes, the object is laid out anew.
    if (owner && owner->Aspect()->GetWidth() != widthBefore)
        owner->setReBuild(true);
    m_wizard.SetModified(true);
    return true;
}

void EditorHosting::PopUp_Unload(std::optional<PanelNumber> panel)
{
    if (!m_hosted)
        return;
    FrameLock lock(m_frame);
    m_mainForm.show();
    m_wizard.ShowPanel(panel.value_or(m_wizard.CurrentPanel()));
    m_mainForm.setGeometry(QRect(QPoint(0, 0), m_clientArea.size()));
    m_frame.ShowPopupButtons(false);
    // The editor may be the one whose key asked for this: it goes once the
    // key has been dealt with, and is no longer hosted from now on.
    HostedEditor *leaving = m_hosted;
    m_hosted = nullptr;
    m_object.reset();
    m_entry = nullptr;
    leaving->hide();
    leaving->deleteLater();
}

int EditorHosting::HelpContext() const
{
    return m_hosted && m_entry ? m_entry->helpContext : 0;
}

bool EditorHosting::isEditorKey(QObject *watched) const
{
    // The key reaches the control with the focus first; F1 and Esc are taken
    // there, so they never travel on to the controls around it.
    const auto *target = qobject_cast<const QWidget *>(watched);
    return target != nullptr && (target == m_hosted || m_hosted->isAncestorOf(target));
}

bool EditorHosting::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_hosted || !isEditorKey(watched))
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    switch (key.key()) {
    case Qt::Key_F1: m_wizard.Help(); return true;
    case Qt::Key_Escape:
        if (ClaimedByControl(*watched, key))
            return false;
        PopUp_Unload(std::nullopt);
        return true;
    default: return false;
    }
}
