/*
 * Carries out an installation step by step and can take an unfinished one back. InstallProgram
 * starts with SetFolders, which fills m_state and opens the record; the later steps depend on
 * both, so nothing else runs when it returns false. After that a failing step sets m_state.failed
 * and the following steps still run. The flag decides at the end whether the record is marked
 * complete. RollBack works from the installation folder once a record exists, and from
 * m_foldersMade before that.
 */
#include "SetupEngine.h"

#include "ArchiveInstaller.h"
#include "DesktopIntegration.h"
#include "InstallRecord.h"
#include "PartFile.h"
#include "ProgramEmblem.h"
#include "RegistryStore.h"
#include "ScratchFolder.h"
#include "SetupEnded.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupProgress.h"
#include "SetupTexts.h"
#include "Uninstaller.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace SetupHelpers;

namespace {

// The controls that Lumbra's Windows installation registers, with the
// progress shown before each.  There are no controls to register on Linux:
// the step keeps its progress and says so in the log.
struct Control
{
    // Used only in the log line; no file of this name is opened here.
    const char *file;
    int percent;
};
// The percentages rise with the order of the entries, so the progress shown by RegisterFiles never
// steps back.
constexpr Control Controls[] = {
    {"COMCTL32.OCX", 10}, {"ATX32.OCX", 30}, {"PPRO100.OCX", 50}, {"MSINET.OCX", 70}, {"3DABM7U.OCX", 90},
};

// CreateIcons shows this before the icon and the menu entries, and the next one before the desktop
// shortcut.
constexpr int IconsStartPercent = 50;
constexpr int IconsDesktopPercent = 90;
// What a desktop entry or the menu file needs on the disk: one block.
constexpr quint64 DesktopFileBytes = 4096;
// The side of the program's icon: desktops scale it down for their menus.
constexpr int EmblemSide = 128;
constexpr mode_t IconMode = 0644;

} // namespace

const QString SetupEngine::ProgramFileName = QStringLiteral("lumbra");
// Relative to the installation folder, like the program and icon names: with DestDir /opt/lumbra
// the help is /opt/lumbra/help/index.html.
const QString SetupEngine::HelpFile = QStringLiteral("help/index.html");
const QString SetupEngine::IconFile = QStringLiteral("lumbra.png");
const QString SetupEngine::DocumentExtension = QStringLiteral(".vkd");
const QString SetupEngine::DocumentClass = QStringLiteral("QxLumbra.Document");
SetupEngine::SetupEngine(SetupProgress &progress, SetupQuestions &questions)
    : m_progress(progress)
    , m_questions(questions)
{
}

// Defaulted here, where InstallRecord and ScratchFolder are complete types, which deleting them
// requires.
SetupEngine::~SetupEngine() = default;

// CopyFiles comes before CreateIcons because shortcuts and the file association are skipped when
// their target is not on the disk. The scratch folder goes before the failed flag is looked at, so
// it is removed on both outcomes. A run that failed leaves its record marked incomplete.
void SetupEngine::InstallProgram(const QString &destination, const QStringList &foldersMade)
{
    m_progress.showInstalling();
    if (!SetFolders(destination, foldersMade)) {
        m_state.failed = true;
        DeleteTempFolder();
        return;
    }
    CopyFiles();
    CreateIcons();
    RegisterFiles();
    DeleteTempFolder();
    if (m_state.failed)
        return;
    if (!m_record->markComplete()) {
        logRecordFailure(m_record->filePath());
        m_questions.tell(SetupQuestions::Notice::Warning, ArchiveInstaller::RecordFailedMessage(*m_record, 0));
        m_state.failed = true;
    }
}

