#include "BuildRecord.h"

#include "SafePath.h"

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

} // namespace

BuildRecord BuildRecord::read(const QString &folder)
{
    BuildRecord record;
    QFile file(QDir(folder).filePath(QString::fromLatin1(FileName)));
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
    }
    return record;
}

bool BuildRecord::write(const QString &folder) const
{
    QByteArray text = Heading + '\n';
    QStringList ids = names.keys();
    std::sort(ids.begin(), ids.end());
    for (const QString &id : ids)
        text += "name\t" + id.toUtf8() + '\t' + names.value(id).toUtf8() + '\n';
    for (const QString &name : sortedNames(files))
        text += "file\t" + name.toUtf8() + '\n';
    QStringList pages = pageFiles.keys();
    std::sort(pages.begin(), pages.end());
    for (const QString &page : std::as_const(pages)) {
        if (!isRecordable(page))
            continue;
        for (const QString &name : sortedNames(pageFiles.value(page)))
            text += "page\t" + page.toUtf8() + '\t' + name.toUtf8() + '\n';
    }
    QSaveFile out(QDir(folder).filePath(QString::fromLatin1(FileName)));
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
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
