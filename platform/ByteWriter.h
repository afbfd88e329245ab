#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

// Little-endian writing into one growing byte buffer.  Writes only ever go
// at the end: the buffer grows by doubling and the bytes written are never
// moved but when it grows, so writing a record of n bytes costs O(n).
class ByteWriter
{
public:
    ByteWriter() = default;
    // Writes into room's allocation, from its start: a buffer handed back by
    // take() serves again without new memory.
    explicit ByteWriter(QByteArray room);

    // The bytes written so far.
    const QByteArray &bytes() const;
    QByteArray take();
    qint64 size() const { return m_size; }
    // Room for count bytes in all, so that writing that many moves nothing.
    void reserve(qint64 count);

    void writeUInt8(quint8 value) { *grow(1) = static_cast<char>(value); }
    void writeInt16(qint16 value) { writeLittleEndian(value); }
    void writeUInt16(quint16 value) { writeLittleEndian(value); }
    void writeInt32(qint32 value) { writeLittleEndian(value); }
    void writeUInt32(quint32 value) { writeLittleEndian(value); }
    void writeInt64(qint64 value) { writeLittleEndian(value); }
    void writeFloat(float value);
    void writeDouble(double value);
    // A 16-bit Boolean of the project file: True is -1.
    void writeBool16(bool value) { writeInt16(value ? -1 : 0); }
    void writeBytes(const QByteArray &bytes);
    void writeBytes(const char *data, qint64 count);

    // Room for count more bytes at the end, which the caller fills at once
    // through the pointer returned (valid until the next write).
    char *grow(qint64 count)
    {
        const qint64 needed = m_size + count;
        if (needed > m_room)
            makeRoom(needed);
        char *at = m_data + m_size;
        m_size = needed;
        return at;
    }

private:
    template <typename T> void writeLittleEndian(T value) { qToLittleEndian<T>(value, grow(sizeof(T))); }
    void makeRoom(qint64 needed);

    // Its size is the room reserved; only the first m_size bytes are written.
    mutable QByteArray m_bytes;
    mutable char *m_data = nullptr;
    mutable qint64 m_room = 0;
    qint64 m_size = 0;
};
