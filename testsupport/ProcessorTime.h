#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

#include <time.h>
#include <unistd.h>

// The processor time the calling thread has used, in seconds: what a test
// or a benchmark compares within one run, where the clock on the wall
// would count what other programs do.
inline double threadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The least processor time of this thread that work took in that many
// tries: what it costs when nothing else shares the core's caches.  A
// shared machine adds to a single try, now and then many times over (a
// table read 0.6 s, then 5.8 s at four times its size, where three runs
// after gave four to five times), never takes from it.
template <typename Work> double leastThreadProcessorSeconds(int tries, Work &&work)
{
    double least = 0;
    for (int run = 0; run < tries; ++run) {
        const double start = threadProcessorSeconds();
        work();
        const double used = threadProcessorSeconds() - start;
        least = run == 0 ? used : std::min(least, used);
    }
    return least;
}

// The processor time a running process has used so far, user and system,
// all its threads, in milliseconds; -1 once it is gone.  A test judges a
// peer whose start only computes (an interpreter's imports) by it: a busy
// machine gives the peer a smaller share of the processor and stretches its
// start by the clock, never its processor time.
inline qint64 ProcessorMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the program's name (in brackets, spaces allowed),
    // from the state on: utime and stime, the 14th and 15th of the line.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}
