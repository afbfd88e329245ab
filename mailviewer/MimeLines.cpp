/*
 * Keeps a message as one shared byte buffer and a table with the start and length of each line, so
 * that cutting a list into parts moves numbers instead of bytes. Splitting fills the table; taking
 * a part copies table entries and shares the buffer. Appending writes into the buffer, so a list
 * that shares it first moves its lines to a buffer of its own. Joined text has CR LF after each
 * line, while bytesAsWritten goes back to the buffer for the breaks.
 */
#include "MimeLines.h"

#include <cstring>

namespace {

bool holdsCrOrLf(QByteArrayView line)
{
    return line.contains('\r') || line.contains('\n');
}

// A guess that spares most of the list's regrowth on mail text.
constexpr qsizetype TypicalLineLength = 64;

// Where the next byte ch lies at or after from, or size when there is none.
// Searches again only once from has passed the last find, so that a text of
// many lone CRs is still read once.
struct NextByte
{
    char ch;
    qsizetype at = -1;
    qsizetype find(const char *data, qsizetype size, qsizetype from)
    {
        // The caller keeps from below size. A result of size is therefore never below from, and a
        // byte that is absent is searched for only once.
        if (at < from) {
            const void *found = std::memchr(data + from, ch, size_t(size - from));
            at = found ? static_cast<const char *>(found) - data : size;
        }
        return at;
    }
};

} // namespace

MimeLines::MimeLines(std::initializer_list<QByteArrayView> lines)
{
    for (QByteArrayView line : lines)
        append(line);
}

MimeLines MimeLines::fromText(const QByteArray &text)
{
    MimeLines lines;
    lines.m_buffer = text;
    const char *data = text.constData();
    const qsizetype size = text.size();
    lines.m_lines.reserve(size / TypicalLineLength + 1);
    NextByte cr{'\r'};
    NextByte lf{'\n'};
    qsizetype start = 0;
    // For "a\r\nb" the first line ends at 1 and the next starts at 3. A text that ends in a break
    // gives no empty line after it.
    while (start < size) {
        const qsizetype end = qMin(cr.find(data, size, start), lf.find(data, size, start));
        lines.m_lines.append({start, end - start});
        const bool crLf = end + 1 < size && data[end] == '\r' && data[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

MimeLines MimeLines::mid(qsizetype from, qsizetype count) const
{
    MimeLines part;
    part.m_buffer = m_buffer;
    part.m_lines = m_lines.mid(from, count);
    // The flag is taken over from the whole list, so it can be true for a part that has no such
    // line.
    part.m_holdsLineBreak = m_holdsLineBreak;
    return part;
}

MimeLines MimeLines::without(const QList<Range> &ranges) const
{
    MimeLines kept;
    kept.m_buffer = m_buffer;
    kept.m_holdsLineBreak = m_holdsLineBreak;
    kept.m_lines.reserve(m_lines.size());
    qsizetype next = 0;
    // next is the first line not yet dealt with. Each range moves it past its lines, which is why
    // the ranges must be sorted.
    auto keepUpTo = [&](qsizetype end) {
        for (; next < end; ++next)
            kept.m_lines.append(m_lines[next]);
    };
    for (const Range &range : ranges) {
        keepUpTo(range.from);
        next = range.from + range.count;
    }
    keepUpTo(m_lines.size());
    return kept;
}

// append writes CR LF after each line, so the copy has that break even where the text had a lone
// CR or LF.
MimeLines MimeLines::compacted() const
{
    MimeLines copy;
    copy.append(*this);
    return copy;
}

void MimeLines::append(QByteArrayView line)
{
    // Writing into a buffer that other lists share would copy all of it.
    if (!m_buffer.isDetached() && !m_buffer.isNull())
        *this = compacted();
    const qsizetype start = m_buffer.size();
    m_buffer.append(line.data(), line.size());
    m_buffer.append("\r\n", 2);
    m_lines.append({start, line.size()});
    m_holdsLineBreak = m_holdsLineBreak || holdsCrOrLf(line);
}

void MimeLines::append(const MimeLines &lines)
{
    if (lines.isEmpty())
        return;
    // The loop below adds to m_lines while it reads lines.m_lines, so a list appended to itself is
    // read from a copy.
    if (&lines == this) {
        const MimeLines copy = lines;
        append(copy);
        return;
    }
    if (!m_buffer.isDetached() && !m_buffer.isNull())
        *this = compacted();
    qsizetype bytes = 0;
    for (const Line &line : lines.m_lines)
        bytes += line.length + 2;
    m_buffer.reserve(m_buffer.size() + bytes);
    m_lines.reserve(m_lines.size() + lines.size());
    for (const Line &line : lines.m_lines) {
        m_lines.append({m_buffer.size(), line.length});
        m_buffer.append(lines.m_buffer.constData() + line.start, line.length);
        m_buffer.append("\r\n", 2);
    }
    m_holdsLineBreak = m_holdsLineBreak || lines.m_holdsLineBreak;
}

// Only table entries go; the bytes stay in the buffer.
void MimeLines::removeFirst(qsizetype count)
{
    m_lines.remove(0, qMin(count, m_lines.size()));
}

void MimeLines::clear()
{
    *this = MimeLines();
}

qsizetype MimeLines::breakLength(const Line &line) const
{
    const qsizetype end = line.start + line.length;
    if (end >= m_buffer.size())
        return 0;
    const char *data = m_buffer.constData();
    return (data[end] == '\r' && end + 1 < m_buffer.size() && data[end + 1] == '\n') ? 2 : 1;
}

bool MimeLines::followEachOther() const
{
    // A gap shows as a wrong start: of "a\r\nb\r\nc" without its middle line, the first line leads
    // to 0 + 1 + 2 = 3, but the last starts at 6.
    for (qsizetype i = 1; i < m_lines.size(); ++i) {
        const Line &previous = m_lines[i - 1];
        if (previous.start + previous.length + breakLength(previous) != m_lines[i].start)
            return false;
    }
    return true;
}

MimeLines::Bytes MimeLines::bytesAsWritten() const
{
    if (m_lines.isEmpty())
        return {};
    if (followEachOther()) {
        const qsizetype start = m_lines.first().start;
        const qsizetype end = m_lines.last().start + m_lines.last().length;
        return {m_buffer, QByteArrayView(m_buffer.constData() + start, end - start)};
    }
    Bytes bytes;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        bytes.holder.append(m_buffer.constData() + line.start, line.length);
        if (i + 1 == m_lines.size())
            break;
        if (const qsizetype written = breakLength(line); written > 0)
            bytes.holder.append(m_buffer.constData() + line.start + line.length, written);
        else
            bytes.holder.append("\r\n", 2);
    }
    // Set last, because appending to holder may move its bytes.
    bytes.view = bytes.holder;
    return bytes;
}

// Compares the lines' bytes alone, so lists split from LF text and from CR LF text can be equal.
bool operator==(const MimeLines &a, const MimeLines &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

MimeLines SplitLines(const QByteArray &text)
{
    return MimeLines::fromText(text);
}

QByteArray JoinLines(const MimeLines &lines)
{
    qsizetype size = 0;
    for (QByteArrayView line : lines)
        size += line.size() + 2;
    QByteArray text;
    text.reserve(size);
    for (QByteArrayView line : lines) {
        text.append(line.data(), line.size());
        text.append("\r\n", 2);
    }
    return text;
}
