/*
 * Turns rich text documents into RTF and judges the result by reading it back, by looking for
 * fragments in it, or by comparing it with one exact string. The helpers assemble a document in
 * memory as the first round trip's input. That comparison first drops the stored picture groups
 * from what was read, while texts that start as RTF are compared as one reading against a second
 * reading of the written form.
 */
#include "RichTextWriter.h"

#include "RichTextFixtures.h"
#include "RichTextReader.h"

#include <gtest/gtest.h>

using namespace RichTextFixtures;

namespace {

RichTextItem textItem(const QString &text, const RichTextFormat &format = {})
{
    RichTextItem item;
    item.text = text;
    item.format = format;
    return item;
}

RichTextParagraph paragraph(std::vector<RichTextItem> items,
                            RichTextAlignment alignment = RichTextAlignment::Left)
{
    RichTextParagraph p;
    p.items = std::move(items);
    p.alignment = alignment;
    // The paragraph mark takes the last item's format, so a caller who wants another one sets it
    // afterwards. With no items the mark keeps its default format, and back() is not called on an
    // empty vector.
    if (!p.items.empty())
        p.markFormat = p.items.back().format;
    return p;
}

// A text as the editor makes one: fonts, sizes, colours, the automatic
// colour, every style, links, alignments, characters of every kind, line
// breaks, empty paragraphs, a picture made in the editor.
RichTextDocument editedDocument()
{
    RichTextFormat title;
    title.fontName = "Times New Roman";
    title.halfPoints = 28;
    title.colour = RGBColour(0x1F, 0x3A, 0x93);
    title.bold = true;
    RichTextFormat body;
    body.colour = RGBColour(0, 0, 0);
    body.halfPoints = 20;
    RichTextFormat link = body;
    link.linkId = 2;
    link.underline = RichTextUnderline::Link;
    RichTextFormat styled = body;
    styled.italic = true;
    styled.underline = RichTextUnderline::Single;
    styled.offset = RichTextOffset::Superscript;
    RichTextFormat automatic = body;
    // An unset colour is the automatic one, which must stay distinct from the explicit black that
    // body carries.
    automatic.colour.reset();
    automatic.offset = RichTextOffset::Subscript;
    RichTextFormat other = body;
    other.fontName = "Caf\u00E9 Sans";
    // The editor's own size, which a text that names none does not have.
    RichTextFormat small = body;
    small.halfPoints = RichTextFormat::DefaultHalfPoints;
    // Hyperlinks of a text pasted from another word processor.
    RichTextFormat hyperlink = body;
    hyperlink.hyperlink = QString::fromUtf8("http://a.it/p?x=1&y=citt\u00E0\\z");
    hyperlink.underline = RichTextUnderline::Single;
    RichTextFormat place = small;
    place.hyperlink = "#capitolo";

    RichTextItem lineBreak;
    lineBreak.kind = RichTextItem::Kind::LineBreak;
    lineBreak.format = body;
    RichTextItem picture;
    picture.kind = RichTextItem::Kind::Picture;
    picture.format = link;
    picture.picture.emplace();
    picture.picture->format = RichTextPicture::Format::Png;
    // The length is given because the bytes hold a zero: without it the array would end after four
    // bytes instead of six. Repeated 30 times, it makes 180 bytes.
    picture.picture->data = QByteArray("\x89PNG\0\x01", 6).repeated(30);
    picture.picture->sourceWidth = 40;
    picture.picture->sourceHeight = 24;
    picture.picture->wantedWidth = 20;
    picture.picture->wantedHeight = 12;

    RichTextDocument document;
    document.paragraphs.push_back(paragraph({textItem("Titolo", title)}, RichTextAlignment::Center));
    // Made by hand because paragraph() would leave the mark of an empty paragraph in the default
    // format, and here the mark itself carries body.
    RichTextParagraph empty;
    empty.markFormat = body;
    empty.alignment = RichTextAlignment::Center;
    document.paragraphs.push_back(empty);
    // Text items that touch differ in format, so a change of format marks each boundary. The
    // automatic item mixes characters RTF reserves (braces, and a backslash before a letter, which
    // unescaped would read as a control word) with a tab, letters inside and outside Windows-1252,
    // and an emoji that takes two UTF-16 units.
    document.paragraphs.push_back(paragraph(
        {textItem(" Vai ", body), textItem("qui", link), picture, textItem(": x", body), textItem("2", styled),
         textItem("a\tb {c} \\d citt\u00E0 \u20AC \u03A9 \U0001F600\u00A0e", automatic), lineBreak,
         textItem("dopo", other), textItem("sito", hyperlink), textItem("capitolo", place), textItem("piccolo", small)},
        RichTextAlignment::Justify));
    RichTextParagraph last = paragraph({textItem("fine", body)}, RichTextAlignment::Right);
    last.ended = false;
    // Bold is set on the mark alone, so the round trip fails if the mark's format is taken from
    // the text before it.
    last.markFormat.bold = true;
    document.paragraphs.push_back(last);
    return document;
}

// The document without the stored groups the reader keeps for writing back.
RichTextDocument withoutSources(RichTextDocument document)
{
    for (RichTextParagraph &p : document.paragraphs) {
        for (RichTextItem &item : p.items) {
            if (item.picture)
                item.picture->rtf.clear();
        }
    }
    return document;
}

} // namespace

