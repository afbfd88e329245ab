#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// A list of lines without their line ends, as the mail decoder works on them.
//
// The lines are views into one buffer that copies of the list and the lists
// taken from it share, and so is the table of where each line lies: splitting
// a message of many megabytes into lines, and its body into parts, copies
// neither bytes nor lines.  Lines split from a text
// remember the line break that followed each of them (CR LF, LF or a lone
// CR), so the bytes of a part come back exactly as they were written.  A
// line appended to a list is copied into the list's own buffer, followed by
// CR LF; a list that shares its buffer first copies its lines there, each
// followed by CR LF.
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

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // A view that stays valid while this list or a list sharing its buffer lives.
    QByteArrayView operator[](qsizetype index) const { return view(index); }
    QByteArrayView first() const { return view(0); }
    QByteArrayView last() const { return view(m_count - 1); }

    // The count lines from index from (to the end when count is -1); no
    // bytes are copied.
    [[nodiscard]] MimeLines mid(qsizetype from, qsizetype count = -1) const;
    // The lines outside the ranges, which are sorted and do not overlap.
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
    // that follows).  Holder keeps the bytes of view alive: the lines of a
    // list lie one after the other in the buffer and come back without a copy.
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
    // Where each line starts in the buffer, and after the last line where
    // the next would start: a line runs to the next start, less the line
    // break found there.  Lines hold no CR or LF of their own, so the break
    // is told by the bytes; an appended line is always followed by CR LF.
    using LineTable = std::vector<qsizetype>;

    qsizetype start(qsizetype index) const { return (*m_table)[m_first + index]; }
    // The length of the line break that ends line index: 2, 1, or 0 for a
    // last line that the text ends without one.
    qsizetype breakLength(qsizetype index) const;
    QByteArrayView view(qsizetype index) const
    {
        const qsizetype begin = start(index);
        return {m_buffer.constData() + begin, start(index + 1) - begin - breakLength(index)};
    }
    // Makes this list the only user of its buffer and table, which end with
    // its lines, so that lines can be appended.
    void makeAppendable();

    QByteArray m_buffer;
    // Entries m_first to m_first + m_count of the table are this list's.
    std::shared_ptr<LineTable> m_table;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
    bool m_holdsLineBreak = false;
};

MimeLines SplitLines(const QByteArray &text);
QByteArray JoinLines(const MimeLines &lines);
