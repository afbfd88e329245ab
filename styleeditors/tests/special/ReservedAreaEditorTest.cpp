/*
 * Drives the reserved area editor through its own widgets and checks what reaches the ReservedArea
 * held by the site. The fixture builds a small menu of pages, opens an editor on that area, and
 * mimics Ok as StorePanelData followed, when it accepts, by GetData; dropping the editor stands
 * for Annulla. Messages and dialogs go through a ScriptedPrompter, so the answer to a dialog has
 * to be queued before the click that opens it. Tests set up the area first, then open the editor,
 * act on its boxes, and read the area back. Two parameterised suites cover the rule for a complete
 * administrator account and the handling of the access page.
 */
#include "ReservedAreaEditor.h"

#include "AccountPassword.h"
#include "ColorButton.h"
#include "FontChoosing.h"
#include "PasswordHash.h"
#include "PathBox.h"
#include "ReservedArea.h"
#include "SiteTestPages.h"
#include "SpecialEditors.h"

#include <QCheckBox>
#include <QDialog>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace SpecialEditors;

// Account indexes, passed both to the area (User, Psw) and to the editor (userBox, passwordBox),
// so a box and its stored value share one number.
constexpr int Administrator = 0;
constexpr int User = 1;
// Resource id of the refusal message, looked up through GetResText so that the test doesn't repeat
// its wording.
constexpr int TextAdministratorRequired = 1133;

// ---------------------------------------------------- the administrator rule

struct AdministratorCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char *name;
    const char *user;
    // The password already in the project, hashed or plain; empty when there is none.
    const char *stored;
    // The contents of the password box; empty means that the user typed nothing and the stored
    // password still counts.
    const char *typed;
    bool complete;
};

class AdministratorRule : public ::testing::TestWithParam<AdministratorCase>
{
};

// Builds the password as the editor would see it, stored value first and typed text over it, and
// asks the static rule directly, without opening an editor.
TEST_P(AdministratorRule, NeedsANameAndAPasswordOfMoreThanBlanks)
{
    const AdministratorCase &c = GetParam();
    AccountPassword password{QString::fromUtf8(c.stored)};
    password.setTyped(QString::fromUtf8(c.typed));
    EXPECT_EQ(ReservedAreaEditor::AdministratorComplete(QString::fromUtf8(c.user), password), c.complete);
}

