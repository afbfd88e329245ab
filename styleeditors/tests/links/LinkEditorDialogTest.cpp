// The link editor's window, reached as every caller reaches it: through
// Link::ShowDialog with the makers the program installs at start-up.

#include "LinksTestSupport.h"

#include "ColorButton.h"
#include "DialogMakers.h"
#include "HelpWindow.h"
#include "Link.h"
#include "LinkEditorDialog.h"
#include "MessageBoxPrompter.h"
#include "PagePickerDialog.h"
#include "ScriptedPrompter.h"
#include "ScrollingTextDialog.h"
#include "ScrollingTextWindow.h"
#include "SlideShowObject.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Goes through the clipboard and Ctrl+V so that the box filters the text as it does for a user;
// setText would go round a validator. What the clipboard held before is lost.
void Paste(QWidget &box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// A click does not promise that the dialog closes: when a check refuses the link the window stays
// open, so tests of refusals look at the dialog again after this returns.
void PressOk(QDialog &dialog)
{
    QTest::mouseClick(&Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
}

// Panels are named by kind number, "panel1" to "panel10". isHidden asks about the panel's own
// state, while isVisible would also be false whenever a parent is not on screen. The temporary
// byte array lives until the whole expression ends, so the pointer handed to Child stays valid
// during the call.
bool PanelShown(QDialog &dialog, int kind)
{
    return !Child<QWidget>(dialog, QStringLiteral("panel%1").arg(kind).toLatin1().constData()).isHidden();
}

// Each test gets its own site with the sample pages, the program's real dialog makers, and a
// prompter that plays the user. The usual path is Made or a plain Link, then Edit with a lambda
// that works the open window, then checks on the link once Edit has returned.
class LinkEditorDialogTest : public testing::Test
{
protected:
    LinkEditorDialogTest()
    {
        // The pages must be there before a link is edited, because the window looks a stored page
        // key up in the site and shows an empty page box when the key is not found.
        AddSamplePages(site);
        RegisterDialogs();
    }
    ~LinkEditorDialogTest() override
    {
        // Help outlives the dialog that opened it, as the F1 test shows, so it has to be closed
        // here or it would still be open for the next test.
        ShowHelp(CloseAllHelp);
        // The makers are static, shared by the whole test program. Clearing them keeps the real
        // windows from leaking into tests that install makers of their own.
        LinkEditor::setMaker(nullptr);
        ScrollingTextDialog::setMaker(nullptr);
        site.Reset();
    }

    // Edits link in the editor driven by action; true when confirmed.
    bool Edit(Link &link, const ScriptedPrompter::DialogAction &action, bool withToolTip = true)
    {
        // The action is queued before ShowDialog because that call is modal and returns when the
        // window has closed. An action may queue further ones for the dialogs it opens itself,
        // such as the page picker.
        prompter.scriptDialog(action);
        return link.ShowDialog(nullptr, site, withToolTip);
    }

    static Link Made(qint32 action, const QString &data)
    {
        Link link;
        link.setAction(action);
        link.setData(data);
        return link;
    }

    // Gives the texts in the order they were shown. The list grows through a test until the
    // prompter is cleared, so an expected list must also name messages that came earlier,
    // including those told as the window opened.
    QStringList Messages() const
    {
        QStringList texts;
        for (const Prompter::Message &message : prompter.shown())
            texts.append(message.text);
        return texts;
    }

    Site site;
    ScriptedPrompter prompter;
    // Declared after prompter on purpose: members are destroyed in reverse order, so the scope
    // ends while the prompter it refers to still exists.
    PrompterScope scope{prompter};
};

TEST_F(LinkEditorDialogTest, StartUpInstallsTheRealWindows)
{
    // The cast gives null both when no maker is installed and load returns nothing, and when
    // another class comes back, so one check covers both.
    EXPECT_NE(dynamic_cast<LinkEditorDialog *>(LinkEditor::load().get()), nullptr);
    EXPECT_NE(dynamic_cast<ScrollingTextWindow *>(ScrollingTextDialog::load().get()), nullptr);
}

TEST_F(LinkEditorDialogTest, ANewLinkOpensOnNessunoAndOkStoresNoAction)
{
    Link link;
    // The old description is set so that its loss can be seen: with an empty one, the check after
    // Ok would pass even if Ok left the description alone.
    link.setDescription(QStringLiteral("vecchio"));
    ASSERT_TRUE(Edit(
        link,
        [](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Inserimento collegamento");
            auto &kinds = Child<QListWidget>(dialog, "kinds");
            ASSERT_EQ(kinds.count(), 10);
            // Kinds count from 1 and rows from 0, so kind 1 stands in row 0 with text 3901, and
            // kind 10 in row 9 with text 3910. Reordering the list would break this match between
            // row and action number.
            for (int kind = 1; kind <= 10; ++kind)
                EXPECT_EQ(kinds.item(kind - 1)->text(), GetResText(3900 + kind));
            EXPECT_EQ(kinds.currentRow(), 0);
            for (int kind = 1; kind <= 10; ++kind)
                EXPECT_EQ(PanelShown(dialog, kind), kind == 1) << kind;
            auto &tabs = Child<QTabWidget>(dialog, "tabs");
            ASSERT_EQ(tabs.count(), 1) << "a caller without tool tips sees the action alone";
            EXPECT_EQ(tabs.tabText(0), "Azione");
            PressOk(dialog);
        },
        false));
    EXPECT_EQ(link.Action(), Link::None);
    EXPECT_EQ(link.Data(), "");
    // Without tool tips the controls as loaded come back: no description.
    EXPECT_EQ(link.Description(), "");
    // These values belong to the editor opened without tool tips. Opened with them, a new link
    // gets 0xE1FFFF, fading on and size 2, as EnterInTheDescriptionMakesANewLine checks.
    EXPECT_EQ(link.BackgColor(), 0x808000u);
    EXPECT_FALSE(link.DoFade());
    EXPECT_EQ(link.TextSize(), -1);
}

TEST_F(LinkEditorDialogTest, EveryKindOfStoredLinkComesBackUnchangedThroughTheWindow)
{
    // Needed for the SlideShow case below: the list offers pages with a full-screen show, and
    // without one "pg002" would open as no choice and Ok would refuse it.
    placeOn<SlideShowObject>(site.Pages().Item("pg002"), "6_01", 0).setEnableFullScreen(true);
    // Texts the boxes would not let the user type stand as stored.
    const struct
    {
        qint32 action;
        const char *data;
    } cases[] = {
        {Link::None, ""},
        {Link::Page, "Prodotti\\Sedie|pg002|1"},
        {Link::File, "/home/anna/Listino, prezzi.pdf|2|640|480|0"},
        {Link::Url, "http://esempio.it/a,b;c|1"},
        {Link::Email, "anna@esempio.it"},
        {Link::Print, ""},
        {Link::AddToFav, "http://esempio.it/|Titolo con \"virgolette\""},
        {Link::Alert, "Attenzione: <b> | \\"},
        {Link::SlideShow, "pg002"},
        {Link::DefaultPage, "http://esempio.it/home, page"},
    };
    // Ok is pressed with nothing edited, so any difference comes from unpacking the data into the
    // boxes and packing it again. The description holds < and >, which typing would refuse, and a
    // line break that must come back as \r\n.
    for (const auto &each : cases) {
        Link link = Made(each.action, QString::fromUtf8(each.data));
        link.setDescription(QStringLiteral("<b>\"Dell'arte\"</b>\r\nFine"));
        ASSERT_TRUE(Edit(link, [](QDialog &dialog) { PressOk(dialog); }));
        EXPECT_EQ(link.Action(), each.action);
        EXPECT_EQ(link.Data(), QString::fromUtf8(each.data));
        EXPECT_EQ(link.Description(), "<b>\"Dell'arte\"</b>\r\nFine");
    }
    // No message in any of the passes: neither opening the window nor the checks at Ok objected to
    // these links.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(LinkEditorDialogTest, AnAddressTypedOrPastedKeepsItsSlashes)
{
    Link link;
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        ChooseKind(dialog, Link::DefaultPage);
        auto &address = Child<QLineEdit>(dialog, "defaultPage");
        QTest::keyClicks(&address, "www.esempio.it/home");
        Paste(address, "/a<b>");
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Data(), "http://www.esempio.it/home/ab");
}

TEST_F(LinkEditorDialogTest, TheUserChoosesAKindFillsItsFieldsAndOkStoresThem)
{
    Link link;
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        ChooseKind(dialog, Link::Url);
        EXPECT_TRUE(PanelShown(dialog, Link::Url));
        EXPECT_FALSE(PanelShown(dialog, Link::None));
        auto &url = Child<QLineEdit>(dialog, "url");
        EXPECT_EQ(url.text(), "http://");
        // An address with a query string is typed as it stands.
        Type(url, "https://www.esempio.it/listino.php?anno=2024&pag=2");
        EXPECT_EQ(url.text(), "https://www.esempio.it/listino.php?anno=2024&pag=2");
        // The second window choice is what ends the stored data in "|1"; a new link would end in
        // "|0".
        ClickMark(Child<QRadioButton>(dialog, "urlWindow1"));
        SaveDialogScreenshot(dialog, "link-editor-action.png");
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Action(), Link::Url);
    EXPECT_EQ(link.Data(), "https://www.esempio.it/listino.php?anno=2024&pag=2|1");
}

TEST_F(LinkEditorDialogTest, ARefusalTellsWhyAndKeepsTheWindowOpenAsItWas)
{
    Link link = Made(Link::Url, "http://|0");
    ASSERT_TRUE(Edit(link, [this](QDialog &dialog) {
        PressOk(dialog);
        // ASSERT inside a lambda leaves the lambda and not the test, so the checks after Edit
        // still run when this fails.
        ASSERT_TRUE(dialog.isVisible());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.shown().first().text, GetResText(1100));
        auto &url = Child<QLineEdit>(dialog, "url");
        EXPECT_EQ(url.text(), "http://");
        QTest::keyClicks(&url, "esempio.it");
        QTest::keyClick(&url, Qt::Key_Return); // Enter in a box presses Ok
    }));
    EXPECT_EQ(link.Data(), "http://esempio.it|0");
}

