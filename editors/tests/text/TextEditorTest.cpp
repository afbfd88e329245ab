/*
 * Drives the rich text editor the way a user does and checks what it shows, what it stores and
 * what it refuses. A test usually gives a text object some RTF, opens the editor on it, selects by
 * character position and triggers actions or sends keys, then reads the formats back from the live
 * document. Answers to dialogs are queued before the action that asks for them, and the scripted
 * objects record what was shown. Edits stay in the editor until ok() stores them in the object, so
 * many checks come in pairs, one before it and one after. Positions count characters, with one
 * more for each paragraph mark.
 */
#include "TextEditor.h"

#include "BoxStyle.h"
#include "ColorPickerWindow.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "HelpBook.h"
#include "ImageEditor.h"
#include "ImageObject.h"
#include "Link.h"
#include "MessageBoxPrompter.h"
#include "RichTextReader.h"
#include "RowInk.h"
#include "RtfFixtures.h"
#include "ScriptedLinkEditor.h"
#include "ScriptedScrollingTextDialog.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "TextDocumentBridge.h"
#include "TextEditBox.h"
#include "UiTexts.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using ButtonState = TextEditor::ButtonState;

// "vai " [qui: link 2] " e " [là: link 5] " fine" (positions: qui 4-7, là 10-12, fine 13-17).
const QString TwoLinks = withTables("\\pard\\plain \\f0\\fs20 vai \\ATXht2 \\ATXul1280 qui\\ATXul0 \\ATXht0  e "
                                    "\\ATXht5 \\ATXul1280 l\\'e0\\ATXul0 \\ATXht0  fine\\par\r\n");

class TextEditorTest : public EditorHostFixture
{
protected:
    // The body runs after the members below are built, so the scripted dialogs and the placed
    // object already exist when the editors are registered.
    TextEditorTest() { RegisterEditors(); }

    // Opens on whatever the shared object holds at that moment, so text, flags and links have to
    // be set first. The result can be null, which is why callers assert it before use.
    TextEditor *openEditor() { return open<TextEditor>(object); }

    // The anchor goes to start and the caret to end. With start equal to end there is no
    // selection, only a caret: select(editor, 11, 11) puts it between characters 10 and 11.
    static void select(TextEditor &editor, int start, int end)
    {
        QTextCursor cursor = editor.textBox().textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the moved cursor has to be handed back or the box would
        // keep its old selection.
        editor.textBox().setTextCursor(cursor);
    }

    // The key is an action's object name, such as "Bold" or "FColor". The action found is used at
    // once, so a key that names none would crash the test instead of failing it.
    static void trigger(TextEditor &editor, const char *key) { editor.action(QString::fromLatin1(key))->trigger(); }

    // Reads the document being edited, not the RTF stored in the object, so changes show here
    // before Ok.
    static RichTextDocument shown(TextEditor &editor) { return editor.bridge().read(); }

    // The formats of the characters from..to, one each.
    static std::vector<RichTextFormat> formatsOf(TextEditor &editor, int from, int to)
    {
        std::vector<RichTextFormat> formats;
        for (int at = from; at < to; ++at) {
            // A cursor of its own on the document leaves the text box's selection alone, so a test
            // can go on using the selection after looking at the formats.
            QTextCursor cursor(&editor.bridge().document());
            // QTextCursor::charFormat() gives the format of the character before the position,
            // hence the + 1. For character 4 of TwoLinks, the "q" of "qui", the cursor goes to 5;
            // at 4 it would report the blank in front.
            cursor.setPosition(at + 1);
            formats.push_back(editor.bridge().format(cursor.charFormat()));
        }
        return formats;
    }

    // A link added to the object as the link editor adds one.
    void addLink(qint16 id, qint32 action = Link::Page)
    {
        // The answer has to be queued before Add() is called, because adding a link asks the link
        // editor for it. The first field tells whether that dialog ends with Ok or with a cancel.
        linkEditor.add({true, action, QStringLiteral("pg001"), {}});
        ASSERT_GT(object.Links().Add(nullptr, site(), 0), 0);
        // The new link is the last one, at position Count(). Its id is then overwritten with the
        // number the text's \ATXht tags use, so that tag and link match.
        object.Links().Item(object.Links().Count()).setId(id);
    }

    // Keeps the order in which the links are held and does not sort, so a comparison also checks
    // where a new link was put.
    QList<qint16> linkIds(const TextObject &text) const
    {
        QList<qint16> ids;
        for (const Link &each : text.Links())
            ids.append(each.id());
        return ids;
    }

    // Both scripted dialogs are declared before the object, so they are built before it and
    // destroyed after the reference to it is gone.
    ScriptedLinkEditor linkEditor;
    ScriptedScrollingTextDialog scrollingDialog;
    // A reference to the object that place() puts in the site under this key, so tests see what
    // the editor stored there without fetching it again.
    TextObject &object = place<TextObject>(QStringLiteral("0_00"));
};

// Writes a plain red picture of the given size and returns its path. The encoding comes from
// format alone, not from the extension in name, so callers have to keep the two in step.
QString pictureFile(TestFolder &folder, const QString &name, const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to outlive it. Encoding in memory
    // lets the folder helper do the writing to disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return folder.write(name, bytes);
}

using TestPictures::hugeGifHeader;

// A file of head and then zeros up to six gigabytes: sparse, it costs no disk.
QString gigabytesFile(TestFolder &folder, const QString &name, const QByteArray &head)
{
    // The failure is reported with EXPECT because GoogleTest's ASSERT macros need a function that
    // returns void. After a failure the caller goes on with an empty path.
    const QString path = TestPictures::sparseFile(folder.file(name), head);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    return path;
}

// Percent-encodes the path so that it can stand in a quoted src attribute: "foto del mare.jpg"
// ends as "foto%20del%20mare.jpg".
QString fileAddress(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// The clipboard as a browser leaves it, holding a paragraph of markup.
void copyHtmlFromAnotherProgram(const QString &paragraph)
{
    // The clipboard takes ownership in setMimeData(), so this is not deleted here. Only HTML is
    // set, with no plain text beside it, so the paste has to work from the markup.
    auto *copied = new QMimeData;
    copied->setHtml(QStringLiteral("<meta charset='utf-8'><p>") + paragraph + QStringLiteral("</p>"));
    QApplication::clipboard()->setMimeData(copied);
}

// Goes through the key handling of the text box, not through the toolbar's "Paste" action. The box
// needs the focus first, as it would have under a user's hands.
void pasteWithKeys(TextEditor &editor)
{
    editor.textBox().setFocus();
    QTest::keyClick(&editor.textBox(), Qt::Key_V, Qt::ControlModifier);
}

// The tail of a refusal, beginning with its number. Tests put the file's path, two carriage
// returns and GetResText(12) in front of it to get the whole message.
const QString TooLarge =
    QStringLiteral("10001 (l'immagine è troppo grande: Lumbra lavora immagini fino a 64 megapixel).");

} // namespace

