#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <malloc.h>

// This process's resident memory as Linux reports it: now, at its peak, and
// the peak started anew, for tests and benchmarks that bound what one step
// costs; and another process's peak.  (The resource usage's maximum would also count the parent's,
// which a started program inherits.)  Header only.
namespace ProcessMemory {

// A figure that the status of this process (/proc/self/status), or of the
// process of that id, names ("VmRSS:", "VmHWM:"), in bytes; -1 where the
// system gives none.
inline qint64 figure(const QByteArray &name, qint64 process = 0)
{
    QFile status(process > 0 ? QStringLiteral("/proc/%1/status").arg(process) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

inline qint64 resident()
{
    return figure("VmRSS:");
}

// The peak of the resident memory since the process started or the peak
// was last started anew.
inline qint64 peak()
{
    return figure("VmHWM:");
}

// The peak of the resident memory of the process of that id.
inline qint64 peakOf(qint64 process)
{
    return figure("VmHWM:", process);
}

// Starts the peak anew from what the process holds now, once the freed
// memory has gone back to the system; false where the system keeps no
// peak that can be started anew.
inline bool restartPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return false;
    clear.close();
    return peak() - resident() < 1024 * 1024;
}

} // namespace ProcessMemory
