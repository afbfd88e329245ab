/*
 * Drives SetupWizard without its window: the tests call Load, Next, Back, Browse, Cancel and
 * Progress directly and read back page, captions, texts and exit code. Most use a fixture that
 * puts a sandbox, a fresh log and a ScriptedPrompter under the wizard, so questions are answered
 * from a script and recorded. The chooser test uses the real MessageBoxPrompter instead and must
 * put back the application-wide settings it changes. Load comes before the page steps, as it sets
 * the source folder and opens the welcome page.
 */
#include "ChooserAnswer.h"
#include "CommonDialogs.h"
#include "MessageBoxPrompter.h"
#include "QtUserSettings.h"
#include "ScriptedPrompter.h"
#include "SetupLog.h"
#include "SetupMain.h"
#include "SetupTestSupport.h"
#include "SetupTexts.h"
#include "SetupWizard.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;
using Page = SetupWizard::Page;

// Gives each test its own wizard and log. The log is started in the constructor's body, when the
// sandbox member already exists, so the lines land in the sandbox.
class SetupWizardTest : public testing::Test
{
protected:
    SetupWizardTest()
        : m_scope(m_prompter)
    {
        WriteSetupLog(QStringLiteral("Setup Log File: test"), ErrorState::none(), LogMode::StartAnew);
        m_wizard.setEventPump({});
    }
    // Puts the licence where the wizard looks for it, in the setup folder and not on the medium.
    // Opening for writing empties the file first, so a second call replaces the text.
    void writeLicence(const QByteArray &text)
    {
        QFile licence(m_sandbox.setupFolder() + QStringLiteral("/LumbraLic.txt"));
        ASSERT_TRUE(licence.open(QIODevice::WriteOnly));
        licence.write(text);
    }

    // The order matters: members are built from top to bottom and destroyed in reverse. The
    // sandbox and the prompter thus stand before the scope and the wizard that rely on them, and
    // outlive both.
    SetupSandbox m_sandbox;
    ScriptedPrompter m_prompter;
    PrompterScope m_scope;
    SetupWizard m_wizard;
};

