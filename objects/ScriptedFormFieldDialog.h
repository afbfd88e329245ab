#pragma once

#include "FormFieldDialog.h"
#include "ScriptedControlsDialog.h"

// A form-field dialog for tests: see ScriptedControlsDialog.
class ScriptedFormFieldDialog : public ScriptedControlsDialog<FormFieldDialog>
{
public:
    ScriptedFormFieldDialog()
        : ScriptedControlsDialog(QStringLiteral("form-field"))
    {
    }
};