// Settles the system, installation and scratch folders, then starts the record. False means that
// the record could not be started and the user gave up. A system folder that could not be made
// only sets the failed flag, and the run goes on.
bool SetupEngine::SetFolders(const QString &destination, const QStringList &foldersMade)
{
    WriteSetupLog(QStringLiteral("' -- SetFolders -- '"));
    m_state.WinSysDir = GetSystemDir();
    WriteSetupLog(QStringLiteral("WinSysDir: ") + m_state.WinSysDir);
    // The user's library folder may not exist yet (the system's always did):
    // what is made of it goes with the installation, as the folders the
    // wizard made for it do.
    m_foldersMade = foldersMade + MissingFolders(m_state.WinSysDir);
    // The missing levels are listed above before this call makes them; listed afterwards, they
    // would no longer count as missing.
    if (!QFileInfo(m_state.WinSysDir).isDir() && !CreatePath(m_state.WinSysDir, m_questions))
        m_state.failed = true;
    m_state.DestDir = FixBackslash(destination, TrailingSeparator::Remove);
    if (!m_state.DestDir.isEmpty())
        m_state.DestDir = QDir::cleanPath(m_state.DestDir);
    WriteSetupLog(QStringLiteral("DestDir: ") + m_state.DestDir);
    m_scratch = std::make_unique<ScratchFolder>(GetTempDir());
    if (!m_scratch->valid()) {
        WriteSetupLog(QStringLiteral("CreatePath: ") + m_scratch->path(), {AppError::PathNotFound, m_scratch->errorString()});
        m_questions.tell(SetupQuestions::Notice::Warning,
                         PathMessage(GetTempDir(), GetSetupText(SetupText::CannotCreateFolder)));
        EndProgram();
    }
    m_state.TempDir = m_scratch->path();
    WriteSetupLog(QStringLiteral("TempDir: ") + m_state.TempDir);

    // Nothing lands before the record can name it: the folders made for the
    // installation elsewhere (above it, the system folder's, the uninstall
    // entry's) are named as the record starts.
    const QString dest = QDir::cleanPath(m_state.DestDir);
    QStringList madeElsewhere;
    // The installation folder itself is left out, since this list is for folders outside it. If
    // /home/u/apps and /home/u/apps/Lumbra were made for a destination of /home/u/apps/Lumbra,
    // only /home/u/apps is named from these two. Both sides are cleaned first, so a different
    // spelling of the same path still matches.
    for (const QString &level : m_foldersMade + MissingFolders(RegistryStore::folder()))
        if (QDir::cleanPath(level) != dest)
            madeElsewhere.append(level);
    m_record = std::make_unique<InstallRecord>(m_state.DestDir);
    // The same record object is started again on each retry, with the same list of folders.
    while (!m_record->start(madeElsewhere)) {
        logRecordFailure(m_record->filePath());
        if (m_questions.askRetry(ArchiveInstaller::RecordFailedMessage(*m_record, 0)))
            continue;
        // Nothing was written: the folders just made for it go again.
        m_record.reset();
        // With the record gone and the list emptied here, a RollBack that follows finds nothing
        // more to remove.
        removeFoldersMade();
        return false;
    }
    // Named before anything else lands: a run that ends early is still found.
    WriteUninstallEntry(ProductName, UninstallCommand());
    return true;
}

void SetupEngine::CopyFiles()
{
    ArchiveInstaller installer(m_state, m_progress, m_questions, *m_record);
    installer.CopyFiles();
}

// With WinSysDir /home/u/lib, a setup program named setup and DestDir /home/u/Lumbra this gives
// "/home/u/lib/setup /Uninst:/home/u/Lumbra". The menu's uninstall shortcut is built from the same
// parts, so the two have to change together. Needs the folders that SetFolders fills in.
QString SetupEngine::UninstallCommand() const
{
    return m_state.WinSysDir + QLatin1Char('/') + m_state.SetupProgramName + QStringLiteral(" /Uninst:")
         + m_state.DestDir;
}

// Takes the error name from m_record, so it has to be called before the record is reset.
void SetupEngine::logRecordFailure(const QString &path)
{
    WriteSetupLog(QStringLiteral("InstallRecord: ") + path, {AppError::PathFileAccessError, m_record->errorName()});
}

// Names every missing level in the record before CreatePath makes the first of them. If a level
// cannot be named, no folder is made at all. Levels named for a CreatePath that then fails do no
// harm, since the uninstall removes such a folder only when it exists and is empty. For folders
// outside the installation folder; one that already exists adds no line.
bool SetupEngine::makeFolders(const QString &folder)
{
    for (const QString &level : MissingFolders(folder)) {
        if (!m_record->addMadeFolder(level)) {
            logRecordFailure(level);
            m_state.failed = true;
            return false;
        }
    }
    if (!CreatePath(folder, m_questions)) {
        m_state.failed = true;
        return false;
    }
    return true;
}

// The end of the line for a write that is not retried: logs it, tells the user and marks the
// installation failed.
void SetupEngine::writeFailed(const QString &path, int errorNumber)
{
    WriteSetupLog(QStringLiteral("CreateIcons: ") + path, {AppError::PathFileAccessError, ErrorName(errorNumber)});
    m_questions.tell(SetupQuestions::Notice::Warning, PathMessage(path, GetSetupText(SetupText::CopyError)) + CR
                                                          + QStringLiteral("Error: ") + ErrorName(errorNumber));
    m_state.failed = true;
}

