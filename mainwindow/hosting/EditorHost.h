#pragma once

#include "PanelNumber.h"

#include <optional>

// The editor hosted in the frame's client area in place of the main form, as
// the wizard and the frame reach it (implemented by EditorHosting).
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // Whether an editor is hosted now [HostedForm is set].
    virtual bool IsHosting() const = 0;
    // Asks the hosted editor to check and store its data; true when stored.
    [[nodiscard]] virtual bool PopUp_GetData() = 0;
    // Closes the hosted editor without storing and shows a panel: the one
    // that was current when the editor opened when none is given.
    virtual void PopUp_Unload(std::optional<PanelNumber> panel) = 0;
    // The help topic of the hosted editor (0 for an editor without one).
    virtual int HelpContext() const = 0;
};
