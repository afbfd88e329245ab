#include "ArchiveInstaller.h"

#include "InstallRecord.h"
#include "SetupEnded.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"
#include "SetupWizard.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

using namespace SetupHelpers;

namespace {

const QString CR = QStringLiteral("\r");
constexpr int CopyingPercent = 50;
constexpr qint64 CopyChunk = 256 * 1024;

QString errorLine(const QString &condition)
{
    return CR + QStringLiteral("Error: ") + condition;
}

// Why a file could not be put in place, named after the conditions of the
// Windows file installer that the log and the messages have always shown.
QString conditionOf(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError: return QStringLiteral("VIF_ACCESSVIOLATION");
    case QFileDevice::ResourceError: return QStringLiteral("VIF_OUTOFSPACE");
    default: return QStringLiteral("VIF_CANNOTCREATE");
    }
}

QString renameCondition(int error)
{
    switch (error) {
    case ETXTBSY: return QStringLiteral("VIF_FILEINUSE");
    case EACCES:
    case EPERM: return QStringLiteral("VIF_ACCESSVIOLATION");
    case ENOSPC: return QStringLiteral("VIF_OUTOFSPACE");
    default: return QStringLiteral("VIF_CANNOTRENAME");
    }
}

// The conditions a retry may cure; the others fail the file at once.
bool isRetryable(const QString &condition)
{
    static const QStringList retryable = {QStringLiteral("VIF_FILEINUSE"), QStringLiteral("VIF_OUTOFSPACE"),
                                          QStringLiteral("VIF_ACCESSVIOLATION"), QStringLiteral("VIF_SHARINGVIOLATION"),
                                          QStringLiteral("VIF_OUTOFMEMORY")};
    return retryable.contains(condition);
}

// Copies source to a temporary name beside destination and renames it into
// place: the destination is the old file or the whole new one, never an
// empty or half-written file.  A read-only destination is made writable
// first, as an older file that must be replaced.
QString replaceFile(const QString &source, const QString &destination)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("VIF_CANNOTREADSRC");
    const QFileInfo existing(destination);
    if (existing.exists() && !existing.isSymLink() && !existing.isWritable())
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
    QTemporaryFile part(destination + QStringLiteral(".vkdpart-XXXXXX"));
    if (!part.open())
        return conditionOf(part);
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(CopyChunk);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            return QStringLiteral("VIF_CANNOTREADSRC");
        if (part.write(chunk) != chunk.size())
            return conditionOf(part);
    }
    if (!part.flush())
        return conditionOf(part);
    part.setPermissions(input.permissions() | QFileDevice::WriteOwner);
    part.close();
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(destination).constData()) != 0)
        return renameCondition(errno);
    part.setAutoRemove(false);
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

ArchiveInstaller::ArchiveInstaller(SetupWizard &wizard, InstallRecord &record)
    : m_wizard(wizard)
    , m_record(record)
{
}

QString ArchiveInstaller::archivePath(const QString &name) const
{
    return m_wizard.SourceDir + QLatin1Char('/') + name;
}

bool ArchiveInstaller::makeFolder(const QString &folder)
{
    QStringList missing;
    for (QString level = QDir::cleanPath(folder); !level.isEmpty() && !QFileInfo::exists(level) && level != QLatin1String("/");
         level = QFileInfo(level).path())
        missing.prepend(level);
    if (!CreatePath(folder)) {
        m_wizard.markFailed();
        return false;
    }
    for (const QString &level : missing)
        m_record.addFolder(level);
    return true;
}

