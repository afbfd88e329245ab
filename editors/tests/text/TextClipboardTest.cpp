/*
 * Tests copying formatted text to the clipboard and pasting it into the same text, into another
 * one and from other programs. Content goes into a QMimeData, TextClipboard::pasted turns it back
 * into paragraphs using the id of the receiving text and the caret's format, and the result is
 * flattened for comparison. pieces keeps style and link values apart, while described renders a
 * paragraph as one readable line. Text copied here is expected to keep its own formatting; foreign
 * text takes the caret's format where it names none.
 */
#include "TextClipboard.h"

#include "Cp1252.h"
#include "RichTextReader.h"
#include "RtfFixtures.h"
#include "TestEnvironment.h"
#include "TextPictureFile.h"

#include "ColorValues.h"
#include <QBuffer>
#include <QImage>

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The caret's typing format in the tests: Tahoma 12, blue.
RichTextFormat caret()
{
    RichTextFormat format;
    format.fontName = QStringLiteral("Tahoma");
    // Sizes are counted in half points, so 24 is 12 points; the expected lines below show it as
    // "Tahoma 24 #0000FF" wherever pasted text brings no font of its own.
    format.halfPoints = 24;
    format.colour = RGBColour(0, 0, 255);
    return format;
}

// The defaults describe plain text without a link, so an expected list spells out only what
// differs: {"qui", true} is bold, not underlined and in no link.
struct Piece
{
    QString text;
    bool bold = false;
    bool italic = false;
    RichTextUnderline underline = RichTextUnderline::None;
    qint16 link = 0;

    // Comparing all five fields makes a leftover link id or underline fail a test even when the
    // text is right.
    bool operator==(const Piece &) const = default;
};

// Lets the test library print a readable piece when a comparison fails, instead of its raw bytes.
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
            // Pictures and line breaks alike become "[other]"; their formats are not recorded, so
            // a test that cares about those has to look at the item itself.
            if (item.kind == RichTextItem::Kind::Text)
                out.push_back({item.text, item.format.bold, item.format.italic, item.format.underline,
                               item.format.linkId});
            else
                out.push_back({QStringLiteral("[other]")});
        }
        // A last paragraph that was never closed by a mark adds no "\n" piece, which keeps "text"
        // and "text plus mark" apart.
        if (paragraph.ended)
            out.push_back({QStringLiteral("\n")});
    }
    return out;
}

// One paragraph with a plain word, a bold word inside link 2 with the link's underline, and a
// picture. The picture data is only four bytes long, so it survives a paste only if it is carried
// along without having to be drawn.
const QString Linked = withTables("\\pard\\plain \\f1\\fs30\\cf1 vai \\ATXht2 \\ATXul1280 \\b qui\\b0\\ATXul0 \\ATXht0 "
                                  "{\\pict\\pngblip\\picw1\\pich1 89504e47}\\par");

} // namespace

TEST(TextClipboard, OwnTextPastedIntoTheSameTextKeepsEverything)
{
    const RichTextDocument copied = RichTextReader::read(Linked);
    // The 7 names the text copied from. Pasting with the same number keeps link ids, as here;
    // pasting with another number drops them, as in the next test.
    const std::unique_ptr<QMimeData> data = TextClipboard::mimeFor(copied, 7);
    EXPECT_EQ(data->text(), QStringLiteral("vai qui\n")) << "the picture has no text";
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(TextClipboard::pasted(*data, 7, caret()), copied);
}

