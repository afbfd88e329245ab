#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The uninstall that "/Uninst:<folder>" asks for.  It removes only what the
// installation recorded in the folder: the files and folders it created and
// the files the program wrote there itself; then the menu group, the desktop
// launcher and the uninstall entry that belong to that folder.  The user's
// own files, the ".vkd" type and what went into the system folder stay.
//
// It refuses, changing nothing, a folder that is not absolute, the root, the
// home folder or one above it, a folder that is a link, and a folder that
// holds no record of ours (a folder that no longer exists counts as ours when
// the uninstall entry names it).  No link is followed: a recorded name that is
// now a link is removed as a link, and nothing beneath a link is touched.
class Uninstaller
{
public:
    // The folder that the arguments ask to uninstall: the rest of the first
    // argument that holds "/" when the text after that "/" begins with
    // "Uninst:" (case-sensitive); nothing otherwise.
    static std::optional<QString> RequestedFolder(const QStringList &arguments);

    // Whether the folder may be uninstalled.
    static bool IsOurs(const QString &folder);

    // The whole uninstall with its question and messages: returns false when
    // the arguments ask for no uninstall (the installer goes on), true when it
    // has run (the installer ends).
    static bool UninstallFiles(const QStringList &arguments);

    // The removal itself, after the question.
    static void RemoveInstallation(const QString &folder);
    static void DeleteUninstallEntry(const QString &productName, const QString &folder);
};
