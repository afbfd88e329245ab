/*
 * Drives the wizard's main form with real clicks and key strokes and checks what the panels, the
 * open document and the prompts come to. Each test builds a Lumbra, which loads and shows a frame
 * with the form in it, while the fixture's ScriptedPrompter supplies the answers and records the
 * messages. Answers and file names must be scripted before the click that asks for them. The
 * project files lie in the fixture's folder, and a document is checked through the panels or by
 * loading its file into another Site. The last two tests look at the program while a Test build is
 * running, from timers that fire inside the click that started it.
 */
#include "WizardWindow.h"

#include "AppFolders.h"
#include "BuildTestSite.h"
#include "CommonDialogs.h"
#include "CustomModelDesign.h"
#include "CustomModelPanel.h"
#include "ErrorWords.h"
#include "FrameWindow.h"
#include "HelpWindow.h"
#include "MeasuringLimitsScope.h"
#include "MemoryCredentialStore.h"
#include "MenuTypePanel.h"
#include "ProcessReads.h"
#include "ProgressWindow.h"
#include "ProjectPanel.h"
#include "QStringPrinter.h"
#include "NumberBar.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "SiteSettingsPanel.h"
#include "StyleModelPanel.h"
#include "TestEnvironment.h"
#include "TextObject.h"
#include "TestPictures.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

namespace {

using P = PanelNumber;
using Answer = Prompter::Answer;
using Choice = ProjectOpening::Choice;

// The real main form in a real frame, over the program's own models.
class Lumbra
{
public:
    Lumbra()
        : form(new WizardWindow(frame, {}))
    {
        // The frame is loaded before the form, and both before anything is shown, so the first
        // panel appears complete.
        frame.Load();
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->show();
        // QApplication::focusWidget() is null while no window of the program is active. Tests that
        // check the focus would fail at random without this wait.
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame, 60000)); // a minute: only a hang
    }
    // Help windows are reached through free functions, not through the frame, so they are closed
    // here and none is left open for the next test.
    ~Lumbra() { ShowHelp(CloseAllHelp); }

    // This goes through the button, so the panel may refuse the step. A refusal shows as an
    // unchanged current(), which is why tests that depend on a step assert the panel afterwards.
    void next() { QTest::mouseClick(&frame.button(FrameWindow::Button::Next), Qt::LeftButton); }
    void back() { QTest::mouseClick(&frame.button(FrameWindow::Button::Back), Qt::LeftButton); }
    P current() const { return form->wizard().CurrentPanel(); }
    // Null while no document is open, for instance after a failed load or after the project was
    // given up. A pointer kept from earlier must not be used past such a step.
    Site *site() const { return form->wizard().site(); }
    bool modified() const { return form->wizard().ProjectModified(); }

    ProjectPanel &project() const { return form->projectPanel(); }
    // panelWidget() is asked by number and the cast is unchecked, so the number and the class in
    // these accessors must be kept in step by hand.
    SiteSettingsPanel &settings() const { return static_cast<SiteSettingsPanel &>(form->panelWidget(P::SiteSettings)); }
    MenuTypePanel &menuType() const { return static_cast<MenuTypePanel &>(form->panelWidget(P::MenuType)); }
    StyleModelPanel &models() const { return static_cast<StyleModelPanel &>(form->panelWidget(P::StyleModel)); }
    CustomModelPanel &custom() const { return static_cast<CustomModelPanel &>(form->panelWidget(P::CustomModel)); }

    // Opens a project file from the project panel.
    void open(const QString &path)
    {
        // Must be called while the project panel is current, because next() acts on whatever panel
        // is shown. The load happens inside next(); if it fails, the wizard stays on the project
        // panel.
        project().setChoice(Choice::ExistingProject);
        project().setProjectPath(path);
        next();
    }
    // Selects a model entry of the shown tree as the user would.
    void choose(const QString &fullPath)
    {
        // The tree follows the document's menu type, so a site must be open and its menu type
        // already settled. With menu type 1 the entry is looked for in tree(1).
        QTreeWidget &tree = models().tree(site()->MenuType());
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if (StyleModelPanel::FullPath(**it) == fullPath) {
                // scrollToItem() also opens collapsed parents. Without it the item's rectangle
                // could be empty or outside the viewport, and the click would miss the entry.
                tree.scrollToItem(*it);
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(*it).center());
                return;
            }
        }
        // Reached when the loop has found no entry. The failure does not stop the test, so later
        // checks may fail as a consequence of this one.
        ADD_FAILURE() << "no model " << fullPath.toStdString();
    }
    // Clicks a radio button or a check box on its mark and caption, the
    // only part of it that takes a click.
    static void tick(QAbstractButton &button)
    {
        // The click rectangle depends on the caption as well as on the widget's state. initFrom()
        // does not copy the text, so it is set separately before the style is asked.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        const QStyle::SubElement clickable =
            qobject_cast<QRadioButton *>(&button) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.style()->subElementRect(clickable, &option, &button).center());
    }
    // The picture is for looking at. The result of save() is not checked, so a folder that cannot
    // be written does not fail the test.
    void shoot(const QString &name)
    {
        frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-") + name + QStringLiteral(".png"));
    }

    // Declared before form, and so constructed before it: the initializer hands this frame to the
    // new WizardWindow. Swapping the two members would pass a frame that does not exist yet.
    FrameWindow frame;
    WizardWindow *form;
};

