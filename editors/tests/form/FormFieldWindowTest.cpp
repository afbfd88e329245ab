/*
 * Plays the user in the dialog for one form field, typing, clicking and pasting in its controls
 * and reading the result back. Some tests work on the fixture's own window; others call
 * ShowDialog() on a FormFieldItem, which gets its window from the maker the fixture registers.
 * Dialogs are answered by scripts handed to the prompter beforehand, one for each dialog in the
 * order they open, because the call that opens a dialog returns after it has closed. The tests
 * then look at the item, the recorded warnings and the state of the controls.
 */
#include "FormFieldWindow.h"

#include "EditorHostFixture.h"
#include "FormFieldItem.h"
#include "HelpWindow.h"
#include "InputDialog.h"
#include "NumberBox.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList answersOf(const FormFieldWindow &window)
{
    QStringList answers;
    for (int row = 0; row < window.answerList().count(); ++row)
        answers.append(window.answerList().item(row)->text());
    return answers;
}

// Registers the maker through which FormFieldItem::ShowDialog() gets a FormFieldWindow, and takes
// it away in the destructor so that it does not last into other tests. The window member is built
// directly and does not pass through the maker, which is set after the members exist.
class FormFieldWindowTest : public ::testing::Test
{
protected:
    FormFieldWindowTest() { FormFieldDialog::setMaker([] { return std::make_unique<FormFieldWindow>(); }); }
    ~FormFieldWindowTest() override { FormFieldDialog::setMaker(nullptr); }

    // The input box's answer: text typed over what it shows, then Ok (or
    // Annulla).
    void answerText(const QString &typed, bool confirm = true, QString *shown = nullptr)
    {
        // The script runs later, when a click opens the box, so the text and the flag are captured
        // by value. The target of shown must still be alive then. A dialog other than InputDialog
        // makes the cast throw.
        prompter.scriptDialog([typed, confirm, shown](QDialog &dialog) {
            auto &box = dynamic_cast<InputDialog &>(dialog);
            if (shown)
                *shown = box.text();
            auto *text = box.findChild<QLineEdit *>(QStringLiteral("text"));
            // With everything selected, the first key typed replaces the old text. An empty text
            // sends no keys and leaves the box as it was, which is enough when adding, where the
            // box starts empty.
            text->selectAll();
            QTest::keyClicks(text, typed);
            if (confirm)
                QTest::mouseClick(box.findChild<QWidget *>(QStringLiteral("ok")), Qt::LeftButton);
            else
                dialog.reject();
        });
    }

    static void click(QPushButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }

    static void selectAnswer(FormFieldWindow &window, int row)
    {
        window.answerList().setCurrentRow(row);
    }

    // The order matters: the scope refers to the prompter, so the prompter is built before it and
    // destroyed after it, and the window lives within both.
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    FormFieldWindow window;
};

TEST_F(FormFieldWindowTest, OpensAsAFreshDialogWithItsTwoLists)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Campo del modulo"));
    EXPECT_EQ(window.Tag(), ItemDialog::TagCancel);
    EXPECT_EQ(static_cast<ItemDialog &>(window).HelpTopic(), 5558);
    QStringList types;
    for (int i = 0; i < window.typeList().count(); ++i)
        types.append(window.typeList().itemText(i));
    // The position in this list doubles as the field's type, which other tests pass to
    // setCurrentIndex(), so the order of the entries must match the type constants.
    EXPECT_EQ(types, (QStringList{"Testo", "Lista", "Scelta multipla", "Scelta singola"}));
    QStringList sizes;
    for (int i = 0; i < window.sizeList().count(); ++i)
        sizes.append(window.sizeList().itemText(i));
    EXPECT_EQ(sizes, (QStringList{"Lungo", "Medio", "Corto"}));
    EXPECT_EQ(window.controls(), FormFieldDialog::Controls{});
    // The window is not shown in this test, so isVisible() would be false for any child;
    // isVisibleTo() tells whether the panel itself is hidden.
    EXPECT_FALSE(window.answerPanel().isVisibleTo(&window));
    for (QPushButton *each : {&window.renameButton(), &window.removeButton(), &window.upButton(), &window.downButton()})
        EXPECT_FALSE(each->isEnabled());
    EXPECT_TRUE(window.addButton().isEnabled());
}

