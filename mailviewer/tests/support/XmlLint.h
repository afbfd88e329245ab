#pragma once

#include "ProcessRunner.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QFile>

// What xmllint says of a report's lines, written as a file; "" when it
// finds the report well-formed.
inline QString XmlLintProblems(const QStringList &lines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(path);
    file.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    file.close();
    const ProcessRunner::Outcome lint =
        ProcessRunner::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!lint.started)
        return QStringLiteral("xmllint did not start (package libxml2-utils)");
    return lint.succeeded() ? QString() : QString::fromLocal8Bit(lint.err + lint.out);
}
