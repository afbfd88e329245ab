// A text written and formatted through the text editor's own controls, then
// built into a whole site on the shipped model: the page is sound HTML, the
// links are anchors, and other programs read the stored text.

#include "TextEditor.h"

#include "BrowserSession.h"
#include "BuildTestSite.h"
#include "Cp1252.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "HeadlessChromium.h"
#include "HeadlessFirefox.h"
#include "Link.h"
#include "ProcessRunner.h"
#include "RichTextReader.h"
#include "ScriptedLinkEditor.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "TextDocumentBridge.h"
#include "TextEditBox.h"
#include "UiTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A PNG picture of one colour.
QByteArray flatPng(QSize size, QColor colour)
{
    // RGB32 has no alpha channel, so the encoded picture is opaque. The encoder writes into the
    // byte array through the buffer, which holds a pointer to it; both live until the return.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Shared ground for the tests: a site on the shipped model with a second page to link to, scripted
// answers for the link dialog, and one folder for source files and another for the built site. A
// test places a text object, opens its editor, drives it with keys, buttons and the clipboard, and
// confirms with ok(). It then builds the site into the output folder and checks home.html as text
// or in real browsers. The editor is inspected before ok(), the text object after it.
class TextEditorInSite : public EditorHostFixture
{
protected:
    TextEditorInSite()
    {
        // The members declared at the end of the class, the host scope among them, are already
        // constructed when this body runs; only the bodies of base classes come earlier.
        RegisterEditors();
        site().setMenuType(0);
        site().setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site().setModelColor(QStringLiteral("#2E6DA4"));
        site().setTitle(QStringLiteral("Circolo"));
        // The links made in the tests name this page as "Calendario|pg001|0" and the build is
        // expected to turn that into href="pg001.html", so key and title here must agree with
        // those strings.
        AddPage(site(), QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Calendario"));
    }

    // Positions count characters from the start of the document, and a paragraph mark counts as
    // one. The anchor goes to start and the caret to end, so afterwards the caret stands at the
    // end of the selected words.
    static void select(TextEditor &editor, int start, int end)
    {
        QTextCursor cursor = editor.textBox().textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // textCursor() hands out a copy, so nothing is selected in the box until the changed
        // cursor is set back.
        editor.textBox().setTextCursor(cursor);
    }

    // The letters go in as key events, one by one, so they pass through the box's own key handling
    // and take the format that is current at the caret, which a direct insertion into the document
    // would not exercise.
    static void type(TextEditor &editor, const QString &text)
    {
        QTest::keyClicks(&editor.textBox(), text);
    }

    // The text as lines of pieces, "|" between them: the characters of a
    // run alone, or with "[link id]" for a link, "[u]" for an underline that
    // is no link's; "[picture WxH jpeg|png]" for a picture.  Neighbouring
    // runs that differ only in their font are one piece.
    static QStringList pieces(const RichTextDocument &text)
    {
        QStringList lines;
        for (const RichTextParagraph &paragraph : text.paragraphs) {
            QStringList line;
            // The mark of the piece last added to this line. It starts again empty for each
            // paragraph, so pieces are not joined across paragraphs.
            QString lastMark;
            for (const RichTextItem &item : paragraph.items) {
                QString mark;
                // Either sign of a link is enough. A run with the link's underline but no id comes
                // out as "[link 0]", so a link's look that leaks into the neighbouring text shows
                // up in a comparison just as a leaked id does.
                if (item.format.linkId != 0 || item.format.underline == RichTextUnderline::Link)
                    mark = QStringLiteral("[link %1]").arg(item.format.linkId);
                else if (item.format.underline != RichTextUnderline::None)
                    mark = QStringLiteral("[u]");
                if (item.kind == RichTextItem::Kind::Picture) {
                    // The size is the wanted one, at which the picture is to be shown, not the
                    // pixel size of its data. A picture that is itself a link gets the link mark
                    // after its bracket.
                    line << QStringLiteral("[picture %1x%2 %3]")
                                .arg(item.picture->wantedWidth)
                                .arg(item.picture->wantedHeight)
                                .arg(item.picture->format == RichTextPicture::Format::Jpeg ? "jpeg" : "png")
                                + mark;
                    // No text mark has this value, so text after a picture starts a new piece even
                    // when neither has a mark.
                    lastMark = QStringLiteral("picture");
                } else if (!line.isEmpty() && lastMark == mark) {
                    // The new characters go before the mark that closes the piece. With "cal[link
                    // 1]" and the run "endario" of the same link, the size is 11 and the mark 8
                    // long, so the insertion is at 3 and gives "calendario[link 1]". Without a
                    // mark this is a plain append. The test for an empty line above is needed
                    // because lastMark starts out equal to the mark of plain text.
                    line.last().insert(line.last().size() - mark.size(), item.text);
                } else {
                    line << item.text + mark;
                    lastMark = mark;
                }
            }
            // An empty paragraph adds an empty string, so the list has one entry for each
            // paragraph.
            lines << line.join(QLatin1Char('|'));
        }
        return lines;
    }

    // Another program's copy on the clipboard: its HTML and its plain text.
    static void copyFromAnotherProgram(const QString &html, const QString &plain)
    {
        // The clipboard takes ownership of the data, so it is made on the heap, anew for each
        // copy, and not deleted here.
        auto *copied = new QMimeData;
        copied->setHtml(html);
        copied->setText(plain);
        QApplication::clipboard()->setMimeData(copied);
    }

    // Pictures of the built home page in both browsers, name-chromium.png
    // and name-firefox.png beside the editors' screenshots.
    void photographPage(const QString &name)
    {
        const QString page = QUrl::fromLocalFile(output.file(QStringLiteral("home.html"))).toString();
        const QSize window(900, 500);
        // The pictures are for people to look at, so a browser that is not installed is passed
        // over here, while expectInBrowsers reports it as a failure.
        if (HeadlessChromium::present()) {
            EXPECT_TRUE(HeadlessChromium::screenshot(page, EditorScreenshotPath(name + "-chromium.png"), window)
                            .error.isEmpty());
        }
        if (HeadlessFirefox::present()) {
            EXPECT_TRUE(HeadlessFirefox::screenshot(page, EditorScreenshotPath(name + "-firefox.png"), window)
                            .error.isEmpty());
        }
    }

    // Runs the probes on the built home page in both browsers: each must
    // give its expected value.
    void expectInBrowsers(const QList<BrowserSession::Step> &probes, const QJsonArray &expected)
    {
        for (const BrowserSession::Browser browser :
             {BrowserSession::Browser::Chromium, BrowserSession::Browser::Firefox}) {
            const std::string name = BrowserSession::name(browser).toStdString();
            if (!BrowserSession::present(browser)) {
                // A missing browser fails the test but does not end it: the loop goes on, and the
                // other browser still gets its turn.
                ADD_FAILURE() << name << " or its driver is not installed";
                continue;
            }
            const BrowserSession::Visit visit =
                BrowserSession::visitFile(browser, output.file(QStringLiteral("home.html")), probes);
            // A fatal assertion leaves only this helper. After an error in the first browser the
            // second is not visited, but the calling test carries on with the line after its call.
            ASSERT_TRUE(visit.error.isEmpty()) << name << ": " << visit.error.toStdString();
            // The arrays are compared whole, so the expected values must be in the order of the
            // probes and of the same JSON type as the script returns: "0" as text is not the
            // number 0.
            EXPECT_EQ(visit.probes, expected)
                << name << " " << QJsonDocument(visit.probes).toJson(QJsonDocument::Compact).toStdString();
        }
    }

    // Members are built in this order and destroyed in reverse, so the host scope is there before
    // the scripted link editor and the folders and outlasts them.
    RenderHostScope host;
    ScriptedLinkEditor linkEditor;
    TestFolder sources;
    TestFolder output;
};

} // namespace

TEST_F(TextEditorInSite, AnEditedTextBuildsIntoSoundHtmlWithItsLinksAndReadsElsewhere)
{
    if (ProcessRunner::tool(QStringLiteral("tidy")).isEmpty() || ProcessRunner::tool(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "tidy or unrtf is not installed";
    const QByteArray png = flatPng(QSize(8, 6), Qt::darkGreen);
    // The file has a .bmp name but PNG bytes, so name and content disagree. Further down the built
    // page is expected to show it as a .jpg of 8 by 6.
    const QString pictureFile = sources.write(QStringLiteral("logo.bmp"), png);

    TextObject &text = place<TextObject>(QStringLiteral("0_00"));
    text.setFilled(true);
    TextEditor *editor = open<TextEditor>(text);
    ASSERT_NE(editor, nullptr);
    TextEditBox &box = editor->textBox();
    box.setFocus();

    // "Benvenuti" centred and bold, a line with two links, a picture, a < b.
    editor->action(QStringLiteral("Center"))->trigger();
    // The shortcut is pressed once before the word and once after it: the first press turns bold
    // on for the letters to come, the second turns it off, so that the next line does not start
    // bold.
    QTest::keyClick(&box, Qt::Key_G, Qt::ControlModifier);
    type(*editor, QStringLiteral("Benvenuti"));
    QTest::keyClick(&box, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Return);
    // A new paragraph takes over the alignment of the one before it, so the line after the centred
    // title has to be set back to the left.
    editor->action(QStringLiteral("Left"))->trigger();
    type(*editor, QStringLiteral("Leggi il calendario o scrivi a noi; a < b & c."));
    const int line = 10; // "Leggi" starts after "Benvenuti" and its mark
    // In the typed line "calendario" covers offsets 9 to 19, so the selection is 19 to 29 in the
    // document. Making a link must leave the character positions as they are, because the later
    // selections count from the same line start.
    select(*editor, line + 9, line + 19); // "calendario"
    // The answer is queued before the command that asks for it. The two links are made by
    // different routes, this one by the shortcut and the next by the toolbar action.
    linkEditor.add({true, Link::Page, QStringLiteral("Calendario|pg001|0"), {}});
    QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);
    select(*editor, line + 29, line + 34); // "a noi"
    linkEditor.add({true, Link::Email, QStringLiteral("info@circolo.it"), {}});
    editor->action(QStringLiteral("Link"))->trigger();
    select(*editor, line + 38, line + 39); // "<"
    QTest::keyClick(&box, Qt::Key_I, Qt::ControlModifier);
    // The "<" is still selected here. End drops the selection and moves the caret to the end of
    // the line; without it Return would replace the "<" with a paragraph break.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Return);
    // The file dialog's answer must be ready before the Image action runs, since the action asks
    // for the file while it is being triggered.
    prompter.scriptOpenFiles({pictureFile});
    editor->action(QStringLiteral("Image"))->trigger();
    type(*editor, QStringLiteral(" fine"));
    ASSERT_TRUE(ok());
    ASSERT_EQ(text.Links().Count(), 2);

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    // The page is read as Windows-1252 bytes, the same encoding in which the stored text is
    // written out for unrtf below.
    const QString page = Cp1252::decode(output.read(QStringLiteral("home.html")));
    ASSERT_TRUE(page.contains(QStringLiteral("Benvenuti"))) << page.toStdString();

    // tidy finds no error and no badly nested element in the page (the
    // warnings about the model's own old markup are not the text's).
    const ProcessRunner::Outcome tidy = ProcessRunner::run(
        QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), output.file(QStringLiteral("home.html"))});
    ASSERT_TRUE(tidy.finished);
    // tidy exits with 0 for no remarks, 1 for warnings and 2 for errors. Warnings are let through
    // here, and those that tell of broken nesting are picked out of its messages by the pattern
    // below.
    EXPECT_LT(tidy.exitCode, 2) << tidy.err.toStdString();
    EXPECT_FALSE(QString::fromUtf8(tidy.err).contains(QStringLiteral("Error:"))) << tidy.err.toStdString();
    static const QRegularExpression nesting(
        QStringLiteral("unexpected|implicit|missing </|discarding|isn't allowed|not inside|trimming empty"));
    EXPECT_FALSE(QString::fromUtf8(tidy.err).contains(nesting)) << tidy.err.toStdString();

    // Every link of the text is an anchor around its words.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("<a [^>]*href=\"pg001\\.html\"[^>]*>calendario</a>"))))
        << page.toStdString();
    // The pattern allows other attributes in the anchor but no tag between it and the words, so a
    // span or font element inside the link would make this fail.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("<a [^>]*mailto:info@circolo\\.it[^>]*>a noi</a>"))))
        << page.toStdString();
    // Only the "<" was made italic, so the tag must close right after it, and both special
    // characters must come out as entities.
    EXPECT_TRUE(page.contains(QStringLiteral("<i>&lt;</i> b &amp; c.")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p style=\"text-align:center\">")));
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("<img src=\"images/home_0_00_00\\.jpg\" height=\"6\" "
                                                                "width=\"8\""))));

    // Another program reads the stored text without complaint.
    const QString stored = sources.write(QStringLiteral("testo.rtf"), Cp1252::encode(text.Text()));
    // Pictures are left out because only the words are compared; the output is plain text without
    // markup.
    const ProcessRunner::Outcome unrtf =
        ProcessRunner::run(QStringLiteral("unrtf"), {QStringLiteral("--nopict"), QStringLiteral("--text"), stored});
    ASSERT_TRUE(unrtf.succeeded()) << unrtf.err.toStdString();
    EXPECT_TRUE(unrtf.err.isEmpty()) << unrtf.err.toStdString();
    const QString read = QString::fromLatin1(unrtf.out);
    EXPECT_TRUE(read.contains(QStringLiteral("Benvenuti"))) << read.toStdString();
    // The sentence must come out in one piece although two links and an italic character split it
    // into several runs in the stored text.
    EXPECT_TRUE(read.contains(QStringLiteral("Leggi il calendario o scrivi a noi; a < b & c."))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("fine")));
}