// Calls write until it returns 0, which means done; any other value is an errno. A full disk or
// quota asks the user and tries again, while another error is reported once and ends the loop. For
// example, ENOSPC, a retry, then 0 returns true and leaves the failed flag alone. The bytes only
// serve the message about the space needed.
bool SetupEngine::writeDesktopFile(const QString &path, quint64 bytes, const std::function<int()> &write)
{
    for (;;) {
        const int error = write();
        if (error == 0)
            return true;
        if (!PartFile::isOutOfSpace(error)) {
            writeFailed(path, error);
            return false;
        }
        WriteSetupLog(QStringLiteral("CreateIcons: ") + path, {AppError::PathFileAccessError, ErrorName(error)});
        if (!RetryAfter(DiskFullMessage(QFileInfo(path).absolutePath(), bytes), QuitWith::Nothing, m_questions)) {
            m_state.failed = true;
            return false;
        }
    }
}

// Returns the icon's path, or an empty string when it could not be recorded or written. The
// shortcuts are still made in that case, with an empty icon.
QString SetupEngine::writeIcon()
{
    const QString path = m_state.DestDir + QLatin1Char('/') + IconFile;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ProgramEmblemImage(EmblemSide).save(&buffer, "PNG");
    // Recorded before the write, so that an icon, or a part of one left by a crash, can be found
    // by the uninstall.
    if (!m_record->addFile(path)) {
        writeFailed(m_record->filePath(), m_record->error());
        return {};
    }
    // Each attempt builds a new PartFile, so a retry writes the whole image again and the failed
    // part goes with its object. PartFile reports a non-zero error for every failure, so 0 is left
    // to mean success.
    const bool written = writeDesktopFile(path, quint64(png.size()), [&] {
        PartFile file(path);
        if (!file.open() || !file.write(png.constData(), png.size()) || !file.commit(IconMode))
            return file.error();
        return 0;
    });
    return written ? path : QString();
}

// Writes the icon first because every shortcut names it, then the menu group, the desktop
// shortcut, the uninstall entry and the file association. The association comes last because it
// looks for the program's menu entry on the disk.
void SetupEngine::CreateIcons()
{
    using DesktopIntegration::Shortcut;
    WriteSetupLog(QStringLiteral("' -- CreateIcons -- '"));
    m_progress.ShowProgress(GetSetupText(SetupText::CreatingIcons), IconsStartPercent);
    const QString dest = m_state.DestDir;
    const QString program = dest + QLatin1Char('/') + ProgramFileName;
    const QString icon = writeIcon();
    const Shortcut programShortcut{QStringLiteral("Lumbra"), program, {}, dest, Shortcut::Kind::DocumentProgram, icon};
    const QString programs = GetWinIconsPath(IconsFolder::Programs);
    if (!programs.isEmpty()) {
        const QString group = DesktopIntegration::groupFolder(programs);
        if (makeFolders(group)) {
            WriteSetupLog(QStringLiteral("StartMenuPath: ") + programs);
            const struct
            {
                QString file;
                Shortcut shortcut;
            } entries[] = {
                {DesktopIntegration::UninstallEntry,
                 {QStringLiteral("Disinstalla Lumbra"), m_state.WinSysDir + QLatin1Char('/') + m_state.SetupProgramName,
                  {QStringLiteral("/Uninst:") + dest}, dest, Shortcut::Kind::Program, icon}},
                {DesktopIntegration::HelpEntry,
                 {QStringLiteral("Guida di Lumbra"), dest + QLatin1Char('/') + HelpFile, {}, dest, Shortcut::Kind::Document,
                  icon}},
                {DesktopIntegration::ProgramEntry, programShortcut},
            };
            // Holds file names, not paths, of the entries that landed, so the menu file lists no
            // entry that was skipped or failed.
            QStringList written;
            for (const auto &entry : entries) {
                // A shortcut whose target is missing is not written; that
                // target's own step has failed and said so.
                if (!QFileInfo(entry.shortcut.target).isFile())
                    continue;
                const QString path = group + QLatin1Char('/') + entry.file;
                if (writeDesktopFile(path, DesktopFileBytes,
                                     [&] { return DesktopIntegration::CreateShortcut(path, entry.shortcut); }))
                    written.append(entry.file);
            }
            // Without a single entry no menu file is written and its folders are not made. Each
            // folder is named in the record before it is made.
            if (!written.isEmpty() && makeFolders(QFileInfo(DesktopIntegration::directoryEntryPath()).path())
                && makeFolders(QFileInfo(DesktopIntegration::menuFilePath()).path()))
                writeDesktopFile(DesktopIntegration::menuFilePath(), DesktopFileBytes,
                                 [&] { return DesktopIntegration::WriteMenuGroup(dest, written, icon); });
        }
    }
    m_progress.ShowProgress(GetSetupText(SetupText::CreatingIcons), IconsDesktopPercent);
    const QString desktop = GetWinIconsPath(IconsFolder::Desktop);
    if (!desktop.isEmpty() && QFileInfo(program).isFile()) {
        const QString path = desktop + QLatin1Char('/') + DesktopIntegration::ProgramEntry;
        writeDesktopFile(path, DesktopFileBytes, [&] { return DesktopIntegration::CreateShortcut(path, programShortcut); });
    }
    WriteUninstallEntry(ProductName, UninstallCommand());
    CreateAssociation(DocumentExtension, DocumentClass, ProductName, program);
}

