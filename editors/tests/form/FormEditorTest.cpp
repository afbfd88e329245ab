/*
 * Drives the form editor as a user would, with clicks, keys, pastes and scripted dialogs, and
 * compares what its controls show with what ends up in the FormObject. The usual path is to fill
 * the object, open the editor on it, change something and press Ok, after which the object is read
 * back; until then it must keep its old values. Object and site belong to the fixture, so anything
 * the editor reads on opening has to be set first. Two parameterised groups cover the warnings on
 * Ok and the filtering of pasted text.
 */
#include "FormEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "FontChoosing.h"
#include "FormFieldFixtures.h"
#include "FormFieldListModel.h"
#include "PagePicker.h"
#include "PlainTextBox.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedFormFieldDialog.h"
#include "SiteTestPages.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Controls = FormFieldDialog::Controls;

// What the dialog shows for a field, and what the user leaves in it.
Controls controlsOf(const QString &caption, int type = FormFieldText, bool needed = false, bool mail = false,
                    const QStringList &answers = {})
{
    // Members not set here keep the defaults of Controls. Comparing the result with what a dialog
    // was shown therefore also checks that the editor left those others at their defaults.
    Controls controls;
    controls.txtDescription = caption;
    controls.cboType = type;
    controls.chkNeeded = needed ? 1 : 0;
    controls.chkMail = mail ? 1 : 0;
    controls.lstSubItem = answers;
    return controls;
}

// Places one form on a small site: a menu level holding one page, and a second page at the top
// level. This is enough to test a nested path, a plain one and a key that is no page.
class FormEditorTest : public EditorHostFixture
{
protected:
    FormEditorTest()
    {
        RegisterEditors();
        site().setAuthorEmail(QStringLiteral("autore@esempio.it"));
        // The last argument makes this entry a menu level and not a page. "Contatti" hangs below
        // it, so its path reads "Azienda\Contatti", while "Grazie" stands alone.
        AddPage(site(), QStringLiteral("lv001"), Page::TopLevelKey, 0, QStringLiteral("Azienda"), false);
        AddPage(site(), QStringLiteral("pg001"), QStringLiteral("lv001"), 1, QStringLiteral("Contatti"));
        AddPage(site(), QStringLiteral("pg002"), Page::TopLevelKey, 2, QStringLiteral("Grazie"));
    }

    FormEditor *openEditor() { return open<FormEditor>(form); }

    // The rows of the list as the user reads them.
    static QStringList rowsOf(const FormEditor &editor)
    {
        QStringList rows;
        // Read through the model with the display role, column 0 being the caption, so the order
        // is the one on screen and not that of the object.
        const FormFieldListModel &list = editor.fields();
        for (int row = 0; row < list.rowCount(); ++row)
            rows.append(list.data(list.index(row, 0), Qt::DisplayRole).toString());
        return rows;
    }

    static void click(QxButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }
    // Panel 1 holds the settings and panel 0 the list. The switch is a real click on the panel's
    // button.
    static void showSettings(FormEditor &editor) { QTest::mouseClick(&editor.panelButton(1), Qt::LeftButton); }
    static void showList(FormEditor &editor) { QTest::mouseClick(&editor.panelButton(0), Qt::LeftButton); }

    static QStringList choicesOf(const QComboBox &list)
    {
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown.append(list.itemText(i));
        return shown;
    }

    FormObject &form = place<FormObject>(QStringLiteral("8_00"));
};