TEST_F(TextEditorTest, OpensOnTheObjectsTextWithItsTitleFlagAndBackground)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 Ciao \\b mondo\\b0\\par"));
    object.setHTMLEnabled(true);
    object.Aspect()->setBackColor(RGBColour(0xFF, 0xEE, 0xCC));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5550));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6050));
    // The closing \par ends the only paragraph and opens an empty one after it, hence the line
    // break at the end of the plain text.
    EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("Ciao mondo\n"));
    EXPECT_EQ(editor->buttonState(QStringLiteral("HTML")), ButtonState::Pressed);
    EXPECT_EQ(editor->textBox().palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xCC));
    // Loading the text must leave neither a moved caret nor a selection, or the first key typed
    // could land at the end or replace the text.
    EXPECT_EQ(editor->textBox().textCursor().position(), 0);
    EXPECT_FALSE(editor->textBox().textCursor().hasSelection());
    EXPECT_FALSE(editor->action(QStringLiteral("Undo"))->isEnabled()) << "the undo history starts empty";
    // The text names no alignment, and a paragraph without one counts as left aligned.
    EXPECT_EQ(editor->buttonState(QStringLiteral("Left")), ButtonState::Pressed);
    EXPECT_EQ(editor->fontSizeBox().count(), 15);
    EXPECT_EQ(editor->fontNameBox().currentText(), QStringLiteral("Arial"));
}

TEST_F(TextEditorTest, TheFontListsRowsHoldAnyLetterOfTheirFontWithAirAround)
{
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    for (QComboBox *box : {&editor->fontSizeBox(), &editor->fontNameBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->showPopup();
        // The list is laid out by showPopup(), so the rows are measured while it is open and it is
        // hidden again at the end of each round.
        QAbstractItemView &list = *box->view();
        list.setCurrentIndex({});
        // The sample joins accented capitals, letters that go below the line and a full-height
        // bar, so its ink is about as tall as a row needs. If it came to 15 pixels, the row would
        // have to be at least 17 high.
        const int letters = RowInk::inkHeight(list.font(), QStringLiteral(u"ÀÈgjpqy|"));
        EXPECT_GE(list.visualRect(list.model()->index(0, 0)).height(), letters + 2);
        if (box == &editor->fontSizeBox()) {
            RowInk::ExpectWholeRows(list);
            list.window()->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-sizes.png")));
        }
        box->hidePopup();
    }
}

TEST_F(TextEditorTest, TheToolbarsHoldTheirButtonsInOrder)
{
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Turns a toolbar into a list of words that can be compared in one go: "|" for a separator,
    // "name=tooltip" for a button and "[box]" for an entry without an object name, such as the
    // font and size boxes.
    const auto listed = [](QToolBar &toolbar) {
        QStringList shown;
        for (QAction *each : toolbar.actions()) {
            if (each->isSeparator())
                shown.append(QStringLiteral("|"));
            else if (!each->objectName().isEmpty())
                shown.append(each->objectName() + QLatin1Char('=') + each->toolTip());
            else
                shown.append(QStringLiteral("[box]"));
            // A named entry without an icon would show as an empty button. Separators and boxes
            // are let through.
            EXPECT_TRUE(each->isSeparator() || each->objectName().isEmpty() || !each->icon().isNull());
        }
        return shown;
    };
    EXPECT_EQ(listed(editor->toolbar1()),
              (QStringList{"Cut=Taglia", "Copy=Copia", "Paste=Incolla", "Undo=Annulla", "|",
                           "Link=Inserisci collegamento", "Image=Inserisci immagine", "OLE=Inserisci un oggetto OLE",
                           "Eq=Inserisce una equazione", "|", "HTML=Consente l'inserimento di codice HTML", "|",
                           "RollOver=Impostazioni per il RollOver"}));
    EXPECT_EQ(listed(editor->toolbar2()),
              (QStringList{"[box]", "[box]", "Bold=Grassetto", "Italic=Corsivo", "Under=Sottolineato", "|",
                           "FColor=Colore del testo", "|", "Sup=Apice", "Sub=Pedice", "|",
                           "Left=Allineamento a sinistra", "Center=Allineamento centrato",
                           "Right=Allineamento a destra", "Justify=Allineamento giustificato"}));
    // Separators become "-" here. The order matters beyond this test, because the context menu
    // test below picks its entries by index.
    QStringList menu;
    for (QAction *each : editor->contextMenu().actions())
        menu.append(each->isSeparator() ? QStringLiteral("-") : each->text());
    EXPECT_EQ(menu, (QStringList{"&Annulla", "-", "&Taglia", "&Copia", "&Incolla", "&Elimina", "-",
                                 "Sele&ziona tutto"}));
}

TEST_F(TextEditorTest, AFormattedTextAsTheUserSeesIt)
{
    object.setText(withTables(
        "\\pard\\plain \\qc\\f1\\fs32\\cf1\\b Benvenuti al circolo\\b0\\par\r\n\\ql\\f0\\fs20\\cf0 Le "
        "\\i escursioni\\i0  partono ogni \\ATXul sabato\\ATXul0 ; il programma \\'e8 nella pagina "
        "\\ATXht1 \\ATXul1280 "
        "Calendario\\ATXul0 \\ATXht0 .\\par\r\n\\qj Per iscriversi scrivere a \\ATXht2 \\ATXul1280 segreteria\\ATXul0 "
        "\\ATXht0  (quota 10 m\\up10 3\\up0 , H\\dn10 2\\dn0 O esclusa).\\par\r\n"));
    addLink(1);
    addLink(2, Link::Email);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Characters 24 to 33 are the italic "escursioni" and 48 to 53 the underlined "sabato", so the
    // selection takes the last four italic letters, the underlined word and the plain text around
    // them. That makes Italic neither pressed nor released.
    select(*editor, 30, 60); // mixes italic, underline and plain
    editor->grab().save(EditorScreenshotPath(QStringLiteral("text-editor.png")));
    EXPECT_EQ(editor->buttonState(QStringLiteral("Italic")), ButtonState::Mixed);
}

TEST_F(TextEditorTest, OpeningDropsTheLinksNoRunUses)
{
    object.setText(TwoLinks);
    // TwoLinks tags its runs with 2 and 5 only, so 1 and 3 are the links that have to go.
    for (qint16 id : {1, 2, 3, 5})
        addLink(id);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The unused links are dropped from what the editor holds, not from the object. Ending with a
    // cancel can therefore still leave the object as it was.
    EXPECT_EQ(linkIds(object), (QList<qint16>{1, 2, 3, 5})) << "the model object waits for Ok";
    EXPECT_EQ(editor->textBox().textCursor().position(), 0);
    ASSERT_TRUE(ok());
    // After Ok the object's links and the ids tagged in its text agree, in the same order.
    EXPECT_EQ(linkIds(object), (QList<qint16>{2, 5}));
    EXPECT_EQ(RichTextReader::read(object.Text()).linkIds(), (QList<qint16>{2, 5}));
}

// Ids 2 and 5 are taken, so the new link gets 1, the lowest number not in use, and not 6 or 3. The
// run is marked with that id and with the link kind of underline, which is distinct from the
// user's single underline.
TEST_F(TextEditorTest, ALinkOnATextWithoutOneTakesTheSmallestFreeIdAndTheUnderline)
{
    object.setText(TwoLinks);
    addLink(2);
    addLink(5);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 13, 17); // "fine"
    linkEditor.add({true, Link::Url, QStringLiteral("http://esempio.it/|0"), {}});
    trigger(*editor, "Link");
    // Two of the three come from the addLink() calls above, which go through the same scripted
    // link editor. The third is the one the action opened.
    ASSERT_EQ(linkEditor.shown().size(), 3);
    EXPECT_EQ(linkEditor.shown().last().action, Link::None) << "a new link";
    EXPECT_EQ(linkEditor.shown().last().site, &site());
    EXPECT_EQ(linkIds(object), (QList<qint16>{2, 5})) << "the model object waits for Ok";
    for (const RichTextFormat &format : formatsOf(*editor, 13, 17)) {
        EXPECT_EQ(format.linkId, 1);
        EXPECT_EQ(format.underline, RichTextUnderline::Link);
    }
    // The selection survives the change, so the user can go on formatting the same words.
    EXPECT_TRUE(editor->textBox().textCursor().hasSelection());
    ASSERT_TRUE(ok());
    // The new link is appended although its id is the lowest: order of links and order of ids are
    // separate things.
    EXPECT_EQ(linkIds(object), (QList<qint16>{2, 5, 1}));
    // GetItem() looks a link up by id, while Item() in addLink() takes a position. Here id 1 is at
    // position 3.
    EXPECT_EQ(object.Links().GetItem(1)->Data(), QStringLiteral("http://esempio.it/|0"));
    // The stored form nests the underline inside the link tag: \ATXht1 opens the link, \ATXul1280
    // the link underline, and they close in reverse order.
    EXPECT_TRUE(object.Text().contains(QStringLiteral("\\ATXht1\\ATXul1280 fine\\ATXul0 \\ATXht0")))
        << object.Text().toStdString();
}

