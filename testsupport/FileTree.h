#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// A folder's files as a test compares two of them: two builds of a site, a
// built site and what an upload left on the server.  Header only.
namespace FileTree {

// Every file below root (hidden ones too), by its path inside it, with the
// hash of its bytes.
inline QMap<QString, QByteArray> Of(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(path),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return files;
}

// How found differs from expected, a file a line: "differs: ", "missing: "
// or "extra: " and its path; none when they hold the same files.
inline QStringList Differences(const QMap<QString, QByteArray> &found, const QMap<QString, QByteArray> &expected)
{
    QStringList differences;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (found.value(it.key()) != it.value())
            differences << (found.contains(it.key()) ? QStringLiteral("differs: ") : QStringLiteral("missing: "))
                               + it.key();
    for (auto it = found.begin(); it != found.end(); ++it)
        if (!expected.contains(it.key()))
            differences << QStringLiteral("extra: ") + it.key();
    return differences;
}

} // namespace FileTree
