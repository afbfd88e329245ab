/*
 * Runs the program's start from outside, with the screen measurement, the requirement check and
 * the lock file replaced by the test's own. Each test builds a StartUp, calls Main with a command
 * line, and judges the outcome by the log, the messages the scripted prompter collected and
 * whether a frame exists. The outcome is Running with a frame, Refused when another copy holds the
 * lock, or Ended when a check or the loading fails. Tests without the fixture cover the joining of
 * arguments, the program's names and the screen rule.
 */
#include "StartUp.h"

#include "AppFolders.h"
#include "ChooserAnswer.h"
#include "ErrorLog.h"
#include "FrameWindow.h"
#include "MessageBoxPrompter.h"
#include "ProgramTitle.h"
#include "ProjectPanel.h"
#include "QStringPrinter.h"
#include "QtUserSettings.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test its own lock file in a temporary folder, so that a running program or another
// test cannot hold it.
class StartUpTest : public ::testing::Test
{
protected:
    // With no arguments the checks describe a machine on which the start succeeds. The lambdas
    // capture copies, because they are called after this function has returned.
    StartUp::Checks checks(ScreenMetrics screen = {}, QString missing = {}) const
    {
        return {[screen] { return screen; }, [missing] { return missing; }, lockFile};
    }

    // Every line ends with a line break, so splitting leaves an empty piece at the end, which is
    // skipped to keep the counts right.
    static QStringList logLines() { return ErrorLogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    TestFolder folder;
    // Built from folder, which must therefore stay declared above it; in the same way prompter
    // stands before the scope that refers to it and outlives it.
    QString lockFile = folder.file(QStringLiteral("Lumbra.lock"));
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
};

TEST_F(StartUpTest, ANormalStartLogsItsStepsInOrderAndShowsTheWelcomePanel)
{
    StartUp startUp({}, checks());
    ASSERT_EQ(startUp.Main({}), StartUp::Outcome::Running);

    const QStringList lines = logLines();
    // Only the beginnings are compared, since several lines go on with values that depend on the
    // machine.
    const QStringList starts{"Debug Log File: ", "Lumbra Version: " + StartUp::ProgramVersion(), "SetXPStyle",
                             "System Version: ", "GetIsThemedXP: False", "frmMain.Load: Start", "frmMain.Load: End"};
    // Stops the test on a different count, because the loop reads lines by the index of starts.
    ASSERT_EQ(lines.size(), starts.size()) << ErrorLogText().toStdString();
    for (int i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(starts[i])) << lines[i].toStdString();
    EXPECT_EQ(StartUp::ProgramVersion(), QStringLiteral(LUMBRA_TEST_VERSION));

    ASSERT_NE(startUp.frame(), nullptr);
    EXPECT_TRUE(startUp.frame()->isVisible());
    EXPECT_EQ(startUp.mainForm()->wizard().CurrentPanel(), PanelNumber::Welcome);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The first copy is still alive and both use the same lock file. The lock must be tested before
// the log is touched, or the second start would change the log of the running one.
TEST_F(StartUpTest, ASecondCopyIsRefusedAndLeavesTheFirstOnesLogAlone)
{
    StartUp first({}, checks());
    ASSERT_EQ(first.Main({}), StartUp::Outcome::Running);
    const QString log = ErrorLogText();

    StartUp second({}, checks());
    EXPECT_EQ(second.Main(QStringLiteral("/some/project.vkd")), StartUp::Outcome::Refused);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(18));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(ErrorLogText(), log);
    EXPECT_EQ(second.frame(), nullptr);
}

// The inner block ends the first copy's life, and the next start can run only if its lock went
// with it.
TEST_F(StartUpTest, TheLockGoesWithTheProgram)
{
    {
        StartUp first({}, checks());
        ASSERT_EQ(first.Main({}), StartUp::Outcome::Running);
    }
    StartUp next({}, checks());
    EXPECT_EQ(next.Main({}), StartUp::Outcome::Running);
}

// One command line with the state of the disk it meets. file is what is created and argument is
// what is passed, and the two differ where the spelling of the path is under test.
struct CommandLineCase
{
    enum class Kind { None, File, Folder, Fifo, Unreadable };
    const char *name;
    Kind kind;        // what the test folder holds under file
    // Null when nothing is to be created, as for a project that does not exist.
    const char *file;
    const char *argument; // relative to the test folder
    bool quoted;
    bool opens;       // the project box gets the path; otherwise a message names it
};

class StartUpCommandLine : public StartUpTest, public ::testing::WithParamInterface<CommandLineCase>
{
};

// Either way the program runs and shows the project panel with the existing project chosen. The
// path box and the message exclude each other: a usable path fills the box in silence, any other
// leaves it empty and is named in one warning.
TEST_P(StartUpCommandLine, PutsTheProjectOnTheProjectPanelOrNamesWhatCannotBeOpened)
{
    using Kind = CommandLineCase::Kind;
    const CommandLineCase &each = GetParam();
    const QString file = each.file ? folder.file(QString::fromUtf8(each.file)) : QString();
    switch (each.kind) {
    case Kind::None: break;
    case Kind::File: folder.write(QString::fromUtf8(each.file), QByteArray("project")); break;
    case Kind::Folder: ASSERT_TRUE(QDir().mkpath(file)); break;
    // A plain open of a pipe for reading waits until someone writes, so the program has to
    // recognise the kind of file before opening it.
    case Kind::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); break;
    case Kind::Unreadable:
        // File permissions do not hold root back, so the case cannot be set up for that user.
        if (::geteuid() == 0)
            GTEST_SKIP() << "root reads every file";
        folder.write(QString::fromUtf8(each.file), QByteArray("project"));
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
        break;
    }
    QString argument = folder.file(QString::fromUtf8(each.argument));
    // The quotes become part of the name, and no file is called that, so the path is reported
    // although sito.vkd exists.
    if (each.quoted)
        argument = QLatin1Char('"') + argument + QLatin1Char('"');

