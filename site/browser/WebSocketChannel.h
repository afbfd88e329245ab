#pragma once

#include "MessageChannel.h"

#include <functional>

// A WebSocket client on the loopback (RFC 6455), as WebDriver BiDi runs on
// it: text messages of JSON, masked as a client masks them; the server's
// pings answered; its closing, or anything else it sends, ends the channel.
class WebSocketChannel : public MessageChannel
{
public:
    // Asked at a steady pace while the connection is made, whether to wait
    // on.
    using KeepWaiting = std::function<bool()>;

    // Connects to port of 127.0.0.1 and opens the WebSocket at path; false
    // when it could not, or keepWaiting said to stop.
    [[nodiscard]] bool connect(quint16 port, const QByteArray &path, const KeepWaiting &keepWaiting);

protected:
    OutgoingMessage framed(OutgoingMessage message) override;
    bool unframed(QByteArray &received, QByteArray &payload) override;

private:
    // Message bytes of frames whose message goes on in the next frame.
    QByteArray m_continued;
};
