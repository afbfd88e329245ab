#include "CurlWorker.h"

#include "TlsSessionReuse.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// curl is set up once for the process, before the first connection.
void initialiseCurl()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

// The longest reply kept (a server could send lines without end).
constexpr qsizetype LongestReply = 1024 * 1024;
// The longest command verb noted ("STOR", "MLSD").
constexpr qsizetype LongestVerb = 8;

// libcurl (7.88) can leave a passive data connection unstarted until its
// next wake-up, which its own loop takes a second to come to: the loop wakes
// after 1 ms when nothing happened and backs off while the server takes its
// time.  cancel() wakes it at once.
constexpr int ShortestWaitMs = 1;
constexpr int LongestWaitMs = 200;
// How often a closing connection looks whether the server has closed its side.
constexpr int LingerPollMs = 50;
// How long a closing TLS connection waits in silence for the server to end
// its side after the goodbye before it ends its own.
constexpr qint64 TlsGoodbyeQuietMs = 1000;
// How long a released worker's goodbye (libcurl's QUIT) may wait for the
// server's reply: libcurl would wait as long as a request's reply limit, and
// nobody is left to want that reply.
constexpr auto GoodbyeLimit = std::chrono::seconds(2);

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isReplyLine(const QByteArray &line)
{
    return line.size() >= 4 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })
        && (line.at(3) == ' ' || line.at(3) == '-');
}

// The commands that create a remote file.
bool isFileCommand(const QByteArray &verb)
{
    return verb == "STOR" || verb == "APPE";
}

// Collects the lines of one reply; the reply's last line ("227 ...") ends it.
// curl's own header lines (sizes, dates) are no reply and are left out.
size_t onHeader(char *data, size_t size, size_t count, void *target)
{
    auto &exchange = *static_cast<CurlWorker::Exchange *>(target);
    const QByteArray line(data, qsizetype(size * count));
    if (exchange.partialReply.isEmpty() && !isReplyLine(line))
        return size * count;
    if (exchange.partialReply.size() < LongestReply)
        exchange.partialReply += line;
    if (isReplyLine(line) && line.at(3) == ' ' && exchange.partialReply.startsWith(line.left(3))) {
        // A file refused at once was never started (an older one of its name stays).
        if (!exchange.repliedSinceCommand && isFileCommand(exchange.lastCommand)
            && (line.startsWith('4') || line.startsWith('5')))
            exchange.fileStarted.store(false);
        exchange.lastReply = exchange.partialReply.trimmed();
        exchange.partialReply.clear();
        exchange.repliedSinceCommand = true;
        if (exchange.awaitedQuoted >= 0) {
            exchange.quotedReplies[size_t(exchange.awaitedQuoted)] = exchange.lastReply;
            exchange.awaitedQuoted = -1;
        }
    }
    return size * count;
}

// Notes the verb of each command sent, so that a timeout can name its step,
// and which of the quoted commands went out.  Everything else curl tells
// (the arguments, a password among them) is dropped.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *target)
{
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    auto &exchange = *static_cast<CurlWorker::Exchange *>(target);
    QByteArray line(data, qsizetype(size));
    if (line.endsWith("\r\n"))
        line.chop(2);
    exchange.awaitedQuoted = -1;
    if (exchange.nextQuoted < qsizetype(exchange.quoted.size())
        && line == exchange.quoted[size_t(exchange.nextQuoted)])
        exchange.awaitedQuoted = exchange.nextQuoted++;
    QByteArray verb;
    for (size_t i = 0; i < size && verb.size() < LongestVerb; ++i) {
        const char c = data[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            break;
        verb += c;
    }
    exchange.lastCommand = verb.toUpper();
    exchange.repliedSinceCommand = false;
    if (isFileCommand(exchange.lastCommand))
        exchange.fileStarted.store(true);
    return 0;
}

size_t discardData(char *, size_t size, size_t count, void *)
{
    return size * count;
}

size_t collectData(char *data, size_t size, size_t count, void *target)
{
    auto &exchange = *static_cast<CurlWorker::Exchange *>(target);
    if (exchange.body.size() + qint64(size * count) > CurlWorker::LongestListing) {
        exchange.bodyTooLong = true;
        return 0;
    }
    exchange.body.append(data, qsizetype(size * count));
    return size * count;
}

size_t readFile(char *buffer, size_t size, size_t count, void *target)
{
    auto &exchange = *static_cast<CurlWorker::Exchange *>(target);
    // The transfer's stall clock starts with the data connection.
    if (!exchange.serverOpenedFile.exchange(true))
        exchange.noteMove();
    const qint64 sent = exchange.sent.load();
    const qint64 wanted = std::min<qint64>(qint64(size * count), exchange.total - sent);
    if (wanted <= 0)
        return 0;
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t got = ::read(exchange.file, buffer + done, size_t(wanted - done));
        if (got < 0) {
            exchange.readFailed = true;
            return CURL_READFUNC_ABORT;
        }
        if (got == 0)
            break; // the file shrank: the byte count tells
        done += got;
    }
    exchange.sent.store(sent + done);
    if (done > 0)
        exchange.noteMove();
    return size_t(done);
}

