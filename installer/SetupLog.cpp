/*
 * Writes encoded lines to a log file whose path is one string shared by the whole process. A
 * StartAnew call chooses that path by trying to write, first in the program folder and then in the
 * per-user one, and later calls append there. Until then the string is empty and path() names the
 * program folder, so StartAnew belongs before the other lines.
 */
#include "SetupLog.h"

#include "AppFolders.h"
#include "Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString LogName = QStringLiteral("tqSetup.log");

// Where the lines of this run go: decided when the log is started anew.
QString &currentPath()
{
    static QString path;
    return path;
}

QString composeLine(const QString &text, const ErrorState &error)
{
    if (error.number == 0)
        return text;
    return text + QStringLiteral(": ") + QString::number(error.number) + QStringLiteral(" (") + error.description
           + QStringLiteral(").");
}

bool writeLine(const QString &path, const QByteArray &line, LogMode mode)
{
    // Opened and closed for each line, so earlier lines are already in the file if the installer
    // ends abruptly.
    QFile log(path);
    const QIODevice::OpenMode openMode = mode == LogMode::Append ? QIODevice::WriteOnly | QIODevice::Append
                                                                 : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!log.open(openMode))
        return false;
    return log.write(line) == line.size();
}

} // namespace

namespace SetupLog {

QString pathIn(const QString &folder)
{
    return folder + QLatin1Char('/') + LogName;
}

QString programFolderPath()
{
    return pathIn(AppFolders::programFolder());
}

QString userFolderPath()
{
    return pathIn(userFolder());
}

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vkdSetup");
}

QString path()
{
    return currentPath().isEmpty() ? programFolderPath() : currentPath();
}

QString text()
{
    QFile log(path());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return Cp1252::decode(log.readAll());
}

} // namespace SetupLog

void WriteSetupLog(const QString &text, const ErrorState &error, LogMode mode)
{
    const QByteArray line = Cp1252::encode(composeLine(text, error)) + "\r\n";
    if (mode == LogMode::StartAnew) {
        currentPath() = SetupLog::programFolderPath();
        // The write itself tests the folder. On success the line is already in the log, and going
        // on would write it again.
        if (writeLine(currentPath(), line, mode))
            return;
        currentPath() = SetupLog::userFolderPath();
        QDir().mkpath(QFileInfo(currentPath()).absolutePath());
    }
    // After a failed first place the mode is still StartAnew, so an old per-user log is emptied
    // too.
    writeLine(SetupLog::path(), line, mode);
}
