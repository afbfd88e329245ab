#pragma once

#include <QPointer>
#include <QString>

class BuildReport;
class PanelWizard;
class QWidget;
class Site;

// The frame's "Prova": the site, or only the current page, built into the
// scratch folder and opened in the browser.  The menu beside "Prova" chooses
// which (TestScope).  A test build shows the pages of the reserved area
// without asking for a login, so it goes into the scratch folder only,
// never into the publish folder the upload sends.
class SiteTesting
{
public:
    enum class TestScope { WholeSite, CurrentPage };

    // owner: the window the notices are shown over.
    SiteTesting(PanelWizard &wizard, QWidget *owner);

    // Notice 1007; the store of the hosted editor or the panel (a refusal
    // ends the test); notice 1008 when the map holds a page of the reserved
    // area; the test build; the intro page or the current page opened in
    // the browser; the report when the build did not go wholly well; and,
    // once the report is closed, text 11 when the browser could not start.
    void Site_Test(TestScope scope);

    // The page a test opens: the intro page "index.html" when it is to be
    // previewed, else the current page's file (also after a build of the
    // whole site).
    static QString PageToOpen(const Site &site, const QString &currentPageKey);
    // Whether a page of the map belongs to the reserved area.
    static bool HasReservedPages(const Site &site);

private:
    PanelWizard &m_wizard;
    QPointer<QWidget> m_owner;
};