    StartUp startUp({}, checks());
    ASSERT_EQ(startUp.Main(argument), StartUp::Outcome::Running);

    WizardWindow &form = *startUp.mainForm();
    EXPECT_EQ(form.wizard().CurrentPanel(), PanelNumber::Project);
    EXPECT_TRUE(form.projectPanel().option(ProjectOpening::Choice::ExistingProject).isChecked());
    // The box gets the cleaned path: cartella/../cartella/sito.vkd appears as cartella/sito.vkd
    // within the test folder.
    EXPECT_EQ(form.projectPanel().pathBox().text(), each.opens ? QDir::cleanPath(file) : QString());
    EXPECT_EQ(form.wizard().site(), nullptr) << "the project opens only with Next";
    if (each.opens) {
        EXPECT_TRUE(prompter.shown().isEmpty());
    } else {
        ASSERT_EQ(prompter.shown().size(), 1);
        // The message repeats the argument as it was given, quotes included, and not the cleaned
        // path.
        EXPECT_EQ(prompter.shown().first().text,
                  argument + QStringLiteral("\r\r") + GetResText(StartUp::ProjectNotOpenedText));
        EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    }
}

using Kind = CommandLineCase::Kind;
INSTANTIATE_TEST_SUITE_P(
    Paths, StartUpCommandLine,
    ::testing::Values(
        CommandLineCase{"ExistingProject", Kind::File, "sito.vkd", "sito.vkd", false, true},
        CommandLineCase{"PathWithBlanks", Kind::File, "il mio sito.vkd", "il mio sito.vkd", false, true},
        CommandLineCase{"LongFormOfThePath", Kind::File, "cartella/sito.vkd", "cartella/../cartella/sito.vkd", false,
                        true},
        CommandLineCase{"MissingProject", Kind::None, nullptr, "manca.vkd", false, false},
        CommandLineCase{"QuotesAreKept", Kind::File, "sito.vkd", "sito.vkd", true, false},
        CommandLineCase{"AFolder", Kind::Folder, "cartella.vkd", "cartella.vkd", false, false},
        CommandLineCase{"NotARegularFile", Kind::Fifo, "coda.vkd", "coda.vkd", false, false},
        CommandLineCase{"UnreadableProject", Kind::Unreadable, "chiuso.vkd", "chiuso.vkd", false, false}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

// The first entry is dropped and the rest are joined with one blank, so a path with a blank typed
// without quotes, arriving as /a and b.vkd, becomes /a b.vkd again. With the name alone the result
// is empty.
TEST(StartUpCommandLineText, JoinsTheArgumentsAfterTheProgramsName)
{
    EXPECT_EQ(StartUp::CommandLine({QStringLiteral("lumbra")}), QString());
    EXPECT_EQ(StartUp::CommandLine({QStringLiteral("lumbra"), QStringLiteral("/a b/c.vkd")}),
              QStringLiteral("/a b/c.vkd"));
    EXPECT_EQ(StartUp::CommandLine({QStringLiteral("lumbra"), QStringLiteral("/a"), QStringLiteral("b.vkd")}),
              QStringLiteral("/a b.vkd"));
}

// Names the program as its start-up does, for one test; then gives the test
// program its own names back, and Qt's user settings their usual place.
class NamedProgram
{
public:
    // The members below are initialised before this body runs, so they hold the names from before
    // the change.
    NamedProgram() { StartUp::NameProgram(); }
    ~NamedProgram()
    {
        QCoreApplication::setApplicationName(m_name);
        QCoreApplication::setApplicationVersion(m_version);
        SetProgramTitle(QString());
        QtUserSettings::keepIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    // A copy would restore the names a second time, at the end of its own life.
    NamedProgram(const NamedProgram &) = delete;
    NamedProgram &operator=(const NamedProgram &) = delete;

private:
    QString m_name = QCoreApplication::applicationName();
    QString m_version = QCoreApplication::applicationVersion();
};

TEST(StartUpNames, TheProgramsTitleStaysOffTheTitlesOfItsOtherWindows)
{
    const NamedProgram named;
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Lumbra"));
    EXPECT_EQ(ProgramTitle(), FrameWindow::Title);
    // The desktop adds Qt's display name, when one is set, to every title
    // that does not end with it ("Opzioni immagine — Vantrel Lumbra").
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The choosers remember the folders of the last run (Qt does it for them),
// in Lumbra's own folder, which the uninstall clears: nothing goes into the
// file that every Qt program shares.
TEST(StartUpNames, TheChoosersRememberTheirFoldersInLumbrasOwnFolderOnly)
{
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/QtProject.conf");
    // Removed first, so that finding it at the end could only mean that the choosers wrote it.
    QFile::remove(shared);
    // Must come before the first chooser, because naming the program also decides where Qt keeps
    // these settings.
    const NamedProgram named;
    TestFolder files;
    const QString first = files.write(QStringLiteral("primo/a.vkd"), "a");
    const QString second = files.write(QStringLiteral("secondo/b.vkd"), "b");
    // The real prompter is used here, since the memory under test belongs to Qt's own file
    // chooser.
    MessageBoxPrompter prompter;
    QStringList remembered;
    QObject test;

    // The answer is arranged before the call, because openFiles returns only when the chooser has
    // been answered.
    answerChooser(test, QStringLiteral("a.vkd"), remembered);
    EXPECT_EQ(prompter.openFiles({QStringLiteral("Progetti (*.vkd)"), QStringLiteral("Apri"),
                                  Prompter::FileSelection::Single, files.file(QStringLiteral("primo"))}),
              QStringList{first});
    answerChooser(test, QStringLiteral("b.vkd"), remembered);
    EXPECT_EQ(prompter.openFiles({QStringLiteral("Progetti (*.vkd)"), QStringLiteral("Apri"),
                                  Prompter::FileSelection::Single, files.file(QStringLiteral("secondo"))}),
              QStringList{second});

    // Checked after the second chooser: it must still know primo, the folder used in the first.
    EXPECT_TRUE(remembered.contains(files.file(QStringLiteral("primo")))) << remembered.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(shared));
    EXPECT_TRUE(QFileInfo::exists(AppFolders::userFolderLocation() + QLatin1Char('/')
                                  + QtUserSettings::dialogsFileName()));
    EXPECT_TRUE(AppFolders::userDataFiles().contains(QtUserSettings::dialogsFileName())) << "the uninstall removes it";
}

struct ScreenCase
{
    double dpi;
    double ratio;
    bool fits;
};

// What counts is the density after Qt's scaling: 120 at a ratio of 1.25 and 192 at 2 both come to
// 96 and fit, while 120 unscaled does not. A small deviation such as 96.4 is accepted, but 72 is
// refused, so 96 is not just an upper limit.
TEST(StartUpScreen, TheLayoutNeedsNinetySixDotsPerInchUnlessQtScales)
{
    for (const ScreenCase each : {ScreenCase{96, 1, true}, ScreenCase{96.4, 1, true}, ScreenCase{120, 1, false},
                                  ScreenCase{72, 1, false}, ScreenCase{120, 1.25, true}, ScreenCase{192, 2, true}})
        EXPECT_EQ(StartUp::ScreenFontSmall({each.dpi, each.ratio}), each.fits) << each.dpi << " " << each.ratio;
}

// The log stops at its third line, where a normal start would go on with SetXPStyle, so the screen
// is checked before that step and before any frame is built.
TEST_F(StartUpTest, ALargeFontScreenEndsTheProgramWithText3)
{
    StartUp startUp({}, checks({120, 1}));
    EXPECT_EQ(startUp.Main({}), StartUp::Outcome::Ended);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(3));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Critical);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("ScreenFontSmall"));
    EXPECT_EQ(startUp.frame(), nullptr);
}