// With no selection, the action works on the whole run around the caret. From position 11 the
// selection grows to 10-12, the link's existing values are offered for editing, and the answer
// replaces them under the same id.
TEST_F(TextEditorTest, TheCaretInsideALinkEditsThatLinkWhole)
{
    object.setText(TwoLinks);
    addLink(2);
    addLink(5);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 11, 11); // inside "là"
    EXPECT_TRUE(editor->action(QStringLiteral("Link"))->isEnabled());
    linkEditor.add({true, Link::Email, QStringLiteral("a@b.it"), {}});
    trigger(*editor, "Link");
    // addLink() gave this link the default action, Page. Seeing it in the dialog shows that the
    // existing link was loaded and not a blank one.
    EXPECT_EQ(linkEditor.shown().last().action, Link::Page) << "the link of id 5 is shown";
    EXPECT_EQ(editor->textBox().textCursor().selectionStart(), 10);
    EXPECT_EQ(editor->textBox().textCursor().selectionEnd(), 12);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Links().GetItem(5)->Action(), Link::Email);
    // Changing a link neither renumbers nor moves it, so the tags in the text stay valid without
    // being rewritten.
    EXPECT_EQ(linkIds(object), (QList<qint16>{2, 5}));
}

// Link::None answered with Ok removes the link from the text only. The caret at 5 stands for the
// whole run 4-7, and the link object itself stays in the list until the next opening finds that no
// run uses it.
TEST_F(TextEditorTest, NessunoTakesTheTagAndTheUnderlineAwayAndTheLinkGoesAtTheNextOpening)
{
    object.setText(TwoLinks);
    addLink(2);
    addLink(5);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 5, 5); // inside "qui"
    linkEditor.add({true, Link::None, QString(), {}});
    trigger(*editor, "Link");
    for (const RichTextFormat &format : formatsOf(*editor, 4, 7)) {
        EXPECT_EQ(format.linkId, 0);
        EXPECT_EQ(format.underline, RichTextUnderline::None);
    }
    ASSERT_TRUE(ok());
    // The list and the text differ for now: link 2 is still held though only 5 is tagged. Code
    // that walks the links must therefore not expect each one to have a run.
    EXPECT_EQ(linkIds(object), (QList<qint16>{2, 5})) << "kept until the editor opens again";
    EXPECT_EQ(RichTextReader::read(object.Text()).linkIds(), (QList<qint16>{5}));
    // This opening does the dropping, and it still takes an Ok for the object to receive the
    // shorter list.
    ASSERT_NE(openEditor(), nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(linkIds(object), (QList<qint16>{5}));
}

TEST_F(TextEditorTest, NessunoOnAPlainSelectionTakesItsUnderlineAwayAndACancelChangesNothing)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 \\ATXul sotto\\ATXul0 \\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 0, 5);
    // The first field is false, so the dialog ends with a cancel and the address given beside it
    // must not be used.
    linkEditor.add({false, Link::Url, QStringLiteral("http://x/|0"), {}});
    trigger(*editor, "Link");
    for (const RichTextFormat &format : formatsOf(*editor, 0, 5)) {
        EXPECT_EQ(format.underline, RichTextUnderline::Single) << "a cancel leaves the user's underline";
        EXPECT_EQ(format.linkId, 0);
    }
    // The same dialog, now ended with Ok and no action. It clears the underline even though the
    // user set it and no link was there.
    linkEditor.add({true, Link::None, QString(), {}});
    trigger(*editor, "Link");
    for (const RichTextFormat &format : formatsOf(*editor, 0, 5))
        EXPECT_EQ(format.underline, RichTextUnderline::None);
    ASSERT_TRUE(ok());
    // Neither the cancelled address nor the empty answer may leave a link behind in the object.
    EXPECT_EQ(object.Links().Count(), 0);
}

TEST_F(TextEditorTest, TheToolbarsShowTheSelectionsFormats)
{
    // 0 "uno" 3 "due" 6 "tre" 9 | 10 "quattro" 17
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\b\\fs28 due\\b0\\f1\\up10 tre\\par\r\n\\qr\\up0\\f0\\fs20 "
                              "\\ATXht3 \\ATXul1280 quattro\\ATXul0 \\ATXht0\\par"));
    addLink(3);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // One selection and what both toolbars should show for it. An empty font or size stands for a
    // selection with more than one, where the box shows nothing.
    struct Case
    {
        const char *what;
        int from, to;
        const char *font;
        const char *size;
        ButtonState bold, under, sup, sub, left, right;
        bool underEnabled;
    };
    const ButtonState R = ButtonState::Released, P = ButtonState::Pressed, M = ButtonState::Mixed;
    // \fs counts half points, so \fs28 shows as 14. Row two, 1-5, takes "no" at 10 and bold "du"
    // at 14: one font, mixed bold, no single size. Row three, 4-8, takes "ue" in Arial and the
    // superscript "tr" in Times New Roman, both at 14: one size, no single font.
    const Case cases[] = {
        {"plain", 0, 3, "Arial", "10", R, R, R, R, P, R, true},
        {"plain and bold, two sizes", 1, 5, "Arial", "", M, R, R, R, P, R, true},
        {"bold and superscript in two fonts", 4, 8, "", "14", M, R, M, M, P, R, true},
        {"two alignments", 8, 12, "", "", R, M, M, M, M, M, true},
        {"inside the link", 12, 14, "Arial", "10", R, P, R, R, R, P, false},
        {"the caret in the superscript", 7, 7, "Times New Roman", "14", R, R, P, R, P, R, true},
    };
    // A selection with superscript and normal text shows Sup and Sub both as mixed. Under is
    // disabled only when the selection lies within a link; in 8-12, which merely reaches into one,
    // it stays enabled. A bare caret takes the looks of the character before it, so 7 reports the
    // "t" at 6.
    for (const Case &c : cases) {
        select(*editor, c.from, c.to);
        EXPECT_EQ(editor->fontNameBox().currentText(), QString::fromLatin1(c.font)) << c.what;
        EXPECT_EQ(editor->fontSizeBox().currentText(), QString::fromLatin1(c.size)) << c.what;
        EXPECT_EQ(editor->buttonState("Bold"), c.bold) << c.what;
        EXPECT_EQ(editor->buttonState("Under"), c.under) << c.what;
        EXPECT_EQ(editor->buttonState("Sup"), c.sup) << c.what;
        EXPECT_EQ(editor->buttonState("Sub"), c.sub) << c.what;
        EXPECT_EQ(editor->buttonState("Left"), c.left) << c.what;
        EXPECT_EQ(editor->buttonState("Right"), c.right) << c.what;
        // No paragraph here is centred, so Center is mixed exactly when the selection spans
        // different alignments, and otherwise released.
        EXPECT_EQ(editor->buttonState("Center"), c.left == M ? M : R) << c.what;
        EXPECT_EQ(editor->action("Under")->isEnabled(), c.underEnabled) << c.what;
    }
}