curl_socket_t openSocket(void *worker, curlsocktype, curl_sockaddr *address)
{
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<CurlWorker *>(worker)->noteOpened(socket);
    return socket;
}

int closeSocket(void *worker, curl_socket_t socket)
{
    return static_cast<CurlWorker *>(worker)->closeConnection(socket);
}

CURLcode onTlsContext(CURL *, void *sslContext, void *worker)
{
    static_cast<CurlWorker *>(worker)->prepareHandshake(sslContext);
    return CURLE_OK;
}

int onProgress(void *worker, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CurlWorker *>(worker)->cancelled() ? 1 : 0;
}

// Set once the program ends: every request stops, and a released worker
// leaves the work it was left undone.
std::atomic<bool> &programEnding()
{
    static std::atomic<bool> ending{false};
    return ending;
}

// The workers' threads.  A released worker may still be ending its request
// when the program ends: its thread is stopped and joined first.
class WorkerThreads
{
public:
    static WorkerThreads &instance()
    {
        static WorkerThreads threads;
        return threads;
    }

    void add(std::thread thread, const std::shared_ptr<CurlWorker> &worker, std::shared_ptr<std::atomic<bool>> ended)
    {
        const std::lock_guard lock(m_mutex);
        // Threads that have ended are joined on the way.
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->ended->load()) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
        m_threads.push_back({std::move(thread), worker, std::move(ended)});
    }

    int running()
    {
        const std::lock_guard lock(m_mutex);
        return int(std::count_if(m_threads.begin(), m_threads.end(),
                                 [](const Entry &entry) { return !entry.ended->load(); }));
    }

    ~WorkerThreads()
    {
        programEnding().store(true);
        const std::lock_guard lock(m_mutex);
        for (Entry &entry : m_threads) {
            if (const std::shared_ptr<CurlWorker> worker = entry.worker.lock()) {
                worker->cancel();
                CurlWorker::release(worker);
            }
        }
        for (Entry &entry : m_threads)
            entry.thread.join();
    }

private:
    struct Entry
    {
        std::thread thread;
        std::weak_ptr<CurlWorker> worker;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::mutex m_mutex;
    std::list<Entry> m_threads;
};

} // namespace

int CurlWorker::threadsRunning()
{
    return WorkerThreads::instance().running();
}

void CurlWorker::Exchange::reset()
{
    partialReply.clear();
    lastReply.clear();
    lastCommand.clear();
    repliedSinceCommand = false;
    quoted.clear();
    quotedReplies.clear();
    nextQuoted = 0;
    awaitedQuoted = -1;
    body.clear();
    bodyTooLong = false;
    if (file >= 0)
        ::close(file);
    file = -1;
    total = 0;
    sent.store(0);
    fileStarted.store(false);
    serverOpenedFile.store(false);
    readFailed = false;
    stallSeconds = 0;
    lastMoveMs.store(0);
    stalled.store(false);
}

void CurlWorker::Exchange::noteMove()
{
    lastMoveMs.store(nowMs());
}

bool CurlWorker::Exchange::stallExpired() const
{
    return stallSeconds > 0 && serverOpenedFile.load() && nowMs() - lastMoveMs.load() > qint64(stallSeconds) * 1000;
}

std::shared_ptr<CurlWorker> CurlWorker::create()
{
    initialiseCurl();
    std::shared_ptr<CurlWorker> worker(new CurlWorker());
    if (worker->isValid())
        worker->start(worker);
    return worker;
}

CurlWorker::CurlWorker()
    : m_multi(curl_multi_init())
    , m_handle(curl_easy_init())
{
    if (!isValid())
        close();
}

