#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A small FTP server of the tests' own on 127.0.0.1 that behaves until the
// step its fault names, and there stops doing its part: it opens a data
// connection and then sends or reads nothing, answers nothing, drops the
// connections halfway through a file, or confirms a file it kept only part
// of, or keeps part of a file and then stops.  The command named by
// silentCommand gets no reply, whatever the fault.  A stalled connection
// leaves the others alone: new ones are served as usual; it stays stalled
// until the client closes it, and the server notes when each stall began and
// when the client's close came.  It offers no TLS, takes any login, keeps
// what it receives in memory and writes down every command (a password as
// "PASS ***").  Every connection has a thread of its own, joined when the
// server ends.  Header only.
class MisbehavingFtpServer
{
public:
    enum class Fault {
        None,
        NoGreeting,    // connects, then says nothing
        StallListing,  // LIST or MLSD: "150", the data connection open, no byte sent
        RefuseListing, // LIST, MLSD or NLST: "550", nothing listed
        StallUpload,   // STOR: "150", the data connection open, no byte read
        NoReply,       // behaves, but for the silentCommand it names
        DropUpload,    // STOR: reads DropAfter bytes, then closes both connections
        KeepShort,     // STOR: reads the whole file, keeps its first DropAfter bytes, answers "226"
        CreateAndStall, // STOR: creates the file empty (as servers do), then answers nothing
        StallMidway,   // STOR: keeps what comes of the file, up to DropAfter bytes, then neither reads nor confirms
        RefuseUpload,  // STOR: "150", reads the file, keeps nothing and replies with the refusal given
    };
    static constexpr int DropAfter = 64 * 1024;

    using Clock = std::chrono::steady_clock;
    // A connection the server stopped serving: when it stopped, and when the
    // client closed the connection (none while it is open), by the server's
    // own clock.
    struct Stall
    {
        Clock::time_point began;
        std::optional<Clock::time_point> closed;
    };

    explicit MisbehavingFtpServer(Fault fault, QByteArray silentCommand = {}, QByteArray refusal = {})
        : m_fault(fault)
        , m_silent(std::move(silentCommand))
        , m_refusal(std::move(refusal))
    {
        m_listener = listenOn(0, m_port);
        if (m_listener >= 0)
            m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~MisbehavingFtpServer()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        // No connection is added once the acceptor has ended.
        for (std::thread &thread : m_connections)
            thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    MisbehavingFtpServer(const MisbehavingFtpServer &) = delete;
    MisbehavingFtpServer &operator=(const MisbehavingFtpServer &) = delete;

    // "127.0.0.1:<port>"; "" when the server could not listen.
    QString address() const { return m_listener < 0 ? QString() : QStringLiteral("127.0.0.1:%1").arg(m_port); }

    QStringList commands() const
    {
        const std::lock_guard lock(m_mutex);
        return m_commands;
    }
    int logins() const
    {
        const std::lock_guard lock(m_mutex);
        return m_logins;
    }
    // How many connections the server has stopped serving so far, by its
    // fault or a silent command: a test acts once the stall it checks has
    // begun, however long the machine took to get there.
    int stalls() const
    {
        const std::lock_guard lock(m_mutex);
        return int(m_stalled.size());
    }
    // The stalls so far, in the order they began: a test judges how soon
    // the client gave up by what the server saw.
    std::vector<Stall> stallTimes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stalled;
    }
    // The files on the server, by path: those stored whole (their transfer
    // ended with "226"), and what a fault left of the others.
    std::map<QByteArray, QByteArray> files() const
    {
        const std::lock_guard lock(m_mutex);
        return m_files;
    }
    void put(const QByteArray &path, const QByteArray &bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_files[path] = bytes;
    }
    // Starts over: no files, no commands written down, no stall counted.
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_files.clear();
        m_commands.clear();
        m_stalled.clear();
    }

