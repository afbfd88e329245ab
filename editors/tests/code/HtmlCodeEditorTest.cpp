/*
 * Drives the HTML code editor through its widgets, as a user would, and checks what reaches the
 * HTML object. Each test puts text into the object first, opens the editor on it, acts through the
 * toolbar, the boxes or the plug-in menu, and closes with ok() or cancel(). Messages and dialogs
 * go to the fixture's prompter, whose answers must be scripted before the action that raises them.
 * The plug-in tests add a temporary program folder and read the opened addresses from a recording
 * opener.
 */
#include "HtmlCodeEditor.h"

#include "AppFolders.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "EditorToolbar.h"
#include "HitCounterDialog.h"
#include "HtmlSnippets.h"
#include "NumberBox.h"
#include "PlainTextBox.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

constexpr int BracketsText = 1119;
constexpr int CannotOpenText = 11;

class HtmlCodeEditorTest : public EditorHostFixture
{
protected:
    // The editors are registered before a test body runs, so that open finds one for the object.
    HtmlCodeEditorTest() { RegisterEditors(); }

    HtmlCodeEditor *openEditor() { return open<HtmlCodeEditor>(object); }

    // The code box with the caret at start and, when end is given, the
    // characters up to it selected.
    static void select(HtmlCodeEditor &editor, int start, int end)
    {
        QTextCursor cursor = editor.codeBox().textCursor();
        cursor.setPosition(start);
        // KeepAnchor leaves the anchor at start while the caret moves to end. With equal values
        // nothing is selected, and this just places the caret.
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor.codeBox().setTextCursor(cursor);
    }

    static void trigger(HtmlCodeEditor &editor, const char *key)
    {
        // The action is triggered directly, so no mouse position or visible button is needed. The
        // key is the action's object name, not its translated tooltip.
        EditorToolbar::button(editor.toolbar(), QString::fromLatin1(key))->trigger();
    }

    // Placed on the page by the member initialiser, after the base fixture is built and before any
    // test body. It is a reference, so what ok() stores can be read here after the editor has
    // closed.
    HTMLObject &object = place<HTMLObject>(QStringLiteral("7_00"));
};

TEST_F(HtmlCodeEditorTest, OpensOnTheObjectsCodeHeightAndContentWidth)
{
    object.setText(QStringLiteral("<p>uno</p>"));
    object.setHeight(HTMLObject::MinHeight);
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5557));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6057));
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("<p>uno</p>"));
    EXPECT_EQ(editor->heightBox().box().text(), QStringLiteral("15"));
    EXPECT_EQ(editor->heightBox().value(), 15);
    // The width is checked twice: against the page's own calculation, and against the plain
    // number, so that an error shared by editor and page still shows.
    EXPECT_EQ(editor->widthBox().text(), QString::number(site().PageHome().GetObjectWidth(object)));
    EXPECT_EQ(editor->widthBox().text(), QStringLiteral("200"));
    EXPECT_TRUE(editor->widthBox().isReadOnly());
    editor->grab().save(EditorScreenshotPath(QStringLiteral("html-code-editor.png")));
}

TEST_F(HtmlCodeEditorTest, TheToolbarHoldsItsButtonsInOrder)
{
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QStringList shown;
    // Separators are listed as "|", which makes the grouping part of the comparison along with
    // order, names and tooltips.
    for (QAction *each : editor->toolbar().actions())
        shown.append(each->isSeparator() ? QStringLiteral("|")
                                         : each->objectName() + QLatin1Char('=') + each->toolTip());
    EXPECT_EQ(shown, (QStringList{"Cut=Taglia", "Copy=Copia", "Paste=Incolla", "Undo=Annulla", "|",
                                  "Link=Inserisce il codice del collegamento",
                                  "Image=Inserisce il codice per l'immagine",
                                  "Counter=Inserisce il codice per il contatore", "|", "Plugin=Oggetti Internet"}));
    for (QAction *each : editor->toolbar().actions())
        EXPECT_TRUE(each->isSeparator() || !each->icon().isNull()) << each->objectName().toStdString();
}

