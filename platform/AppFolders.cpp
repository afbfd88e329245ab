/*
 * Works out paths from two roots: the program folder, which an override can replace, and a
 * per-user folder under the XDG data home. The path functions for the log, the settings and the
 * subfolders go through userFolder(), so merely asking for one of these paths creates the per-user
 * folder, though not the subfolder or file named. userFolderLocation() gives the same root without
 * touching the disk.
 */
#include "AppFolders.h"

#include "QtUserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace AppFolders {

namespace {

// The names inside the per-user folder, each said once: the paths below and
// the lists the uninstall removes are made from them.
const QString ErrorLogName = QStringLiteral("QxError.log");
const QString SettingsFileName = QStringLiteral("Qxlbcfg.dat");
const QString ScratchFolderName = QStringLiteral("temp");
const QString PublishFolderName = QStringLiteral("publish");
const QString PublishRecordFolderName = QStringLiteral("publish-record");
const QString ExportRecordFolderName = QStringLiteral("export-records");
const QString FtpRecordFolderName = QStringLiteral("ftp");

// Handed out by reference so that the setter and programFolder() share one string, which exists
// from the first call whatever the order of static initialisation.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG rules ask; otherwise the data would move with the
    // current directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    // Qt knows this path only once the QCoreApplication object exists.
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

QString userFolderLocation()
{
    return dataHome() + QStringLiteral("/Lumbra");
}

QString userFolder()
{
    const QString folder = userFolderLocation();
    // Only a folder made by this call gets owner-only permissions; one already there keeps its
    // mode. The path is returned whether or not mkpath succeeds.
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// With XDG_DATA_HOME set to /data this is "/data/Lumbra/QxError.log".
QString errorLogPath() { return userFolder() + QLatin1Char('/') + ErrorLogName; }
QString settingsFilePath() { return userFolder() + QLatin1Char('/') + SettingsFileName; }
QString scratchFolder() { return userFolder() + QLatin1Char('/') + ScratchFolderName; }
QString publishFolder() { return userFolder() + QLatin1Char('/') + PublishFolderName; }
QString publishRecordFolder() { return userFolder() + QLatin1Char('/') + PublishRecordFolderName; }
QString exportRecordFolder() { return userFolder() + QLatin1Char('/') + ExportRecordFolderName; }
QString ftpRecordFolder() { return userFolder() + QLatin1Char('/') + FtpRecordFolderName; }

QStringList userDataFiles()
{
    // Bare names, to be joined to the per-user folder. A file newly written there must be added
    // here too, or the uninstall leaves it behind.
    return {ErrorLogName, SettingsFileName, QtUserSettings::dialogsFileName()};
}

QStringList userDataFolders()
{
    return {ScratchFolderName, PublishFolderName, PublishRecordFolderName, ExportRecordFolderName,
            FtpRecordFolderName};
}

QString homeFolder(const QString &name)
{
    return QDir::homePath() + QLatin1Char('/') + name;
}

} // namespace AppFolders
