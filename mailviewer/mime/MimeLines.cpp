/*
 * Cuts text into lines by recording where each one starts, and lets the resulting lists be sliced,
 * extended, compared and joined again. The table holds one entry more than there are lines, so a
 * line's extent comes from two neighbouring entries and its break from the last bytes between
 * them. Slicing only moves a list's window over the shared table. Code that writes to the buffer
 * or the table has to go through makeAppendable first, or other lists that share them would change
 * too.
 */
#include "MimeLines.h"

#include "LargeBuffer.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool holdsCrOrLf(QByteArrayView line)
{
    return line.contains('\r') || line.contains('\n');
}

// A guess that spares most of the table's regrowth on mail text.
constexpr qsizetype TypicalLineLength = 64;

// Where the next CR or LF lies at or after from, or size when there is none.
// Sixteen bytes are looked at a time: mail lines are short, and a call per
// line to a library search costs more than the search.
qsizetype nextLineBreak(const char *data, qsizetype size, qsizetype from)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // The bound keeps each 16-byte load inside the text; the loop below takes the remaining tail,
    // or the whole text where SSE2 is absent.
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        // Bit n of found stands for byte i + n, so the lowest set bit is the earliest break.
        if (found != 0)
            return i + __builtin_ctz(unsigned(found));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n')
            return i;
    }
    return size;
}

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
    auto table = std::make_shared<LineTable>();
    const char *data = text.constData();
    const qsizetype size = text.size();
    table->reserve(size / TypicalLineLength + 2);
    // A message of a hundred megabytes has a table of ten.
    LargeBuffer::adviseHugePages(reinterpret_cast<char *>(table->data()),
                                 qsizetype(table->capacity() * sizeof(LineTable::value_type)));
    qsizetype start = 0;
    while (start < size) {
        table->push_back(start);
        const qsizetype end = nextLineBreak(data, size, start);
        // Testing end + 1 < size first keeps a CR as the last byte from reading past the text.
        const bool crLf = end + 1 < size && data[end] == '\r' && data[end + 1] == '\n';
        // Without a break end equals size, and qMin keeps start from passing it. "a\r\nb" gives
        // the starts 0 and 3, then the closing entry 4; a break at the very end adds no empty
        // line.
        start = qMin(size, end + (crLf ? 2 : 1));
    }
    table->push_back(size);
    lines.m_count = qsizetype(table->size()) - 1;
    lines.m_table = std::move(table);
    return lines;
}

MimeLines MimeLines::mid(qsizetype from, qsizetype count) const
{
    from = qBound<qsizetype>(0, from, m_count);
    count = count < 0 ? m_count - from : qMin(count, m_count - from);
    // The copy also keeps m_holdsLineBreak, so a slice may report a line break that lies in a line
    // outside it.
    MimeLines part = *this;
    part.m_first = m_first + from;
    part.m_count = count;
    return part;
}

MimeLines MimeLines::without(const QList<Range> &ranges) const
{
    MimeLines kept;
    qsizetype next = 0;
    for (const Range &range : ranges) {
        // A range that began before next would make this count negative, which mid takes as "to
        // the end"; hence the ranges must be sorted and apart. Adjacent ranges give a count of 0
        // and append nothing.
        kept.append(mid(next, range.from - next));
        next = range.from + range.count;
    }
    kept.append(mid(next));
    return kept;
}

MimeLines MimeLines::compacted() const
{
    MimeLines copy;
    // The new list has no table yet, so makeAppendable starts a fresh one for it instead of
    // calling compacted again.
    copy.append(*this);
    return copy;
}

void MimeLines::makeAppendable()
{
    if (!m_table) {
        m_buffer.clear();
        m_table = std::make_shared<LineTable>(1, 0);
        m_first = 0;
        return;
    }
    // Appending in place needs sole ownership and a window that reaches the end of both table and
    // buffer. The last line must also end in CR LF: after "a\nb", new bytes would follow the "b"
    // directly and bytesAsWritten would run the two lines together.
    const bool ownsAll = m_buffer.isDetached() && m_table.use_count() == 1 && m_first == 0
                         && m_count + 1 == qsizetype(m_table->size()) && m_table->back() == m_buffer.size()
                         && (m_count == 0 || breakLength(m_count - 1) == 2);
    if (!ownsAll)
        *this = compacted();
}

void MimeLines::append(QByteArrayView text)
{
    makeAppendable();
    m_buffer.append(text.data(), text.size());
    m_buffer.append("\r\n", 2);
    m_table->push_back(m_buffer.size());
    ++m_count;
    // Such a line stays one entry here, but joining the list and splitting the text again would
    // make several lines of it.
    m_holdsLineBreak = m_holdsLineBreak || holdsCrOrLf(text);
}

void MimeLines::append(const MimeLines &lines)
{
    if (lines.isEmpty())
        return;
    if (&lines == this) {
        // The copy shares the old buffer and table, which forces makeAppendable to give this list
        // new ones; the loop then reads storage that is not being written.
        const MimeLines copy = lines;
        append(copy);
        return;
    }
    makeAppendable();
    qsizetype bytes = 0;
    for (QByteArrayView text : lines)
        bytes += text.size() + 2;
    // Room for all of them at once, growing as appending one by one would,
    // so that many small appends stay linear.
    if (const qsizetype needed = m_buffer.size() + bytes; needed > m_buffer.capacity())
        m_buffer.reserve(qMax(needed, 2 * m_buffer.capacity()));
    if (const size_t needed = m_table->size() + size_t(lines.size()); needed > m_table->capacity())
        m_table->reserve(qMax(needed, 2 * m_table->capacity()));
    for (QByteArrayView text : lines) {
        m_buffer.append(text.data(), text.size());
        m_buffer.append("\r\n", 2);
        m_table->push_back(m_buffer.size());
    }
    m_count += lines.size();
    m_holdsLineBreak = m_holdsLineBreak || lines.m_holdsLineBreak;
}

void MimeLines::removeFirst(qsizetype count)
{
    count = qBound<qsizetype>(0, count, m_count);
    // The bytes stay in the buffer. With m_first above 0, the lines left are copied at the next
    // append.
    m_first += count;
    m_count -= count;
}

void MimeLines::clear()
{
    *this = MimeLines();
}

qsizetype MimeLines::breakLength(qsizetype index) const
{
    const qsizetype begin = start(index);
    const qsizetype next = start(index + 1);
    const char *data = m_buffer.constData();
    // The length test comes first because a text that starts with a lone LF has no byte before it
    // to look at.
    if (next - begin >= 2 && data[next - 2] == '\r' && data[next - 1] == '\n')
        return 2;
    return (next > begin && (data[next - 1] == '\r' || data[next - 1] == '\n')) ? 1 : 0;
}

MimeLines::Bytes MimeLines::bytesAsWritten() const
{
    // An empty list may have no table, and it has no last line whose break could be measured.
    if (isEmpty())
        return {};
    const qsizetype begin = start(0);
    const qsizetype end = start(m_count) - breakLength(m_count - 1);
    // While the holder lives the buffer counts as shared, so a later append to the list moves to a
    // new buffer and leaves the view intact.
    return {m_buffer, QByteArrayView(m_buffer.constData() + begin, end - begin)};
}

bool operator==(const MimeLines &a, const MimeLines &b)
{
    if (a.size() != b.size())
        return false;
    // Only the text of the lines counts, not their breaks: "a\nb" equals "a\r\nb".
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
    // Measured first so that the text is allocated once; "a\nb" needs 6 bytes, as the last line
    // gets a CR LF too.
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
