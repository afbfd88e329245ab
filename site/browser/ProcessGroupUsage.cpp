#include "ProcessGroupUsage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

namespace {

// The fields of /proc/PID/stat after the command's closing parenthesis,
// counted from 1 as proc(5) counts them: the state is field 3, the process
// group field 5, the times 14 to 17, the resident pages 24.
constexpr int GroupField = 5;
constexpr int FirstTimeField = 14;
constexpr int LastTimeField = 17;
constexpr int ResidentField = 24;

struct ProcessStat
{
    char state = 0;
    pid_t group = -1;
    qint64 ticks = 0;
    qint64 residentPages = 0;
};

// Reads /proc/PID/stat; false when the process is gone.
bool readStat(const char *pid, ProcessStat &stat)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    FILE *file = std::fopen(path, "re");
    if (!file)
        return false;
    char line[1024];
    const size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    // The command may hold blanks and parentheses: the fields start after
    // its last closing parenthesis.
    char *field = std::strrchr(line, ')');
    if (!field || field[1] != ' ' || !field[2])
        return false;
    stat.state = field[2];
    int number = 2;
    for (char *next = field + 1; *next && number < ResidentField;) {
        while (*next == ' ')
            ++next;
        ++number;
        const long long value = std::strtoll(next, &next, 10);
        if (number == GroupField)
            stat.group = pid_t(value);
        else if (number >= FirstTimeField && number <= LastTimeField)
            stat.ticks += value;
        else if (number == ResidentField)
            stat.residentPages = value;
        while (*next && *next != ' ')
            ++next;
    }
    return number == ResidentField;
}

// A process as first read: the inode of its entry in /proc (a pid used
// again is a new entry) and its group.
struct KnownProcess
{
    ino_t entry = 0;
    pid_t group = -1;
};

// The processes of the last look through /proc.  Only those of the groups
// asked for are read again: on a busy machine of a thousand processes a
// look reads the browsers' few, not the thousand, however often it looks.
// A process that joins a group after it was read is not seen there: one
// forked from a group's process is born in it, and a group's leader is set
// by its parent before anyone looks.
std::mutex knownMutex;
std::unordered_map<pid_t, KnownProcess> knownProcesses;

// What of(groups) finds, with the ids of the groups' processes where
// members is given.
ProcessGroupUsage usageOf(const std::vector<pid_t> &groups, std::vector<pid_t> *members);

} // namespace

ProcessGroupUsage ProcessGroupUsage::of(pid_t group)
{
    return of(std::vector<pid_t>{group});
}

ProcessGroupUsage ProcessGroupUsage::of(const std::vector<pid_t> &groups)
{
    return usageOf(groups, nullptr);
}

std::unordered_map<pid_t, qint64> ProcessGroupUsage::readyNanoseconds(pid_t group)
{
    std::vector<pid_t> members;
    (void)usageOf({group}, &members);
    std::unordered_map<pid_t, qint64> ready;
    for (const pid_t member : members) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/task", int(member));
        DIR *tasks = opendir(path);
        while (const dirent *task = tasks ? readdir(tasks) : nullptr) {
            if (task->d_name[0] < '1' || task->d_name[0] > '9')
                continue;
            char statPath[320];
            std::snprintf(statPath, sizeof statPath, "/proc/%d/task/%s/schedstat", int(member), task->d_name);
            FILE *file = std::fopen(statPath, "re");
            if (!file)
                continue;
            // The time on a processor, then the time waited for one.
            unsigned long long running = 0;
            unsigned long long waiting = 0;
            if (std::fscanf(file, "%llu %llu", &running, &waiting) == 2)
                ready[pid_t(std::atoi(task->d_name))] = qint64(running + waiting);
            std::fclose(file);
        }
        if (tasks)
            closedir(tasks);
    }
    return ready;
}

namespace {

ProcessGroupUsage usageOf(const std::vector<pid_t> &groups, std::vector<pid_t> *members)
{
    ProcessGroupUsage usage;
    DIR *proc = opendir("/proc");
    if (!proc)
        return usage;
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    static const long pageBytes = sysconf(_SC_PAGESIZE);
    const auto asked = [&groups](pid_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
    const std::lock_guard lock(knownMutex);
    std::unordered_map<pid_t, KnownProcess> seen;
    seen.reserve(knownProcesses.size());
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        const auto known = knownProcesses.find(pid);
        if (known != knownProcesses.end() && known->second.entry == entry->d_ino && !asked(known->second.group)) {
            seen.emplace(pid, known->second);
            continue;
        }
        ProcessStat stat;
        if (!readStat(entry->d_name, stat))
            continue;
        seen.emplace(pid, KnownProcess{entry->d_ino, stat.group});
        if (!asked(stat.group))
            continue;
        if (members)
            members->push_back(pid);
        ++usage.processes;
        usage.processorNanoseconds += stat.ticks * (1000000000 / ticksPerSecond);
        usage.residentBytes += stat.residentPages * pageBytes;
    }
    closedir(proc);
    knownProcesses.swap(seen);
    return usage;
}

} // namespace

char ProcessGroupUsage::stateOf(pid_t process)
{
    char pid[24];
    std::snprintf(pid, sizeof pid, "%d", int(process));
    ProcessStat stat;
    return readStat(pid, stat) ? stat.state : 0;
}
