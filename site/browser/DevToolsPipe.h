#pragma once

#include "MessageChannel.h"

// The DevTools protocol on a pipe, as Chromium speaks it with
// --remote-debugging-pipe: each message a JSON object ended by a NUL.
class DevToolsPipe : public MessageChannel
{
protected:
    OutgoingMessage framed(OutgoingMessage message) override;
    bool unframed(QByteArray &received, QByteArray &payload) override;
};