TEST(TextClipboard, OwnTextPastedIntoAnotherTextLosesItsLinksOnly)
{
    const RichTextDocument copied = RichTextReader::read(Linked);
    const RichTextDocument pasted = TextClipboard::pasted(*TextClipboard::mimeFor(copied, 7), 8, caret());
    // "qui" stays bold but has link 0 and no underline: the link's underline has to go together
    // with its id, or the text would still look like a link.
    EXPECT_EQ(pieces(pasted), (std::vector<Piece>{{"vai "}, {"qui", true}, {"[other]"}, {"\n"}}));
    // Font and colour come from the copied text, entry 1 of its tables, and not from the caret's
    // blue Tahoma.
    EXPECT_EQ(pasted.paragraphs[0].items[0].format.fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(pasted.paragraphs[0].items[0].format.colour, RGBColour(255, 0, 0));
}

namespace {

// A paragraph as a line: its alignment, then each piece with its look, a
// picture as its kind and the size it shows at.
std::vector<std::string> described(const RichTextDocument &text)
{
    // Indexed by the numeric value of the paragraph's alignment, so the order must follow the
    // enum; a value beyond the fourth would read outside the array.
    static const char *const alignments[] = {"left", "center", "right", "justify"};
    std::vector<std::string> lines;
    for (const RichTextParagraph &paragraph : text.paragraphs) {
        QString line = QString::fromLatin1(alignments[int(paragraph.alignment)]) + QLatin1Char(':');
        for (const RichTextItem &item : paragraph.items) {
            const RichTextFormat &f = item.format;
            // The colour is optional, and "auto" stands for a format that sets none.
            QString look = QStringLiteral("%1 %2 %3").arg(f.fontName).arg(f.halfPoints).arg(f.colour ? ColorToHTML(*f.colour)
                                                                                              : QStringLiteral("auto"));
            if (f.bold)
                look += QStringLiteral(" b");
            if (f.italic)
                look += QStringLiteral(" i");
            // The underline that belongs to a link gets its own word, so it can't pass for
            // ordinary underlining.
            if (f.underline != RichTextUnderline::None)
                look += f.underline == RichTextUnderline::Link ? QStringLiteral(" link") : QStringLiteral(" u");
            // Covers both kinds of link, an id within the text and an outside address. Expected
            // lines without "linked" therefore also state that neither kind came along.
            if (f.linkId != 0 || !f.hyperlink.isEmpty())
                look += QStringLiteral(" linked");
            if (item.kind == RichTextItem::Kind::Picture) {
                // Only picture items are dereferenced here. The size printed is the one the
                // picture is shown at, which can differ from its pixels.
                const RichTextPicture &p = *item.picture;
                const char *kind = p.format == RichTextPicture::Format::Png    ? "png"
                                   : p.format == RichTextPicture::Format::Jpeg ? "jpeg"
                                                                               : "other";
                line += QStringLiteral(" [%1 %2x%3]").arg(QLatin1String(kind)).arg(p.wantedWidth).arg(p.wantedHeight);
            } else {
                line += QStringLiteral(" \"%1\"{%2}").arg(item.kind == RichTextItem::Kind::LineBreak ? "\\n" : item.text,
                                                         look);
            }
        }
        lines.push_back(line.toStdString());
    }
    return lines;
}

// A picture file of width x height pixels, in format ("PNG", "JPG").
QByteArray pictureBytes(int width, int height, const char *format)
{
    // The format has no alpha channel, so the same image can be saved as PNG or as JPEG without
    // losing transparency.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0x40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into bytes and has to be open for writing before the image can be saved to
    // it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Text as LibreOffice Writer puts it on the clipboard as rich text: its
// font and colour tables, a centred title, a font no site carries, a link
// field, a list item and a picture in both its forms.
QByteArray libreOfficeRtf()
{
    // Rich text carries binary picture data as hex digits. The same 4 x 2 picture is offered at
    // 600 x 300 twips, and at 15 twips to a pixel that is 40 x 20.
    const QString png = QString::fromLatin1(pictureBytes(4, 2, "PNG").toHex());
    return Cp1252::encode(
        "{\\rtf1\\ansi\\deff4\\adeflang1025\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}"
        "{\\f5\\fnil\\fprq2\\fcharset0 Font Inesistente;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red201\\green33\\blue30;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}\r\n"
        "\\pard\\plain \\qc\\f4\\fs28\\cf2\\b Titolo\\b0\\par\r\n"
        "\\pard\\plain \\ql\\f5\\fs22 testo {\\i corsivo} {\\ul sotto\\ulnone} "
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/\"}{\\fldrslt {\\cf3\\ul collegamento}}}\\par\r\n"
        "{\\listtext\\pard\\plain \\f0\\fs24 \\u8226\\'95\\tab}\\pard\\plain \\f0\\fs24 punto\\par\r\n"
        "\\pard\\plain {\\*\\shppict{\\pict\\pngblip\\picw4\\pich2\\picwgoal600\\pichgoal300 "
        + png + "}}{\\nonshppict{\\pict\\wmetafile8\\picw4\\pich2 0100}}\\par\r\n}");
}

// Text as a browser puts it on the clipboard as HTML: every style written
// out, sizes in pixels, a link, a list, a picture carried in itself and one
// only named.
QByteArray browserHtml()
{
    // At 96 dots per inch 16px is 12 points, thus 24 half points, and 12px is 9 points, thus 18.
    // Only the embedded picture is expected back: the two merely named ones and the script leave
    // no trace in the result.
    const QByteArray png = pictureBytes(6, 3, "PNG").toBase64();
    return "<meta charset='utf-8'><p style=\"color: rgb(32, 33, 36); font-family: Arial, sans-serif; font-size: 16px; "
           "text-align: center;\"><b>Grassetto</b> normale</p>"
           "<p style=\"font-family: 'Times New Roman'; font-size: 12px; text-align: right;\">"
           "<a href=\"https://example.com/\">link</a> <u>sotto</u></p>"
           "<ul><li>uno</li></ul><ol><li>alfa</li></ol>"
           "<p><img src=\"data:image/png;base64," + png + "\" width=\"30\" height=\"15\">"
           "<img src=\"file:///etc/passwd\"><img src=\"https://example.com/a.png\"></p><script>alert(1)</script>";
}

} // namespace

TEST(TextClipboard, OtherProgramsTextKeepsWhatATextHolds)
{
    struct Case
    {
        const char *what;
        const char *type;
        QByteArray content;
        std::vector<std::string> expected;
    };
    // Rich text: the title's colour entry 2 is 201, 33, 30, hence #C9211E, while text naming no
    // colour gets the caret's blue. An unknown font keeps its name. The link loses its address,
    // colour and underline, so it merges with the space before it into " collegamento". The
    // picture, present in two forms, comes back once, and the bullet with its fallback character
    // gives a single bullet. HTML: list marks become text, "1. alfa". Plain text: the final line
    // end adds no empty paragraph.
    const Case cases[] = {
        {"LibreOffice's rich text", "text/rtf", libreOfficeRtf(),
         {"center: \"Titolo\"{Liberation Sans 28 #C9211E b}",
          "left: \"testo \"{Font Inesistente 22 #0000FF} \"corsivo\"{Font Inesistente 22 #0000FF i} "
          "\" \"{Font Inesistente 22 #0000FF} \"sotto\"{Font Inesistente 22 #0000FF u} "
          "\" collegamento\"{Font Inesistente 22 #0000FF}",
          "left: \"\u2022\tpunto\"{Times New Roman 24 #0000FF}", "left: [png 40x20]"}},
        {"a browser's HTML", "text/html", browserHtml(),
         {"center: \"Grassetto\"{Arial 24 #202124 b} \" normale\"{Arial 24 #202124}",
          "right: \"link \"{Times New Roman 18 #0000FF} \"sotto\"{Times New Roman 18 #0000FF u}",
          "left: \"\u2022 uno\"{Tahoma 24 #0000FF}", "left: \"1. alfa\"{Tahoma 24 #0000FF}",
          "left: [png 30x15]"}},
        {"plain text", "text/plain", QByteArray("riga uno\r\nriga\ttwo\n"),
         {"left: \"riga uno\"{Tahoma 24 #0000FF}", "left: \"riga\ttwo\"{Tahoma 24 #0000FF}"}},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(QString::fromLatin1(c.type), c.content);
        // Each type is offered alone, so the case shows that this type by itself is enough to
        // allow pasting.
        ASSERT_TRUE(TextClipboard::canPaste(data)) << c.what;
        EXPECT_EQ(described(TextClipboard::pasted(data, 7, caret())), c.expected) << c.what;
    }
}

TEST(TextClipboard, AnotherProgramsPictureIsStoredAsTheImageButtonStoresIt)
{
    const QByteArray jpeg = pictureBytes(8, 6, "JPG");
    // The first picture states no display size, so it is shown at its pixel size. The second holds
    // a single byte and can't be drawn.
    const QString rtf = withTables("\\pard\\plain {\\pict\\jpegblip\\picw8\\pich6 "
                                   + QString::fromLatin1(jpeg.toHex()) + "}{\\pict\\dibitmap0\\picw2\\pich2 00}\\par");
    QMimeData fromRtf;
    fromRtf.setData(QStringLiteral("text/rtf"), Cp1252::encode(rtf));
    const RichTextDocument pasted = TextClipboard::pasted(fromRtf, 7, caret());
    ASSERT_EQ(pasted.paragraphs.size(), 1u);
    ASSERT_EQ(pasted.paragraphs[0].items.size(), 1u) << "a picture that cannot be drawn is left out";
    const RichTextPicture &kept = *pasted.paragraphs[0].items[0].picture;
    // Comparing whole pictures also covers the stored bytes, so converting the JPEG to another
    // format on the way would fail here.
    EXPECT_EQ(kept, TextPictureFile::fromBytes(jpeg)) << "a JPEG keeps its own data, at its own size";

    QMimeData alone;
    // No text type is offered at all, only an image, which is expected to arrive as PNG at one
    // shown pixel per image pixel.
    alone.setImageData(QImage::fromData(pictureBytes(5, 4, "PNG")));
    EXPECT_EQ(described(TextClipboard::pasted(alone, 7, caret())), std::vector<std::string>{"left: [png 5x4]"});
}

TEST(TextClipboard, AnotherProgramsTextNeverJoinsALinkOfOurs)
{
    // The caret stands inside link 3. Since pasted text borrows missing formatting from the caret,
    // both the id and the link's underline have to be removed from what is borrowed.
    RichTextFormat inLink = caret();
    inLink.linkId = 3;
    inLink.underline = RichTextUnderline::Link;
    // QMimeData can't be copied, so each one is made on the heap and handed over by its owning
    // pointer.
    const auto withType = [](const char *type, const QByteArray &content) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(type), content);
        return data;
    };
    const std::pair<const char *, std::unique_ptr<QMimeData>> copies[] = {
        {"plain text", withType("text/plain", "altro")},
        {"HTML", withType("text/html", "<p>altro</p>")},
        {"rich text", withType("text/rtf", Cp1252::encode(withTables("\\pard\\plain \\f0\\fs20 altro\\par")))},
    };
    for (const auto &[what, data] : copies) {
        const RichTextDocument pasted = TextClipboard::pasted(*data, 7, inLink);
        ASSERT_FALSE(pasted.paragraphs.empty()) << what;
        // Piece{"altro"} has every other field at its default, so this checks link 0 and no
        // underline along with the text. Only the first piece counts, as a paragraph mark may
        // follow.
        EXPECT_EQ(pieces(pasted).front(), (Piece{"altro"})) << what;
    }
    // A lone image has no markup to read, so its item's format is checked separately.
    QMimeData alone;
    alone.setImageData(QImage::fromData(pictureBytes(5, 4, "PNG")));
    const RichTextDocument picture = TextClipboard::pasted(alone, 7, inLink);
    ASSERT_EQ(picture.paragraphs.size(), 1u);
    EXPECT_EQ(picture.paragraphs[0].items.at(0).format.linkId, 0) << "a picture alone";
    EXPECT_EQ(picture.paragraphs[0].items.at(0).format.underline, RichTextUnderline::None);
}

