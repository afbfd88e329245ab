/*
 * Opens a WebSocket to a loopback port and translates between messages and frames. connect makes
 * the HTTP upgrade on a non-blocking socket, its waits cut into slices so that keepWaiting can end
 * them, then passes the descriptor to open and any bytes read beyond the answer to takeIn. From
 * then on framed wraps each outgoing message in one masked frame, while unframed cuts whole frames
 * off the received bytes, gathers fragments in m_continued and answers pings.
 */
#include "WebSocketChannel.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The opcodes of RFC 6455.
enum Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

constexpr quint8 FinalFrame = 0x80;
constexpr quint8 Masked = 0x80;

// How long one wait for the server lasts before the caller is asked again.
constexpr int ConnectingSliceMs = 20;

// What the server's answer proves it read the key with: the GUID of RFC
// 6455, or the one Firefox's remote agent has taken for it since its first
// version (its last two groups of digits changed places).
const QByteArray AcceptSuffixes[] = {QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC11B65"),
                                     QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11")};

// Waits until fd is ready for events, asking keepWaiting at each slice.
bool waitFor(int fd, short events, const WebSocketChannel::KeepWaiting &keepWaiting)
{
    for (;;) {
        pollfd wanted{fd, events, 0};
        const int ready = ::poll(&wanted, 1, ConnectingSliceMs);
        // poll also reports errors and hang-ups nobody asked for; when they come without the
        // wanted event, the wait has failed.
        if (ready > 0)
            return (wanted.revents & events) != 0;
        // An interrupted poll counts as a slice that ran out: keepWaiting is asked, then the wait
        // begins again.
        if (ready < 0 && errno != EINTR)
            return false;
        if (!keepWaiting())
            return false;
    }
}

// A send may take only part of the bytes: that part is cut off and the rest tried at once. Only
// when the socket takes nothing does it wait for room.
bool writeWhole(int fd, QByteArray bytes, const WebSocketChannel::KeepWaiting &keepWaiting)
{
    while (!bytes.isEmpty()) {
        // Without MSG_NOSIGNAL, writing to a connection the server closed would raise SIGPIPE,
        // which by default ends the process; so it comes back as an error.
        const ssize_t written = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0)
            bytes.remove(0, written);
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (!waitFor(fd, POLLOUT, keepWaiting))
            return false;
    }
    return true;
}

// The server's answer to the opening handshake, up to its blank line, and
// what came after it.
bool readAnswer(int fd, QByteArray &answer, QByteArray &after, const WebSocketChannel::KeepWaiting &keepWaiting)
{
    // An answer of the handshake is a few hundred bytes.
    constexpr qsizetype LongestAnswer = 16 * 1024;
    while (answer.size() < LongestAnswer) {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end >= 0) {
            // One read can bring the end of the answer together with the first frames, so what
            // follows the blank line is kept for the channel.
            after = answer.mid(end + 4);
            answer.truncate(end);
            return true;
        }
        if (!waitFor(fd, POLLIN, keepWaiting))
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            answer.append(buffer, got);
    }
    return false;
}

// Splitting at the line feed leaves a carriage return on each line, which trimmed takes off. The
// first Sec-WebSocket-Accept header decides, its name compared without regard to case; an answer
// without one is refused.
bool accepted(const QByteArray &answer, const QByteArray &key)
{
    const QList<QByteArray> lines = answer.split('\n');
    if (lines.isEmpty() || !lines.first().startsWith("HTTP/1.1 101"))
        return false;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "sec-websocket-accept")
            continue;
        const QByteArray given = line.mid(colon + 1).trimmed();
        return std::any_of(std::begin(AcceptSuffixes), std::end(AcceptSuffixes), [&](const QByteArray &suffix) {
            // The hash covers the key as it was sent, in base64, not the 16 bytes behind it.
            return given == QCryptographicHash::hash(key + suffix, QCryptographicHash::Sha1).toBase64();
        });
    }
    return false;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// A frame's header: final, the opcode, masked, and the payload's length.
