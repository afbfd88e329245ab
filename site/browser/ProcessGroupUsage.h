#pragma once

#include <QtGlobal>

#include <sys/types.h>
#include <unordered_map>
#include <vector>

// What the processes of one process group use, read from /proc: a browser
// runs as several processes, started and ended as it sees fit, all in the
// group of the first.
struct ProcessGroupUsage
{
    // User and system time, with that of the children they reaped: a
    // process that ended leaves its time with its parent.
    qint64 processorNanoseconds = 0;
    // Memory resident now.
    qint64 residentBytes = 0;
    int processes = 0;

    [[nodiscard]] static ProcessGroupUsage of(pid_t group);
    // What the processes of all the groups use, in one look through /proc.
    [[nodiscard]] static ProcessGroupUsage of(const std::vector<pid_t> &groups);
    // The state /proc gives a process ('R', 'S', 'Z'...), 0 when it is gone.
    [[nodiscard]] static char stateOf(pid_t process);
    // For each thread of the group's processes, by its id, the time it has
    // run and waited to run, ready, for a processor (/proc's schedstat): a
    // thread that has work keeps it growing by the clock, however busy the
    // machine, where one that rests hardly grows it.
    [[nodiscard]] static std::unordered_map<pid_t, qint64> readyNanoseconds(pid_t group);
};
