#include "BrowserProcess.h"

#include "MeasuringGuard.h"
#include "ProcessGroupUsage.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the handed descriptors wait in the child before they take their
// numbers: above any number they take.
constexpr int StagingDescriptor = 64;

// Arguments or environment as the system takes them: pointers into strings
// that live as long as this.
class CStrings
{
public:
    void add(QByteArray text) { m_held.push_back(std::move(text)); }
    char **pointers()
    {
        m_pointers.clear();
        for (QByteArray &text : m_held)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        return m_pointers.data();
    }

private:
    std::vector<QByteArray> m_held;
    std::vector<char *> m_pointers;
};

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeBrowser(pid_t parent, const char *path, char **arguments, char **environment,
                                const std::vector<BrowserProcess::Handed> &handed, int errors)
{
    // Ended with its parent; a parent already gone has ended it already.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &standard, nullptr);
    const int nothing = open("/dev/null", O_RDWR);
    int staged[BrowserProcess::MostHanded];
    for (size_t i = 0; i < handed.size(); ++i) {
        if ((staged[i] = fcntl(handed[i].first, F_DUPFD, StagingDescriptor)) < 0)
            _exit(127);
    }
    const int stagedErrors = errors >= 0 ? fcntl(errors, F_DUPFD, StagingDescriptor) : -1;
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(stagedErrors >= 0 ? stagedErrors : nothing, STDERR_FILENO);
    int highest = STDERR_FILENO;
    for (size_t i = 0; i < handed.size(); ++i) {
        dup2(staged[i], handed[i].second);
        highest = std::max(highest, handed[i].second);
    }
    for (int fd = STDERR_FILENO + 1; fd <= highest; ++fd) {
        if (std::none_of(handed.begin(), handed.end(), [fd](const auto &pair) { return pair.second == fd; }))
            close(fd);
    }
    close_range(unsigned(highest) + 1, ~0U, 0);
    execve(path, arguments, environment);
    _exit(127);
}

} // namespace

BrowserProcess::~BrowserProcess()
{
    stop();
}

bool BrowserProcess::start(const QString &program, const QStringList &arguments, const std::vector<Handed> &handed,
                           const QProcessEnvironment &environment, int errors)
{
    stop();
    if (handed.size() > MostHanded)
        return false;
    const QByteArray path = QFile::encodeName(program);
    CStrings argumentList;
    argumentList.add(path);
    for (const QString &argument : arguments)
        argumentList.add(argument.toLocal8Bit());
    CStrings variables;
    for (const QString &variable : environment.toStringList())
        variables.add(variable.toLocal8Bit());
    char **argumentPointers = argumentList.pointers();
    char **environmentPointers = variables.pointers();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        becomeBrowser(parent, path.constData(), argumentPointers, environmentPointers, handed, errors);
    // Set from both sides: the group exists before either goes on.
    setpgid(pid, pid);
    MeasuringGuard::groupStarted(pid);
    m_pid = pid;
    return true;
}

void BrowserProcess::stop()
{
    if (m_pid == 0)
        return;
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    // Told while the first process is not reaped, and its id not free.
    MeasuringGuard::groupEnded(m_pid);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = 0;
}

bool BrowserProcess::ended() const
{
    if (m_pid == 0)
        return true;
    siginfo_t info{};
    // Looked at, not reaped: stop() reaps it, and the group keeps its id
    // until then.
    if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid)
        return true;
    // A browser killed with much memory takes a while to free it: its
    // first thread is a zombie from the start of that, and the time the
    // rest takes is no work for a text.
    const char state = ProcessGroupUsage::stateOf(m_pid);
    return state == 0 || state == 'Z';
}
