#pragma once

#include "CertificateCheck.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QEventLoop;

// One FTP connection: libcurl's handles, and the thread that runs their
// requests so that the window never waits on the network.
//
// The client sets a request up on handle() while no request runs, then
// run() performs it on the worker's thread and waits for its end with the
// program's events running (the window repaints, Esc is seen).  What curl's
// callbacks collect (the replies, a listing, the file being sent, the
// server's certificate) lives here, never with the client, so that a request
// left behind touches nothing of its client.
//
// cancel() stops a request at once from the client's side: run() returns
// within a moment, and the client must then let go of the worker through
// release(), which leaves the rest to the worker's thread: it ends the
// request (libcurl gives up within a second even inside its own blocking
// waits), cuts the request's connection so that nothing waits on it again,
// does what it was left to do (deleting a partial file) on a new connection
// and closes it, waiting two seconds at most for the server's goodbye.
// When the program ends, every worker's request stops at once, work left to a
// released worker is dropped and no goodbye is waited for: nothing keeps the
// program waiting on a server.
class CurlWorker
{
public:
    // What one request's callbacks collect.  Written on the worker's thread,
    // read by the client once the request has ended.
    struct Exchange
    {
        // The server's replies: the last whole one of the request (all its lines).
        QByteArray partialReply;
        QByteArray lastReply;
        // The last command sent, by its verb only ("STOR"): never an argument
        // (a password), and nothing of it is ever logged.
        QByteArray lastCommand;
        bool repliedSinceCommand = false;
        // The commands of quote() and, in the same order, the reply each got
        // ("" when none came): a command allowed to fail is judged by its own
        // reply, never by the one to a command libcurl sends after it.
        std::vector<QByteArray> quoted;
        std::vector<QByteArray> quotedReplies;
        qsizetype nextQuoted = 0;     // the quoted command expected out next
        qsizetype awaitedQuoted = -1; // the quoted command whose reply is awaited
        // A listing.
        QByteArray body;
        bool bodyTooLong = false;
        // A file being sent (an open descriptor the exchange owns).
        int file = -1;
        qint64 total = 0;
        std::atomic<qint64> sent{0};
        // STOR went out and was not refused at once: from then on the server
        // may hold (part of) the file.
        std::atomic<bool> fileStarted{false};
        // The server opened the data connection and took the first bytes.
        std::atomic<bool> serverOpenedFile{false};
        bool readFailed = false;
        // A file ends as timed out once nothing of it has moved (bytes taken
        // by libcurl, the socket's queue draining, the server's reply) for
        // this long, whichever phase of the transfer it is in (0: never).
        int stallSeconds = 0;
        std::atomic<qint64> lastMoveMs{0};
        std::atomic<bool> stalled{false};

        void reset();
        // Something of the file moved now.
        void noteMove();
        // Whether the file under way has not moved for stallSeconds.
        bool stallExpired() const;
    };

    enum class Outcome { Finished, Cancelled };
    // The largest listing a server may send (a bigger one is refused).
    static constexpr qint64 LongestListing = 64LL * 1024 * 1024;
    // The blocks an upload hands to libcurl.
    static constexpr long UploadBlock = 1024L * 1024;

    static std::shared_ptr<CurlWorker> create();
    ~CurlWorker();
    CurlWorker(const CurlWorker &) = delete;
    CurlWorker &operator=(const CurlWorker &) = delete;

    // Whether the handles could be made.
    bool isValid() const { return m_handle != nullptr && m_multi != nullptr; }
    void *handle() const { return m_handle; }
    Exchange &exchange() { return m_exchange; }
    CertificateCheck &certificate() { return m_certificate; }
    // The error text libcurl left for the last request.
    const char *errorText() const { return m_error; }

    // Clears the handle's options and the exchange and installs the
    // callbacks every request has (replies, commands, cancelling, each TLS
    // handshake's certificate check and session).  Client's thread, no
    // request running.
    void reset();
    // The request collects what the server sends (a listing).
    void collectBody();
    // The request sends a local file (an open descriptor, kept by the
    // exchange and closed with it) of total bytes, and ends as timed out
    // once nothing of it has moved for stallSeconds, from the first byte to
    // the server's confirmation: one limit for the whole transfer.
    // (libcurl's own low-speed check averages over seconds of the past,
    // which a first burst into the system's buffers keeps high well beyond
    // the limit, and its waits for the reply and our wait for the server to
    // close the data connection would each add a limit of their own.)
    void sendFile(int file, qint64 total, int stallSeconds);
    // Commands sent before the request's transfer, and after it.
    void quote(const std::vector<QByteArray> &commands);
    void postQuote(const std::vector<QByteArray> &commands);

