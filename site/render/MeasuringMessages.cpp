/*
 * Turns requests and replies into bytes and back, and carries them over a descriptor. The stream
 * names no fields, so each encoder and its decoder must list the same ones in the same order.
 * Sending and receiving don't look into the content: they handle the length and loop until the
 * whole count has passed.
 */
#include "MeasuringMessages.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace MeasuringMessages {

namespace {

// The first field of every message: a message of another version of the
// two programs is refused rather than misread.
constexpr quint32 RequestMark = 0x4C4D5251; // "LMRQ"
constexpr quint32 ReplyMark = 0x4C4D5250;   // "LMRP"
constexpr int LengthBytes = 8;

QDataStream &withVersion(QDataStream &stream)
{
    // Fixes the stream format, so that two programs built with different Qt 6 releases still read
    // each other's fields.
    stream.setVersion(QDataStream::Qt_6_0);
    return stream;
}

// Writes size bytes at data to fd, all of them.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        // A pipe refuses send with ENOTSOCK before taking any byte, so write can start from the
        // same place.
        if (written < 0 && errno == ENOTSOCK)
            written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Reads size bytes from fd into data, waiting while keepWaiting, asked
// after each slice in which nothing came, says so.
Read readAll(int fd, char *data, qint64 size, const KeepWaiting &keepWaiting, std::chrono::milliseconds slice)
{
    while (size > 0) {
        pollfd wanted{fd, POLLIN, 0};
        // Without keepWaiting the timeout is -1: poll then never returns 0, and the empty function
        // below is never called.
        const int ready = ::poll(&wanted, 1, keepWaiting ? int(slice.count()) : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Read::Broken;
        if (ready == 0) {
            if (!keepWaiting())
                return Read::TimedOut;
            continue;
        }
        const ssize_t got = ::read(fd, data, size_t(size));
        // Readiness is no promise that a read finds data: on EAGAIN the loop goes back to poll
        // rather than giving up.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return Read::Broken;
        // The end of the stream also wakes poll; bytes sent before it are read first, and then
        // read gives 0.
        if (got == 0)
            return Read::Closed;
        data += got;
        size -= got;
    }
    return Read::Message;
}

} // namespace

QByteArray encoded(const Request &request)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    withVersion(out) << RequestMark << request.blankPage << request.currentFolder << request.style << request.content
                     << request.height << request.typed << request.boxes << request.processorSeconds
                     << request.memoryBytes;
    return message;
}

QByteArray encoded(const Reply &reply)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    // The browsers' time goes before the process's own, the reverse of their order in Reply;
    // replyOf reads them in this order.
    withVersion(out) << ReplyMark << quint8(reply.kind) << reply.pixels << reply.bounded << reply.readings
                     << reply.error
                     << reply.withoutFirefox << reply.browserProcessorNanoseconds << reply.processorNanoseconds;
    return message;
}

std::optional<Request> requestOf(const QByteArray &message)
{
    QDataStream in(message);
    quint32 mark = 0;
    Request request;
    withVersion(in) >> mark >> request.blankPage >> request.currentFolder >> request.style >> request.content
                    >> request.height >> request.typed >> request.boxes >> request.processorSeconds
                    >> request.memoryBytes;
    // One check after all the fields is enough: a read past the end sets the status, and later
    // reads don't clear it.
    if (mark != RequestMark || in.status() != QDataStream::Ok)
        return std::nullopt;
    return request;
}

std::optional<Reply> replyOf(const QByteArray &message)
{
    QDataStream in(message);
    quint32 mark = 0;
    quint8 kind = 0;
    Reply reply;
    withVersion(in) >> mark >> kind >> reply.pixels >> reply.bounded >> reply.readings >> reply.error
                    >> reply.withoutFirefox
                    >> reply.browserProcessorNanoseconds >> reply.processorNanoseconds;
    // The bound is the last enumerator, checked before the cast: a Kind added after NoBrowser
    // needs it moved.
    if (mark != ReplyMark || in.status() != QDataStream::Ok || kind > quint8(Reply::Kind::NoBrowser))
        return std::nullopt;
    reply.kind = Reply::Kind(kind);
    return reply;
}

bool send(int fd, const QByteArray &message)
{
    char length[LengthBytes];
    quint64 size = quint64(message.size());
    for (char &byte : length) {
        // Lowest byte first, whatever the machine's own order: a size of 300 goes out as 44, 1 and
        // six zeros.
        byte = char(size & 0xFF);
        size >>= 8;
    }
    return writeAll(fd, length, LengthBytes) && writeAll(fd, message.constData(), message.size());
}

Read receive(int fd, QByteArray &message, const KeepWaiting &keepWaiting, std::chrono::milliseconds slice)
{
    unsigned char length[LengthBytes];
    const Read head = readAll(fd, reinterpret_cast<char *>(length), LengthBytes, keepWaiting, slice);
    if (head != Read::Message)
        return head;
    quint64 size = 0;
    // Starts from the highest byte: for 44, 1 and six zeros, size stays 0 until the 1, then
    // becomes 256 + 44 = 300.
    for (int i = LengthBytes - 1; i >= 0; --i)
        size = (size << 8) | length[i];
    // Comes before the resize, so that a garbled length cannot ask for an enormous buffer. It also
    // keeps the size within what the signed casts below can hold.
    if (size > quint64(LongestMessage))
        return Read::Broken;
    message.resize(qsizetype(size));
    const Read body = readAll(fd, message.data(), qint64(size), keepWaiting, slice);
    // A message cut short is a broken one, whatever ended it.
    return body == Read::Closed ? Read::Broken : body;
}

} // namespace MeasuringMessages
