#pragma once

#include "EditedObject.h"
#include "PanelWidget.h"

#include <array>
#include <optional>

class QxButton;

// Panel 13: the eight buttons that open the editors of the site-wide styles
// and of the special pages.  It stores nothing of its own: each editor
// stores its data on its Ok.
class AdvancedPanel : public PanelWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 8;

    AdvancedPanel(PanelWizard &wizard, QWidget *parent);

    // The button of an index [qxbAdvanced(index)].
    QxButton &button(int index) const { return *m_buttons.at(static_cast<std::size_t>(index)); }
    // The object of the open site whose editor a button opens; nothing
    // without a site or for another index.
    static std::optional<EditedObject> EditedBy(int index, Site &site);

private:
    // Stores the panel as Next does, then opens the editor [qxbAdvanced_Click].
    void qxbAdvanced_Click(int index);

    std::array<QxButton *, ButtonCount> m_buttons{};
};
