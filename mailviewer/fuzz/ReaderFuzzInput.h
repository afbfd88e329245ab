#pragma once

// What the database-reader fuzzers share with the tests that write their
// seeds: how one fuzz input becomes files on disk, and how a reader is put
// through every operation.

#include "AppError.h"
#include "MailDatabaseReader.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <utility>

// An ".mbx" fuzz input holds the ".mbx" and its ".idx" in one: the length of
// the ".mbx" part as 4 little-endian bytes, that part, then the ".idx" (none
// when empty).
inline QByteArray JoinMbxFuzzInput(const QByteArray &mbx, const QByteArray &idx)
{
    QByteArray input(4, '\0');
    qToLittleEndian(quint32(mbx.size()), input.data());
    return input + mbx + idx;
}

inline std::pair<QByteArray, QByteArray> SplitMbxFuzzInput(const QByteArray &input)
{
    if (input.size() < 4)
        return {input, {}};
    const qsizetype mbxSize = qMin<qsizetype>(qFromLittleEndian<quint32>(input.constData()), input.size() - 4);
    return {input.mid(4, mbxSize), input.mid(4 + mbxSize)};
}

inline void WriteFuzzFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Loads a file and asks for what the viewer would: after a failed Load or
// ReadInfos only the name, the count and a summary (the viewer then lists
// nothing); after a successful one every message.  The readers' own failures
// are expected; anything else escapes and counts as a crash.
inline void ExerciseReader(MailDatabaseReader &reader, const QString &path)
{
    bool loaded = true;
    try {
        reader.Load(path);
    } catch (const AppError &) {
        loaded = false;
    }
    try {
        reader.ReadInfos();
    } catch (const AppError &) {
        loaded = false;
    }
    (void)reader.GetName();
    const int count = loaded ? reader.GetCount() : 0;
    for (int i = -1; i <= count; ++i) {
        (void)reader.GetInfo(i);
        try {
            (void)reader.GetHeader(i);
            (void)reader.GetMessage(i);
        } catch (const AppError &) {
        }
    }
}
