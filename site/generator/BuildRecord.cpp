#include "BuildRecord.h"

#include "AppFolders.h"
#include "SafePath.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {

const QByteArray Heading = "lumbra-build 1";

// A name the record's lines can hold.
bool isRecordable(const QString &name)
{
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\t'));
}

// The recordable names, in a fixed order.
QStringList sortedNames(const QSet<QString> &names)
{
    QStringList sorted;
    for (const QString &name : names) {
        if (isRecordable(name))
            sorted.append(name);
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString inFolder(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(BuildRecord::FileName));
}

// What names an export folder in its record: its path with the links
// resolved, so that two ways to the same folder find the same record.
QByteArray exportFolderKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return path.toUtf8().toPercentEncoding();
}

// A file as an export left it.
struct Stamp
{
    qint64 size = 0;
    // Milliseconds since the epoch.
    qint64 modified = 0;

    bool operator==(const Stamp &) const = default;
};

// A regular file's stamp; none for anything else or nothing.
std::optional<Stamp> stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isSymLink() || !info.isFile())
        return std::nullopt;
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// A record's file: the record, the folder its "folder" line names ("" none)
// and, for an export, the stamps of the files it wrote.
struct RecordFile
{
    bool found = false;
    BuildRecord record;
    QByteArray folderKey;
    QHash<QString, Stamp> stamps;
};

RecordFile readFile(const QString &path)
{
    RecordFile kept;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kept;
    // A record is a few hundred kilobytes at most; anything larger is no record.
    const QByteArray text = file.read(64 << 20);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != Heading)
        return kept;
    kept.found = true;
    BuildRecord &record = kept.record;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3 && fields[0] == "name")
            record.names.insert(QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]));
        else if (fields.size() == 2 && fields[0] == "file")
            record.files.insert(QString::fromUtf8(fields[1]));
        else if (fields.size() == 3 && fields[0] == "page")
            record.pageFiles[QString::fromUtf8(fields[1])].insert(QString::fromUtf8(fields[2]));
        else if (fields.size() == 2 && fields[0] == "folder")
            kept.folderKey = fields[1];
        else if (fields.size() == 4 && fields[0] == "stamp")
            kept.stamps.insert(QString::fromUtf8(fields[1]), {fields[2].toLongLong(), fields[3].toLongLong()});
    }
    return kept;
}

bool writeFile(const BuildRecord &record, const QString &path, const QByteArray &folderKey,
               const QHash<QString, Stamp> &stamps = {})
{
    QByteArray text = Heading + '\n';
    if (!folderKey.isEmpty())
        text += "folder\t" + folderKey + '\n';
    QStringList ids = record.names.keys();
    std::sort(ids.begin(), ids.end());
    for (const QString &id : ids)
        text += "name\t" + id.toUtf8() + '\t' + record.names.value(id).toUtf8() + '\n';
    for (const QString &name : sortedNames(record.files)) {
        text += "file\t" + name.toUtf8() + '\n';
        if (const auto stamp = stamps.constFind(name); stamp != stamps.cend())
            text += "stamp\t" + name.toUtf8() + '\t' + QByteArray::number(stamp->size) + '\t'
                    + QByteArray::number(stamp->modified) + '\n';
    }
    QStringList pages = record.pageFiles.keys();
    std::sort(pages.begin(), pages.end());
    for (const QString &page : std::as_const(pages)) {
        if (!isRecordable(page))
            continue;
        for (const QString &name : sortedNames(record.pageFiles.value(page)))
            text += "page\t" + page.toUtf8() + '\t' + name.toUtf8() + '\n';
    }
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

// The stamps of the regular files among names in folder.
QHash<QString, Stamp> stampsIn(const QString &folder, const QSet<QString> &names)
{
    QHash<QString, Stamp> stamps;
    for (const QString &name : names) {
        if (const std::optional<Stamp> stamp = stampOf(SafePath::joinUnder(folder, name)))
            stamps.insert(name, *stamp);
    }
    return stamps;
}

// Whether folder holds every file an export wrote, each as the export left
// it: the export's folder, moved or renamed since.  The pages an export
// writes bear the moment of the export, so no other folder holds them so.
bool holdsAsExported(const QString &folder, const QHash<QString, Stamp> &stamps)
{
    if (stamps.isEmpty())
        return false;
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
        if (stampOf(SafePath::joinUnder(folder, it.key())) != it.value())
            return false;
    }
    return true;
}

// The record of an export elsewhere whose files folder holds as that
// export left them, the latest such record first; an empty one when none
// is.
BuildRecord recordOfMovedExport(const QString &folder)
{
    const QFileInfoList records = QDir(AppFolders::exportRecordFolder())
                                      .entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : records) {
        const RecordFile kept = readFile(file.filePath());
        if (holdsAsExported(folder, kept.stamps))
            return kept.record;
    }
    return {};
}

} // namespace

BuildRecord BuildRecord::read(const QString &folder)
{
    return readFile(inFolder(folder)).record;
}

bool BuildRecord::write(const QString &folder) const
{
    return writeFile(*this, inFolder(folder), QByteArray());
}

QString BuildRecord::exportRecordFile(const QString &folder)
{
    const QByteArray name = QCryptographicHash::hash(exportFolderKey(folder), QCryptographicHash::Sha256).toHex();
    return AppFolders::exportRecordFolder() + QLatin1Char('/') + QString::fromLatin1(name.left(32))
           + QStringLiteral(".txt");
}

BuildRecord BuildRecord::readExport(const QString &folder)
{
    const RecordFile kept = readFile(exportRecordFile(folder));
    if (kept.found && kept.folderKey == exportFolderKey(folder))
        return kept.record;
    // Until the first export of this version, the folder holds the record.
    const RecordFile inside = readFile(inFolder(folder));
    if (inside.found)
        return inside.record;
    // The record is kept by the folder's path, which a move or a new name
    // changes; the files the export wrote tell the folder all the same.
    return recordOfMovedExport(folder);
}

bool BuildRecord::writeExport(const QString &folder) const
{
    const QString file = exportRecordFile(folder);
    return QDir().mkpath(QFileInfo(file).path())
           && writeFile(*this, file, exportFolderKey(folder), stampsIn(folder, files));
}

bool BuildRecord::removeFromExportFolder(const QString &folder)
{
    // Only a record, never a file of the user's that happens to bear its name.
    const QString path = inFolder(folder);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly) || file.readLine().trimmed() != Heading)
        return true;
    file.close();
    return file.remove();
}

QStringList BuildRecord::removeAllBut(const QString &folder, const QSet<QString> &written) const
{
    QStringList failed;
    QStringList folders;
    for (const QString &name : files) {
        if (written.contains(name) || name == QLatin1String(FileName))
            continue;
        const QString path = SafePath::joinUnder(folder, name);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // Never through a linked folder: only what lies in the folder itself.
        QString expectedParent = QDir(folder).canonicalPath();
        if (name.contains(u'/'))
            expectedParent += QLatin1Char('/') + name.section(u'/', 0, -2);
        if (QFileInfo(info.path()).canonicalFilePath() != expectedParent)
            continue;
        if (info.isDir() && !info.isSymLink())
            folders.append(path);
        else if ((info.isFile() || info.isSymLink()) && !QFile::remove(path))
            failed.append(name);
    }
    // The deepest first, so that a folder emptied of folders goes too.
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString &path : folders)
        QDir().rmdir(path);
    return failed;
}