TEST_F(LinkEditorDialogTest, SwitchingKindsKeepsThePanelsAndOkStoresTheShownOne)
{
    Link link = Made(Link::Page, "Prodotti\\Sedie|pg002|1");
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), "Prodotti\\Sedie");
        EXPECT_TRUE(Child<QRadioButton>(dialog, "pageWindow1").isChecked());
        // The e-mail typed here is valid but must not reach the link: each kind keeps its own
        // fields while another is shown, and Ok packs the kind on show, here Page again.
        ChooseKind(dialog, Link::Email);
        Type(Child<QLineEdit>(dialog, "email"), "anna@esempio.it");
        ChooseKind(dialog, Link::Page);
        EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), "Prodotti\\Sedie");
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Action(), Link::Page);
    EXPECT_EQ(link.Data(), "Prodotti\\Sedie|pg002|1");
}

TEST_F(LinkEditorDialogTest, ThePagePickerFillsThePageAndStartsOnTheLinksPage)
{
    // A page since deleted shows as no page chosen: Ok asks for one, and
    // the picker starts at home.
    Link link = Made(Link::Page, "Vecchia|pg099|0");
    // Filled in by the picker's action and checked after Edit, since the picker is gone by then.
    QString preselected;
    ASSERT_TRUE(Edit(link, [&](QDialog &dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), "");
        PressOk(dialog);
        // The first message came as the window opened, because pg099 is not in the site; the
        // second is Ok's refusal of the empty page box.
        EXPECT_EQ(Messages(), QStringList({GetResText(1182), GetResText(1103)}));
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(Child<QPushButton>(dialog, "choosePage").toolTip(), "Scegli...");
        // The picker's action has to be queued before the button is clicked: the click does not
        // return until the modal picker has closed.
        prompter.scriptDialog([&](QDialog &picker) {
            auto &tree = Child<QTreeWidget>(picker, "tvwMenu");
            preselected = tree.currentItem()->data(0, Qt::UserRole).toString();
            // The search must be recursive, as Tondi lies two levels down, under Prodotti and
            // Tavoli; a plain search looks at the top level alone.
            tree.setCurrentItem(tree.findItems("Tondi", Qt::MatchExactly | Qt::MatchRecursive).first());
            PressOk(picker);
        });
        QTest::mouseClick(&Child<QPushButton>(dialog, "choosePage"), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), "Prodotti\\Tavoli\\Tondi");
        // Cancelling the picker changes nothing.
        prompter.scriptDialog([](QDialog &picker) { QTest::keyClick(&picker, Qt::Key_Escape); });
        QTest::mouseClick(&Child<QPushButton>(dialog, "choosePage"), Qt::LeftButton);
        PressOk(dialog);
    }));
    EXPECT_EQ(preselected, "home");
    EXPECT_EQ(prompter.dialogsShown(),
              QStringList({"LinkEditorDialog", "PagePickerDialog", "PagePickerDialog"}));
    // The picker replaces the path and the key, pg099 by pg003, and leaves the window choice "0"
    // as stored. The cancelled second picker left no trace either.
    EXPECT_EQ(link.Data(), "Prodotti\\Tavoli\\Tondi|pg003|0");
}

