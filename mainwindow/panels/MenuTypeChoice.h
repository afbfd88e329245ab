#pragma once

class Site;

// The store of the menu-type panel (3), without its widgets.
namespace MenuTypeChoice {

inline constexpr int VerticalMenu = 0;
inline constexpr int HorizontalMenu = 1;

// The first-level entries a horizontal menu of the site's model shows, by
// the build's own rule (HorizontalMenuCapacity): the model's width for the
// horizontal menu, whatever the menu type is now.
int HorizontalCapacity(const Site &site);
// Stores the chosen menu type and sub-menu switch.  With the horizontal menu
// and more entries in the main menu (MainMenuEntryCount) than it shows,
// question 1002 first, naming how many it shows, every time; Cancel stores
// nothing and gives false.  A new menu type reloads the model's settings and
// rebuilds the menu's pictures and the whole site; a switched sub-menu
// rebuilds the site.
[[nodiscard]] bool Store(Site &site, int menuType, bool subMenu);

} // namespace MenuTypeChoice