TEST_F(HtmlCodeEditorTest, LinkGoesBeforeTheSelectionWithTheCaretAfterIt)
{
    object.setText(QStringLiteral("abcdef"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 2, 4);
    trigger(*editor, "Link");
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("ab<a href=\"#\"></a>cdef"));
    // The snippet is 16 characters long and goes in at 2, the start of the selection, so the caret
    // ends at 2 + 16 = 18. The selected "cd" is kept, not replaced.
    EXPECT_EQ(editor->codeBox().textCursor().position(), 18);
    EXPECT_FALSE(editor->codeBox().textCursor().hasSelection());
    // Where the test platform activates no window, no widget has the focus; that is accepted too.
    EXPECT_TRUE(editor->codeBox().hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(HtmlCodeEditorTest, ImageGoesAtTheCaretAndUndoTakesItAway)
{
    object.setText(QStringLiteral("<p></p>"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 3, 3);
    trigger(*editor, "Image");
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("<p><img src=\"#\" height=\"\" width=\"\" border=\"0\"></p>"));
    // A single Undo must take away the whole snippet, so the insertion has to be one step in the
    // box's undo history.
    trigger(*editor, "Undo");
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("<p></p>"));
}

TEST_F(HtmlCodeEditorTest, CopyAndPasteWorkOnTheCodeBox)
{
    object.setText(QStringLiteral("uno due"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    select(*editor, 0, 3);
    trigger(*editor, "Copy");
    // Position 7 is the end of "uno due", so the paste appends.
    select(*editor, 7, 7);
    trigger(*editor, "Paste");
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("uno dueuno"));
    // Characters 3 to 7 of "uno dueuno" are " due", with the leading space, which leaves "unouno".
    select(*editor, 3, 7);
    trigger(*editor, "Cut");
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("unouno"));
}

TEST_F(HtmlCodeEditorTest, TheCounterInsertsItsSnippetForThePage)
{
    Page &reserved = AddPage(site(), QStringLiteral("pg004"), Page::TopLevelKey, 1, QStringLiteral("Soci"));
    struct Case
    {
        Page *page;
        const char *ext;
    };
    // The same steps run on the home page and on a locked page; only the extension expected in the
    // snippet differs, html for the first and php for the second.
    for (const Case &each : {Case{&site().PageHome(), "html"}, Case{&reserved, "php"}}) {
        SCOPED_TRACE(each.ext);
        reserved.setLocked(true);
        HTMLObject &counted = [&]() -> HTMLObject & {
            auto made = std::make_unique<HTMLObject>();
            made->setKey(QStringLiteral("7_01"));
            made->setPage(each.page);
            // The reference is taken before the pointer is moved into the page's collection, which
            // owns the object from then on.
            HTMLObject &placed = *made;
            each.page->Objects().Add(std::move(made));
            return placed;
        }();
        counted.setText(QStringLiteral("xy"));
        HtmlCodeEditor *editor = open<HtmlCodeEditor>(counted);
        ASSERT_NE(editor, nullptr);
        select(*editor, 1, 1);
        QList<int> shownWith; // style, digits
        QString pathShown;
        // The script runs inside the trigger call below, while the dialog is open, so the locals
        // it captures by reference are still alive. It reads the starting values before changing
        // any of them.
        prompter.scriptDialog([&](QDialog &dialog) {
            auto &counter = dynamic_cast<HitCounterDialog &>(dialog);
            shownWith = {counter.Style(), counter.Digits()};
            pathShown = counter.Path();
            EXPECT_EQ(counter.windowTitle(), QStringLiteral("Contatore visite FrontPage"));
            counter.grab().save(EditorScreenshotPath(QStringLiteral("hit-counter-dialog.png")));
            QTest::mouseClick(&counter.styleOption(2), Qt::LeftButton);
            counter.digitBox().box().setText(QStringLiteral("7"));
            counter.pathBox().setText(QStringLiteral("contatori"));
            // Return in the folder box must accept the dialog, with no click on a button.
            QTest::keyClick(&counter.pathBox(), Qt::Key_Return);
        });
        trigger(*editor, "Counter");
        // Style 0 and 5 digits are what the dialog starts with on every pass; the values entered
        // the first time are not carried over.
        EXPECT_EQ(shownWith, (QList<int>{0, 5}));
        EXPECT_EQ(pathShown, QStringLiteral("_vti_bin"));
        // The expected text comes from the same function the editor's snippet is compared with, so
        // this checks the arguments passed on; the exact wording is pinned by the snippet tests.
        const QString snippet = HtmlSnippets::HitCounter(2, 7, QStringLiteral("contatori"), each.page->Key(),
                                                         QString::fromLatin1(each.ext));
        EXPECT_EQ(editor->codeBox().text(), QStringLiteral("x") + snippet + QStringLiteral("y"));
        EXPECT_EQ(editor->codeBox().textCursor().position(), 1 + snippet.size());
        // The editor is closed before the object it was opened on is removed from the page.
        cancel();
        each.page->Objects().Remove(QStringLiteral("7_01"));
    }
}

TEST_F(HtmlCodeEditorTest, ACancelledOrClosedCounterInsertsNothing)
{
    object.setText(QStringLiteral("xy"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // One script is set for two dialogs: the first is left through its cancel button, the second
    // finds no script. Both ways out must leave the code alone.
    prompter.scriptDialog([](QDialog &dialog) {
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("cmdKO")), Qt::LeftButton);
    });
    trigger(*editor, "Counter");
    trigger(*editor, "Counter"); // closed by its close box
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("xy"));
    EXPECT_EQ(prompter.dialogsShown(), (QStringList{"HitCounterDialog", "HitCounterDialog"}));
}