void ArchiveInstaller::CopyFiles()
{
    WriteSetupLog(QStringLiteral("' -- CopyFiles -- '"));
    const QString dest = m_wizard.DestDir;
    UnZipAndInstall(archivePath(ControlsArchive), m_wizard.WinSysDir);
    UnZipAndInstall(archivePath(ProgramArchive), dest);
    // Named as the program reads them.
    if (makeFolder(dest + QStringLiteral("/res")))
        UnZipAndInstall(archivePath(ResourcesArchive), dest + QStringLiteral("/res"));
    if (makeFolder(dest + QStringLiteral("/Models"))) {
        // The models archive holds the program folder's data trees: "Models",
        // and the help topics and font settings that Lumbra keeps as folders.
        UnZipFile(archivePath(ModelsArchive), dest);
        const struct
        {
            const QString &archive;
            const char *folder;
        } optional[] = {{BulletsArchive, "Bullets"}, {CursorsArchive, "Cursors"}, {FlagsArchive, "Flags"},
                        {TexturesArchive, "Textures"}};
        for (const auto &item : optional) {
            const QString target = dest + QLatin1Char('/') + QLatin1String(item.folder);
            if (FileExists(archivePath(item.archive)) && makeFolder(target))
                UnZipFile(archivePath(item.archive), target);
        }
    }
    if (!IsWinXP())
        UnZipAndInstall(archivePath(ButtonsArchive), m_wizard.WinSysDir);
    m_wizard.setFileCaption(QString());
}

QString ArchiveInstaller::copyToTemp(const QString &archive)
{
    const QString copy = m_wizard.TempDir + QLatin1Char('/') + GetFileName(archive);
    // A copy left by an earlier attempt is never used: the archive may have changed.
    QFile::remove(copy);
    QFile source(archive);
    const bool copied = source.copy(copy);
    WriteSetupLog(QStringLiteral("CopyFile: ") + archive,
                  copied ? ErrorState::none() : ErrorState{AppError::PathFileAccessError, source.errorString()});
    return copied && QFileInfo(copy).isFile() ? copy : archive;
}

bool ArchiveInstaller::retryAfter(const QString &message, QuitWith quitWith)
{
    for (;;) {
        const Prompter::Answer answer =
            Prompter::current().ask({Prompter::Icon::Warning, message, Prompter::Buttons::AbortRetryIgnore, {}});
        if (answer == Prompter::Answer::Retry)
            return true;
        if (answer != Prompter::Answer::Abort) {
            m_wizard.markFailed();
            return false;
        }
        // Abort ends the installation half-way: the user confirms it first.
        const Prompter::Answer sure = Prompter::current().ask(
            {Prompter::Icon::Question, GetSetupText(SetupText::ConfirmCancel), Prompter::Buttons::YesNo, {}});
        if (sure != Prompter::Answer::Yes)
            continue;
        if (quitWith == QuitWith::NotCompleted)
            QuitProgram(GetSetupText(SetupText::SetupNotCompleted));
        QuitProgram(QString());
    }
}

void ArchiveInstaller::recordExtraction(const ZipArchive &archive)
{
    for (const QString &folder : archive.createdFolders())
        m_record.addFolder(folder);
    for (const QString &file : archive.writtenFiles())
        m_record.addFile(file);
}

void ArchiveInstaller::UnZipFile(const QString &archive, const QString &targetFolder)
{
    m_wizard.ShowProgress(GetSetupText(SetupText::Unpacking) + QLatin1Char(' ') + GetFileName(archive), 0);
    if (!WaitForFile(archive))
        return;
    const QString source = copyToTemp(archive);
    ZipArchive zip;
    zip.setProgress([this](int percent, const QString &archiveName, const QString &entryName) {
        m_wizard.Progress(percent, archiveName, entryName);
    });
    qint32 count = 0;
    if (zip.open(source) == ZipArchive::Success)
        for (int i = 0; i < zip.entryCount(); ++i)
            if (!ZipArchive::isFolderEntry(zip.entryName(i)))
                ++count;
    m_wizard.EntryCount = count;
    for (;;) {
        int result = ZipArchive::CannotOpen;
        if (zip.lastResult() != ZipArchive::CannotOpen) {
            try {
                result = zip.extractAll(targetFolder);
            } catch (...) {
                // The program ends half-way: what is written can still be uninstalled.
                recordExtraction(zip);
                throw;
            }
        }
        recordExtraction(zip);
        if (result == ZipArchive::Success)
            return;
        WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(result));
        if (!retryAfter(PathMessage(archive, GetSetupText(SetupText::UnpackError)) + errorLine(QString::number(result)),
                        QuitWith::Nothing))
            return;
        if (zip.lastResult() == ZipArchive::CannotOpen)
            zip.open(source);
    }
}