// Gives each test a folder for its files and a prompter of its own. Lumbra is left to the tests,
// because some of them must write project files or change the keyring before the program starts,
// and one starts it twice.
class WizardPanelsTest : public ::testing::Test
{
protected:
    // Lists the messages in the order they were shown, so comparing the whole list also proves
    // that no further message came.
    QStringList texts() const
    {
        QStringList shown;
        for (const Prompter::Message &message : prompter.shown())
            shown.append(message.text);
        return shown;
    }
    QString savedProject(const QString &name, const QString &title)
    {
        Site site;
        site.setTitle(title);
        const QString path = folder.file(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(site.Save(path).saved);
        return path;
    }

    TestFolder folder;
    ScriptedPrompter prompter;
    // Must come after prompter, which it refers to. Members are destroyed in reverse, so the scope
    // ends while the prompter still exists.
    PrompterScope prompterScope{prompter};
};

// Walks a new project from the welcome panel to the custom model's designer, checking the defaults
// on the way. A project that was never saved counts as modified from the start, so Save is enabled
// before anything is typed.
TEST_F(WizardPanelsTest, ANewProjectShowsTheDefaultsAndIsModified)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.shoot(QStringLiteral("1-project"));
    lumbra.next();
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    ASSERT_NE(lumbra.site(), nullptr);
    EXPECT_TRUE(lumbra.modified());
    EXPECT_EQ(lumbra.frame.button(FrameWindow::Button::Save).State(), QxButton::NormalState);
    EXPECT_EQ(lumbra.settings().fields(), SiteSettingsFields{});
    EXPECT_EQ(QApplication::focusWidget(), &lumbra.settings().titleBox());

    // The boxes filter while typing: the title drops the angle brackets, so "Il mio <sito>"
    // becomes "Il mio sito", and the address drops its space.
    QTest::keyClicks(&lumbra.settings().titleBox(), QStringLiteral("Il mio <sito>"));
    QTest::keyClicks(&lumbra.settings().authorBox(), QStringLiteral("Anna Rossi"));
    QTest::keyClicks(&lumbra.settings().emailBox(), QStringLiteral("anna @rossi.it"));
    QTest::keyClicks(&lumbra.settings().descriptionBox(), QStringLiteral("Il sito della famiglia Rossi"));
    EXPECT_EQ(lumbra.settings().titleBox().text(), QStringLiteral("Il mio sito"));
    EXPECT_EQ(lumbra.settings().emailBox().text(), QStringLiteral("anna@rossi.it"));
    lumbra.shoot(QStringLiteral("2-settings"));

    lumbra.next();
    ASSERT_EQ(lumbra.current(), P::MenuType);
    // The typed title is looked for in the document after Next has left the settings panel.
    EXPECT_EQ(lumbra.site()->Title(), QStringLiteral("Il mio sito"));
    EXPECT_TRUE(lumbra.menuType().option(0).isChecked());
    EXPECT_FALSE(lumbra.menuType().subMenuBox().isChecked());
    lumbra.shoot(QStringLiteral("3-menu-type"));

