#include "TextClipboard.h"

#include "Cp1252.h"
#include "RichTextReader.h"
#include "RtfFixtures.h"

#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// The caret's typing format in the tests: Tahoma 12, blue.
RichTextFormat caret()
{
    RichTextFormat format;
    format.fontName = QStringLiteral("Tahoma");
    format.halfPoints = 24;
    format.colour = RGBColour(0, 0, 255);
    return format;
}

struct Piece
{
    QString text;
    bool bold = false;
    bool italic = false;
    RichTextUnderline underline = RichTextUnderline::None;
    qint16 link = 0;

    bool operator==(const Piece &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Piece &piece)
{
    return out << '"' << piece.text.toStdString() << "\" b" << piece.bold << " i" << piece.italic << " u"
               << int(piece.underline) << " link" << piece.link;
}

// The text pieces of a document, paragraph marks as "\n" pieces.
std::vector<Piece> pieces(const RichTextDocument &text)
{
    std::vector<Piece> out;
    for (const RichTextParagraph &paragraph : text.paragraphs) {
        for (const RichTextItem &item : paragraph.items) {
            if (item.kind == RichTextItem::Kind::Text)
                out.push_back({item.text, item.format.bold, item.format.italic, item.format.underline,
                               item.format.linkId});
            else
                out.push_back({QStringLiteral("[other]")});
        }
        if (paragraph.ended)
            out.push_back({QStringLiteral("\n")});
    }
    return out;
}

// Every character takes the caret's font, size and colour.
bool inCaretLook(const RichTextDocument &text)
{
    for (const RichTextParagraph &paragraph : text.paragraphs) {
        for (const RichTextItem &item : paragraph.items) {
            if (item.format.fontName != caret().fontName || item.format.halfPoints != caret().halfPoints
                || item.format.colour != caret().colour)
                return false;
        }
    }
    return true;
}

const QString Linked = withTables("\\pard\\plain \\f1\\fs30\\cf1 vai \\ATXht2 \\ATXul1280 \\b qui\\b0\\ATXul0 \\ATXht0 "
                                  "{\\pict\\pngblip\\picw1\\pich1 89504e47}\\par");

} // namespace

TEST(TextClipboard, OwnTextPastedIntoTheSameTextKeepsEverything)
{
    const RichTextDocument copied = RichTextReader::read(Linked);
    const std::unique_ptr<QMimeData> data = TextClipboard::mimeFor(copied, 7);
    EXPECT_EQ(data->text(), QStringLiteral("vai qui\n")) << "the picture has no text";
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(TextClipboard::pasted(*data, 7, caret()), copied);
}

TEST(TextClipboard, OwnTextPastedIntoAnotherTextLosesItsLinksOnly)
{
    const RichTextDocument copied = RichTextReader::read(Linked);
    const RichTextDocument pasted = TextClipboard::pasted(*TextClipboard::mimeFor(copied, 7), 8, caret());
    EXPECT_EQ(pieces(pasted), (std::vector<Piece>{{"vai "}, {"qui", true}, {"[other]"}, {"\n"}}));
    EXPECT_EQ(pasted.paragraphs[0].items[0].format.fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(pasted.paragraphs[0].items[0].format.colour, RGBColour(255, 0, 0));
}

TEST(TextClipboard, OtherProgramsTextArrivesWithItsBasicFormattingOnly)
{
    struct Case
    {
        const char *what;
        const char *type;
        QByteArray content;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"rich text", "text/rtf",
         Cp1252::encode(withTables("\\pard\\plain \\f1\\fs40\\cf1 grande \\b forte\\b0  \\i obliquo\\i0  "
                                   "\\ul sotto\\ulnone"
                                   " \\super 2\\nosupersub\\par{\\pntext\\'b7\\tab}punto{\\pict\\pngblip 00}\\par")),
         {{"grande "}, {"forte", true}, {" "}, {"obliquo", false, true}, {" "},
          {"sotto", false, false, RichTextUnderline::Single}, {"2"}, {"\n"}, {"\u00b7\tpunto"}, {"\n"}}},
        {"HTML with lists, links and pictures", "text/html",
         QByteArray("<html><body><p style=\"font-size:30pt;color:red\">uno <b>due</b> <a href=\"http://x/\">tre</a>"
                    "<img src=\"file:///etc/passwd\"></p><ul><li>primo</li><li><i>secondo</i></li></ul>"
                    "<ol><li>alfa</li></ol><script>alert(1)</script></body></html>"),
         {{"uno "}, {"due", true}, {" "}, {"tre", false, false, RichTextUnderline::Single}, {"\n"},
          {"\u2022 primo"}, {"\n"}, {"\u2022 secondo", false, true}, {"\n"}, {"1. alfa"}}},
        {"plain text", "text/plain", QByteArray("riga uno\r\nriga\ttwo\n"),
         {{"riga uno"}, {"\n"}, {"riga\ttwo"}, {"\n"}}},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(QString::fromLatin1(c.type), c.content);
        ASSERT_TRUE(TextClipboard::canPaste(data)) << c.what;
        const RichTextDocument pasted = TextClipboard::pasted(data, 7, caret());
        EXPECT_EQ(pieces(pasted), c.expected) << c.what;
        EXPECT_TRUE(inCaretLook(pasted)) << c.what;
    }
}

TEST(TextClipboard, InsideALinkPastedTextJoinsTheLink)
{
    RichTextFormat inLink = caret();
    inLink.linkId = 3;
    inLink.underline = RichTextUnderline::Link;
    QMimeData data;
    data.setText(QStringLiteral("altro"));
    const RichTextDocument pasted = TextClipboard::pasted(data, 7, inLink);
    EXPECT_EQ(pieces(pasted), (std::vector<Piece>{{"altro", false, false, RichTextUnderline::Link, 3}}));
}