void ArchiveInstaller::UnZipAndInstall(const QString &archive, const QString &targetFolder)
{
    m_wizard.ShowProgress(GetSetupText(SetupText::CopyingFile) + QLatin1Char(' ') + GetFileName(archive), CopyingPercent);
    if (!WaitForFile(archive))
        return;
    const QString source = copyToTemp(archive);
    m_wizard.ShowProgress(GetSetupText(SetupText::Unpacking) + QLatin1Char(' ') + GetFileName(archive), 0);
    ZipArchive zip;
    zip.setProgress([this](int percent, const QString &archiveName, const QString &entryName) {
        m_wizard.Progress(percent, archiveName, entryName);
    });
    QStringList names;
    if (zip.open(source) == ZipArchive::Success)
        for (int i = 0; i < zip.entryCount(); ++i)
            names.append(zip.entryName(i));
    else
        WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(zip.lastResult()));
    m_wizard.EntryCount = qint32(names.size());
    const QString unpacked = m_wizard.TempDir;
    for (const QString &name : names) {
        int result = ZipArchive::Success;
        for (;;) {
            result = zip.extractEntry(name, unpacked);
            if (result == ZipArchive::Success)
                break;
            WriteSetupLog(QStringLiteral("UnZipFile: %1 (%2).").arg(archive).arg(result));
            if (!retryAfter(PathMessage(name, GetSetupText(SetupText::UnpackError)) + errorLine(QString::number(result)),
                            QuitWith::NotCompleted))
                break;
        }
        if (result != ZipArchive::Success)
            continue;
        if (InstallFile(unpacked, targetFolder, name, name))
            KillFile(unpacked + QLatin1Char('/') + name);
    }
}

bool ArchiveInstaller::InstallFile(const QString &sourceFolder, const QString &destinationFolder,
                                   const QString &sourceName, const QString &destinationName)
{
    if (!IsNewerVersion(sourceFolder, destinationFolder, sourceName, destinationName))
        return true;
    const QString destination = destinationFolder + QLatin1Char('/') + destinationName;
    for (;;) {
        const QString condition = replaceFile(sourceFolder + QLatin1Char('/') + sourceName, destination);
        if (condition.isEmpty()) {
            m_record.addFile(destination);
            return true;
        }
        const QString message = PathMessage(destination, GetSetupText(SetupText::CopyError)) + errorLine(condition);
        if (!isRetryable(condition)) {
            Prompter::current().ask({Prompter::Icon::Warning, message, Prompter::Buttons::Ok, {}});
            WriteSetupLog(QStringLiteral("InstallFile: ") + destinationName);
            m_wizard.markFailed();
            return false;
        }
        WriteSetupLog(QStringLiteral("InstallFile: %1 (%2).").arg(destinationName, condition));
        if (!retryAfter(message, QuitWith::Nothing))
            return false;
    }
}

bool ArchiveInstaller::WaitForFile(const QString &path)
{
    while (!FileExists(path)) {
        const Prompter::Answer answer = Prompter::current().ask(
            {Prompter::Icon::Warning, PathMessage(path, GetSetupText(SetupText::FileNotFound)),
             Prompter::Buttons::AbortRetryIgnore, {}});
        if (answer == Prompter::Answer::Ignore) {
            m_wizard.markFailed();
            return false;
        }
        if (answer == Prompter::Answer::Abort) {
            const Prompter::Answer sure = Prompter::current().ask(
                {Prompter::Icon::Question, GetSetupText(SetupText::ConfirmCancel), Prompter::Buttons::YesNo, {}});
            if (sure == Prompter::Answer::Yes)
                EndProgram();
        }
    }
    return true;
}
