#pragma once

#include "SlideDialog.h"

#include <QList>
#include <QString>

#include <optional>

class Site;

// A slide dialog for tests.  While it lives it is the installed dialog, and
// every dialog loaded plays the next scripted session: what the user types
// as the caption, whether the link button is pressed (which runs the link
// editor installed for the test on the dialog's private link), and whether
// Ok or Annulla closes it.  What each dialog was shown is kept.
class ScriptedSlideDialog
{
public:
    struct Session
    {
        bool confirm = true;
        // The caption the user leaves; absent: untouched.
        std::optional<QString> txtDescr;
        bool pressLinkButton = false;
    };

    struct Shown
    {
        SlideDialog::Controls controls;
        qint32 linkAction = 0;
        QString linkData;
        Site *site = nullptr;
        // What the link box showed when the dialog closed.
        QString txtLinkAtClose;
    };

    ScriptedSlideDialog();
    ~ScriptedSlideDialog();
    ScriptedSlideDialog(const ScriptedSlideDialog &) = delete;
    ScriptedSlideDialog &operator=(const ScriptedSlideDialog &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    // One entry per dialog shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    int sessionsLeft() const { return int(m_sessions.size()); }

private:
    class Instance;

    QList<Session> m_sessions;
    QList<Shown> m_shown;
};
