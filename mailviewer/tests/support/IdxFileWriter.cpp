/*
 * Builds an index in memory, record after record behind the common header. Each record is made
 * from its strings and its own position, because it stores that position and its total length. The
 * positions are kept for callers that cut the file at a chosen record.
 */
#include "IdxFileWriter.h"

#include "ByteWriter.h"
#include "MailFileHeader.h"

namespace {

QByteArray recordBytes(const IdxRecord &record, qint64 offset)
{
    // The strings are written first because the fixed part, which precedes them, holds the length
    // of both. Seven empty strings still take 28 bytes of length prefixes, so such a record is 212
    // + 28 = 240 bytes long.
    ByteWriter strings;
    for (const QByteArray &text : record.strings) {
        strings.writeUInt32(quint32(text.size()));
        strings.writeBytes(text);
    }
    const qint64 length = 0xD4 + strings.size();
    ByteWriter fixed;
    fixed.writeUInt32(record.flags);
    fixed.writeUInt32(0);
    fixed.writeUInt32(record.number);
    fixed.writeUInt32(quint32(offset));
    fixed.writeUInt32(quint32(length));
    fixed.writeUInt32(record.textOffset);
    fixed.writeUInt32(record.size);
    // Zeroes up to 0xC2 put the time there. With its 8 bytes, 8 zero bytes and the 2-byte priority
    // the fixed part ends at 0xD4.
    fixed.writeBytes(QByteArray(0xC2 - fixed.size(), '\0'));
    fixed.writeInt64(qint64(record.received));
    fixed.writeBytes(QByteArray(8, '\0'));
    fixed.writeUInt16(record.priority);
    return fixed.take() + strings.take();
}

} // namespace

QByteArray IdxFileWriter::build()
{
    m_recordOffsets.clear();
    ByteWriter file;
    WriteMailFileHeader(file, 0x39464D4A, m_count.value_or(qint32(m_records.size())), HeaderSize);
    for (const IdxRecord &record : m_records) {
        m_recordOffsets.push_back(file.size());
        file.writeBytes(recordBytes(record, file.size()));
    }
    return file.take();
}