private:
    // Only a hang: how long a client may take to open the data connection
    // it asked for.
    static constexpr int DataConnectionMs = 60000;

    static int listenOn(quint16 port, quint16 &bound, int receiveBuffer = 0)
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return -1;
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (receiveBuffer > 0) // accepted sockets inherit it: a sender fills it at once
            ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(socket, 8) != 0
            || ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(socket);
            return -1;
        }
        bound = ntohs(address.sin_port);
        return socket;
    }

    // Waits until socket is readable (or the server ends); false on the end.
    bool waitReadable(int socket, int timeoutMs = -1) const
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!m_stop) {
            pollfd ready{socket, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0)
                return true;
            if (timeoutMs >= 0 && Clock::now() > until)
                return false;
        }
        return false;
    }
    // Holds a connection open, answering nothing, until the client closes
    // it or the server ends; notes when the stall began and when the
    // client's close came, by the server's own clock.  What the client
    // still says meanwhile (a goodbye) is read and left unanswered.
    void hold(int control)
    {
        const Clock::time_point began = Clock::now();
        size_t stall = 0;
        {
            const std::lock_guard lock(m_mutex);
            stall = m_stalled.size();
            m_stalled.push_back({began, std::nullopt});
        }
        while (waitReadable(control)) {
            char buffer[4096];
            const ssize_t got = ::recv(control, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
                const Clock::time_point closed = Clock::now();
                const std::lock_guard lock(m_mutex);
                if (stall < m_stalled.size() && m_stalled[stall].began == began) // not cleared meanwhile
                    m_stalled[stall].closed = closed;
                return;
            }
        }
    }

    void acceptLoop()
    {
        while (waitReadable(m_listener)) {
            const int control = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (control >= 0)
                m_connections.emplace_back([this, control] {
                    serve(control);
                    ::close(control);
                });
        }
    }

    static void send(int socket, const QByteArray &text) { static_cast<void>(::send(socket, text.constData(), size_t(text.size()), MSG_NOSIGNAL)); }

    bool readLine(int socket, QByteArray &pending, QByteArray &line) const
    {
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end >= 0) {
                line = pending.left(end);
                pending.remove(0, end + 2);
                return true;
            }
            if (!waitReadable(socket))
                return false;
            char buffer[4096];
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            pending.append(buffer, got);
        }
    }

    int acceptData(int &listener) const
    {
        if (listener < 0 || !waitReadable(listener, DataConnectionMs))
            return -1;
        const int data = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
        listener = -1;
        return data;
    }

    void serve(int control)
    {
        if (m_fault == Fault::NoGreeting) {
            hold(control);
            return;
        }
        send(control, "220 Un server che si comporta male\r\n");
        QByteArray pending;
        QByteArray line;
        int dataListener = -1;
        while (readLine(control, pending, line)) {
            const qsizetype space = line.indexOf(' ');
            const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
            const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
            {
                const std::lock_guard lock(m_mutex);
                m_commands.append(QString::fromUtf8(verb == "PASS" ? QByteArray("PASS ***") : line));
            }
            if (m_fault == Fault::CreateAndStall && verb == "STOR")
                put(argument, {});
            if ((!m_silent.isEmpty() && verb == m_silent) || (m_fault == Fault::CreateAndStall && verb == "STOR")) {
                hold(control);
                break;
            }
            if (verb == "USER") {
                send(control, "331 Password, please\r\n");
            } else if (verb == "PASS") {
                {
                    const std::lock_guard lock(m_mutex);
                    ++m_logins;
                }
                send(control, "230 Logged in\r\n");
            } else if (verb == "AUTH") {
                send(control, "500 No TLS here\r\n");
            } else if (verb == "FEAT") {
                send(control, "211-Features:\r\n EPSV\r\n211 End\r\n");
            } else if (verb == "PWD") {
                send(control, "257 \"/\" is the current directory\r\n");
            } else if (verb == "TYPE" || verb == "CWD" || verb == "MKD" || verb == "RMD") {
                send(control, verb == "MKD" ? "257 Created\r\n" : "250 Ok\r\n");
            } else if (verb == "EPSV" || verb == "PASV") {
                quint16 port = 0;
                if (dataListener >= 0)
                    ::close(dataListener);
                const bool stalls = m_fault == Fault::StallUpload || m_fault == Fault::StallMidway;
                dataListener = listenOn(0, port, stalls ? 4096 : 0);
                if (verb == "EPSV")
                    send(control, "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)\r\n");
                else
                    send(control, "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ','
                                      + QByteArray::number(port % 256) + ")\r\n");
            } else if ((verb == "LIST" || verb == "MLSD" || verb == "NLST") && m_fault == Fault::RefuseListing) {
                send(control, "550 Cannot list that folder\r\n");
            } else if (verb == "LIST" || verb == "MLSD" || verb == "NLST") {
                const int data = acceptData(dataListener);
                send(control, "150 Here it comes\r\n");
                if (m_fault == Fault::StallListing) {
                    hold(control);
                    if (data >= 0)
                        ::close(data);
                    break;
                }
                QByteArray listing;
                for (const auto &[path, bytes] : files())
                    listing += "-rw-r--r-- 1 ftp ftp " + QByteArray::number(bytes.size()) + " Jan 01 12:00 "
                        + path.mid(path.lastIndexOf('/') + 1) + "\r\n";
                send(data, listing);
                ::close(data);
                send(control, "226 Done\r\n");
            } else if (verb == "STOR") {
                const int data = acceptData(dataListener);
                send(control, "150 Go ahead\r\n");
                if (m_fault == Fault::StallUpload) {
                    hold(control);
                    if (data >= 0)
                        ::close(data);
                    break;
                }
                QByteArray received;
                char buffer[16384];
                while (data >= 0 && waitReadable(data)) {
                    const ssize_t got = ::recv(data, buffer, sizeof buffer, 0);
                    if (got <= 0)
                        break;
                    received.append(buffer, got);
                    if ((m_fault == Fault::DropUpload || m_fault == Fault::StallMidway) && received.size() >= DropAfter)
                        break;
                }
                if (m_fault == Fault::StallMidway) {
                    put(argument, received.left(DropAfter));
                    hold(control);
                    if (data >= 0)
                        ::close(data);
                    break;
                }
                if (data >= 0)
                    ::close(data);
                if (m_fault == Fault::DropUpload)
                    break; // the control connection goes too
                if (m_fault == Fault::RefuseUpload) {
                    send(control, m_refusal + "\r\n");
                    continue;
                }
                put(argument, m_fault == Fault::KeepShort ? received.left(DropAfter) : received);
                send(control, "226 Stored\r\n");
            } else if (verb == "DELE") {
                {
                    const std::lock_guard lock(m_mutex);
                    m_files.erase(argument);
                }
                send(control, "250 Deleted\r\n");
            } else if (verb == "QUIT") {
                send(control, "221 Goodbye\r\n");
                break;
            } else {
                send(control, "502 Not here\r\n");
            }
        }
        if (dataListener >= 0)
            ::close(dataListener);
    }

    const Fault m_fault;
    const QByteArray m_silent;
    const QByteArray m_refusal;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections; // the acceptor alone adds to it
    mutable std::mutex m_mutex;
    QStringList m_commands;
    int m_logins = 0;
    std::map<QByteArray, QByteArray> m_files;
    std::vector<Stall> m_stalled;
};
