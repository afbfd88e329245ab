#include "ProcessGroupUsage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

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

} // namespace

ProcessGroupUsage ProcessGroupUsage::of(pid_t group)
{
    return of(std::vector<pid_t>{group});
}

ProcessGroupUsage ProcessGroupUsage::of(const std::vector<pid_t> &groups)
{
    ProcessGroupUsage usage;
    DIR *proc = opendir("/proc");
    if (!proc)
        return usage;
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    static const long pageBytes = sysconf(_SC_PAGESIZE);
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        ProcessStat stat;
        if (!readStat(entry->d_name, stat) || std::find(groups.begin(), groups.end(), stat.group) == groups.end())
            continue;
        ++usage.processes;
        usage.processorNanoseconds += stat.ticks * (1000000000 / ticksPerSecond);
        usage.residentBytes += stat.residentPages * pageBytes;
    }
    closedir(proc);
    return usage;
}

char ProcessGroupUsage::stateOf(pid_t process)
{
    char pid[24];
    std::snprintf(pid, sizeof pid, "%d", int(process));
    ProcessStat stat;
    return readStat(pid, stat) ? stat.state : 0;
}