TEST_F(FormFieldWindowTest, ATextFieldAndAListFieldAsTheUserSeesThem)
{
    FormFieldDialog::Controls text;
    text.txtDescription = QStringLiteral("Indirizzo e-mail");
    text.chkNeeded = 1;
    text.vsbRows = 3;
    text.cboItemSize = 1;
    text.chkMail = 1;
    window.setControls(text);
    window.show();
    EXPECT_EQ(window.rowsBox().box().text(), QStringLiteral("3"));
    // Keeps a picture for looking at; nothing here compares it or checks that it was saved.
    window.grab().save(EditorScreenshotPath(QStringLiteral("form-field-dialog-text.png")));

    FormFieldDialog::Controls list;
    list.txtDescription = QStringLiteral("Città");
    list.cboType = FormFieldList;
    list.lstSubItem = {QStringLiteral("Roma"), QStringLiteral("Milano"), QStringLiteral("Napoli")};
    window.setControls(list);
    EXPECT_TRUE(window.answerPanel().isVisible());
    EXPECT_EQ(answersOf(window), list.lstSubItem);
    window.grab().save(EditorScreenshotPath(QStringLiteral("form-field-dialog-list.png")));
    EXPECT_EQ(window.controls().lstSubItem, list.lstSubItem);
    // The second set does not name the rows, so the 3 given to the text field must not linger.
    EXPECT_EQ(window.controls().vsbRows, 1);
}

TEST_F(FormFieldWindowTest, AMultipleChoiceCannotBeRequiredButKeepsTheTick)
{
    window.show();
    window.neededBox().setChecked(true);
    struct Step
    {
        int type;
        bool answersShown;
        bool neededEnabled;
    };
    // Multiple choice comes last again so that the loop ends with the box disabled: controls()
    // below must report the tick even then.
    for (const Step &step : {Step{FormFieldMultipleChoice, true, false}, Step{FormFieldSingleChoice, true, true},
                             Step{FormFieldText, false, true}, Step{FormFieldList, true, true},
                             Step{FormFieldMultipleChoice, true, false}}) {
        SCOPED_TRACE(step.type);
        window.typeList().setCurrentIndex(step.type);
        EXPECT_EQ(window.answerPanel().isVisible(), step.answersShown);
        EXPECT_EQ(window.neededBox().isEnabled(), step.neededEnabled);
        EXPECT_TRUE(window.neededBox().isChecked());
    }
    EXPECT_EQ(window.controls().chkNeeded, 1);
}

TEST_F(FormFieldWindowTest, AnswersAreAddedRenamedRemovedAndMoved)
{
    window.show();
    window.typeList().setCurrentIndex(FormFieldSingleChoice);
    answerText(QStringLiteral("Rosso"));
    click(window.addButton());
    answerText(QStringLiteral("Verde"));
    click(window.addButton());
    answerText(QString()); // an empty answer is an answer too
    click(window.addButton());
    // Cancelled, so Blu must not appear among the answers, though its box counts among the dialogs
    // shown.
    answerText(QStringLiteral("Blu"), false);
    click(window.addButton());
    EXPECT_EQ(answersOf(window), (QStringList{"Rosso", "Verde", ""}));
    EXPECT_FALSE(window.renameButton().isEnabled()) << "adding chooses nothing";

    selectAnswer(window, 1);
    EXPECT_TRUE(window.renameButton().isEnabled());
    EXPECT_TRUE(window.upButton().isEnabled());
    EXPECT_TRUE(window.downButton().isEnabled());
    QString shown;
    // Row 1 holds Verde; the prompt must open with that text, which shown brings back.
    answerText(QStringLiteral("Giallo"), true, &shown);
    click(window.renameButton());
    EXPECT_EQ(shown, QStringLiteral("Verde"));
    // The selection travels with the answer, so the clicks can follow one another without
    // selecting again: Giallo goes from row 1 to 0, then down twice to row 2. At either end the
    // button for that direction goes off.
    click(window.upButton());
    EXPECT_EQ(answersOf(window), (QStringList{"Giallo", "Rosso", ""}));
    EXPECT_EQ(window.answerList().currentRow(), 0);
    EXPECT_FALSE(window.upButton().isEnabled());
    click(window.downButton());
    click(window.downButton());
    EXPECT_EQ(answersOf(window), (QStringList{"Rosso", "", "Giallo"}));
    EXPECT_FALSE(window.downButton().isEnabled());

    // Removes the selected Giallo. No neighbour takes over the selection, so the four buttons that
    // need one go off.
    click(window.removeButton());
    EXPECT_EQ(answersOf(window), (QStringList{"Rosso", ""}));
    EXPECT_TRUE(window.answerList().selectedItems().isEmpty());
    for (QPushButton *each : {&window.renameButton(), &window.removeButton(), &window.upButton(), &window.downButton()})
        EXPECT_FALSE(each->isEnabled());

    // A double click renames, through the same prompt; an answer stays on one line.
    selectAnswer(window, 0);
    answerText(QStringLiteral("Arancio"));
    QListWidget &list = window.answerList();
    // visualItemRect() answers in the viewport's coordinates, and the viewport is where the list
    // gets its mouse events, so both clicks go there.
    const QPoint onFirst = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(answersOf(window), (QStringList{"Arancio", ""}));
    // Six boxes: four for adding, Blu included, one for the rename button and one for the double
    // click. The single click before it must open none.
    EXPECT_EQ(prompter.dialogsShown().size(), 6);
    EXPECT_EQ(GetResText(FormFieldWindow::AnswerPromptText),
              QStringLiteral("Inserisci il testo della risposta da sottoporre all'utente."));
}

