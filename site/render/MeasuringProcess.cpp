#include "MeasuringProcess.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "MeasuringMessages.h"
#include "PinnedFonts.h"
#include "SpawnAttributes.h"
#include "WhileMeasuring.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const ProgramName = "lumbra-measurer";

// What the process may take to start before it reads its first text.
constexpr std::chrono::seconds StartingTime{2};

// What the process itself may take to start the browsers that measure typed
// HTML and to watch them while they start: ten times its slowest reading,
// 3 seconds, beside stress-ng --cpu 96 on six cores at load 115 (a start
// takes minutes there, and its watch looks through /proc all along).  The
// browsers' own time is theirs, which the process watches.
constexpr std::chrono::seconds BrowsersStartingTime{30};

// How often a thread that serves its windows while it waits (WhileMeasuring)
// serves them: often enough that a dragged window follows the mouse.  The
// reply is read as soon as it comes, whatever the slice.
constexpr std::chrono::milliseconds ServingSlice{20};

// The process this thread waits on now, if any.
thread_local const MeasuringProcess *waitedOn = nullptr;

// Notes the process this thread waits on, until the wait ends.
class WaitingOn
{
public:
    explicit WaitingOn(const MeasuringProcess *process)
        : m_outer(waitedOn)
    {
        waitedOn = process;
    }
    ~WaitingOn() { waitedOn = m_outer; }
    WaitingOn(const WaitingOn &) = delete;
    WaitingOn &operator=(const WaitingOn &) = delete;

private:
    const MeasuringProcess *m_outer;
};

// The guard on a process that stops answering: ten times the longest a
// text may take it, started and measured, on a quiet machine.
qint64 guardMs(std::chrono::seconds processorTime)
{
    return 10 * std::chrono::duration_cast<std::chrono::milliseconds>(processorTime + StartingTime).count();
}

// The processor time process has used so far, in nanoseconds; -1 once it
// cannot be read (the process is gone).
qint64 processorNanosecondsOf(pid_t process)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// Whether to wait on for the process measuring a text of processorTime,
// having used usedBefore nanoseconds of processor time before it.
// The system ends a process past its processor time, however busy the
// machine and however long that takes by the clock; so the process is
// given up only once it has used no processor time for the guard (stopped,
// or waiting for what never comes), or more than its limit by its starting
// time (its limit was not enforced).
MeasuringMessages::KeepWaiting whileItWorks(pid_t process, qint64 usedBefore, std::chrono::seconds processorTime)
{
    QElapsedTimer idle;
    idle.start();
    const qint64 mostNanoseconds = usedBefore + std::chrono::nanoseconds(processorTime + StartingTime).count();
    return [idle, lastUsed = processorNanosecondsOf(process), process, mostNanoseconds,
            idleMs = guardMs(processorTime)]() mutable {
        const qint64 used = processorNanosecondsOf(process);
        if (used != lastUsed) {
            lastUsed = used;
            idle.restart();
        }
        return idle.elapsed() < idleMs && used <= mostNanoseconds;
    };
}

// Reads the reply of process from socket into message, waiting while
// keepWaiting says so, and serving the thread's windows meanwhile when it
// has them to serve (WhileMeasuring).
MeasuringMessages::Read received(const MeasuringProcess *process, int socket, QByteArray &message,
                                 const MeasuringMessages::KeepWaiting &keepWaiting)
{
    const WaitingOn waiting(process);
    if (!WhileMeasuring::serves())
        return MeasuringMessages::receive(socket, message, keepWaiting);
    const MeasuringMessages::KeepWaiting serving = [&keepWaiting] {
        WhileMeasuring::serve();
        return keepWaiting();
    };
    return MeasuringMessages::receive(socket, message, serving, ServingSlice);
}

qint64 nanosecondsOf(const timeval &time)
{
    return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_usec) * 1000;
}

