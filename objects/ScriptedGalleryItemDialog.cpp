/*
 * Answers gallery item dialogs from a queue of scripted sessions, editing the dialog's private
 * link as a user would. The maker installed by the constructor captures the script's address, so
 * the script must outlive its dialogs.
 */
#include "ScriptedGalleryItemDialog.h"

#include "AppError.h"

class ScriptedGalleryItemDialog::Instance : public GalleryItemDialog
{
public:
    explicit Instance(ScriptedGalleryItemDialog &script)
        : m_script(script)
    {
    }

    QString showModal(QWidget *owner, Controls &controls) override
    {
        if (m_script.m_sessions.isEmpty())
            throw AppError(AppError::InvalidCall, QStringLiteral("No scripted gallery item session left"));
        const Session session = m_script.m_sessions.takeFirst();
        Shown shown;
        shown.controls = controls;
        // The link is copied before editLink runs, so the record keeps the state the caller handed
        // over.
        shown.link.CopyProperties(privateLink());
        shown.site = site();
        shown.owner = owner;
        m_script.m_shown.append(shown);
        if (session.controls)
            controls = *session.controls;
        // Runs after the controls are replaced, so the edited link's description overrides any
        // txtLink the session supplied.
        if (session.editLink) {
            session.editLink(privateLink());
            controls.txtLink = privateLink().GetDescription();
        }
        return session.confirm ? TagOk : TagCancel;
    }

private:
    ScriptedGalleryItemDialog &m_script;
};

ScriptedGalleryItemDialog::ScriptedGalleryItemDialog()
{
    GalleryItemDialog::setMaker([this] { return std::make_unique<Instance>(*this); });
}

ScriptedGalleryItemDialog::~ScriptedGalleryItemDialog()
{
    GalleryItemDialog::setMaker(nullptr);
}
