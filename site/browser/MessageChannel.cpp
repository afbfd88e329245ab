/*
 * Queues and parses JSON messages over non-blocking descriptors. A message given to send is framed
 * as it is queued, then writeAvailable draws it out piece by piece until the descriptor takes no
 * more. Bytes read gather in m_received until unframed finds a whole message, and take hands the
 * parsed ones out in order. Neither direction waits, so both calls are repeated as the descriptors
 * become ready.
 */
#include "MessageChannel.h"

#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void neverWaits(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Writes what fd takes of bytes now; how much, or -1 when it failed.  A
// browser that ended closed its end: no SIGPIPE for that.
ssize_t writeSome(int fd, const QByteArray &bytes)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    ssize_t written = 0;
    do {
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    // With the signal blocked, a write to a closed pipe leaves SIGPIPE pending; it is drained here
    // before the old mask returns, or it would be delivered then. errno is kept first because
    // sigtimedwait overwrites it.
    const int writeError = errno;
    timespec now{};
    while (sigtimedwait(&pipeSignal, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (written < 0)
        return writeError == EAGAIN ? 0 : -1;
    return written;
}

} // namespace

MessageChannel::~MessageChannel()
{
    close();
}

void MessageChannel::open(int readFd, int writeFd)
{
    close();
    m_readFd = readFd;
    m_writeFd = writeFd;
    neverWaits(readFd);
    neverWaits(writeFd);
}

void MessageChannel::close()
{
    // A socket is one number in both fields and is closed once, through m_readFd.
    if (m_writeFd != m_readFd)
        closeIfOpen(m_writeFd);
    closeIfOpen(m_readFd);
    m_writeFd = -1;
    m_failed = false;
    m_received.clear();
    m_queue.clear();
    m_piece.clear();
    m_messages.clear();
}

void MessageChannel::send(OutgoingMessage message)
{
    m_queue.push_back(framed(std::move(message)));
}

void MessageChannel::send(const QJsonObject &message)
{
    OutgoingMessage outgoing;
    outgoing.append(QJsonDocument(message).toJson(QJsonDocument::Compact));
    send(std::move(outgoing));
}

void MessageChannel::sendFramed(OutgoingMessage message)
{
    m_queue.push_back(std::move(message));
}

bool MessageChannel::readAvailable()
{
    if (m_readFd < 0 || m_failed)
        return false;
    for (;;) {
        char buffer[64 * 1024];
        const ssize_t got = ::read(m_readFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break;
        // Zero bytes is the other end's closing; messages parsed in earlier rounds stay for take.
        if (got <= 0)
            return false;
        if (!takeIn(QByteArray::fromRawData(buffer, got)))
            return false;
    }
    return true;
}

bool MessageChannel::takeIn(const QByteArray &bytes)
{
    m_received.append(bytes);
    QByteArray payload;
    while (unframed(m_received, payload)) {
        // A payload that is not a JSON object becomes an empty object, and is still queued.
        m_messages.push_back(QJsonDocument::fromJson(payload).object());
        payload.clear();
    }
    return !m_failed;
}

bool MessageChannel::writeAvailable()
{
    if (m_writeFd < 0 || m_failed)
        return false;
    for (;;) {
        while (m_piece.isEmpty() && !m_queue.empty()) {
            m_piece = m_queue.front().next();
            if (m_piece.isEmpty())
                m_queue.pop_front();
        }
        if (m_piece.isEmpty())
            return true;
        const ssize_t written = writeSome(m_writeFd, m_piece);
        if (written < 0)
            return false;
        // The descriptor is full: the rest stays in m_piece for the next call, so 65536 bytes
        // taken of 100000 leave 34464.
        if (written == 0)
            return true;
        m_piece.remove(0, written);
    }
}

std::optional<QJsonObject> MessageChannel::take()
{
    if (m_messages.empty())
        return std::nullopt;
    QJsonObject message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}
