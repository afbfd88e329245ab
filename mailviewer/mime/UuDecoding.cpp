/*
 * Finds uuencode blocks in a list of lines and turns their contents into bytes. A caller locates a
 * begin line with FindUUBegin, then hands DecodeUULines the lines from there on, because decoding
 * starts at the line after the first. One character that UUDecodeChar rejects with -1 makes
 * decodeLine fail, and with it the whole block.
 */
#include "UuDecoding.h"

namespace {

constexpr int MaxBytesPerLine = 63; // what one length character can announce
constexpr qsizetype ModeStart = 6;
constexpr qsizetype ModeDigits = 3;
constexpr qsizetype NameStart = ModeStart + ModeDigits + 1;
constexpr qsizetype MaxNameLength = 64;

bool isOctalDigit(char ch)
{
    return ch >= '0' && ch <= '7';
}

bool isBeginLine(QByteArrayView line)
{
    // The size check comes first so that the fixed positions can be indexed. It also demands a
    // name: "begin 644 a" passes with 11 characters, "begin 644 " does not.
    return line.size() > NameStart && line.startsWith("begin ") && isOctalDigit(line[ModeStart])
           && isOctalDigit(line[ModeStart + 1]) && isOctalDigit(line[ModeStart + 2])
           && line[ModeStart + ModeDigits] == ' ';
}

bool endsBlock(QByteArrayView line)
{
    return line == "end" || line == "`";
}

// Appends the bytes one encoded line carries; false on a character outside
// the alphabet.
bool decodeLine(QByteArrayView line, QByteArray &target)
{
    const int byteCount = UUDecodeChar(line[0]);
    if (byteCount < 0)
        return false;
    // Four characters for every three bytes, the last group whole.
    const qsizetype charCount = (byteCount + 2) / 3 * 4;
    char buffer[MaxBytesPerLine + 2] = {};
    unsigned bits = 0;
    int bitCount = 0;
    int filled = 0;
    for (qsizetype i = 1; i <= charCount; ++i) {
        // Past the end of the line: a trailing blank stripped in transit.
        const int value = i < line.size() ? UUDecodeChar(line[i]) : 0;
        if (value < 0)
            return false;
        // In "#0V%T" the "#" announces 3 bytes, and the values 16, 54, 5 and 52 join into 24 bits
        // that leave as "Cat".
        bits = (bits << 6) | static_cast<unsigned>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            buffer[filled++] = static_cast<char>(bits >> bitCount);
        }
    }
    // Groups are decoded whole, so up to two surplus bytes at the end are dropped here.
    target.append(buffer, byteCount);
    return true;
}

} // namespace

bool FindUUBegin(const MimeLines &lines, qsizetype from, qsizetype &index, QByteArray &fileName)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (isBeginLine(lines[i])) {
            index = i;
            fileName = lines[i].sliced(NameStart).first(qMin(MaxNameLength, lines[i].size() - NameStart)).toByteArray();
            return true;
        }
    }
    // index and fileName keep the caller's values on failure.
    return false;
}

int UUDecodeChar(char ch)
{
    if (ch == '`' || ch == ' ')
        return 0;
    if (ch >= '!' && ch <= '_')
        return ch - ' ';
    return -1;
}

std::optional<QByteArray> DecodeUULines(const MimeLines &lines)
{
    QByteArray data;
    for (qsizetype i = 1; i < lines.size() && !endsBlock(lines[i]); ++i) {
        if (!lines[i].isEmpty() && !decodeLine(lines[i], data))
            return std::nullopt;
    }
    return data;
}