// Typed text wins over the stored one even when it is only blanks: "742" stored with two blanks
// typed is judged on the blanks and fails, while "742" with nothing typed would pass. Blanks
// around real characters do no harm, as "  admin  " with " x " shows.
INSTANTIATE_TEST_SUITE_P(
    Accounts, AdministratorRule,
    ::testing::Values(AdministratorCase{"NameAndTypedPassword", "admin", "", "segreta", true},
                      AdministratorCase{"StoredPasswordCounts", "admin", "$2y$10$abcdefghijklmnopqrstuv", "", true},
                      AdministratorCase{"NoName", "", "", "segreta", false},
                      AdministratorCase{"NameOfBlanks", "   ", "", "segreta", false},
                      AdministratorCase{"NoPassword", "admin", "", "", false},
                      AdministratorCase{"PasswordOfBlanks", "admin", "", "   ", false},
                      AdministratorCase{"BlanksTypedOverAStoredPassword", "admin", "742", "  ", false},
                      AdministratorCase{"BlanksAroundAName", "  admin  ", "", " x ", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Walks one object through stored, typed and emptied again, because the stored value has to
// survive while typed text hides it.
TEST(AccountPasswordTest, TheStoredPasswordIsKeptUntilANewOneIsTyped)
{
    AccountPassword password(QStringLiteral("hash"));
    EXPECT_TRUE(password.showsStored());
    EXPECT_EQ(password.value(), "hash");
    password.setTyped(QStringLiteral("nuova"));
    EXPECT_FALSE(password.showsStored());
    EXPECT_EQ(password.value(), "nuova");
    password.setTyped(QString());
    EXPECT_TRUE(password.showsStored()) << "emptying the box brings the stored password back";
    EXPECT_EQ(password.value(), "hash");
    // With neither a stored nor a typed password there is nothing to show as set, so an empty box
    // alone does not make showsStored true.
    EXPECT_FALSE(AccountPassword().showsStored());
}

// ------------------------------------------------------------- the editor

class ReservedAreaEditorTest : public ::testing::Test
{
protected:
    // The menu holds the level lv001 "Chi siamo" with the page pg001 "Storia" inside it, and pg002
    // "Contatti" beside it. The key pg009 is left out, so tests can use it as a deleted page.
    ReservedAreaEditorTest()
    {
        AddPage(site, "lv001", "menu", 0, "Chi siamo", false);
        AddPage(site, "pg001", "lv001", 1, "Storia");
        AddPage(site, "pg002", "menu", 2, "Contatti");
    }

    // A reference into the site, not a copy: what a test sets before open() is what the editor
    // loads, and what GetData writes shows up here.
    ReservedArea &area() { return site.PagesLocked(); }
    // Wraps the same area afresh at each call, so the editor is loaded from and stored to one
    // object.
    EditedObject object() { return EditedObject(area()); }
    // Can be called again in the same test: the new editor replaces the former one, whose unsaved
    // input is lost, and loads the area as it is by then.
    ReservedAreaEditor &open()
    {
        editor = std::make_unique<ReservedAreaEditor>(site);
        Host(*editor, object());
        editor->SetData(object());
        return *editor;
    }
    // Ok as the host does it: false when the editor refused.
    bool ok()
    {
        // A refusal must stop here, before GetData, so that rejected input stays in the boxes and
        // out of the area.
        if (!editor->StorePanelData())
            return false;
        editor->GetData(object());
        return true;
    }
    // Selects the old contents first so that the new text replaces them; a second call would
    // otherwise append, turning 73 characters followed by 72 into 145.
    void typePassword(int account, const QString &text)
    {
        QLineEdit &box = editor->passwordBox(account);
        box.setFocus();
        box.selectAll();
        TypeText(box, text);
    }

    // The order of these members matters: the scope refers to the prompter and so follows it, and
    // the editor comes last so that it is destroyed before the site it works on.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    Site site;
    std::unique_ptr<ReservedAreaEditor> editor;
};

TEST_F(ReservedAreaEditorTest, AStoredHashIsShownAsSetAndKeptByteForByte)
{
    // Kept in a variable because bcrypt salts its hashes: hashing "742" a second time would give
    // different text, and the check after Ok compares byte for byte.
    const QString hash = PasswordHash::bcrypt(QStringLiteral("742"));
    area().setPsw(Administrator, hash);
    open();
    QLineEdit &box = editor->passwordBox(Administrator);
    EXPECT_TRUE(box.text().isEmpty()) << "the hash never goes into the box";
    EXPECT_EQ(box.placeholderText(), ReservedAreaEditor::StoredPasswordPlaceholder());
    EXPECT_EQ(box.echoMode(), QLineEdit::Password);
    editor->showPasswordsBox().setChecked(true);
    EXPECT_EQ(box.echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(box.text().isEmpty()) << "showing the passwords shows no hash either";
    EXPECT_TRUE(ok()) << "a stored password counts as set";
    EXPECT_EQ(area().Psw(Administrator), hash);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ReservedAreaEditorTest, ATypedPasswordReplacesTheStoredOne)
{
    area().setPsw(Administrator, PasswordHash::bcrypt(QStringLiteral("742")));
    open();
    typePassword(Administrator, QString::fromUtf8("N\u00E8w \u20AC$"));
    // The placeholder stands for a stored password in use, so it must go as soon as typed text
    // takes over.
    EXPECT_TRUE(editor->passwordBox(Administrator).placeholderText().isEmpty());
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().Psw(Administrator), QString::fromUtf8("N\u00E8w \u20AC$"));
}

TEST_F(ReservedAreaEditorTest, APasswordTypedAndErasedAgainKeepsTheStoredOne)
{
    area().setPsw(User, QStringLiteral("$2y$10$storedstoredstoredstoredstoredstoredstoredstoredstore"));
    area().setUser(User, QStringLiteral("mario"));
    open();
    typePassword(User, QStringLiteral("abc"));
    // One Backspace for each letter of "abc"; after the third the box is empty, which counts as
    // nothing typed and brings the stored hash back.
    QTest::keyClick(&editor->passwordBox(User), Qt::Key_Backspace);
    QTest::keyClick(&editor->passwordBox(User), Qt::Key_Backspace);
    QTest::keyClick(&editor->passwordBox(User), Qt::Key_Backspace);
    EXPECT_EQ(editor->passwordBox(User).placeholderText(), ReservedAreaEditor::StoredPasswordPlaceholder());
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().Psw(User), QStringLiteral("$2y$10$storedstoredstoredstoredstoredstoredstoredstoredstore"));
}

TEST_F(ReservedAreaEditorTest, OkIsRefusedWithoutTheAdministratorsNameOrPassword)
{
    const std::vector<std::pair<QString, QString>> refused{{"", "segreta"}, {"   ", "segreta"}, {"admin", "   "}};
    for (const auto &[user, password] : refused) {
        // The rounds share one area, so the name and the missing password are set again before
        // each editor is opened.
        area().setUser(Administrator, QStringLiteral("admin"));
        area().setPsw(Administrator, QString());
        open();
        editor->userBox(Administrator).setText(user);
        typePassword(Administrator, password);
        // Drops what earlier rounds recorded, so that the count of one below belongs to this Ok
        // alone.
        prompter.clear();
        EXPECT_FALSE(ok()) << user.toStdString() << "/" << password.toStdString();
        // An ASSERT, because the lines after it read element 0 and need it to exist.
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().at(0).text, GetResText(TextAdministratorRequired));
        EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Warning);
        EXPECT_EQ(editor->userBox(Administrator).text(), user) << "everything stays as typed";
        EXPECT_TRUE(area().Psw(Administrator).isEmpty()) << "nothing reached the model";
    }
}