TEST_F(FormFieldWindowTest, TheAnswerPromptKeepsMarkupOutAndSlashesInWhetherTypedOrPasted)
{
    window.typeList().setCurrentIndex(FormFieldList);
    // Pasting does not arrive as key presses, so it is tried apart from typing. From the pasted
    // text the angle brackets and quotes go and the slash stays, which leaves bSì/b.
    prompter.scriptDialog([](QDialog &dialog) {
        auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("text"));
        QApplication::clipboard()->setText(QStringLiteral("<b>\"Sì\"</b>"));
        text->paste();
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    prompter.scriptDialog([](QDialog &dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("text")), QStringLiteral("Altro / boh"));
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    click(window.addButton());
    click(window.addButton());
    EXPECT_EQ(answersOf(window), (QStringList{"bSì/b", "Altro / boh"}));
}

struct FieldOkCase
{
    const char *name;
    const char *description;
    int type;
    QStringList answers;
    int warning; // 0: accepted
};

// Adds WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, which must not be there twice.
class FormFieldWindowOk : public FormFieldWindowTest, public ::testing::WithParamInterface<FieldOkCase>
{
};

TEST_P(FormFieldWindowOk, ChecksTheCaptionThenTheAnswers)
{
    const FieldOkCase &row = GetParam();
    FormFieldItem item;
    // A caption that no case uses, to tell an untouched item from one that took the new values.
    item.setDescription(QStringLiteral("prima"));
    QWidget *focused = nullptr;
    prompter.scriptDialog([&row, &focused](QDialog &dialog) {
        auto &shown = dynamic_cast<FormFieldWindow &>(dialog);
        shown.descriptionBox().setText(QString::fromUtf8(row.description));
        shown.typeList().setCurrentIndex(row.type);
        // The answers go straight into the list, past the prompt, so that the check made on Ok is
        // tested by itself.
        shown.answerList().clear();
        shown.answerList().addItems(row.answers);
        QTest::mouseClick(&shown.okButton(), Qt::LeftButton);
        focused = QApplication::focusWidget();
        // Still visible means that Ok was refused. The focus must then be on the control to
        // correct, the caption for 1123 and the answers otherwise, and Esc closes the dialog so
        // that ShowDialog() can return.
        if (shown.isVisible()) {
            EXPECT_EQ(focused, row.warning == 1123 ? static_cast<QWidget *>(&shown.descriptionBox())
                                                   : static_cast<QWidget *>(&shown.answerList()));
            QTest::keyClick(&shown, Qt::Key_Escape);
        }
    });
    const bool confirmed = item.ShowDialog(nullptr);
    EXPECT_EQ(confirmed, row.warning == 0);
    if (row.warning == 0) {
        EXPECT_TRUE(prompter.shown().isEmpty());
        EXPECT_EQ(item.Description(), QString::fromUtf8(row.description));
        EXPECT_EQ(item.ItemType(), row.type);
        // Holds for the text field as well: its leftover answer Roma is stored, not dropped.
        EXPECT_EQ(item.SubItem(), row.answers);
    } else {
        // ASSERT and not EXPECT, because at(0) below must not read an empty list.
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().at(0).text, GetResText(row.warning));
        EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Warning);
        EXPECT_EQ(item.Description(), QStringLiteral("prima")) << "Esc afterwards changes nothing";
    }
}

// BlankCaptionOfAListWithoutAnswers fails both checks and expects 1123 alone, which fixes the
// order and the single warning. Answers are required for the three kinds that list them, and
// ignored for text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormFieldWindowOk,
    ::testing::Values(FieldOkCase{"BlankCaption", "   ", FormFieldText, {}, 1123},
                      FieldOkCase{"BlankCaptionOfAListWithoutAnswers", "", FormFieldList, {}, 1123},
                      FieldOkCase{"ListWithoutAnswers", "Città", FormFieldList, {}, 1122},
                      FieldOkCase{"MultipleChoiceWithoutAnswers", "Gusti", FormFieldMultipleChoice, {}, 1122},
                      FieldOkCase{"SingleChoiceWithoutAnswers", "Sesso", FormFieldSingleChoice, {}, 1122},
                      FieldOkCase{"ListWithAnAnswer", "Città", FormFieldList, {"Roma"}, 0},
                      FieldOkCase{"TextWithLeftoverAnswers", "Nome", FormFieldText, {"Roma"}, 0}),
    [](const ::testing::TestParamInfo<FieldOkCase> &info) { return std::string(info.param.name); });