TEST_F(FormEditorTest, OpensOnTheListWithTheFirstFieldChosen)
{
    // Of the three fields only "E-mail" has the mail flag, the last argument. The index 0 set
    // below therefore means "E-mail", although it stands in row 2 of the list.
    form.setListItem({field("Nome", FormFieldText, true), field("Città", FormFieldList, false, false, {"Roma"}),
                      field("E-mail", FormFieldText, true, true)});
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setPageToJump(QStringLiteral("pg001"));
    form.setSubject(QStringLiteral("Richiesta"));
    form.setMsg(QStringLiteral("Grazie\r\nLo staff"));
    form.setAcceptEnable(true);
    form.setAcceptTitle(QStringLiteral("Privacy"));
    form.setAcceptMsg(QStringLiteral("I dati restano qui."));
    form.setLeftLabel(true);
    form.setUserEmail(true);
    form.setUserEmailIndex(0);
    form.setUserSubject(QStringLiteral("Conferma"));
    form.Font().name = QStringLiteral("Verdana");
    // Half a point on purpose: the box further down shows the size as a whole number, "Verdana,
    // 10".
    form.Font().size = 9.5;
    form.setBtnBackColor(0x00FF8000);
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5558));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6058));
    EXPECT_EQ(editor->CurrentPanel(), 0);
    EXPECT_EQ(editor->panelButton(0).Caption(), QStringLiteral("Elenco"));
    EXPECT_EQ(editor->panelButton(1).Caption(), QStringLiteral("Impostazioni"));
    EXPECT_EQ(rowsOf(*editor), (QStringList{"Nome", "Città", "E-mail"}));
    EXPECT_EQ(editor->SelectedRow(), 0);
    // The first row cannot move up, but with two rows below it can move down.
    EXPECT_FALSE(editor->upButton().Enabled());
    EXPECT_TRUE(editor->downButton().Enabled());
    EXPECT_TRUE(editor->removeButton().Enabled());
    EXPECT_TRUE(editor->settingsButton().Enabled());
    editor->grab().save(EditorScreenshotPath(QStringLiteral("form-editor-list.png")));

    showSettings(*editor);
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6158));
    EXPECT_EQ(editor->pageBox().text(), QStringLiteral("Azienda\\Contatti"));
    EXPECT_EQ(editor->PageKey(), QStringLiteral("pg001"));
    EXPECT_EQ(editor->mailToBox().text(), QStringLiteral("info@esempio.it"));
    EXPECT_EQ(editor->subjectBox().text(), QStringLiteral("Richiesta"));
    EXPECT_EQ(editor->messageBox().text(), QStringLiteral("Grazie\r\nLo staff"));
    EXPECT_TRUE(editor->acceptCheck().isChecked());
    EXPECT_EQ(editor->acceptTitleBox().text(), QStringLiteral("Privacy"));
    EXPECT_TRUE(editor->labelOption(1).isChecked());
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Verdana, 10"));
    EXPECT_EQ(editor->colourButton(FormEditor::ButtonBackColour).BackColor(), 0x00FF8000u);
    // This colour was not set above, so the button shows the default white.
    EXPECT_EQ(editor->colourButton(FormEditor::BackColour).BackColor(), 0x00FFFFFFu);
    EXPECT_TRUE(editor->userEmailCheck().isChecked());
    EXPECT_EQ(choicesOf(editor->userEmailList()), QStringList{"E-mail"});
    EXPECT_EQ(editor->userEmailList().currentIndex(), 0);
    EXPECT_EQ(editor->pageButton().toolTip(), QStringLiteral("Scegli..."));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("form-editor-settings.png")));

    showList(*editor);
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6058));
}

TEST_F(FormEditorTest, ANewFormTakesTheAuthorsAddressAndLeadsHome)
{
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->SelectedRow(), -1);
    // Without a chosen row there is nothing to remove, move or edit; adding is the one action
    // left.
    for (QxButton *each : {&editor->removeButton(), &editor->upButton(), &editor->downButton(),
                           &editor->settingsButton()})
        EXPECT_FALSE(each->Enabled());
    EXPECT_TRUE(editor->addButton().Enabled());
    EXPECT_EQ(editor->mailToBox().text(), QStringLiteral("autore@esempio.it"));
    EXPECT_EQ(editor->pageBox().text(), QStringLiteral("Home Page"));
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Tahoma, 8"));
    EXPECT_TRUE(editor->labelOption(0).isChecked());
    // A form without fields is accepted, and has no content.
    ASSERT_TRUE(ok());
    // The empty form is stored all the same and marked for rebuilding, but does not count as
    // filled.
    EXPECT_FALSE(form.Filled());
    EXPECT_TRUE(form.ReBuild());
    EXPECT_EQ(form.MailTo(), QStringLiteral("autore@esempio.it"));
    EXPECT_EQ(form.PageToJump(), QStringLiteral("home"));
    // With no flagged field there is nothing to point at, and the index is -1, not 0.
    EXPECT_EQ(form.UserEmailIndex(), -1);
}