// The key comes from Uninstaller, so both sides look in the same place. SetFolders and CreateIcons
// both call this, and the second call writes to the same three values. A failure is logged and
// marks the installation failed, without a question to the user.
void SetupEngine::WriteUninstallEntry(const QString &productName, const QString &uninstallCommand)
{
    const QString key = Uninstaller::UninstallKeyOf(productName);
    RegistryStore store(RegistryRoot::LocalMachine);
    const bool written = store.edit([&](RegistryTree &tree) {
        tree.writeString(key, QStringLiteral("DisplayName"), productName);
        tree.writeString(key, QStringLiteral("UninstallString"), uninstallCommand);
        // Where the installation lies: the uninstall checks it is ours, and
        // the next run offers it.
        tree.writeString(key, QStringLiteral("InstallLocation"), m_state.DestDir);
    });
    if (!written) {
        WriteSetupLog(QStringLiteral("WriteUninstallEntry: ") + store.filePath());
        m_state.failed = true;
    }
}

// Does nothing when the program did not land. Otherwise it registers the document type, then makes
// the program its default application. The second step runs only if the first succeeded and the
// menu entry exists; a missing entry is not an error here. One message covers a failure of either
// step.
void SetupEngine::CreateAssociation(const QString &extension, const QString &documentClass,
                                    const QString &description, const QString &programPath)
{
    if (!QFileInfo(programPath).isFile())
        return;
    WriteSetupLog(QStringLiteral("CreateAssociation: ") + extension + QStringLiteral(" ") + documentClass + QStringLiteral(" = ")
                  + DesktopIntegration::DocumentType);
    // The folders of the type database go with the installation that made them.
    if (!makeFolders(QFileInfo(DesktopIntegration::mimePackagePath()).path()))
        return;
    int error = DesktopIntegration::WriteDocumentType(extension, description);
    // The default application is the menu's Lumbra entry: only once it is there.
    const QString programEntry = DesktopIntegration::groupFolder(GetWinIconsPath(IconsFolder::Programs))
                               + QLatin1Char('/') + DesktopIntegration::ProgramEntry;
    if (error == 0 && QFileInfo(programEntry).isFile())
        error = DesktopIntegration::SetDefaultApplication(
            DesktopIntegration::DocumentType, DesktopIntegration::desktopId(DesktopIntegration::ProgramEntry));
    if (error != 0) {
        m_questions.tell(SetupQuestions::Notice::Critical,
                         QStringLiteral("Errore nella creazione delle associazioni. Errore %1 (%2).")
                             .arg(int(AppError::PathFileAccessError))
                             .arg(ErrorName(error)));
        m_state.failed = true;
    }
}

void SetupEngine::RegisterFiles()
{
    WriteSetupLog(QStringLiteral("' -- RegisterFiles -- '"));
    for (const Control &control : Controls) {
        m_progress.ShowProgress(GetSetupText(SetupText::RegisteringControls), control.percent);
        WriteSetupLog(QStringLiteral("RegisterFile: ") + QString::fromLatin1(control.file)
                      + QStringLiteral(" (nothing to register on Linux)"));
    }
}

// May be called more than once: InstallProgram and RollBack both do, and after the first call
// there is nothing left to remove.
void SetupEngine::DeleteTempFolder()
{
    if (m_scratch)
        m_scratch->remove();
    m_scratch.reset();
}

void SetupEngine::removeFoldersMade()
{
    // Goes from the last folder to the first, so that a folder listed after its parent is gone
    // before the parent is tried. rmdir removes only empty folders, so one that holds anything
    // stays.
    for (auto level = m_foldersMade.crbegin(); level != m_foldersMade.crend(); ++level)
        QDir().rmdir(*level);
    m_foldersMade.clear();
}

// Before a record exists only the folders made for the installation need to go. Afterwards the
// uninstaller does the work from the installation folder, and the user's data is kept.
void SetupEngine::RollBack()
{
    DeleteTempFolder();
    if (!m_record) {
        removeFoldersMade();
        return;
    }
    // A copy, because installFolder returns a reference into the record, which the next line
    // destroys. The record object is gone before the uninstaller starts on the folder.
    const QString folder = m_record->installFolder();
    m_record.reset();
    WriteSetupLog(QStringLiteral("RollBack: ") + folder);
    Uninstaller::RemoveInstallation(folder, Uninstaller::UserData::Keep);
}
