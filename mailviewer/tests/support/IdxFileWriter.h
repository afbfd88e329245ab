#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>
#include <vector>

// One summary record of an ".idx" index.  The seven strings fill, in order,
// Subject, RecipientAddress, SenderAddress, OtherText1, two unused ones and
// OtherText2.
struct IdxRecord
{
    quint32 flags = 0;
    quint32 number = 0;
    quint32 textOffset = 0;
    quint32 size = 0;
    quint64 received = 0; // FILETIME
    quint16 priority = 0;
    std::array<QByteArray, 7> strings;
};

// Writes ".idx" indexes for the tests: the 80-byte header, then each record's
// 212-byte fixed part and its seven length-prefixed strings; a record names
// the next one's position as its own offset plus its length.
class IdxFileWriter
{
public:
    void add(const IdxRecord &record) { m_records.push_back(record); }
    void setCount(qint32 count) { m_count = count; }

    QByteArray build();

    const std::vector<qint64> &recordOffsets() const { return m_recordOffsets; }

    static constexpr qint64 HeaderSize = 0x50;

private:
    QList<IdxRecord> m_records;
    std::optional<qint32> m_count;
    std::vector<qint64> m_recordOffsets;
};