TEST_F(SetupWizardTest, PagesFollowEachOtherWithTheirButtons)
{
    writeLicence("Contratto\r\n");
    // Blanks and quotes around the folder are removed, while the blank inside "cd rom" stays.
    m_wizard.Load(QStringLiteral("  \"/media/cd rom\"  "));
    EXPECT_EQ(m_wizard.SourceDir, QStringLiteral("/media/cd rom"));
    EXPECT_TRUE(SetupLog::text().contains(QStringLiteral("SourceDir: /media/cd rom\r\n")));
    EXPECT_EQ(m_wizard.windowCaption(), QStringLiteral("Programma di installazione di Vantrel Lumbra"));
    // A folder of its own, apart from Lumbra's per-user data.
    EXPECT_EQ(m_wizard.path(), m_sandbox.home() + QStringLiteral("/.local/lib/Lumbra"));

    // Each row is a button press and the state expected after it. A row starts from the page the
    // row before it ended on, so rows cannot be reordered or dropped singly. The first presses
    // nothing, because Load has already opened the welcome page.
    const struct
    {
        void (SetupWizard::*press)();
        Page page;
        const char *next;
        bool prev, exit, side;
        int header;
    } steps[] = {
        {nullptr, Page::Welcome, "&Avanti", false, true, true, SetupText::WelcomeTitle},
        {&SetupWizard::Next, Page::Licence, "&Accetta", true, true, false, SetupText::LicenceTitle},
        {&SetupWizard::Back, Page::Welcome, "&Avanti", false, true, true, SetupText::WelcomeTitle},
        {&SetupWizard::Next, Page::Licence, "&Accetta", true, true, false, SetupText::LicenceTitle},
        {&SetupWizard::Next, Page::Destination, "&Installa", true, true, false, SetupText::DestinationTitle},
        {&SetupWizard::Back, Page::Licence, "&Accetta", true, true, false, SetupText::LicenceTitle},
        {&SetupWizard::Next, Page::Destination, "&Installa", true, true, false, SetupText::DestinationTitle},
    };
    for (const auto &step : steps) {
        if (step.press)
            (m_wizard.*step.press)();
        EXPECT_EQ(m_wizard.CurrentPage(), step.page);
        EXPECT_EQ(m_wizard.nextCaption(), QString::fromUtf8(step.next));
        EXPECT_TRUE(m_wizard.nextEnabled());
        EXPECT_EQ(m_wizard.prevEnabled(), step.prev);
        EXPECT_EQ(m_wizard.exitEnabled(), step.exit);
        EXPECT_EQ(m_wizard.showsSidePicture(), step.side);
        EXPECT_EQ(m_wizard.headerTitle(), GetSetupText(step.header));
    }
    EXPECT_EQ(m_wizard.pageText(), GetSetupText(SetupText::DestinationText));
    // Walking the pages must ask nothing; the Next that would start installing is not pressed
    // here.
    EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST_F(SetupWizardTest, WelcomeAndLicenceShowTheirTexts)
{
    writeLicence("Contratto di licenza\nVantrel Lumbra\n");
    m_wizard.Load(QStringLiteral("/media/cd"));
    EXPECT_EQ(m_wizard.pageTitle(), QStringLiteral("Benvenuti nel programma di installazione di Vantrel Lumbra"));
    EXPECT_TRUE(m_wizard.pageText().startsWith(QStringLiteral("Questo programma installerà Vantrel Lumbra nel vostro computer.\r\r")));
    m_wizard.Next();
    EXPECT_EQ(m_wizard.licenceText(), QStringLiteral("Contratto di licenza\r\nVantrel Lumbra"));
    // Going back and on reads the file again.
    writeLicence("Nuovo contratto");
    // Next leads on to the destination page, and Back enters the licence page again, which is when
    // the changed file is read.
    m_wizard.Next();
    m_wizard.Back();
    EXPECT_EQ(m_wizard.licenceText(), QStringLiteral("Nuovo contratto"));
}

TEST_F(SetupWizardTest, AMissingLicenceLeavesTheBoxEmpty)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    m_wizard.Next();
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Licence);
    EXPECT_EQ(m_wizard.licenceText(), QString());
    // The failed read is recorded in the log, and the user can still go on to the destination
    // page.
    EXPECT_TRUE(SetupLog::text().contains(QStringLiteral("ReadStringFromFile: ") + m_sandbox.setupFolder()));
    m_wizard.Next();
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Destination);
}

TEST_F(SetupWizardTest, TheDestinationIsCheckedBeforeInstalling)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    m_wizard.Next();
    m_wizard.Next();
    // Blanks alone amount to an empty path, so the message has no folder name before its carriage
    // returns, and the wizard stays on the page.
    m_wizard.setPath(QStringLiteral("   "));
    m_wizard.Next();
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Destination);
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].text, QStringLiteral("\r\rErrore nella creazione della cartella."));

    const QString existing = m_sandbox.home() + QStringLiteral("/Lumbra");
    QDir().mkpath(existing);
    // An empty file named lumbra in the chosen folder is enough to count as an installed program.
    QFile program(existing + QStringLiteral("/lumbra"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // Forgets the message of the first attempt, so that the size and index checks below see only
    // the second.
    m_prompter.clear();
    m_wizard.setPath(existing + QLatin1Char('/'));
    m_wizard.Next();
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Destination);
    ASSERT_EQ(m_prompter.shown().size(), 1);
    EXPECT_EQ(m_prompter.shown()[0].text, GetSetupText(SetupText::AlreadyInstalled));
    EXPECT_EQ(m_prompter.shown()[0].icon, Prompter::Icon::Warning);
}