    // Performs the prepared request on the worker's thread and waits for its
    // end or for cancel(); tick runs about every tickMs meanwhile.  A file
    // that stalls cancels the request (the exchange says stalled).
    Outcome run(const std::function<void()> &tick = {}, int tickMs = 100);
    // The outcome of the last finished request (a CURLcode).
    int result() const { return m_result; }

    // The sockets of the connections: one opened, one closed (see
    // lingerBeforeClose).  Worker's thread.
    void noteOpened(int socket);
    int closeConnection(int socket);

    // Sets up the TLS context of a handshake about to start (OpenSSL's
    // SSL_CTX): the certificate check, and the control connection's session
    // for a data connection.  Worker's thread.
    //
    // A data connection exists only beside its control connection, which
    // made TLS before it: so a handshake while the control connection of an
    // earlier handshake is still open is a data connection's, and any other
    // one starts a control connection, on the newest socket still open
    // (libcurl opens a connection's sockets and closes those that lost the
    // race to connect before its handshake).  Nothing of the trace tells it:
    // a proxy's CONNECT comes before either kind of handshake.
    void prepareHandshake(void *sslContext);

    // Stops the request under way as soon as possible (client's thread).
    void cancel();
    // Whether the request under way is to stop: cancelled, or the program ends.
    bool cancelled() const;

    // Lets go of a worker: its thread ends the request under way, then runs
    // afterwards (on its own thread, with the handles to itself) and closes
    // the connection.  The client never touches the worker again.
    static void release(std::shared_ptr<CurlWorker> worker, std::function<void(CurlWorker &)> afterwards = {});
    // Performs the prepared request on the calling thread (for the work left
    // to a released worker).
    int performHere();
    // The workers' threads that have not ended yet, released ones included.
    static int threadsRunning();
    // Whether a released worker has ended everything it was left.
    bool hasEnded() const { return m_ended.load(); }

private:
    CurlWorker();
    void start(std::shared_ptr<CurlWorker> self);
    void loop();
    int perform();
    void close();

    // Closes a connection the way that loses nothing: an abrupt close while
    // the server still sends (TLS session tickets on a data connection)
    // resets the connection, and the server loses what it had not read yet
    // of an upload ("426").  So once a file has gone out, our side ends
    // and the server's end (or its reply that the file is whole) is waited
    // for, as long as the file's stall limit allows (not when the request
    // was cancelled); over TLS the server is given a moment to end first.
    void lingerBeforeClose(int socket, bool overTls);
    // Reads what the server still sends until it ends its side or replies
    // on the control connection (true), the request is cancelled, the
    // file's stall limit passes, or nothing moved for quietLimitMs.
    bool awaitServerEnd(int socket, std::optional<qint64> quietLimitMs);
    // The control connection beside a data connection: the other one open
    // (-1: none).
    int controlConnection(int dataSocket);
    void freeCommands();
    // Shuts every connection's socket down: nothing waits on them any more.
    // Any thread.
    void cutConnections();
    // Closes the connections, saying goodbye to the server, but waits for
    // its reply two seconds at most, and not at all once the program ends.
    void closeWithinGoodbyeLimit();
    // Ends the request when the file under way has stalled.
    void cancelWhenStalled();

    void *m_multi = nullptr;
    void *m_handle = nullptr;
    void *m_commands = nullptr;      // the lists of quote() and postQuote(), which
    void *m_afterCommands = nullptr; // must outlive a request left behind
    char m_error[256] = {};
    // The connections' sockets open now, oldest first, and the one of them
    // that carries the control connection's TLS (-1: none), guarded by
    // m_socketsMutex.
    std::mutex m_socketsMutex;
    std::vector<int> m_sockets;
    int m_controlSocket = -1;
    // The open sockets that made a TLS handshake.
    std::vector<int> m_tlsSockets;
    Exchange m_exchange;
    CertificateCheck m_certificate;
    int m_result = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_requested = false;
    bool m_finished = true;
    bool m_released = false;
    QEventLoop *m_waiter = nullptr; // the client's wait, guarded by m_mutex
    QEventLoop *m_loop = nullptr;   // the same, for the client's own thread
    std::function<void(CurlWorker &)> m_afterwards;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_ended{false};
};
