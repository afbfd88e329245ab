#pragma once

#include "OutgoingMessage.h"

#include <QByteArray>
#include <QJsonObject>

#include <deque>
#include <optional>

// JSON messages to and from a browser over descriptors that never hold up
// the measuring process: what it sends waits in a queue and goes as the
// browser takes it, a piece at a time; what the browser sends is read as it
// comes.  A browser that writes while it reads a long message of ours is
// read meanwhile, so neither side waits on the other.  How a message is
// framed is the protocol's (DevToolsPipe, WebSocketChannel).
class MessageChannel
{
public:
    MessageChannel() = default;
    virtual ~MessageChannel();
    MessageChannel(const MessageChannel &) = delete;
    MessageChannel &operator=(const MessageChannel &) = delete;

    // Takes the descriptors it reads from and writes to (one and the same
    // for a socket), which it closes.
    void open(int readFd, int writeFd);
    void close();
    [[nodiscard]] bool isOpen() const { return m_readFd >= 0; }
    [[nodiscard]] int readFd() const { return m_readFd; }
    [[nodiscard]] int writeFd() const { return m_writeFd; }

    // Queues a message (JSON, with whatever parts it streams).
    void send(OutgoingMessage message);
    void send(const QJsonObject &message);
    // Whether something waits to be written.
    [[nodiscard]] bool writing() const { return !m_queue.empty() || !m_piece.isEmpty(); }

    // Reads what came and writes what the browser takes, without waiting;
    // false once the browser has closed its end or the descriptors fail.
    bool readAvailable();
    bool writeAvailable();
    // The next whole message received, in the order they came.
    [[nodiscard]] std::optional<QJsonObject> take();

protected:
    // The bytes of one message as the protocol frames it.
    virtual OutgoingMessage framed(OutgoingMessage message) = 0;
    // Takes the first whole message out of received into payload; false
    // while none is whole.  May queue an answer of the protocol's own.
    virtual bool unframed(QByteArray &received, QByteArray &payload) = 0;
    // Takes bytes read from the browser in: false once the channel is done.
    bool takeIn(const QByteArray &bytes);
    // Queues bytes the protocol itself sends (a pong), framed already.
    void sendFramed(OutgoingMessage message);
    // A protocol error, or the other end's closing: the channel is done.
    void fail() { m_failed = true; }

private:
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_failed = false;
    QByteArray m_received;
    std::deque<OutgoingMessage> m_queue;
    // What was made of the message being written and is not written yet.
    QByteArray m_piece;
    std::deque<QJsonObject> m_messages;
};