CurlWorker::~CurlWorker()
{
    close();
    m_exchange.reset();
    freeCommands();
}

void CurlWorker::freeCommands()
{
    curl_slist_free_all(static_cast<curl_slist *>(m_commands));
    m_commands = nullptr;
    curl_slist_free_all(static_cast<curl_slist *>(m_afterCommands));
    m_afterCommands = nullptr;
}

void CurlWorker::quote(const std::vector<QByteArray> &commands)
{
    curl_slist *list = static_cast<curl_slist *>(m_commands);
    for (const QByteArray &command : commands) {
        list = curl_slist_append(list, command.constData());
        // Sent without the "*" that lets it fail.
        m_exchange.quoted.push_back(command.startsWith('*') ? command.mid(1) : command);
        m_exchange.quotedReplies.emplace_back();
    }
    m_commands = list;
    curl_easy_setopt(static_cast<CURL *>(m_handle), CURLOPT_QUOTE, list);
}

void CurlWorker::postQuote(const std::vector<QByteArray> &commands)
{
    curl_slist *list = static_cast<curl_slist *>(m_afterCommands);
    for (const QByteArray &command : commands)
        list = curl_slist_append(list, command.constData());
    m_afterCommands = list;
    curl_easy_setopt(static_cast<CURL *>(m_handle), CURLOPT_POSTQUOTE, list);
}

void CurlWorker::start(std::shared_ptr<CurlWorker> self)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([self, ended]() mutable {
        self->loop();
        self.reset();
        ended->store(true);
    });
    WorkerThreads::instance().add(std::move(thread), self, ended);
}

void CurlWorker::close()
{
    void *multi = nullptr;
    {
        // cancel() may wake the multi handle from another thread until here.
        const std::lock_guard lock(m_mutex);
        multi = m_multi;
        m_multi = nullptr;
    }
    // The connection closes with the multi handle that keeps it.
    if (multi)
        curl_multi_cleanup(static_cast<CURLM *>(multi));
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL *>(m_handle));
    m_handle = nullptr;
}

void CurlWorker::reset()
{
    CURL *curl = static_cast<CURL *>(m_handle);
    curl_easy_reset(curl);
    freeCommands();
    m_exchange.reset();
    m_error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_exchange);
    // The trace goes to onDebug alone, which keeps the command verbs only.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &m_exchange);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardData);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    // Known only where libcurl's TLS is OpenSSL.
    if (curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &onTlsContext) == CURLE_OK)
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
}

void CurlWorker::prepareHandshake(void *sslContext)
{
    m_certificate.attach(sslContext);
    const std::lock_guard lock(m_socketsMutex);
    if (m_controlSocket >= 0)
        TlsSessionReuse::keepControlSession(sslContext);
    else if (!m_sockets.empty())
        m_controlSocket = m_sockets.back();
    if (!m_sockets.empty())
        m_tlsSockets.push_back(m_sockets.back());
}

void CurlWorker::lingerBeforeClose(int socket, bool overTls)
{
    // Only a file gone out whole is at stake; then our side ends first, and
    // whatever the server still sends is read until it ends its side too,
    // for as long as anything moves.
    const bool fileSent = m_exchange.file >= 0 && m_exchange.serverOpenedFile.load() && m_exchange.total > 0
        && m_exchange.sent.load() == m_exchange.total;
    if (!fileSent || cancelled())
        return;
    // Over TLS the goodbye libcurl has just sent already tells the server
    // that the file is whole, and the server ends its side on it.  Ending
    // ours first would let a proxy in between end the tunnel before it has
    // passed the file's last bytes on (tinyproxy drops them when the
    // server's session tickets are still unread there): the server's end,
    // or its reply to the transfer, is awaited first, while it keeps
    // answering.
    if (overTls && awaitServerEnd(socket, TlsGoodbyeQuietMs))
        return;
    if (::shutdown(socket, SHUT_WR) == 0)
        awaitServerEnd(socket, std::nullopt);
}

int CurlWorker::controlConnection(int dataSocket)
{
    const std::lock_guard lock(m_socketsMutex);
    const auto other = std::find_if(m_sockets.begin(), m_sockets.end(),
                                    [dataSocket](int socket) { return socket != dataSocket; });
    return other == m_sockets.end() ? -1 : *other;
}

