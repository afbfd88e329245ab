/*
 * Splits rich text into tokens on demand, one for each call of next(). The first character decides
 * which helper reads the token, and each helper moves m_at, the only state that changes, past what
 * it took. Groups are not matched up and words are not interpreted; that is left to the caller,
 * who calls until an End token comes. Malformed input yields some token rather than an error.
 */
#include "RtfTokenizer.h"

#include "Cp1252.h"

#include <algorithm>
#include <limits>

namespace {

// Longer runs of digits are not a number the format knows; the digits past
// these are read and dropped, so they never turn into text.
constexpr int MaxNumberDigits = 10;

// ASCII only, so an accented letter ends a word: "\bé" is the word "b" and then the text "é".
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Gives -1 for anything but a hex digit, which symbol() uses to tell a broken "\'hh".
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

bool endsText(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\r')
           || c == QLatin1Char('\n');
}

} // namespace

// Keeps its own QString, so the caller's need not outlive the tokenizer.
RtfTokenizer::RtfTokenizer(const QString &rtf)
    : m_rtf(rtf)
{
}

RtfTokenizer::Token RtfTokenizer::next()
{
    // Runs before start is taken, so a token's range excludes the line ends ahead of it.
    while (m_at < m_rtf.size() && (m_rtf[m_at] == QLatin1Char('\r') || m_rtf[m_at] == QLatin1Char('\n')))
        ++m_at;
    const qsizetype start = m_at;
    Token token;
    token.start = start;
    if (m_at >= m_rtf.size()) {
        token.end = start;
        return token;
    }
    const QChar c = m_rtf[m_at];
    if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
        ++m_at;
        token.type = c == QLatin1Char('{') ? Type::GroupStart : Type::GroupEnd;
        token.end = m_at;
        return token;
    }
    if (c == QLatin1Char('\\')) {
        if (m_at + 1 < m_rtf.size() && isAsciiLetter(m_rtf[m_at + 1]))
            return word(start);
        return symbol(start);
    }
    return text(start);
}

RtfTokenizer::Token RtfTokenizer::word(qsizetype start)
{
    Token token;
    token.type = Type::Word;
    token.start = start;
    qsizetype at = start + 1;
    while (at < m_rtf.size() && isAsciiLetter(m_rtf[at]))
        ++at;
    token.name = m_rtf.mid(start + 1, at - start - 1);
    // A minus belongs to the word only with a digit behind it; in "\b-x" it starts the text "-x".
    const bool negative = at + 1 < m_rtf.size() && m_rtf[at] == QLatin1Char('-') && isDigit(m_rtf[at + 1]);
    if (negative)
        ++at;
    if (at < m_rtf.size() && isDigit(m_rtf[at])) {
        qint64 value = 0;
        int digits = 0;
        for (; at < m_rtf.size() && isDigit(m_rtf[at]); ++at) {
            // Ten digits fit in 64 bits, so the sum cannot overflow before it is clamped:
            // 9999999999 becomes 2147483647.
            if (++digits <= MaxNumberDigits)
                value = value * 10 + (m_rtf[at].unicode() - '0');
        }
        value = negative ? -value : value;
        value = std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        token.hasNumber = true;
        token.number = static_cast<qint32>(value);
    }
    if (at < m_rtf.size() && m_rtf[at] == QLatin1Char(' '))
        ++at;
    // Set before binary() is called, which reads from m_at. A "\bin" with no number, or with zero
    // or less, stays an ordinary word.
    m_at = at;
    if (token.name == QLatin1String("bin") && token.hasNumber && token.number > 0) {
        token.type = Type::Binary;
        token.data = binary(token.number);
    }
    token.end = m_at;
    return token;
}

RtfTokenizer::Token RtfTokenizer::symbol(qsizetype start)
{
    Token token;
    token.start = start;
    if (start + 1 >= m_rtf.size()) {
        // A lone backslash at the very end stands for nothing.
        m_at = m_rtf.size();
        token.type = Type::End;
        token.end = m_at;
        return token;
    }
    const QChar c = m_rtf[start + 1];
    m_at = start + 2;
    if (c == QLatin1Char('\'')) {
        const int high = m_at < m_rtf.size() ? hexValue(m_rtf[m_at]) : -1;
        const int low = m_at + 1 < m_rtf.size() ? hexValue(m_rtf[m_at + 1]) : -1;
        // "\'e0" gives 14 * 16 + 0 = 224, with hasNumber left false. If either digit is bad, the
        // quote comes back as a Symbol and the characters after it are read as text.
        if (high >= 0 && low >= 0) {
            m_at += 2;
            token.type = Type::Hex;
            token.number = high * 16 + low;
            token.end = m_at;
            return token;
        }
    }
    token.type = Type::Symbol;
    token.symbol = c;
    token.end = m_at;
    return token;
}

// next() calls this only on a character that does not end text, so the token is never empty and
// m_at moves on.
RtfTokenizer::Token RtfTokenizer::text(qsizetype start)
{
    Token token;
    token.type = Type::Text;
    token.start = start;
    qsizetype at = start;
    while (at < m_rtf.size() && !endsText(m_rtf[at]))
        ++at;
    token.text = m_rtf.mid(start, at - start);
    m_at = at;
    token.end = at;
    return token;
}

QByteArray RtfTokenizer::binary(qint32 length)
{
    // A length beyond the end is cut to what is left: "\bin10" before four characters gives four
    // bytes. Braces, backslashes and line ends in the data are taken as bytes.
    const qsizetype available = std::min<qsizetype>(length, m_rtf.size() - m_at);
    QByteArray data;
    data.reserve(available);
    for (qsizetype i = 0; i < available; ++i) {
        const int byte = Cp1252::fromUnicode(m_rtf[m_at + i].unicode());
        data.append(static_cast<char>(byte < 0 ? '?' : byte));
    }
    m_at += available;
    return data;
}