TEST_F(SetupWizardTest, BrowseReplacesThePathOnlyWhenAFolderIsChosen)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    const QString before = m_wizard.path();
    // No folder stands for a chooser that was cancelled; the path must then stay untouched.
    m_prompter.scriptFolder(std::nullopt);
    m_wizard.Browse();
    EXPECT_EQ(m_wizard.path(), before);
    m_prompter.scriptFolder(QStringLiteral("/opt/Lumbra"));
    m_wizard.Browse();
    EXPECT_EQ(m_wizard.path(), QStringLiteral("/opt/Lumbra"));
    EXPECT_EQ(m_prompter.folderRequests().last().caption, GetSetupText(SetupText::ChooseDestination));
}

// What Qt's chooser remembers (the folders of the last run) is kept in the
// installer's own folder, which the uninstall clears, where the next chooser
// finds it again: nothing goes into the file that every Qt program shares.
TEST(SetupWizardChooser, RemembersItsFoldersInTheInstallersOwnFolderOnly)
{
    // Read before the sandbox is made, together with the two names, so that the end of the test
    // can restore the values that held outside it.
    const QString sharedFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString name = QApplication::applicationName();
    const QString displayName = QApplication::applicationDisplayName();
    SetupSandbox sandbox;
    const QString shared = sandbox.configHome() + QStringLiteral("/QtProject.conf");
    const QString programs = sandbox.home() + QStringLiteral("/Programmi");
    QDir().mkpath(programs + QStringLiteral("/Lumbra"));
    SetChooserFolder(programs);
    SetupMain::NameProgram();
    MessageBoxPrompter prompter;
    PrompterScope scope(prompter);
    SetupWizard wizard;
    wizard.setEventPump({});
    wizard.Load(QStringLiteral("/media/cd"));
    QObject test;
    QStringList remembered;

    // The answer has to be arranged before Browse is called, because Browse returns only when the
    // chooser is done and the path is set. The second round opens a new chooser, which should find
    // the folders of the first.
    answerChooser(test, QStringLiteral("Lumbra"), remembered);
    wizard.Browse();
    EXPECT_EQ(wizard.path(), programs + QStringLiteral("/Lumbra"));
    answerChooser(test, QStringLiteral("Lumbra"), remembered);
    wizard.Browse();

    EXPECT_TRUE(remembered.contains(programs)) << remembered.join(' ').toStdString();
    QFile kept(SetupLog::userFolder() + QLatin1Char('/') + QtUserSettings::dialogsFileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains(programs.toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(shared));
    // These settings belong to the whole process and would otherwise reach the tests that run
    // after this one.
    SetChooserFolder(QString());
    QtUserSettings::keepIn(sharedFolder);
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(displayName);
}

TEST_F(SetupWizardTest, CancelAsksFirst)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    // Two answers for two questions: Cancel keeps the wizard running, then Ok to the question of
    // CloseRequested ends it.
    m_prompter.script({Answer::Cancel, Answer::Ok});
    m_wizard.Cancel();
    EXPECT_FALSE(m_wizard.ended());
    EXPECT_EQ(m_prompter.shown()[0].text, GetSetupText(SetupText::ConfirmCancel));
    EXPECT_EQ(m_prompter.shown()[0].buttons, Prompter::Buttons::OkCancel);
    EXPECT_TRUE(m_wizard.CloseRequested());
    EXPECT_TRUE(m_wizard.ended());
    EXPECT_EQ(m_wizard.exitCode(), SetupWizard::Failed) << "nothing was installed";
}

TEST_F(SetupWizardTest, NothingClosesTheWindowWhileInstalling)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    // Sets the page and its buttons by hand, so the state during installing can be checked without
    // unpacking anything.
    m_wizard.ShowPage(Page::Installing);
    m_wizard.setButtonsForInstalling();
    EXPECT_FALSE(m_wizard.nextEnabled() || m_wizard.prevEnabled() || m_wizard.exitEnabled());
    EXPECT_FALSE(m_wizard.CloseRequested());
    m_wizard.Cancel();
    // The request is refused without a question; asking would suggest that the user could still
    // stop here.
    EXPECT_TRUE(m_prompter.shown().isEmpty());
    EXPECT_FALSE(m_wizard.ended());
    EXPECT_EQ(m_wizard.statusText(), QString());
}

