#include "Cp1252.h"

#include <array>

namespace Cp1252 {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value as C1 controls.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int fromUnicode(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == ch)
            return 0x80 + i;
    return -1;
}

QString decode(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(data[i])));
    return text;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

bool encodeInto(const QString &text, char *out)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    // Most text is plain ASCII: one pass the compiler turns into vector code
    // (the text and the bytes never overlap).
    char *__restrict bytes = out;
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= in[i];
        bytes[i] = static_cast<char>(in[i]);
    }
    if (seen < 0x80)
        return true;
    bool all = true;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = in[i];
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
            continue;
        const int b = fromUnicode(ch);
        if (b < 0)
            all = false;
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return all;
}

QByteArray encode(const QString &text, bool *ok)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const bool all = encodeInto(text, bytes.data());
    if (ok)
        *ok = all;
    return bytes;
}

bool canEncode(const QString &text)
{
    for (QChar c : text)
        if (fromUnicode(c.unicode()) < 0)
            return false;
    return true;
}

QString unencodable(const QString &text)
{
    QString lost;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fromUnicode(text.at(i).unicode()) >= 0)
            continue;
        // A character beyond the 16-bit range is a pair of units: keep it whole.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!lost.contains(character))
            lost += character;
        i += length - 1;
    }
    return lost;
}

} // namespace Cp1252
