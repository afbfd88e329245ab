#include "ErrorLog.h"

#include "AppFolders.h"
#include "Cp1252.h"

#include <QFile>

namespace {

QString composeLogLine(const QString &label, const ErrorState &error)
{
    if (error.number == 0)
        return label;
    return label + QStringLiteral(": ") + QString::number(error.number) + QStringLiteral(" (") + error.description
           + QStringLiteral(").");
}

} // namespace

void WriteLog(const QString &label, const ErrorState &error, bool append)
{
    // Opened and closed for every line, so another program can read the log
    // at any time and nothing is lost when the program stops abruptly.  Most
    // callers log from inside their own error handling, so a log that cannot
    // be written must not fail them: the line is dropped.
    QFile log(AppFolders::errorLogPath());
    const QIODevice::OpenMode mode = append ? QIODevice::WriteOnly | QIODevice::Append
                                            : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!log.open(mode))
        return;
    log.write(Cp1252::encode(composeLogLine(label, error)) + "\r\n");
}