    lumbra.next();
    ASSERT_EQ(lumbra.current(), P::StyleModel);
    QTreeWidget &tree = lumbra.models().tree(0);
    EXPECT_EQ(StyleModelPanel::FullPath(*tree.currentItem()), QStringLiteral("Moderni\\Essenziale"));
    EXPECT_EQ(lumbra.site()->ModelColor(), QStringLiteral("#2E6DA4"));
    EXPECT_FALSE(lumbra.models().preview().pixmap().isNull());
    lumbra.shoot(QStringLiteral("4-models"));

    // Text 3024 is the caption of the custom model's entry. With it chosen, Next leads to the
    // designer; with one of the program's models it goes on to the page map.
    lumbra.choose(GetResText(3024));
    lumbra.next();
    ASSERT_EQ(lumbra.current(), P::CustomModel);
    // The sketch takes pixels, while the point is given in twips, hence the conversion.
    lumbra.custom().SketchMouseMove(TwipsToPixel(QPoint(2000, 2000)));
    lumbra.shoot(QStringLiteral("14-custom-model"));
    EXPECT_TRUE(prompter.shown().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
}

// The document is written directly through Site, with values that differ from a new project's, so
// a panel that merely kept its defaults would be caught.
TEST_F(WizardPanelsTest, AnOpenedProjectFillsThePanelsAndIsNotModified)
{
    Site saved;
    saved.setTitle(QStringLiteral("Aperto"));
    saved.setAuthorEmail(QStringLiteral("a@b.it"));
    saved.setMenuType(1);
    saved.MenuSub().setEnabled(true);
    saved.setModelPath(QStringLiteral("Moderni\\Carta"));
    saved.setModelColor(QStringLiteral("#8A6D1E"));
    const QString path = folder.file(QStringLiteral("aperto.vkd"));
    ASSERT_TRUE(saved.Save(path).saved);

    Lumbra lumbra;
    lumbra.next();
    lumbra.open(path);
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    EXPECT_FALSE(lumbra.modified());
    EXPECT_EQ(lumbra.frame.button(FrameWindow::Button::Save).State(), QxButton::DisabledState);
    EXPECT_EQ(lumbra.settings().titleBox().text(), QStringLiteral("Aperto"));
    EXPECT_EQ(lumbra.settings().emailBox().text(), QStringLiteral("a@b.it"));
    // The menu type panel has not been shown yet. Loading fills the panels at once, not as each
    // one is reached.
    EXPECT_TRUE(lumbra.menuType().option(1).isChecked());
    EXPECT_TRUE(lumbra.menuType().subMenuBox().isChecked());
    lumbra.next();
    lumbra.next();
    ASSERT_EQ(lumbra.current(), P::StyleModel);
    // Menu type 1 was saved, so the second tree is the visible one and holds the current entry.
    EXPECT_TRUE(lumbra.models().tree(1).isVisible());
    EXPECT_EQ(StyleModelPanel::FullPath(*lumbra.models().tree(1).currentItem()), QStringLiteral("Moderni\\Carta"));
    // The document stores the colour itself and the panel shows its place among the model's
    // swatches: for Carta, #8A6D1E is index 1, and #B8442E, used in a later test, is index 2.
    EXPECT_EQ(lumbra.models().ModelColorIndex(), 1);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A good project is opened first, so that there is something on the panels that a failed load
// could disturb.
TEST_F(WizardPanelsTest, AProjectThatCannotBeLoadedLeavesThePanelsAsTheyWere)
{
    const QString good = savedProject(QStringLiteral("buono.vkd"), QStringLiteral("Buono"));
    const QString broken = folder.write(QStringLiteral("rotto.vkd"), "not a project");
    Lumbra lumbra;
    lumbra.next();
    lumbra.open(good);
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    lumbra.back();
    ASSERT_EQ(lumbra.current(), P::Project);

    prompter.scriptOpenFiles({broken});
    QTest::mouseClick(&lumbra.project().chooseButton(), Qt::LeftButton);
    EXPECT_EQ(lumbra.project().pathBox().text(), broken);
    EXPECT_TRUE(prompter.shown().isEmpty()) << "an unmodified project goes without a question";
    lumbra.next();
    // The failed load keeps the wizard on the project panel and leaves no document open, while the
    // panels still show the title of the earlier one. Code that reads the panels must therefore
    // not take them as proof that a site exists.
    EXPECT_EQ(lumbra.current(), P::Project);
    EXPECT_EQ(texts(), QStringList{broken + QStringLiteral("\r\r") + GetResText(2)});
    EXPECT_EQ(lumbra.site(), nullptr);
    EXPECT_EQ(lumbra.settings().titleBox().text(), QStringLiteral("Buono")) << "the panels keep what they showed";
    EXPECT_EQ(lumbra.frame.sectionButton(Section::General).State(), QxButton::DisabledState);
    EXPECT_EQ(lumbra.frame.button(FrameWindow::Button::Save).State(), QxButton::DisabledState);

    // The path is still chosen, so Next tries the same file again and reports it a second time.
    // Reading the file back shows that neither attempt wrote to it.
    lumbra.next();
    EXPECT_EQ(texts().size(), 2) << "the file is tried again, never saved over";
    EXPECT_EQ(folder.read(QStringLiteral("rotto.vkd")), QByteArray("not a project"));
}

// The icon's chooser, like every other, opens where the project lies.
TEST_F(WizardPanelsTest, ChoosersOpenInTheFolderOfTheProject)
{
    // The chooser folders outlive a single test, so whatever earlier tests left is cleared first.
    // The last line clears the folder again for the tests that follow.
    SetChooserFolder(QString());
    ForgetLastFolders();
    const QString project = savedProject(QStringLiteral("sito.vkd"), QStringLiteral("Sito"));
    Lumbra lumbra;
    lumbra.next();
    QTest::mouseClick(&lumbra.project().chooseButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().constLast().folder, QDir::homePath()) << "no project yet";

    // Opening the project moves the choosers' folder: the first request started in the home
    // folder, this second one starts in the project's own.
    lumbra.open(project);
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    QTest::mouseClick(&lumbra.settings().iconButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.openRequests().size(), 2);
    EXPECT_EQ(prompter.openRequests().constLast().folder, folder.path());
    SetChooserFolder(QString());
}

// "Salva password" ticked on a desktop without a keyring: the user hears of
// it once in a run, not at every load and save.
TEST_F(WizardPanelsTest, AMissingKeyringIsToldOnceWhateverIsLoadedAndSaved)
{
    // The store must exist before the scope that installs it. It is available while the project is
    // saved and is switched off before the program starts, so the file says that a password is
    // kept, but the password cannot be fetched.
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope(keyring);
    QString path;
    {
        Site site;
        site.setFTPAddress(QStringLiteral("ftp.example.com"));
        site.setFTPLogin(QStringLiteral("anna"));
        site.setFTPPassword(QStringLiteral("segreta"));
        site.setFTPSavePassword(true);
        path = folder.file(QStringLiteral("ftp.vkd"));
        ASSERT_TRUE(site.Save(path).saved);
    }
    keyring.setAvailable(false);
    Lumbra lumbra;
    lumbra.next();
    lumbra.open(path);
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    // Each round types something, so that Save has a change to write. The cleared modified flag
    // shows that the save went through although the keyring is missing.
    for (const QString &more : {QStringLiteral(" uno"), QStringLiteral(" due")}) {
        QTest::keyClicks(&lumbra.settings().titleBox(), more);
        QTest::mouseClick(&lumbra.frame.button(FrameWindow::Button::Save), Qt::LeftButton);
        EXPECT_FALSE(lumbra.modified());
    }
    // One load and two saves lead to a single message in all.
    EXPECT_EQ(texts(), QStringList{GetResText(2022)});
}

TEST_F(WizardPanelsTest, TheOtherChoiceAsksBeforeTheDocumentGoes)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.next();
    // Kept to prove by address that Cancel leaves the very same document open, not a fresh one
    // with equal contents.
    Site *site = lumbra.site();
    lumbra.back();
    // The answers are used in order: the first click on the other choice gets Cancel, the second
    // gets Ok. The same question, text 2013, is therefore recorded twice.
    prompter.script({Answer::Cancel, Answer::Ok});
    QTest::mouseClick(&lumbra.project().option(Choice::ExistingProject), Qt::LeftButton);
    EXPECT_TRUE(lumbra.project().option(Choice::NewProject).isChecked()) << "Cancel puts the choice back";
    EXPECT_EQ(lumbra.site(), site);
    QTest::mouseClick(&lumbra.project().option(Choice::ExistingProject), Qt::LeftButton);
    EXPECT_TRUE(lumbra.project().option(Choice::ExistingProject).isChecked());
    EXPECT_EQ(lumbra.site(), nullptr);
    EXPECT_EQ(texts(), (QStringList{GetResText(2013), GetResText(2013)}));

    // An existing project is now chosen but no file is named, so Next stays on the panel and says
    // so with text 2002.
    lumbra.next();
    EXPECT_EQ(lumbra.current(), P::Project);
    EXPECT_EQ(texts().last(), GetResText(2002));
}

TEST_F(WizardPanelsTest, ChoosingAnotherFileAsksToSaveTheChangedProject)
{
    const QString first = savedProject(QStringLiteral("primo.vkd"), QStringLiteral("Primo"));
    const QString second = savedProject(QStringLiteral("secondo.vkd"), QStringLiteral("Secondo"));
    Lumbra lumbra;
    lumbra.next();
    lumbra.open(first);
    // Makes the first project modified; without a change the chooser would not ask about saving.
    QTest::keyClicks(&lumbra.settings().titleBox(), QStringLiteral(" bis"));
    lumbra.back();
    prompter.scriptOpenFiles({second});
    prompter.script({Answer::Yes});
    QTest::mouseClick(&lumbra.project().chooseButton(), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{GetResText(2012)});
    // The first file is read into a separate Site, so the check sees what was written to disk.
    // Answering Yes must save to the first project's file, although another file has just been
    // chosen.
    Site check;
    ASSERT_TRUE(check.Load(first));
    EXPECT_EQ(check.Title(), QStringLiteral("Primo bis"));
    lumbra.next();
    EXPECT_EQ(lumbra.settings().titleBox().text(), QStringLiteral("Secondo"));
}

TEST_F(WizardPanelsTest, SiteSettingsRefuseABadAddressAndTakeTheIcon)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.next();
    SiteSettingsPanel &settings = lumbra.settings();
    // An address whose domain has no dot is accepted while typing and refused by Next, which shows
    // a warning and puts the focus back into the box.
    QTest::keyClicks(&settings.emailBox(), QStringLiteral("anna@rossi"));
    lumbra.next();
    EXPECT_EQ(lumbra.current(), P::SiteSettings);
    EXPECT_EQ(texts(), QStringList{GetResText(1005)});
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), &settings.emailBox());

    const QString icon = folder.write(QStringLiteral("sito.ico"), TestPictures::encoded(TestPictures::photo(16, 16), "ico"));
    prompter.scriptOpenFiles({icon});
    QTest::mouseClick(&settings.iconButton(), Qt::LeftButton);
    EXPECT_EQ(settings.iconBox().text(), icon);
    EXPECT_EQ(prompter.openRequests().first().title, GetResText(3038));
    // One Backspace empties the whole path; it does not take off a single character.
    settings.iconBox().setFocus();
    QTest::keyClick(&settings.iconBox(), Qt::Key_Backspace);
    EXPECT_TRUE(settings.iconBox().text().isEmpty());

    // The refused text is still in the box, so adding ".it" to "anna@rossi" completes the address
    // and Next goes through.
    QTest::keyClicks(&settings.emailBox(), QStringLiteral(".it"));
    lumbra.next();
    EXPECT_EQ(lumbra.current(), P::MenuType);
    EXPECT_EQ(lumbra.site()->AuthorEmail(), QStringLiteral("anna@rossi.it"));
}

