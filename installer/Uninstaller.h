#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class SetupQuestions;

// The uninstall that "/Uninst:<folder>" asks for.  It removes only what the
// installation recorded: the files and folders it created in the folder, the
// installer's own copy it put in the system folder and the empty folders it
// made elsewhere; then the menu group, the desktop launcher, the ".vkd" type
// with its default application, the uninstall entry that belong to that
// folder, and the setup logs.  The user's own files and, unless the user
// asks, Lumbra's per-user data (settings, error log, scratch folders, the
// records of what was published where, and the FTP passwords in the
// keyring) stay.
//
// It refuses, changing nothing, a folder that is not absolute, the root, the
// home folder or one above it, a folder that is a link, and a folder that
// holds no record of ours (a folder that no longer exists counts as ours when
// the uninstall entry names it).  No link is followed: a recorded name that is
// now a link is removed as a link, and nothing beneath a link is touched.
//
// When a recorded file cannot be removed the uninstall says so and keeps the
// record, the uninstall entry and the menu's uninstall entry, so that it can
// be run again.
class Uninstaller
{
public:
    // The folder that the arguments ask to uninstall: the rest of the first
    // argument that holds "/" when the text after that "/" begins with
    // "Uninst:" (case-sensitive); nothing otherwise.
    static std::optional<QString> RequestedFolder(const QStringList &arguments);

    // The uninstall entry's key of a product in the registry store
    // (LocalMachine root), and the key of this one.
    static QString UninstallKeyOf(const QString &productName);
    static const QString UninstallKey;
    // The installation folder that the uninstall entry names; "" when there is none.
    static QString RegisteredFolder();

    // Whether the folder may be uninstalled.
    static bool IsOurs(const QString &folder);

    // The whole uninstall with its questions and messages: nothing when the
    // arguments ask for no uninstall (the installer goes on), otherwise the
    // exit code of the installer, which ends: 0 when the installation is
    // gone, 1 when it stays (refused, files left, or cancelled by the user).
    static std::optional<int> UninstallFiles(const QStringList &arguments, SetupQuestions &questions);

    // The removal itself, after the questions.  The recorded files that
    // could not be removed; none when the installation is gone.
    enum class UserData { Keep, Remove };
    static QStringList RemoveInstallation(const QString &folder, UserData userData);
    static void DeleteUninstallEntry(const QString &productName, const QString &folder);
    // The message that lists the files an uninstall could not remove.
    static QString LeftFilesMessage(const QStringList &left);

    // Lumbra's per-user data folder ($XDG_DATA_HOME/Lumbra), whether it holds
    // what Lumbra writes there, and the removal of just that.
    static QString UserDataFolder();
    static bool HasUserData();
    static void RemoveUserData();
};
