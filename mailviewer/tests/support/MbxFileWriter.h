#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <vector>

// Writes ".mbx" databases for the tests: the 84-byte header, then each
// message as a 16-byte head and its text, padded to a multiple of 16.
class MbxFileWriter
{
public:
    void add(const QByteArray &text, quint32 number) { m_messages.push_back({text, number}); }
    // The header's message count; the number of messages unless set.
    void setCount(qint32 count) { m_count = count; }

    QByteArray build();

    const std::vector<qint64> &headOffsets() const { return m_headOffsets; }
    const std::vector<qint64> &textOffsets() const { return m_textOffsets; }
    const QByteArray &text(int message) const { return m_messages.at(message).text; }

    static constexpr qint64 HeaderSize = 0x54;
    static constexpr qint64 RecordLengthField = 8;
    static constexpr qint64 TextLengthField = 12;

private:
    struct Message
    {
        QByteArray text;
        quint32 number = 0;
    };
    QList<Message> m_messages;
    std::optional<qint32> m_count;
    std::vector<qint64> m_headOffsets;
    std::vector<qint64> m_textOffsets;
};