// bcrypt reads 72 bytes: a longer password is refused with a message, never
// cut, so that it cannot become one that its beginning opens.
TEST_F(ReservedAreaEditorTest, APasswordLongerThan72CharactersIsRefused)
{
    open();
    editor->userBox(User).setText(QStringLiteral("mario"));
    // Exactly 72 characters must pass and 73 must not. The administrator's password sits on the
    // limit, so the single message can only be about the user account, which it names.
    typePassword(Administrator, QString(72, 'a'));
    typePassword(User, QString(73, 'b'));
    EXPECT_FALSE(ok());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text,
              QStringLiteral("La password dell'account \"mario\" è troppo lunga: può contenere al massimo 72 caratteri."));
    EXPECT_EQ(editor->passwordBox(User).text(), QString(73, 'b')) << "everything stays as typed";
    // Retyped in the same editor, which a refusal leaves open and usable.
    typePassword(User, QString(72, 'b'));
    EXPECT_TRUE(ok());
    EXPECT_EQ(area().Psw(User), QString(72, 'b'));
}

// What the user types is a password, even when it looks like a stored hash.
TEST_F(ReservedAreaEditorTest, ATypedTextShapedLikeAHashIsAPasswordToHash)
{
    const QString hash = PasswordHash::bcrypt(QStringLiteral("742"));
    open();
    // A bcrypt hash has 60 characters, so it stays under the limit of 72 and is accepted as
    // ordinary typed text.
    typePassword(Administrator, hash);
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().Psw(Administrator), hash);
    // The text alone can't tell a typed password from a stored hash, so the area has to remember
    // which of the two it holds.
    EXPECT_FALSE(area().PswIsHash(Administrator)) << "hashed in its turn when the project is saved";
}

TEST_F(ReservedAreaEditorTest, AnEmptyUserAccountIsAccepted)
{
    // Nothing is set up here: a new area already names its administrator "admin" and leaves the
    // user account empty, so typing the administrator's password is enough for Ok.
    open();
    EXPECT_TRUE(editor->userBox(User).text().isEmpty());
    EXPECT_TRUE(editor->passwordBox(User).placeholderText().isEmpty()) << "the user has no password";
    typePassword(Administrator, QStringLiteral("s3greta"));
    EXPECT_TRUE(ok());
    EXPECT_TRUE(area().User(User).isEmpty());
    EXPECT_TRUE(area().Psw(User).isEmpty());
}