TEST_F(SetupWizardTest, TheFinishedPageEndsTheProgram)
{
    m_wizard.Load(QStringLiteral("/media/cd"));
    m_wizard.ShowPage(Page::Finished);
    EXPECT_EQ(m_wizard.nextCaption(), QStringLiteral("&Fine"));
    EXPECT_TRUE(m_wizard.nextEnabled());
    EXPECT_FALSE(m_wizard.prevEnabled() || m_wizard.exitEnabled());
    EXPECT_EQ(m_wizard.pageTitle(), QStringLiteral("Completamento dell'installazione di Vantrel Lumbra"));
    EXPECT_EQ(m_wizard.shellCaption(), QStringLiteral("Esegui Vantrel Lumbra"));
    int exitCode = -1;
    // The handler runs inside Next, as both live in the same thread, so the exit code can be
    // checked right after the call.
    QObject::connect(&m_wizard, &SetupWizard::finished, [&](int code) { exitCode = code; });
    m_wizard.Next();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(m_prompter.shown().isEmpty());
}

TEST(SetupWizardProgress, OverallPercentCountsEntries)
{
    // The results fit (count * 100 + percent) / entries, with percent first held to 0..100. For
    // example 2 entries and 50 percent of 4 give 250 / 4 = 62.5, rounded to 62, while 150 / 4 =
    // 37.5 becomes 38. The total is capped at 100, and zero entries give 100 instead of a division
    // by zero.
    const struct
    {
        qint32 count;
        int percent;
        qint32 entries;
        int expected;
    } cases[] = {
        {2, 50, 4, 62},   // 62.5: halves to the even neighbour
        {1, 50, 4, 38},   // 37.5
        {0, 250, 4, 25},  // the entry's percentage is held to 0..100
        {0, -5, 4, 0},
        {3, 100, 4, 100},
        {0, 0, 1, 0},
        {5, 100, 4, 100}, // more entries reported than counted
        {0, 40, 0, 100},  // an archive with no counted entries
    };
    for (const auto &c : cases)
        EXPECT_EQ(SetupWizard::OverallPercent(c.count, c.percent, c.entries), c.expected)
            << c.count << " " << c.percent << " " << c.entries;
}

TEST(SetupWizardProgress, ProgressReportsFollowArchivesAndEntries)
{
    SetupWizard wizard;
    wizard.setEventPump({});
    // The number of entries must be known before the reports come, as the percentage is taken from
    // it.
    wizard.EntryCount = 4;
    wizard.Progress(0, QStringLiteral("MODFiles.001"), QStringLiteral("a"));
    wizard.Progress(100, QStringLiteral("MODFiles.001"), QStringLiteral("a"));
    wizard.Progress(50, QStringLiteral("MODFiles.001"), QStringLiteral("b"));
    // Entry "a" is done and "b" is half way: (1 * 100 + 50) / 4 = 37.5, shown as 38.
    EXPECT_EQ(wizard.ProgressState.Count, 1);
    EXPECT_EQ(wizard.percent(), 38);
    EXPECT_EQ(wizard.fileCaption(), QStringLiteral("b"));
    // A new archive starts counting again.
    wizard.EntryCount = 2;
    // The entry name is still "b", so it is the change of archive that sets the count back to 0.
    wizard.Progress(0, QStringLiteral("FLGFiles.001"), QStringLiteral("b"));
    EXPECT_EQ(wizard.ProgressState.Count, 0);
    EXPECT_EQ(wizard.percent(), 0);
    wizard.ShowProgress(QStringLiteral("Decompressione file: FLGFiles.001"), 10);
    // An empty text moves the bar but leaves the status line as it was.
    wizard.ShowProgress(QString(), 20);
    EXPECT_EQ(wizard.statusText(), QStringLiteral("Decompressione file: FLGFiles.001"));
    EXPECT_EQ(wizard.percent(), 20);
}

} // namespace
