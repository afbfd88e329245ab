#pragma once

#include <QString>

class InstallRecord;
class SetupWizard;
class ZipArchive;

// Unpacks Lumbra's nine archives from the source folder: tree archives
// straight into their folder, flat archives entry by entry into the private
// temporary folder and from there into place through InstallFile, which
// keeps a file on the machine that is at least as new.  Each archive is
// first copied into the temporary folder.  Progress goes to the wizard,
// failures to the user (Abort, Retry, Ignore) and the log, and everything
// written inside the installation folder to the uninstall record.
class ArchiveInstaller
{
public:
    ArchiveInstaller(SetupWizard &wizard, InstallRecord &record);

    void CopyFiles();
    void UnZipFile(const QString &archive, const QString &targetFolder);
    void UnZipAndInstall(const QString &archive, const QString &targetFolder);
    // True when the destination holds the file: installed now, or left in
    // place because it is at least as new.
    bool InstallFile(const QString &sourceFolder, const QString &destinationFolder, const QString &sourceName,
                     const QString &destinationName);
    // True once the file exists; false when the user chose Ignore.
    bool WaitForFile(const QString &path);

    // The archives, in the order they are unpacked.
    static const QString ControlsArchive, ProgramArchive, ResourcesArchive, ModelsArchive, BulletsArchive,
        CursorsArchive, FlagsArchive, TexturesArchive, ButtonsArchive;

private:
    QString archivePath(const QString &name) const;
    // CreatePath that records the folders it makes inside the installation.
    bool makeFolder(const QString &folder);
    // The archive itself or, when it could be copied there, its copy in the temporary folder.
    QString copyToTemp(const QString &archive);
    // Asks about a failure with Abort, Retry and Ignore; Abort, once
    // confirmed, ends the installer with quitMessage (nothing: at once).
    enum class QuitWith { Nothing, NotCompleted };
    bool retryAfter(const QString &message, QuitWith quitWith);
    void recordExtraction(const ZipArchive &archive);

    SetupWizard &m_wizard;
    InstallRecord &m_record;
};
