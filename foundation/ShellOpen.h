#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The URL that opening target hands the desktop: a target that starts with a
// scheme ("http:", "mailto:", "file:" ...) is that address; anything else is a
// file path, taken relative to the current folder.  Whatever the target holds
// (blanks, quotes, "$(...)", ";") stays inside the one URL.
QUrl ShellTarget(const QString &target);

// Opens target (a file path or an address) with the program that the desktop
// associates with it; when that program cannot be started, text 11 in a
// warning box (TellNotStarted).  The desktop's launcher may tell only after a
// moment that it found no program for the target: the warning then comes
// when it does.
void ShellOpen(const QString &target);
// The same, but a program that cannot be started is told by calling
// notStarted, at once or when the launcher tells it, so that the caller
// chooses when the warning shows.
void ShellOpen(const QString &target, const std::function<void()> &notStarted);
// Text 11 in a warning box.
void TellNotStarted();