TEST(TextClipboard, APictureMarkupNamesIsTakenFromALocalFileOnly)
{
    TestFolder files;
    const QByteArray jpeg = pictureBytes(12, 9, "JPG");
    // The spaces in the name make the address differ from the path: they are encoded as %20 and
    // have to be decoded before the file is found.
    const QString photo = files.write(QStringLiteral("foto di p2.jpg"), jpeg);
    const QString drawing = files.write(QStringLiteral("disegno.png"), pictureBytes(7, 5, "PNG"));
    // Has a picture's ending but plain words inside, so going by the name alone would not be
    // enough to reject it.
    const QString notes = files.write(QStringLiteral("note.jpg"), "no picture here");
    const QString local = QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded);
    struct Case
    {
        const char *what;
        QString source;
        std::vector<std::string> expected;
    };
    // Text stands on both sides of the picture. If the picture is taken, three items result; if it
    // is left out, "a" and "b" have the same format and join into the single piece "ab", with no
    // gap or placeholder between them.
    const Case cases[] = {
        {"a JPEG file", local, {"left: \"a\"{Tahoma 24 #0000FF} [jpeg 12x9] \"b\"{Tahoma 24 #0000FF}"}},
        {"a PNG file", QUrl::fromLocalFile(drawing).toString(),
         {"left: \"a\"{Tahoma 24 #0000FF} [png 7x5] \"b\"{Tahoma 24 #0000FF}"}},
        {"a file named on this machine by its host",
         QStringLiteral("file://localhost") + QUrl::fromLocalFile(photo).path(QUrl::FullyEncoded),
         {"left: \"a\"{Tahoma 24 #0000FF} [jpeg 12x9] \"b\"{Tahoma 24 #0000FF}"}},
        {"a file that holds no picture", QUrl::fromLocalFile(notes).toString(), {"left: \"ab\"{Tahoma 24 #0000FF}"}},
        {"a file that is not there", QUrl::fromLocalFile(files.file("nessuna.jpg")).toString(),
         {"left: \"ab\"{Tahoma 24 #0000FF}"}},
        {"a file on another machine", QStringLiteral("file://server/condivisa/p2.jpg"),
         {"left: \"ab\"{Tahoma 24 #0000FF}"}},
        {"an address on the network", QStringLiteral("http://127.0.0.1:9/p2.jpg"), {"left: \"ab\"{Tahoma 24 #0000FF}"}},
        {"a name without an address", QStringLiteral("p2.jpg"), {"left: \"ab\"{Tahoma 24 #0000FF}"}},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setHtml(QStringLiteral("<p>a<img src=\"") + c.source + QStringLiteral("\">b</p>"));
        EXPECT_EQ(described(TextClipboard::pasted(data, 7, caret())), c.expected) << c.what;
    }
    QMimeData data;
    data.setHtml(QStringLiteral("<img src=\"") + local + QStringLiteral("\">"));
    const RichTextDocument pasted = TextClipboard::pasted(data, 7, caret());
    ASSERT_EQ(pasted.paragraphs.size(), 1u);
    // Equality with a direct load of the file covers data and size, which the printed "jpeg 12x9"
    // alone would not.
    EXPECT_EQ(*pasted.paragraphs[0].items.at(0).picture, TextPictureFile::load(photo))
        << "stored as the Image button stores the file";
}
