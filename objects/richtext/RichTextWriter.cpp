/*
 * Turns a document into rich text by writing only what changes from one piece to the next. A first
 * walk gathers fonts and colours, because the tables stand ahead of the text and the words refer
 * to their entries by position. A second walk compares the formatting each item or paragraph mark
 * wants with the formatting a reader would hold at that point. Both walks have to visit the same
 * formats, or a number would point past its table. Between items, two things are carried along:
 * the hyperlink group still open and whether the last control word still needs its blank.
 */
#include "RichTextWriter.h"

#include "Cp1252.h"
#include "StringRoutines.h"

#include <algorithm>
#include <vector>

namespace {

// The raise and drop of superscript and subscript, in the editor's numbers.
constexpr int OffsetAmount = 10;
// Counted in digits, two to a byte, so a full line holds 64 bytes of picture data.
constexpr int HexLineLength = 128;
constexpr int FirstNonAscii = 0x80;
constexpr int SignedWordLimit = 32767;

// Serves one document and one run: run() starts m_out and m_current afresh, but not
// m_pendingBlank. The document is held by reference and must outlive the writer.
class Writer
{
public:
    explicit Writer(const RichTextDocument &document)
        : m_document(document)
    {
        collectTables();
    }

    QString run()
    {
        m_out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl") + CRLF;
        for (int i = 0; i < int(m_fonts.size()); ++i) {
            m_out += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(cleanFontName(m_fonts[size_t(i)])) + CRLF;
        }
        m_out += QStringLiteral("}") + CRLF + QStringLiteral("{\\colortbl");
        // An entry without a colour writes its semicolon alone and still takes up a number: red
        // and then automatic give "\red255\green0\blue0;;", numbers 0 and 1.
        for (const std::optional<Colour> &colour : m_colours) {
            if (colour)
                m_out += QStringLiteral("\\red%1\\green%2\\blue%3")
                             .arg(RedOf(*colour))
                             .arg(GreenOf(*colour))
                             .arg(BlueOf(*colour));
            m_out += QLatin1Char(';');
        }
        m_out += QStringLiteral("}") + CRLF + QStringLiteral("\\pard\\plain ");
        // Has to match what a reader holds after "\plain"; otherwise the first changeTo() would
        // leave out words that are needed. The blank after "\plain" is already written, so none is
        // pending.
        m_current = plainFormat();
        RichTextAlignment alignment = RichTextAlignment::Left;
        for (const RichTextParagraph &paragraph : m_document.paragraphs) {
            if (paragraph.alignment != alignment) {
                alignment = paragraph.alignment;
                m_out += alignmentWord(alignment);
                m_pendingBlank = true;
            }
            for (const RichTextItem &item : paragraph.items)
                writeItem(item);
            // Closed before the mark's formatting is written, which would otherwise be lost at the
            // group's closing brace. A link running over two paragraphs therefore becomes two
            // fields.
            closeField();
            changeTo(paragraph.markFormat);
            if (paragraph.ended) {
                m_out += QStringLiteral("\\par") + CRLF;
                // The line end has already ended "\par"; a blank here would show as text at the
                // start of the next paragraph.
                m_pendingBlank = false;
            }
        }
        m_out += QLatin1Char('}');
        return m_out;
    }

private:
    // Numbers fonts and colours in the order of their first use. Paragraph marks count as use,
    // because run() hands their formats to changeTo() too.
    void collectTables()
    {
        // The automatic colour is only noted during the walk and appended afterwards, so entry 0,
        // which "\plain" takes, is a real colour whenever the document uses one.
        bool automatic = false;
        auto note = [&](const RichTextFormat &format) {
            if (std::find(m_fonts.begin(), m_fonts.end(), format.fontName) == m_fonts.end())
                m_fonts.push_back(format.fontName);
            if (!format.colour)
                automatic = true;
            else if (std::find(m_colours.begin(), m_colours.end(), format.colour) == m_colours.end())
                m_colours.push_back(format.colour);
        };
        for (const RichTextParagraph &paragraph : m_document.paragraphs) {
            for (const RichTextItem &item : paragraph.items)
                note(item.format);
            note(paragraph.markFormat);
        }
        // Only a document without paragraphs arrives here with no font. plainFormat() calls
        // front() on both tables, so each needs an entry.
        if (m_fonts.empty())
            m_fonts.push_back(RichTextFormat::DefaultFontName);
        if (automatic || m_colours.empty())
            m_colours.push_back(std::nullopt);
    }

    // What the reader takes after "\plain": the first font, the size of a
    // text that names none and the first colour.
    RichTextFormat plainFormat() const
    {
        RichTextFormat format;
        format.halfPoints = RichTextFormat::StoredDefaultHalfPoints;
        format.fontName = m_fonts.front();
        format.colour = m_colours.front();
        return format;
    }

    static QString cleanFontName(QString name)
    {
        // These characters would end the table entry or open a group or word. They go before
        // escapedText() runs, because that adds backslashes of its own: "Café;" becomes "Caf\'e9".
        name.remove(QLatin1Char(';'));
        name.remove(QLatin1Char('{'));
        name.remove(QLatin1Char('}'));
        name.remove(QLatin1Char('\\'));
        return escapedText(name);
    }

