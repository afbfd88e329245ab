#include "AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace AppFolders {

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString programResource(const QString &name)
{
    return programFolder() + QStringLiteral("/res/") + name;
}

QString userFolder()
{
    const QString folder = dataHome() + QStringLiteral("/Lumbra");
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString errorLogPath() { return userFolder() + QStringLiteral("/QxError.log"); }
QString settingsFilePath() { return userFolder() + QStringLiteral("/Qxlbcfg.dat"); }
QString scratchFolder() { return userFolder() + QStringLiteral("/temp"); }
QString publishFolder() { return userFolder() + QStringLiteral("/publish"); }
QString publishRecordFolder() { return userFolder() + QStringLiteral("/publish-record"); }

QString homeFolder(const QString &name)
{
    return QDir::homePath() + QLatin1Char('/') + name;
}

} // namespace AppFolders
