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

// One entry that starts target: a program directly (with arguments and, for
// the program that opens documents, "%f"), anything else through xdg-open.
struct Shortcut
{
    QString name;
    QString target;
    QStringList arguments;
    QString installFolder;
    enum class Kind { Program, DocumentProgram, Document } kind = Kind::Program;
};
// Writes the entry when its target exists (a launcher is made executable);
// false when nothing was written.
bool CreateShortcut(const QString &entryPath, const Shortcut &shortcut);

// The group's folder entry and the menu file that gathers the given entries
// of the group into a "Vantrel Lumbra" sub-menu of the applications menu.
bool WriteMenuGroup(const QString &installFolder, const QStringList &entryFileNames);
// Removes the group's entries, the desktop launcher, the folder entry and
// the menu file that belong to installFolder; others' stay.
void RemoveMenuGroup(const QString &applicationsFolder, const QString &desktopFolder, const QString &installFolder);

// Writes the ".vkd" type and refreshes the user's type database with
// update-mime-database (when installed); false when the type file cannot be written.
bool WriteDocumentType(const QString &extension, const QString &description);
// Makes the entry the default application of the type in mimeapps.list,
// keeping every other line of the file.
bool SetDefaultApplication(const QString &mimeType, const QString &desktopId);

} // namespace DesktopIntegration