    static QString alignmentWord(RichTextAlignment alignment)
    {
        switch (alignment) {
        case RichTextAlignment::Center:
            return QStringLiteral("\\qc");
        case RichTextAlignment::Right:
            return QStringLiteral("\\qr");
        case RichTextAlignment::Justify:
            return QStringLiteral("\\qj");
        case RichTextAlignment::Left:
            break;
        }
        return QStringLiteral("\\ql");
    }

    // A name not in the table would give the table's size, a number without an entry.
    // collectTables() has noted every format that reaches changeTo(), so the search succeeds.
    int fontNumber(const QString &name) const
    {
        return int(std::find(m_fonts.begin(), m_fonts.end(), name) - m_fonts.begin());
    }

    int colourNumber(const std::optional<Colour> &colour) const
    {
        return int(std::find(m_colours.begin(), m_colours.end(), colour) - m_colours.begin());
    }

    void word(const QString &text)
    {
        m_out += text;
        m_pendingBlank = true;
    }

    // The words that turn the current formatting into target.
    void changeTo(const RichTextFormat &target)
    {
        // A reference, so the assignment at the end updates m_current. It copies the hyperlink as
        // well, which is not compared here because writeItem() handles it with groups.
        RichTextFormat &c = m_current;
        if (c.fontName != target.fontName)
            word(QStringLiteral("\\f%1").arg(fontNumber(target.fontName)));
        if (c.halfPoints != target.halfPoints)
            word(QStringLiteral("\\fs%1").arg(target.halfPoints));
        if (c.colour != target.colour)
            word(QStringLiteral("\\cf%1").arg(colourNumber(target.colour)));
        if (c.bold != target.bold)
            word(target.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
        if (c.italic != target.italic)
            word(target.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0"));
        if (c.offset != target.offset) {
            if (c.offset == RichTextOffset::Superscript)
                word(QStringLiteral("\\up0"));
            else if (c.offset == RichTextOffset::Subscript)
                word(QStringLiteral("\\dn0"));
            if (target.offset == RichTextOffset::Superscript)
                word(QStringLiteral("\\up%1").arg(OffsetAmount));
            else if (target.offset == RichTextOffset::Subscript)
                word(QStringLiteral("\\dn%1").arg(OffsetAmount));
        }
        // A link opens with its mark and then its underline, and closes the
        // other way round.
        const bool underlineChanges = c.underline != target.underline;
        if (underlineChanges && target.underline == RichTextUnderline::None)
            word(QStringLiteral("\\ATXul0"));
        if (c.linkId != target.linkId) {
            blank();
            word(QStringLiteral("\\ATXht%1").arg(target.linkId));
        }
        if (underlineChanges && target.underline == RichTextUnderline::Single)
            word(QStringLiteral("\\ATXul"));
        else if (underlineChanges && target.underline == RichTextUnderline::Link)
            word(QStringLiteral("\\ATXul%1").arg(LinkUnderlineCode));
        c = target;
    }

    // Ends the last word with its blank.
    void blank()
    {
        // Without the blank, the text "12" after "\b" would be read as the word "\b12". Clearing
        // the flag keeps a second call from adding a blank that would show.
        if (m_pendingBlank)
            m_out += QLatin1Char(' ');
        m_pendingBlank = false;
    }

    // A run of text showing a hyperlink is the result of a field:
    // {\field{\*\fldinst HYPERLINK "ADDRESS"}{\fldrslt ...}}.  The field's
    // groups keep the formatting inside to themselves.
    void openField(const QString &address)
    {
        m_out += QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"");
        QString quoted = address;
        // Backslashes are doubled for the field instruction and again by writeText() for the rich
        // text, so one in the address comes out as four. A quote would end the address early and
        // becomes "%22".
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("%22"));
        writeText(quoted);
        m_out += QStringLiteral("\"}{\\fldrslt ");
        m_pendingBlank = false;
        // Saved before any formatting word goes into the result group; closeField() returns to it,
        // as the reader does at the closing braces.
        m_beforeField = m_current;
        m_field = address;
    }

    void closeField()
    {
        if (m_field.isEmpty())
            return;
        m_out += QStringLiteral("}}");
        m_pendingBlank = false;
        m_current = m_beforeField;
        m_field.clear();
    }

    void writeItem(const RichTextItem &item)
    {
        // Neighbouring items with the same address share one field. The switch comes before
        // changeTo(), so the item's formatting words land inside the new group.
        if (item.format.hyperlink != m_field) {
            closeField();
            if (!item.format.hyperlink.isEmpty())
                openField(item.format.hyperlink);
        }
        changeTo(item.format);
        switch (item.kind) {
        case RichTextItem::Kind::Text:
            blank();
            writeText(item.text);
            break;
        case RichTextItem::Kind::LineBreak:
            m_out += QStringLiteral("\\line");
            m_pendingBlank = true;
            break;
        case RichTextItem::Kind::Picture:
            // Stored text wins over the other fields: a change to the picture's size or data shows
            // only when rtf is empty.
            if (item.picture)
                m_out += item.picture->rtf.isEmpty() ? pictureGroup(*item.picture) : item.picture->rtf;
            m_pendingBlank = false;
            break;
        case RichTextItem::Kind::Object:
            if (item.object)
                m_out += item.object->rtf.isEmpty() ? objectGroup(*item.object) : item.object->rtf;
            m_pendingBlank = false;
            break;
        }
    }

