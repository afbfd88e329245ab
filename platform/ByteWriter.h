#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <utility>

// Little-endian writing into a growing byte buffer.
class ByteWriter
{
public:
    const QByteArray &bytes() const { return m_bytes; }
    QByteArray take() { return std::exchange(m_bytes, {}); }
    qint64 size() const { return m_bytes.size(); }

    void writeUInt8(quint8 value);
    void writeInt16(qint16 value);
    void writeUInt16(quint16 value);
    void writeInt32(qint32 value);
    void writeUInt32(quint32 value);
    void writeInt64(qint64 value);
    void writeFloat(float value);
    void writeDouble(double value);
    // A 16-bit Boolean of the project file: True is -1.
    void writeBool16(bool value);
    void writeBytes(const QByteArray &bytes);
    void writeBytes(const char *data, qint64 count);

private:
    template <typename T> void writeLittleEndian(T value);

    QByteArray m_bytes;
};
