#pragma once

#include <QString>

// The folder that relative names are resolved against while a build, the
// collecting of files or any routine that works "in the current folder"
// runs.  The process's own working folder is never changed: everything
// goes through this one service instead.
class CurrentFolder
{
public:
    // The current folder (starts as the process's working folder).
    static QString path();
    // Makes folder current; a relative folder is resolved against the current one.
    // Returns false, changing nothing, when it is not an existing folder.
    static bool set(const QString &folder);
    // The absolute, cleaned path of name resolved against the current folder.
    static QString resolve(const QString &name);
};

// Remembers the current folder and always puts it back when it goes out of scope.
class CurrentFolderScope
{
public:
    CurrentFolderScope();
    // Also makes folder current (check changed() for success).
    explicit CurrentFolderScope(const QString &folder);
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope &) = delete;
    CurrentFolderScope &operator=(const CurrentFolderScope &) = delete;

    bool changed() const { return m_changed; }

private:
    QString m_saved;
    bool m_changed = false;
};