// A proper icon is taken first, so that each refusal can be checked to leave it in place. The huge
// files are sparse: a short head is written and the rest is length alone.
TEST_F(WizardPanelsTest, AnIconOfGigabytesIsRefusedFromItsHeaderAndTheIconStays)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.next();
    SiteSettingsPanel &settings = lumbra.settings();
    const QString icon = folder.write(QStringLiteral("sito.ico"), TestPictures::encoded(TestPictures::photo(16, 16), "ico"));
    prompter.scriptOpenFiles({icon});
    QTest::mouseClick(&settings.iconButton(), Qt::LeftButton);
    std::vector<TestPictures::HugeFile> huge = TestPictures::hugeFiles();
    huge.push_back(TestPictures::paddedPicture("a 10 x 10 icon, then zeros", "ico", "riempita.ico"));
    // Inside this loop icon names a picture, hiding the path declared above. The check at the end
    // of the test means the path.
    for (TestPictures::HugeFile &icon : TestPictures::iconsPointingIntoZeros())
        huge.push_back(std::move(icon));
    for (const TestPictures::HugeFile &file : huge) {
        SCOPED_TRACE(file.what);
        const QString path = TestPictures::sparseFile(folder.file(QString::fromLatin1(file.name)), file.head);
        ASSERT_FALSE(path.isEmpty());
        // Drops the message of the previous file, so that texts() holds just this one's.
        prompter.clear();
        // Counting starts after the sparse file has been made, so the limit applies to choosing
        // the file alone. A loader that read the whole file before judging it would exceed the
        // limit.
        const ReadCounter choosing;
        prompter.scriptOpenFiles({path});
        QTest::keyClick(&settings.iconButton(), Qt::Key_Space);
        EXPECT_LT(choosing.bytesRead(), TestPictures::mostReadJudging(file));
        EXPECT_EQ(texts(), QStringList{ErrorWords::PictureNotLoaded(path, file.error)});
        EXPECT_EQ(settings.iconBox().text(), icon);
    }
}

