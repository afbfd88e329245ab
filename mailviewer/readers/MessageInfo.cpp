/*
 * Cuts a byte field at 255 bytes or its first NUL, then decodes it.
 */
#include "MessageInfo.h"

#include "Cp1252.h"

QString MessageInfo::TextField(QByteArrayView bytes)
{
    bytes = bytes.first(qMin(bytes.size(), MaxTextLength));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    return Cp1252::decode(bytes.data(), bytes.size());
}
