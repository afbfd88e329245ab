/*
 * Checks and stores the choice of vertical or horizontal menu and the sub-menu switch in the site.
 * The question about too many entries comes before the first change, so a refusal leaves the site
 * as it was.
 */
#include "MenuTypeChoice.h"

#include "MenuBuilder.h"
#include "Page.h"
#include "Prompter.h"
#include "Site.h"
#include "SiteBuilder.h"
#include "UiTexts.h"

namespace MenuTypeChoice {

namespace {

constexpr int HorizontalMenuFullText = 1002;

} // namespace

int HorizontalCapacity(const Site &site)
{
    return HorizontalMenuCapacity(SiteBuilder::ModelMenuHWidth(site, HorizontalMenu));
}

bool Store(Site &site, int menuType, bool subMenu)
{
    const int capacity = menuType == HorizontalMenu ? HorizontalCapacity(site) : 0;
    // Seven entries against a capacity of six ask, six against six do not.
    if (menuType == HorizontalMenu && MainMenuEntryCount(site) > capacity) {
        const Prompter::Answer answer = Prompter::current().ask({Prompter::Icon::Warning,
                                                                 GetResText(HorizontalMenuFullText, QString::number(capacity)),
                                                                 Prompter::Buttons::OkCancel, {}});
        if (answer != Prompter::Answer::Ok)
            return false;
    }
    if (site.MenuType() != menuType) {
        // The reload below runs with the new type already in the site.
        site.setMenuType(menuType);
        site.LoadModelSettings();
        site.MenuMain().setReBuildBackImages(true);
        site.setReBuild(true);
    }
    if (site.MenuSub().Enabled() != subMenu)
        site.setReBuild(true);
    site.MenuSub().setEnabled(subMenu);
    return true;
}

} // namespace MenuTypeChoice