TEST_F(TextEditorTest, ButtonsChangeTheSelection)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\b due\\b0 tre\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Positions 1-5 cover "no", which is plain, and "du", which is bold. The first press on a
    // mixed selection sets the format throughout, and only the second removes it.
    select(*editor, 1, 5);
    trigger(*editor, "Bold");
    for (const RichTextFormat &format : formatsOf(*editor, 1, 5))
        EXPECT_TRUE(format.bold) << "a mixed selection becomes all bold";
    EXPECT_EQ(editor->buttonState("Bold"), ButtonState::Pressed);
    trigger(*editor, "Bold");
    // Character 3 is the "d" that was bold in the stored text, so this shows the second press
    // clearing the original bold as well.
    EXPECT_FALSE(formatsOf(*editor, 3, 4)[0].bold);

    select(*editor, 0, 3);
    trigger(*editor, "Sup");
    EXPECT_EQ(formatsOf(*editor, 0, 3)[1].offset, RichTextOffset::Superscript);
    trigger(*editor, "Sup");
    EXPECT_EQ(formatsOf(*editor, 0, 3)[1].offset, RichTextOffset::None);
    // Superscript and subscript are one setting with three values, so Sub after Sup replaces it
    // and releases the other button.
    trigger(*editor, "Sup");
    trigger(*editor, "Sub");
    EXPECT_EQ(formatsOf(*editor, 0, 3)[1].offset, RichTextOffset::Subscript);
    EXPECT_EQ(editor->buttonState("Sub"), ButtonState::Pressed);
    EXPECT_EQ(editor->buttonState("Sup"), ButtonState::Released);

    trigger(*editor, "Italic");
    trigger(*editor, "Under");
    EXPECT_TRUE(formatsOf(*editor, 0, 1)[0].italic);
    EXPECT_EQ(formatsOf(*editor, 0, 1)[0].underline, RichTextUnderline::Single);

    // Alignment belongs to the paragraph, so three selected letters are enough to change the whole
    // line.
    trigger(*editor, "Center");
    EXPECT_EQ(shown(*editor).paragraphs[0].alignment, RichTextAlignment::Center);
    EXPECT_EQ(editor->buttonState("Center"), ButtonState::Pressed);
    EXPECT_EQ(editor->buttonState("Left"), ButtonState::Released);
    // Unlike Bold or Sup, an alignment button does not toggle off, because a paragraph has to have
    // one alignment.
    trigger(*editor, "Center");
    EXPECT_EQ(editor->buttonState("Center"), ButtonState::Pressed) << "pressing the pressed one keeps it";
    trigger(*editor, "Justify");
    EXPECT_EQ(shown(*editor).paragraphs[0].alignment, RichTextAlignment::Justify);

    editor->ChooseFontName(QStringLiteral("Courier New"));
    EXPECT_EQ(formatsOf(*editor, 0, 1)[0].fontName, QStringLiteral("Courier New"));
    // The box speaks in points and the format in half points: 24 is kept as 48.
    editor->ChooseFontSize(QStringLiteral("24"));
    EXPECT_EQ(formatsOf(*editor, 0, 1)[0].halfPoints, 48);
    EXPECT_EQ(editor->fontSizeBox().currentText(), QStringLiteral("24"));
}

// The font list offers the families the models and the built site use, by
// the names the site writes, and a face picked from it is the one stored.
TEST_F(TextEditorTest, TheFontListOffersTheSitesFamiliesAndStoresThePickedName)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno due\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QComboBox &names = editor->fontNameBox();
    QStringList offered;
    for (int i = 0; i < names.count(); ++i)
        offered << names.itemText(i);
    EXPECT_EQ(offered, (QStringList{"Arial", "Courier New", "Tahoma", "Times New Roman", "Verdana"}));
    EXPECT_EQ(names.currentText(), QStringLiteral("Arial")) << "the text's own font";

    // Setting the index from code does not emit activated(), which a combo box sends only for a
    // user's choice, so the lambda emits it itself. The assert inside leaves only the lambda when
    // the family is missing.
    const auto pick = [&](const QString &family) {
        const int row = names.findText(family);
        ASSERT_GE(row, 0) << family.toStdString();
        names.setCurrentIndex(row);
        emit names.activated(row);
    };
    select(*editor, 0, 3);
    pick(QStringLiteral("Verdana"));
    // "uno" is now Verdana and " due" still Arial. Picking Arial over both has to bring them back
    // to one font.
    select(*editor, 0, 7);
    pick(QStringLiteral("Arial"));
    EXPECT_EQ(formatsOf(*editor, 0, 7)[0].fontName, QStringLiteral("Arial"));
    ASSERT_TRUE(ok());
    const RichTextDocument stored = RichTextReader::read(object.Text());
    // Looks at each run in the stored RTF, so a leftover Verdana run would be caught even if the
    // first letter is right.
    for (const RichTextParagraph &paragraph : stored.paragraphs)
        for (const RichTextItem &item : paragraph.items)
            EXPECT_EQ(item.format.fontName, QStringLiteral("Arial")) << item.text.toStdString();
}

TEST_F(TextEditorTest, TheSizeBoxHandlesARefusedSize)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 0, 3);
    // Zero is out of range, so the choice is dropped and the box goes back to the selection's size
    // instead of keeping what was asked for.
    editor->ChooseFontSize(QStringLiteral("0"));
    EXPECT_EQ(editor->fontSizeBox().currentText(), QStringLiteral("10")) << "a refused choice shows the size again";

    QLineEdit &box = *editor->fontSizeBox().lineEdit();
    box.setFocus();
    box.selectAll();
    // The letter is refused as it is typed while the digits around it go in, leaving 16, which
    // becomes 32 half points.
    QTest::keyClicks(&box, QStringLiteral("1a6"));
    EXPECT_EQ(box.text(), QStringLiteral("16")) << "digits and comma only";
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(formatsOf(*editor, 0, 3)[0].halfPoints, 32);

    box.setFocus();
    box.selectAll();
    // Four digits can be typed, so the range is only checked at Enter. The text then keeps its 32
    // half points from the step before.
    QTest::keyClicks(&box, QStringLiteral("2000"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(formatsOf(*editor, 0, 3)[0].halfPoints, 32);
    EXPECT_EQ(box.text(), QStringLiteral("16")) << "Enter on a refused size shows the size again";
}

// The user clicks into the size box, selects its text with Ctrl+A and types
// over it, then presses Enter: a refused key leaves the box as it was, a
// size out of range gives way to the selection's size, any other size is
// the one typed.
TEST_F(TextEditorTest, TheFocusedSizeBoxTakesOnlySizesWithinRange)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Each row gives the keys, the box before Enter, the half points after it and the box at the
    // end. Accepted sizes double: 7 gives 14 and 1638, the largest, gives 3276. Refused ones leave
    // the 20 the text started with; "0" and "1639" are refused at Enter, while "a" never gets into
    // the box.
    const struct
    {
        const char *typed;
        const char *shownBeforeEnter;
        int halfPoints;
        const char *shownAfterEnter;
    } cases[] = {
        {"a", "10", 20, "10"},       {"0", "0", 20, "10"},        {"1639", "1639", 20, "10"},
        {"10000", "10000", 20, "10"}, {"1", "1", 2, "1"},         {"7", "7", 14, "7"},
        {"1638", "1638", 3276, "1638"},
    };
    QComboBox &box = editor->fontSizeBox();
    for (const auto &c : cases) {
        select(*editor, 0, 3);
        // Checks that the round before was fully undone. Otherwise a refused size could seem to
        // keep the wrong value.
        ASSERT_EQ(box.currentText(), QStringLiteral("10"));
        QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
        // Depending on how focus is passed on, either the combo box or its line edit holds it.
        // Keys go to whichever has it, as they would from a real keyboard.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused == &box || focused == box.lineEdit());
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.shownBeforeEnter)) << c.typed;
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(formatsOf(*editor, 0, 3)[0].halfPoints, c.halfPoints) << c.typed;
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.shownAfterEnter)) << c.typed;
        // Takes back a size that was applied, so that the next row starts from 10 again.
        editor->textBox().undo();
    }
}

