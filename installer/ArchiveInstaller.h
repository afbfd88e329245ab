#pragma once

#include "SetupHelpers.h"
#include "SetupState.h"

#include <QHash>
#include <QString>
#include <functional>

class InstallRecord;
class SetupProgress;
class SetupQuestions;
class ZipArchive;

// Unpacks Lumbra's nine archives from the source folder: tree archives
// straight into their folder, flat archives entry by entry into the private
// temporary folder and from there into place through InstallFile, which
// keeps a file on the machine that is at least as new.  Each archive is
// first copied into the temporary folder.  Progress goes to the progress
// display, failures to the questions (Abort, Retry, Ignore) and the log;
// the folders, the counts and the failure are the run's state.
//
// Every folder and file inside the installation folder is named in the
// uninstall record before it is made; what cannot be recorded is not
// written.  Any failure that leaves something out (an archive missing,
// damaged or cut short, a file that cannot be written, a full disk) marks the
// installation as failed.  A full disk has a message of its own that names
// the folder and the space it needs: the rest of the installation, or in the
// temporary folder the entry being unpacked there.
class ArchiveInstaller
{
public:
    ArchiveInstaller(SetupState &state, SetupProgress &progress, SetupQuestions &questions, InstallRecord &record);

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

    // The message of a record that cannot be written (its own for a full disk).
    static QString RecordFailedMessage(const InstallRecord &record, quint64 neededBytes);

private:
    QString archivePath(const QString &name) const;
    // CreatePath that records the folders it makes inside the installation.
    bool makeFolder(const QString &folder);
    // The archive itself or, when it could be copied there, its copy in the temporary folder.
    QString copyToTemp(const QString &archive);
    // RetryAfter, Ignore failing the installation.
    bool retryAfter(const QString &message, SetupHelpers::QuitWith quitWith);
    // Records a name through add, asking to retry while the record cannot be written.
    bool recordOrAsk(const std::function<bool()> &add);
    // The message of an extraction that failed with result.
    QString extractionMessage(const QString &name, const ZipArchive &zip, int result);
    // Roughly what the rest of the installation writes: the archives not
    // finished yet, unpacked.
    quint64 bytesLeft() const;
    void planSizes();
    void finishArchive(const QString &archive);

    SetupState &m_state;
    SetupProgress &m_progress;
    SetupQuestions &m_questions;
    InstallRecord &m_record;
    QHash<QString, quint64> m_archiveSizes; // unpacked, of the archives not finished yet
};
