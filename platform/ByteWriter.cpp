#include "ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr qint64 FirstRoom = 256;

} // namespace

ByteWriter::ByteWriter(QByteArray room)
    : m_bytes(std::move(room))
{
    m_bytes.resize(m_bytes.capacity());
    m_data = m_bytes.data();
    m_room = m_bytes.size();
}

ByteWriter::ByteWriter(QByteArray room, qint64 piece, Sink sink)
    : ByteWriter(std::move(room))
{
    m_sink = std::move(sink);
    m_piece = std::max<qint64>(piece, 1);
    reserve(m_piece);
    m_room = m_piece;
}

const QByteArray &ByteWriter::bytes() const
{
    if (m_bytes.size() != m_size) {
        m_bytes.resize(m_size);
        // Writing on starts from the array as it now is (a caller may share
        // it); cutting back kept its allocation, so growing again is cheap.
        m_data = m_bytes.data();
        m_room = m_size;
    }
    return m_bytes;
}

QByteArray ByteWriter::take()
{
    bytes();
    m_size = 0;
    m_room = 0;
    m_data = nullptr;
    return std::exchange(m_bytes, {});
}

void ByteWriter::reserve(qint64 count)
{
    if (count > m_room)
        resizeRoom(count);
}

void ByteWriter::flush()
{
    if (!m_sink || m_size == 0)
        return;
    m_sink(m_data, m_size);
    m_size = 0;
}

void ByteWriter::makeRoom(qint64 count)
{
    if (m_sink) {
        // Each piece fills the same room again; only a single larger write
        // takes more.  (Resizing also parts the room from a copy of bytes().)
        flush();
        const qint64 room = std::max(count, m_piece);
        resizeRoom(std::max<qint64>(room, m_bytes.size()));
        m_room = room;
        return;
    }
    // The room at least doubles.
    resizeRoom(std::max({m_size + count, 2 * m_room, FirstRoom}));
}

void ByteWriter::resizeRoom(qint64 room)
{
    // The written bytes stay where they are.
    m_bytes.resize(room);
    m_data = m_bytes.data();
    m_room = m_bytes.size();
}

void ByteWriter::writeFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeUInt32(bits);
}

void ByteWriter::writeBytes(const QByteArray &bytes) { writeBytes(bytes.constData(), bytes.size()); }

void ByteWriter::writeBytes(const char *data, qint64 count)
{
    if (count <= 0)
        return;
    std::memcpy(grow(count), data, static_cast<size_t>(count));
}
