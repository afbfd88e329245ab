/*
 * Builds a message database in memory, noting where each head and each text lands while it writes.
 * A count given by setCount goes into the header as it is, so the header can contradict the
 * messages that follow.
 */
#include "MbxFileWriter.h"

#include "ByteWriter.h"
#include "MailFileHeader.h"

QByteArray MbxFileWriter::build()
{
    m_headOffsets.clear();
    m_textOffsets.clear();
    ByteWriter file;
    WriteMailFileHeader(file, 0x36464D4A, m_count.value_or(qint32(m_messages.size())), HeaderSize);
    for (const Message &message : m_messages) {
        // The outer remainder turns a padding of 16 into 0. A text of 20 bytes gets 12 bytes of
        // padding and a record length of 16 + 20 + 12 = 48, while the text length stays 20.
        const qint64 padding = (16 - message.text.size() % 16) % 16;
        m_headOffsets.push_back(file.size());
        file.writeUInt32(0x7F007F00);
        file.writeUInt32(message.number);
        file.writeUInt32(quint32(16 + message.text.size() + padding));
        file.writeUInt32(quint32(message.text.size()));
        m_textOffsets.push_back(file.size());
        file.writeBytes(message.text);
        file.writeBytes(QByteArray(padding, '\0'));
    }
    return file.take();
}
