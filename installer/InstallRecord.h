#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The uninstall record: a text file in the installation folder that lists,
// relative to that folder, every folder and file the installation created
// and the files the installed program writes there itself.  The uninstall
// removes nothing else, and refuses a folder that holds no record.  Lines are
// appended as the files are written, so even an interrupted installation can
// be uninstalled.
class InstallRecord
{
public:
    static const QString FileName; // "vkdUninst.dat"

    // What the program writes into its folder while it runs: its scratch
    // folder, settings, error log and key file, named as the program writes them.
    static const QStringList ProgramFolders; // "temp"
    static const QStringList ProgramFiles;   // "Qxpkcr.dat", "Qxlbcfg.dat", "QxError.log"

    explicit InstallRecord(const QString &installFolder);

    const QString &installFolder() const { return m_folder; }
    QString filePath() const;

    // Creates the record (or keeps one an earlier, interrupted run left) with
    // the program's own folders and files; false when it cannot be written.
    [[nodiscard]] bool start();
    // Adds a folder or file made inside the installation folder; paths
    // outside it (the system folder) are not the record's business.
    void addFolder(const QString &path);
    void addFile(const QString &path);

    struct Contents
    {
        QStringList folders;        // installed folders, relative, in the order they were made
        QStringList files;          // installed files, relative
        QStringList programFolders; // written by the program, relative
        QStringList programFiles;
    };
    // The record of the folder; nothing when it has none (no file, a file
    // that is a link or that does not start as our records do).  Lines naming
    // anything outside the folder are dropped.
    static std::optional<Contents> read(const QString &installFolder);

private:
    void addLine(const QString &kind, const QString &path);

    QString m_folder;
};