// The user clicks into the size box and types: the keys reach the box
// itself, which hands them to its line.
TEST_F(TextEditorTest, EnterInTheFocusedSizeBoxAppliesASizeTheListLacks)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 0, 3);
    QComboBox &box = editor->fontSizeBox();
    QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused == &box || focused == box.lineEdit());
    // Selects the old size so that the typed digits replace it. Without this, 17 would be added to
    // the 10 already there.
    box.lineEdit()->selectAll();
    QTest::keyClicks(focused, QStringLiteral("17"));
    QTest::keyClick(focused, Qt::Key_Return);
    // 17 points become 34 half points, even though the list offers no such entry to match.
    EXPECT_EQ(formatsOf(*editor, 0, 3)[0].halfPoints, 34);
}

TEST_F(TextEditorTest, KeysInTheText)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno due\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    TextEditBox &box = editor->textBox();
    box.setFocus();
    select(*editor, 0, 3);
    QTest::keyClick(&box, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(formatsOf(*editor, 0, 3)[0].bold) << "Ctrl+G is Bold";
    QTest::keyClick(&box, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(formatsOf(*editor, 0, 3)[0].italic);
    QTest::keyClick(&box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(formatsOf(*editor, 0, 3)[0].underline, RichTextUnderline::Single);
    // These letters have no formatting shortcut of this editor to check, but they must not fall
    // through as typed text or change it.
    for (Qt::Key letter : {Qt::Key_B, Qt::Key_K, Qt::Key_Y, Qt::Key_E})
        QTest::keyClick(&box, letter, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("uno due\n")) << "Ctrl letters type nothing";
    select(*editor, 3, 3);
    // The caret is between "uno" and the blank before "due", so one more blank gives two. A tab
    // character would not compare equal.
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("uno  due\n")) << "Tab types a blank";
    // Undo takes back just the typed blank. The same key has to work from the text box and not
    // only through the menu.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("uno due\n")) << "Ctrl+Z undoes";

    select(*editor, 4, 7);
    linkEditor.add({true, Link::Print, QString(), {}});
    QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);
    // The object has no links yet, so the first free id is 1.
    EXPECT_EQ(formatsOf(*editor, 4, 7)[0].linkId, 1) << "Ctrl+L is Link";
    // A link's underline marks it as a link, so it must not be toggled like the user's own. Both
    // routes are tried because the key and the button could reach the format by different paths.
    QTest::keyClick(&box, Qt::Key_U, Qt::ControlModifier);
    trigger(*editor, "Under");
    EXPECT_EQ(formatsOf(*editor, 4, 7)[0].underline, RichTextUnderline::Link)
        << "neither the button nor Ctrl+U touches a link's underline";
    EXPECT_FALSE(editor->action("Under")->isEnabled());
}

TEST_F(TextEditorTest, TheHtmlFlagIsStoredAndShownAgain)
{
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->buttonState("HTML"), ButtonState::Released);
    // The flag is switched twice, across two openings, so both directions are stored and the
    // second opening has to read the flag from the object.
    trigger(*editor, "HTML");
    ASSERT_TRUE(ok());
    EXPECT_TRUE(object.HTMLEnabled());
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->buttonState("HTML"), ButtonState::Pressed);
    trigger(*editor, "HTML");
    ASSERT_TRUE(ok());
    EXPECT_FALSE(object.HTMLEnabled());
}

// Filled depends on there being at least one character, not on visible ones: three blanks count,
// and so does a lone paragraph mark. Only an empty text leaves it false.
TEST_F(TextEditorTest, FilledFollowsTheCharactersBlanksAndMarksIncluded)
{
    struct Case
    {
        const char *typed;
        bool filled;
    };
    for (const Case &c : {Case{"", false}, Case{"   ", true}, Case{"\n", true}, Case{"testo", true}}) {
        TextEditor *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        // The rounds share one object, so the editor opens on what the round before stored. That
        // has to be cleared before typing.
        editor->textBox().clear();
        editor->textBox().insertPlainText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(ok());
        EXPECT_EQ(object.Filled(), c.filled) << '"' << c.typed << '"';
        // Ok asks for a rebuild in each of these cases, the empty text included.
        EXPECT_TRUE(object.ReBuild());
        EXPECT_EQ(RichTextReader::read(object.Text()).plainText(), QString::fromLatin1(c.typed));
    }
}

TEST_F(TextEditorTest, AnUnchangedTextIsStoredAsItWasAndAnnullaLeavesTheObjectAlone)
{
    // The unusual control words make the comparison strict: the text has to come back letter for
    // letter. Opening and pressing Ok must not write it anew in the editor's own form.
    const QString stored = withTables("\\pard\\plain\\fi0 \\f0\\fs20\\unknownword7 testo\\par");
    object.setText(stored);
    ASSERT_NE(openEditor(), nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Text(), stored);

    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->textBox().selectAll();
    trigger(*editor, "Bold");
    // The inserted word replaces the selected text, so both formats and characters have changed by
    // the time of the cancel.
    editor->textBox().insertPlainText(QStringLiteral("altro"));
    cancel();
    EXPECT_EQ(object.Text(), stored);
}

