#pragma once

#include <QString>

// Qt's own dialogs remember the user's choices (a file chooser's history,
// last folder, places, columns and view; the colour dialog's custom colours)
// in the user settings of "QtProject", a file that every Qt program shares
// ($XDG_CONFIG_HOME/QtProject.conf) and that an uninstall rightly leaves.
// They write it whenever such a dialog goes, whatever the program asks of
// them; so a program that wants nothing of itself left there moves the user
// settings of its whole process into a folder of its own, where those
// dialogs find them again at the next run.
namespace QtUserSettings {

// From now on, Qt keeps this process's user settings in folder.
void keepIn(const QString &folder);

// The name of the file that Qt's dialogs write there.
QString dialogsFileName();

} // namespace QtUserSettings
