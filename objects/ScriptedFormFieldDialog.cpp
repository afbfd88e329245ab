/*
 * Stands in for the form-field dialog by answering from a queue of scripted sessions. Constructing
 * the script installs a maker whose instances point back to it, and each showModal uses up one
 * session; destroying the script takes the maker away.
 */
#include "ScriptedFormFieldDialog.h"

#include "AppError.h"

class ScriptedFormFieldDialog::Instance : public FormFieldDialog
{
public:
    explicit Instance(ScriptedFormFieldDialog &script)
        : m_script(script)
    {
        ++m_script.m_loaded;
        ++m_script.m_alive;
    }
    // Lowers only the count of living dialogs; m_loaded keeps its total.
    ~Instance() override { --m_script.m_alive; }
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;

    QString showModal(QWidget *owner, Controls &controls) override
    {
        if (m_script.m_sessions.isEmpty())
            throw AppError(AppError::InvalidCall, QStringLiteral("No scripted form-field session left"));
        const Session session = m_script.m_sessions.takeFirst();
        m_script.m_lastOwner = owner;
        // Recorded before the session replaces the controls, so it holds what the caller passed
        // in.
        m_script.m_shown.append(controls);
        if (session.controls)
            controls = *session.controls;
        return session.confirm ? QStringLiteral("1") : QStringLiteral("2");
    }

private:
    ScriptedFormFieldDialog &m_script;
};

ScriptedFormFieldDialog::ScriptedFormFieldDialog()
{
    FormFieldDialog::setMaker([this] { return std::make_unique<Instance>(*this); });
}

ScriptedFormFieldDialog::~ScriptedFormFieldDialog()
{
    FormFieldDialog::setMaker(nullptr);
}
