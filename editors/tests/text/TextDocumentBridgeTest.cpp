/*
 * Tests the way between stored rich text and the QTextDocument behind an edit box. RichTextReader
 * parses the stored form, load puts it into the box, read takes it out again and RichTextWriter
 * stores it; the round trip must lose nothing, also when judged by the HTML built from it. Further
 * tests look directly at what the box shows, then at partial reads, insertion at a cursor, link
 * runs and the format used for typing. Cursor positions count each paragraph mark as one
 * character, which the worked positions below depend on.
 */
#include "TextDocumentBridge.h"

#include "BuildContext.h"
#include "Cp1252.h"
#include "ImageSurface.h"
#include "RichTextHtml.h"
#include "RichTextReader.h"
#include "RichTextWriter.h"
#include "RtfFixtures.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The hex digits stand between line breaks, which rich text allows in picture data. PNG keeps
// colours exactly, so a test can later compare a pixel with the colour given here.
QString pngHex(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("\r\n") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("\r\n");
}

// A picture group as the editor writes it, 12 x 8 shown at 24 x 16.
QString pictureGroup()
{
    // The goal of 180 x 120 twips is 12 x 8 pixels at 15 twips each, the picture's own size. Only
    // the atx pair asks for 24 x 16, so the size shown tells which of the two was used.
    return QStringLiteral("{\\pict\\pngblip\\picw12\\pich8\\picwgoal180\\pichgoal120\\atxwidth24\\atxheight16")
           + pngHex(QSize(12, 8), Qt::blue) + QStringLiteral("}");
}

// An equation with its presentation as a metafile (not drawn here), and a
// package showing a picture.
QString equationGroup()
{
    return QStringLiteral("{\\object\\objemb{\\*\\objclass Equation.3}\\objw600\\objh300"
                          "{\\*\\objdata 01050000020000000b}"
                          "{\\result{\\pict\\wmetafile8\\picw100\\pich50 0100090000}}}");
}

// Unlike the equation, the result shown here is a PNG that can be drawn, so the two groups
// together cover objects with and without a visible picture.
QString packageGroup()
{
    return QStringLiteral("{\\object\\objemb{\\*\\objclass Package}\\objw300\\objh300{\\*\\objdata 0105}"
                          "{\\result{\\pict"
                          "\\pngblip\\picw10\\pich10")
           + pngHex(QSize(10, 10), Qt::green) + QStringLiteral("}}}");
}

// The name labels a failure; the text is what goes through the reader and the box.
struct StoredText
{
    const char *name;
    QString rtf;
};

// Texts as the project file stores them, each read, shown in the box and
// read back from it.
QList<StoredText> storedTexts()
{
    // Several cases differ in small things that a QTextDocument doesn't keep by itself: whether
    // the last paragraph has a mark, which link id a piece belongs to, the address of a pasted
    // hyperlink, and the data of an embedded object. Others, such as empty paragraphs and nested
    // styles, check that neighbouring pieces are neither dropped nor merged wrongly.
    return {
        {"empty", QString()},
        {"one paragraph with its mark", withTables("\\pard\\plain \\f0\\fs20\\cf0 Ciao\\par\r\n")},
        {"last paragraph without a mark", withTables("\\pard\\plain \\f0\\fs20 uno\\par\r\ndue")},
        {"empty paragraphs", withTables("\\pard\\plain \\par\r\n\\par\r\n\\f1\\fs28 dopo\\par\r\n\\par\r\n")},
        {"nested formatting",
         withTables("\\pard\\plain \\f0\\fs20 a \\b grassetto \\i e corsivo\\cf1  rosso\\b0  solo corsivo\\i0 "
                    "\\ATXul sotto\\ATXul0  \\up10 apice\\up0  \\dn10 pedice\\dn0\\par")},
        {"alignments and line breaks",
         withTables("\\pard\\plain \\f0\\fs20 sinistra\\line a capo\\par\r\n\\qc centro\\par\r\n\\qr destra\\par\r\n"
                    "\\qj giustificato\\tab con tab\\par\r\n")},
        {"links with their ids and underline",
         withTables("\\pard\\plain \\f0\\fs20 vai \\ATXht1 \\ATXul1280 qui\\ATXul0 \\ATXht0  o \\ATXht3 \\ATXul1280 "
                    "\\b l\\'e0\\b0 \\ATXul0 \\ATXht0 .\\par\r\n")},
        {"a link across a paragraph mark",
         withTables("\\pard\\plain \\f0\\fs20 \\ATXht2 \\ATXul1280 prima\\par\r\nseconda\\ATXul0 \\ATXht0  fine\\par")},
        {"a hyperlink field pasted from a word processor, and a text that names no size",
         withTables("\\pard\\plain vedi {\\field{\\*\\fldinst HYPERLINK \"http://a.it/?p=1&q=2\"}{\\fldrslt "
                    "{\\ul\\cf1 il sito}}} ora\\par")},
        {"characters outside ASCII",
         withTables("\\pard\\plain \\f0\\fs20 citt\\'e0 \\'80 \\u8364? \\u1046? non\\~separati\\par")},
        {"pictures", withTables("\\pard\\plain \\f0\\fs20 prima " + pictureGroup() + " dopo\\par\r\n\\qc "
                                + pictureGroup() + "\\par\r\n")},
        {"a picture inside a link",
         withTables("\\pard\\plain \\f0\\fs20 \\ATXht1 \\ATXul1280 " + pictureGroup() + "\\ATXul0 \\ATXht0 \\par")},
        {"embedded objects and equations",
         withTables("\\pard\\plain \\f0\\fs20 formula " + equationGroup() + " e pacchetto " + packageGroup()
                    + "\\par\r\n")},
    };
}

