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
        makeRoom(count);
}

void ByteWriter::makeRoom(qint64 needed)
{
    // The written bytes stay where they are; the room at least doubles.
    m_bytes.resize(std::max({needed, 2 * m_room, FirstRoom}));
    m_data = m_bytes.data();
    m_room = m_bytes.size();
}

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

void ByteWriter::writeBytes(const QByteArray &bytes) { writeBytes(bytes.constData(), bytes.size()); }

void ByteWriter::writeBytes(const char *data, qint64 count)
{
    if (count <= 0)
        return;
    std::memcpy(grow(count), data, static_cast<size_t>(count));
}
