/*
 * Ends each message sent with a NUL and cuts what is received at the first NUL, keeping the rest.
 */
#include "DevToolsPipe.h"

OutgoingMessage DevToolsPipe::framed(OutgoingMessage message)
{
    message.append(QByteArray(1, '\0'));
    return message;
}

bool DevToolsPipe::unframed(QByteArray &received, QByteArray &payload)
{
    const qsizetype end = received.indexOf('\0');
    if (end < 0)
        return false;
    payload = received.left(end);
    received.remove(0, end + 1);
    return true;
}
