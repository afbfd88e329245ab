#pragma once

#include <QString>
#include <QStringList>

// Lumbra on the user's desktop, in place of Start-menu shortcuts, desktop
// shortcuts and the file association: desktop entries in a "Vantrel Lumbra"
// menu group under $XDG_DATA_HOME/applications, a launcher on the desktop,
// and a shared-mime-info type for ".vkd" files with Lumbra as its default
// application.  Every entry names the installation folder it belongs to
// (X-Vantrel-Lumbra-Folder), so an uninstall removes only its own.
namespace DesktopIntegration {

// The group's folder, which gives the entries' desktop ids their prefix
// ("vantrel-lumbra.desktop"), and the name of the group's other files.
inline const QString Vendor = QStringLiteral("vantrel");
inline const QString PackageName = QStringLiteral("vantrel-lumbra");
// The type of ".vkd" files, named after the document class "QxLumbra.Document".
inline const QString DocumentType = QStringLiteral("application/x-qxlumbra-document");
inline const QString FolderKey = QStringLiteral("X-Vantrel-Lumbra-Folder");

// The entries of the menu group, by file name in the group folder.
inline const QString ProgramEntry = QStringLiteral("lumbra.desktop");
inline const QString HelpEntry = QStringLiteral("guida-di-lumbra.desktop");
inline const QString UninstallEntry = QStringLiteral("disinstalla-lumbra.desktop");

// $XDG_DATA_HOME/applications/vantrel, where the group's entries lie.
QString groupFolder(const QString &applicationsFolder);
// The desktop file id of an entry of the group ("vantrel-lumbra.desktop").
QString desktopId(const QString &entryFileName);
QString directoryEntryPath(); // $XDG_DATA_HOME/desktop-directories/vantrel-lumbra.directory
QString menuFilePath();       // $XDG_CONFIG_HOME/menus/applications-merged/vantrel-lumbra.menu
QString mimePackagePath();    // $XDG_DATA_HOME/mime/packages/vantrel-lumbra.xml
QString mimeAppsListPath();   // $XDG_CONFIG_HOME/mimeapps.list

// Each writer below writes its file in one step (a part file renamed into
// place) and returns 0, or the system's error number when it failed.

// One entry that starts target: a program directly (with arguments and, for
// the program that opens documents, "%f"), anything else through xdg-open.
// It shows icon (a picture file) when one is given.
struct Shortcut
{
    QString name;
    QString target;
    QStringList arguments;
    QString installFolder;
    enum class Kind { Program, DocumentProgram, Document } kind = Kind::Program;
    QString icon;
};
// Writes the entry when its target exists (a launcher is made executable);
// ENOENT, with nothing written, when the target does not exist.
int CreateShortcut(const QString &entryPath, const Shortcut &shortcut);

// The group's folder entry and the menu file that gathers the given entries
// of the group into a "Vantrel Lumbra" sub-menu of the applications menu.
int WriteMenuGroup(const QString &installFolder, const QStringList &entryFileNames, const QString &icon);
// Removes the group's entries, the desktop launcher, the folder entry and
// the menu file that belong to installFolder; others' stay.  KeepUninstall
// leaves the uninstall entry and what shows it in the menu.
enum class MenuRemoval { All, KeepUninstall };
void RemoveMenuGroup(const QString &applicationsFolder, const QString &desktopFolder, const QString &installFolder,
                     MenuRemoval removal = MenuRemoval::All);

// Writes the ".vkd" type and refreshes the user's type database with
// update-mime-database (when installed).
int WriteDocumentType(const QString &extension, const QString &description);
// Takes the ".vkd" type out again: its package goes and the database is
// refreshed.  A database that then describes no package at all (only
// update-mime-database's own files are left) goes with the folders it leaves
// empty; other packages and what the user put there stay.
void RemoveDocumentType();
// Makes the entry the default application of the type in mimeapps.list,
// keeping every other line of the file.
int SetDefaultApplication(const QString &mimeType, const QString &desktopId);
// Takes the entry out of the type's default applications in mimeapps.list
// again, keeping every other line; a group left empty goes, and so does a
// file left empty.  False when the file could not be written.
bool RemoveDefaultApplication(const QString &mimeType, const QString &desktopId);

} // namespace DesktopIntegration