TEST_F(ReservedAreaEditorTest, AnnullaLeavesTheReservedAreaUntouched)
{
    area().setPageToJump(QStringLiteral("pg002"));
    // A separate copy taken before the editor opens; comparing the area with itself afterwards
    // would prove nothing.
    ReservedArea before;
    before.CopyProperties(area());
    open();
    editor->introBox().setPlainText(QStringLiteral("Benvenuti"));
    editor->userBox(Administrator).setText(QStringLiteral("capo"));
    typePassword(Administrator, QStringLiteral("nuova"));
    editor->userBox(User).setText(QStringLiteral("mario"));
    // Delete clears the chosen page in the editor, so the area still holding "pg002" at the end
    // shows that the change stayed there.
    QTest::keyClick(&editor->pageBox(), Qt::Key_Delete);
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(14);
    // Queued before the click, since the button asks for the font at once and the answer must be
    // waiting.
    FontChoosing::ScriptChoice(prompter, chosen);
    editor->fontButton().click();
    PickSwatch(prompter, 22);
    editor->btnBackColorButton().click();
    // Annulla and Esc drop the editor without GetData.
    editor.reset();
    EXPECT_EQ(area().Description(), before.Description());
    EXPECT_EQ(area().PageToJump(), "pg002");
    EXPECT_EQ(area().Font(), before.Font());
    EXPECT_EQ(area().BtnBackColor(), before.BtnBackColor());
    EXPECT_EQ(area().User(Administrator), "admin");
    EXPECT_EQ(area().Psw(Administrator), before.Psw(Administrator));
    EXPECT_TRUE(area().User(User).isEmpty());
}