TEST_F(FormEditorTest, AConfirmationPageDeletedSinceIsSaidAndLeadsHome)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setPageToJump(QStringLiteral("pg099"));
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The notice appears while the editor opens, before any click, and does not keep it from
    // opening.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(FormEditor::PageGoneText));
    EXPECT_TRUE(prompter.shown().at(0).text.startsWith(QStringLiteral("La pagina di conferma")));
    EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Information);
    EXPECT_EQ(editor->pageBox().text(), QStringLiteral("Home Page"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(form.PageToJump(), QStringLiteral("home")) << "never the empty key";
}

// The key exists in the site, but a menu level has no page to lead to. It is treated like a
// deleted page: one message on opening, then the home page.
TEST_F(FormEditorTest, AMenuLevelIsNoConfirmationPage)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setPageToJump(QStringLiteral("lv001"));
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(prompter.shown().size(), 1);
    ASSERT_TRUE(ok());
    EXPECT_EQ(form.PageToJump(), QStringLiteral("home"));
}

TEST_F(FormEditorTest, ThePagePickerChoosesTheConfirmationPage)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    QString preselected;
    // The local can be captured by reference because the picker runs inside the mouse click below,
    // while this function is still active.
    prompter.scriptDialog([&preselected](QDialog &picker) {
        auto &tree = *picker.findChild<QTreeWidget *>(QStringLiteral("tvwMenu"));
        // The key is kept in the item's user data, as the visible text is only the title. It is
        // read before the choice changes, to see where the picker opened.
        preselected = tree.currentItem()->data(0, Qt::UserRole).toString();
        tree.setCurrentItem(tree.findItems(QStringLiteral("Grazie"), Qt::MatchExactly | Qt::MatchRecursive).first());
        QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    QTest::mouseClick(&editor->pageButton(), Qt::LeftButton);
    EXPECT_EQ(preselected, QStringLiteral("home"));
    EXPECT_EQ(editor->pageBox().text(), QStringLiteral("Grazie"));
    // The box shows the path as PagePicker builds it, which for a page at the top level is its
    // title alone.
    EXPECT_EQ(editor->pageBox().text(), PagePicker::PathText(site(), QStringLiteral("pg002")));
    // Cancelling the picker changes nothing.
    prompter.scriptDialog([](QDialog &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
    QTest::mouseClick(&editor->pageButton(), Qt::LeftButton);
    EXPECT_EQ(editor->PageKey(), QStringLiteral("pg002"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(form.PageToJump(), QStringLiteral("pg002"));
}

// ---- the checks on Ok -----------------------------------------------------------

struct FormOkCase
{
    const char *name;
    const char *mailTo;
    bool accept;
    const char *conditions;
    const char *title;
    int panel;
    int warning;
    const char *focused; // the box that takes the focus; "" the focus stays
};

class FormEditorOk : public FormEditorTest, public ::testing::WithParamInterface<FormOkCase>
{
};

TEST_P(FormEditorOk, WarnsOnceInOrderAndFocusesTheBoxOnlyOnTheSettings)
{
    const FormOkCase &row = GetParam();
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The box of a new form already holds the author's address, so it is overwritten in every
    // case, also with the empty text.
    editor->mailToBox().setText(QString::fromUtf8(row.mailTo));
    editor->acceptCheck().setChecked(row.accept);
    editor->acceptBox().setText(QString::fromUtf8(row.conditions));
    editor->acceptTitleBox().setText(QString::fromUtf8(row.title));
    if (row.panel == 1)
        showSettings(*editor);
    editor->subjectBox().setFocus();
    // The focus is read back and not taken to be on the subject box. What counts is whether Ok
    // moves it from wherever it was.
    QWidget *before = QApplication::focusWidget();
    EXPECT_FALSE(ok());
    // A refused Ok leaves the editor open, so the user can correct the text.
    EXPECT_TRUE(hosting.IsHosting());
    // One warning even when several things are wrong. "BadAddressOnTheSettings" has a bad address
    // and also conditions without any text, and only 1005 for the address is shown, so the address
    // is checked first.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(row.warning));
    EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Warning);
    QWidget *after = QApplication::focusWidget();
    if (QString::fromLatin1(row.focused).isEmpty()) {
        EXPECT_EQ(after, before);
    } else {
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->objectName(), QString::fromLatin1(row.focused));
    }
    EXPECT_EQ(form.MailTo(), QString()) << "nothing reached the object";
}

// The recipient is checked before the conditions, an empty one giving 1124 and a malformed one
// 1005. A single blank counts as no text: with both condition texts blank comes 1120 on the text,
// with only the title missing 1121 on the title. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormEditorOk,
    ::testing::Values(FormOkCase{"NoRecipientOnTheList", "", false, "", "", 0, 1124, ""},
                      FormOkCase{"NoRecipientOnTheSettings", "", false, "", "", 1, 1124, "txtMailTo"},
                      FormOkCase{"BadAddressOnTheList", "info@esempio", false, "", "", 0, 1005, ""},
                      FormOkCase{"BadAddressOnTheSettings", "info@esempio", true, "", "", 1, 1005, "txtMailTo"},
                      FormOkCase{"BothConditionTextsBlank", "a@b.it", true, " ", " ", 1, 1120, "txtAccept"},
                      FormOkCase{"ConditionsWithoutTitle", "a@b.it", true, "Privacy", "", 1, 1121, "txtAcceptTitle"},
                      FormOkCase{"ConditionsWithoutTitleOnTheList", "a@b.it", true, "Privacy", "", 0, 1121, ""}),
    [](const ::testing::TestParamInfo<FormOkCase> &info) { return std::string(info.param.name); });

TEST_F(FormEditorTest, NoAuthorAddressEitherWarnsOfTheMissingRecipient)
{
    // Must be cleared before the editor opens, or the box would take the author's address as it
    // does for a new form.
    site().setAuthorEmail(QString());
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->mailToBox().text().isEmpty());
    EXPECT_FALSE(ok());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(1124));
}

