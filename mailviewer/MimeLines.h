#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>

// A list of lines without their line ends, as the mail decoder works on them.
//
// The lines are views into one buffer that copies of the list and the lists
// taken from it share, so that splitting a message of many megabytes into
// lines, and its body into parts, copies no bytes.  Lines split from a text
// remember the line break that followed each of them (CR LF, LF or a lone
// CR), so the bytes of a part come back exactly as they were written; a line
// appended to a list is copied into the list's own buffer, followed by CR LF.
//
// The text of a list is its lines joined, each followed by CR LF; a text is
// split into lines at CR LF, CR or LF.
class MimeLines
{
public:
    MimeLines() = default;
    MimeLines(std::initializer_list<QByteArrayView> lines);

    // The lines of text; they share text's bytes.
    static MimeLines fromText(const QByteArray &text);

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // A view that stays valid while this list or a list sharing its buffer lives.
    QByteArrayView operator[](qsizetype index) const { return view(m_lines[index]); }
    QByteArrayView first() const { return view(m_lines.first()); }
    QByteArrayView last() const { return view(m_lines.last()); }

    // The count lines from index from (to the end when count is -1); no
    // bytes are copied.
    [[nodiscard]] MimeLines mid(qsizetype from, qsizetype count = -1) const;
    // The lines outside the ranges, which are sorted and do not overlap; no
    // bytes are copied.
    struct Range
    {
        qsizetype from = 0;
        qsizetype count = 0;
    };
    [[nodiscard]] MimeLines without(const QList<Range> &ranges) const;
    // The same lines in a buffer that holds nothing else, so that keeping
    // the list does not keep a larger text alive.
    [[nodiscard]] MimeLines compacted() const;

    void append(QByteArrayView line);
    void append(const MimeLines &lines);
    MimeLines &operator+=(const MimeLines &lines)
    {
        append(lines);
        return *this;
    }
    void removeFirst(qsizetype count);
    void clear();

    // True when a line was appended that holds a CR or an LF itself.
    bool holdsLineBreak() const { return m_holdsLineBreak; }

    // The lines with the line breaks they were written with, less the break
    // of the last line (which, in a multipart body, belongs to the delimiter
    // that follows).  Holder keeps the bytes of view alive; the lines of one
    // part lie one after the other in the buffer and come back without a copy.
    struct Bytes
    {
        QByteArray holder;
        QByteArrayView view;
    };
    [[nodiscard]] Bytes bytesAsWritten() const;

    class const_iterator
    {
    public:
        using value_type = QByteArrayView;
        using difference_type = qsizetype;
        using iterator_category = std::forward_iterator_tag;
        using pointer = void;
        using reference = QByteArrayView;
        const_iterator(const MimeLines *lines, qsizetype index)
            : m_list(lines)
            , m_index(index)
        {
        }
        QByteArrayView operator*() const { return (*m_list)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        const MimeLines *m_list;
        qsizetype m_index;
    };
    using iterator = const_iterator;
    using value_type = QByteArrayView;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const MimeLines &a, const MimeLines &b);

private:
    struct Line
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    QByteArrayView view(const Line &line) const { return {m_buffer.constData() + line.start, line.length}; }
    // The length of the line break that follows line in the buffer: 2, 1 or 0
    // (the end of the buffer).
    qsizetype breakLength(const Line &line) const;
    bool followEachOther() const;

    QByteArray m_buffer;
    QList<Line> m_lines;
    bool m_holdsLineBreak = false;
};

MimeLines SplitLines(const QByteArray &text);
QByteArray JoinLines(const MimeLines &lines);