TEST(RichTextWriter, ReadingBackGivesTheSameText)
{
    const RichTextDocument document = editedDocument();
    const QString rtf = RichTextWriter::write(document);
    // Only the side that was read is stripped, since the built picture never had its rtf set. The
    // checks after this one look at the RTF itself, because a mistake shared by writer and reader
    // would cancel out here.
    EXPECT_EQ(withoutSources(RichTextReader::read(rtf)), document) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\ATXht2\\ATXul1280 qui"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\ATXul0 \\ATXht0"))) << rtf.toStdString();
    // The address has one backslash, and four are expected: doubled once for the field
    // instruction, then each doubled again for RTF. The accented letter becomes a hexadecimal
    // escape.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"http://a.it/p?x=1&y=citt\\'e0\\\\\\\\z\"}{\\fldrslt ")))
        << rtf.toStdString();
}

TEST(RichTextWriter, TextsReadFromElsewhereComeBackUnchanged)
{
    QStringList texts;
    for (const QString &name : wordProcessorFixtures())
        texts << fixtureRtf(name);
    texts << withTables(QStringLiteral("\\pard\\plain \\f0\\fs20\\cf0 Hello \\b world\\b0 again\\par\r\n\\qc \\b Title"
                                       "\\b0\\par{\\object\\objemb{\\*\\objclass Equation.3}{\\result{\\pict"
                                       "\\wmetafile8 0100}}}"));
    for (const QString &rtf : texts) {
        const RichTextDocument read = RichTextReader::read(rtf);
        // Documents are compared rather than RTF strings, so the writer may spell a text
        // differently as long as it reads the same.
        EXPECT_EQ(RichTextReader::read(RichTextWriter::write(read)), read) << rtf.left(200).toStdString();
    }
}

TEST(RichTextWriter, WritesTheEditorsDialect)
{
    RichTextFormat body;
    body.colour = RGBColour(0, 0, 0);
    body.halfPoints = 20;
    RichTextFormat bold = body;
    bold.bold = true;
    RichTextFormat red = body;
    red.colour = RGBColour(255, 0, 0);
    RichTextDocument document;
    document.paragraphs.push_back(paragraph({textItem("Hello ", body), textItem("world", bold), textItem("again", body)}));
    document.paragraphs.push_back(paragraph({textItem("Title", red)}, RichTextAlignment::Center));
    // Formatting is written as changes only: black is colour 0 and needs no \cf, red is the second
    // table entry and gives \cf1, and the second paragraph does not repeat \fs20. The space after
    // \b0 ends the control word and is not text, while the one after Hello belongs to its item.
    EXPECT_EQ(RichTextWriter::write(document),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl\r\n{\\f0\\fnil Arial;}\r\n}\r\n"
                             "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                             "\\pard\\plain \\fs20 Hello \\b world\\b0 again\\par\r\n"
                             "\\qc\\cf1 Title\\par\r\n}"));
}

TEST(RichTextWriter, AnEmptyTextIsAnEmptyDocument)
{
    const QString rtf = RichTextWriter::write(RichTextDocument{});
    EXPECT_TRUE(RichTextReader::read(rtf).paragraphs.empty());
}