// ---- the fields ----------------------------------------------------------------

TEST_F(FormEditorTest, FieldsAreAddedMovedEditedAndRemovedInStepWithTheList)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setListItem({field("Nome", FormFieldText, true)});
    // Stands in for the field dialog and is created before the editor. Each add() queues one
    // visit: whether it was confirmed, and the values left in the controls.
    ScriptedFormFieldDialog dialogs;
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);

    dialogs.add({true, controlsOf("Città", FormFieldList, true, false, {"Roma", "Milano"})});
    click(editor->addButton());
    // The false means the dialog was cancelled. The values it leaves must not turn into a row.
    dialogs.add({false, controlsOf("Annullato")});
    click(editor->addButton());
    EXPECT_EQ(rowsOf(*editor), (QStringList{"Nome", "Città"}));
    EXPECT_EQ(editor->SelectedRow(), 1) << "the new field is chosen";
    EXPECT_FALSE(editor->downButton().Enabled());
    EXPECT_TRUE(editor->upButton().Enabled());
    // Cancelled or not, both visits were recorded. The first shows what the editor passed in for a
    // new field.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(0), Controls{}) << "a new field: a one-line, long, optional text";
    EXPECT_EQ(dialogs.lastOwner(), editor->window());

    click(editor->upButton());
    EXPECT_EQ(rowsOf(*editor), (QStringList{"Città", "Nome"}));
    // The choice moves along with the field, from row 1 to row 0, so repeated clicks keep moving
    // the same one.
    EXPECT_EQ(editor->SelectedRow(), 0);
    EXPECT_FALSE(editor->upButton().Enabled());

    dialogs.add({true, controlsOf("Città di residenza", FormFieldSingleChoice, false, false, {"Roma"})});
    click(editor->settingsButton());
    // The dialog gets back exactly what was confirmed when the field was added, so the values
    // survive the way into the field and out again.
    EXPECT_EQ(dialogs.shown().last(), controlsOf("Città", FormFieldList, true, false, {"Roma", "Milano"}));
    // Column 1 shows the kind and column 2 whether an answer is required. The latter is "No"
    // because the second visit cleared the flag set on adding.
    EXPECT_EQ(editor->fields().data(editor->fields().index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("Scelta singola"));
    EXPECT_EQ(editor->fields().data(editor->fields().index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("No"));

    // A double click opens the properties too; Annulla changes nothing.
    dialogs.add({false, controlsOf("Cambiato")});
    QTreeView &list = editor->fieldList();
    const QPoint onFirst = list.visualRect(editor->fields().index(0, 0)).center();
    // The first click of the two is a click of its own.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onFirst);
    // Two from adding, one from the settings button and one from the double click; the single
    // click before it opened none.
    EXPECT_EQ(dialogs.shown().size(), 4);
    EXPECT_EQ(rowsOf(*editor), (QStringList{"Città di residenza", "Nome"}));

    click(editor->removeButton());
    EXPECT_EQ(rowsOf(*editor), QStringList{"Nome"});
    // After a removal no row is chosen, although "Nome" is still there. A second click on remove
    // therefore cannot take the next field by accident.
    EXPECT_EQ(editor->SelectedRow(), -1);
    EXPECT_FALSE(editor->removeButton().Enabled());
    EXPECT_FALSE(editor->settingsButton().Enabled());
    // The editor must not leave any field dialog behind, confirmed or cancelled.
    EXPECT_EQ(dialogs.alive(), 0);

    ASSERT_TRUE(ok());
    EXPECT_EQ(captionsOf(form.ListItem()), QStringList{"Nome"});
    EXPECT_TRUE(form.Filled());
}

TEST_F(FormEditorTest, EscAfterFieldChangesLeavesTheObjectsFieldsAsTheyWere)
{
    form.setListItem({field("Nome"), field("Cognome")});
    ScriptedFormFieldDialog dialogs;
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    dialogs.add({true, controlsOf("Tutto diverso", FormFieldList, true, true, {"x"})});
    // The first field is changed, then moved down and removed, so all three kinds of change are
    // pending when the editor is cancelled.
    click(editor->settingsButton());
    click(editor->downButton());
    click(editor->removeButton());
    cancel();
    EXPECT_EQ(captionsOf(form.ListItem()), (QStringList{"Nome", "Cognome"}));
    // The order alone would not show an edit made in place. The unchanged type proves that the
    // editor worked on copies and not on the object's own fields.
    EXPECT_EQ(form.ListItem().front().ItemType(), FormFieldText);
}

TEST_F(FormEditorTest, TheVisitorsFieldFollowsTheFieldThroughEveryChange)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setListItem({field("Nome"), field("E-mail", FormFieldText, true, true), field("Ufficio", FormFieldText, false, true)});
    form.setUserEmail(true);
    // The index counts only the fields with the mail flag: "E-mail" is 0 and "Ufficio" 1, although
    // "Ufficio" is in row 2 of the full list.
    form.setUserEmailIndex(1); // "Ufficio"
    ScriptedFormFieldDialog dialogs;
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->userEmailList().currentText(), QStringLiteral("Ufficio"));

    // A new e-mail field moved to the top, and "E-mail" removed.
    dialogs.add({true, controlsOf("Altra e-mail", FormFieldText, false, true)});
    click(editor->addButton());
    // The new field starts in row 3, so three moves bring it to the top. The rows are then "Altra
    // e-mail", "Nome", "E-mail", "Ufficio", which makes "E-mail" row 2 for the removal below.
    click(editor->upButton());
    click(editor->upButton());
    click(editor->upButton());
    editor->selectRow(2);
    click(editor->removeButton());
    EXPECT_EQ(rowsOf(*editor), (QStringList{"Altra e-mail", "Nome", "Ufficio"}));
    showSettings(*editor);
    EXPECT_EQ(choicesOf(editor->userEmailList()), (QStringList{"Altra e-mail", "Ufficio"}));
    // The choice stays with the field and not with a number or a position, though fields were
    // added before it and removed around it.
    EXPECT_EQ(editor->userEmailList().currentText(), QStringLiteral("Ufficio"));

    // The user picks the other one, then that one loses its flag.
    editor->userEmailList().setCurrentIndex(0);
    // QComboBox emits activated() only when a user picks an entry, not when the index is set by
    // code, so the signal is sent by hand to stand for the pick.
    emit editor->userEmailList().activated(0);
    showList(*editor);
    editor->selectRow(0);
    dialogs.add({true, controlsOf("Altra e-mail", FormFieldText, false, false)});
    click(editor->settingsButton());
    // Stores the settings in the object but leaves the editor open, so the test can go on with the
    // same one.
    ASSERT_TRUE(test());
    // The chosen field is no longer flagged and "Ufficio" is the only one left, so it takes over
    // with index 0.
    EXPECT_EQ(form.UserEmailIndex(), 0) << "the first field still flagged: Ufficio";
    showSettings(*editor);
    EXPECT_EQ(choicesOf(editor->userEmailList()), QStringList{"Ufficio"});
    EXPECT_EQ(editor->userEmailList().currentIndex(), 0);

    // No e-mail field left at all.
    showList(*editor);
    // The rows are still "Altra e-mail", "Nome" and "Ufficio", as losing the flag does not remove
    // a field. Row 2 is the last flagged one.
    editor->selectRow(2);
    click(editor->removeButton());
    showSettings(*editor);
    EXPECT_EQ(editor->userEmailList().count(), 0);
    EXPECT_EQ(editor->userEmailList().currentIndex(), -1);
    ASSERT_TRUE(ok());
    EXPECT_EQ(form.UserEmailIndex(), -1);
}

