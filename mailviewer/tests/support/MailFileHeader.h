#pragma once

#include "ByteWriter.h"

#include <QByteArray>

// The header an ".mbx" database and its ".idx" index start alike: the
// signature, a zero word and the message count, zero-padded to the header's
// size.
inline void WriteMailFileHeader(ByteWriter &file, quint32 signature, qint32 count, qint64 headerSize)
{
    file.writeUInt32(signature);
    file.writeUInt32(0);
    file.writeInt32(count);
    file.writeBytes(QByteArray(headerSize - file.size(), '\0'));
}