// A link whose page was deleted opens telling so, as the form and
// reserved-area editors tell of theirs, and shows no page chosen; Annulla
// leaves the link as it was.  A link to a page still there, to the home
// page or to a level's page is no news.
TEST_F(LinkEditorDialogTest, ALinkWhosePageWasDeletedOpensSayingSo)
{
    struct Case
    {
        const char *data;
        // The page box as the editor opens; what it tells.
        const char *shown;
        QStringList told;
    };
    for (const Case &c : {Case{"Vecchia|pg099|1", "", {GetResText(1182)}},
                          Case{"Prodotti|lv001|1", "", {GetResText(1182)}},
                          Case{"Home Page|home|0", "Home Page", {}},
                          Case{"Prodotti\\Tavoli\\Tondi|pg003|0", "Prodotti\\Tavoli\\Tondi", {}}}) {
        // Without this the messages of the previous pass would still be listed and the comparison
        // with told would fail.
        prompter.clear();
        Link link = Made(Link::Page, c.data);
        EXPECT_FALSE(Edit(link, [&](QDialog &dialog) {
            // The notice is given before the action starts, so it is already listed although
            // nothing has been pressed yet.
            EXPECT_EQ(Messages(), c.told) << "told as the editor opens";
            EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), c.shown);
            EXPECT_TRUE(PanelShown(dialog, Link::Page));
            if (!c.told.isEmpty()) {
                EXPECT_TRUE(SaveDialogScreenshot(dialog, QStringLiteral("link-editor-deleted-page.png")));
                // The prompter in use here keeps messages as records, so a real message box is
                // built from the first record for the picture. It is shown with show, which
                // returns at once; a modal call would wait for a user.
                const std::unique_ptr<QMessageBox> notice = MessageBoxPrompter::MessageBox(prompter.shown()[0], &dialog);
                notice->show();
                EXPECT_TRUE(SaveDialogScreenshot(*notice, QStringLiteral("link-editor-deleted-page-notice.png")));
            }
            // Cancelling matters for the deleted page: its box is empty by now, yet the link must
            // keep the full old data.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        })) << c.data;
        EXPECT_EQ(link.Data(), c.data) << "cancelled";
    }
}

TEST_F(LinkEditorDialogTest, BackspaceEmptiesTheChosenPage)
{
    Link link = Made(Link::Page, "Contatti|pg001|0");
    ASSERT_TRUE(Edit(link, [this](QDialog &dialog) {
        // One Backspace clears the whole path, all eight letters of "Contatti", because the box
        // stands for a chosen page and not for text to edit. Ok then finds no page and refuses,
        // and Escape leaves the stored link alone.
        QTest::keyClick(&Child<QLineEdit>(dialog, "pagePath"), Qt::Key_Backspace);
        EXPECT_EQ(Child<QLineEdit>(dialog, "pagePath").text(), "");
        PressOk(dialog);
        EXPECT_EQ(Messages(), QStringList{GetResText(1103)});
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }) == false);
    EXPECT_EQ(link.Data(), "Contatti|pg001|0") << "cancelled";
}

TEST_F(LinkEditorDialogTest, AFileIsChosenInTheOpenFileDialogAndOnlyThePopUpOptionOpensThePopUpGroup)
{
    const QString chosen = QStringLiteral("/home/anna/Foto/Mare.JPG");
    // The answer is queued for the open-file dialog and is used when chooseFile is clicked,
    // further down.
    prompter.scriptOpenFiles({chosen});
    // The fields are path, window choice, width, height and scroll bars. Window 0 keeps the pop-up
    // group disabled, the two zero sizes open as 500, and the final 1 opens the scroll box ticked.
    Link link = Made(Link::File, "/vecchio.pdf|0|0|0|1");
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        auto &width = Child<QLineEdit>(dialog, "popWidth");
        EXPECT_EQ(width.text(), "500") << "a stored 0 shows 500";
        EXPECT_EQ(Child<QLineEdit>(dialog, "popHeight").text(), "500");
        EXPECT_FALSE(width.isEnabled());
        ClickMark(Child<QRadioButton>(dialog, "fileWindow2"));
        EXPECT_TRUE(width.isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "popScroll").isEnabled());
        // 2000 is above the widest pop-up allowed and is stored as 1280. The click on popScroll
        // then unticks it, so the data ends in "|2|1280|500|0".
        Type(width, "2000");
        ClickMark(Child<QCheckBox>(dialog, "popScroll"));
        QTest::mouseClick(&Child<QPushButton>(dialog, "chooseFile"), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(dialog, "filePath").text(), "/home/anna/Foto/Mare.JPG");
        PressOk(dialog);
    }));
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().first().title, "File da collegare");
    EXPECT_TRUE(prompter.openRequests().first().filter.startsWith("Tutti i file"))
        << prompter.openRequests().first().filter.toStdString();
    EXPECT_EQ(link.Data(), chosen + "|2|1280|500|0") << "the width held to its range";
}

