/*
 * Installs the program from a set of zip archives. CopyFiles sums up the archive sizes, then sends
 * each archive down one of two paths: UnZipFile unpacks straight into the target folder, while
 * UnZipAndInstall takes entries one at a time through the scratch folder and lets InstallFile
 * decide whether to replace what is there. Folders and files are entered in the install record
 * before they are made. Failures are put to the user, and giving up sets m_state.failed, while the
 * work goes on with the next entry or archive.
 */
#include "ArchiveInstaller.h"

#include "InstallRecord.h"
#include "PartFile.h"
#include "SetupEnded.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupProgress.h"
#include "SetupTexts.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

using namespace SetupHelpers;

namespace {

// The bar stands at half while UnZipAndInstall waits for and copies an archive, then starts again
// from 0 for the unpacking.
constexpr int CopyingPercent = 50;
constexpr qint64 CopyChunk = 256 * 1024;
// Shared because conditionOf returns it, isRetryable looks for it, and InstallFile compares with
// it to choose the disk-full message.
const QString OutOfSpace = QStringLiteral("VIF_OUTOFSPACE");

QString errorLine(const QString &condition)
{
    return CR + QStringLiteral("Error: ") + condition;
}

// Why a file could not be put in place, named after the conditions of the
// Windows file installer that the log and the messages have always shown.
QString conditionOf(int error)
{
    // The result also decides whether InstallFile offers a retry: a full disk (ENOSPC) does, while
    // an error that falls to the default does not.
    switch (error) {
    case ETXTBSY: return QStringLiteral("VIF_FILEINUSE");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("VIF_ACCESSVIOLATION");
    case ENOSPC:
    case EDQUOT: return OutOfSpace;
    case ENOMEM: return QStringLiteral("VIF_OUTOFMEMORY");
    default: return QStringLiteral("VIF_CANNOTCREATE");
    }
}

// The conditions a retry may cure; the others fail the file at once.
bool isRetryable(const QString &condition)
{
    static const QStringList retryable = {QStringLiteral("VIF_FILEINUSE"), OutOfSpace,
                                          QStringLiteral("VIF_ACCESSVIOLATION"), QStringLiteral("VIF_SHARINGVIOLATION"),
                                          QStringLiteral("VIF_OUTOFMEMORY")};
    return retryable.contains(condition);
}

// Copies source over destination through a part file: the destination is
// the old file or the whole new one, never an empty or half-written file.  A
// read-only destination is made writable first, as an older file that must
// be replaced.  The condition of a failure, "" on success.
QString replaceFile(const QString &source, const QString &destination)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("VIF_CANNOTREADSRC");
    const QFileInfo existing(destination);
    // A symbolic link is left out, because setting permissions would follow it and change the file
    // it points to.
    if (existing.exists() && !existing.isSymLink() && !existing.isWritable())
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    PartFile part(destination);
    if (!part.open())
        return conditionOf(part.error());
    // Reads in pieces so that a large file is never held whole in memory: 600 KiB arrive as 256,
    // 256 and 88 KiB.
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(CopyChunk);
        // An empty piece alone is no failure; only together with a read error does it end the
        // copy, before anything is committed.
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            return QStringLiteral("VIF_CANNOTREADSRC");
        if (!part.write(chunk.constData(), chunk.size()))
            return conditionOf(part.error());
    }
    struct stat status;
    // Takes over the source's permission bits, or 0644 when they cannot be read. The owner's write
    // bit is added at the commit, so 0555 becomes 0755 and a later installation can replace the
    // file.
    const mode_t mode = ::stat(QFile::encodeName(source).constData(), &status) == 0 ? (status.st_mode & 0777) : 0644;
    if (!part.commit(mode | S_IWUSR))
        return conditionOf(part.error());
    return {};
}

} // namespace

const QString ArchiveInstaller::ControlsArchive = QStringLiteral("CTLFiles.001");
const QString ArchiveInstaller::ProgramArchive = QStringLiteral("EXEFiles.001");
const QString ArchiveInstaller::ResourcesArchive = QStringLiteral("RESFiles.001");
const QString ArchiveInstaller::ModelsArchive = QStringLiteral("MODFiles.001");
const QString ArchiveInstaller::BulletsArchive = QStringLiteral("BLTFiles.001");
const QString ArchiveInstaller::CursorsArchive = QStringLiteral("CURFiles.001");
const QString ArchiveInstaller::FlagsArchive = QStringLiteral("FLGFiles.001");
const QString ArchiveInstaller::TexturesArchive = QStringLiteral("TEXFiles.001");
const QString ArchiveInstaller::ButtonsArchive = QStringLiteral("3DBFiles.001");

ArchiveInstaller::ArchiveInstaller(SetupState &state, SetupProgress &progress, SetupQuestions &questions,
                                   InstallRecord &record)
    : m_state(state)
    , m_progress(progress)
    , m_questions(questions)
    , m_record(record)
{
}

