/*
 * Puts the program into the user's desktop session and takes it out again, through small files in
 * the data and configuration folders that QStandardPaths gives. Writers compose a whole text and
 * hand it to a PartFile, directly or through DesktopEntry. Entries carry the installation folder
 * under FolderKey, and their removal compares that value first, so both sides need the same folder
 * string. The MIME package is found by its fixed path instead, and the default application line by
 * type and desktop id.
 */
#include "DesktopIntegration.h"

#include "DesktopEntry.h"
#include "PartFile.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace DesktopIntegration {

namespace {

const QString DefaultGroup = QStringLiteral("[Default Applications]");
const QString DocumentOpener = QStringLiteral("xdg-open");
constexpr int MimeUpdateTimeoutMs = 60000;
// What update-mime-database writes beside the packages and the type folders.
const QStringList MimeDatabaseFiles = {
    QStringLiteral("XMLnamespaces"), QStringLiteral("aliases"), QStringLiteral("generic-icons"),
    QStringLiteral("globs"),         QStringLiteral("globs2"),  QStringLiteral("icons"),
    QStringLiteral("magic"),         QStringLiteral("mime.cache"), QStringLiteral("subclasses"),
    QStringLiteral("treemagic"),     QStringLiteral("types"),   QStringLiteral("version"),
};

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

constexpr mode_t TextMode = 0644;

// The parent folder may not exist yet in a new profile. The result of mkpath is not looked at; the
// part file's own error is what the caller gets.
int writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    PartFile file(path);
    if (!file.open() || !file.write(text.constData(), text.size()) || !file.commit(TextMode))
        return file.error();
    return 0;
}

// Text that ends in a line break splits into a last empty piece. Empty lines at the end are
// dropped, so callers can append lines and add one final break. A file that does not exist gives
// an empty list.
QStringList readLines(const QString &path)
{
    QStringList lines;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The line of the "[Default Applications]" group, -1 when there is none,
// and the line after the group's last one.
struct GroupSpan
{
    qsizetype header = -1;
    qsizetype end = -1;
};

GroupSpan defaultGroup(const QStringList &lines)
{
    GroupSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == DefaultGroup)
            span.header = i;
    if (span.header >= 0) {
        span.end = span.header + 1;
        while (span.end < lines.size() && !lines[span.end].startsWith(QLatin1Char('[')))
            ++span.end;
    }
    return span;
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

QString mimeDatabase()
{
    return dataHome() + QStringLiteral("/mime");
}

// Refreshes the user's type database from its packages, when the tool is there.
void refreshTypeDatabase()
{
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // A missing or failing tool is only logged; WriteDocumentType still returns 0 then, since its
    // package has been written.
    if (updater.isEmpty()) {
        WriteSetupLog(QStringLiteral("update-mime-database: not installed, ") + mimeDatabase()
                      + QStringLiteral(" not refreshed."));
        return;
    }
    const bool ran = SetupHelpers::ShellAndWait(updater, {mimeDatabase()}, MimeUpdateTimeoutMs);
    WriteSetupLog(QStringLiteral("update-mime-database: ") + mimeDatabase() + (ran ? QString() : QStringLiteral(" (failed).")));
}

} // namespace

QString groupFolder(const QString &applicationsFolder)
{
    return applicationsFolder + QLatin1Char('/') + Vendor;
}

// The menu rules build an id from the path below the applications folder, with slashes turned into
// dashes: vantrel/lumbra.desktop has the id vantrel-lumbra.desktop. Vendor must therefore stay the
// folder name that groupFolder uses.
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

