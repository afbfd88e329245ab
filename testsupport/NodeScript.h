#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a script with the installed Node.js, for tests of generated script.
// Header only: tests of any library include it without linking more.
namespace NodeScript {

inline const QString &executable()
{
    static const QString path = QStringLiteral("/usr/bin/node");
    return path;
}

inline bool present()
{
    return QFile::exists(executable());
}

// Standard output of "node script arguments..."; "" and error set when Node
// fails to start, does not finish or exits with an error.
inline QString run(const QString &script, const QStringList &arguments, QString *error)
{
    QProcess node;
    node.setProcessChannelMode(QProcess::SeparateChannels);
    node.start(executable(), QStringList{script} + arguments);
    if (!node.waitForStarted(10000)) {
        *error = QStringLiteral("node did not start");
        return {};
    }
    if (!node.waitForFinished(60000)) {
        node.kill();
        node.waitForFinished(5000);
        *error = QStringLiteral("node did not finish in time");
        return {};
    }
    if (node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        *error = QString::fromUtf8(node.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(node.readAllStandardOutput());
}

} // namespace NodeScript