// Picks between two messages: a full disk names the install folder and the bytes needed, while
// other errors name the record file and the system's error. The bytes are passed in because the
// method works without an installer object.
QString ArchiveInstaller::RecordFailedMessage(const InstallRecord &record, quint64 neededBytes)
{
    if (PartFile::isOutOfSpace(record.error()))
        return DiskFullMessage(record.installFolder(), neededBytes);
    return PathMessage(record.filePath(), GetSetupText(SetupText::RecordNotWritten)) + errorLine(record.errorName());
}

QString ArchiveInstaller::archivePath(const QString &name) const
{
    return m_state.SourceDir + QLatin1Char('/') + name;
}

// Must run before the first archive is installed, as bytesLeft() adds up what is stored here. An
// archive that is absent or cannot be opened is passed over without a question and counts as
// nothing.
void ArchiveInstaller::planSizes()
{
    for (const QString &name : {ControlsArchive, ProgramArchive, ResourcesArchive, ModelsArchive, BulletsArchive,
                                CursorsArchive, FlagsArchive, TexturesArchive, ButtonsArchive}) {
        ZipArchive zip;
        if (zip.open(archivePath(name)) == ZipArchive::Success)
            m_archiveSizes.insert(name, zip.totalSize());
    }
}

// The unpacked size of the archives not yet finished: with 10, 20 and 30 MB planned and the first
// finished, it gives 50 MB.
quint64 ArchiveInstaller::bytesLeft() const
{
    quint64 left = 0;
    for (const quint64 size : m_archiveSizes)
        left += size;
    return left;
}

void ArchiveInstaller::finishArchive(const QString &archive)
{
    // The sizes are stored under bare archive names, but the callers pass a full path.
    m_archiveSizes.remove(GetFileName(archive));
}

// Repeats add until it succeeds or the user gives up, so add must bear being called again. On
// false, m_state.failed is already set and the caller must not make the file or folder, since the
// record would not know it.
bool ArchiveInstaller::recordOrAsk(const std::function<bool()> &add)
{
    while (!add()) {
        WriteSetupLog(QStringLiteral("InstallRecord: ") + m_record.filePath(),
                      {AppError::PathFileAccessError, m_record.errorName()});
        if (!retryAfter(RecordFailedMessage(m_record, bytesLeft()), QuitWith::Nothing))
            return false;
    }
    return true;
}

// Records the missing levels of the path before creating them. The order matters: once CreatePath
// has run, MissingFolders could no longer tell new folders from those that were there before.
bool ArchiveInstaller::makeFolder(const QString &folder)
{
    for (const QString &level : MissingFolders(folder))
        if (!recordOrAsk([&] { return m_record.addFolder(level); }))
            return false;
    if (!CreatePath(folder, m_questions)) {
        // CreatePath puts its own questions and does not pass through retryAfter, so the failure
        // has to be marked here.
        m_state.failed = true;
        return false;
    }
    return true;
}

void ArchiveInstaller::CopyFiles()
{
    WriteSetupLog(QStringLiteral("' -- CopyFiles -- '"));
    planSizes();
    const QString dest = m_state.DestDir;
    UnZipAndInstall(archivePath(ControlsArchive), m_state.WinSysDir);
    UnZipAndInstall(archivePath(ProgramArchive), dest);
    // Named as the program reads them.
    if (makeFolder(dest + QStringLiteral("/res")))
        UnZipAndInstall(archivePath(ResourcesArchive), dest + QStringLiteral("/res"));
    // The optional archives sit inside this branch too: without the Models folder they are skipped
    // along with the models.
    if (makeFolder(dest + QStringLiteral("/Models"))) {
        // The models archive holds the program folder's data trees: "Models",
        // and the help topics, font settings and measuring script that
        // Lumbra keeps as folders (installer/MakeArchives.cmake names them).
        UnZipFile(archivePath(ModelsArchive), dest);
        // Holds references to the static archive names, which outlive this table.
        const struct
        {
            const QString &archive;
            const char *folder;
        } optional[] = {{BulletsArchive, "Bullets"}, {CursorsArchive, "Cursors"}, {FlagsArchive, "Flags"},
                        {TexturesArchive, "Textures"}};
        for (const auto &item : optional) {
            const QString target = dest + QLatin1Char('/') + QLatin1String(item.folder);
            // The archive is looked for first. An absent optional one thus leaves no empty folder
            // behind and never reaches WaitForFile, which would ask the user about it.
            if (FileExists(archivePath(item.archive)) && makeFolder(target))
                UnZipFile(archivePath(item.archive), target);
        }
    }
    if (!IsWinXP())
        UnZipAndInstall(archivePath(ButtonsArchive), m_state.WinSysDir);
    m_progress.setFileCaption(QString());
}

