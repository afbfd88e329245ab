#pragma once

#include "AppError.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

// A modal dialog of controls for tests, for any Dialog with a nested
// Controls, a static setMaker and showModal(owner, controls) returning "1"
// after Ok and "2" otherwise.  While it lives it is the installed dialog,
// and every dialog loaded plays the next scripted session: what the user
// leaves in the controls and whether Ok or Annulla closes it.  The controls
// each dialog was shown with are kept for the test to look at.
template <typename Dialog>
class ScriptedControlsDialog
{
public:
    struct Session
    {
        bool confirm = true;
        // What the user leaves in the controls; absent: untouched.
        std::optional<typename Dialog::Controls> controls;
    };

    ScriptedControlsDialog(const ScriptedControlsDialog &) = delete;
    ScriptedControlsDialog &operator=(const ScriptedControlsDialog &) = delete;

    void add(const Session &session) { m_sessions.append(session); }
    const QList<typename Dialog::Controls> &shown() const { return m_shown; }
    QWidget *lastOwner() const { return m_lastOwner; }
    // Dialogs loaded and dropped again: each edit has its own.
    int loaded() const { return m_loaded; }
    int alive() const { return m_alive; }

protected:
    // dialogName names the dialog in the error of a session not scripted.
    explicit ScriptedControlsDialog(const QString &dialogName)
        : m_dialogName(dialogName)
    {
        Dialog::setMaker([this] { return std::make_unique<Instance>(*this); });
    }
    ~ScriptedControlsDialog() { Dialog::setMaker(nullptr); }

private:
    class Instance : public Dialog
    {
    public:
        explicit Instance(ScriptedControlsDialog &script)
            : m_script(script)
        {
            ++m_script.m_loaded;
            ++m_script.m_alive;
        }
        ~Instance() override { --m_script.m_alive; }
        Instance(const Instance &) = delete;
        Instance &operator=(const Instance &) = delete;

        QString showModal(QWidget *owner, typename Dialog::Controls &controls) override
        {
            if (m_script.m_sessions.isEmpty())
                throw AppError(AppError::InvalidCall,
                               QStringLiteral("No scripted %1 session left").arg(m_script.m_dialogName));
            const Session session = m_script.m_sessions.takeFirst();
            m_script.m_lastOwner = owner;
            m_script.m_shown.append(controls);
            if (session.controls)
                controls = *session.controls;
            return session.confirm ? QStringLiteral("1") : QStringLiteral("2");
        }

    private:
        ScriptedControlsDialog &m_script;
    };

    QString m_dialogName;
    QList<Session> m_sessions;
    QList<typename Dialog::Controls> m_shown;
    QWidget *m_lastOwner = nullptr;
    int m_loaded = 0;
    int m_alive = 0;
};
