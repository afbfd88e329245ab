/*
 * Reads numbers and raw bytes in sequence from memory it does not own. Each read passes through
 * require(), which throws before the position moves, so a caller that catches the error can still
 * go on from the same place.
 */
#include "ByteReader.h"

#include "AppError.h"

#include <QtEndian>
#include <cstring>

// A negative size counts as an empty span, which keeps the bounds arithmetic valid.
ByteReader::ByteReader(const char *data, qint64 size)
    : m_data(data)
    , m_size(size < 0 ? 0 : size)
{
}

ByteReader::ByteReader(const QByteArray &bytes)
    : ByteReader(bytes.constData(), bytes.size())
{
}

bool ByteReader::has(qint64 offset, qint64 count) const
{
    // Subtracting avoids the overflow that offset + count could cause. With size 10 and offset 8,
    // a count of 2 fits and 3 does not.
    return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
}

void ByteReader::require(qint64 count) const
{
    if (!has(m_pos, count))
        throw AppError(AppError::InputPastEnd);
}

void ByteReader::seek(qint64 offset)
{
    // An offset equal to the size is allowed and leaves the reader at its end.
    if (offset < 0 || offset > m_size)
        throw AppError(AppError::InputPastEnd);
    m_pos = offset;
}

void ByteReader::skip(qint64 count)
{
    require(count);
    m_pos += count;
}

template <typename T> T ByteReader::readLittleEndian()
{
    require(sizeof(T));
    // Reads byte by address, so the position needs no alignment.
    T value = qFromLittleEndian<T>(m_data + m_pos);
    m_pos += sizeof(T);
    return value;
}

quint8 ByteReader::readUInt8() { return readLittleEndian<quint8>(); }
qint16 ByteReader::readInt16() { return readLittleEndian<qint16>(); }
quint16 ByteReader::readUInt16() { return readLittleEndian<quint16>(); }
qint32 ByteReader::readInt32() { return readLittleEndian<qint32>(); }
quint32 ByteReader::readUInt32() { return readLittleEndian<quint32>(); }
qint64 ByteReader::readInt64() { return readLittleEndian<qint64>(); }
quint64 ByteReader::readUInt64() { return readLittleEndian<quint64>(); }

float ByteReader::readFloat()
{
    const quint32 bits = readUInt32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ByteReader::readBool16()
{
    return readInt16() != 0;
}

const char *ByteReader::take(qint64 count)
{
    require(count);
    const char *p = m_data + m_pos;
    m_pos += count;
    // Points into the caller's bytes, so it is valid only as long as they are.
    return p;
}

QByteArray ByteReader::readBytes(qint64 count)
{
    // take() also rejects a negative count, which QByteArray would treat as a request to look for
    // a terminating zero.
    const char *p = take(count);
    return QByteArray(p, count);
}