// Returns the path to unpack from: the copy in the scratch folder, or the archive itself when
// copying failed, so a failed copy does not stop the installation. QFile::copy never overwrites,
// so it would fail if the old copy were still there.
QString ArchiveInstaller::copyToTemp(const QString &archive)
{
    const QString copy = m_state.TempDir + QLatin1Char('/') + GetFileName(archive);
    // A copy left by an earlier attempt is never used: the archive may have changed.
    QFile::remove(copy);
    QFile source(archive);
    const bool copied = source.copy(copy);
    WriteSetupLog(QStringLiteral("CopyFile: ") + archive,
                  copied ? ErrorState::none() : ErrorState{AppError::PathFileAccessError, source.errorString()});
    return copied && QFileInfo(copy).isFile() ? copy : archive;
}

// Asks whether to try again and marks the installation as failed when the answer is no. Callers
// can therefore simply leave on false without setting the flag themselves.
bool ArchiveInstaller::retryAfter(const QString &message, QuitWith quitWith)
{
    if (RetryAfter(message, quitWith, m_questions))
        return true;
    m_state.failed = true;
    return false;
}

// Chooses the message by the kind of failure. On a full disk, the folder that failed decides the
// figure: a 3 MB entry that did not fit in the scratch folder asks for 3 MB, while a failure in
// the target asks for bytesLeft(). Both paths are cleaned before comparing, so a trailing slash
// makes no difference. Refused is reported as a record failure, because the hook set in UnZipFile
// returns the record's own answer.
QString ArchiveInstaller::extractionMessage(const QString &name, const ZipArchive &zip, int result)
{
    if (result == ZipArchive::OutOfSpace) {
        // The scratch folder holds one unpacked entry at a time: that is
        // what it needs, not what the rest of the installation does.
        const bool scratch = QDir::cleanPath(zip.failedFolder()) == QDir::cleanPath(m_state.TempDir);
        return DiskFullMessage(zip.failedFolder(), scratch ? zip.entrySize(name) : bytesLeft());
    }
    if (result == ZipArchive::Refused)
        return RecordFailedMessage(m_record, bytesLeft());
    return PathMessage(name, GetSetupText(SetupText::UnpackError)) + errorLine(QString::number(result));
}

// Unpacks a whole archive directly into the target folder, without the version comparison that
// InstallFile makes. Giving up leaves before finishArchive, so the archive's size still counts in
// bytesLeft().
void ArchiveInstaller::UnZipFile(const QString &archive, const QString &targetFolder)
{
    m_progress.ShowProgress(GetSetupText(SetupText::Unpacking) + QLatin1Char(' ') + GetFileName(archive), 0);
    if (!WaitForFile(archive))
        return;
    const QString source = copyToTemp(archive);
    ZipArchive zip;
    zip.setProgress([this](int percent, const QString &archiveName, const QString &entryName) {
        m_progress.Progress(percent, archiveName, entryName);
    });
    // Each name is in the record before its folder or file is made.
    zip.setBeforeWrite([this](const QString &path, ZipArchive::Kind kind) {
        return kind == ZipArchive::Kind::Folder ? m_record.addFolder(path) : m_record.addFile(path);
    });
    // Only files are counted, not folder entries. An archive that does not open leaves the count
    // at 0, and the loop below reports it.
    qint32 count = 0;
    if (zip.open(source) == ZipArchive::Success)
        for (int i = 0; i < zip.entryCount(); ++i)
            if (!ZipArchive::isFolderEntry(zip.entryName(i)))
                ++count;
    m_state.EntryCount = count;
    for (;;) {
        // An archive that could not be opened is not extracted; its result goes straight to the
        // failure handling below.
        const int result = zip.lastResult() == ZipArchive::CannotOpen ? int(ZipArchive::CannotOpen)
                                                                       : zip.extractAll(targetFolder);
        if (result == ZipArchive::Success)
            break;
        const int error = zip.lastErrorNumber();
        WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(result),
                      error ? ErrorState{AppError::PathFileAccessError, ErrorName(error)} : ErrorState::none());
        if (!retryAfter(extractionMessage(archive, zip, result), QuitWith::Nothing))
            return;
        // The retry needs an open archive, so opening is tried again first; if it fails once more,
        // the next round asks again.
        if (zip.lastResult() == ZipArchive::CannotOpen)
            zip.open(source);
    }
    finishArchive(archive);
}

