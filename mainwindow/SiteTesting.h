#pragma once

class PanelWizard;

// The frame's "Prova": the site, or only the current page, built into the
// scratch folder and opened in the browser.  The menu beside "Prova" chooses
// which (TestScope).
//
// Not built yet: the body of Site_Test, as it says.
class SiteTesting
{
public:
    enum class TestScope { WholeSite, CurrentPage };

    explicit SiteTesting(PanelWizard &wizard);

    // Notices 1007 and 1008, the store of the panel, the test build and the
    // page opened in the browser.
    void Site_Test(TestScope scope);

private:
    PanelWizard &m_wizard;
};
