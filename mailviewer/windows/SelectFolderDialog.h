#pragma once

#include <QString>

// What the folder chooser gave back: whether the user chose a folder, and
// that folder; on cancel the folder it started with when that exists, else
// an empty text.
struct FolderChoice
{
    bool chosen = false;
    QString folder;
};

// The folder chooser, titled caption, with folder selected at first when it
// is an existing folder.  With no folder it starts in root when that is an
// existing folder, else in the user's home folder.  Runs through the
// prompter, so that tests answer it.
[[nodiscard]] FolderChoice SelectFolderDialog(const QString &caption, const QString &root, const QString &folder);
