#pragma once

#include <QString>

// How one file of the built site names another.  Every address is relative
// to the folder of the file that holds it, so the site works wherever it is
// served from; a page in a folder of its own, or a rule of the style sheet
// in "res", reaches the site's other files through "../".
namespace SiteAddress {

// The site's style sheet and its folder, relative to the output folder.
inline const QString StyleSheetFolder = QStringLiteral("res");
inline const QString StyleSheet = QStringLiteral("res/main.css");

// The address of target (relative to the output folder, "/"-separated) as a
// file in folder ("" for the output folder itself) writes it.
QString From(const QString &folder, const QString &target);

// The element that gives a page in folder the site's style sheet: its link
// colours, pointer and scroll-bar colours.
QString StyleSheetLink(const QString &folder);

} // namespace SiteAddress