TEST_F(StartUpTest, AMissingOpenerOrProgramDataEndsTheProgramWithText14)
{
    StartUp startUp({}, checks({}, QStringLiteral("xdg-open")));
    EXPECT_EQ(startUp.Main({}), StartUp::Outcome::Ended);
    ASSERT_EQ(prompter.shown().size(), 1);
    // What is lacking comes first in the message, then the explanation; the log names it as well.
    EXPECT_EQ(prompter.shown().first().text, QStringLiteral("xdg-open\r\r") + GetResText(14));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Critical);
    EXPECT_EQ(logLines().last(), QStringLiteral("IEPresent: xdg-open"));
}

TEST_F(StartUpTest, TheProgramsOwnFolderHoldsWhatItNeeds)
{
    // Searches for the folder instead of expecting an empty answer, because the machine running
    // the test may lack something outside it.
    EXPECT_FALSE(StartUp::MissingRequirement().contains(AppFolders::programFolder()));
    TestFolder empty;
    AppFolders::setProgramFolder(empty.path());
    const QString missing = StartUp::MissingRequirement();
    // The folder is set for the whole process, so it is put back as soon as the answer is known.
    AppFolders::setProgramFolder({});
    EXPECT_TRUE(missing.contains(empty.file(QStringLiteral("Models.ini")))) << missing.toStdString();
    EXPECT_TRUE(missing.contains(empty.file(QStringLiteral("help")))) << missing.toStdString();
}

