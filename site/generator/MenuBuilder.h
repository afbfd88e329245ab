#pragma once

#include <QString>
#include <QtGlobal>

class BuildContext;
class Site;

// The one rule for the room of a horizontal main menu, the same for the
// question of the menu-type panel, the warning at every build and the menu
// the build writes.  Every entry takes a cell MenuItemWidth pixels wide, so
// a menu of the model's MenuHWidth shows MenuHWidth / MenuItemWidth entries,
// the fraction cut off (6 for the usual 756 pixels).  The entries are those
// of the main list: the home page unless it is hidden, then the visible
// pages and levels of the first level.
inline constexpr qint32 MenuItemWidth = 120;
qint32 HorizontalMenuCapacity(qint32 menuHWidth);
qint32 MainMenuEntryCount(const Site &site);

// The site's main menu, built once per build of context (with its output
// folder as the current folder): the menu table in place of every "[QX_MENU]" of the filled
// page template, "res/arrays.js" (one array per visible menu level, for the
// drop-down script), "res/settings.js" (the menu styles' script variables)
// and, when the main-menu style draws its buttons as images, two pictures
// per shown entry in "res".
//
// A horizontal menu shows only as many top-level entries as fit in its width
// and leaves a warning notice in the context when it cuts entries off.
// Errors go on up to the build.
//
// Given measuredTemplate, it is made from the same template, with a menu of
// the first MeasuredMenuEntries entries only: the page a page's typed HTML
// is measured in.  The boxes' heights do not depend on the menu beside them,
// and the few entries still give a typed text's rules the menu's elements
// to reach; a menu of thousands of entries would cost the browsers its
// layout at every page.
inline constexpr qint32 MeasuredMenuEntries = 3;
void BuildMenu(Site &site, QString &sTemplate, BuildContext &context, QString *measuredTemplate = nullptr);
