#pragma once

#include "ScriptedControlsDialog.h"
#include "ScrollingTextDialog.h"

// A scrolling-text dialog for tests: see ScriptedControlsDialog.
class ScriptedScrollingTextDialog : public ScriptedControlsDialog<ScrollingTextDialog>
{
public:
    ScriptedScrollingTextDialog()
        : ScriptedControlsDialog(QStringLiteral("scrolling-text"))
    {
    }
};
