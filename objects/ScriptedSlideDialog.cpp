/*
 * Plays scripted sessions in place of the slide dialog, working on a private link that SetLink
 * fills and GetLink hands back. The caller must set link and site before showModal, which records
 * both and may run the link editor.
 */
#include "ScriptedSlideDialog.h"

#include "AppError.h"
#include "Link.h"

class ScriptedSlideDialog::Instance : public SlideDialog
{
public:
    explicit Instance(ScriptedSlideDialog &script)
        : m_script(script)
    {
    }

    void setSite(Site &site) override { m_site = &site; }
    void SetLink(const Link &link) override { m_link.CopyProperties(link); }
    void GetLink(Link &link) const override { link.CopyProperties(m_link); }

    QString showModal(Controls &controls) override
    {
        if (m_script.m_sessions.isEmpty())
            throw AppError(AppError::InvalidCall, QStringLiteral("No scripted slide-dialog session left"));
        const Session session = m_script.m_sessions.takeFirst();
        // Taken before any edit, so it shows the caller's input; the last field is filled in at
        // closing.
        Shown shown{controls, m_link.Action(), m_link.Data(), m_site, QString()};
        if (session.txtDescr)
            controls.txtDescr = *session.txtDescr;
        // The link button: the link editor without its tool-tip tab, over
        // this dialog, on the site the caller gave.
        if (session.pressLinkButton) {
            // A throw here has already used up the session but leaves no entry in the shown list.
            if (!m_site)
                throw AppError(AppError::InvalidCall, QStringLiteral("The slide dialog has no site"));
            // A cancelled link editor leaves the link box as it was.
            if (m_link.ShowDialog(nullptr, *m_site, false))
                controls.txtLink = m_link.GetDescription();
        }
        shown.txtLinkAtClose = controls.txtLink;
        m_script.m_shown.append(shown);
        return session.confirm ? QStringLiteral("1") : QStringLiteral("2");
    }

private:
    ScriptedSlideDialog &m_script;
    Site *m_site = nullptr;
    Link m_link;
};

ScriptedSlideDialog::ScriptedSlideDialog()
{
    SlideDialog::setMaker([this] { return std::make_unique<Instance>(*this); });
}

ScriptedSlideDialog::~ScriptedSlideDialog()
{
    SlideDialog::setMaker(nullptr);
}
