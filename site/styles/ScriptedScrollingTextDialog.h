#pragma once

#include "ScrollingTextDialog.h"

#include <QList>
#include <optional>

class QWidget;

// A scrolling-text dialog for tests.  While it lives it is the installed
// dialog, and every dialog loaded plays the next scripted session.  The
// controls each dialog was shown with are kept for the test to look at.
class ScriptedScrollingTextDialog
{
public:
    struct Session
    {
        bool confirm = true;
        // What the user leaves in the controls; absent: untouched.
        std::optional<ScrollingTextDialog::Controls> controls;
    };

    ScriptedScrollingTextDialog();
    ~ScriptedScrollingTextDialog();
    ScriptedScrollingTextDialog(const ScriptedScrollingTextDialog &) = delete;
    ScriptedScrollingTextDialog &operator=(const ScriptedScrollingTextDialog &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    const QList<ScrollingTextDialog::Controls> &shown() const { return m_shown; }
    QWidget *lastOwner() const { return m_lastOwner; }

private:
    class Instance;

    QList<Session> m_sessions;
    QList<ScrollingTextDialog::Controls> m_shown;
    QWidget *m_lastOwner = nullptr;
};