TEST_F(FormEditorTest, TheVisitorsFieldIsStoredByTheFieldAlsoWhenTheSettingsWereNotShownAgain)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setListItem({field("E-mail", FormFieldText, true, true), field("Ufficio", FormFieldText, false, true)});
    // Index 1 is "Ufficio", the second flagged field. Once it has moved up it is the first, so the
    // same field must be stored as 0; keeping the old number would send the confirmation to
    // "E-mail".
    form.setUserEmailIndex(1);
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Moving "Ufficio" to the top on the list panel alone.
    editor->selectRow(1);
    click(editor->upButton());
    ASSERT_TRUE(ok());
    EXPECT_EQ(captionsOf(form.ListItem()), (QStringList{"Ufficio", "E-mail"}));
    EXPECT_EQ(form.UserEmailIndex(), 0);
}

// ---- the settings ---------------------------------------------------------------

// The font chooser confirmed as it opened leaves the form's font as stored.
TEST_F(FormEditorTest, TheFontChooserConfirmedUnchangedKeepsTheFont)
{
    form.setListItem({field("E-mail", FormFieldText, true, true)});
    form.Font().name = QStringLiteral("Arial");
    form.Font().size = 10;
    form.Font().bold = true;
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Arial, 10"));
    QFont opened;
    // Scripts the font chooser to be confirmed as it opened and notes the font it started with.
    // This tells a font that never reached the chooser from one lost on the way back.
    FontChoosing::ScriptKept(prompter, &opened);
    QTest::mouseClick(&editor->fontButton(), Qt::LeftButton);
    EXPECT_EQ(opened.family(), QStringLiteral("Arial"));
    EXPECT_TRUE(opened.bold());
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Arial, 10"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(form.Font().name, QStringLiteral("Arial"));
    EXPECT_EQ(form.Font().size, 10);
    EXPECT_TRUE(form.Font().bold);
    // Bold is set and italic is not, so a mix-up of the two would be noticed.
    EXPECT_FALSE(form.Font().italic);
}