class TextDocumentBridgeTest : public ::testing::Test
{
protected:
    // Declared before the bridge because members are built in this order and the bridge is
    // constructed on the document.
    QTextDocument document;
    TextDocumentBridge bridge{document};
};

} // namespace

TEST_F(TextDocumentBridgeTest, StoredTextsComeBackFromTheBoxAsTheyWere)
{
    for (const StoredText &each : storedTexts()) {
        SCOPED_TRACE(each.name);
        const RichTextDocument stored = RichTextReader::read(each.rtf);
        // The same document serves every text in turn, so load has to replace the former content
        // completely; anything left from the previous case would show up in the comparison.
        bridge.load(stored);
        const RichTextDocument shown = bridge.read();
        EXPECT_EQ(shown, stored);
        // What the editor stores reads back as the same document.
        EXPECT_EQ(RichTextReader::read(RichTextWriter::write(shown)), stored);
    }
}

TEST_F(TextDocumentBridgeTest, StoredTextsBuildTheSameHtmlAfterTheBox)
{
    // Separate folders let both conversions use the same base name, and so the same picture names
    // in the HTML, without one overwriting the other's files.
    TestFolder before;
    TestFolder after;
    QDir().mkpath(before.file(QStringLiteral("images")));
    QDir().mkpath(after.file(QStringLiteral("images")));
    BuildContext beforeContext(before.path(), BuildContext::Kind::Test);
    BuildContext afterContext(after.path(), BuildContext::Kind::Test);
    ImageSurface surface;
    // Only link 1 leads anywhere. The stored texts also use links 2 and 3, so both resolved and
    // unresolved links are compared.
    const auto anchors = [](qint16 id) -> std::optional<QString> {
        if (id == 1)
            return QStringLiteral("<a href=\"pg001.html\">");
        return std::nullopt;
    };
    RichTextHtml beforeConverter(beforeContext, surface, anchors);
    RichTextHtml afterConverter(afterContext, surface, anchors);
    for (const StoredText &each : storedTexts()) {
        SCOPED_TRACE(each.name);
        bridge.load(RichTextReader::read(each.rtf));
        // The first conversion below takes the original rich text, the second the text after it
        // went through the box and was written anew. The two strings may differ, but the HTML may
        // not.
        const QString stored = RichTextWriter::write(bridge.read());
        const ConvertedText html = beforeConverter.convert(each.rtf, QStringLiteral("home_0_00"), TextMarkup::Encoded);
        const ConvertedText again = afterConverter.convert(stored, QStringLiteral("home_0_00"), TextMarkup::Encoded);
        EXPECT_EQ(again, html);
        // The pictures are decoded before comparing, so it is their pixels that must match and not
        // the bytes of the files.
        for (const QString &file : html.files)
            EXPECT_EQ(QImage(after.file(file)), QImage(before.file(file))) << file.toStdString();
    }
}

