/*
 * Writes and reads a test's files as raw bytes, and decodes the program's error log for checks.
 */
#include "TestEnvironment.h"

#include "AppFolders.h"
#include "Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder() = default;

QString TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = file(name);
    // QFile makes no missing folders: "a/b.txt" needs "a" first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray TestFolder::read(const QString &name) const
{
    // Absolute names bypass the folder, so a path from write() works here too.
    QFile f(QFileInfo(name).isAbsolute() ? name : file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ErrorLogText()
{
    // Opened anew on each call, so later entries show.
    QFile log(AppFolders::errorLogPath());
    return log.open(QIODevice::ReadOnly) ? Cp1252::decode(log.readAll()) : QString();
}