TEST_F(WizardPanelsTest, SaveThenOpenGivesTheSamePanels)
{
    // The name has no extension on purpose: saving adds ".vkd", which the checks below expect in
    // the path box and use to open the file.
    const QString path = folder.file(QStringLiteral("giro"));
    SiteSettingsFields typed;
    CustomModelDesign::AreaValues top;
    {
        // The first program ends with this block. What is to be compared later is copied into
        // typed and top, because the panels are gone by then.
        Lumbra lumbra;
        lumbra.next();
        lumbra.next();
        SiteSettingsPanel &settings = lumbra.settings();
        QTest::keyClicks(&settings.titleBox(), QStringLiteral("Giro completo"));
        QTest::keyClicks(&settings.authorBox(), QStringLiteral("Bruno"));
        QTest::keyClicks(&settings.emailBox(), QStringLiteral("bruno@example.it"));
        QTest::keyClicks(&settings.descriptionBox(), QStringLiteral("Descrizione, con virgole"));
        QTest::keyClicks(&settings.keywordsBox(), QStringLiteral("uno, due"));
        QTest::keyClicks(&settings.noteBox(), QStringLiteral("© 2024"));
        prompter.scriptOpenFiles(
            {folder.write(QStringLiteral("icona.ico"), TestPictures::encoded(TestPictures::photo(16, 16), "ico"))});
        QTest::mouseClick(&settings.iconButton(), Qt::LeftButton);
        typed = settings.fields();
        EXPECT_FALSE(typed.icon.isEmpty());
        lumbra.next();
        // Ticked before the model panel is reached, so choose() looks in tree(1) from here on.
        Lumbra::tick(lumbra.menuType().option(1));
        Lumbra::tick(lumbra.menuType().subMenuBox());
        lumbra.next();
        lumbra.choose(GetResText(3024));
        lumbra.next();
        ASSERT_EQ(lumbra.current(), P::CustomModel);
        // The custom design is changed first and then another model is chosen. The saved file must
        // keep the design, 1024 wide and 120 high, although the model path no longer points to it.
        lumbra.custom().widthBar().setValue(1024);
        lumbra.custom().heightBar().setValue(120);
        top = lumbra.custom().controlValues();
        lumbra.back();
        lumbra.choose(QStringLiteral("Moderni\\Carta"));
        QTest::mouseClick(&lumbra.models().swatch(2), Qt::LeftButton);
        lumbra.next();
        ASSERT_EQ(lumbra.current(), P::PageMap);

        prompter.scriptSaveFile(path);
        QTest::mouseClick(&lumbra.frame.button(FrameWindow::Button::Save), Qt::LeftButton);
        EXPECT_FALSE(lumbra.modified());
        EXPECT_EQ(lumbra.project().pathBox().text(), path + QStringLiteral(".vkd"));
        EXPECT_EQ(prompter.saveRequests().first().defaultName, QStringLiteral("Giro completo"));
    }

    Lumbra lumbra;
    lumbra.next();
    lumbra.open(path + QStringLiteral(".vkd"));
    ASSERT_EQ(lumbra.current(), P::SiteSettings);
    EXPECT_EQ(lumbra.settings().fields(), typed);
    EXPECT_TRUE(lumbra.menuType().option(1).isChecked());
    EXPECT_TRUE(lumbra.menuType().subMenuBox().isChecked());
    EXPECT_EQ(lumbra.site()->ModelPath(), QStringLiteral("Moderni\\Carta"));
    EXPECT_EQ(lumbra.site()->ModelColor(), QStringLiteral("#B8442E"));
    // Loaded over default values, so a width or height missing from the file would not come out as
    // 1024 and 120.
    const CustomModelDesign::AreaValues loaded =
        CustomModelDesign::Load(lumbra.site()->Custom(), CustomArea::Top, CustomModelDesign::AreaValues{});
    EXPECT_EQ(loaded.width, 1024);
    EXPECT_EQ(loaded.height, 120);
    EXPECT_EQ(loaded.font.name, top.font.name);
    lumbra.next();
    lumbra.next();
    EXPECT_EQ(StyleModelPanel::FullPath(*lumbra.models().tree(1).currentItem()), QStringLiteral("Moderni\\Carta"));
    EXPECT_EQ(lumbra.models().ModelColorIndex(), 2);
    EXPECT_FALSE(lumbra.modified());
    EXPECT_TRUE(prompter.shown().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(WizardPanelsTest, ClosingWithChangesAsksAndCancelKeepsTheProgram)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.next();
    // A new project has unsaved changes at once, so closing asks. Cancel makes close() return
    // false and leaves both the window and the document.
    prompter.script({Answer::Cancel});
    EXPECT_FALSE(lumbra.frame.close());
    EXPECT_TRUE(lumbra.frame.isVisible());
    EXPECT_NE(lumbra.site(), nullptr);
    EXPECT_EQ(texts(), QStringList{GetResText(2006)});
}

TEST_F(WizardPanelsTest, ABuildLetsItsProgressWindowDrawAndTheProgramCloseOnlyAfterIt)
{
    Lumbra lumbra;
    lumbra.next();
    lumbra.next(); // a new project
    ASSERT_NE(lumbra.site(), nullptr);
    RecordingOpener opener;
    OpenerScope openerScope(opener);
    // Both flags start at the value that fails the test, so a callback that never runs cannot pass
    // unnoticed.
    bool drawnDuringBuild = false;
    bool closedDuringBuild = true;
    const auto duringBuild = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<ProgressWindow *>(widget);
            // A visible window need not be on the screen yet; isExposed() tells that the window
            // system has given it an area to draw in.
            if (progress && progress->isVisible() && progress->windowHandle()->isExposed()) {
                drawnDuringBuild = lumbra.site()->BuildTest() && !progress->message().isEmpty();
                // Beside the test program, to be looked at.
                const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
                QDir().mkpath(folder);
                progress->grab().save(folder + QStringLiteral("/progress-during-a-build.png"));
            }
        }
        // Tried while the build is on the stack. The frame must refuse, and without a question, as
        // the checks after the click confirm.
        closedDuringBuild = lumbra.frame.close();
    };
    // Runs at the second moment the program lets its event loop through: the
    // window has been shown at the first.
    QTimer::singleShot(0, [&] { QTimer::singleShot(0, duringBuild); });
    QTest::mouseClick(&lumbra.frame.button(FrameWindow::Button::Test), Qt::LeftButton);
    EXPECT_TRUE(drawnDuringBuild);
    EXPECT_FALSE(closedDuringBuild);
    EXPECT_TRUE(lumbra.frame.isVisible());
    EXPECT_FALSE(texts().contains(GetResText(2006)) || texts().contains(GetResText(2001)))
        << "closing asked nothing while the build ran";
    // Delivers what is still queued while the opener and the captured variables exist.
    QCoreApplication::processEvents();
}

