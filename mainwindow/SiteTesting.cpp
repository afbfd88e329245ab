#include "SiteTesting.h"

SiteTesting::SiteTesting(PanelWizard &wizard)
    : m_wizard(wizard)
{
}

void SiteTesting::Site_Test(TestScope)
{
    // Not built yet.
}