    void writeText(const QString &text)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                m_out += QLatin1Char('\\');
                m_out += c;
            } else if (u == '\t') {
                m_out += QStringLiteral("\\tab ");
            } else if (u == NoBreakSpace) {
                // Tested ahead of the code page, which would otherwise turn this character into a
                // "\'hh".
                m_out += QStringLiteral("\\~");
            } else if (u < 0x20) {
                continue;
            } else if (u < FirstNonAscii) {
                m_out += c;
            } else if (const int byte = Cp1252::fromUnicode(u); byte >= 0) {
                // Padded to two digits, because the tokenizer takes exactly two after "\'".
                m_out += QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
            } else {
                const int code = u > SignedWordLimit ? int(u) - UnicodeRange : int(u);
                m_out += QStringLiteral("\\u%1?").arg(code);
            }
        }
    }

    static QString escapedText(const QString &text)
    {
        QString out;
        for (const QChar c : text) {
            const int byte = Cp1252::fromUnicode(c.unicode());
            if (c.unicode() >= FirstNonAscii && byte >= 0)
                out += QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
            else if (c.unicode() >= 0x20 && c.unicode() < FirstNonAscii)
                out += c;
        }
        return out;
    }

    static QString pictureGroup(const RichTextPicture &picture)
    {
        using Format = RichTextPicture::Format;
        QString group = QStringLiteral("{\\pict");
        switch (picture.format) {
        case Format::Png:
            group += QStringLiteral("\\pngblip");
            break;
        case Format::Jpeg:
            group += QStringLiteral("\\jpegblip");
            break;
        case Format::Dib:
            group += QStringLiteral("\\dibitmap0");
            break;
        case Format::Bitmap:
            group += QStringLiteral("\\wbitmap0\\wbmbitspixel%1\\wbmwidthbytes%2")
                         .arg(picture.bitsPerPixel)
                         .arg(picture.widthBytes);
            break;
        case Format::Metafile:
            group += QStringLiteral("\\wmetafile8");
            break;
        case Format::Unknown:
            break;
        }
        group += QStringLiteral("\\picw%1\\pich%2").arg(picture.sourceWidth).arg(picture.sourceHeight);
        // Goal size, scale and wanted size are written only when they say something: a scale of
        // 100 by 100 or sizes of zero add no words.
        if (picture.goalWidth > 0 || picture.goalHeight > 0)
            group += QStringLiteral("\\picwgoal%1\\pichgoal%2").arg(picture.goalWidth).arg(picture.goalHeight);
        if (picture.scaleX != 100 || picture.scaleY != 100)
            group += QStringLiteral("\\picscalex%1\\picscaley%2").arg(picture.scaleX).arg(picture.scaleY);
        if (picture.wantedWidth > 0 || picture.wantedHeight > 0)
            group += QStringLiteral("\\atxwidth%1\\atxheight%2").arg(picture.wantedWidth).arg(picture.wantedHeight);
        const QString hex = QString::fromLatin1(picture.data.toHex());
        // Each piece starts with a line end, which also keeps the first digits from being read as
        // part of the last word's number. 200 bytes make 400 digits: three lines of 128 and one of
        // 16.
        for (qsizetype at = 0; at < hex.size(); at += HexLineLength)
            group += CRLF + hex.mid(at, HexLineLength);
        group += QLatin1Char('}');
        return group;
    }

    static QString objectGroup(const RichTextObject &object)
    {
        // The arg() calls bind to the last literal only, so a "%1" inside the class name stays
        // untouched.
        QString group = QStringLiteral("{\\object{\\*\\objclass ") + escapedText(object.objectClass)
                        + QStringLiteral("}\\objw%1\\objh%2").arg(object.width).arg(object.height);
        if (object.result)
            group += QStringLiteral("{\\result ")
                     + (object.result->rtf.isEmpty() ? pictureGroup(*object.result) : object.result->rtf)
                     + QLatin1Char('}');
        group += QLatin1Char('}');
        return group;
    }

    const RichTextDocument &m_document;
    // An entry's position is its number in the written table, so the order must not change once
    // run() has started.
    std::vector<QString> m_fonts;
    std::vector<std::optional<Colour>> m_colours;
    // The formatting a reader would hold at the end of m_out.
    RichTextFormat m_current;
    // The hyperlink field open ("" for none) and the formatting before it.
    QString m_field;
    RichTextFormat m_beforeField;
    QString m_out;
    // Set when m_out ends in a control word that following text could run into.
    bool m_pendingBlank = false;
};

} // namespace

namespace RichTextWriter {

QString write(const RichTextDocument &document)
{
    return Writer(document).run();
}

} // namespace RichTextWriter
