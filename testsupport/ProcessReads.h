#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// What this process has read so far, in bytes: the kernel's count of what
// its read calls returned ("rchar" in /proc/self/io), files, pipes and
// sockets alike, on every thread.  A test that must not read a file whole
// takes it before and after: a file of gigabytes read shows, whatever road
// read it, while what the program reads besides (its fonts, its data) stays
// within a few megabytes.  -1 when the count cannot be read.
inline qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Counts the bytes the process reads from its making on.
class ReadCounter
{
public:
    ReadCounter() : m_start(BytesReadSoFar()) {}
    qint64 bytesRead() const { return BytesReadSoFar() - m_start; }

private:
    qint64 m_start;
};

// Far more than a few looks at a file's first megabyte and what a window
// reads as it shows; far less than the picture files of gigabytes the tests
// make, and than the 200 MB that shows the old roads reading them whole.
constexpr qint64 BoundedReading = 32 * 1024 * 1024;
