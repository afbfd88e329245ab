/*
 * Checks the intro page dialog in two layers. Parameterised tables first feed IntroPageRules
 * directly with choices, stored times, sizes and file names. The editor tests then follow the
 * dialog's own path: open() loads the fixture's page into a new editor, the test types, clicks and
 * answers choosers through a scripted prompter, and ok() validates and writes back to the page. An
 * answer must be scripted before the click that asks for it, and a change made to the page
 * directly needs another open() before the editor shows it.
 */
#include "IntroPageEditor.h"

#include "AppError.h"
#include "AppFolders.h"
#include "ColorButton.h"
#include "CommonDialogs.h"
#include "ErrorWords.h"
#include "IntroPage.h"
#include "IntroPageRules.h"
#include "NumberBar.h"
#include "PathBox.h"
#include "ProcessReads.h"
#include "SpecialEditors.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace SpecialEditors;

// ------------------------------------------------------------- the rules

struct RefusalCase
{
    const char *name;
    bool shown;
    const char *file;
    // Index 0 is the first language, whereas the texts number languages from 1, so index 1 appears
    // as "2".
    std::array<bool, 4> languages;
    std::array<const char *, 4> flags;
    int text;           // 0: accepted
    // Left empty for texts that name no language.
    const char *number; // %1 of the text
};

// Adds nothing to the base; it ties the parameter type to a suite name for the table below.
class IntroRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

// The table fixes the order of the checks: without an intro page nothing is checked, then come the
// file, gaps between the languages, a lone first language, and last the flag pictures.
TEST_P(IntroRefusal, TheFirstFailingCheckGivesItsText)
{
    const RefusalCase &c = GetParam();
    IntroPageRules::Choices choices;
    choices.shown = c.shown;
    choices.fileName = QString::fromUtf8(c.file);
    for (int language = 0; language < 4; ++language) {
        choices.languages[language] = c.languages[language];
        choices.flagFiles[language] = QString::fromUtf8(c.flags[language]);
    }
    const std::optional<QString> refusal = IntroPageRules::Refusal(choices);
    // Acceptance is an empty optional, not an empty string. In the other branch whole optionals
    // are compared, so a missing refusal fails the test instead of being dereferenced.
    if (c.text == 0)
        EXPECT_FALSE(refusal.has_value()) << refusal.value_or(QString()).toStdString();
    else
        EXPECT_EQ(refusal, std::optional<QString>(GetResText(c.text, QString::fromUtf8(c.number))));
}

constexpr std::array<const char *, 4> NoFlags{"", "", "", ""};
constexpr std::array<const char *, 4> AllFlags{"it.gif", "en.gif", "fr.gif", "de.gif"};