TEST_F(TextEditorTest, APictureIsInsertedFromItsFullPathAndAFailureSaysWhy)
{
    TestFolder files;
    const QString jpeg = pictureFile(files, QStringLiteral("foto.jpg"), "JPEG", QSize(20, 10));
    const QString bitmap = pictureFile(files, QStringLiteral("disegno.bmp"), "BMP", QSize(6, 4));
    const QString broken = files.write(QStringLiteral("rotta.jpg"), "not a picture");
    const QString before = QDir::currentPath();
    object.setText(withTables("\\pard\\plain \\f0\\fs20 ab\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 1, 1);
    // One answer for each of the four presses below: a JPEG, a BMP, a file that is no picture, and
    // an empty list, which is the user closing the dialog without choosing.
    prompter.scriptOpenFiles({jpeg});
    prompter.scriptOpenFiles({bitmap});
    prompter.scriptOpenFiles({broken});
    prompter.scriptOpenFiles({});
    for (int i = 0; i < 4; ++i)
        trigger(*editor, "Image");
    // Four dialogs but only one message: the two good pictures and the cancelled choice say
    // nothing.
    ASSERT_EQ(prompter.openRequests().size(), 4);
    EXPECT_EQ(prompter.openRequests()[0].title, GetResText(3017));
    EXPECT_EQ(prompter.openRequests()[0].filter, QStringLiteral("Tutti i formati grafici (*.bmp *.dib *.jpg)"));
    EXPECT_EQ(QDir::currentPath(), before) << "the current folder never changes";
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.shown()[0].text, broken + QStringLiteral("\r\r") + GetResText(12) + "481 (il file non è un'immagine in un formato riconosciuto oppure è danneggiato).");

    const RichTextDocument text = shown(*editor);
    // The caret stood between "a" and "b" and moves past each picture it inserts, so the paragraph
    // holds "a", the JPEG, the BMP and "b". The two failed presses add nothing.
    ASSERT_EQ(text.paragraphs[0].items.size(), 4u);
    const RichTextItem &photo = text.paragraphs[0].items[1];
    ASSERT_EQ(photo.kind, RichTextItem::Kind::Picture);
    EXPECT_EQ(photo.picture->format, RichTextPicture::Format::Jpeg);
    EXPECT_EQ(QSize(photo.picture->wantedWidth, photo.picture->wantedHeight), QSize(20, 10));
    // A JPEG is kept as it is, while the BMP is held as PNG. Code that handles pictures in the
    // text meets the converted format, not the file's.
    EXPECT_EQ(text.paragraphs[0].items[2].picture->format, RichTextPicture::Format::Png);
    ASSERT_TRUE(ok());
    // Read back, the pictures also know the words they were stored with.
    RichTextDocument stored = RichTextReader::read(object.Text());
    // Clears that extra field so that the two documents can be compared whole. Text items carry no
    // picture, hence the check.
    for (RichTextItem &item : stored.paragraphs[0].items) {
        if (item.picture)
            item.picture->rtf.clear();
    }
    EXPECT_EQ(stored, text);
}

// A picture file refused by the text editor's "Image" button is told in the
// words the image editor uses for the same file.
TEST_F(TextEditorTest, APictureIsRefusedInTheWordsOfTheOtherEditors)
{
    TestFolder files;
    const QString broken = files.write(QStringLiteral("rotta.jpg"), "not a picture");
    TextEditor *text = openEditor();
    ASSERT_NE(text, nullptr);
    prompter.scriptOpenFiles({broken});
    trigger(*text, "Image");
    // Ends the first editor without storing before the second opens. The prompter keeps its
    // messages across both, so the two refusals can be compared below.
    cancel();
    ImageEditor *image = open<ImageEditor>(place<ImageObject>(QStringLiteral("1_00")));
    ASSERT_NE(image, nullptr);
    prompter.scriptOpenFiles({broken});
    QTest::mouseClick(&image->chooseButton(), Qt::LeftButton);

    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, prompter.shown()[1].text);
    EXPECT_EQ(prompter.shown()[0].text, broken + QStringLiteral("\r\r") + GetResText(12)
                                            + "481 (il file non è un'immagine in un formato riconosciuto oppure è danneggiato).");
}

TEST_F(TextEditorTest, AFileOfGigabytesIsJudgedByItsHeaderWhetherChosenOrPasted)
{
    TestFolder files;
    (void)pictureFile(files, QStringLiteral("foto.jpg"), "JPEG", QSize(40, 30));
    // The real bytes are needed so that one case can start as a valid JPEG and lack only its last
    // two, the end marker.
    const QByteArray jpeg = files.read(QStringLiteral("foto.jpg"));
    struct Case
    {
        const char *what;
        const char *name;
        QByteArray head;
        QString why;
    };
    // The first head is 4 bytes of "RIFF", 4 of size and 8 of "AVI LIST", 16 in all. The literal
    // is split after the last \xff because "A" is a hex digit and would otherwise be read as part
    // of the escape.
    const Case cases[] = {
        {"a film", "film.jpg", QByteArray("RIFF\xff\xff\xff\xff" "AVI LIST", 16), QStringLiteral("481 (il file non è un'immagine in un formato riconosciuto oppure è danneggiato).")},
        {"a picture claiming 4 gigapixels", "enorme.gif", hugeGifHeader(), TooLarge},
        {"a small photo without its end, then gigabytes", "troncata.jpg", jpeg.chopped(2),
         QStringLiteral("481 (il file non è un'immagine in un formato riconosciuto oppure è danneggiato).")},
    };
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = gigabytesFile(files, QString::fromLatin1(c.name), c.head);
        const QString refusal = path + QStringLiteral("\r\r") + GetResText(12) + c.why;
        // The prompter and the text are emptied in each round, so the counts and positions checked
        // below belong to one case only.
        prompter.clear();
        editor->textBox().clear();
        prompter.scriptOpenFiles({path});
        // The same file goes in by both routes, first chosen with the button and then named in
        // pasted markup, to show that they judge it alike.
        trigger(*editor, "Image");
        copyHtmlFromAnotherProgram(QStringLiteral("a<img src=\"") + fileAddress(path) + QStringLiteral("\">b"));
        pasteWithKeys(*editor);

        ASSERT_EQ(prompter.shown().size(), 2);
        EXPECT_EQ(prompter.shown()[0].text, refusal) << "chosen with the Image button";
        EXPECT_EQ(prompter.shown()[1].icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.shown()[1].text, GetResText(2061) + QStringLiteral("\r\r") + refusal) << "pasted";
        // The button inserted nothing, and the paste kept the letters on either side of the
        // refused picture.
        EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("ab"));
    }
    // The editor goes on working.
    QTest::keyClicks(&editor->textBox(), QStringLiteral("c"));
    EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("abc"));
    ASSERT_TRUE(ok());
}

