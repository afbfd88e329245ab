#pragma once

#include "LinkEditor.h"

#include <QList>
#include <QString>
#include <optional>

class QWidget;
class Site;

// A link editor for tests.  While it lives it is the installed editor, and
// every editor loaded plays the next scripted session: what the user leaves
// in the controls and whether Ok or Annulla closes it.  What each loaded
// editor was shown is kept for the test to look at.
class ScriptedLinkEditor
{
public:
    struct Session
    {
        bool confirm = true;
        // The action the user chooses and its packed fields; absent: the
        // action panel is left as SetLink filled it.
        std::optional<qint32> action;
        QString data;
        // What the user leaves in the tool-tip controls; absent: untouched.
        std::optional<LinkEditor::ToolTipControls> toolTip;
    };

    struct Shown
    {
        Site *site = nullptr;
        // The site was given before the link.
        bool siteBeforeLink = false;
        qint32 action = 0;
        QString data;
        LinkEditor::ToolTipControls toolTip;
        bool optionsTabRemoved = false;
        QWidget *owner = nullptr;
    };

    ScriptedLinkEditor();
    ~ScriptedLinkEditor();
    ScriptedLinkEditor(const ScriptedLinkEditor &) = delete;
    ScriptedLinkEditor &operator=(const ScriptedLinkEditor &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    // One entry per editor shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    int sessionsLeft() const { return int(m_sessions.size()); }

private:
    class Instance;

    QList<Session> m_sessions;
    QList<Shown> m_shown;
};
