#pragma once

#include "GalleryItemDialog.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;
class Site;

// A gallery item dialog for tests.  While it lives it is the installed
// dialog, and every dialog loaded plays the next scripted session.  What each
// dialog was shown with (its controls, the link handed to it, the site and
// the owner) is kept for the test to look at.
class ScriptedGalleryItemDialog
{
public:
    struct Session
    {
        bool confirm = true;
        // What the user leaves in the controls; absent: untouched.
        std::optional<GalleryItemDialog::Controls> controls;
        // What the link button does to the dialog's private link; empty: not pressed.
        std::function<void(Link &)> editLink;
    };

    struct Shown
    {
        GalleryItemDialog::Controls controls;
        Link link;
        Site *site = nullptr;
        QWidget *owner = nullptr;
    };

    ScriptedGalleryItemDialog();
    ~ScriptedGalleryItemDialog();
    ScriptedGalleryItemDialog(const ScriptedGalleryItemDialog &) = delete;
    ScriptedGalleryItemDialog &operator=(const ScriptedGalleryItemDialog &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    const QList<Shown> &shown() const { return m_shown; }
    // Sessions not played yet.
    qsizetype pending() const { return m_sessions.size(); }

private:
    class Instance;

    QList<Session> m_sessions;
    QList<Shown> m_shown;
};
