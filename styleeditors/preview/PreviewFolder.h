#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QTemporaryDir;

// The one private folder in which the program writes the pages its editors
// preview, and the copies of the user's files those pages show: made on
// first use under the system's temporary folder, readable by the user alone
// (mode 0700), removed when the program ends.  A page is never written to a
// fixed name in a shared folder, where another user could put a file or a
// link in its place.
class PreviewFolder
{
public:
    // The name every editor's preview page has inside the folder.
    static QString PageName();

    // The folder of this process.
    static PreviewFolder &process();

    PreviewFolder();
    ~PreviewFolder();
    PreviewFolder(const PreviewFolder &) = delete;
    PreviewFolder &operator=(const PreviewFolder &) = delete;

    // The folder's path; "" when it could not be made.
    QString path() const;

    // The outcome of a write: the file's full path, or why it was not written.
    struct Written
    {
        QString path;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    // Writes text, in Windows-1252, as the whole new content of the file
    // name (a plain file name) in the folder.  The file is replaced only once
    // the new content is complete: a failed write leaves the old one whole,
    // and reports why.
    [[nodiscard]] Written write(const QString &name, const QString &text) const;

    // Copies the regular file at source into the folder as name (a plain
    // file name), replacing an earlier copy, so that a page in the folder can
    // show it; the copy's full path, or "" when the file cannot be read or
    // copied (an earlier copy is then removed, never shown in its place).
    [[nodiscard]] QString copyIn(const QString &source, const QString &name) const;
    // The same copy of a file already read, whose bytes content holds from
    // its start.
    [[nodiscard]] QString copyIn(QIODevice &content, const QString &name) const;

    // Whether path names something inside the folder (links resolved).
    [[nodiscard]] bool holds(const QString &path) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