TEST_F(FormEditorTest, OkStoresEverySetting)
{
    // A flagged field is needed, or there would be no visitor's address to choose and
    // UserEmailIndex would be stored as -1.
    form.setListItem({field("E-mail", FormFieldText, true, true)});
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    editor->mailToBox().setText(QStringLiteral("vendite@esempio.it"));
    editor->subjectBox().setText(QStringLiteral("Ordine"));
    editor->messageBox().setText(QStringLiteral("Riga 1\r\nRiga 2"));
    editor->acceptCheck().setChecked(true);
    editor->acceptTitleBox().setText(QStringLiteral("Condizioni"));
    editor->acceptBox().setText(QStringLiteral("Accetto tutto"));
    // Option 1 is the one stored as LeftLabel; a new form starts with option 0.
    editor->labelOption(1).setChecked(true);
    editor->userEmailCheck().setChecked(true);
    editor->userSubjectBox().setText(QStringLiteral("Grazie"));
    editor->userMessageBox().setText(QStringLiteral("Ciao"));
    editor->alsoDataCheck().setChecked(true);

    QFont chosen(QStringLiteral("Verdana"));
    chosen.setPointSize(11);
    // Name, size, bold and italic all differ from the "Tahoma, 8" that a new form shows, so each
    // one has to travel from the chooser to the object.
    chosen.setBold(true);
    chosen.setItalic(true);
    FontChoosing::ScriptChoice(prompter, chosen);
    QTest::mouseClick(&editor->fontButton(), Qt::LeftButton);
    EXPECT_EQ(editor->fontBox().text(), QStringLiteral("Verdana, 11"));

    Colour picked = 0;
    prompter.scriptDialog([&picked](QDialog &dialog) {
        auto &picker = dynamic_cast<ColorPickerWindow &>(dialog);
        // A form's background takes a real colour only, so the picker must not offer the invisible
        // one here.
        EXPECT_FALSE(picker.picker().showsInvisible());
        const ColorPicker::Swatch &swatch = picker.picker().palette().at(12);
        // Taking the colour from the swatch itself spares the test from fixing a palette value;
        // the button and the object are then compared with it.
        picked = swatch.colour;
        QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, swatch.rect.center());
        QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, swatch.rect.center());
    });
    QTest::mouseClick(&editor->colourButton(FormEditor::BackColour), Qt::LeftButton);
    EXPECT_EQ(editor->colourButton(FormEditor::BackColour).BackColor(), picked);

    ASSERT_TRUE(ok());
    EXPECT_EQ(form.MailTo(), QStringLiteral("vendite@esempio.it"));
    EXPECT_EQ(form.Subject(), QStringLiteral("Ordine"));
    EXPECT_EQ(form.Msg(), QStringLiteral("Riga 1\r\nRiga 2"));
    EXPECT_TRUE(form.AcceptEnable());
    EXPECT_EQ(form.AcceptTitle(), QStringLiteral("Condizioni"));
    EXPECT_EQ(form.AcceptMsg(), QStringLiteral("Accetto tutto"));
    EXPECT_TRUE(form.LeftLabel());
    EXPECT_TRUE(form.UserEmail());
    EXPECT_EQ(form.UserEmailIndex(), 0);
    EXPECT_EQ(form.UserSubject(), QStringLiteral("Grazie"));
    EXPECT_EQ(form.UserMsg(), QStringLiteral("Ciao"));
    EXPECT_TRUE(form.AlsoData());
    EXPECT_EQ(form.Font().name, QStringLiteral("Verdana"));
    EXPECT_EQ(form.Font().size, 11);
    EXPECT_TRUE(form.Font().bold);
    EXPECT_TRUE(form.Font().italic);
    EXPECT_EQ(form.BackColor(), picked);
    // The colours not picked keep their defaults, black text and a grey button, so the choice went
    // to the background alone.
    EXPECT_EQ(form.FontColor(), 0u);
    EXPECT_EQ(form.BtnBackColor(), 0x00C0C0C0u);
    EXPECT_TRUE(form.Filled());
}

