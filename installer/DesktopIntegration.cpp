#include "DesktopIntegration.h"

#include "DesktopEntry.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace DesktopIntegration {

namespace {

const QString DefaultGroup = QStringLiteral("[Default Applications]");
const QString DocumentOpener = QStringLiteral("xdg-open");
constexpr int MimeUpdateTimeoutMs = 60000;

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Removes a file of ours: one that names installFolder as its folder.
void removeOwnEntry(const QString &path, const QString &installFolder)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return;
    if (DesktopEntry::readValue(path, FolderKey) == installFolder)
        QFile::remove(path);
}

} // namespace

QString groupFolder(const QString &applicationsFolder)
{
    return applicationsFolder + QLatin1Char('/') + Vendor;
}

QString desktopId(const QString &entryFileName)
{
    return Vendor + QLatin1Char('-') + entryFileName;
}

QString directoryEntryPath()
{
    return dataHome() + QStringLiteral("/desktop-directories/") + PackageName + QStringLiteral(".directory");
}

QString menuFilePath()
{
    return configHome() + QStringLiteral("/menus/applications-merged/") + PackageName + QStringLiteral(".menu");
}

QString mimePackagePath()
{
    return dataHome() + QStringLiteral("/mime/packages/") + PackageName + QStringLiteral(".xml");
}

QString mimeAppsListPath()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

bool CreateShortcut(const QString &entryPath, const Shortcut &shortcut)
{
    if (!QFileInfo(shortcut.target).isFile())
        return false;
    DesktopEntry entry;
    entry.set(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.set(QStringLiteral("Version"), QStringLiteral("1.0"));
    entry.set(QStringLiteral("Name"), shortcut.name);
    switch (shortcut.kind) {
    case Shortcut::Kind::Program: entry.setCommand(shortcut.target, shortcut.arguments); break;
    case Shortcut::Kind::DocumentProgram:
        entry.setCommand(shortcut.target, shortcut.arguments, QStringLiteral("%f"));
        entry.set(QStringLiteral("MimeType"), DocumentType + QLatin1Char(';'));
        entry.set(QStringLiteral("Categories"), QStringLiteral("Development;WebDevelopment;"));
        break;
    case Shortcut::Kind::Document: entry.setCommand(DocumentOpener, {shortcut.target}); break;
    }
    // The working folder is the target's own, as the program expects.
    entry.set(QStringLiteral("Path"), QFileInfo(shortcut.target).absolutePath());
    entry.set(QStringLiteral("Terminal"), QStringLiteral("false"));
    entry.set(FolderKey, shortcut.installFolder);
    if (!entry.write(entryPath))
        return false;
    // Desktops start a launcher on the desktop only when it is executable.
    QFile::setPermissions(entryPath, QFile::permissions(entryPath) | QFileDevice::ExeOwner);
    return true;
}

bool WriteMenuGroup(const QString &installFolder, const QStringList &entryFileNames)
{
    DesktopEntry directory;
    directory.set(QStringLiteral("Type"), QStringLiteral("Directory"));
    directory.set(QStringLiteral("Version"), QStringLiteral("1.0"));
    directory.set(QStringLiteral("Name"), ProductName);
    directory.set(FolderKey, installFolder);
    QDir().mkpath(QFileInfo(directoryEntryPath()).absolutePath());
    if (!directory.write(directoryEntryPath()))
        return false;

    QString includes;
    for (const QString &name : entryFileNames)
        includes += QStringLiteral("      <Filename>%1</Filename>\n").arg(xmlEscaped(desktopId(name)));
    const QString menu = QStringLiteral(
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<!-- %1: %2 -->\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>%3</Name>\n"
        "    <Directory>%4</Directory>\n"
        "    <Include>\n"
        "%5"
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n")
        .arg(FolderKey, xmlEscaped(installFolder).replace(QStringLiteral("--"), QStringLiteral("-&#45;")),
             xmlEscaped(ProductName), PackageName + QStringLiteral(".directory"), includes);
    return writeText(menuFilePath(), menu.toUtf8());
}

void RemoveMenuGroup(const QString &applicationsFolder, const QString &desktopFolder, const QString &installFolder)
{
    const QString group = groupFolder(applicationsFolder);
    for (const QString &name : {UninstallEntry, HelpEntry, ProgramEntry})
        removeOwnEntry(group + QLatin1Char('/') + name, installFolder);
    QDir().rmdir(group);
    if (!desktopFolder.isEmpty())
        removeOwnEntry(desktopFolder + QLatin1Char('/') + ProgramEntry, installFolder);
    if (DesktopEntry::readValue(directoryEntryPath(), FolderKey) == installFolder) {
        QFile::remove(directoryEntryPath());
        QFile::remove(menuFilePath());
    }
}

bool WriteDocumentType(const QString &extension, const QString &description)
{
    const QString package = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>%2</comment>\n"
        "    <glob pattern=\"*%3\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n")
        .arg(DocumentType, xmlEscaped(description), xmlEscaped(extension));
    if (!writeText(mimePackagePath(), package.toUtf8()))
        return false;
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString database = dataHome() + QStringLiteral("/mime");
    if (updater.isEmpty()) {
        WriteSetupLog(QStringLiteral("update-mime-database: not installed, ") + database + QStringLiteral(" not refreshed."));
        return true;
    }
    const bool ran = SetupHelpers::ShellAndWait(updater, {database}, MimeUpdateTimeoutMs);
    WriteSetupLog(QStringLiteral("update-mime-database: ") + database + (ran ? QString() : QStringLiteral(" (failed).")));
    return true;
}

bool SetDefaultApplication(const QString &mimeType, const QString &desktopId)
{
    QStringList lines;
    QFile existing(mimeAppsListPath());
    if (existing.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString setting = mimeType + QLatin1Char('=') + desktopId;
    const QString prefix = mimeType + QLatin1Char('=');
    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == DefaultGroup)
            group = i;
    if (group < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(DefaultGroup);
        lines.append(setting);
    } else {
        qsizetype end = group + 1;
        while (end < lines.size() && !lines[end].startsWith(QLatin1Char('[')))
            ++end;
        bool replaced = false;
        for (qsizetype i = group + 1; i < end; ++i) {
            if (lines[i].startsWith(prefix)) {
                lines[i] = setting;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the group's last setting, before blank lines that part it from the next group.
            qsizetype at = end;
            while (at > group + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, setting);
        }
    }
    return writeText(mimeAppsListPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace DesktopIntegration
