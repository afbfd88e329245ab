#include "SiteTesting.h"

#include "AppFolders.h"
#include "BuildReportWindow.h"
#include "Notices.h"
#include "PanelWizard.h"
#include "ProgramWindow.h"
#include "Prompter.h"
#include "ShellOpen.h"
#include "ShowSiteNotices.h"
#include "Site.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int TextBrowserNotice = 1007;
constexpr int TextReservedNotice = 1008;
constexpr int HelpTestNotice = 1000;
constexpr int NoHelp = 0;

// Marks the build as a test for as long as it runs, then as none.
class TestBuild
{
public:
    explicit TestBuild(Site &site) : m_site(site) { site.setBuildTest(true); }
    ~TestBuild() { m_site.setBuildTest(false); }
    TestBuild(const TestBuild &) = delete;
    TestBuild &operator=(const TestBuild &) = delete;

private:
    Site &m_site;
};

// Tells that the browser could not start once the build report has been
// read, never over it: the desktop's launcher tells it in its own time,
// maybe while the report is open, and the notice waits for the report.
class HeldBrowserNotice
{
public:
    // What the opener calls when the browser cannot start.
    std::function<void()> teller() const
    {
        return [state = m_state] {
            if (state->held)
                state->due = true;
            else
                TellNotStarted();
        };
    }
    // From now on the notice shows at once; one that came meanwhile shows now.
    void release()
    {
        m_state->held = false;
        if (std::exchange(m_state->due, false))
            TellNotStarted();
    }

private:
    struct State
    {
        bool held = true;
        bool due = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

SiteTesting::SiteTesting(PanelWizard &wizard, QWidget *owner)
    : m_wizard(wizard)
    , m_owner(owner)
{
}

bool SiteTesting::HasReservedPages(const Site &site)
{
    return std::any_of(site.Pages().begin(), site.Pages().end(),
                       [](const Page &page) { return page.Child() && page.Locked(); });
}

QString SiteTesting::PageToOpen(const Site &site, const QString &currentPageKey)
{
    return site.PageIntro().Preview() ? QStringLiteral("index.html") : currentPageKey + QStringLiteral(".html");
}

void SiteTesting::Site_Test(TestScope scope)
{
    if (IsThemedXP())
        ShowMsgBoxEx(m_owner, TextBrowserNotice, HelpTestNotice);
    const bool stored = m_wizard.IsHostingEditor() ? m_wizard.PopUp_GetData()
                                                   : m_wizard.Panels_GetData(PanelWizard::ExportAction::Skip);
    Site *site = m_wizard.site();
    if (!stored || site == nullptr)
        return;
    if (HasReservedPages(*site))
        ShowMsgBoxEx(m_owner, TextReservedNotice, NoHelp);

    const Page &current = m_wizard.CurrentPage() ? *m_wizard.CurrentPage() : site->PageHome();
    bool built = false;
    {
        TestBuild test(*site);
        built = site->Build_All(QString(), scope == TestScope::CurrentPage ? current.Key() : QString());
    }
    ShowSiteNotices(Prompter::current(), site->BuildNotices());
    HeldBrowserNotice browserNotice;
    if (built) {
        QCoreApplication::processEvents();
        const QString page = PageToOpen(*site, current.Key());
        site->PageIntro().setPreview(false);
        ShellOpen(AppFolders::scratchFolder() + QLatin1Char('/') + page, browserNotice.teller());
    }
    BuildReportWindow::Show(BuildReport::OfBuild(*site, built), Prompter::current(), m_owner);
    browserNotice.release();
}
