#pragma once

#include "RichTextDocument.h"
#include "TypedFragment.h"
#include "TypedPiece.h"

#include <QString>

#include <optional>
#include <vector>

// Cuts a text that keeps its typed markup into the pieces it is written
// of, where the places of the typed text (TypedFragment, read from the
// same text) start and end, wherever a change of format or a line of the
// editor falls inside them: a tag typed over two lines is one tag, its
// line's end a blank in it.  Leaves out the tags the fragment leaves out,
// writes in the end tags it adds, and ends with the end tags of what the
// text leaves open.  The text of a script or a style sheet is no markup
// and keeps its lines.
class TypedPieceCutter
{
public:
    [[nodiscard]] static TypedPieces cut(const RichTextDocument &document, const TypedFragment &fragment);

private:
    using Segment = TypedFragment::Segment;
    using Kind = TypedPiece::Kind;

    TypedPieceCutter(const RichTextDocument &document, const TypedFragment &fragment);

    void takeParagraph(const RichTextParagraph &paragraph);
    // One typed character; a line's end (item none) is a line feed.
    void takeCharacter(QChar c, const RichTextItem *item, const RichTextParagraph &paragraph);
    void takeText(QChar c, bool foreign, const RichTextItem *item, const RichTextParagraph &paragraph);
    void takeTagCharacter(QChar c, const Segment &tag, const RichTextItem *item, const RichTextParagraph &paragraph);
    void takeShown(QChar c, bool raw, const RichTextItem *item, const RichTextParagraph &paragraph);
    // Passes the places that end before the character at `at`, writing in
    // the end tags the fragment adds there; the place the character
    // belongs to, if any.
    const Segment *passTo(qsizetype at);
    void closeWhatStaysOpen();
    // The piece of that kind under way at the end, or a new one.
    TypedPiece &pieceFor(Kind kind, const RichTextItem *item, const RichTextParagraph &paragraph);
    // A character as written: a "<" that the parser read as text where a
    // browser would read a tag, as a character.
    void write(QString &to, QChar c);
    // Markup shown as typed: "<" and "&" as characters.
    static void show(QString &to, QChar c);

    const RichTextDocument &m_document;
    const TypedFragment &m_fragment;
    const std::vector<Segment> &m_segments;
    size_t m_segment = 0;
    // The place in the typed text of the character under way.
    qsizetype m_at = 0;
    std::optional<TypedPiece> m_tag; // the tag under way
    const RichTextItem *m_lastText = nullptr;
    const RichTextParagraph *m_lastParagraph = nullptr;
    TypedPieces m_cut;
};
