#pragma once

#include "RichTextDocument.h"

#include <QImage>
#include <QList>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QtGlobal>

#include <vector>

class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

// The text editor's way between a text object's document (RichTextDocument,
// read from and written to the stored rich text) and the QTextDocument the
// editing box shows.  Whatever the stored dialect holds comes back from the
// box unchanged unless the user changed it:
//
// - a paragraph is a block, with its alignment and, as the block's character
//   format, the look of its paragraph mark; a document whose last paragraph
//   ends with a mark has an empty block after it, and an empty last block
//   reads back as no paragraph;
// - a line break inside a paragraph is the line separator U+2028;
// - a character's font, size, colour (none: the automatic colour), bold,
//   italic, underline, raise and drop are Qt's own character properties, a
//   link's underline is a dashed underline marked LinkUnderlineProperty, and
//   the link's id is LinkIdProperty;
// - pictures and embedded objects are inline images showing what they show
//   in the page (a small placeholder when they cannot be drawn); each keeps
//   its stored group, which it writes back as it was read.  The images are
//   resources of the document under names of the bridge's own, so nothing is
//   ever loaded from a file or an address.
class TextDocumentBridge
{
public:
    static constexpr int LinkIdProperty = QTextFormat::UserProperty + 1;
    static constexpr int LinkUnderlineProperty = QTextFormat::UserProperty + 2;
    // The position of an image's picture or object among those the bridge
    // keeps.
    static constexpr int PictureProperty = QTextFormat::UserProperty + 3;
    static constexpr int ObjectProperty = QTextFormat::UserProperty + 4;

    // A run of characters [start, end) in document positions.
    struct Run
    {
        int start = 0;
        int end = 0;

        bool operator==(const Run &) const = default;
    };

    explicit TextDocumentBridge(QTextDocument &document);
    TextDocumentBridge(const TextDocumentBridge &) = delete;
    TextDocumentBridge &operator=(const TextDocumentBridge &) = delete;

    QTextDocument &document() const { return m_document; }

    // Replaces the whole content by text.
    void load(const RichTextDocument &text);
    // The whole content.
    [[nodiscard]] RichTextDocument read() const;
    // The characters between two positions; a paragraph whose mark lies in
    // between is ended, the last one is not.
    [[nodiscard]] RichTextDocument read(int from, int to) const;

    // How inserted paragraphs are aligned: as they were (the first only
    // when it lands in an empty paragraph), or like the paragraph they are
    // inserted into.
    enum class Alignment { Kept, Surrounding };
    // Puts text at the cursor in place of its selection; the cursor ends
    // after it.  The first paragraph joins the one at the cursor.
    void insert(QTextCursor &cursor, const RichTextDocument &text, Alignment alignment);

    // A character's look in the box and back.  format() takes what a format
    // leaves open (typed into an empty box) from the document's default font.
    [[nodiscard]] static QTextCharFormat charFormat(const RichTextFormat &format);
    [[nodiscard]] RichTextFormat format(const QTextCharFormat &format) const;
    [[nodiscard]] static Qt::Alignment qtAlignment(RichTextAlignment alignment);
    [[nodiscard]] static RichTextAlignment alignmentOf(const QTextBlockFormat &format);

    // The runs of characters that carry the link id, in order; a run goes on
    // across a paragraph mark when the next paragraph starts with the link.
    [[nodiscard]] QList<Run> linkRuns(qint16 id) const;

    // The look that typing at caret (nothing selected) gives: the caret's
    // own, but a link goes on only where the character after the caret
    // carries it too (across a paragraph mark as linkRuns counts it), so
    // that what is typed or pasted at a link's end, or in the paragraph an
    // Enter there began, stays out of the link.
    [[nodiscard]] static QTextCharFormat typingFormat(const QTextCursor &caret);
    // format without a link, ours or another program's, and without the
    // underline a link of ours gives.
    [[nodiscard]] static QTextCharFormat withoutLink(QTextCharFormat format);

    // The picture an image stands for; a placeholder when it cannot be drawn.
    [[nodiscard]] static QImage pictureImage(const RichTextPicture &picture, QSize *shown);
    [[nodiscard]] static QImage objectImage(const RichTextObject &object, QSize *shown);

private:
    void insertItems(QTextCursor &cursor, const std::vector<RichTextItem> &items);
    QTextImageFormat imageFormat(const RichTextItem &item);
    void appendCharacters(RichTextParagraph &paragraph, const QString &characters, const QTextCharFormat &format) const;

    QTextDocument &m_document;
    std::vector<RichTextPicture> m_pictures;
    std::vector<RichTextObject> m_objects;
    int m_resourceCount = 0;
};