TEST_F(HtmlCodeEditorTest, TheCounterFolderRefusesCharactersOfMarkupAndLists)
{
    HitCounterDialog dialog(nullptr);
    dialog.pathBox().clear();
    // Keys arrive one at a time, so each refused character is dropped by itself and typing goes
    // on. Eight of them disappear here, while the slash stays because a folder may be a path.
    QTest::keyClicks(&dialog.pathBox(), QStringLiteral("a<b>c*d?e\"f|g,h;i/j"));
    EXPECT_EQ(dialog.Path(), QStringLiteral("abcdefghi/j"));
}

// One row of the height test: the keys typed, the number expected in the object after ok(), and
// the text the box must show before it.
struct HeightCase
{
    const char *name;
    const char *typed;
    int stored;
    const char *shown;
};

class HtmlHeight : public HtmlCodeEditorTest, public ::testing::WithParamInterface<HeightCase>
{
};

// The limits are checked once the box has lost the focus. Typing 300 passes through 3, which is
// below 15, so a box that corrected every keystroke would spoil the entry.
TEST_P(HtmlHeight, IsHeldBetween15And1280)
{
    const HeightCase &row = GetParam();
    object.setText(QStringLiteral("<p>x</p>"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit &box = editor->heightBox().box();
    box.clear();
    QTest::keyClicks(&box, QString::fromLatin1(row.typed));
    // The event is sent straight to the box, since moving the real focus depends on an active
    // window. The checks before ok() show that leaving the box already corrects it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.text(), QString::fromLatin1(row.shown));
    EXPECT_EQ(editor->heightBox().value(), row.stored);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Height(), row.stored);
}

// The third value is the number stored, the fourth the text shown. In the last row the letters of
// "2x0y0" are refused as typed, which leaves 200.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlHeight,
                         ::testing::Values(HeightCase{"AboveTheTop", "2000", 1280, "1280"},
                                           HeightCase{"BelowTheBottom", "5", 15, "15"},
                                           HeightCase{"Inside", "300", 300, "300"},
                                           HeightCase{"LettersCannotBeTyped", "2x0y0", 200, "200"}),
                         [](const ::testing::TestParamInfo<HeightCase> &info) { return std::string(info.param.name); });

