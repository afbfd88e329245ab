#pragma once

#include "EditorHost.h"

class FrameWindow;
class PanelWizard;
class QWidget;

// The editors of the page objects, of their boxes, of the site-wide styles
// and of the special pages open inside the frame, in place of the main form.
//
// Not built yet: opening an editor [OpenEditor] and the bodies below, as each
// one says.  Until then no editor is ever hosted.
class EditorHosting : public EditorHost
{
public:
    EditorHosting(PanelWizard &wizard, FrameWindow &frame, QWidget &mainForm);

    // Whether an editor is hosted now.
    bool IsHosting() const override;
    // The editor's StorePanelData, then its GetData into the model object;
    // marks the project modified.
    bool PopUp_GetData() override;
    // Unloads the editor and shows the main form again on the panel.
    void PopUp_Unload(std::optional<PanelNumber> panel) override;
    // The editor's help topic.
    int HelpContext() const override;

private:
    PanelWizard &m_wizard;
    FrameWindow &m_frame;
    QWidget &m_mainForm;
};