TEST_F(LinkEditorDialogTest, AFileWhosePathHoldsABarIsRefusedAtOk)
{
    // A file name may hold a bar on Linux, and the path comes from a dialog and not from typing,
    // so the check falls to Ok. Stored as it is, the bar would split the path into two fields.
    prompter.scriptOpenFiles({QStringLiteral("/home/anna/a|b.pdf")});
    Link link;
    ASSERT_FALSE(Edit(link, [this](QDialog &dialog) {
        ChooseKind(dialog, Link::File);
        QTest::mouseClick(&Child<QPushButton>(dialog, "chooseFile"), Qt::LeftButton);
        PressOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        // The message names the file first, then two carriage returns, then the reason.
        EXPECT_EQ(Messages(), QStringList{"/home/anna/a|b.pdf\r\r" + GetResText(1161)});
        QTest::mouseClick(&Child<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    }));
    EXPECT_EQ(link.Action(), Link::None);
}

TEST_F(LinkEditorDialogTest, ABarCannotBeTypedOrPastedWhereItWouldSplitTheData)
{
    Link link;
    ASSERT_TRUE(Edit(link, [this](QDialog &dialog) {
        ChooseKind(dialog, Link::AddToFav);
        auto &address = Child<QLineEdit>(dialog, "favUrl");
        auto &title = Child<QLineEdit>(dialog, "favTitle");
        QTest::keyClicks(&address, "esempio.it|x?");
        Type(title, "");
        // Taking the bar out leaves the blanks on both its sides, so the title ends up with two
        // spaces in a row.
        Paste(title, "Saldi | Offerte");
        QCoreApplication::processEvents(); // the message comes once the edit is over
        EXPECT_EQ(address.text(), "http://esempio.itx?");
        EXPECT_EQ(title.text(), "Saldi  Offerte");
        EXPECT_EQ(Messages(), QStringList({GetResText(1160), GetResText(1160)}));
        // Where the whole Data is the one value, "|" is an ordinary character.
        ChooseKind(dialog, Link::Alert);
        Paste(Child<QLineEdit>(dialog, "alert"), "Sì | No \u2713");
        QCoreApplication::processEvents();
        EXPECT_EQ(Child<QLineEdit>(dialog, "alert").text(), "Sì | No ") << "only what the code page lacks is left out";
        // Ok checks and stores the kind on show, so the test must come back to the favourite
        // before pressing it; otherwise the alert would be stored.
        ChooseKind(dialog, Link::AddToFav);
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Data(), "http://esempio.itx?|Saldi  Offerte");
}

TEST_F(LinkEditorDialogTest, EnterInTheDescriptionMakesANewLine)
{
    Link link;
    link.setDescription(QStringLiteral("Prima riga"));
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        auto &tabs = Child<QTabWidget>(dialog, "tabs");
        ASSERT_EQ(tabs.count(), 2);
        EXPECT_EQ(tabs.tabText(1), "Opzioni");
        tabs.setCurrentIndex(1);
        auto &description = Child<QPlainTextEdit>(dialog, "description");
        description.setFocus();
        // The cursor has to be at the end, or the new line would be put in front of "Prima riga".
        description.moveCursor(QTextCursor::End);
        QTest::keyClick(&description, Qt::Key_Return);
        QTest::keyClicks(&description, "Seconda <riga>");
        EXPECT_TRUE(dialog.isVisible()) << "Enter did not press Ok";
        // The list shows the size one higher than the link stores it: "3" here is TextSize 2 after
        // Ok.
        EXPECT_EQ(Child<QComboBox>(dialog, "textSize").currentText(), "3");
        SaveDialogScreenshot(dialog, "link-editor-options.png");
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Description(), "Prima riga\r\nSeconda riga") << "< and > are refused";
    EXPECT_EQ(link.TextSize(), 2);
    EXPECT_TRUE(link.DoFade());
    EXPECT_EQ(link.BackgColor(), 0xE1FFFFu);
}

TEST_F(LinkEditorDialogTest, AColourButtonOpensThePickerBelowIt)
{
    Link link;
    ASSERT_FALSE(Edit(link, [this](QDialog &dialog) {
        // Queued before the click, because the picker runs inside it. With nothing chosen, the
        // button must keep its colour 0.
        prompter.scriptDialog([](QDialog &) {}); // the picker, closed without a choice
        QTest::mouseClick(&Child<ColorButton>(dialog, "textColour"), Qt::LeftButton);
        EXPECT_EQ(Child<ColorButton>(dialog, "textColour").BackColor(), 0u);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(prompter.dialogsShown(), QStringList({"LinkEditorDialog", "ColorPickerWindow"}));
}

TEST_F(LinkEditorDialogTest, StoredValuesOutOfRangeOpenAsDefaults)
{
    // Actions run from 1 to 10, so 42 opens on the first kind, and size 9 opens as "3". Ok then
    // writes these replacements into the link, as None and 2.
    Link link = Made(42, "x");
    link.setTextSize(9);
    ASSERT_TRUE(Edit(link, [](QDialog &dialog) {
        EXPECT_TRUE(PanelShown(dialog, Link::None));
        EXPECT_EQ(Child<QComboBox>(dialog, "textSize").currentText(), "3");
        PressOk(dialog);
    }));
    EXPECT_EQ(link.Action(), Link::None);
    EXPECT_EQ(link.TextSize(), 2);
}

TEST_F(LinkEditorDialogTest, TheSlideShowListOffersThePagesWithAFullScreenShow)
{
    placeOn<SlideShowObject>(site.Pages().Item("pg002"), "6_01", 0).setEnableFullScreen(true);
    Link empty;
    ASSERT_TRUE(Edit(empty, [this](QDialog &dialog) {
        ChooseKind(dialog, Link::SlideShow);
        auto &shows = Child<QComboBox>(dialog, "slideShows");
        ASSERT_EQ(shows.count(), 1);
        EXPECT_EQ(shows.itemText(0), "Sedie");
        // Nothing is chosen for the user even when one show is on offer, so the first Ok is
        // refused. After the choice the data is the page's key, pg002, and not the title shown in
        // the list.
        EXPECT_EQ(shows.currentIndex(), -1);
        PressOk(dialog);
        EXPECT_EQ(Messages(), QStringList{GetResText(1116)});
        shows.setCurrentIndex(0);
        PressOk(dialog);
    }));
    EXPECT_EQ(empty.Data(), "pg002");
}

TEST_F(LinkEditorDialogTest, F1OpensTheLinkEditorsHelp)
{
    Link link;
    ASSERT_FALSE(Edit(link, [](QDialog &dialog) {
        ChooseKind(dialog, Link::Email);
        // The dialog must really be on screen and modal here, as the check below compares native
        // windows, which a widget lacks until it has been created as one.
        ShowModally(dialog);
        QTest::keyClick(&Child<QLineEdit>(dialog, "email"), Qt::Key_F1);
        ASSERT_NE(OpenHelpWindow(), nullptr);
        EXPECT_EQ(OpenHelpWindow()->windowHandle()->transientParent(), dialog.windowHandle())
            << "over the modal dialog, where it can be read";
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    // Help is still open after the dialog was cancelled, so closing its transient parent must not
    // take it along. The address is compared by its ending, since the folder before it depends on
    // the installation.
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(OpenHelpWindow()->source().toString().endsWith("/1500.html"))
        << OpenHelpWindow()->source().toString().toStdString();
}

} // namespace