// ---- what is typed or pasted ----------------------------------------------------

struct PasteCase
{
    const char *name;
    const char *box;
    const char *pasted;
    const char *kept;
};

class FormEditorPaste : public FormEditorTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(FormEditorPaste, KeepsOnlyWhatCouldBeTyped)
{
    const PasteCase &row = GetParam();
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    // Found by object name, so the table can mix one-line and multi-line boxes. A renamed box
    // fails at the check below and not with a crash.
    QWidget *box = editor->findChild<QWidget *>(QString::fromLatin1(row.box));
    ASSERT_NE(box, nullptr);
    QApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
    QString kept;
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        // Emptied first because the recipient box starts with the author's address, which would
        // otherwise be part of the result.
        line->clear();
        line->paste();
        kept = line->text();
    } else {
        // What is not a one-line box must be a PlainTextBox; any other kind makes the cast throw
        // and the test fail.
        auto &area = dynamic_cast<PlainTextBox &>(*box);
        area.setText(QString());
        area.paste();
        kept = area.text();
    }
    EXPECT_EQ(kept, QString::fromUtf8(row.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormEditorPaste,
    ::testing::Values(PasteCase{"AddressWithBlanksAndSeparators", "txtMailTo", "  a b@x.it;c,d", "ab@x.itcd"},
                      PasteCase{"AddressWithALineBreak", "txtMailTo", "a@x.it\r\nBcc: b@y.it", "a@x.itBcc:b@y.it"},
                      PasteCase{"AddressWithMarkup", "txtMailTo", "<a@x.it>\"/\\", "a@x.it"},
                      PasteCase{"SubjectWithMarkup", "txtSubject", "<b>Ciao</b> \"tutti\"", "bCiaob tutti"},
                      PasteCase{"SubjectOnOneLine", "txtUserSubject", "Uno\r\nDue\tTre", "UnoDueTre"},
                      PasteCase{"TitleWithDollarAndBraces", "txtAcceptTitle", "Costo ${x} €", "Costo ${x} €"},
                      PasteCase{"MessageKeepsItsLines", "txtMsg", "Uno <b>\r\nDue", "Uno b\r\nDue"},
                      PasteCase{"ConditionsWithoutMarkup", "txtAccept", "a/b\\c", "abc"},
                      PasteCase{"VisitorMessage", "txtUserMsg", "\"Grazie\"", "Grazie"}),
    [](const ::testing::TestParamInfo<PasteCase> &info) { return std::string(info.param.name); });

TEST_F(FormEditorTest, TypedKeysAreFilteredAsWell)
{
    FormEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    // Clears the author's address, so that the box holds only what the keys leave in it.
    editor->mailToBox().clear();
    QTest::keyClicks(&editor->mailToBox(), QStringLiteral("a b,c;d<e>@x.it"));
    EXPECT_EQ(editor->mailToBox().text(), QStringLiteral("abcde@x.it"));
    editor->messageBox().setText(QString());
    // The message box refuses the brackets and quotes but takes blanks, unlike the address box.
    QTest::keyClicks(&editor->messageBox(), QStringLiteral("Si <no> \"forse\""));
    EXPECT_EQ(editor->messageBox().text(), QStringLiteral("Si no forse"));
}

} // namespace
