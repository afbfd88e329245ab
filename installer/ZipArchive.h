#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct zip;

// The installer's archive component, over libzip: opens an archive, lists
// its entries (folder entries end in "/"), extracts all of them under a
// folder with their stored folders (a tree archive) or one named entry into
// a folder without them (a flat archive), and tells the result of each action
// (0 = success) and the progress of each entry.
//
// Before it makes a folder or writes a file it tells its caller, which may
// refuse (the installer records each name before the file lands).
//
// Nothing it writes can leave its target: an entry with an absolute name, a
// "..", a link or any name that would land outside the target refuses the
// whole extraction before anything is written, and a flat entry must be a
// plain name.  No link on the way is followed.  Every file is written under a
// temporary name beside its destination and renamed into place once whole,
// so an extraction that fails or is interrupted leaves no empty or
// half-written file.
class ZipArchive
{
public:
    enum Result : int {
        Success = 0,
        CannotOpen = 1,
        UnsafeEntry = 2, // absolute, "..", outside the target, not plain in a flat extraction
        LinkEntry = 3,
        CannotRead = 4,  // a damaged entry
        CannotWrite = 5,
        NoSuchEntry = 6,
        NotOpen = 7,
        OutOfSpace = 8,  // the disk (or the user's quota) is full
        Refused = 9,     // the caller refused a name before it was written
    };

    // Percentage of the current entry (0 to 100), the archive's file name and
    // the entry's name.  The callback may throw: the entry being written is
    // then dropped and the exception goes on to the caller.
    using Progress = std::function<void(int percent, const QString &archiveName, const QString &entryName)>;

    // Told the full path of each folder about to be made and each file about
    // to be written; false refuses it, and the extraction ends with Refused.
    enum class Kind { Folder, File };
    using BeforeWrite = std::function<bool(const QString &path, Kind kind)>;

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Opens the archive (closing one open before); the result is also lastResult().
    int open(const QString &path);
    void close();

    // The entries of the open archive, in archive order.
    int entryCount() const;
    QString entryName(int index) const;
    // The unpacked size of all the entries, and of the entry of that name (0 when none).
    quint64 totalSize() const;
    quint64 entrySize(const QString &name) const;
    static bool isFolderEntry(const QString &name) { return name.endsWith(QLatin1Char('/')); }

    // Extracts every entry under folder, recreating stored folders.
    int extractAll(const QString &folder);
    // Extracts the entry of that name into folder, without its stored folders.
    int extractEntry(const QString &name, const QString &folder);

    int lastResult() const { return m_lastResult; }
    // The system's error number behind CannotWrite or OutOfSpace; 0 otherwise.
    int lastErrorNumber() const { return m_lastErrorNumber; }
    // The folder where the last extraction failed to write (OutOfSpace, CannotWrite).
    const QString &failedFolder() const { return m_failedFolder; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void setBeforeWrite(BeforeWrite beforeWrite) { m_beforeWrite = std::move(beforeWrite); }

    // Full paths of the folders and files the last extraction made, in the
    // order it made them (a folder before what it holds).
    const QStringList &createdFolders() const { return m_createdFolders; }
    const QStringList &writtenFiles() const { return m_writtenFiles; }

private:
    struct Entry
    {
        QString name;     // as stored, "\" read as "/"
        bool isLink = false;
        bool executable = false;
        quint64 size = 0;
    };

    int finish(int result);
    int writeFailure(int errorNumber, const QString &path);
    int checkTreeNames(const QString &folder) const;
    int ensureFolder(const QString &root, const QString &relative);
    int writeEntry(int index, const QString &destination);

    struct ZipCloser
    {
        void operator()(zip *archive) const;
    };
    std::unique_ptr<zip, ZipCloser> m_archive;
    QString m_archiveName;
    std::vector<Entry> m_entries;
    int m_lastResult = NotOpen;
    int m_lastErrorNumber = 0;
    QString m_failedFolder;
    Progress m_progress;
    BeforeWrite m_beforeWrite;
    QStringList m_createdFolders;
    QStringList m_writtenFiles;
};
