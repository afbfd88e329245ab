#pragma once

#include <QByteArray>
#include <QtGlobal>

// Little-endian reading over a span of bytes (a file read whole or mapped).
// Every read checks the bounds first; reading past the end throws
// AppError(InputPastEnd) and leaves the position where it was.
class ByteReader
{
public:
    ByteReader(const char *data, qint64 size);
    // Keeps a reference to bytes, which must outlive the reader.
    explicit ByteReader(const QByteArray &bytes);

    qint64 size() const { return m_size; }
    qint64 position() const { return m_pos; }
    qint64 remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // Moves to an absolute offset; beyond the end throws.
    void seek(qint64 offset);
    void skip(qint64 count);

    quint8 readUInt8();
    qint16 readInt16();
    quint16 readUInt16();
    qint32 readInt32();
    quint32 readUInt32();
    qint64 readInt64();
    quint64 readUInt64();
    float readFloat();
    // A 16-bit Boolean of the project file: any non-zero value is True.
    bool readBool16();
    // count raw bytes.
    QByteArray readBytes(qint64 count);
    // Pointer to count bytes at the position, then skips them.
    const char *take(qint64 count);

    // Whether count bytes are there from offset on (no overflow on huge values).
    bool has(qint64 offset, qint64 count) const;

private:
    void require(qint64 count) const;
    template <typename T> T readLittleEndian();

    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};
