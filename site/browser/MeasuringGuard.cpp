#include "MeasuringGuard.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Called by their numbers: Debian 12's C library declares them for C alone.
int pidfdOpen(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

void pidfdKill(int pidfd)
{
    ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
}

// The measuring process's end of the channel to its guard; -1 without one.
int s_channel = -1;

// What the measuring process tells its guard, one record a message.
enum class Told : char { GroupStarted = 'G', GroupEnded = 'g', FolderMade = 'F' };

void tell(Told what, const void *data, size_t size)
{
    if (s_channel < 0)
        return;
    char record[PATH_MAX + 1];
    if (size + 1 > sizeof record)
        return;
    record[0] = char(what);
    std::memcpy(record + 1, data, size);
    // A guard that is gone (ended from outside) costs the measure nothing.
    while (::send(s_channel, record, size + 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    ::remove(path);
    return 0;
}

// Removes folder and all it holds, following no link.
void removeFolder(const std::string &folder)
{
    ::nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The guard's life, in the process forked for it.
[[noreturn]] void guard(int measurer, int channel, int program)
{
    // What a terminal sends the program's group (an interrupt, a quit, its
    // end) ends the program and the measuring process, not their guard, which
    // ends right after the measuring process.
    for (const int signal : {SIGINT, SIGQUIT, SIGHUP})
        ::signal(signal, SIG_IGN);
    prctl(PR_SET_NAME, "lumbra-guard");
    std::set<pid_t> groups;
    std::vector<std::string> folders;
    pollfd entries[] = {{channel, POLLIN, 0}, {program, POLLRDHUP, 0}};
    for (;;) {
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // The program's side closed: the measuring process is ended, and
        // its end, below, ends the rest.  (A negative descriptor is not
        // polled again.)
        if (entries[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
            pidfdKill(measurer);
            entries[1].fd = -1;
        }
        if (!(entries[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char record[PATH_MAX + 1];
        const ssize_t got = ::recv(channel, record, sizeof record, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // The measuring process ended, however it ended.
        if (got <= 0)
            break;
        pid_t group = 0;
        switch (Told(record[0])) {
        case Told::GroupStarted:
        case Told::GroupEnded:
            if (size_t(got) != 1 + sizeof group)
                break;
            std::memcpy(&group, record + 1, sizeof group);
            if (Told(record[0]) == Told::GroupStarted)
                groups.insert(group);
            else
                groups.erase(group);
            break;
        case Told::FolderMade:
            folders.emplace_back(record + 1, size_t(got) - 1);
            break;
        }
    }
    // The program reads the measuring process's end as soon as the socket
    // closes: it does not wait for what follows.
    ::close(program);
    ::close(STDOUT_FILENO);
    for (const pid_t group : groups)
        ::kill(-group, SIGKILL);
    for (const std::string &folder : folders)
        removeFolder(folder);
    _exit(0);
}

} // namespace

namespace MeasuringGuard {

void start(int program)
{
    if (s_channel >= 0)
        return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t measurer = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (pid == 0) {
        ::close(ends[0]);
        // What the guard writes nowhere: it holds none of the program's
        // descriptors but the socket it watches.
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(nothing, STDERR_FILENO);
        const int measurerFd = pidfdOpen(measurer);
        // The measuring process ended already: it left nothing to remove.
        if (measurerFd < 0 || getppid() != measurer)
            _exit(0);
        guard(measurerFd, ends[1], program);
    }
    ::close(ends[1]);
    s_channel = ends[0];
}

void groupStarted(pid_t group)
{
    tell(Told::GroupStarted, &group, sizeof group);
}

void groupEnded(pid_t group)
{
    tell(Told::GroupEnded, &group, sizeof group);
}

void folderMade(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    tell(Told::FolderMade, path.constData(), size_t(path.size()));
}

} // namespace MeasuringGuard