// Each entry is extracted to the scratch folder, installed from there and then deleted, so the
// scratch folder need not hold the whole archive unpacked. Giving up on opening the archive ends
// the method, while giving up on one entry only skips that entry.
void ArchiveInstaller::UnZipAndInstall(const QString &archive, const QString &targetFolder)
{
    m_progress.ShowProgress(GetSetupText(SetupText::CopyingFile) + QLatin1Char(' ') + GetFileName(archive), CopyingPercent);
    if (!WaitForFile(archive))
        return;
    const QString source = copyToTemp(archive);
    m_progress.ShowProgress(GetSetupText(SetupText::Unpacking) + QLatin1Char(' ') + GetFileName(archive), 0);
    ZipArchive zip;
    zip.setProgress([this](int percent, const QString &archiveName, const QString &entryName) {
        m_progress.Progress(percent, archiveName, entryName);
    });
    // An archive that cannot be read (damaged, cut short) installs nothing:
    // that is a failure the user hears of, never a silent empty archive.
    while (zip.open(source) != ZipArchive::Success) {
        WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(zip.lastResult()));
        if (!retryAfter(extractionMessage(archive, zip, zip.lastResult()), QuitWith::NotCompleted))
            return;
    }
    // The names are gathered up front, and each one then serves both to extract the entry and to
    // install it.
    QStringList names;
    for (int i = 0; i < zip.entryCount(); ++i)
        names.append(zip.entryName(i));
    m_state.EntryCount = qint32(names.size());
    const QString unpacked = m_state.TempDir;
    for (const QString &name : names) {
        int result = ZipArchive::Success;
        for (;;) {
            result = zip.extractEntry(name, unpacked);
            if (result == ZipArchive::Success)
                break;
            WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(result));
            if (!retryAfter(extractionMessage(name, zip, result), QuitWith::NotCompleted))
                break;
        }
        // The inner loop also ends when the user gives up. The result then still holds the
        // failure, so nothing is installed from an entry that was not unpacked.
        if (result != ZipArchive::Success)
            continue;
        // The unpacked file is also removed when InstallFile found no need to copy it, as that
        // counts as success. After a failure it stays in the scratch folder.
        if (InstallFile(unpacked, targetFolder, name, name))
            KillFile(unpacked + QLatin1Char('/') + name);
    }
    finishArchive(archive);
}

// Returns true when the destination is in order, whether the file was copied or the one there was
// kept, and false when recording or copying was given up.
bool ArchiveInstaller::InstallFile(const QString &sourceFolder, const QString &destinationFolder,
                                   const QString &sourceName, const QString &destinationName)
{
    // What goes into the system folder (the installer's own copy, which the
    // uninstall entry starts) belongs to this installation and goes with it,
    // also when a copy at least as new was there already.
    if (destinationFolder == m_state.WinSysDir
        && !recordOrAsk([&] { return m_record.addSystemFile(destinationName); }))
        return false;
    // Must come after the system file is recorded and before addFile, so a file that is kept is
    // not entered as one this installation wrote.
    if (!IsNewerVersion(sourceFolder, destinationFolder, sourceName, destinationName))
        return true;
    const QString destination = destinationFolder + QLatin1Char('/') + destinationName;
    // Recorded before the copy starts, so an installation broken off midway still knows the file.
    if (!recordOrAsk([&] { return m_record.addFile(destination); }))
        return false;
    for (;;) {
        const QString condition = replaceFile(sourceFolder + QLatin1Char('/') + sourceName, destination);
        if (condition.isEmpty())
            return true;
        const QString message = condition == OutOfSpace
            ? DiskFullMessage(destinationFolder, bytesLeft())
            : PathMessage(destination, GetSetupText(SetupText::CopyError)) + errorLine(condition);
        // Asking again would not help here, so the user is only told, and the failure is marked by
        // hand because retryAfter is not called.
        if (!isRetryable(condition)) {
            m_questions.tell(SetupQuestions::Notice::Warning, message);
            WriteSetupLog(QStringLiteral("InstallFile: ") + destinationName);
            m_state.failed = true;
            return false;
        }
        WriteSetupLog(QStringLiteral("InstallFile: %1 (%2).").arg(destinationName, condition));
        // Yes starts the copy from the beginning: replaceFile opens the source and a new part file
        // each time.
        if (!retryAfter(message, QuitWith::Nothing))
            return false;
    }
}

// Returns true once the file exists. Ignore marks the installation as failed and returns false,
// which makes the callers skip that archive. Other answers, and an Abort that is not confirmed,
// look for the file again, so a disc put in meanwhile is found.
bool ArchiveInstaller::WaitForFile(const QString &path)
{
    while (!FileExists(path)) {
        const SetupQuestions::FaultAnswer answer =
            m_questions.askAfterFault(PathMessage(path, GetSetupText(SetupText::FileNotFound)));
        if (answer == SetupQuestions::FaultAnswer::Ignore) {
            m_state.failed = true;
            return false;
        }
        if (answer == SetupQuestions::FaultAnswer::Abort && AbortConfirmed(m_questions))
            EndProgram();
    }
    return true;
}