TEST_F(TextDocumentBridgeTest, WordProcessorTextsComeBackFromTheBoxAsTheyWere)
{
    // Texts LibreOffice wrote: lists, tables, styles, fields.
    for (const char *name : {"lettera", "elenchi", "tabella"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(LUMBRA_RICHTEXT_FIXTURES "/") + QString::fromLatin1(name) + QStringLiteral(".rtf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file's bytes are decoded to characters first, as the reader works on a string.
        const RichTextDocument stored = RichTextReader::read(Cp1252::decode(file.readAll()));
        // Without this an unreadable file would compare an empty document with an empty one and
        // pass.
        ASSERT_FALSE(stored.paragraphs.empty());
        bridge.load(stored);
        EXPECT_EQ(bridge.read(), stored);
    }
}

TEST_F(TextDocumentBridgeTest, TheBoxShowsWhatTheTextHolds)
{
    bridge.load(RichTextReader::read(
        withTables("\\pard\\plain \\f1\\fs28\\cf1\\b rosso\\b0\\line \\ATXht4 \\ATXul1280 link\\ATXul0 \\ATXht0"
                   "\\par\r\n\\qc "
                   + pictureGroup() + "\\par")));
    EXPECT_EQ(document.blockCount(), 3) << "two paragraphs with their marks, then an empty one";
    const QTextBlock first = document.begin();
    // A line break inside a paragraph is the single character U+2028, so it stays in the same
    // block instead of starting a new one.
    EXPECT_EQ(first.text(), QStringLiteral("rosso\u2028link"));
    // A fragment ends where the format changes, so the first one covers "rosso" alone. Its 28 half
    // points appear as 14 points.
    const QTextCharFormat red = first.begin().fragment().charFormat();
    EXPECT_EQ(red.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_EQ(red.fontPointSize(), 14.0);
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.fontWeight(), QFont::Bold);

    QTextCursor cursor(first);
    // "rosso" takes positions 0 to 4, the line break 5 and "link" 6 to 9. At 8 the cursor reports
    // the format of the character before it, the "i".
    cursor.setPosition(first.position() + 8); // inside "link"
    EXPECT_EQ(cursor.charFormat().intProperty(TextDocumentBridge::LinkIdProperty), 4);
    EXPECT_EQ(cursor.charFormat().underlineStyle(), QTextCharFormat::DashUnderline);

    const QTextBlock second = first.next();
    // The alignment value can also carry vertical flags, so only its horizontal part is compared.
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextImageFormat image = second.begin().fragment().charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(QSize(int(image.width()), int(image.height())), QSize(24, 16)) << "the editor's own size wins";
    // The image format holds just a name and a display size. The pixels are found under that name
    // in the document's resources and stay 12 x 8, unscaled.
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(12, 8));
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::blue));
}

TEST_F(TextDocumentBridgeTest, TypingIntoAnEmptyBoxGivesTheDefaultFont)
{
    // The typed text carries no font of its own. It has to read back as a default-constructed
    // format, with this font set as the document's default.
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
    bridge.load({});
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("nuovo"));
    const RichTextDocument typed = bridge.read();
    ASSERT_EQ(typed.paragraphs.size(), 1u);
    // Loading nothing leaves one open block, so what is typed into it is a paragraph without a
    // mark.
    EXPECT_FALSE(typed.paragraphs[0].ended);
    ASSERT_EQ(typed.paragraphs[0].items.size(), 1u);
    EXPECT_EQ(typed.paragraphs[0].items[0].format, RichTextFormat{});
    EXPECT_EQ(typed.plainText(), QStringLiteral("nuovo"));
}

TEST_F(TextDocumentBridgeTest, APieceOfTheTextReadsWithItsMarks)
{
    bridge.load(RichTextReader::read(withTables("\\pard\\plain \\f0\\fs20 uno\\par\r\n\\b due\\par\r\ntre")));
    // "no|\ndue\ntr"
    const RichTextDocument piece = bridge.read(1, 10);
    ASSERT_EQ(piece.paragraphs.size(), 3u);
    EXPECT_TRUE(piece.paragraphs[0].ended);
    EXPECT_TRUE(piece.paragraphs[1].ended);
    EXPECT_FALSE(piece.paragraphs[2].ended);
    EXPECT_EQ(piece.plainText(), QStringLiteral("no\ndue\ntr"));
    EXPECT_TRUE(piece.paragraphs[1].items[0].format.bold);
}

TEST_F(TextDocumentBridgeTest, InsertedParagraphsJoinTheTextAtTheCursor)
{
    bridge.load(RichTextReader::read(withTables("\\pard\\plain \\f0\\fs20 AB\\par")));
    const RichTextDocument pasted = RichTextReader::read(withTables("\\pard\\plain \\f0\\fs20 x\\par\r\n\\qc y"));
    QTextCursor cursor(&document);
    // The cursor stands between A and B. The pasted text's last paragraph has no mark, so B
    // follows y directly, giving "Ax", then "yB".
    cursor.setPosition(1);
    bridge.insert(cursor, pasted, TextDocumentBridge::Alignment::Kept);
    EXPECT_EQ(bridge.read().plainText(), QStringLiteral("Ax\nyB\n"));
    // A, x, the mark and y fill positions 0 to 3, so 4 is right behind the inserted text, where
    // typing would go on.
    EXPECT_EQ(cursor.position(), 4);
    // With Kept the pasted centring applies to the whole joined paragraph "yB", B included.
    EXPECT_EQ(bridge.read().paragraphs[1].alignment, RichTextAlignment::Center);
}

