#include "TypedPieceCutter.h"

TypedPieces TypedPieceCutter::cut(const RichTextDocument &document, const TypedFragment &fragment)
{
    TypedPieceCutter cutter(document, fragment);
    for (const RichTextParagraph &paragraph : document.paragraphs)
        cutter.takeParagraph(paragraph);
    cutter.passTo(cutter.m_at);
    cutter.closeWhatStaysOpen();
    return std::move(cutter.m_cut);
}

TypedPieceCutter::TypedPieceCutter(const RichTextDocument &document, const TypedFragment &fragment)
    : m_document(document)
    , m_fragment(fragment)
    , m_segments(fragment.segments())
{
}

void TypedPieceCutter::takeParagraph(const RichTextParagraph &paragraph)
{
    for (const RichTextItem &item : paragraph.items) {
        switch (item.kind) {
        case RichTextItem::Kind::Text:
            m_lastText = &item;
            m_lastParagraph = &paragraph;
            for (const QChar c : item.text)
                takeCharacter(c, &item, paragraph);
            break;
        case RichTextItem::Kind::LineBreak:
            m_cut.pieces.push_back({Kind::LineBreak, {}, &item, &paragraph, nullptr, {}, {}});
            break;
        case RichTextItem::Kind::Picture:
            m_cut.pieces.push_back({Kind::Picture, {}, &item, &paragraph, nullptr, {}, {}});
            break;
        case RichTextItem::Kind::Object:
            m_cut.pieces.push_back({Kind::Object, {}, &item, &paragraph, nullptr, {}, {}});
            break;
        }
    }
    if (paragraph.ended)
        takeCharacter(QLatin1Char('\n'), nullptr, paragraph);
}

void TypedPieceCutter::takeCharacter(QChar c, const RichTextItem *item, const RichTextParagraph &paragraph)
{
    const Segment *in = passTo(m_at);
    const Segment::Kind kind = in ? in->kind : Segment::Kind::Text;
    // The text of a picture or a formula stands in it, out of lines and
    // paragraphs, as its tags do (silent ones).
    const bool foreign = in && in->foreign;
    m_cut.mended = m_cut.mended || foreign || (kind != Segment::Kind::Text && kind != Segment::Kind::Markup);
    switch (kind) {
    case Segment::Kind::Text:
        takeText(c, foreign, item, paragraph);
        break;
    case Segment::Kind::Markup:
        takeTagCharacter(c, *in, item, paragraph);
        break;
    case Segment::Kind::LeftOut:
        break;
    case Segment::Kind::RawText:
        write(pieceFor(Kind::Raw, item, paragraph).text, c);
        break;
    case Segment::Kind::ShownRawText:
    case Segment::Kind::ShownMarkup:
        takeShown(c, kind == Segment::Kind::ShownRawText || foreign, item, paragraph);
        break;
    }
    ++m_at;
}

void TypedPieceCutter::takeText(QChar c, bool foreign, const RichTextItem *item, const RichTextParagraph &paragraph)
{
    if (foreign) {
        write(pieceFor(Kind::Raw, item, paragraph).text, c);
    } else if (!item) {
        const RichTextParagraph *following =
            &paragraph == &m_document.paragraphs.back() ? nullptr : &paragraph + 1;
        m_cut.pieces.push_back({Kind::Mark, {}, nullptr, &paragraph, following, {}, {}});
    } else {
        write(pieceFor(Kind::Text, item, paragraph).text, c);
    }
}

void TypedPieceCutter::takeTagCharacter(QChar c, const Segment &tag, const RichTextItem *item,
                                        const RichTextParagraph &paragraph)
{
    if (!m_tag)
        m_tag = TypedPiece{Kind::Tag, {}, item, &paragraph, nullptr, tag.tagKind, tag.after};
    // A line's end in a tag is a blank: a "<br>" would end a tag read as a
    // comment ("</" and a blank).
    if (!item) {
        m_tag->text += QLatin1Char(' ');
        m_cut.mended = true;
    } else {
        write(m_tag->text, c);
    }
    if (m_at + 1 < tag.end)
        return;
    if (!tag.written.isEmpty()) {
        m_tag->text = tag.written;
        m_tag->text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    m_cut.pieces.push_back(std::move(*m_tag));
    m_tag.reset();
}

void TypedPieceCutter::takeShown(QChar c, bool raw, const RichTextItem *item, const RichTextParagraph &paragraph)
{
    if (raw)
        show(pieceFor(Kind::Raw, item, paragraph).text, c);
    else if (!item)
        pieceFor(Kind::Text, m_lastText, paragraph).text += QLatin1Char(' ');
    else
        show(pieceFor(Kind::Text, item, paragraph).text, c);
}

const TypedPieceCutter::Segment *TypedPieceCutter::passTo(qsizetype at)
{
    for (; m_segment < m_segments.size() && m_segments[m_segment].end <= at; ++m_segment) {
        const Segment &passed = m_segments[m_segment];
        if (passed.start == passed.end && passed.start == at) {
            m_cut.mended = true;
            m_cut.pieces.push_back({Kind::Tag, passed.written, m_lastText, m_lastParagraph, nullptr, passed.tagKind,
                                    passed.after});
        }
    }
    if (m_segment == m_segments.size())
        return nullptr;
    const Segment &next = m_segments[m_segment];
    return next.start <= at ? &next : nullptr;
}

void TypedPieceCutter::closeWhatStaysOpen()
{
    for (const TypedFragment::Closing &closing : m_fragment.closings()) {
        m_cut.pieces.push_back(
            {Kind::Tag, closing.text, m_lastText, m_lastParagraph, nullptr, closing.tagKind, closing.after});
        m_cut.mended = true;
    }
}

TypedPiece &TypedPieceCutter::pieceFor(Kind kind, const RichTextItem *item, const RichTextParagraph &paragraph)
{
    std::vector<TypedPiece> &pieces = m_cut.pieces;
    if (pieces.empty() || pieces.back().kind != kind || (kind == Kind::Text && pieces.back().item != item))
        pieces.push_back({kind, {}, item, &paragraph, nullptr, {}, {}});
    return pieces.back();
}

void TypedPieceCutter::write(QString &to, QChar c)
{
    if (c == QLatin1Char('<') && m_fragment.escapes(m_at)) {
        to += QLatin1String("&lt;");
        m_cut.mended = true;
    } else {
        to += c;
    }
}

void TypedPieceCutter::show(QString &to, QChar c)
{
    if (c == QLatin1Char('<'))
        to += QLatin1String("&lt;");
    else if (c == QLatin1Char('&'))
        to += QLatin1String("&amp;");
    else
        to += c;
}
