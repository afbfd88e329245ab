/*
 * Turns base64 text into bytes appended to the caller's array. Write looks each character up in a
 * table built at compile time and gathers the values into groups of four; a full group is decoded
 * at once. The unfinished group is kept between calls, so the text may arrive in pieces cut
 * anywhere, while a last group that never fills yields no bytes. Characters outside the alphabet
 * are skipped.
 */
#include "Base64Decoder.h"

#include <array>

namespace {

constexpr unsigned char SkippedChar = 0xFF;
// One above the largest digit value, 63, so padding cannot be mistaken for data.
constexpr unsigned char PadMark = 64;

constexpr std::array<unsigned char, 256> makeDecodingTable()
{
    std::array<unsigned char, 256> table{};
    table.fill(SkippedChar);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(alphabet[value])] = value;
    table['='] = PadMark;
    return table;
}

constexpr std::array<unsigned char, 256> DecodingTable = makeDecodingTable();

} // namespace

Base64Decoder::Base64Decoder(QByteArray &target)
    : m_target(target)
{
}

qsizetype Base64Decoder::Write(const char *buffer, qsizetype count)
{
    const qsizetype before = m_target.size();
    // Room for every group this call can complete; shrunk to what was used.
    m_target.resize(before + (m_groupCount + count) / 4 * 3);
    char *const start = m_target.data() + before;
    char *out = start;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char value = DecodingTable[static_cast<unsigned char>(buffer[i])];
        if (value == SkippedChar)
            continue;
        m_group[m_groupCount++] = value;
        if (m_groupCount == 4) {
            out += decodeGroup(out);
            m_groupCount = 0;
        }
    }
    const qsizetype written = out - start;
    m_target.resize(before + written);
    return written;
}

// A pad mark in the first or second place leaves too few bits for a byte.
qsizetype Base64Decoder::decodeGroup(char *out) const
{
    const unsigned a = m_group[0], b = m_group[1], c = m_group[2], d = m_group[3];
    if (a == PadMark || b == PadMark)
        return 0;
    // The values 19, 22, 5, 46 of "TWFu" give 77, 97, 110, which is "Man".
    out[0] = static_cast<char>((a << 2) | (b >> 4));
    if (c == PadMark)
        return 1;
    out[1] = static_cast<char>(((b & 15) << 4) | (c >> 2));
    if (d == PadMark)
        return 2;
    out[2] = static_cast<char>(((c & 3) << 6) | d);
    return 3;
}
