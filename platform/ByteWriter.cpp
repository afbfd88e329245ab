#include "ByteWriter.h"

#include <QtEndian>
#include <cstring>

template <typename T> void ByteWriter::writeLittleEndian(T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian<T>(value, buffer);
    m_bytes.append(buffer, sizeof(T));
}

void ByteWriter::writeUInt8(quint8 value) { m_bytes.append(static_cast<char>(value)); }
void ByteWriter::writeInt16(qint16 value) { writeLittleEndian(value); }
void ByteWriter::writeUInt16(quint16 value) { writeLittleEndian(value); }
void ByteWriter::writeInt32(qint32 value) { writeLittleEndian(value); }
void ByteWriter::writeUInt32(quint32 value) { writeLittleEndian(value); }
void ByteWriter::writeInt64(qint64 value) { writeLittleEndian(value); }

void ByteWriter::writeFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeUInt32(bits);
}

void ByteWriter::writeDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(bits);
}

void ByteWriter::writeBool16(bool value) { writeInt16(value ? -1 : 0); }
void ByteWriter::writeBytes(const QByteArray &bytes) { m_bytes.append(bytes); }
void ByteWriter::writeBytes(const char *data, qint64 count) { m_bytes.append(data, count); }