TEST_F(FormFieldWindowTest, AnnullaEscAndTheCloseBoxLeaveTheFieldAsItWas)
{
    FormFieldItem item;
    item.setDescription(QStringLiteral("Nome"));
    item.setItemType(FormFieldList);
    item.setSubItem({QStringLiteral("a")});
    item.setRows(4);
    // Touches the same four values the item is given above, so that one leaking through would
    // show.
    const auto changeEverything = [](FormFieldWindow &shown) {
        shown.descriptionBox().setText(QStringLiteral("Altro"));
        shown.typeList().setCurrentIndex(FormFieldText);
        shown.answerList().clear();
        shown.rowsBox().setValue(9);
    };
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &shown = dynamic_cast<FormFieldWindow &>(dialog);
        EXPECT_EQ(shown.descriptionBox().text(), QStringLiteral("Nome"));
        EXPECT_EQ(shown.rowsBox().value(), 4);
        changeEverything(shown);
        click(shown.cancelButton());
    });
    prompter.scriptDialog([&](QDialog &dialog) {
        changeEverything(dynamic_cast<FormFieldWindow &>(dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Presses nothing at the end, so the dialog is still open when the script is over;
    // ShowDialog() must return false for that too.
    prompter.scriptDialog([&](QDialog &dialog) { changeEverything(dynamic_cast<FormFieldWindow &>(dialog)); });
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_FALSE(item.ShowDialog(nullptr));
    EXPECT_EQ(item.Description(), QStringLiteral("Nome"));
    EXPECT_EQ(item.ItemType(), FormFieldList);
    EXPECT_EQ(item.SubItem(), QStringList{"a"});
    EXPECT_EQ(item.Rows(), 4);
    // Three entries show that each attempt opened a dialog; the false results alone would not
    // tell.
    EXPECT_EQ(prompter.dialogsShown(), (QStringList{"FormFieldWindow", "FormFieldWindow", "FormFieldWindow"}));
}

TEST_F(FormFieldWindowTest, OkTakesTheRowsTypedAndTheCaptionFilteredAsTyped)
{
    FormFieldItem item;
    prompter.scriptDialog([](QDialog &dialog) {
        auto &shown = dynamic_cast<FormFieldWindow &>(dialog);
        QTest::keyClicks(&shown.descriptionBox(), QStringLiteral("<Nome> \"e\" cognome/x"));
        QLineEdit &rows = shown.rowsBox().box();
        rows.selectAll();
        // The x falls out at once, but 40 is above the limit and still stands in the box; the item
        // ends up with 30 once Return accepts the dialog. Return is pressed in this same box, so
        // Ok has to take the typed value without waiting for the user to leave it.
        QApplication::clipboard()->setText(QStringLiteral("4x0"));
        rows.paste();
        EXPECT_EQ(rows.text(), QStringLiteral("40"));
        shown.sizeList().setCurrentIndex(FormFieldShort);
        shown.mailBox().setChecked(true);
        // Enter in the rows box is Ok, and takes what was typed.
        QTest::keyClick(&rows, Qt::Key_Return);
    });
    ASSERT_TRUE(item.ShowDialog(nullptr));
    EXPECT_EQ(item.Description(), QStringLiteral("Nome e cognome/x"));
    EXPECT_EQ(item.Rows(), 30) << "held to the range";
    EXPECT_EQ(item.ItemSize(), FormFieldShort);
    EXPECT_TRUE(item.mail());
}

TEST_F(FormFieldWindowTest, F1OpensTheFormEditorsHelp)
{
    // The script neither confirms nor cancels: F1 must not accept the field, hence the false
    // below.
    prompter.scriptDialog([](QDialog &dialog) {
        QTest::keyClick(&dynamic_cast<FormFieldWindow &>(dialog).descriptionBox(), Qt::Key_F1);
    });
    FormFieldItem item;
    EXPECT_FALSE(item.ShowDialog(nullptr));
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(OpenHelpWindow()->source().toString().endsWith(QStringLiteral("/5558.html")));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the topic exists";
    // The help window is still there after the dialog has gone, so it is closed here and not left
    // open for the next test.
    ShowHelp(CloseAllHelp);
}

} // namespace