// Counts the paintings of the widget it watches.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds one for a paint event and nothing for others. Returning false passes the event on,
        // so the watched window still draws itself.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST_F(WizardPanelsTest, WhileATextIsMeasuredTheProgressWindowDrawsAndTheTimersRun)
{
    // A typed text that the measuring process lays out for seconds, as a
    // quarter of a megabyte of sized spans takes it: here the process is
    // held back (stopped) as it gets the first text of the Test build.
    // Meanwhile the program's windows live as between the build's objects:
    // the progress window paints what it is asked to, the timers run.  The
    // process goes on once they have run a few times, and the text is
    // measured, so that the build has nothing to report.
    RenderHostScope renderHost;
    Lumbra lumbra;
    lumbra.next();
    lumbra.next(); // a new project
    ASSERT_NE(lumbra.site(), nullptr);
    auto &text = placeOn<TextObject>(lumbra.site()->PageHome(), QStringLiteral("0_01"), 0);
    text.setHTMLEnabled(true);
    text.setText(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ")
                 + QStringLiteral("<span style=\"font-size:13.5px\">x</span>").repeated(40) + QStringLiteral("\\par}"));
    RecordingOpener opener;
    OpenerScope openerScope(opener);

    // Gives the visible progress window or null. The cast on the last return is needed because the
    // lambda's returns must all have the same type.
    const auto progressWindow = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<ProgressWindow *>(widget); progress && progress->isVisible())
                return progress;
        }
        return static_cast<ProgressWindow *>(nullptr);
    };
    // Zero means that no process has been held yet. It keeps the process from being stopped a
    // second time and later tells whether the test took place at all.
    pid_t held = 0;
    bool released = false;
    int ticks = 0;
    PaintCounter painted;
    QImage shot;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ProgressWindow *progress = progressWindow();
        if (progress == nullptr || released) {
            // The build went on without the held text: the process is gone.
            ticker.stop();
            return;
        }
        // Counting begins at the first tick, when the process is already stopped, and a repaint is
        // requested then. Paintings from before the hold do not count.
        if (++ticks == 1) {
            progress->installEventFilter(&painted);
            progress->update();
        }
        // Both conditions must hold before the process goes on: five ticks, about 50 ms at the 10
        // ms interval, and at least one painting. The picture is taken before SIGCONT, while the
        // text is still waiting.
        if (ticks >= 5 && painted.paints > 0) {
            progress->removeEventFilter(&painted);
            shot = progress->grab().toImage();
            released = ::kill(held, SIGCONT) == 0;
            ticker.stop();
        }
    });
    const MeasuringLimitsScope limits(MeasuringLimitsScope::small(), [&](qint64 processId) {
        // The order matters: the signal is sent only if nothing is held and the progress window is
        // visible. The ticker starts after the stop succeeded, so it never runs without a held
        // process.
        if (held == 0 && progressWindow() != nullptr && ::kill(pid_t(processId), SIGSTOP) == 0) {
            held = pid_t(processId);
            ticker.start();
        }
    });

    // The click returns when the build has ended; the ticker runs inside it, from the event loop
    // that the measuring lets through.
    QTest::mouseClick(&lumbra.frame.button(FrameWindow::Button::Test), Qt::LeftButton);
    ASSERT_NE(held, 0) << "no text was measured while the progress window showed";
    EXPECT_TRUE(released) << "the held text was given up before its window was served: " << ticks << " ticks, "
                          << painted.paints << " paintings";
    EXPECT_GE(ticks, 5);
    EXPECT_GT(painted.paints, 0);
    EXPECT_TRUE(prompter.dialogsShown().isEmpty()) << "nothing to report: " << prompter.dialogsShown().join('|').toStdString();
    EXPECT_EQ(opener.opened().size(), 1) << "the page built and opened";
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(398, 79));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    shot.save(folder + QStringLiteral("/progress-while-a-text-is-measured.png"));
}

} // namespace
