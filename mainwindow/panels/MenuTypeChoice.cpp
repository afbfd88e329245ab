#include "MenuTypeChoice.h"

#include "Page.h"
#include "Prompter.h"
#include "Site.h"
#include "UiTexts.h"

namespace MenuTypeChoice {

namespace {

constexpr int HorizontalMenuFullText = 1002;

} // namespace

int FirstLevelEntries(const Site &site)
{
    int entries = 0;
    for (const Page &page : site.Pages()) {
        if (page.Parent() == Page::TopLevelKey)
            ++entries;
    }
    return entries;
}

bool Store(Site &site, int menuType, bool subMenu)
{
    if (menuType == HorizontalMenu && FirstLevelEntries(site) > HorizontalCapacity) {
        const Prompter::Answer answer = Prompter::current().ask(
            {Prompter::Icon::Warning, GetResText(HorizontalMenuFullText), Prompter::Buttons::OkCancel, {}});
        if (answer != Prompter::Answer::Ok)
            return false;
    }
    if (site.MenuType() != menuType) {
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