TEST_F(ReservedAreaEditorTest, OkStoresTheLoginPagesLookAndTheAccounts)
{
    open();
    editor->introBox().setPlainText(QStringLiteral("Scrivi a anna@orto.it"));
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    FontChoosing::ScriptChoice(prompter, chosen);
    editor->fontButton().click();
    // The box gives name and size only; the bold chosen above doesn't appear in it and is checked
    // on the stored font instead.
    EXPECT_EQ(editor->fontBox().text(), "Times New Roman, 14");
    for (ColorButton *button : {&editor->fontColorButton(), &editor->backColorButton(),
                                &editor->btnFontColorButton(), &editor->btnBackColorButton()}) {
        // One scripted pick for each click, because each button opens its own choice.
        PickSwatch(prompter, 22);
        button->click();
    }
    // The expected colour is read from a button rather than written out, so the test does not
    // depend on which colour swatch 22 holds.
    const Colour chosenColour = editor->fontColorButton().BackColor();
    editor->userBox(Administrator).setText(QStringLiteral("capo"));
    typePassword(Administrator, QStringLiteral("s3greta"));
    editor->userBox(User).setText(QStringLiteral("mario"));
    typePassword(User, QStringLiteral("rossi"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().Description(), "Scrivi a anna@orto.it");
    EXPECT_EQ(area().Font().name, "Times New Roman");
    EXPECT_EQ(area().Font().size, 14);
    EXPECT_TRUE(area().Font().bold);
    for (Colour colour : {area().FontColor(), area().BackColor(), area().BtnFontColor(), area().BtnBackColor()})
        EXPECT_EQ(colour, chosenColour);
    EXPECT_EQ(area().User(Administrator), "capo");
    EXPECT_EQ(area().Psw(Administrator), "s3greta");
    EXPECT_EQ(area().User(User), "mario");
    EXPECT_EQ(area().Psw(User), "rossi");
    EXPECT_EQ(area().Site(), &site) << "the site reference stays";
}

// One access page as stored, what the box shows for it, and the key that remains after Ok. For a
// deleted page the last two are empty and the user is told.
struct AccessPageCase
{
    const char *name;
    const char *stored;
    const char *shown;
    const char *kept;
    // Whether opening the editor tells the user that the page is gone.
    bool told;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class AccessPage : public ReservedAreaEditorTest, public ::testing::WithParamInterface<AccessPageCase>
{
};

TEST_P(AccessPage, OpensWithThePagesPathAndDropsADeletedPageSayingSo)
{
    area().setPageToJump(QString::fromUtf8(GetParam().stored));
    open();
    EXPECT_EQ(editor->pageBox().text(), QString::fromUtf8(GetParam().shown));
    // The box shows a readable path while pageKey carries the key that Ok stores, so both are
    // checked.
    EXPECT_EQ(editor->pageKey(), QString::fromUtf8(GetParam().kept));
    if (GetParam().told) {
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Information);
        EXPECT_TRUE(prompter.shown().at(0).text.contains(QStringLiteral("non esiste più")))
            << prompter.shown().at(0).text.toStdString();
    } else {
        EXPECT_TRUE(prompter.shown().isEmpty());
    }
    // A new area has no administrator password and Ok would be refused without one, so tests about
    // other fields type it too.
    typePassword(Administrator, QStringLiteral("s3greta"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().PageToJump(), QString::fromUtf8(GetParam().kept));
}

// A page inside a level is shown with its level's title, joined by a backslash: pg001 under lv001
// gives "Chi siamo\Storia". "home" is recognised although the fixture adds no such page. pg009
// matches nothing, so box and key come out empty and Ok stores an empty key.
INSTANTIATE_TEST_SUITE_P(Pages, AccessPage,
                         ::testing::Values(AccessPageCase{"None", "", "", "", false},
                                           AccessPageCase{"HomePage", "home", "Home Page", "home", false},
                                           AccessPageCase{"TopLevelPage", "pg002", "Contatti", "pg002", false},
                                           AccessPageCase{"PageInALevel", "pg001", "Chi siamo\\Storia", "pg001", false},
                                           AccessPageCase{"DeletedPage", "pg009", "", "", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The page picker's tree item of a key.
QTreeWidgetItem *PickerItem(QDialog &picker, const QString &key)
{
    // The picker must contain a tree with this object name, as the iterator reads from it straight
    // away.
    auto *tree = picker.findChild<QTreeWidget *>("tvwMenu");
    // The iterator walks nested items as well as top-level ones, which is needed to reach pg001
    // inside its level. An unknown key gives null, which callers check before clicking.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    }
    return nullptr;
}

TEST_F(ReservedAreaEditorTest, ThePagePickerOpensOnTheChosenPageAndItsChoiceIsStored)
{
    area().setPageToJump(QStringLiteral("pg002"));
    open();
    // The script runs while the picker is open, during the click below. A failed ASSERT inside it
    // leaves the lambda, not the test body.
    prompter.scriptDialog([](QDialog &picker) {
        auto *tree = picker.findChild<QTreeWidget *>("tvwMenu");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->currentItem(), PickerItem(picker, "pg002")) << "the editor's page is preselected";
        QTreeWidgetItem *history = PickerItem(picker, "pg001");
        ASSERT_NE(history, nullptr);
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the tree itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(history).center());
        QTest::mouseClick(picker.findChild<QPushButton *>("ok"), Qt::LeftButton);
    });
    editor->pageButton().click();
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"PagePickerDialog"});
    EXPECT_EQ(editor->pageBox().text(), "Chi siamo\\Storia");
    EXPECT_EQ(editor->pageKey(), "pg001");
    typePassword(Administrator, QStringLiteral("s3greta"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().PageToJump(), "pg001");
}

// Annulla after the news keeps the deleted page's key, which the build goes
// on reporting; choosing a page instead stores that one.
TEST_F(ReservedAreaEditorTest, AfterADeletedAccessPageIsToldAnnullaKeepsItAndAChosenPageReplacesIt)
{
    area().setPageToJump(QStringLiteral("pg009"));
    open();
    ASSERT_EQ(prompter.shown().size(), 1);
    // The editor had already emptied its page box, yet the area still holds pg009, because opening
    // and telling the user write nothing to it.
    editor.reset();
    EXPECT_EQ(area().PageToJump(), "pg009");

    open();
    prompter.scriptDialog([](QDialog &picker) {
        auto *tree = picker.findChild<QTreeWidget *>("tvwMenu");
        QTreeWidgetItem *contacts = PickerItem(picker, "pg002");
        ASSERT_NE(contacts, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(contacts).center());
        QTest::mouseClick(picker.findChild<QPushButton *>("ok"), Qt::LeftButton);
    });
    editor->pageButton().click();
    typePassword(Administrator, QStringLiteral("s3greta"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(area().PageToJump(), "pg002");
}

TEST_F(ReservedAreaEditorTest, ACancelledPagePickerChangesNothing)
{
    area().setPageToJump(QStringLiteral("pg002"));
    open();
    // Escape closes the picker without a choice, so both the path and the key must stay those of
    // pg002.
    prompter.scriptDialog([](QDialog &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
    editor->pageButton().click();
    EXPECT_EQ(editor->pageBox().text(), "Contatti");
    EXPECT_EQ(editor->pageKey(), "pg002");
}

TEST_F(ReservedAreaEditorTest, BackspaceOrDeleteInThePageBoxClearsTheChoice)
{
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // Set again in each round, because the Ok of the round before has stored an empty key.
        area().setPageToJump(QStringLiteral("pg001"));
        open();
        QTest::keyClick(&editor->pageBox(), key);
        EXPECT_TRUE(editor->pageBox().text().isEmpty());
        EXPECT_TRUE(editor->pageKey().isEmpty());
        typePassword(Administrator, QStringLiteral("s3greta"));
        ASSERT_TRUE(ok());
        EXPECT_TRUE(area().PageToJump().isEmpty());
    }
}

TEST_F(ReservedAreaEditorTest, OtherKeysDoNotTypeIntoThePageBox)
{
    area().setPageToJump(QStringLiteral("pg002"));
    open();
    // The box shows a path that belongs to a key; free typing would make the two disagree, so
    // letters must leave both untouched.
    TypeText(editor->pageBox(), QStringLiteral("xy"));
    EXPECT_EQ(editor->pageBox().text(), "Contatti");
    EXPECT_EQ(editor->pageKey(), "pg002");
}

TEST_F(ReservedAreaEditorTest, TheFontBoxShowsTheSizeInWholePoints)
{
    // A fractional size is possible in the model; 8.25 points is shown as 8.
    area().Font().size = 8.25;
    open();
    EXPECT_EQ(editor->fontBox().text(), "Tahoma, 8");
}

TEST_F(ReservedAreaEditorTest, TheHeaderTextTakesAtMost1024CharactersTheProjectCanHold)
{
    open();
    // Text set from code is cut like typed text: of 1100 characters those beyond IntroMaxLength
    // are dropped.
    editor->introBox().setPlainText(QString(1100, QLatin1Char('a')));
    EXPECT_EQ(editor->introBox().toPlainText().size(), ReservedAreaEditor::IntroMaxLength);
    editor->introBox().setPlainText(QString::fromUtf8("caff\u00E8 \u0142 \u20AC"));
    EXPECT_EQ(editor->introBox().toPlainText(), QString::fromUtf8("caff\u00E8  \u20AC"));
}

TEST_F(ReservedAreaEditorTest, AccountsTakeEveryCharacterTheProjectCanHold)
{
    open();
    // Quotes, dollar, braces, backslash and angle brackets have a meaning in code or markup, but
    // in an account they are plain characters and must come through unchanged.
    const QString typed = QString::fromUtf8("\"$'{$x}\\<>/ \u00E0\u20AC");
    TypeText(editor->userBox(User), typed);
    EXPECT_EQ(editor->userBox(User).text(), typed);
    typePassword(User, typed);
    // text() returns the real characters even while the box displays them masked.
    EXPECT_EQ(editor->passwordBox(User).text(), typed);
}

TEST_F(ReservedAreaEditorTest, Screenshot)
{
    area().setDescription(QStringLiteral("Per entrare scrivi a anna@orto.it"));
    area().setPageToJump(QStringLiteral("pg001"));
    area().setUser(User, QStringLiteral("mario"));
    open();
    // Checks that a picture was written and is not empty; its contents are not compared with
    // anything.
    EXPECT_TRUE(QFileInfo(Screenshot(*editor, QStringLiteral("reserved-area-editor"))).size() > 0);
}

} // namespace