bool CurlWorker::awaitServerEnd(int socket, std::optional<qint64> quietLimitMs)
{
    // Some servers keep the data connection open after their reply until
    // the client closes it: the reply ("226") says the file is whole (or
    // why not), and nothing more is to be awaited.  The reply stays unread
    // for libcurl, which reads it next.
    const int control = controlConnection(socket);
    int queued = -1;
    qint64 lastMove = nowMs();
    while (!cancelled() && !m_exchange.stallExpired()) {
        if (quietLimitMs && nowMs() - lastMove > *quietLimitMs)
            return false;
        // A negative descriptor (no control connection) is left out by poll.
        pollfd ready[] = {{socket, POLLIN, 0}, {control, POLLIN, 0}};
        const int events = ::poll(ready, 2, LingerPollMs);
        if (events > 0 && ready[1].revents != 0)
            return true;
        if (events > 0) {
            char unread[4096];
            const ssize_t got = ::recv(socket, unread, sizeof unread, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return true; // the server has closed its side (or reset it)
            m_exchange.noteMove();
            lastMove = nowMs();
            continue;
        }
        // The server still taking what was sent counts as moving.
        int unsent = 0;
        if (::ioctl(socket, SIOCOUTQ, &unsent) == 0 && unsent != queued) {
            queued = unsent;
            m_exchange.noteMove();
            lastMove = nowMs();
        }
    }
    return false;
}

void CurlWorker::noteOpened(int socket)
{
    const std::lock_guard lock(m_socketsMutex);
    m_sockets.push_back(socket);
}

int CurlWorker::closeConnection(int socket)
{
    bool overTls = false;
    {
        const std::lock_guard lock(m_socketsMutex);
        overTls = std::find(m_tlsSockets.begin(), m_tlsSockets.end(), socket) != m_tlsSockets.end();
    }
    lingerBeforeClose(socket, overTls);
    // Closed under the lock: a cut from another thread never meets the
    // number once the system has given it to another file.
    const std::lock_guard lock(m_socketsMutex);
    std::erase(m_sockets, socket);
    std::erase(m_tlsSockets, socket);
    if (socket == m_controlSocket)
        m_controlSocket = -1;
    return ::close(socket);
}

void CurlWorker::cutConnections()
{
    const std::lock_guard lock(m_socketsMutex);
    for (const int socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
    // The next handshake is a new control connection's, even while libcurl
    // still holds the cut one.
    m_controlSocket = -1;
}

void CurlWorker::closeWithinGoodbyeLimit()
{
    bool closed = false;
    // libcurl's wait for the reply to QUIT sees nothing of this worker (the
    // connections close with the multi handle's own), so a watch cuts the
    // connections once the limit has passed, or at once when the program ends.
    std::thread watch([this, &closed] {
        std::unique_lock lock(m_mutex);
        m_done.wait_for(lock, GoodbyeLimit, [&closed] { return closed || programEnding().load(); });
        const bool cut = !closed;
        lock.unlock();
        if (cut)
            cutConnections();
    });
    close();
    {
        const std::lock_guard lock(m_mutex);
        closed = true;
    }
    m_done.notify_all();
    watch.join();
}

bool CurlWorker::cancelled() const
{
    return m_cancel.load() || programEnding().load();
}

void CurlWorker::collectBody()
{
    curl_easy_setopt(static_cast<CURL *>(m_handle), CURLOPT_WRITEFUNCTION, &collectData);
    curl_easy_setopt(static_cast<CURL *>(m_handle), CURLOPT_WRITEDATA, &m_exchange);
}

void CurlWorker::sendFile(int file, qint64 total, int stallSeconds)
{
    CURL *curl = static_cast<CURL *>(m_handle);
    if (m_exchange.file >= 0)
        ::close(m_exchange.file);
    m_exchange.file = file;
    m_exchange.total = total;
    m_exchange.sent.store(0);
    m_exchange.stallSeconds = stallSeconds;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(total));
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, UploadBlock);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &m_exchange);
}

