#include "Cp1252.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Cp1252 {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value as C1 controls.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte for ch into out, or '?' and false when the code page has none.
inline bool encodeOne(char16_t ch, char &out)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        out = static_cast<char>(ch);
        return true;
    }
    const int b = fromUnicode(ch);
    out = static_cast<char>(b < 0 ? '?' : b);
    return b >= 0;
}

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
    bool all = true;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Almost every character of a project is one whose byte is its own value
    // (below 0x100, outside 0x80..0x9F): sixteen such characters are packed
    // into their bytes at once; a block holding any other goes one by one.
    const __m128i highByte = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i c1Mask = _mm_set1_epi16(static_cast<short>(0xFFE0));
    const __m128i c1Block = _mm_set1_epi16(0x0080);
    const __m128i zero = _mm_setzero_si128();
    const auto ownBytes = [&](__m128i chars) {
        return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(chars, c1Mask), c1Block),
                                _mm_cmpeq_epi16(_mm_and_si128(chars, highByte), zero));
    };
    while (i + 16 <= size) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        if (_mm_movemask_epi8(_mm_and_si128(ownBytes(low), ownBytes(high))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(low, high));
        } else {
            for (qsizetype k = i; k < i + 16; ++k)
                all &= encodeOne(in[k], out[k]);
        }
        i += 16;
    }
    if (i + 8 <= size) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        if (_mm_movemask_epi8(ownBytes(chars)) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(chars, chars));
            i += 8;
        }
    }
#endif
    for (; i < size; ++i)
        all &= encodeOne(in[i], out[i]);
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