// Starts program with socket as its standard input and output, and no
// other descriptor of ours; every signal as a new program has it.  It gets
// the fonts as the user has them, and pins them for itself: the browsers it
// starts lay pages out as a visitor's do.
pid_t spawned(const QByteArray &program, int socket)
{
    std::vector<QByteArray> variables;
    for (const QString &variable : PinnedFonts::desktopEnvironment().toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> environment;
    for (QByteArray &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, socket, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, socket, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    const SpawnAttributes attributes;
    char *const arguments[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.constData(), &files, attributes.get(), arguments, environment.data());
    posix_spawn_file_actions_destroy(&files);
    return failed ? 0 : pid;
}

AppError missing(const QString &what)
{
    return AppError(AppError::FileNotFound,
                    AppError::standardDescription(AppError::FileNotFound) + QStringLiteral(": ") + what);
}

} // namespace

std::chrono::seconds MeasuringProcess::Limits::processorTimeFor(qsizetype characters, Engine engine) const
{
    const auto perText = processorTimePerCharacter * characters;
    const std::chrono::seconds least = engine == Engine::Browser ? leastBrowserProcessorTime : leastProcessorTime;
    return least + std::chrono::ceil<std::chrono::seconds>(perText);
}

qint64 MeasuringProcess::Limits::memoryFor(qsizetype characters) const
{
    return leastMemoryBytes + memoryBytesPerCharacter * characters;
}

MeasuringProcess::MeasuringProcess()
    : MeasuringProcess(Limits())
{
}

MeasuringProcess::MeasuringProcess(const Limits &limits)
    : m_limits(limits)
{
}

MeasuringProcess::~MeasuringProcess()
{
    stop();
}

MeasuringProcess &MeasuringProcess::shared()
{
    static MeasuringProcess process;
    return process;
}

QString MeasuringProcess::program()
{
    // Found without a QCoreApplication (the fuzzers and tools have none),
    // and where the running program's file has since been replaced: the
    // link then names it with " (deleted)" after, in the same folder.
    static const QString folder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return folder + QLatin1Char('/') + QLatin1String(ProgramName);
}

MeasuringProcess::Limits MeasuringProcess::limits() const
{
    const std::lock_guard lock(m_mutex);
    return m_limits;
}

void MeasuringProcess::setLimits(const Limits &limits)
{
    const std::lock_guard lock(m_mutex);
    m_limits = limits;
}

void MeasuringProcess::setHandedOver(HandedOver handedOver)
{
    const std::lock_guard lock(m_mutex);
    m_handedOver = std::move(handedOver);
}

void MeasuringProcess::end()
{
    const std::lock_guard lock(m_mutex);
    stop();
}

void MeasuringProcess::start()
{
    const QString path = program();
    if (!QFileInfo(path).isExecutable())
        throw missing(path);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw AppError(AppError::InvalidCall);
    m_pid = spawned(QFile::encodeName(path), ends[1]);
    close(ends[1]);
    if (m_pid == 0) {
        close(ends[0]);
        throw missing(path);
    }
    m_socket = ends[0];
    m_processorBefore = 0;
}

void MeasuringProcess::stop()
{
    if (m_pid != 0)
        (void)reaped();
}

MeasuringProcess::Outcome MeasuringProcess::reaped()
{
    // Whatever it was doing (even exiting, which under a sanitizer looks
    // through all it holds): a process that ended already keeps how it did.
    kill(m_pid, SIGKILL);
    close(m_socket);
    m_socket = -1;
    int status = 0;
    rusage used{};
    while (wait4(m_pid, &status, 0, &used) < 0 && errno == EINTR) {
    }
    m_pid = 0;
    m_processorAtEnd = nanosecondsOf(used.ru_utime) + nanosecondsOf(used.ru_stime);
    // The system ends a process past its processor time with SIGXCPU.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU ? Outcome::PastLimit : Outcome::Ended;
}

MeasuringProcess &MeasuringProcess::spare()
{
    if (!m_spare)
        m_spare = std::make_unique<MeasuringProcess>(m_limits);
    m_spare->setLimits(m_limits);
    return *m_spare;
}

MeasuringProcess::Measure MeasuringProcess::measure(const QString &blankPage, const QString &style,
                                                    const QString &content, Side side, Engine engine)
{
    // Asked from within what this thread serves while it waits on this
    // process (a window repainted meanwhile measures its caption): the
    // process is busy with the thread's own text, and the thread already
    // holds it, so a spare process measures this one.
    if (waitedOn == this)
        return spare().measure(blankPage, style, content, side, engine);
    MeasuringMessages::Request request;
    request.blankPage = blankPage;
    request.currentFolder = CurrentFolder::path();
    request.style = style;
    request.content = content;
    request.height = side == Side::Height;
    request.typed = engine == Engine::Browser;
    const Limits limits = this->limits();
    request.memoryBytes = limits.memoryFor(content.size());
    return measured(request, limits.processorTimeFor(content.size(), engine));
}

MeasuringProcess::Measure MeasuringProcess::measurePage(const QString &page, const QString &folder,
                                                        const QStringList &boxes, int typedTexts)
{
    if (waitedOn == this)
        return spare().measurePage(page, folder, boxes, typedTexts);
    MeasuringMessages::Request request;
    request.currentFolder = folder;
    request.content = page;
    request.typed = true;
    request.boxes = boxes;
    const Limits limits = this->limits();
    request.memoryBytes = limits.memoryFor(page.size());
    const auto moreTexts = limits.leastBrowserProcessorTime * std::max(typedTexts - 1, 0);
    return measured(request, limits.processorTimeFor(page.size(), Engine::Browser) + moreTexts);
}

MeasuringProcess::Measure MeasuringProcess::measured(const MeasuringMessages::Request &given,
                                                     std::chrono::seconds processorTime)
{
    const std::lock_guard lock(m_mutex);
    if (m_pid == 0)
        start();
    MeasuringMessages::Request request = given;
    request.processorSeconds = processorTime.count();
    const bool handed = MeasuringMessages::send(m_socket, MeasuringMessages::encoded(request));
    if (handed && m_handedOver)
        m_handedOver(m_pid);
    QByteArray message;
    const std::chrono::seconds allowed =
        processorTime + (request.typed ? BrowsersStartingTime : std::chrono::seconds(0));
    const MeasuringMessages::Read read =
        handed ? received(this, m_socket, message, whileItWorks(m_pid, m_processorBefore, allowed))
               : MeasuringMessages::Read::Broken;
    const std::optional<MeasuringMessages::Reply> reply =
        read == MeasuringMessages::Read::Message ? MeasuringMessages::replyOf(message) : std::nullopt;
    Measure measure;
    if (!reply) {
        // Gone, silent or answering nothing we can read: ended, and never
        // waited for again.
        measure.outcome = reaped();
        measure.processorTime = std::chrono::nanoseconds(m_processorAtEnd - m_processorBefore);
        return measure;
    }
    measure.processorTime = std::chrono::nanoseconds(reply->processorNanoseconds - m_processorBefore);
    measure.browserProcessorTime = std::chrono::nanoseconds(reply->browserProcessorNanoseconds);
    measure.failure = reply->error;
    measure.withoutFirefox = reply->withoutFirefox;
    measure.readings = reply->readings;
    m_processorBefore = reply->processorNanoseconds;
    switch (reply->kind) {
    case MeasuringMessages::Reply::Kind::Measured:
        measure.outcome = Outcome::Measured;
        measure.pixels = reply->pixels;
        measure.bounded = reply->bounded;
        break;
    case MeasuringMessages::Reply::Kind::MissingBlankPage:
        throw AppError(AppError::FileNotFound, reply->error);
    case MeasuringMessages::Reply::Kind::OutOfMemory:
        // The process ends after saying so.
        measure.outcome = Outcome::PastLimit;
        (void)reaped();
        break;
    case MeasuringMessages::Reply::Kind::BrowserPastLimit:
        measure.outcome = Outcome::PastLimit;
        break;
    case MeasuringMessages::Reply::Kind::BrowserEnded:
        measure.outcome = Outcome::Ended;
        break;
    case MeasuringMessages::Reply::Kind::NoBrowser:
        measure.outcome = Outcome::NoBrowser;
        break;
    }
    return measure;
}
