/*
 * Holds one folder path for the whole process, set up on first use; set() replaces it, resolve()
 * reads it, and each scope restores the path it saved, so scopes can nest.
 */
#include "CurrentFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &currentFolder()
{
    static QString folder = QDir::currentPath();
    return folder;
}

} // namespace

QString CurrentFolder::path()
{
    return currentFolder();
}

QString CurrentFolder::resolve(const QString &name)
{
    if (name.isEmpty())
        return currentFolder();
    return QDir::cleanPath(QDir(currentFolder()).absoluteFilePath(name));
}

bool CurrentFolder::set(const QString &folder)
{
    const QString target = resolve(folder);
    // An empty name is refused separately, because resolve() turns it into the current folder,
    // which would pass isDir().
    if (folder.isEmpty() || !QFileInfo(target).isDir())
        return false;
    currentFolder() = target;
    return true;
}

CurrentFolderScope::CurrentFolderScope()
    : m_saved(CurrentFolder::path())
{
}

CurrentFolderScope::CurrentFolderScope(const QString &folder)
    : m_saved(CurrentFolder::path())
    , m_changed(CurrentFolder::set(folder))
{
}

CurrentFolderScope::~CurrentFolderScope()
{
    CurrentFolder::set(m_saved);
}
