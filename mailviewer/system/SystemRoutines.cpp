/*
 * Answers questions about the host from a record filled once by the first caller, and offers a
 * millisecond clock with one process-wide stopwatch on top of it. The accessors all read that same
 * record, so a host name changed during the run shows only in GetMachineName.
 */
#include "SystemRoutines.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <ctime>
#include <unistd.h>

namespace {

constexpr quint64 MillisecondsPerSecond = 1000;
constexpr quint64 NanosecondsPerMillisecond = 1000000;

struct StartupValues
{
    int major = 0;
    int minor = 0;
    int build = 0;
    QString name;
    QString machine;
    quint64 memory = 0;
};

quint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot give; the total is then reported as 0.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize);
}

const StartupValues &startupValues()
{
    // Initialisation of a local static runs once, even when several threads ask at the same time.
    static const StartupValues values = [] {
        StartupValues v;
        // "6.1.0-18-amd64": the first three numbers of the kernel's release.
        static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
        // A part that is missing is captured as an empty string, which toInt turns into 0: "6.1"
        // gives 6, 1 and 0.
        const QRegularExpressionMatch match = numbers.match(QSysInfo::kernelVersion());
        v.major = match.captured(1).toInt();
        v.minor = match.captured(2).toInt();
        v.build = match.captured(3).toInt();
        v.name = QSysInfo::prettyProductName();
        v.machine = GetMachineName().toUpper();
        v.memory = physicalMemory();
        return v;
    }();
    return values;
}

// Atomic, because any thread may restart or read the shared stopwatch.
std::atomic<quint64> &timerStart()
{
    static std::atomic<quint64> start{0};
    return start;
}

} // namespace

int OSMajorVersion() { return startupValues().major; }
int OSMinorVersion() { return startupValues().minor; }
int OSBuildNumber() { return startupValues().build; }
QString ServicePack() { return {}; }
QString OSName() { return startupValues().name; }
QString MachineName() { return startupValues().machine; }
quint64 TotalPhysMemory() { return startupValues().memory; }

QString GetMachineName()
{
    return QSysInfo::machineHostName();
}

quint64 TickCount()
{
    timespec now{};
    // This clock also counts time spent suspended and ignores changes to the wall clock. 12 s and
    // 345678901 ns give 12345.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint64(now.tv_sec) * MillisecondsPerSecond + quint64(now.tv_nsec) / NanosecondsPerMillisecond;
}

void StartTimer()
{
    timerStart() = TickCount();
}

double ElapsedTime()
{
    return double(TickCount() - timerStart());
}