TEST_F(StartUpTest, AnErrorWhileStartingShowsText9AndLogsIt)
{
    StartUp::Checks failing = checks();
    // The return type has to be written out: a body that only throws would be taken to return
    // nothing and would not fit the check's type.
    failing.screen = []() -> ScreenMetrics { throw AppError(AppError::PathNotFound); };
    StartUp startUp({}, failing);
    EXPECT_EQ(startUp.Main({}), StartUp::Outcome::Ended);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(9));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Critical);
    // The exception ends inside Main and becomes an outcome. Its number, 76 for PathNotFound,
    // opens the log entry, and only that beginning is compared.
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("SubMain.Load: 76 ("))) << logLines().last().toStdString();
}

TEST_F(StartUpTest, AnUnreadableModelsListEndsTheProgramWithText1)
{
    TestFolder program;
    // The folders are created so that the models list is the one thing that cannot be used.
    for (const char *folderName : {"Models", "res", "help"})
        QDir().mkpath(program.file(QString::fromLatin1(folderName)));
    program.write(QStringLiteral("Models.ini"), "Folder;1\n");
    AppFolders::setProgramFolder(program.path());
    StartUp startUp({}, checks());
    // The outcome is kept and the program folder put back before anything is asserted, because a
    // failed assertion leaves the test at once and later tests would run with this folder.
    const StartUp::Outcome outcome = startUp.Main({});
    AppFolders::setProgramFolder({});

    EXPECT_EQ(outcome, StartUp::Outcome::Ended);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text,
              program.file(QStringLiteral("Models.ini")) + QStringLiteral("\r\r") + GetResText(1));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Critical);
    // The log quotes the line of the list that could not be read, while the message names the
    // file.
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("ReadModels:Folder;1: "))) << logLines().last().toStdString();
}

} // namespace
