#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <functional>

// Little-endian writing into one growing byte buffer.  Writes only ever go
// at the end: the buffer grows by doubling and the bytes written are never
// moved but when it grows, so writing a record of n bytes costs O(n).
//
// A writer given a sink hands its bytes on in pieces instead: whenever the
// next write would not fit in the piece's room, the bytes so far go to the
// sink and the room serves again from its start, so that a record of any
// size is written through a buffer of one piece.
class ByteWriter
{
public:
    // Receives the bytes written, in order; it may throw, which stops the
    // write that called it.
    using Sink = std::function<void(const char *data, qint64 count)>;

    ByteWriter() = default;
    // Writes into room's allocation, from its start: a buffer handed back by
    // take() serves again without new memory.
    explicit ByteWriter(QByteArray room);
    // Hands the bytes to sink in pieces of up to piece bytes (more only for a
    // single larger write), writing them into room's allocation.
    ByteWriter(QByteArray room, qint64 piece, Sink sink);

    // The bytes written so far (with a sink: those not yet handed on).
    const QByteArray &bytes() const;
    QByteArray take();
    qint64 size() const { return m_size; }
    // Hands what is not yet handed on to the sink.
    void flush();
    // Room for count bytes in all, so that writing that many moves nothing.
    void reserve(qint64 count);

    void writeUInt8(quint8 value) { *grow(1) = static_cast<char>(value); }
    void writeInt16(qint16 value) { writeLittleEndian(value); }
    void writeUInt16(quint16 value) { writeLittleEndian(value); }
    void writeInt32(qint32 value) { writeLittleEndian(value); }
    void writeUInt32(quint32 value) { writeLittleEndian(value); }
    void writeInt64(qint64 value) { writeLittleEndian(value); }
    void writeFloat(float value);
    // A 16-bit Boolean of the project file: True is -1.
    void writeBool16(bool value) { writeInt16(value ? -1 : 0); }
    void writeBytes(const QByteArray &bytes);
    void writeBytes(const char *data, qint64 count);

    // Room for count more bytes at the end, which the caller fills at once
    // through the pointer returned (valid until the next write).
    char *grow(qint64 count)
    {
        if (m_size + count > m_room)
            makeRoom(count);
        char *at = m_data + m_size;
        m_size += count;
        return at;
    }

private:
    template <typename T> void writeLittleEndian(T value) { qToLittleEndian<T>(value, grow(sizeof(T))); }
    // Room for count more bytes: with a sink, by handing on what is written.
    void makeRoom(qint64 count);
    void resizeRoom(qint64 room);

    // Its size is the room reserved; only the first m_size bytes are written.
    mutable QByteArray m_bytes;
    mutable char *m_data = nullptr;
    mutable qint64 m_room = 0;
    qint64 m_size = 0;
    Sink m_sink;
    qint64 m_piece = 0;
};
