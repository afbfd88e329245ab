#pragma once

#include <QString>
#include <QStringList>

// Where the programs find their data and keep what they write.
namespace AppFolders {

// The folder of the executable: read-only program data (models, res, help ...).
QString programFolder();
// Tests and tools may point the program folder elsewhere; empty restores the default.
void setProgramFolder(const QString &folder);
// A file of the program's "res" folder (scripts, pictures, _blank.html).
QString programResource(const QString &name);

// $XDG_DATA_HOME/Lumbra (default ~/.local/share/Lumbra), created with mode 0700:
// what the programs write (error log, settings file, scratch folder) and what
// Qt's own dialogs remember for Lumbra (QtUserSettings).
QString userFolder();
// The same folder, without making it: for those who only look or clean up.
QString userFolderLocation();

// Files and folders inside the per-user folder.
QString errorLogPath();      // "QxError.log"
QString settingsFilePath();  // "Qxlbcfg.dat"
QString scratchFolder();     // "temp"
// "publish": what the FTP build writes and the upload sends, and nothing
// else.  A Test build writes pages of the reserved area without their guard
// into "temp"; keeping the two apart means such a copy is never uploaded.
QString publishFolder();
// "publish-record": the record of the web names the last publishing build
// gave, so that the next one gives the same.  Beside "publish", which is
// emptied before each publishing build and sent whole.
QString publishRecordFolder();
// "export-records": the records of the builds exported into folders the
// user chose, one file for each folder, kept here so that the folder holds
// the site alone (whatever sends it on sends no record).
QString exportRecordFolder();
// "ftp": the records of what each upload sent to which server folder, so
// that the next upload sends only what changed.
QString ftpRecordFolder();

// Everything the programs write into the per-user folder, as names in it:
// the files and the folders above.  The uninstall removes these when the
// user asks it to remove Lumbra's data, and leaves anything else there.
// (The list of the passwords in the keyring goes with the passwords, see
// CredentialStore.)
QStringList userDataFiles();
QStringList userDataFolders();

// A default folder that Windows would keep as "C:\<name>" becomes ~/<name>.
QString homeFolder(const QString &name);

} // namespace AppFolders