// A language needs the one before it, and 1127 names the absent one. With the second and fourth
// ticked both 1 and 3 are absent, and 3 is expected, so the gap below the higher language is
// reported first. Pictures go the other way: with three missing, 1129 names language 1. No
// language at all is accepted, but the first alone is refused with 1128. The lambda turns each
// name into the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Choices, IntroRefusal,
    ::testing::Values(
        RefusalCase{"NoIntroPageChecksNothing", false, "", {false, true, false, true}, NoFlags, 0, ""},
        RefusalCase{"NoFile", true, "", {false, false, false, false}, NoFlags, 1126, ""},
        RefusalCase{"NoLanguageAtAll", true, "intro.jpg", {false, false, false, false}, NoFlags, 0, ""},
        RefusalCase{"ThirdWithoutSecond", true, "intro.jpg", {true, false, true, false}, AllFlags, 1127, "2"},
        RefusalCase{"SecondAndFourthAlone", true, "intro.jpg", {false, true, false, true}, AllFlags, 1127, "3"},
        RefusalCase{"SecondAlone", true, "intro.jpg", {false, true, false, false}, AllFlags, 1127, "1"},
        RefusalCase{"OnlyTheCurrentLanguage", true, "intro.jpg", {true, false, false, false}, AllFlags, 1128, ""},
        RefusalCase{"SecondWithoutPicture", true, "intro.jpg", {true, true, false, false},
                    {"it.gif", "", "", ""}, 1129, "2"},
        RefusalCase{"FirstMissingPictureIsReported", true, "intro.jpg", {true, true, true, false},
                    {"", "", "", ""}, 1129, "1"},
        RefusalCase{"FourLanguagesWithPictures", true, "intro.swf", {true, true, true, true}, AllFlags, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// One stored number carries two settings: its sign says whether the jump is on and its magnitude
// gives the seconds. storedAgain differs from stored where the value had to be brought into range.
struct TimeCase
{
    const char *name;
    qint16 stored;
    bool enabled;
    int seconds;
    qint16 storedAgain;
};

class JumpTime : public ::testing::TestWithParam<TimeCase>
{
};

// Goes both ways, from the stored number to tick and seconds and back, so a value survives being
// opened and saved unless it was out of range.
TEST_P(JumpTime, IsShownAsATickAndSecondsAndStoredWithItsSign)
{
    const TimeCase &c = GetParam();
    const IntroPageRules::TimeJump jump = IntroPageRules::JumpFromTime(c.stored);
    EXPECT_EQ(jump, (IntroPageRules::TimeJump{c.enabled, c.seconds}));
    EXPECT_EQ(IntroPageRules::TimeFromJump(jump), c.storedAgain);
}

// Seconds are held between 1 and 600. Zero could not carry a sign, so it becomes off with 1 second
// and is stored as -1. The value -32768 is the edge of qint16: its magnitude 32768 does not fit
// that type, yet it must come out as 600 seconds, off, and be stored as -600.
INSTANTIATE_TEST_SUITE_P(Times, JumpTime,
                         ::testing::Values(TimeCase{"NewIntroPage", -5, false, 5, -5},
                                           TimeCase{"JumpOn", 12, true, 12, 12},
                                           TimeCase{"JumpOff", -12, false, 12, -12},
                                           TimeCase{"ZeroIsOffAndHeldToOne", 0, false, 1, -1},
                                           TimeCase{"TooLong", 1000, true, 600, 600},
                                           TimeCase{"TooLongOff", -32768, false, 600, -600}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both ends are covered, 1 and 1280; zero and negative sizes rise to 1, and a value inside the
// range passes unchanged.
TEST(IntroPageRulesTest, SizesAreHeldToTheBarsRange)
{
    EXPECT_EQ(IntroPageRules::ClampedSize(0), 1);
    EXPECT_EQ(IntroPageRules::ClampedSize(-7), 1);
    EXPECT_EQ(IntroPageRules::ClampedSize(320), 320);
    EXPECT_EQ(IntroPageRules::ClampedSize(2000), 1280);
}

// The last extension decides, in either case: "d.png.mov" counts as a movie, and "png" without a
// dot has no extension at all. An empty name leaves the height in use, which is why a new page has
// its height box enabled.
TEST(IntroPageRulesTest, TheHeightAppliesToEverythingButPictures)
{
    for (const char *picture : {"a.jpg", "b.PNG", "/x/c.gif", "d.jpeg"})
        EXPECT_FALSE(IntroPageRules::HeightApplies(QString::fromUtf8(picture))) << picture;
    for (const char *other : {"", "a.swf", "b.avi", "c.mpg", "png", "d.png.mov"})
        EXPECT_TRUE(IntroPageRules::HeightApplies(QString::fromUtf8(other))) << other;
}

// ------------------------------------------------------------- the editor

class IntroPageEditorTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the page and the prompter are ready when the
    // first editor opens.
    IntroPageEditorTest() { open(); }

    // Wraps the fixture's page rather than a separate one, so what GetData writes is seen through
    // page.
    EditedObject object() { return EditedObject(page); }
    // Builds a new editor from the page as it now is, as reopening the dialog would. The previous
    // editor goes without being stored, so anything entered since the last ok() is lost.
    void open()
    {
        editor = std::make_unique<IntroPageEditor>();
        Host(*editor, object());
        editor->SetData(object());
    }
    bool ok()
    {
        // A refusal ends here before GetData, which is what keeps the page untouched by refused
        // input.
        if (!editor->StorePanelData())
            return false;
        editor->GetData(object());
        return true;
    }
    // A picture file of the user's.
    QString picture(const QString &name)
    {
        const QString path = pictures.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(TestPictures::photo(40, 30).save(path));
        return path;
    }
    // Types a number into a box and leaves it.
    void typeNumber(QLineEdit &box, const QString &number)
    {
        // Selecting first makes the typed digits replace the old number instead of being added to
        // it.
        box.selectAll();
        TypeText(box, number);
        // Sending the event directly makes the box act as if it had been left, without depending
        // on the test window really having the focus.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&box, &leaving);
    }

    ScriptedPrompter prompter;
    // Declared after prompter and before editor: members are destroyed in reverse, so the editor
    // goes first, then the scope, and the prompter last.
    PrompterScope scope{prompter};
    TestFolder pictures;
    IntroPage page;
    std::unique_ptr<IntroPageEditor> editor;
};

// The stored time of a new page is -5, hence the box shows 5 with the jump unticked.
TEST_F(IntroPageEditorTest, ANewIntroPageShowsItsDefaults)
{
    EXPECT_FALSE(editor->shownBox().isChecked());
    EXPECT_FALSE(editor->timeJumpBox().isChecked());
    EXPECT_EQ(editor->timeBox().text(), "5");
    EXPECT_EQ(editor->widthBox().text(), "320");
    EXPECT_EQ(editor->heightBox().text(), "240");
    EXPECT_EQ(editor->colorButton().BackColor(), 0xFFFFFFu);
    EXPECT_TRUE(editor->loopBox().isChecked());
    EXPECT_TRUE(editor->heightBox().isEnabled()) << "no file yet";
}

TEST_F(IntroPageEditorTest, OkWithoutAnIntroPageIsAcceptedWhateverTheRest)
{
    // Default() is true when there is no intro page, so this starts from a page that has one and
    // expects OK to turn it back.
    page.setDefault(false);
    open();
    editor->shownBox().setChecked(false);
    // With the intro page ticked this state would be refused, for it has no file and the third
    // language lacks the second. Unticked, none of that is checked.
    editor->languageBox(2).setChecked(true);
    EXPECT_TRUE(ok());
    EXPECT_TRUE(page.Default());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(IntroPageEditorTest, ARefusalIsAWarningAndKeepsEverythingAsEntered)
{
    editor->shownBox().setChecked(true);
    // The second language without the first gives text 1127 with the number 1. The file name is
    // filled in so that the earlier check for a file does not answer instead.
    editor->languageBox(1).setChecked(true);
    editor->fileBox().setText(QStringLiteral("/foto/intro.jpg"));
    EXPECT_FALSE(ok());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(1127, QStringLiteral("1")));
    EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Warning);
    EXPECT_TRUE(page.Default()) << "nothing reached the model";
    EXPECT_TRUE(editor->languageBox(1).isChecked());
}

// Follows 12 seconds through the sign: stored as -12 while off, shown again as 12 after reopening,
// and stored as 12 once the jump is ticked.
TEST_F(IntroPageEditorTest, AJumpTurnedOffKeepsItsSeconds)
{
    editor->timeJumpBox().setChecked(true);
    typeNumber(editor->timeBox(), QStringLiteral("12"));
    editor->timeJumpBox().setChecked(false);
    ASSERT_TRUE(ok());
    EXPECT_EQ(page.Time(), -12);
    open();
    EXPECT_EQ(editor->timeBox().text(), "12");
    EXPECT_FALSE(editor->timeJumpBox().isChecked());
    editor->timeJumpBox().setChecked(true);
    ASSERT_TRUE(ok());
    EXPECT_EQ(page.Time(), 12);
}

TEST_F(IntroPageEditorTest, ATooLargeWidthIsHeldTo1280WhenTheBoxIsLeft)
{
    typeNumber(editor->widthBox(), QStringLiteral("2000"));
    // The bar and the box must agree after the correction, since both show the same width.
    EXPECT_EQ(editor->widthBar().value(), 1280);
    EXPECT_EQ(editor->widthBox().text(), "1280");
}

TEST_F(IntroPageEditorTest, ANumberStillBeingTypedIsStoredAsIfTheBoxWereLeft)
{
    for (QLineEdit *box : {&editor->heightBox(), &editor->timeBox()}) {
        // Unlike typeNumber this sends no focus event, so the numbers are still uncorrected when
        // OK comes. Storing has to hold them itself: 5000 becomes 1280 for the height and 600 for
        // the time, which is -600 because the jump is off.
        box->selectAll();
        TypeText(*box, QStringLiteral("5000"));
    }
    ASSERT_TRUE(ok());
    EXPECT_EQ(page.Height(), 1280);
    EXPECT_EQ(page.Time(), -600);
}

TEST_F(IntroPageEditorTest, StoredValuesOutOfRangeAreHeldOnLoad)
{
    page.setWidth(0);
    page.setHeight(4000);
    page.setTime(0);
    open();
    EXPECT_EQ(editor->widthBox().text(), "1");
    EXPECT_EQ(editor->heightBox().text(), "1280");
    EXPECT_EQ(editor->timeBox().text(), "1");
    // The corrected values are what gets stored even if nothing was touched: 0 returns as width 1,
    // 4000 as height 1280 and time 0 as -1.
    ASSERT_TRUE(ok());
    EXPECT_EQ(page.Width(), 1);
    EXPECT_EQ(page.Height(), 1280);
    EXPECT_EQ(page.Time(), -1);
}

TEST_F(IntroPageEditorTest, APictureDisablesTheHeightAndAFlashFileEnablesItAgain)
{
    const QString intro = picture(QStringLiteral("intro.png"));
    prompter.scriptOpenFiles({intro});
    editor->fileButton().click();
    EXPECT_EQ(editor->fileBox().text(), intro);
    EXPECT_FALSE(editor->heightBox().isEnabled());
    EXPECT_FALSE(editor->heightBar().isEnabled());
    EXPECT_FALSE(editor->heightLabel().isEnabled());
    // No such film need exist: movies are accepted by name, without being read.
    prompter.scriptOpenFiles({QStringLiteral("/film/intro.swf")});
    editor->fileButton().click();
    EXPECT_TRUE(editor->heightBox().isEnabled());
    EXPECT_TRUE(editor->heightBar().isEnabled());
    EXPECT_TRUE(editor->heightLabel().isEnabled());
    // One Backspace empties the whole path; it does not remove just the last character.
    QTest::keyClick(&editor->fileBox(), Qt::Key_Backspace);
    EXPECT_TRUE(editor->fileBox().text().isEmpty());
}

TEST_F(IntroPageEditorTest, AStoredPicturesGreyedHeightIsTheOneThePageGivesIt)
{
    const QString photo = pictures.file(QStringLiteral("sala.jpg"));
    ASSERT_TRUE(TestPictures::photo(1200, 900).save(photo));
    page.setDefault(false);
    page.setFileName(photo);
    page.setWidth(400);
    // Deliberately not the picture's proportion. The box must show 400 * 900 / 1200 = 300 instead
    // of this stored 240.
    page.setHeight(240);
    open();
    EXPECT_FALSE(editor->heightBox().isEnabled());
    EXPECT_EQ(editor->heightBox().text(), QStringLiteral("300"));
    // The height follows the width while greyed: 600 * 900 / 1200 = 450. At 1280 the width exceeds
    // the picture's own 1200, so it is not enlarged and the height stays at 900, which is also
    // what OK stores.
    typeNumber(editor->widthBox(), QStringLiteral("600"));
    EXPECT_EQ(editor->heightBox().text(), QStringLiteral("450"));
    typeNumber(editor->widthBox(), QStringLiteral("1280"));
    EXPECT_EQ(editor->heightBox().text(), QStringLiteral("900")) << "a narrower picture keeps its own size";
    ASSERT_TRUE(ok());
    EXPECT_EQ(page.Height(), 900);
}

TEST_F(IntroPageEditorTest, TheChoosersAskForTheirKindsAndACancelChangesNothing)
{
    // No file has been scripted, so both choosers come back empty, as after a cancel, while their
    // requests are still recorded for inspection.
    editor->fileButton().click();
    editor->soundButton().click();
    ASSERT_EQ(prompter.openRequests().size(), 2);
    const Prompter::OpenFileRequest &media = prompter.openRequests().at(0);
    EXPECT_EQ(media.title, "Immagine da visualizzare nella pagina");
    EXPECT_EQ(media.filter, "Tutti i formati grafici (*.jpg *.gif *.png);;Animazione Macromedia Flash (*.swf);;"
                            "File Video (*.avi *.wmv *.mpg *.mov *.qt *.mp2 *.mpa *.mp4 *.m4v *.webm *.ogv)");
    EXPECT_EQ(media.folder, ChooserFolder()) << "where every chooser opens";
    const Prompter::OpenFileRequest &sound = prompter.openRequests().at(1);
    EXPECT_EQ(sound.title, "Suono da inserire nella pagina");
    EXPECT_EQ(sound.filter, "File Audio (*.wav *.mp3 *.wma *.mid *.m4a *.ogg *.oga)");
    EXPECT_TRUE(editor->fileBox().text().isEmpty());
    EXPECT_TRUE(editor->soundBox().text().isEmpty());
}

TEST_F(IntroPageEditorTest, TheFlagChooserOpensInTheFlagsFolderAndLeavesTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    const QString flag = QDir(AppFolders::programFolder()).filePath("Flags/inglese.gif");
    prompter.scriptOpenFiles({flag});
    // Button 1 belongs to the second language, hence the 2 in the title below.
    editor->flagButton(1).click();
    ASSERT_EQ(prompter.openRequests().size(), 1);
    const Prompter::OpenFileRequest &request = prompter.openRequests().at(0);
    EXPECT_EQ(request.title, "Immagine per la selezione della lingua 2");
    EXPECT_EQ(request.folder, QDir(AppFolders::programFolder()).filePath("Flags"));
    EXPECT_TRUE(QFileInfo(request.folder).isDir()) << "the program ships its flags";
    EXPECT_EQ(request.filter, "Tutti i formati grafici (*.jpg *.gif *.png)");
    EXPECT_EQ(editor->flagBox(1).text(), flag);
    // A chooser opened in another folder must not change the process's current folder, on which
    // relative paths depend.
    EXPECT_EQ(QDir::currentPath(), before);
    QTest::keyClick(&editor->flagBox(1), Qt::Key_Delete);
    EXPECT_TRUE(editor->flagBox(1).text().isEmpty());
}

TEST_F(IntroPageEditorTest, OkStoresEveryFieldAndMarksTheIntroPageForTheNextTest)
{
    // Both marks start cleared, so finding them set at the end shows that OK did it.
    page.setReBuild(false);
    page.setPreview(false);
    open();
    editor->shownBox().setChecked(true);
    PickSwatch(prompter, 22);
    editor->colorButton().click();
    prompter.scriptOpenFiles({QStringLiteral("/film/intro.avi")});
    editor->fileButton().click();
    typeNumber(editor->widthBox(), QStringLiteral("640"));
    // Possible because an .avi was chosen before: a picture would have disabled the height box.
    typeNumber(editor->heightBox(), QStringLiteral("480"));
    editor->timeJumpBox().setChecked(true);
    typeNumber(editor->timeBox(), QStringLiteral("8"));
    prompter.scriptOpenFiles({QStringLiteral("/suoni/benvenuto.mp3")});
    editor->soundButton().click();
    editor->loopBox().setChecked(false);
    // Two languages without a gap, each with a flag, is the smallest choice of languages that
    // passes the rules. The flags must be real pictures, as the chooser reads them and turns down
    // unreadable ones.
    for (int language = 0; language < 2; ++language) {
        editor->languageBox(language).setChecked(true);
        prompter.scriptOpenFiles({picture(QStringLiteral("%1.png").arg(language))});
        editor->flagButton(language).click();
    }
    ASSERT_TRUE(ok());
    EXPECT_FALSE(page.Default());
    EXPECT_EQ(page.Color(), editor->colorButton().BackColor());
    EXPECT_NE(page.Color(), 0xFFFFFFu);
    EXPECT_EQ(page.FileName(), "/film/intro.avi");
    EXPECT_EQ(page.Width(), 640);
    EXPECT_EQ(page.Height(), 480);
    EXPECT_EQ(page.Time(), 8);
    EXPECT_EQ(page.Sound(), "/suoni/benvenuto.mp3");
    EXPECT_FALSE(page.DoLoop());
    EXPECT_TRUE(page.LangEnabled(0));
    EXPECT_TRUE(page.LangEnabled(1));
    EXPECT_FALSE(page.LangEnabled(2));
    EXPECT_EQ(page.LangFile(1), pictures.file("1.png"));
    EXPECT_TRUE(page.Preview());
    EXPECT_TRUE(page.ReBuild());
}

TEST_F(IntroPageEditorTest, AnnullaLeavesTheIntroPageUnchanged)
{
    // Cleared first so that a mark set by mere editing would be noticed.
    page.setReBuild(false);
    editor->shownBox().setChecked(true);
    prompter.scriptOpenFiles({picture(QStringLiteral("intro.jpg"))});
    editor->fileButton().click();
    typeNumber(editor->widthBox(), QStringLiteral("100"));
    editor->languageBox(0).setChecked(true);
    // Closes the editor without ok(), which is what cancelling amounts to: the picture, the width
    // and the language were held by the editor alone, and the page keeps its defaults.
    editor.reset();
    EXPECT_TRUE(page.Default());
    EXPECT_TRUE(page.FileName().isEmpty());
    EXPECT_EQ(page.Width(), 320);
    EXPECT_FALSE(page.LangEnabled(0));
    EXPECT_FALSE(page.Preview());
    EXPECT_FALSE(page.ReBuild());
}

TEST_F(IntroPageEditorTest, APictureThatCannotBeReadIsToldAtOnceAndRefused)
{
    const QString good = picture(QStringLiteral("benvenuti.png"));
    const QString damaged = pictures.write(QStringLiteral("rotta.jpg"), TestPictures::damagedJpeg());
    const QString notPicture = pictures.write(QStringLiteral("testo.gif"), "not a picture");
    // A good picture goes in first, so the test can tell a refused choice that keeps the old path
    // from one that empties the box.
    prompter.scriptOpenFiles({good});
    editor->fileButton().click();
    for (const QString &bad : {damaged, notPicture}) {
        // Clears the warnings of the round before, so that exactly two are expected each time: one
        // from the file button and one from the flag button.
        prompter.clear();
        prompter.scriptOpenFiles({bad});
        editor->fileButton().click();
        prompter.scriptOpenFiles({bad});
        editor->flagButton(2).click();
        EXPECT_EQ(prompter.shown().size(), 2);
        for (const auto &shown : prompter.shown()) {
            EXPECT_EQ(shown.text, ErrorWords::PictureNotLoaded(bad, AppError::InvalidPicture));
            EXPECT_EQ(shown.icon, Prompter::Icon::Warning);
        }
        EXPECT_EQ(editor->fileBox().text(), good) << "the picture before stays";
        EXPECT_TRUE(editor->flagBox(2).text().isEmpty());
    }
    // A movie is not read: it is taken as chosen.
    prompter.clear();
    prompter.scriptOpenFiles({pictures.write(QStringLiteral("film.avi"), "RIFF")});
    editor->fileButton().click();
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A stored picture gone since is told when the editor opens.
    page.setDefault(false);
    // This file is never written, so opening the editor must report FileNotFound, where the
    // damaged files gave InvalidPicture.
    page.setFileName(pictures.file(QStringLiteral("sparita.jpg")));
    prompter.clear();
    open();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text,
              ErrorWords::PictureNotLoaded(pictures.file(QStringLiteral("sparita.jpg")), AppError::FileNotFound));
}

// Each huge file is tried by two routes, as a new choice and as the name already stored in the
// page. Byte counters around each step show that the refusal comes without reading the file
// through.
TEST_F(IntroPageEditorTest, AFileOfGigabytesIsRefusedFromItsHeaderWhetherChosenOrStored)
{
    const QString good = picture(QStringLiteral("benvenuti.png"));
    for (const TestPictures::HugeFile &huge : TestPictures::hugeFiles()) {
        SCOPED_TRACE(huge.what);
        const QString file = TestPictures::sparseFile(pictures.file(QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(file.isEmpty());
        const QString refusal = ErrorWords::PictureNotLoaded(file, huge.error);
        // The round before left the page pointing at its huge file; without this reset, open()
        // would warn about that one again.
        page.setDefault(true);
        page.setFileName(QString());
        open();
        prompter.scriptOpenFiles({good});
        editor->fileButton().click();

        // Chosen with the "..." buttons, pressed from the keyboard.
        prompter.clear();
        for (QPushButton *button : {&editor->fileButton(), &editor->flagButton(1)}) {
            // A new counter for each button, so each choice must stay under the limit by itself
            // and cannot hide behind the other.
            const ReadCounter choosing;
            prompter.scriptOpenFiles({file});
            QTest::keyClick(button, Qt::Key_Space);
            EXPECT_LT(choosing.bytesRead(), TestPictures::OneLook);
        }
        ASSERT_EQ(prompter.shown().size(), 2);
        for (const auto &shown : prompter.shown()) {
            EXPECT_EQ(shown.text, refusal);
            EXPECT_EQ(shown.icon, Prompter::Icon::Warning);
        }
        EXPECT_EQ(editor->fileBox().text(), good);
        EXPECT_TRUE(editor->flagBox(1).text().isEmpty());

        // The page's picture replaced by such a file since it was chosen.
        page.setDefault(false);
        page.setFileName(file);
        // Drops the two warnings from choosing, so the single one expected below comes from
        // opening.
        prompter.clear();
        const ReadCounter opening;
        open();
        EXPECT_LT(opening.bytesRead(), TestPictures::OneLook) << "judged once for its refusal and its size";
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, refusal);
    }
}

TEST_F(IntroPageEditorTest, AFlagOfGigabytesIsRefusedFromItsHeaderWhateverItsFormat)
{
    for (const char *format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        // The file begins with a genuine encoded 24 by 16 picture, so its first bytes give no
        // cause for refusal. The plain copy of the same BMP bytes accepted at the end shows that
        // the added length makes the difference.
        const QString flag = TestPictures::sparseFile(pictures.file(QStringLiteral("flag.") + QLatin1String(format)),
                                                      TestPictures::encoded(TestPictures::photo(24, 16), format));
        ASSERT_FALSE(flag.isEmpty());
        // Also keeps the count at one warning per format, as the prompter lives through both
        // rounds.
        prompter.clear();
        const ReadCounter choosing;
        prompter.scriptOpenFiles({flag});
        QTest::keyClick(&editor->flagButton(1), Qt::Key_Space);
        EXPECT_LT(choosing.bytesRead(), TestPictures::OneLook);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, ErrorWords::PictureNotLoaded(flag, AppError::InvalidPicture));
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
        EXPECT_TRUE(editor->flagBox(1).text().isEmpty());
    }
    // The same picture whole is taken.
    const QString whole = pictures.write(QStringLiteral("intera.bmp"), TestPictures::encoded(TestPictures::photo(24, 16), "bmp"));
    prompter.clear();
    prompter.scriptOpenFiles({whole});
    QTest::keyClick(&editor->flagButton(1), Qt::Key_Space);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(editor->flagBox(1).text(), whole);
}

TEST_F(IntroPageEditorTest, NumberBoxesTakeOnlyDigits)
{
    // Typed key by key, the letter and the minus sign are dropped and the digits 4, 0 and 0
    // remain, giving 400, which is inside the range and so is not altered on leaving.
    typeNumber(editor->widthBox(), QStringLiteral("4a0-0"));
    EXPECT_EQ(editor->widthBox().text(), "400");
}

TEST_F(IntroPageEditorTest, Screenshot)
{
    // Fills the page directly and opens it once, so the picture shows loaded values. Any warning
    // about the stored file goes to the scripted prompter, which this test does not examine.
    page.setDefault(false);
    page.setFileName(QStringLiteral("/foto/benvenuti.png"));
    page.setTime(10);
    page.setSound(QStringLiteral("/suoni/musica.mp3"));
    page.setLangEnabled(0, true);
    page.setLangEnabled(1, true);
    page.setLangFile(0, QDir(AppFolders::programFolder()).filePath("Flags/italiano.gif"));
    page.setLangFile(1, QDir(AppFolders::programFolder()).filePath("Flags/inglese.gif"));
    open();
    // A size above zero shows that an image file was really written; its content is left to the
    // eye.
    EXPECT_TRUE(QFileInfo(Screenshot(*editor, QStringLiteral("intro-page-editor"))).size() > 0);
}

} // namespace
