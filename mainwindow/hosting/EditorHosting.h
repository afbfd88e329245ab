#pragma once

#include "EditedObject.h"
#include "EditorHost.h"
#include "EditorOpener.h"
#include "EditorTable.h"
#include "HostedEditor.h"

#include <QObject>
#include <QPointer>
#include <optional>

class FrameControls;
class PanelWizard;
class QWidget;

// The editors of the page objects, of their boxes, of the page effect, of
// the site-wide styles and of the special pages, each opened inside the
// frame's client area in place of the main form [HostedForm], one at a time.
// While one is open the frame shows "Ok" and "Annulla" instead of Back, Next
// and Exit; Ok stores the editor's data into the object it was opened on and
// marks the project modified, Annulla and Esc drop it.  F1 opens the
// editor's help topic.
class EditorHosting : public QObject, public EditorHost, public EditorOpener
{
    Q_OBJECT
public:
    // clientArea: the frame's area the editor fills; mainForm: the form it
    // takes the place of.
    EditorHosting(PanelWizard &wizard, FrameControls &frame, QWidget &clientArea, QWidget &mainForm);
    ~EditorHosting() override;

    void OpenEditor(const EditedObject &object) override;
    bool IsHosting() const override;
    // The editor's StorePanelData, then its GetData into the object it was
    // opened on (for a box, the page object is marked for a new build when
    // the box's width changed); marks the project modified.
    bool PopUp_GetData() override;
    // Shows the main form again on the panel and drops the editor.
    void PopUp_Unload(std::optional<PanelNumber> panel) override;
    int HelpContext() const override;

    // The editor hosted now; nullptr when none.
    HostedEditor *HostedForm() const { return m_hosted; }

protected:
    // F1 and Esc from any control of the hosted editor [Form_KeyDown]; a
    // control that claims Esc for itself (a cell being typed into, a font
    // box) keeps it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showEditor(HostedEditor &editor);
    bool isEditorKey(QObject *watched) const;

    PanelWizard &m_wizard;
    FrameControls &m_frame;
    QWidget &m_clientArea;
    QWidget &m_mainForm;
    QPointer<HostedEditor> m_hosted;
    std::optional<EditedObject> m_object;
    const EditorTable::Entry *m_entry = nullptr;
    bool m_opening = false;
};
