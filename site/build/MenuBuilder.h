#pragma once

#include <QString>

class Site;

// The site's main menu, built once per build with the output folder as the
// current folder: the menu table in place of every "[QX_MENU]" of the filled
// page template, "res/arrays.js" (one array per visible menu level, for the
// drop-down script), "res/settings.js" (the menu styles' script variables)
// and, when the main-menu style draws its buttons as images, two pictures
// per shown entry in "res".
//
// A horizontal menu shows only as many top-level entries as fit in its width
// and says so with a warning.  Errors go on up to the build.
void BuildMenu(Site &site, QString &sTemplate);
