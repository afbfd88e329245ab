#pragma once

class Site;

// The store of the menu-type panel (3), without its widgets.
namespace MenuTypeChoice {

inline constexpr int VerticalMenu = 0;
inline constexpr int HorizontalMenu = 1;
// First-level entries a horizontal menu shows.
inline constexpr int HorizontalCapacity = 5;

// The pages and levels right under the menu (the home page is no entry).
int FirstLevelEntries(const Site &site);
// Stores the chosen menu type and sub-menu switch.  With the horizontal menu
// and more first-level entries than it shows, question 1002 first, every
// time; Cancel stores nothing and gives false.  A new menu type reloads the
// model's settings and rebuilds the menu's pictures and the whole site; a
// switched sub-menu rebuilds the site.
[[nodiscard]] bool Store(Site &site, int menuType, bool subMenu);

} // namespace MenuTypeChoice
