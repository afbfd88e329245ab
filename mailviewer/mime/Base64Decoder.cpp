#include "Base64Decoder.h"

#include "LargeBuffer.h"

#include <array>

namespace {

constexpr unsigned char SkippedChar = 0xFF;
constexpr unsigned char PadMark = 64;
// Set in the value of every character that carries no six bits.
constexpr unsigned char NotDataBits = 0xC0;
constexpr int GroupSize = 4;
constexpr int BytesPerGroup = 3;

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

// Blanks and line ends stand between base64 characters in sound text.
bool isLineSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

unsigned valueOf(const char *ch)
{
    return DecodingTable[static_cast<unsigned char>(*ch)];
}

// Decodes whole groups of four alphabet characters while they come, as most
// of an attachment's lines are made of; stops before anything else.
qsizetype decodeWholeGroups(const char *in, qsizetype count, char *&out)
{
    qsizetype i = 0;
    for (; i + GroupSize <= count; i += GroupSize) {
        const unsigned a = valueOf(in + i), b = valueOf(in + i + 1), c = valueOf(in + i + 2), d = valueOf(in + i + 3);
        if ((a | b | c | d) & NotDataBits)
            break;
        const unsigned bits = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits);
        out += BytesPerGroup;
    }
    return i;
}

} // namespace

Base64Decoder::Base64Decoder(QByteArray &target)
    : m_target(target)
{
}

qsizetype Base64Decoder::Write(const char *buffer, qsizetype count)
{
    if (m_finished)
        return 0;
    const qsizetype before = m_target.size();
    // Room for every group this call can complete (carried characters and
    // pad marks count too); shrunk to what was used.
    m_target.resize(before + (m_groupCount + m_padCount + count) / GroupSize * BytesPerGroup);
    char *const start = m_target.data() + before;
    LargeBuffer::adviseHugePages(start, m_target.size() - before);
    char *out = start;
    qsizetype i = 0;
    while (i < count) {
        if (m_groupCount == 0) {
            i += decodeWholeGroups(buffer + i, count - i, out);
            if (i == count)
                break;
        }
        const char ch = buffer[i++];
        const unsigned char value = DecodingTable[static_cast<unsigned char>(ch)];
        if (value == SkippedChar) {
            m_damaged = m_damaged || !isLineSpace(ch);
            continue;
        }
        if (value == PadMark) {
            // Padding completes a group of two or three characters; one that
            // comes earlier is skipped.
            if (m_groupCount >= 2 && m_groupCount + ++m_padCount >= GroupSize) {
                out += decodeGroup(out);
                m_finished = true;
                break;
            }
            m_damaged = m_damaged || m_groupCount < 2;
            continue;
        }
        // Data after a "=" that did not end it.
        m_damaged = m_damaged || m_padCount > 0;
        m_padCount = 0;
        m_group[m_groupCount++] = value;
        if (m_groupCount == GroupSize) {
            out += decodeGroup(out);
            m_groupCount = 0;
        }
    }
    const qsizetype written = out - start;
    m_target.resize(before + written);
    return written;
}

// The bytes of the group; a group cut short by padding gives one byte for
// two characters and two for three.
qsizetype Base64Decoder::decodeGroup(char *out) const
{
    const unsigned a = m_group[0], b = m_group[1];
    const unsigned c = m_groupCount > 2 ? m_group[2] : 0;
    const unsigned d = m_groupCount > 3 ? m_group[3] : 0;
    const unsigned bits = (a << 18) | (b << 12) | (c << 6) | d;
    out[0] = static_cast<char>(bits >> 16);
    if (m_groupCount == 2)
        return 1;
    out[1] = static_cast<char>(bits >> 8);
    if (m_groupCount == 3)
        return 2;
    out[2] = static_cast<char>(bits);
    return 3;
}
