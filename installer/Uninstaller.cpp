#include "Uninstaller.h"

#include "AppFolders.h"
#include "CredentialStore.h"
#include "DesktopIntegration.h"
#include "InstallRecord.h"
#include "PartFile.h"
#include "QtUserSettings.h"
#include "RegistryStore.h"
#include "SafePath.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace SetupHelpers;

namespace {

const QString Switch = QStringLiteral("Uninst:");
// The files a message lists by name; the rest are counted.
constexpr qsizetype ListedFiles = 10;

// Whether relative lies under folder with no link on the way to it (the
// last name itself may be a link: it is removed, not followed).
bool reachableWithoutLinks(const QString &folder, const QString &relative)
{
    QString path = folder;
    const QStringList names = relative.split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        path += QLatin1Char('/') + names[i];
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isDir())
            return false;
    }
    return true;
}

bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isDir());
}

// Removes a recorded file and the parts that an interrupted write left
// beside it; false when the file is still there.
bool removeFile(const QString &folder, const QString &relative)
{
    if (!reachableWithoutLinks(folder, relative))
        return true;
    const QString path = folder + QLatin1Char('/') + relative;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        KillFile(path);
    const QDir parent = info.dir();
    const QFileInfoList parts = parent.entryInfoList({info.fileName() + PartFile::Infix + QLatin1Char('*')},
                                                     QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo &part : parts)
        if (PartFile::isPartOf(part.fileName(), info.fileName()) && (part.isSymLink() || part.isFile()))
            KillFile(part.filePath());
    return !present(path);
}

void removeTree(const QString &folder, const QString &relative)
{
    if (!reachableWithoutLinks(folder, relative))
        return;
    const QString path = folder + QLatin1Char('/') + relative;
    if (QFileInfo(path).isSymLink())
        KillFile(path);
    else
        DeleteFolder(path);
}

// The logs that the installer's own copy (which the uninstall runs) and runs
// from a medium that could not be written left in the user's folders, and
// what Qt's choosers remembered for the installer.
void removeSetupLogs()
{
    KillFile(SetupLog::pathIn(GetSystemDir()));
    KillFile(SetupLog::userFolderPath());
    KillFile(SetupLog::userFolder() + QLatin1Char('/') + QtUserSettings::dialogsFileName());
    QDir().rmdir(SetupLog::userFolder());
}

// The store's file goes once it holds nothing, and its folders once empty.
void removeEmptyStore(const RegistryStore &store)
{
    if (!store.read().isEmpty())
        return;
    QFile::remove(store.filePath());
    const QString folder = QFileInfo(store.filePath()).absolutePath();
    if (QDir().rmdir(folder))
        QDir().rmdir(QFileInfo(folder).absolutePath());
}

// The deepest first: a folder goes before the one that holds it.
QStringList deepestFirst(QStringList folders)
{
    std::stable_sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    return folders;
}

} // namespace

QString Uninstaller::UninstallKeyOf(const QString &productName)
{
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + productName;
}

const QString Uninstaller::UninstallKey = UninstallKeyOf(ProductName);

QString Uninstaller::RegisteredFolder()
{
    const QString folder = RegistryStore(RegistryRoot::LocalMachine)
                               .read()
                               .readString(UninstallKey, QStringLiteral("InstallLocation"))
                               .value_or(QString());
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString Uninstaller::LeftFilesMessage(const QStringList &left)
{
    QString message = GetSetupText(SetupText::UninstallLeftFiles) + CR;
    for (qsizetype i = 0; i < left.size() && i < ListedFiles; ++i)
        message += CR + left[i];
    if (left.size() > ListedFiles)
        message += CR + QStringLiteral("(+%1)").arg(left.size() - ListedFiles);
    return message;
}

std::optional<QString> Uninstaller::RequestedFolder(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        const qsizetype slash = argument.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString field = argument.mid(slash + 1);
        if (!field.startsWith(Switch))
            return std::nullopt;
        return field.mid(Switch.size());
    }
    return std::nullopt;
}

