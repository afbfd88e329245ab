#include "DevToolsPipe.h"

#include "ProcessGroupUsage.h"
#include "SpawnAttributes.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The descriptors the browser reads commands from and writes to.
constexpr int CommandsFd = 3;
constexpr int MessagesFd = 4;
// How long a wait lasts before the caller is asked again.
constexpr int WaitSliceMs = 20;

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

DevToolsPipe::~DevToolsPipe()
{
    stop();
}

bool DevToolsPipe::start(const QString &program, const QStringList &arguments)
{
    stop();
    int commands[2];
    int messages[2];
    if (pipe2(commands, O_CLOEXEC) != 0)
        return false;
    if (pipe2(messages, O_CLOEXEC) != 0) {
        close(commands[0]);
        close(commands[1]);
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, commands[0], CommandsFd);
    posix_spawn_file_actions_adddup2(&files, messages[1], MessagesFd);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A group of its own: every process the browser starts can be counted
    // and ended together.
    const SpawnAttributes attributes(SpawnAttributes::Group::Own);
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> held{path};
    for (const QString &argument : arguments)
        held.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), &files, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(commands[0]);
    close(messages[1]);
    if (failed) {
        close(commands[1]);
        close(messages[0]);
        return false;
    }
    m_pid = pid;
    m_commands = commands[1];
    m_messages = messages[0];
    m_received.clear();
    m_asked.start();
    return true;
}

void DevToolsPipe::stop()
{
    closeIfOpen(m_commands);
    closeIfOpen(m_messages);
    if (m_pid == 0)
        return;
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = 0;
}

bool DevToolsPipe::ended()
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

bool DevToolsPipe::writeAll(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_commands, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

int DevToolsPipe::send(const QString &method, const QJsonObject &params, const QString &session)
{
    if (m_commands < 0)
        return 0;
    QJsonObject command{{QStringLiteral("id"), ++m_lastId},
                        {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (!session.isEmpty())
        command.insert(QStringLiteral("sessionId"), session);
    QByteArray bytes = QJsonDocument(command).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    // A browser that ended closed its end: no SIGPIPE for that.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = writeAll(bytes);
    timespec now{};
    while (sigtimedwait(&pipeSignal, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written ? m_lastId : 0;
}

bool DevToolsPipe::takeMessage(QJsonObject &message)
{
    const qsizetype end = m_received.indexOf('\0');
    if (end < 0)
        return false;
    message = QJsonDocument::fromJson(m_received.left(end)).object();
    m_received.remove(0, end + 1);
    return true;
}

qsizetype DevToolsPipe::readSome(int waitMs)
{
    if (m_messages < 0)
        return -1;
    pollfd wanted{m_messages, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, waitMs);
    if (ready <= 0)
        return ready < 0 && errno != EINTR ? -1 : 0;
    char buffer[64 * 1024];
    const ssize_t got = ::read(m_messages, buffer, sizeof buffer);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN ? 0 : -1;
    if (got == 0) {
        closeIfOpen(m_messages);
        return -1;
    }
    m_received.append(buffer, got);
    return got;
}

DevToolsPipe::Wait DevToolsPipe::next(QJsonObject &message, const KeepWaiting &keepWaiting)
{
    for (;;) {
        // Asked at a steady pace, even while messages flow: a browser that
        // sends without end is still watched.
        if (m_asked.hasExpired(WaitSliceMs)) {
            m_asked.restart();
            if (!keepWaiting())
                return Wait::GivenUp;
        }
        if (takeMessage(message))
            return Wait::Message;
        if (readSome(WaitSliceMs) < 0)
            return Wait::Ended;
    }
}

bool DevToolsPipe::drain(const std::function<void(const QJsonObject &)> &onMessage)
{
    qsizetype got = 0;
    while ((got = readSome(0)) > 0) {
    }
    QJsonObject message;
    while (takeMessage(message))
        onMessage(message);
    return got >= 0;
}

DevToolsPipe::Wait DevToolsPipe::reply(int id, QJsonObject &reply, const KeepWaiting &keepWaiting,
                                       const std::function<void(const QJsonObject &)> &onEvent)
{
    for (;;) {
        QJsonObject message;
        const Wait wait = next(message, keepWaiting);
        if (wait != Wait::Message)
            return wait;
        if (message.value(QStringLiteral("id")).toInt() == id) {
            reply = message;
            return Wait::Message;
        }
        if (message.contains(QStringLiteral("method")))
            onEvent(message);
    }
}