TEST_F(TextEditorTest, ThePicturesAPasteLeavesOutAreNamedInOneNoticeAfterIt)
{
    TestFolder files;
    const QString photo = pictureFile(files, QStringLiteral("foto del mare.jpg"), "JPEG", QSize(20, 10));
    const QString accounts = files.write(QStringLiteral("passwd"), "root:x:0:0:root:/root:/bin/bash\n"
                                                                   "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n");
    const QString huge = files.write(QStringLiteral("enorme.gif"), hugeGifHeader());
    const QString missing = files.file(QStringLiteral("sparita.jpg"));
    const QString notOnThisComputer = GetResText(2060);
    const QString loadError = GetResText(12);
    struct Refused
    {
        const char *what;
        QString address;
        QString named;
        QString why;
    };
    // Each row gives an address as the markup has it, the name the notice should use and the
    // reason. Local files are named by their path, not by their file: address; the data: address
    // is cut to its start with an ellipsis; the two addresses that lead elsewhere are quoted as
    // they stand.
    const Refused refused[] = {
        {"a missing file", fileAddress(missing), missing, loadError + QStringLiteral("53 (il file non esiste).")},
        {"a text file", fileAddress(accounts), accounts, loadError + QStringLiteral("481 (il file non è un'immagine in un formato riconosciuto oppure è danneggiato).")},
        {"a device", QStringLiteral("file:///dev/zero"), QStringLiteral("/dev/zero"),
         loadError + QStringLiteral("75 (il file non si può leggere o scrivere).")},
        {"a picture too large", fileAddress(huge), huge, loadError + TooLarge},
        {"a picture too large carried in the markup",
         QStringLiteral("data:image/gif;base64,") + QString::fromLatin1(hugeGifHeader().toBase64()),
         QStringLiteral("data:image/gif;base64,\u2026"), loadError + TooLarge},
        {"an address on the network", QStringLiteral("http://127.0.0.1:9/p3.jpg"),
         QStringLiteral("http://127.0.0.1:9/p3.jpg"), notOnThisComputer},
        {"a file on another machine", QStringLiteral("file://server/condivisa/p2.jpg"),
         QStringLiteral("file://server/condivisa/p2.jpg"), notOnThisComputer},
    };
    QString markup = QStringLiteral("a");
    QString notice = GetResText(2061);
    // Markup and expected notice grow together, so the comparison also fixes the order in which
    // the pictures are named.
    for (const Refused &each : refused) {
        markup += QStringLiteral("<img src=\"") + each.address + QStringLiteral("\">");
        notice += QStringLiteral("\r\r") + each.named + QStringLiteral("\r\r") + each.why;
    }
    // After the refused ones come a good photo, a "b" and the missing file again. The repeat adds
    // nothing to the expected notice, which checks that a picture is not named twice.
    markup += QStringLiteral("<img src=\"") + fileAddress(photo) + QStringLiteral("\">b<img src=\"")
              + fileAddress(missing) + QStringLiteral("\">");

    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    copyHtmlFromAnotherProgram(markup);
    pasteWithKeys(*editor);
    ASSERT_EQ(prompter.shown().size(), 1) << "one notice for the whole paste";
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.shown()[0].text, notice) << "each picture named once, in the markup's order";
    // Builds a real message box from the recorded message, only to take a screenshot of how the
    // long notice looks.
    const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], nullptr);
    box->show();
    box->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-pasted-pictures-refused.png")));

    const RichTextDocument text = shown(*editor);
    ASSERT_EQ(text.paragraphs.size(), 1u);
    // The refused pictures leave no empty item behind, so the letters and the photo are all that
    // the paste brings in.
    ASSERT_EQ(text.paragraphs[0].items.size(), 3u) << "a, the photo, b";
    const RichTextItem &kept = text.paragraphs[0].items[1];
    ASSERT_EQ(kept.kind, RichTextItem::Kind::Picture);
    EXPECT_EQ(kept.picture->format, RichTextPicture::Format::Jpeg);
    EXPECT_EQ(kept.picture->data, files.read(QStringLiteral("foto del mare.jpg"))) << "a JPEG keeps its bytes";

    copyHtmlFromAnotherProgram(QStringLiteral("<img src=\"") + fileAddress(photo) + QStringLiteral("\">"));
    pasteWithKeys(*editor);
    // The count stays at the one notice from the first paste, so the second one raised none.
    EXPECT_EQ(prompter.shown().size(), 1) << "nothing to tell when every picture is taken";
    ASSERT_TRUE(ok());
}

// Pasted markup may name a picture by an address of megabytes: the notice
// quotes a few lines of it, a "data:" address by its start (its data tell
// nothing), an address on the network or a path by its start and its end.
TEST_F(TextEditorTest, AnAddressOfMegabytesIsQuotedShortInTheNotice)
{
    TestFolder files;
    // 5 << 20 is 5,242,880 letters, far more than a message box could show.
    const QString megabytes(5 << 20, QLatin1Char('A'));
    // Thirty letters are enough to tell that some of the long part is quoted, without fixing
    // exactly where the editor cuts it.
    const QString start(30, QLatin1Char('A'));
    // The two carriage returns in quotedEnd tie the quoted end to the reason that follows it. For
    // data: addresses quotedEnd is empty, and as any string contains the empty one, only their
    // start is checked.
    const struct
    {
        const char *what;
        QString address;
        QString quotedStart;
        QString quotedEnd;
    } cases[] = {
        {"a data: address without its comma", QStringLiteral("data:image/png;base64") + megabytes,
         QStringLiteral("data:image/png;base64") + start, QString()},
        {"a data: address whose comma comes last", QStringLiteral("data:image/png;") + megabytes + QStringLiteral(","),
         QStringLiteral("data:image/png;") + start, QString()},
        {"an address on the network", QStringLiteral("http://esempio.it/") + megabytes + QStringLiteral("/foto.jpg"),
         QStringLiteral("http://esempio.it/") + start, start + QStringLiteral("/foto.jpg\r\r")},
        {"a file's path", fileAddress(files.file(megabytes + QStringLiteral("/foto.jpg"))), files.file(start),
         start + QStringLiteral("/foto.jpg\r\r")},
    };
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        editor->textBox().clear();
        copyHtmlFromAnotherProgram(QStringLiteral("a<img src=\"") + c.address + QStringLiteral("\">b"));
        pasteWithKeys(*editor);

        ASSERT_EQ(prompter.shown().size(), 1);
        const QString notice = prompter.shown()[0].text;
        // The limit is for the whole notice, with its heading and its reason, not just for the
        // quoted address.
        EXPECT_LT(notice.size(), 1000);
        EXPECT_TRUE(notice.startsWith(GetResText(2061) + QStringLiteral("\r\r") + c.quotedStart))
            << notice.left(300).toStdString();
        EXPECT_TRUE(notice.contains(c.quotedEnd)) << notice.left(1000).toStdString();
        EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("ab"));
        // Only the first case matches: in the second, "data:image/png;" is followed directly by
        // the long run of letters. One screenshot is enough.
        if (c.address.startsWith(QLatin1String("data:image/png;base64"))) {
            const std::unique_ptr<QMessageBox> box = MessageBoxPrompter::MessageBox(prompter.shown()[0], nullptr);
            box->show();
            box->grab().save(EditorScreenshotPath(QStringLiteral("text-editor-long-address-refused.png")));
        }
    }
}

TEST_F(TextEditorTest, EmbeddedObjectsAndEquationsAreRefusedInItalianWithoutAnErrorNumber)
{
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Both actions answer with a message of their own and open no file dialog. The text stays
    // empty, so a refused object leaves no placeholder.
    trigger(*editor, "OLE");
    trigger(*editor, "Eq");
    EXPECT_TRUE(prompter.openRequests().isEmpty()) << "no file is asked for that could not be embedded";
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("Su Linux non esistono oggetti OLE")));
    EXPECT_TRUE(prompter.shown()[1].text.startsWith(QStringLiteral("Su Linux non esiste l'Editor di equazioni")));
    for (const Prompter::Message &message : prompter.shown())
        EXPECT_FALSE(message.text.contains(QStringLiteral("Error"))) << message.text.toStdString();
    EXPECT_TRUE(editor->textBox().toPlainText().isEmpty());
}

TEST_F(TextEditorTest, ScrollingTextAndColourGoThroughTheirDialogs)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // These are the raw values of the dialog's controls, as a user would leave them before
    // pressing Ok. The height of 80 and the direction of 3 should reach the object unchanged.
    ScrollingTextDialog::Controls scrolling;
    scrolling.chkEnabled = 1;
    scrolling.vsbHeight = 80;
    scrolling.optMode = 2;
    scrolling.cboDirection = 3;
    scrolling.vsbSpeed = 9;
    scrollingDialog.add({true, scrolling});
    trigger(*editor, "RollOver");
    EXPECT_EQ(scrollingDialog.loaded(), 1);
    EXPECT_FALSE(object.RollOver().Enabled()) << "the model object waits for Ok";

    select(*editor, 0, 2);
    // Runs while the colour dialog is open. The cast to a reference throws if another kind of
    // dialog appears, so a wrong window cannot pass unnoticed.
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = dynamic_cast<ColorPickerWindow &>(dialog);
        EXPECT_EQ(picker.SelColor(), 0u) << "the selection's colour";
        // Presses and releases on the middle of the second swatch. The test does not fix which
        // colour that is; it reads the chosen one back and later expects the same in the stored
        // text.
        const QPoint swatch = picker.picker().palette()[1].rect.center();
        QTest::mousePress(&picker, Qt::LeftButton, {}, swatch);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, swatch);
    });
    trigger(*editor, "FColor");
    // A missing colour counts as 0, the colour the text had before, so the next check also fails
    // if none was set.
    const Colour chosen = formatsOf(*editor, 0, 1)[0].colour.value_or(0);
    EXPECT_NE(chosen, 0u);
    EXPECT_EQ(formatsOf(*editor, 2, 3)[0].colour, std::optional<Colour>(0)) << "only the selection";
    ASSERT_TRUE(ok());
    EXPECT_TRUE(object.RollOver().Enabled());
    EXPECT_EQ(object.RollOver().Height(), 80);
    EXPECT_EQ(object.RollOver().Direction(), 3);
    EXPECT_EQ(RichTextReader::read(object.Text()).paragraphs[0].items[0].format.colour, chosen);
}

