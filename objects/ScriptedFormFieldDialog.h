#pragma once

#include "FormFieldDialog.h"

#include <QList>
#include <optional>

class QWidget;

// A form-field dialog for tests.  While it lives it is the installed dialog,
// and every dialog loaded plays the next scripted session: what the user
// leaves in the controls and whether Ok or Annulla closes it.  The controls
// each dialog was shown with are kept for the test to look at.
class ScriptedFormFieldDialog
{
public:
    struct Session
    {
        bool confirm = true;
        // What the user leaves in the controls; absent: untouched.
        std::optional<FormFieldDialog::Controls> controls;
    };

    ScriptedFormFieldDialog();
    ~ScriptedFormFieldDialog();
    ScriptedFormFieldDialog(const ScriptedFormFieldDialog &) = delete;
    ScriptedFormFieldDialog &operator=(const ScriptedFormFieldDialog &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    const QList<FormFieldDialog::Controls> &shown() const { return m_shown; }
    QWidget *lastOwner() const { return m_lastOwner; }
    // Dialogs loaded and dropped again: each edit has its own.
    int loaded() const { return m_loaded; }
    int alive() const { return m_alive; }

private:
    class Instance;

    QList<Session> m_sessions;
    QList<FormFieldDialog::Controls> m_shown;
    QWidget *m_lastOwner = nullptr;
    int m_loaded = 0;
    int m_alive = 0;
};
