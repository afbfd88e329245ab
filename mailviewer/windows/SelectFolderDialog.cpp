/*
 * Keeps only the folders that exist on disk, an empty path counting as none, and asks the prompter
 * with them; cancelling returns the checked starting folder with chosen false.
 */
#include "SelectFolderDialog.h"

#include "Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

FolderChoice SelectFolderDialog(const QString &caption, const QString &root, const QString &folder)
{
    const QString start = isFolder(folder) ? folder : QString();
    const QString startRoot = isFolder(root) ? root : QDir::homePath();
    if (const auto chosen = Prompter::current().chooseFolder({caption, startRoot, start}))
        return {true, *chosen};
    return {false, start};
}
