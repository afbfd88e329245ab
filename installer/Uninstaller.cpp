#include "Uninstaller.h"

#include "DesktopIntegration.h"
#include "InstallRecord.h"
#include "RegistryStore.h"
#include "SafePath.h"
#include "SetupEngine.h"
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
const QString CR = QStringLiteral("\r");

QString recordedLocation()
{
    return RegistryStore(RegistryRoot::LocalMachine)
        .read()
        .readString(SetupEngine::UninstallKey, QStringLiteral("InstallLocation"))
        .value_or(QString());
}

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

void removeFile(const QString &folder, const QString &relative)
{
    if (!reachableWithoutLinks(folder, relative))
        return;
    const QString path = folder + QLatin1Char('/') + relative;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        KillFile(path);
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

} // namespace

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
        return QDir::cleanPath(recordedLocation()) == cleaned;
    return info.isDir() && InstallRecord::read(cleaned).has_value();
}

bool Uninstaller::UninstallFiles(const QStringList &arguments)
{
    const std::optional<QString> requested = RequestedFolder(arguments);
    if (!requested)
        return false;
    WriteSetupLog(QStringLiteral("' -- UninstallFiles -- '"));
    QString folder = requested->trimmed();
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const Prompter::Answer answer = Prompter::current().ask(
        {Prompter::Icon::Question, ProductName + CR + CR + GetSetupText(SetupText::ConfirmUninstall),
         Prompter::Buttons::OkCancel, {}});
    if (answer != Prompter::Answer::Ok)
        return true;
    if (!IsOurs(folder)) {
        WriteSetupLog(QStringLiteral("UninstallFiles: ") + folder + QStringLiteral(" (no record of ours)."));
        Prompter::current().ask({Prompter::Icon::Warning,
                                 PathMessage(folder, GetSetupText(SetupText::NotOurInstallation)),
                                 Prompter::Buttons::Ok, {}});
        return true;
    }
    RemoveInstallation(QDir::cleanPath(folder));
    Prompter::current().ask(
        {Prompter::Icon::Information, GetSetupText(SetupText::UninstallDone), Prompter::Buttons::Ok, {}});
    return true;
}

void Uninstaller::RemoveInstallation(const QString &folder)
{
    if (const std::optional<InstallRecord::Contents> record = InstallRecord::read(folder)) {
        for (const QString &tree : record->programFolders)
            removeTree(folder, tree);
        for (const QString &file : record->files + record->programFiles)
            removeFile(folder, file);
        // The deepest first; a folder that still holds the user's files stays.
        QStringList folders = record->folders;
        std::sort(folders.begin(), folders.end(),
                  [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
        for (const QString &made : folders)
            if (reachableWithoutLinks(folder, made) && !QFileInfo(folder + QLatin1Char('/') + made).isSymLink())
                QDir().rmdir(folder + QLatin1Char('/') + made);
        KillFile(folder + QLatin1Char('/') + InstallRecord::FileName);
        QDir().rmdir(folder);
    }
    DesktopIntegration::RemoveMenuGroup(GetWinIconsPath(IconsFolder::Programs), GetWinIconsPath(IconsFolder::Desktop),
                                        folder);
    DeleteUninstallEntry(ProductName, folder);
}

void Uninstaller::DeleteUninstallEntry(const QString &productName, const QString &folder)
{
    RegistryStore store(RegistryRoot::LocalMachine);
    const QString key = SetupEngine::UninstallKeyOf(productName);
    // An entry that a later installation elsewhere wrote is that one's.
    const QString location = store.read().readString(key, QStringLiteral("InstallLocation")).value_or(QString());
    if (!location.isEmpty() && QDir::cleanPath(location) != folder)
        return;
    if (!store.edit([&](RegistryTree &tree) { tree.removeKey(key); }))
        WriteSetupLog(QStringLiteral("DeleteUninstallEntry: ") + store.filePath());
}