TEST_F(TextEditorTest, TheContextMenuFollowsTheButtonsAndSelectsExactlyTheText)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 uno due\\par\r\ntre\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Indexes follow the menu's order with separators counted: 0 undo, 2 cut, 3 copy, 4 paste, 5
    // delete, 7 select all.
    const QList<QAction *> entries = editor->contextMenu().actions();
    // Brings the entries up to date with the editor, so it is called again after each change
    // before they are checked. With nothing selected and nothing done yet, undo, cut and copy are
    // off while delete stays on.
    editor->PrepareContextMenu();
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_FALSE(entries[2]->isEnabled());
    EXPECT_FALSE(entries[3]->isEnabled());
    EXPECT_TRUE(entries[4]->isEnabled());
    EXPECT_TRUE(entries[5]->isEnabled());
    EXPECT_TRUE(entries[7]->isEnabled());

    entries[7]->trigger();
    const QTextCursor all = editor->textBox().textCursor();
    EXPECT_EQ(all.selectionStart(), 0);
    // Qt counts a closing paragraph separator that toPlainText() does not show. The text has 12
    // characters and the count is 13, so the selection has to end at 12.
    EXPECT_EQ(all.selectionEnd(), editor->bridge().document().characterCount() - 1);
    editor->PrepareContextMenu();
    EXPECT_TRUE(entries[2]->isEnabled());
    EXPECT_TRUE(entries[3]->isEnabled());

    // Takes "uno " with its blank. Deleting through the menu has to be one step in the undo
    // history, since a single undo brings the words back.
    select(*editor, 0, 4);
    entries[5]->trigger();
    EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("due\ntre\n"));
    editor->PrepareContextMenu();
    EXPECT_TRUE(entries[0]->isEnabled());
    entries[0]->trigger();
    EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("uno due\ntre\n"));
}

TEST_F(TextEditorTest, CopiedLinksPasteIntoTheSameTextOnly)
{
    object.setText(TwoLinks);
    addLink(2);
    addLink(5);
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Characters 0-8 are "vai qui ", with the link on 4-7. Pasted at 17, the copied link run
    // starts at 17 + 4 = 21.
    select(*editor, 0, 8);
    trigger(*editor, "Copy");
    select(*editor, 17, 17);
    trigger(*editor, "Paste");
    EXPECT_EQ(editor->textBox().toPlainText(), QStringLiteral("vai qui e l\u00e0 finevai qui \n"));
    EXPECT_EQ(formatsOf(*editor, 21, 24)[0].linkId, 2) << "a copy of the link";
    // Closes the first editor while the clipboard keeps the copied text, which the second editor
    // then receives.
    ASSERT_TRUE(ok());

    TextObject &other = place<TextObject>(QStringLiteral("0_01"));
    TextEditor *second = open<TextEditor>(other);
    ASSERT_NE(second, nullptr);
    trigger(*second, "Paste");
    EXPECT_EQ(second->textBox().toPlainText(), QStringLiteral("vai qui "));
    // Link ids are numbers within one object. Keeping 2 here could point at nothing, or at an
    // unrelated link, so the tag and its underline are dropped while the words are kept.
    EXPECT_EQ(formatsOf(*second, 4, 7)[0].linkId, 0) << "another text's link ids mean nothing here";
    EXPECT_EQ(formatsOf(*second, 4, 7)[0].underline, RichTextUnderline::None);

    auto *foreign = new QMimeData;
    foreign->setHtml(QStringLiteral("<p><span style=\"font-size:40pt\">gran<b>de</b></span></p>"));
    QApplication::clipboard()->setMimeData(foreign);
    select(*second, 0, 0);
    trigger(*second, "Paste");
    EXPECT_EQ(second->textBox().toPlainText(), QStringLiteral("grandevai qui "));
    // 40 points are 80 half points. The "d" at position 4 starts the bold part of the pasted word.
    EXPECT_EQ(formatsOf(*second, 0, 1)[0].halfPoints, 80) << "other programs' sizes are kept";
    EXPECT_TRUE(formatsOf(*second, 4, 5)[0].bold);
}

// The help the editor's F1 opens says which looks a text pasted from another
// program keeps, as the paste really does: what it keeps is listed after
// "mantiene", before what it takes ("prende") from where it goes.
TEST_F(TextEditorTest, TheHelpSaysWhichLooksAPasteFromAnotherProgramKeeps)
{
    object.setText(withTables("\\pard\\plain \\f0\\fs20 testo\\par"));
    TextEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    auto *foreign = new QMimeData;
    foreign->setHtml(QStringLiteral("<p><span style=\"font-family:Verdana; font-size:20pt; color:#C00000\">"
                                    "<b>rosso</b></span></p>"));
    QApplication::clipboard()->setMimeData(foreign);
    TextEditBox &box = editor->textBox();
    box.setFocus();
    select(*editor, 0, 0);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(box.toPlainText(), QStringLiteral("rossotesto\n"));
    // The first pasted letter stands for the whole run, as the markup gives the word a single set
    // of looks.
    const RichTextFormat pasted = formatsOf(*editor, 0, 1)[0];
    // Pairs the help page's word for each look with whether the paste really kept it. 20pt is
    // expected as 40 half points.
    const std::pair<const char *, bool> looks[] = {
        {"carattere", pasted.fontName == QStringLiteral("Verdana")},
        {"dimensione", pasted.halfPoints == 40},
        {"colore", pasted.colour == RGBColour(0xC0, 0, 0)},
        {"grassetto", pasted.bold},
    };

    // F1 goes to the text box, and the topic it asks for is recorded in helpTopics, so the page
    // read next is the one this editor really opens.
    QTest::keyClick(&box, Qt::Key_F1);
    ASSERT_FALSE(helpTopics.isEmpty());
    QFile page(HelpBook().topicPath(helpTopics.last()));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // Captures what follows "mantiene" up to the word "prende", a semicolon or a full stop,
    // whichever comes first. The page has to keep this wording for the test to find the clause.
    static const QRegularExpression keptClause(
        QStringLiteral("incollato da altri programmi mantiene (.*?)(?:\\bprende\\b|[;.])"));
    const QRegularExpressionMatch match = keptClause.match(QString::fromUtf8(page.readAll()));
    ASSERT_TRUE(match.hasMatch());
    const QString kept = match.captured(1);
    // The check works both ways: a look that is kept has to be listed, and one that is lost must
    // not be. Changing the paste or the help text alone therefore fails here.
    for (const auto &[word, keptByThePaste] : looks)
        EXPECT_EQ(kept.contains(QLatin1String(word)), keptByThePaste) << word << ": " << kept.toStdString();
}
