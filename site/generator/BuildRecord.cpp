#include "BuildRecord.h"

#include "AppFolders.h"
#include "SafePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

// The record in file, and the folder its "folder" line names ("" none).
BuildRecord readFile(const QString &path, QByteArray &folderKey)
{
    BuildRecord record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    // A record is a few hundred kilobytes at most; anything larger is no record.
    const QByteArray text = file.read(64 << 20);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != Heading)
        return record;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3 && fields[0] == "name")
            record.names.insert(QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]));
        else if (fields.size() == 2 && fields[0] == "file")
            record.files.insert(QString::fromUtf8(fields[1]));
        else if (fields.size() == 3 && fields[0] == "page")
            record.pageFiles[QString::fromUtf8(fields[1])].insert(QString::fromUtf8(fields[2]));
        else if (fields.size() == 2 && fields[0] == "folder")
            folderKey = fields[1];
    }
    return record;
}

bool writeFile(const BuildRecord &record, const QString &path, const QByteArray &folderKey)
{
    QByteArray text = Heading + '\n';
    if (!folderKey.isEmpty())
        text += "folder\t" + folderKey + '\n';
    QStringList ids = record.names.keys();
    std::sort(ids.begin(), ids.end());
    for (const QString &id : ids)
        text += "name\t" + id.toUtf8() + '\t' + record.names.value(id).toUtf8() + '\n';
    for (const QString &name : sortedNames(record.files))
        text += "file\t" + name.toUtf8() + '\n';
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

} // namespace

BuildRecord BuildRecord::read(const QString &folder)
{
    QByteArray folderKey;
    return readFile(inFolder(folder), folderKey);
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
    QByteArray folderKey;
    const BuildRecord kept = readFile(exportRecordFile(folder), folderKey);
    if (folderKey == exportFolderKey(folder))
        return kept;
    // Until the first export of this version, the folder holds the record.
    QByteArray none;
    return readFile(inFolder(folder), none);
}

bool BuildRecord::writeExport(const QString &folder) const
{
    const QString file = exportRecordFile(folder);
    return QDir().mkpath(QFileInfo(file).path()) && writeFile(*this, file, exportFolderKey(folder));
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