QByteArray frameHeader(Opcode opcode, qint64 length, const std::array<char, 4> &mask)
{
    QByteArray header;
    header.append(char(FinalFrame | opcode));
    // Lengths up to 125 fit in the second byte itself; 126 there announces two length bytes and
    // 127 eight, the highest first. A length of 300 gives 126, 0x01, 0x2C.
    if (length < 126) {
        header.append(char(Masked | quint8(length)));
    } else if (length <= 0xFFFF) {
        header.append(char(Masked | 126));
        header.append(char(length >> 8)).append(char(length & 0xFF));
    } else {
        header.append(char(Masked | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            header.append(char((length >> shift) & 0xFF));
    }
    header.append(mask.data(), 4);
    return header;
}

std::array<char, 4> newMask()
{
    const QByteArray bytes = randomBytes(4);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

OutgoingMessage frame(Opcode opcode, OutgoingMessage payload)
{
    const std::array<char, 4> mask = newMask();
    // The payload's size must be taken before the header is prepended, as size would then count
    // the header too. The header itself goes out unmasked: for 300 bytes of payload it takes 2 + 2
    // + 4 = 8 bytes, and masking starts at byte 8.
    const QByteArray header = frameHeader(opcode, payload.size(), mask);
    payload.prepend(header);
    payload.maskFrom(header.size(), mask);
    return payload;
}

} // namespace

bool WebSocketChannel::connect(quint16 port, const QByteArray &path, const KeepWaiting &keepWaiting)
{
    close();
    // The beginning of a message left from an earlier connection must not be joined to the first
    // one of this connection.
    m_continued.clear();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect usually returns EINPROGRESS. The socket turns writable when the
    // attempt ends, whether it succeeded or not, so SO_ERROR has to be read to tell which.
    const bool connecting =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 || errno == EINPROGRESS;
    int error = 0;
    socklen_t errorLength = sizeof error;
    const bool connected = connecting && waitFor(fd, POLLOUT, keepWaiting)
                           && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
    const QByteArray key = randomBytes(16).toBase64();
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                               + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key
                               + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    QByteArray answer;
    QByteArray after;
    if (!connected || !writeWhole(fd, request, keepWaiting) || !readAnswer(fd, answer, after, keepWaiting)
        || !accepted(answer, key)) {
        ::close(fd);
        return false;
    }
    open(fd, fd);
    // What the server sent right after its answer is its first frame.
    return takeIn(after);
}

OutgoingMessage WebSocketChannel::framed(OutgoingMessage message)
{
    return frame(Text, std::move(message));
}

// Gives one whole message per true. On false, either more bytes are needed or the channel has
// failed. An incomplete frame stays in received untouched, and its header is parsed again from the
// start at the next call.
bool WebSocketChannel::unframed(QByteArray &received, QByteArray &payload)
{
    // A message of the browser's is at most its reply to a text of ours.
    constexpr quint64 LongestFrame = quint64(1) << 30;
    for (;;) {
        if (received.size() < 2)
            return false;
        const auto byte = [&received](qsizetype at) { return quint8(received.at(at)); };
        const bool final = byte(0) & FinalFrame;
        const quint8 opcode = byte(0) & 0x0F;
        const bool masked = byte(1) & Masked;
        quint64 length = byte(1) & 0x7F;
        qsizetype header = 2;
        if (length >= 126) {
            const int lengthBytes = length == 126 ? 2 : 8;
            if (received.size() < header + lengthBytes)
                return false;
            length = 0;
            for (int i = 0; i < lengthBytes; ++i)
                length = length << 8 | byte(header + i);
            header += lengthBytes;
        }
        // Checked before waiting for the payload, so that a huge announced length fails the
        // channel at once instead of gathering bytes, and so that the conversions to qsizetype
        // below cannot overflow.
        if (length > LongestFrame) {
            fail();
            return false;
        }
        const qsizetype maskAt = header;
        header += masked ? 4 : 0;
        if (quint64(received.size()) < quint64(header) + length)
            return false;
        QByteArray data = received.mid(header, qsizetype(length));
        if (masked) {
            for (qsizetype i = 0; i < data.size(); ++i)
                data[i] = char(data[i] ^ received.at(maskAt + i % 4));
        }
        // The frame is removed before its opcode is acted on: data is a copy, and every continue
        // below must find the next frame at the start of received.
        received.remove(0, header + qsizetype(length));
        switch (opcode) {
        // A ping may come between two fragments of a message. The pong carries the ping's bytes
        // back and leaves m_continued alone.
        case Ping: {
            OutgoingMessage pong;
            pong.append(data);
            sendFramed(frame(Pong, std::move(pong)));
            continue;
        }
        case Pong:
            continue;
        case Text:
        case Binary:
        case Continuation:
            // Text and binary are treated alike. A Text frame "ab" that is not final, then a final
            // Continuation "cd", give the payload "abcd"; a message in a single frame takes the
            // same path.
            m_continued += data;
            if (!final)
                continue;
            payload = std::move(m_continued);
            // A moved-from QByteArray has no promised content, so it is emptied explicitly before
            // the next message.
            m_continued.clear();
            return true;
        default:
            // Its closing, or what no server of ours sends.
            fail();
            return false;
        }
    }
}