int CurlWorker::perform()
{
    // Only this thread closes the multi handle, after its last request.
    CURLM *multi = static_cast<CURLM *>(m_multi);
    CURL *handle = static_cast<CURL *>(m_handle);
    if (curl_multi_add_handle(multi, handle) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    int wait = ShortestWaitMs;
    bool stopped = false;
    for (;;) {
        if (cancelled()) {
            stopped = true;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0)
            break;
        int ready = 0;
        if (curl_multi_poll(multi, nullptr, 0, wait, &ready) != CURLM_OK)
            break;
        wait = ready > 0 ? ShortestWaitMs : std::min(wait * 2, LongestWaitMs);
    }
    CURLcode outcome = CURLE_FAILED_INIT;
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
            outcome = message->data.result;
    // Taken out before its end, the transfer closes its connection without a goodbye.
    curl_multi_remove_handle(multi, handle);
    // libcurl keeps the connection of a request that it was stopped while
    // waiting for the server's last reply as if it were sound: the next
    // request on the handles (deleting a partial file) would wait on it in
    // vain, and closing the handles would say goodbye on it and wait for
    // the reply.  Cut, it is dropped at once.
    if (cancelled())
        cutConnections();
    return stopped ? CURLE_ABORTED_BY_CALLBACK : outcome;
}

int CurlWorker::performHere()
{
    m_result = isValid() ? perform() : CURLE_FAILED_INIT;
    return m_result;
}

void CurlWorker::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_requested || m_released; });
        if (m_requested) {
            m_requested = false;
            lock.unlock();
            const int result = perform();
            lock.lock();
            m_result = result;
            m_finished = true;
            if (m_waiter)
                QMetaObject::invokeMethod(m_waiter, "quit", Qt::QueuedConnection);
            m_done.notify_all();
            continue;
        }
        break; // released, nothing left to perform
    }
    std::function<void(CurlWorker &)> afterwards = std::move(m_afterwards);
    lock.unlock();
    if (afterwards && !programEnding().load()) {
        m_cancel.store(false);
        afterwards(*this);
    }
    closeWithinGoodbyeLimit();
    m_exchange.reset();
    m_ended.store(true);
}

CurlWorker::Outcome CurlWorker::run(const std::function<void()> &tick, int tickMs)
{
    {
        const std::lock_guard lock(m_mutex);
        m_cancel.store(false);
        m_finished = false;
        m_requested = true;
    }
    m_wake.notify_all();

    QCoreApplication *application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread()) {
        // The window's thread: its events go on while the request runs.
        QEventLoop loop;
        QTimer ticks;
        ticks.setInterval(tickMs);
        QObject::connect(&ticks, &QTimer::timeout, &loop, [this, &tick, &loop] {
            if (tick)
                tick();
            cancelWhenStalled();
            if (m_cancel.load())
                loop.quit();
        });
        bool wait = false;
        {
            const std::lock_guard lock(m_mutex);
            wait = !m_finished;
            if (wait)
                m_waiter = &loop;
        }
        if (wait && !m_cancel.load()) {
            ticks.start();
            loop.exec();
        }
        const std::lock_guard lock(m_mutex);
        m_waiter = nullptr;
    } else {
        std::unique_lock lock(m_mutex);
        while (!m_finished && !m_cancel.load()) {
            m_done.wait_for(lock, std::chrono::milliseconds(tickMs));
            if (!m_finished) {
                lock.unlock();
                if (tick)
                    tick();
                cancelWhenStalled();
                lock.lock();
            }
        }
    }
    const std::lock_guard lock(m_mutex);
    return m_finished ? Outcome::Finished : Outcome::Cancelled;
}

void CurlWorker::cancelWhenStalled()
{
    if (m_cancel.load() || !m_exchange.stallExpired())
        return;
    m_exchange.stalled.store(true);
    cancel();
}

void CurlWorker::cancel()
{
    m_cancel.store(true);
    const std::lock_guard lock(m_mutex);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM *>(m_multi));
    // Only the thread that waits may end its wait; the worker's thread tells it by an event.
    if (m_waiter && QThread::currentThread() == m_waiter->thread())
        m_waiter->quit();
    m_done.notify_all();
}

void CurlWorker::release(std::shared_ptr<CurlWorker> worker, std::function<void(CurlWorker &)> afterwards)
{
    if (!worker)
        return;
    if (!worker->isValid()) {
        worker->m_ended.store(true);
        return;
    }
    {
        const std::lock_guard lock(worker->m_mutex);
        if (worker->m_released)
            return;
        worker->m_released = true;
        worker->m_afterwards = std::move(afterwards);
        worker->m_waiter = nullptr;
    }
    worker->m_wake.notify_all();
}
