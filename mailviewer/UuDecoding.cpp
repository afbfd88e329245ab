/*
 * Finds uuencoded blocks among text lines and turns them back into bytes. FindUUBegin gives the
 * place and file name of a block; the caller cuts the block out and passes it, begin line first,
 * to DecodeUULines. Each line starts with a character for its byte count, followed by characters
 * of six bits each.
 */
#include "UuDecoding.h"

#include "AppError.h"

namespace {

// 45 bytes are 360 bits, which take 60 characters of six bits.
constexpr int MaxBytesPerLine = 45;
constexpr int MaxCharsPerLine = 60;

// Characters 7 to 9 of a begin line as a decimal number; -1 when not one.
int beginLineMode(const QByteArray &line)
{
    int mode = 0;
    for (qsizetype i = 6; i <= 8; ++i) {
        const char ch = line[i];
        if (ch < '0' || ch > '9')
            return -1;
        mode = mode * 10 + (ch - '0');
    }
    return mode;
}

bool isBeginLine(const QByteArray &line)
{
    // beginLineMode reads bytes 6 to 8, so the length must be tested before it is called.
    return line.size() > 10 && qstrnicmp(line.constData(), "begin", 5) == 0
           && beginLineMode(line) >= 1 && beginLineMode(line) <= 776;
}

bool endsBlock(const QByteArray &line)
{
    return line == "end" || line == "`";
}

// Appends the bytes one encoded line carries.
void decodeLine(const QByteArray &line, QByteArray &target)
{
    const int byteCount = UUDecodeChar(line[0]);
    // 45 * 4 / 3 is 60, while 44 gives 58 and 46 gives 61, so only a line of 45 bytes must have
    // all its characters. Other lines are read as far as they go.
    const qsizetype charCount = (byteCount * 4 / 3 == MaxCharsPerLine)
                                    ? MaxCharsPerLine
                                    : qMin<qsizetype>(line.size() - 1, MaxCharsPerLine);
    char buffer[MaxBytesPerLine] = {};
    unsigned bits = 0;
    int bitCount = 0;
    int filled = 0;
    for (qsizetype i = 1; i <= charCount; ++i) {
        // A line too short for what it announces runs into its end, which
        // is no uuencode character either.
        const char ch = i < line.size() ? line[i] : '\0';
        // In "#86)C" the count is 3 and the characters give 24, 22, 9 and 35. A byte is ready
        // after the second, third and fourth: "abc".
        bits = (bits << 6) | static_cast<unsigned>(UUDecodeChar(ch));
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            buffer[filled++] = static_cast<char>(bits >> bitCount);
        }
    }
    // The count can be as high as 63, but buffer holds 45 bytes. Bytes that no character filled
    // stay zero.
    target.append(buffer, qMin(byteCount, MaxBytesPerLine));
}

} // namespace

// from is passed by value, so the caller may use one variable for from and index. Without a find,
// index and fileName stay as they were.
bool FindUUBegin(const MimeLines &lines, qsizetype from, qsizetype &index, QByteArray &fileName)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (isBeginLine(lines[i])) {
            index = i;
            fileName = lines[i].mid(10, 64);
            return true;
        }
    }
    return false;
}

int UUDecodeChar(char ch)
{
    if (ch == '`' || ch == ' ')
        return 0;
    if (ch >= '!' && ch <= '_')
        return ch - ' ';
    throw AppError(AppError::InvalidCall, QStringLiteral("Oops..."));
}

QByteArray DecodeUULines(const MimeLines &lines)
{
    QByteArray data;
    for (qsizetype i = 1; i < lines.size() && !endsBlock(lines[i]); ++i) {
        // decodeLine reads line[0], so an empty line must not reach it.
        if (!lines[i].isEmpty())
            decodeLine(lines[i], data);
    }
    return data;
}