bool Uninstaller::IsOurs(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QString cleaned = QDir::cleanPath(folder);
    const QString home = QDir::cleanPath(QDir::homePath());
    if (cleaned == QLatin1String("/") || cleaned == home || home.startsWith(cleaned + QLatin1Char('/')))
        return false;
    const QFileInfo info(cleaned);
    if (info.isSymLink())
        return false;
    if (!info.exists())
        return RegisteredFolder() == cleaned;
    return info.isDir() && InstallRecord::read(cleaned).has_value();
}

std::optional<int> Uninstaller::UninstallFiles(const QStringList &arguments, SetupQuestions &questions)
{
    const std::optional<QString> requested = RequestedFolder(arguments);
    if (!requested)
        return std::nullopt;
    WriteSetupLog(QStringLiteral("' -- UninstallFiles -- '"));
    QString folder = requested->trimmed();
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Nothing was removed: a script that runs the uninstall must not take a
    // cancel for an uninstall.
    if (!questions.confirm(ProductName + CR + CR + GetSetupText(SetupText::ConfirmUninstall),
                           SetupQuestions::Choice::OkCancel))
        return 1;
    if (!IsOurs(folder)) {
        WriteSetupLog(QStringLiteral("UninstallFiles: ") + folder + QStringLiteral(" (no record of ours)."));
        questions.tell(SetupQuestions::Notice::Warning, PathMessage(folder, GetSetupText(SetupText::NotOurInstallation)));
        return 1;
    }
    UserData userData = UserData::Keep;
    if (HasUserData()
        && questions.confirm(PathMessage(UserDataFolder(), GetSetupText(SetupText::RemoveUserData)),
                             SetupQuestions::Choice::YesNo))
        userData = UserData::Remove;
    const QStringList left = RemoveInstallation(QDir::cleanPath(folder), userData);
    if (!left.isEmpty()) {
        for (const QString &path : left)
            WriteSetupLog(QStringLiteral("UninstallFiles: ") + path + QStringLiteral(" (not removed)."));
        questions.tell(SetupQuestions::Notice::Warning, LeftFilesMessage(left));
        return 1;
    }
    if (userData == UserData::Remove && !CredentialStore::keptKeys().isEmpty())
        questions.tell(SetupQuestions::Notice::Warning, GetSetupText(SetupText::KeyringKept));
    questions.tell(SetupQuestions::Notice::Information, GetSetupText(SetupText::UninstallDone));
    return 0;
}