TEST_F(HtmlCodeEditorTest, UnpairedBracketsAskAndCancelKeepsTheEditorOpen)
{
    object.setText(QStringLiteral("prima"));
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // This holds two opening brackets and one closing bracket, so the counts differ.
    editor->codeBox().setText(QStringLiteral("<b>grassetto</b"));
    // Cancel must refuse the close, keep the editor hosted and leave the object's old text
    // untouched.
    prompter.script({Prompter::Answer::Cancel});
    EXPECT_FALSE(ok());
    EXPECT_TRUE(hosting.IsHosting());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(BracketsText));
    EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.shown().at(0).buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(object.Text(), QStringLiteral("prima"));

    // The question is only a warning: answered with Ok, the same unpaired code is stored exactly
    // as typed.
    prompter.script({Prompter::Answer::Ok});
    EXPECT_TRUE(ok());
    EXPECT_EQ(object.Text(), QStringLiteral("<b>grassetto</b"));
    EXPECT_TRUE(object.Filled());
}

TEST_F(HtmlCodeEditorTest, PairedBracketsStoreWithoutAsking)
{
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->codeBox().setText(QStringLiteral("<b>uno</b>"));
    EXPECT_TRUE(ok());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(object.Text(), QStringLiteral("<b>uno</b>"));
    EXPECT_TRUE(object.Filled());
    // Storing also marks the object for rebuilding, besides setting its text and its filled flag.
    EXPECT_TRUE(object.ReBuild());
}

TEST_F(HtmlCodeEditorTest, BlankCodeIsNotFilledButKeptAsTyped)
{
    object.setText(QStringLiteral("<p>x</p>"));
    // Set beforehand so that the test proves ok() clears the flag, rather than finding it false
    // from the start.
    object.setFilled(true);
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->codeBox().setText(QStringLiteral("   "));
    ASSERT_TRUE(ok());
    EXPECT_FALSE(object.Filled());
    EXPECT_EQ(object.Text(), QStringLiteral("   "));
}

TEST_F(HtmlCodeEditorTest, CodeComesBackExactlyAsItWas)
{
    // Windows line ends and a non-breaking space, as a project may hold them.
    const QString code = QStringLiteral("<p>\r\n  uno\u00A0due\r\n</p>\r\n");
    // Qt's text documents hold line breaks as single characters and their plain text gives
    // non-breaking spaces back as ordinary ones. Opening and storing without an edit must still
    // return both unchanged.
    object.setText(code);
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Text(), code);
}

TEST_F(HtmlCodeEditorTest, CharactersTheProjectCannotHoldAreNeitherTypedNorPasted)
{
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(&editor->codeBox(), QStringLiteral("a"));
    // The character has no Qt key code of its own, so the event is built by hand with the text it
    // carries.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u4E2D"));
    QApplication::sendEvent(&editor->codeBox(), &typed);
    QTest::keyClicks(&editor->codeBox(), QStringLiteral("b"));
    // Paste filters character by character: c, d and the euro sign go in and only the middle one
    // is dropped, instead of the whole text being refused.
    QApplication::clipboard()->setText(QStringLiteral("c\u4E2Dd\u20AC"));
    trigger(*editor, "Paste");
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->codeBox().text(), QStringLiteral("abcd\u20AC"));
    // One message for the key and one for the paste, each quoting the refused character.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(2042, QStringLiteral("\"\u4E2D\"")));
    EXPECT_EQ(prompter.shown().at(1).text, GetResText(2042, QStringLiteral("\"\u4E2D\"")));
}

