/*
 * Makes a message's bytes only as next asks for them, so a file goes out in pieces instead of
 * being loaded whole. m_size grows with each part by its final length, base64 included, before any
 * file is opened. next then consumes the parts from the front, and an empty result means the
 * message is used up.
 */
#include "OutgoingMessage.h"

#include <algorithm>

static_assert(OutgoingMessage::FilePiece % 3 == 0, "a file's pieces of base64 join without padding");

namespace {

// Four characters for each started group of three bytes: 10 bytes give (10 + 2) / 3 * 4 = 16.
qint64 base64Length(qint64 bytes)
{
    return (bytes + 2) / 3 * 4;
}

} // namespace

void OutgoingMessage::append(QByteArray bytes)
{
    m_size += bytes.size();
    Part part;
    part.bytes = std::move(bytes);
    m_parts.push_back(std::move(part));
}

void OutgoingMessage::prepend(QByteArray bytes)
{
    m_size += bytes.size();
    Part part;
    part.bytes = std::move(bytes);
    m_parts.push_front(std::move(part));
}

void OutgoingMessage::appendBase64(const QString &path, qint64 offset, qint64 length)
{
    m_size += base64Length(length);
    Part part;
    part.path = path;
    part.offset = offset;
    part.length = length;
    m_parts.push_back(std::move(part));
}

void OutgoingMessage::maskFrom(qint64 from, std::array<char, 4> key)
{
    m_maskFrom = from;
    m_mask = key;
}

QByteArray OutgoingMessage::next()
{
    QByteArray made;
    while (made.isEmpty() && !m_parts.empty()) {
        Part &part = m_parts.front();
        if (part.path.isEmpty()) {
            made = std::move(part.bytes);
            m_parts.pop_front();
        } else {
            made = nextOfFile(part);
            if (part.length == 0)
                m_parts.pop_front();
        }
    }
    if (m_maskFrom) {
        for (qsizetype i = 0; i < made.size(); ++i) {
            // The key follows the place in the whole message, not in the piece: masking from 6, a
            // piece that starts at 9 begins with key byte 3.
            const qint64 at = m_made + i;
            if (at >= *m_maskFrom)
                made[i] = char(made[i] ^ m_mask[size_t((at - *m_maskFrom) % 4)]);
        }
    }
    m_made += made.size();
    return made;
}

QByteArray OutgoingMessage::nextOfFile(Part &part)
{
    if (!part.file) {
        part.file = std::make_shared<QFile>(part.path);
        if (part.file->open(QIODevice::ReadOnly))
            part.file->seek(part.offset);
    }
    // Whole groups of three bytes, but for the file's last: pieces of base64
    // that join into the file's.
    const qint64 wanted = std::min(part.length, FilePiece);
    QByteArray bytes = part.file->isOpen() ? part.file->read(wanted) : QByteArray();
    // m_size already counts the full stretch, so a missing or shortened file is filled out with
    // zeros.
    if (bytes.size() < wanted)
        bytes.append(QByteArray(wanted - bytes.size(), '\0'));
    part.length -= wanted;
    if (part.length == 0)
        part.file.reset();
    return bytes.toBase64();
}