QStringList Uninstaller::RemoveInstallation(const QString &folder, UserData userData)
{
    QStringList left;
    QStringList madeFolders;
    QStringList systemFiles;
    if (const std::optional<InstallRecord::Contents> record = InstallRecord::read(folder)) {
        madeFolders = record->madeFolders;
        systemFiles = record->systemFiles;
        if (userData == UserData::Remove) {
            for (const QString &tree : record->programFolders)
                removeTree(folder, tree);
            for (const QString &file : record->programFiles)
                removeFile(folder, file);
        }
        for (const QString &file : record->files)
            if (!removeFile(folder, file))
                left.append(folder + QLatin1Char('/') + file);
        // A folder that still holds the user's files stays.
        for (const QString &made : deepestFirst(record->folders))
            if (reachableWithoutLinks(folder, made) && !QFileInfo(folder + QLatin1Char('/') + made).isSymLink())
                QDir().rmdir(folder + QLatin1Char('/') + made);
        // The record goes last, and only once everything it names is gone.
        if (left.isEmpty() && !KillFile(folder + QLatin1Char('/') + InstallRecord::FileName))
            left.append(folder + QLatin1Char('/') + InstallRecord::FileName);
        QDir().rmdir(folder);
    }
    if (userData == UserData::Remove)
        RemoveUserData();
    const bool gone = left.isEmpty();
    const QString applications = GetWinIconsPath(IconsFolder::Programs);
    DesktopIntegration::RemoveMenuGroup(applications, GetWinIconsPath(IconsFolder::Desktop), folder,
                                        gone ? DesktopIntegration::MenuRemoval::All
                                             : DesktopIntegration::MenuRemoval::KeepUninstall);
    // The ".vkd" type and its default application, the menu's Lumbra entry,
    // go once no installation has that entry any more: with the program
    // gone, nothing opens those files.
    if (!QFileInfo::exists(DesktopIntegration::groupFolder(applications) + QLatin1Char('/')
                           + DesktopIntegration::ProgramEntry)) {
        if (!DesktopIntegration::RemoveDefaultApplication(
                DesktopIntegration::DocumentType, DesktopIntegration::desktopId(DesktopIntegration::ProgramEntry)))
            WriteSetupLog(QStringLiteral("RemoveDefaultApplication: ") + DesktopIntegration::mimeAppsListPath());
        DesktopIntegration::RemoveDocumentType();
    }
    if (!gone)
        return left;
    // The installer's own copy (the uninstall entry's program, maybe the one
    // running now, which the system lets go) and its logs serve this
    // installation, unless the uninstall entry names another one.
    const QString registered = RegisteredFolder();
    DeleteUninstallEntry(ProductName, folder);
    if (registered.isEmpty() || registered == folder) {
        for (const QString &name : systemFiles)
            removeFile(GetSystemDir(), name);
        removeSetupLogs();
    }
    for (const QString &made : deepestFirst(madeFolders))
        if (!QFileInfo(made).isSymLink())
            QDir().rmdir(made);
    return left;
}

void Uninstaller::DeleteUninstallEntry(const QString &productName, const QString &folder)
{
    RegistryStore store(RegistryRoot::LocalMachine);
    const QString key = UninstallKeyOf(productName);
    // An entry that a later installation elsewhere wrote is that one's.
    const QString location = store.read().readString(key, QStringLiteral("InstallLocation")).value_or(QString());
    if (!location.isEmpty() && QDir::cleanPath(location) != folder)
        return;
    const bool removed = store.edit([&](RegistryTree &tree) {
        tree.removeKey(key);
        // The keys above it that the entry alone made go with it.
        QStringList parts = RegistryTree::splitKey(key);
        for (parts.removeLast(); !parts.isEmpty(); parts.removeLast()) {
            const QString above = parts.join(QLatin1Char('\\'));
            if (!tree.subKeyNames(above).isEmpty() || !tree.valueNames(above).isEmpty())
                break;
            tree.removeKey(above);
        }
    });
    if (!removed)
        WriteSetupLog(QStringLiteral("DeleteUninstallEntry: ") + store.filePath());
    removeEmptyStore(store);
}

QString Uninstaller::UserDataFolder()
{
    return AppFolders::userFolderLocation();
}

bool Uninstaller::HasUserData()
{
    const QString folder = UserDataFolder();
    if (QFileInfo(folder).isSymLink())
        return false;
    // Only what Lumbra writes there: anything else is the user's own.
    for (const QString &name : AppFolders::userDataFiles() + AppFolders::userDataFolders()) {
        const QFileInfo item(folder + QLatin1Char('/') + name);
        if (item.exists() || item.isSymLink())
            return true;
    }
    return !CredentialStore::keptKeys().isEmpty();
}

void Uninstaller::RemoveUserData()
{
    const QString folder = UserDataFolder();
    if (QFileInfo(folder).isSymLink())
        return;
    // The list that names the passwords goes with the last of them; a
    // keyring that does not answer keeps both.
    if (CredentialStore::current().removeAll() != CredentialStore::Result::Ok)
        WriteSetupLog(QStringLiteral("RemoveUserData: the keyring keeps ") + CredentialStore::keyListPath());
    for (const QString &name : AppFolders::userDataFiles())
        removeFile(folder, name);
    for (const QString &name : AppFolders::userDataFolders())
        removeTree(folder, name);
    QDir().rmdir(folder);
}