// ---------------------------------------------------------- plug-in menu

class HtmlPluginMenu : public HtmlCodeEditorTest
{
protected:
    HtmlPluginMenu()
    {
        AppFolders::setProgramFolder(program.path());
    }
    // The destructor body runs before the members are destroyed, so the setting is taken back
    // while the folder still exists.
    ~HtmlPluginMenu() override { AppFolders::setProgramFolder(QString()); }

    TestFolder program;
};

TEST_F(HtmlPluginMenu, ListsTheEntriesOfPluginIniAndOpensTheirTargets)
{
    program.write(QStringLiteral("Plugin.ini"),
                  "Validatore: https://validator.w3.org/\r\n  \r\nDocumenti: /usr/share/doc\r\nVuoto\r\n");
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QStringList captions;
    for (QAction *each : editor->pluginMenu().actions())
        captions.append(each->text());
    // Four lines give three entries: the blank one is skipped, and "Vuoto" keeps its place
    // although it has no target.
    EXPECT_EQ(captions, (QStringList{"Validatore", "Documenti", "Vuoto"}));

    // The first entry is opened through its menu action and the second by index, to show that both
    // ways lead to the same opening. A target with a scheme is used as a web address, a rooted
    // path becomes a file address.
    editor->pluginMenu().actions().at(0)->trigger();
    editor->OpenPlugin(1);
    ASSERT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened().at(0), QUrl(QStringLiteral("https://validator.w3.org/")));
    EXPECT_EQ(opener.opened().at(1), QUrl::fromLocalFile(QStringLiteral("/usr/share/doc")));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // An entry without a target cannot be opened.
    editor->OpenPlugin(2);
    EXPECT_EQ(opener.opened().size(), 2);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(CannotOpenText));
    EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Warning);
}

TEST_F(HtmlPluginMenu, ATargetTheDesktopCannotOpenIsReported)
{
    program.write(QStringLiteral("Plugin.ini"), "Sito: https://example.org/");
    RecordingOpener failing(RecordingOpener::Outcome::Fails);
    // Declared after the opener it installs, so it is destroyed first and nothing refers to the
    // opener once that is gone.
    OpenerScope scope(failing);
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->OpenPlugin(0);
    // Here the attempt is made and recorded, and its failure gives the same message as an entry
    // without a target.
    EXPECT_EQ(failing.opened().size(), 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(CannotOpenText));
}

TEST_F(HtmlPluginMenu, WithoutPluginIniTheMenuHoldsOneEmptyEntry)
{
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The menu is never without entries, even with no file to read: it gets one with an empty
    // caption, and the failed read is written to the error log.
    ASSERT_EQ(editor->pluginMenu().actions().size(), 1);
    EXPECT_EQ(editor->pluginMenu().actions().at(0)->text(), QString());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ReadStringFromFile: ") + program.file("Plugin.ini")));
    editor->OpenPlugin(0);
    EXPECT_TRUE(opener.opened().isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(CannotOpenText));
}

TEST_F(HtmlPluginMenu, ThePluginButtonPopsTheMenuUpUnderItself)
{
    program.write(QStringLiteral("Plugin.ini"), "Sito: https://example.org/");
    HtmlCodeEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    trigger(*editor, "Plugin");
    EXPECT_TRUE(editor->pluginMenu().isVisible());
    QAction *plugin = EditorToolbar::button(editor->toolbar(), QStringLiteral("Plugin"));
    QWidget *button = editor->toolbar().widgetForAction(plugin);
    // The menu's top left corner meets the button's bottom left corner, the point (0, height) of
    // the button in screen coordinates.
    EXPECT_EQ(editor->pluginMenu().pos(), button->mapToGlobal(QPoint(0, button->height())));
    // The popup is closed here so that it does not stay open while the test is torn down.
    editor->pluginMenu().hide();
}

} // namespace