TEST_F(TextDocumentBridgeTest, LinkRunsAreFoundWhole)
{
    // Positions: a is 0, "bbcc" 1 to 4, d 5, e 6, the mark 7, f 8 and g 9. Runs are given as start
    // and end with the end excluded, hence 1 to 5 and 6 to 9.
    bridge.load(RichTextReader::read(
        withTables("\\pard\\plain \\f0\\fs20 a\\ATXht2 \\ATXul1280 bb\\b cc\\b0\\ATXul0 \\ATXht0 d\\ATXht2 \\ATXul1280 "
                   "e\\par\r\nf\\ATXul0 \\ATXht0 g\\par")));
    // a[bbcc]d[e\nf]g: the bold piece does not split the first run, the
    // paragraph mark does not split the second.
    EXPECT_EQ(bridge.linkRuns(2), (QList<TextDocumentBridge::Run>{{1, 5}, {6, 9}}));
    EXPECT_TRUE(bridge.linkRuns(5).isEmpty());
}

TEST_F(TextDocumentBridgeTest, TypingGoesOnInALinkOnlyWhereTheLinkGoesOnAfterTheCaret)
{
    // "a[bb]c", "[dd", "ee]", "[ff]", "g[hh]": a link ending inside a
    // paragraph, one running across a mark, one ending a paragraph before
    // another link, one ending a paragraph before plain text, and another
    // program's hyperlink ending the text.
    bridge.load(RichTextReader::read(withTables(
        "\\pard\\plain \\f0\\fs20 a\\ATXht2 \\ATXul1280 bb\\ATXul0 \\ATXht0 c\\par\r\n"
        "\\ATXht3 \\ATXul1280 dd\\par\r\nee\\ATXul0 \\ATXht0 \\par\r\n"
        "\\ATXht4 \\ATXul1280 ff\\ATXul0 \\ATXht0 \\par\r\n"
        "g{\\field{\\*\\fldinst HYPERLINK \"http://a.it/\"}{\\fldrslt hh}}")));
    // The positions in the cases are counted on exactly this text, so a different layout has to
    // stop the test here.
    ASSERT_EQ(document.toPlainText(), QStringLiteral("abbc\ndd\nee\nff\nghh"));
    struct Case
    {
        const char *where;
        int position;
        qint16 link;
        RichTextUnderline underline;
        QString hyperlink;
    };
    // At 3 the character before the caret is in link 2 but a plain c follows, so typing leaves the
    // link. At 7 the mark lies between "dd" and "ee", both in link 3, so typing stays in it. At 10
    // link 3 is followed by link 4, which doesn't count as going on.
    const Case cases[] = {
        {"before a link", 1, 0, RichTextUnderline::None, {}},
        {"inside a link", 2, 2, RichTextUnderline::Link, {}},
        {"at a link's end inside a paragraph", 3, 0, RichTextUnderline::None, {}},
        {"at a paragraph's end where the next paragraph goes on with the link", 7, 3, RichTextUnderline::Link, {}},
        {"at a link's end before a paragraph starting with another link", 10, 0, RichTextUnderline::None, {}},
        {"at a link's end before a paragraph starting without one", 13, 0, RichTextUnderline::None, {}},
        {"inside a hyperlink", 16, 0, RichTextUnderline::None, QStringLiteral("http://a.it/")},
        {"at the end of the text, after a hyperlink", 17, 0, RichTextUnderline::None, {}},
    };
    for (const Case &c : cases) {
        QTextCursor caret(&document);
        caret.setPosition(c.position);
        // A cursor normally takes its format from the character before it, which would carry a
        // link past its end. typingFormat corrects that, and the bridge then translates the result
        // into the stored kind of format.
        const RichTextFormat typing = bridge.format(TextDocumentBridge::typingFormat(caret));
        EXPECT_EQ(typing.linkId, c.link) << c.where;
        EXPECT_EQ(typing.underline, c.underline) << c.where;
        EXPECT_EQ(typing.hyperlink, c.hyperlink) << c.where;
    }
    QTextCursor selection(&document);
    selection.setPosition(1);
    // Keeping the anchor at 1 selects "bb" and puts the caret at 3, the very place where, without
    // a selection, the link would be dropped.
    selection.setPosition(3, QTextCursor::KeepAnchor);
    EXPECT_EQ(TextDocumentBridge::typingFormat(selection), selection.charFormat()) << "a selection is left alone";
}