TEST_F(TextEditorInSite, TextPastedFromABrowserKeepsItsLookInTheBuiltPage)
{
    const QByteArray png = flatPng(QSize(6, 3), Qt::darkGreen);
    // Only HTML is offered, with no plain text beside it, so the look and the words have to come
    // from the markup.
    auto *copied = new QMimeData;
    copied->setHtml(QStringLiteral("<meta charset='utf-8'><p style=\"color: rgb(201, 33, 30); font-family: 'Times New "
                                   "Roman', serif; font-size: 20px; text-align: center;\"><b>Grassetto</b> e "
                                   "<a href=\"https://example.com/\">collegamento</a></p><p><img src=\"data:image/png;"
                                   "base64,")
                    + QString::fromLatin1(png.toBase64()) + QStringLiteral("\" width=\"30\" height=\"15\"></p>"));
    QApplication::clipboard()->setMimeData(copied);

    TextObject &text = place<TextObject>(QStringLiteral("0_00"));
    TextEditor *editor = open<TextEditor>(text);
    ASSERT_NE(editor, nullptr);
    editor->textBox().setFocus();
    editor->action(QStringLiteral("Paste"))->trigger();
    EXPECT_TRUE(editor->textBox().toPlainText().startsWith(QStringLiteral("Grassetto e collegamento\n")));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-pasted.png")));
    ASSERT_TRUE(ok());
    EXPECT_EQ(text.Links().Count(), 0) << "another program's link comes as plain text";

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    // The script returns what the browser computed for the bold word: font, size, colour, the
    // alignment of its paragraph, and the number of anchors that hold "collegamento". Quotation
    // marks are taken out of the font name so that the result does not depend on how a browser
    // writes it.
    const QString look = QStringLiteral(
        "(() => { const b = [...document.querySelectorAll('b')].find(e => e.textContent == 'Grassetto');"
        " const s = getComputedStyle(b); const a = [...document.querySelectorAll('a')]"
        ".filter(e => e.textContent.includes('collegamento')).length;"
        " return [s.fontFamily.replace(/\"/g, ''), s.fontSize, s.color, getComputedStyle(b.closest('p')).textAlign,"
        " a].join('|'); })()");
    // width and height are the size as laid out, not the pixels of the file. The copied picture
    // has 6 by 3 pixels and asks for 30 by 15, so "30x15" shows that the size in the markup was
    // kept. With no such picture the result is "none".
    const QString pictureSize = QStringLiteral(
        "(() => { const i = document.querySelector('img[src^=\"images/home_0_00_\"]');"
        " return i ? i.width + 'x' + i.height : 'none'; })()");
    for (const BrowserSession::Browser browser : {BrowserSession::Browser::Chromium, BrowserSession::Browser::Firefox}) {
        const std::string name = BrowserSession::name(browser).toStdString();
        if (!BrowserSession::present(browser)) {
            ADD_FAILURE() << name << " or its driver is not installed";
            continue;
        }
        const BrowserSession::Visit visit = BrowserSession::visitFile(
            browser, output.file(QStringLiteral("home.html")),
            {BrowserSession::probe(look), BrowserSession::probe(pictureSize)});
        ASSERT_TRUE(visit.error.isEmpty()) << name << ": " << visit.error.toStdString();
        // The parentheses around the array are needed: the macro would otherwise take the comma
        // between the braces as the start of another argument.
        EXPECT_EQ(visit.probes, (QJsonArray{"Times New Roman|20px|rgb(201, 33, 30)|center|0", "30x15"}))
            << name << " " << QJsonDocument(visit.probes).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST_F(TextEditorInSite, TextTypedOrPastedAfterALinksEndStaysOutOfTheLink)
{
    TextObject &text = place<TextObject>(QStringLiteral("0_00"));
    TextEditor *editor = open<TextEditor>(text);
    ASSERT_NE(editor, nullptr);
    TextEditBox &box = editor->textBox();
    box.setFocus();

    // The last word becomes a link as the user makes one.
    type(*editor, QStringLiteral("Vedi il calendario"));
    // Typing left the caret at the end of the line, so this selects back over one word,
    // "calendario", and leaves the caret at the start of the link to be.
    QTest::keyClick(&box, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    linkEditor.add({true, Link::Page, QStringLiteral("Calendario|pg001|0"), {}});
    QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);
    // Ctrl+End, Enter, then another program's text pasted.
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    // The caret is at the link's end here, so the new paragraph starts from the link's format, and
    // the pasted text must not take it on.
    QTest::keyClick(&box, Qt::Key_Return);
    copyFromAnotherProgram(QStringLiteral("<meta charset='utf-8'><p>Orari della segreteria</p>"),
                           QStringLiteral("Orari della segreteria"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Typed right after the link's end.
    QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    // The first line still ends with the link, so End puts the caret exactly on the link's end, at
    // position 18.
    QTest::keyClick(&box, Qt::Key_End);
    type(*editor, QStringLiteral(" di maggio"));
    // Pasted right after the link's end, the caret back there.
    QTest::keyClick(&box, Qt::Key_Left, Qt::ControlModifier);
    // The line is now "Vedi il calendario di maggio" with the caret at 28. Two steps by word go to
    // 22, before "maggio", and 19, before "di"; the single step that follows crosses the space to
    // 18, the link's end.
    QTest::keyClick(&box, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Left);
    copyFromAnotherProgram(QStringLiteral("<meta charset='utf-8'>, aggiornato"), QStringLiteral(", aggiornato"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(pieces(editor->bridge().read()),
              (QStringList{"Vedi il |calendario[link 1]|, aggiornato di maggio", "Orari della segreteria"}));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-after-a-link.png")));
    ASSERT_TRUE(ok());
    EXPECT_EQ(text.Links().Count(), 1);

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    const QString page = Cp1252::decode(output.read(QStringLiteral("home.html")));
    EXPECT_TRUE(page.contains(QRegularExpression(
        QStringLiteral("<a [^>]*href=\"pg001\\.html\"[^>]*>calendario</a>, aggiornato di maggio"))))
        << page.toStdString();
    photographPage(QStringLiteral("text-after-a-link"));
    // The words of every anchor, and whether each other piece lies in one.
    const QString anchors = QStringLiteral(
        "(() => [...document.querySelectorAll('a')].map(a => a.textContent.trim())"
        ".filter(t => /calendario|aggiornato|maggio|segreteria/.test(t)).join('|'))()");
    // The probe walks the text nodes of the page and judges the first one that holds the words by
    // whether an anchor encloses it. Words that are not on the page give "missing", so a lost
    // paste cannot pass for text outside a link.
    const auto outside = [](const char *words) {
        return BrowserSession::probe(
            QStringLiteral("(() => { const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                           " let n; while ((n = w.nextNode())) if (n.data.includes('%1'))"
                           " return n.parentElement.closest('a') ? 'in a link' : 'outside'; return 'missing'; })()")
                .arg(QLatin1String(words)));
    };
    expectInBrowsers({BrowserSession::probe(anchors), outside("aggiornato"), outside("segreteria")},
                     QJsonArray{"calendario", "outside", "outside"});
}

// How the caret comes to the end of a link just made from "home", and what
// the text holds before "Zeta" is typed there.
struct CaretAtALinksEnd
{
    // Goes into the name of the test and of its screenshot file, so it has to be unique among the
    // ways and made of letters and digits.
    const char *name;
    // Called when the link has just been made and its caret is still at the start, so it has to
    // bring the caret to the end itself.
    void (*reach)(TextEditBox &box);
    // The words the link must hold after reach has run; they differ from "home" when reach itself
    // adds to the link.
    const char *linked;
};

void pressEnd(TextEditBox &box)
{
    QTest::keyClick(&box, Qt::Key_End);
}

void pressCtrlEnd(TextEditBox &box)
{
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
}

// A copy of the link's last two letters pasted at its end.
void pasteAPieceOfTheLink(TextEditBox &box)
{
    pressCtrlEnd(box);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // This drops the selection. Pasting over the still selected "me" would just put the same
    // letters back and leave "home", while pasting at the end gives "homeme", which belongs to the
    // link as a whole.
    pressCtrlEnd(box);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// A click on the line, right of its last letter.
void clickAfterTheLine(TextEditBox &box)
{
    // A cursor of its own, starting at the beginning of the document, finds the line's end without
    // moving the caret of the box.
    QTextCursor lineEnd(box.document());
    lineEnd.movePosition(QTextCursor::EndOfBlock);
    // Five pixels in from the right edge, at the height of the middle of the line: beyond the last
    // letter but still on the line's level, as the word is much shorter than the box is wide.
    const QPoint at(box.viewport()->width() - 5, box.cursorRect(lineEnd).center().y());
    // The viewport, not the box, receives the mouse events of a scrolling widget, and the point is
    // in its coordinates.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Joins the site fixture with the parameter, so the test body runs once for each way, each time
// with a new site and new folders.
class TextTypedAfterANewLink : public TextEditorInSite, public ::testing::WithParamInterface<CaretAtALinksEnd>
{
};

TEST_P(TextTypedAfterANewLink, StaysOutOfTheLink)
{
    const CaretAtALinksEnd &way = GetParam();
    TextObject &text = place<TextObject>(QStringLiteral("0_00"));
    TextEditor *editor = open<TextEditor>(text);
    ASSERT_NE(editor, nullptr);
    TextEditBox &box = editor->textBox();
    box.setFocus();

    type(*editor, QStringLiteral("home"));
    // Selects backwards from the end of the word, so the caret stands at position 0 when the link
    // is made and each way really has to travel to the end.
    QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier);
    linkEditor.add({true, Link::Page, QStringLiteral("Home Page|home|0"), {}});
    // The button itself is clicked, not its action triggered, so the link is made with the mouse
    // as a user makes it.
    QTest::mouseClick(editor->toolbar1().widgetForAction(editor->action(QStringLiteral("Link"))), Qt::LeftButton);
    // The scripted answer has been used up, which proves that the click reached the button and
    // opened the link dialog. Otherwise the checks below would run on a text without a link.
    ASSERT_EQ(linkEditor.sessionsLeft(), 0);
    way.reach(box);
    type(*editor, QStringLiteral("Zeta"));

    const QString linked = QString::fromLatin1(way.linked);
    EXPECT_EQ(pieces(editor->bridge().read()), QStringList{linked + QStringLiteral("[link 1]|Zeta")});
    // The text read above shows where the letters went; this checks the format waiting at the
    // caret for the next letter.
    EXPECT_EQ(editor->selectionState().linkId, 0) << "typing goes on outside the link";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-typed-after-a-new-link-%1.png").arg(way.name)));
    ASSERT_TRUE(ok());

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    const QString page = Cp1252::decode(output.read(QStringLiteral("home.html")));
    // "Zeta" must follow the closing tag directly; for the pasted way the anchor has to read
    // "homeme".
    EXPECT_TRUE(page.contains(
        QRegularExpression(QStringLiteral("<a [^>]*href=\"home\\.html\"[^>]*>%1</a>Zeta").arg(linked))))
        << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, TextTypedAfterANewLink,
                         ::testing::Values(CaretAtALinksEnd{"End", pressEnd, "home"},
                                           CaretAtALinksEnd{"CtrlEnd", pressCtrlEnd, "home"},
                                           CaretAtALinksEnd{"Paste", pasteAPieceOfTheLink, "homeme"},
                                           CaretAtALinksEnd{"Click", clickAfterTheLine, "home"}),
                         [](const ::testing::TestParamInfo<CaretAtALinksEnd> &info) {
                             // The name ends the full test name, as in
                             // "Ways/TextTypedAfterANewLink.StaysOutOfTheLink/CtrlEnd".
                             return std::string(info.param.name);
                         });

TEST_F(TextEditorInSite, APicturePastedByItsLocalFileIsStoredAndBuilt)
{
    // A photo as a file manager names it on the clipboard, beside a
    // picture on the network that is never fetched.
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(QColor(0x2E, 0x6D, 0xA4));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    const QString file = sources.write(QStringLiteral("foto di p2.jpg"), jpeg);
    // The file name has spaces, which full encoding turns into %20, so the paste has to decode the
    // address before it can find the file.
    const QString address = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    copyFromAnotherProgram(QStringLiteral("<meta charset='utf-8'><p>Sede<img src=\"") + address
                               + QStringLiteral("\"><img src=\"http://127.0.0.1:9/p3.jpg\"></p>"),
                           QStringLiteral("Sede"));

    TextObject &text = place<TextObject>(QStringLiteral("0_00"));
    TextEditor *editor = open<TextEditor>(text);
    ASSERT_NE(editor, nullptr);
    editor->textBox().setFocus();
    QTest::keyClick(&editor->textBox(), Qt::Key_V, Qt::ControlModifier);
    const RichTextDocument shown = editor->bridge().read();
    EXPECT_EQ(pieces(shown), (QStringList{"Sede|[picture 120x80 jpeg]"}));
    // These two counts are fatal assertions because the next check indexes into both lists.
    ASSERT_EQ(shown.paragraphs.size(), 1u);
    ASSERT_EQ(shown.paragraphs[0].items.size(), 2u);
    // The bytes are compared, not just the format, so a picture decoded and compressed again would
    // fail even if it looked the same.
    EXPECT_EQ(shown.paragraphs[0].items[1].picture->data, jpeg) << "as the Image button stores it: the file's JPEG";
    // One message for the paste, naming the picture that was left out; the local one is taken
    // without a word.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, GetResText(2061) + QStringLiteral("\r\rhttp://127.0.0.1:9/p3.jpg\r\r")
                                            + GetResText(2060))
        << "the picture on the network is named";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-pasted-local-picture.png")));
    ASSERT_TRUE(ok());

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    const QString page = Cp1252::decode(output.read(QStringLiteral("home.html")));
    EXPECT_TRUE(page.contains(QRegularExpression(
        QStringLiteral("<img src=\"images/home_0_00_00\\.jpg\" height=\"80\" width=\"120\""))))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("p3.jpg")));
    photographPage(QStringLiteral("text-pasted-local-picture"));
    // A picture that failed to load has a natural width of 0, so "true 120x80" shows that the
    // built file exists and can be decoded. A single entry also shows that no second picture came
    // into the text.
    expectInBrowsers({BrowserSession::probe(QStringLiteral(
                         "(() => [...document.querySelectorAll('img[src^=\"images/home_0_00_\"]')]"
                         ".map(i => i.complete + ' ' + i.naturalWidth + 'x' + i.naturalHeight).join('|'))()"))},
                     QJsonArray{"true 120x80"});
}

TEST_F(TextEditorInSite, PastedPicturesAndTheTextAfterThemFillTheirBoxInBothBrowsers)
{
    // Two pictures as a page copied from a browser carries them, and lines
    // of text after them, each way pasted into a box of its own: the built
    // box is as high as each browser lays its content out, so no line
    // shows cut.
    const auto pictureAddress = [](QSize size, QColor colour) {
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(flatPng(size, colour).toBase64());
    };
    // The size in the markup equals the picture's pixels, here and for the second one, so no
    // scaling enters into the heights.
    const QString first = QStringLiteral("<img src=\"%1\" width=\"240\" height=\"180\">")
                              .arg(pictureAddress(QSize(240, 180), QColor(0x2E, 0x6D, 0xA4)));
    const QString second = QStringLiteral("<img src=\"%1\" width=\"200\" height=\"150\">")
                               .arg(pictureAddress(QSize(200, 150), QColor(0xC9, 0x21, 0x1E)));
    const QString lines = QStringLiteral("<p>La sala grande accoglie fino a cento persone.</p>"
                                         "<p>Il giardino, d'estate, resta aperto fino a mezzanotte.</p>"
                                         "<p>Prenotate per tempo!</p>");
    // Three layouts: both pictures in one paragraph, each in a paragraph of its own, and both in a
    // paragraph with text running on after them at a set font size.
    const QStringList pastes = {
        QStringLiteral("<p>") + first + second + QStringLiteral("</p>") + lines,
        QStringLiteral("<p>") + first + QStringLiteral("</p><p>") + second + QStringLiteral("</p>") + lines,
        QStringLiteral("<p style=\"font-size:16px\">") + first + second + QStringLiteral(" e il testo che segue</p>"),
    };
    site().PageHome().setCols(2);
    // One row for each paste, so a paste added to the list gets its cell without further changes.
    site().PageHome().setRows(qint16(pastes.size()));
    for (int i = 0; i < pastes.size(); ++i) {
        copyFromAnotherProgram(QStringLiteral("<meta charset='utf-8'>") + pastes[i], QStringLiteral("La sala"));
        // The number is padded to two digits, giving the keys "0_00", "0_01" and "0_02". The
        // height script finds the boxes in the page by the "0_" at the start of their ids.
        TextObject &text = place<TextObject>(QStringLiteral("0_%1").arg(i, 2, 10, QLatin1Char('0')));
        text.setIndex(qint16(2 * i)); // one a row, in the first column
        TextEditor *editor = open<TextEditor>(text);
        ASSERT_NE(editor, nullptr);
        editor->textBox().setFocus();
        QTest::keyClick(&editor->textBox(), Qt::Key_V, Qt::ControlModifier);
        // A picture stands in the plain text as this one character, so its presence shows that the
        // paste took the HTML and not the plain "La sala".
        EXPECT_TRUE(editor->textBox().toPlainText().contains(QChar(QChar::ObjectReplacementCharacter)));
        ASSERT_TRUE(ok());
    }

    site().setBuildTest(false);
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    photographPage(QStringLiteral("text-pasted-pictures"));
    // Each box: its key, its height, then the height of its content laid out alone.
    const QString heights = QStringLiteral(
        "(() => [...document.querySelectorAll('div[id^=\"0_\"]')].map(b => { const box = b.clientHeight;"
        " b.style.height = 'auto'; for (const e of b.querySelectorAll('table, td')) e.removeAttribute('height');"
        " return b.id + ' ' + box + ' ' + b.offsetHeight; }).join('|'))()");
    for (const BrowserSession::Browser browser : {BrowserSession::Browser::Chromium, BrowserSession::Browser::Firefox}) {
        const std::string name = BrowserSession::name(browser).toStdString();
        if (!BrowserSession::present(browser)) {
            ADD_FAILURE() << name << " or its driver is not installed";
            continue;
        }
        const BrowserSession::Visit visit = BrowserSession::visitFile(browser, output.file(QStringLiteral("home.html")),
                                                                      {BrowserSession::probe(heights)});
        ASSERT_TRUE(visit.error.isEmpty()) << name << ": " << visit.error.toStdString();
        const QStringList boxes = visit.probes.first().toString().split(QLatin1Char('|'));
        // One box for each paste; a box that is missing from the page would otherwise go
        // unnoticed, since the loop below would just run fewer times.
        ASSERT_EQ(boxes.size(), pastes.size()) << name << " " << visit.probes.first().toString().toStdString();
        for (const QString &box : boxes) {
            const QStringList read = box.split(QLatin1Char(' '));
            ASSERT_EQ(read.size(), 3) << name << " " << box.toStdString();
            // One pixel is allowed for rounding, in both directions: a box of 400 with content of
            // 401 passes, with 402 it fails as cut, and with 398 as too high.
            EXPECT_LE(std::abs(read[1].toInt() - read[2].toInt()), 1)
                << name << ", " << read[0].toStdString() << ": the box is " << read[1].toStdString()
                << " px high, its content " << read[2].toStdString();
        }
    }
}