int CreateShortcut(const QString &entryPath, const Shortcut &shortcut)
{
    // Checked before anything is written; a folder at that path counts as missing too.
    if (!QFileInfo(shortcut.target).isFile())
        return ENOENT;
    DesktopEntry entry;
    entry.set(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.set(QStringLiteral("Version"), QStringLiteral("1.0"));
    entry.set(QStringLiteral("Name"), shortcut.name);
    // Only DocumentProgram takes %f and declares the MIME type and the menu categories. Document
    // ignores shortcut.arguments and gives the target to xdg-open as its one argument.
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
    if (!shortcut.icon.isEmpty())
        entry.set(QStringLiteral("Icon"), shortcut.icon);
    entry.set(FolderKey, shortcut.installFolder);
    if (const int error = entry.write(entryPath))
        return error;
    // Desktops start a launcher on the desktop only when it is executable.
    QFile::setPermissions(entryPath, QFile::permissions(entryPath) | QFileDevice::ExeOwner);
    return 0;
}

int WriteMenuGroup(const QString &installFolder, const QStringList &entryFileNames, const QString &icon)
{
    DesktopEntry directory;
    directory.set(QStringLiteral("Type"), QStringLiteral("Directory"));
    directory.set(QStringLiteral("Version"), QStringLiteral("1.0"));
    directory.set(QStringLiteral("Name"), ProductName);
    if (!icon.isEmpty())
        directory.set(QStringLiteral("Icon"), icon);
    directory.set(FolderKey, installFolder);
    QDir().mkpath(QFileInfo(directoryEntryPath()).absolutePath());
    if (const int error = directory.write(directoryEntryPath()))
        return error;

    QString includes;
    for (const QString &name : entryFileNames)
        includes += QStringLiteral("      <Filename>%1</Filename>\n").arg(xmlEscaped(desktopId(name)));
    // The values go in through one arg call, so a %1 or %2 inside a path is not taken for a place
    // marker. The folder stands in an XML comment, where two dashes in a row are not allowed: a--b
    // is written as a-&#45;b.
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

void RemoveMenuGroup(const QString &applicationsFolder, const QString &desktopFolder, const QString &installFolder,
                     MenuRemoval removal)
{
    const QString group = groupFolder(applicationsFolder);
    for (const QString &name : {HelpEntry, ProgramEntry})
        removeOwnEntry(group + QLatin1Char('/') + name, installFolder);
    if (!desktopFolder.isEmpty())
        removeOwnEntry(desktopFolder + QLatin1Char('/') + ProgramEntry, installFolder);
    if (removal == MenuRemoval::KeepUninstall)
        return;
    removeOwnEntry(group + QLatin1Char('/') + UninstallEntry, installFolder);
    // rmdir removes only an empty folder, so any other entry in it keeps the group folder in
    // place.
    QDir().rmdir(group);
    // The menu file names its installation folder only in a comment, so the directory entry
    // answers for both and has to be read before it is deleted.
    if (DesktopEntry::readValue(directoryEntryPath(), FolderKey) == installFolder) {
        QFile::remove(directoryEntryPath());
        QFile::remove(menuFilePath());
    }
}

// The pattern is a star followed by the extension as given, so the extension has to come with its
// dot: .vkd makes *.vkd.
int WriteDocumentType(const QString &extension, const QString &description)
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
    // The package has to be in place before the refresh, because update-mime-database builds the
    // database from the files under packages.
    if (const int error = writeText(mimePackagePath(), package.toUtf8()))
        return error;
    refreshTypeDatabase();
    return 0;
}

void RemoveDocumentType()
{
    const QFileInfo package(mimePackagePath());
    if (package.isSymLink() || !package.isFile())
        return;
    QFile::remove(package.filePath());
    const QDir packages(package.absolutePath());
    // Looked at after our package is gone, with hidden and system entries included, so that
    // anything still there keeps the database and leads to a refresh.
    if (!packages.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        refreshTypeDatabase();
        return;
    }
    // No package left: the database describes nothing.
    const QDir database(mimeDatabase());
    // Files go first so that folders can become empty. rmdir then takes the empty ones, packages
    // among them, and refuses those that still hold something, which in turn keeps the mime folder
    // itself.
    for (const QString &name : MimeDatabaseFiles)
        QFile::remove(database.filePath(name));
    // DocumentType holds a slash, so this names x-qxlumbra-document.xml inside the application
    // folder.
    QFile::remove(database.filePath(DocumentType + QStringLiteral(".xml")));
    for (const QString &media : database.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        database.rmdir(media);
    QDir().rmdir(database.path());
}

int SetDefaultApplication(const QString &mimeType, const QString &desktopId)
{
    QStringList lines = readLines(mimeAppsListPath());
    const QString setting = mimeType + QLatin1Char('=') + desktopId;
    const QString prefix = mimeType + QLatin1Char('=');
    const GroupSpan group = defaultGroup(lines);
    if (group.header < 0) {
        // An empty line parts the new group from what stands before it; in a new or empty file the
        // header comes first.
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(DefaultGroup);
        lines.append(setting);
    } else {
        bool replaced = false;
        // A line for the type is overwritten whole, with any other ids it listed. The same key in
        // another group lies outside the span and stays.
        for (qsizetype i = group.header + 1; i < group.end; ++i) {
            if (lines[i].startsWith(prefix)) {
                lines[i] = setting;
                replaced = true;
            }
        }
        if (!replaced) {
            // After the group's last setting, before blank lines that part it from the next group.
            qsizetype at = group.end;
            // With the header at 0, a setting at 1, a blank line at 2 and the next header at 3,
            // end is 3 and the new line goes in at 2. The lower bound keeps it below the header.
            while (at > group.header + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, setting);
        }
    }
    return writeText(mimeAppsListPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool RemoveDefaultApplication(const QString &mimeType, const QString &desktopId)
{
    if (!QFileInfo(mimeAppsListPath()).isFile())
        return true;
    QStringList lines = readLines(mimeAppsListPath());
    GroupSpan group = defaultGroup(lines);
    if (group.header < 0)
        return true;
    const QString prefix = mimeType + QLatin1Char('=');
    bool changed = false;
    // Runs backwards so that removing a line does not shift those still to be looked at; end
    // shrinks with each removal to keep matching the list.
    for (qsizetype i = group.end - 1; i > group.header; --i) {
        if (!lines[i].startsWith(prefix))
            continue;
        // The value may list several entries: only ours goes.
        QStringList ids = lines[i].mid(prefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // removeAll returns how many ids it took out; at 0 the line stays exactly as it was. A
        // value a.desktop;vantrel-lumbra.desktop; is cut down to a.desktop; when ours is the
        // second id.
        if (!ids.removeAll(desktopId))
            continue;
        changed = true;
        if (ids.isEmpty()) {
            lines.removeAt(i);
            --group.end;
        } else {
            lines[i] = prefix + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        }
    }
    if (!changed)
        return true;
    // Stays true when no line is left between header and end; a comment or another type's setting
    // keeps the group.
    bool groupEmpty = true;
    for (qsizetype i = group.header + 1; i < group.end; ++i)
        groupEmpty = groupEmpty && lines[i].trimmed().isEmpty();
    if (groupEmpty) {
        lines.erase(lines.begin() + group.header, lines.begin() + group.end);
        // The blank line that parted the group from the one before goes too.
        if (group.header > 0 && group.header <= lines.size() && lines[group.header - 1].trimmed().isEmpty())
            lines.removeAt(group.header - 1);
    }
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The trimming above makes a file of blank lines count as empty, so it is deleted rather than
    // written back.
    if (lines.isEmpty())
        return QFile::remove(mimeAppsListPath());
    return writeText(mimeAppsListPath(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) == 0;
}

} // namespace DesktopIntegration
