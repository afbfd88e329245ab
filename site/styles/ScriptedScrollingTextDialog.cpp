/*
 * Plays scripted sessions in place of the scrolling-text dialog. The constructor installs a maker
 * for Instance, the destructor removes it, and each showModal call uses up one session from the
 * front of the list.
 */
#include "ScriptedScrollingTextDialog.h"

#include "AppError.h"

class ScriptedScrollingTextDialog::Instance : public ScrollingTextDialog
{
public:
    explicit Instance(ScriptedScrollingTextDialog &script)
        : m_script(script)
    {
    }

    QString showModal(QWidget *owner, Controls &controls) override
    {
        if (m_script.m_sessions.isEmpty())
            throw AppError(AppError::InvalidCall, QStringLiteral("No scripted scrolling-text session left"));
        const Session session = m_script.m_sessions.takeFirst();
        m_script.m_lastOwner = owner;
        // Copied before the session overwrites the controls, so the test sees what the caller
        // filled in.
        m_script.m_shown.append(controls);
        if (session.controls)
            controls = *session.controls;
        return session.confirm ? QStringLiteral("1") : QStringLiteral("2");
    }

private:
    ScriptedScrollingTextDialog &m_script;
};

ScriptedScrollingTextDialog::ScriptedScrollingTextDialog()
{
    ScrollingTextDialog::setMaker([this] { return std::make_unique<Instance>(*this); });
}

ScriptedScrollingTextDialog::~ScriptedScrollingTextDialog()
{
    ScrollingTextDialog::setMaker(nullptr);
}
