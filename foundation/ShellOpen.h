#pragma once

#include <QString>
#include <QUrl>

// The URL that opening target hands the desktop: a target that starts with a
// scheme ("http:", "mailto:", "file:" ...) is that address; anything else is a
// file path, taken relative to the current folder.  Whatever the target holds
// (blanks, quotes, "$(...)", ";") stays inside the one URL.
QUrl ShellTarget(const QString &target);

// Opens target (a file path or an address) with the program that the desktop
// associates with it; when that program cannot be started, text 11 in a
// warning box.  The desktop's launcher may tell only after a moment that it
// found no program for the target: the warning then comes when it does.
void ShellOpen(const QString &target);
