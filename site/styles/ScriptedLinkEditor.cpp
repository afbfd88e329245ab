/*
 * Installs a link editor that plays scripted sessions instead of opening a window. Each Instance
 * collects what its setters are given; showModal records that in the script and applies the next
 * session, and GetLink then hands the result back.
 */
#include "ScriptedLinkEditor.h"

#include "AppError.h"
#include "Link.h"

class ScriptedLinkEditor::Instance : public LinkEditor
{
public:
    explicit Instance(ScriptedLinkEditor &script)
        : m_script(script)
    {
    }

    void setSite(Site &site) override { m_shown.site = &site; }

    void SetLink(const Link &link) override
    {
        // Noted at the moment the link arrives, so a site given later does not change the answer.
        m_shown.siteBeforeLink = m_shown.site != nullptr;
        m_action = link.Action();
        m_data = link.Data();
    }

    void GetLink(Link &link) override
    {
        link.setAction(m_action);
        link.setData(m_data);
    }

    ToolTipControls toolTipControls() const override { return m_toolTip; }
    void setToolTipControls(const ToolTipControls &controls) override { m_toolTip = controls; }
    void removeOptionsTab() override { m_shown.optionsTabRemoved = true; }

    QString showModal(QWidget *owner) override
    {
        if (m_script.m_sessions.isEmpty())
            throw AppError(AppError::InvalidCall, QStringLiteral("No scripted link-editor session left"));
        const Session session = m_script.m_sessions.takeFirst();
        m_shown.owner = owner;
        m_shown.action = m_action;
        m_shown.data = m_data;
        m_shown.toolTip = m_toolTip;
        // Stored before the session is applied, so the test sees what the caller put in and not
        // what the scripted user left.
        m_script.m_shown.append(m_shown);
        // Action and data change together; data in a session without an action is ignored.
        if (session.action) {
            m_action = *session.action;
            m_data = session.data;
        }
        if (session.toolTip)
            m_toolTip = *session.toolTip;
        return session.confirm ? QStringLiteral("1") : QStringLiteral("2");
    }

private:
    // A reference, so the script must outlive the editors it made.
    ScriptedLinkEditor &m_script;
    Shown m_shown;
    qint32 m_action = 1;
    QString m_data;
    ToolTipControls m_toolTip;
};

ScriptedLinkEditor::ScriptedLinkEditor()
{
    LinkEditor::setMaker([this] { return std::make_unique<Instance>(*this); });
}

ScriptedLinkEditor::~ScriptedLinkEditor()
{
    LinkEditor::setMaker(nullptr);
}
