#pragma once

#include "SetupState.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class InstallRecord;
class ScratchFolder;
class SetupProgress;
class SetupQuestions;

// The installation that the wizard's Install button starts: folders, the
// archives, the menu entries, the uninstall entry and the ".vkd" type, the
// registration step and the clean-up.  Each step reports and logs its own
// failures and the next one goes on regardless, but every failure marks the
// installation as failed, and only an installation without one is marked
// complete in its record.
//
// Before any file lands the uninstall record is started in the installation
// folder and the uninstall entry names that folder, so that whatever ends the
// installer, a later run (or the uninstall) finds what it wrote.
//
// The engine keeps the run's state (its folders, the progress record, the
// failure), shows its progress through SetupProgress and tells or asks the
// person through SetupQuestions.
class SetupEngine
{
public:
    SetupEngine(SetupProgress &progress, SetupQuestions &questions);
    ~SetupEngine();
    SetupEngine(const SetupEngine &) = delete;
    SetupEngine &operator=(const SetupEngine &) = delete;

    // The product's constants.
    static const QString ProgramFileName;  // "lumbra"
    static const QString HelpFile;         // "help/index.html"
    static const QString IconFile;         // "lumbra.png", the program's icon beside it
    static const QString DocumentExtension; // ".vkd"
    static const QString DocumentClass;    // "QxLumbra.Document"

    // destination: the installation folder as the person typed it;
    // foldersMade: the folders above it (and that folder itself) that the
    // wizard has just made for it.
    void InstallProgram(const QString &destination, const QStringList &foldersMade = {});
    // False when the installation cannot start (its record cannot be written).
    bool SetFolders(const QString &destination, const QStringList &foldersMade = {});
    void CopyFiles();
    void CreateIcons();
    void WriteUninstallEntry(const QString &productName, const QString &uninstallCommand);
    void CreateAssociation(const QString &extension, const QString &documentClass, const QString &description,
                           const QString &programPath);
    void RegisterFiles();
    void DeleteTempFolder();
    // After the installer was made to end half-way: removes what this run
    // wrote (everything its record names) and the entries it made.
    void RollBack();

    // "<system folder>/<installer> /Uninst:<destination>", the text of the uninstall entry.
    QString UninstallCommand() const;
    InstallRecord *record() { return m_record.get(); }
    SetupState &state() { return m_state; }
    const SetupState &state() const { return m_state; }

private:
    // Makes folder and the folders above it that are missing, naming each in
    // the record first, so that the uninstall removes them once empty.
    bool makeFolders(const QString &folder);
    // The program's icon beside it; its path, or "" when it cannot be written.
    QString writeIcon();
    // A file of the desktop that could not be written: message, log, failure.
    void writeFailed(const QString &path, int errorNumber);
    // Writes a file of the desktop of about bytes through write (0, or the
    // system's error number).  A full disk asks Abort, Retry, Ignore as the
    // archives do; any other failure is told.  False when it was not written.
    bool writeDesktopFile(const QString &path, quint64 bytes, const std::function<int()> &write);
    // The log line of a name the record could not take.
    void logRecordFailure(const QString &path);
    // Removes again, when empty, the folders made for an installation that
    // never got its record (by the wizard, and the system folder's).
    void removeFoldersMade();

    SetupState m_state;
    SetupProgress &m_progress;
    SetupQuestions &m_questions;
    std::unique_ptr<ScratchFolder> m_scratch;
    std::unique_ptr<InstallRecord> m_record;
    QStringList m_foldersMade;
};
