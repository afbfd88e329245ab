#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The uninstall record: a text file in the installation folder that lists,
// relative to that folder, every folder and file the installation made
// there, by name the files it put in the system folder (the installer's own
// copy, which the uninstall entry starts), and by full path the empty folders
// it made elsewhere (above the installation folder, for the menu).  The
// uninstall removes nothing else, and refuses a folder that holds no record.
//
// A name is appended, and flushed to the disk, before the folder is made or
// the file lands, so that whatever ends the installer (a crash, a kill, a
// full disk) the record names everything the installation wrote.  A name
// whose file never landed costs nothing: the uninstall finds nothing there.
// The record also says whether the installation ran to its end: it starts
// "incomplete" and is marked complete as the installer's last step.
//
// Each change of the record passes the FileFaults seam first.
class InstallRecord
{
public:
    static const QString FileName; // "vkdUninst.dat"

    explicit InstallRecord(const QString &installFolder);
    ~InstallRecord();
    InstallRecord(const InstallRecord &) = delete;
    InstallRecord &operator=(const InstallRecord &) = delete;

    const QString &installFolder() const { return m_folder; }
    QString filePath() const;

    // Creates the record, or carries on with the one an earlier, unfinished
    // run left there (a last line torn by a crash is cut off), and marks it
    // incomplete.  madeFolders, the folders made (or about to be made) outside
    // the installation folder for it, are named in the same write, so that
    // nothing ends a run between the two.  False when it cannot be written.
    [[nodiscard]] bool start(const QStringList &madeFolders = {});
    // Adds a folder or file about to be made inside the installation folder;
    // paths outside it are not the record's business (true).  False when the
    // record cannot be written: the folder or file must not be made then.
    [[nodiscard]] bool addFolder(const QString &path);
    [[nodiscard]] bool addFile(const QString &path);
    // Adds a folder about to be made outside the installation folder (a full
    // path); the uninstall removes it when it is empty.
    [[nodiscard]] bool addMadeFolder(const QString &path);
    // Adds a file of the system folder by its name (a plain name, nothing above).
    [[nodiscard]] bool addSystemFile(const QString &name);
    // The installation ran to its end.
    [[nodiscard]] bool markComplete();

    // The system's error number of the last failure, and its name ("ENOSPC").
    int error() const { return m_error; }
    QString errorName() const;

    struct Contents
    {
        QStringList folders;        // installed folders, relative, in the order they were made
        QStringList files;          // installed files, relative
        QStringList madeFolders;    // full paths of folders made outside, in the order they were made
        QStringList systemFiles;    // plain names of files in the system folder
        // What older installers recorded of the program's own writing (its
        // settings, error log, scratch folder): the user's data, removed only
        // when the user asks.
        QStringList programFolders;
        QStringList programFiles;
        bool complete = true;       // records without a state come from finished installations
    };
    // The record of the folder; nothing when it has none (no file, a file
    // that is a link or that does not start as our records do).  Lines naming
    // anything outside the folder, and a last line that a crash cut short,
    // are dropped.
    static std::optional<Contents> read(const QString &installFolder);

private:
    bool append(const QByteArray &lines);
    bool addLine(const QString &kind, const QString &relative);
    bool fail();

    QString m_folder;
    int m_fd = -1;
    int m_error = 0;
};
