#pragma once

#include "ProcessRunner.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Runs a script with the installed Node.js, for tests of generated script.
// Every test that runs node goes through here.  Header only: tests of any
// library include it without linking more.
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
// fails to start, does not finish or exits with an error (error then holds
// what the script wrote on both channels).
inline QString run(const QString &script, const QStringList &arguments, QString *error)
{
    const ProcessRunner::Outcome node = ProcessRunner::run(executable(), QStringList{script} + arguments);
    if (!node.started) {
        *error = QStringLiteral("node did not start");
        return {};
    }
    if (!node.finished) {
        *error = QStringLiteral("node did not finish in time");
        return {};
    }
    if (!node.succeeded()) {
        *error = QStringLiteral("node exited with %1: ").arg(node.exitCode) + QString::fromUtf8(node.out + node.err);
        return {};
    }
    return QString::fromUtf8(node.out);
}

} // namespace NodeScript
