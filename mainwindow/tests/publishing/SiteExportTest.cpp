/*
 * Drives SiteExport without any panel: the export to a folder, the build for the upload and the
 * grouping of a project. A test prepares a Site, calls one method and compares the returned value,
 * the files on disk, the messages the prompter recorded and the reports handed to the callback.
 * Messages and reports are separate channels, and much of what is checked is which of them speaks,
 * and in what order. An answer to a question has to be scripted before the call that asks it. The
 * tables hold functions where a case needs folders that exist only once a test is running.
 */
#include "SiteExport.h"

#include "AppFolders.h"
#include "BuildReport.h"
#include "DestinationFolder.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "SiteBuildFixture.h"
#include "UiTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>

namespace {

// These numbers go to GetResText, so a test compares with whatever wording the resources hold.
constexpr int TextBuildFailed = 8;
constexpr int TextExported = 1130;
constexpr int TextGrouped = 1131;
constexpr int TextFolderHoldsFiles = 1132;
constexpr int TextFolderRefused = 1151;
constexpr int TextBuildProblems = 1152;
constexpr int TextGroupProblems = 1153;
constexpr int TextDefaultPassword = 2023;

// The three roads out of the wizard on the fixture's model, with the reports
// they show recorded.
class SiteExportTest : public ::testing::Test
{
protected:
    // Leaves a site that builds with no further setup: a model, a title and one ordinary page
    // beside the home page. The title counts later, as grouping without a project path names its
    // file after it: "Prove" gives Prove.vkd.
    SiteExportTest()
    {
        ProgramFolderFixture::useModel(site);
        site.setTitle(QStringLiteral("Prove"));
        AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Pagina"));
    }
    // The body of a destructor runs before the members go, so the site is reset while the program
    // folders, the render host and the prompter still stand.
    ~SiteExportTest() override { site.Reset(); }

    // Keeps the order of showing. Comparing the whole list with the expected one also proves that
    // no other message appeared.
    QStringList texts() const
    {
        QStringList shown;
        for (const Prompter::Message &message : prompter.shown())
            shown << message.text;
        return shown;
    }

    // The order of the members matters: they are built from here down and destroyed from the
    // bottom up, so the program folders are there before the site and outlast it.
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder output;
    Site site;
    QList<BuildReport> reports;
    // Declared last because it is given site and prompter and its callback appends to reports; all
    // three must exist for as long as it does.
    SiteExport exports{site, prompter, [this](const BuildReport &report) { reports.append(report); }};
};

// ------------------------------------------------------ refused folders

struct RefusedCase
{
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants no duplicates.
    const char *name;
    // A function and not a string: the table is made before a test body runs, when
    // ProgramFolderFixture has not yet set the folders that AppFolders gives.
    std::function<QString(const TestFolder &)> folder;
    bool refused;
};

class RefusedFolders : public ::testing::TestWithParam<RefusedCase>
{
};

// The fixture has to stand before row.folder is called. The failure text calls row.folder a second
// time, so a folder function must bear being run twice.
TEST_P(RefusedFolders, KeepAnExportAwayFromTheProgramsAndTheUsersOwnFolders)
{
    ProgramFolderFixture program;
    TestFolder elsewhere;
    const RefusedCase &row = GetParam();
    EXPECT_EQ(DestinationFolder::IsRefused(row.folder(elsewhere)), row.refused) << row.folder(elsewhere).toStdString();
}

// The home folder is refused but a new folder in it is not, while the program folder is refused
// together with what lies in it and the folder above it. The case with dots reads
// userFolder/x/../temp, which comes down to userFolder/temp and so is still inside the data
// folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedFolders,
    ::testing::Values(
        RefusedCase{"Empty", [](const TestFolder &) { return QString(); }, true},
        RefusedCase{"Relative", [](const TestFolder &) { return QStringLiteral("MioSito"); }, true},
        RefusedCase{"Root", [](const TestFolder &) { return QStringLiteral("/"); }, true},
        RefusedCase{"Home", [](const TestFolder &) { return QDir::homePath(); }, true},
        RefusedCase{"InHome", [](const TestFolder &) { return QDir::homePath() + "/MioSito"; }, false},
        RefusedCase{"ProgramFolder", [](const TestFolder &) { return AppFolders::programFolder(); }, true},
        RefusedCase{"InProgramFolder", [](const TestFolder &) { return AppFolders::programFolder() + "/res"; }, true},
        RefusedCase{"AboveProgramFolder",
                    [](const TestFolder &) { return QFileInfo(AppFolders::programFolder()).path(); }, true},
        RefusedCase{"DataFolder", [](const TestFolder &) { return AppFolders::userFolder(); }, true},
        RefusedCase{"ScratchFolder", [](const TestFolder &) { return AppFolders::scratchFolder(); }, true},
        RefusedCase{"PublishFolder", [](const TestFolder &) { return AppFolders::publishFolder() + "/nuovo"; }, true},
        RefusedCase{"AboveDataFolder", [](const TestFolder &) { return QFileInfo(AppFolders::userFolder()).path(); },
                    true},
        RefusedCase{"ThroughALinkIntoTheProgramFolder",
                    [](const TestFolder &elsewhere) {
                        // The path is spelled wholly under the test's own folder; only following
                        // the link shows that it leads into the program folder, so a comparison of
                        // the texts alone would accept it.
                        QFile::link(AppFolders::programFolder(), elsewhere.file("programma"));
                        return elsewhere.file("programma/sito");
                    },
                    true},
        RefusedCase{"DotsBackIntoTheDataFolder",
                    [](const TestFolder &) { return AppFolders::userFolder() + "/x/../temp"; }, true},
        RefusedCase{"NewFolderElsewhere", [](const TestFolder &elsewhere) { return elsewhere.file("a/b/sito"); },
                    false}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(SiteExportTest, ARefusedFolderIsNamedAndNothingIsBuilt)
{
    // The blanks and the closing slash are dropped first, so "  MioSito/ " becomes "MioSito",
    // which is relative and therefore refused. The site remembers the tidied name even so.
    EXPECT_FALSE(exports.ExportToFolder(QStringLiteral("  MioSito/ ")));
    EXPECT_EQ(site.ExportFolder(), QStringLiteral("MioSito"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("MioSito\r\r") + GetResText(TextFolderRefused)});
    EXPECT_FALSE(QFileInfo::exists(AppFolders::scratchFolder() + "/home.html"));

    prompter.clear();
    // With no folder to name, the message is the bare text, without the name and the two carriage
    // returns before it.
    EXPECT_FALSE(exports.ExportToFolder(QString()));
    EXPECT_EQ(texts(), QStringList{GetResText(TextFolderRefused)});
}

// --------------------------------------------- a folder that holds files

struct ContentCase
{
    const char *name;
    // Receives a path that does not exist yet; the "Missing" case leaves it that way.
    std::function<void(const QString &folder)> fill;
    bool asks;
};

class FolderContents : public SiteExportTest, public ::testing::WithParamInterface<ContentCase>
{
};

TEST_P(FolderContents, AskBeforeOverwritingOnlyWhenOrdinaryFilesLieInTheFolder)
{
    const ContentCase &row = GetParam();
    const QString folder = output.file("sito");
    row.fill(folder);
    // Scripted for every row, though only a row that asks uses it. Should a question appear where
    // none is expected, Cancel would stop the export and the row would fail.
    prompter.script({Prompter::Answer::Cancel});
    const bool exported = exports.ExportToFolder(folder);
    EXPECT_EQ(exported, !row.asks);
    EXPECT_EQ(QFileInfo::exists(folder + "/home.html"), !row.asks);
    if (row.asks) {
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, GetResText(TextFolderHoldsFiles));
        EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::OkCancel);
    } else {
        EXPECT_EQ(texts(), QStringList{GetResText(TextExported)});
    }
}

// Only ordinary files directly in the folder bring the question: images/logo.gif one level down
// does not, nor does the hidden .nascosto, but vecchia.html does.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderContents,
    ::testing::Values(ContentCase{"Missing", [](const QString &) {}, false},
                      ContentCase{"Empty", [](const QString &folder) { QDir().mkpath(folder); }, false},
                      ContentCase{"OnlySubFolders",
                                  [](const QString &folder) {
                                      QDir().mkpath(folder + "/images");
                                      QFile file(folder + "/images/logo.gif");
                                      (void)file.open(QIODevice::WriteOnly);
                                  },
                                  false},
                      ContentCase{"OnlyAHiddenFile",
                                  [](const QString &folder) {
                                      QDir().mkpath(folder);
                                      QFile file(folder + "/.nascosto");
                                      (void)file.open(QIODevice::WriteOnly);
                                  },
                                  false},
                      ContentCase{"AFile",
                                  [](const QString &folder) {
                                      QDir().mkpath(folder);
                                      // Opening for writing creates the file and the destructor
                                      // closes it, so an empty file is enough to make the export
                                      // ask.
                                      QFile file(folder + "/vecchia.html");
                                      (void)file.open(QIODevice::WriteOnly);
                                  },
                                  true}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

// ----------------------------------------------------------- the export

TEST_F(SiteExportTest, AnExportBuildsThePublishedSiteIntoTheFolder)
{
    AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Riservata")).setLocked(true);
    // A site with a reserved page is refused while the password is still the default one, so this
    // must come before the export.
    site.PagesLocked().setPsw(0, QStringLiteral("una parola nuova"));
    const QString folder = output.file("sito");
    // The slash added here must not reach the site: ExportFolder is expected without it.
    ASSERT_TRUE(exports.ExportToFolder(folder + "/"));
    EXPECT_EQ(site.ExportFolder(), folder);
    EXPECT_EQ(texts(), QStringList{GetResText(TextExported)});
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/pg001.html"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/pg002.php")) << "a reserved page keeps its guard";
    // With this flag on, a reserved page is built as pg002.html and not as pg002.php, so an export
    // must not leave it set.
    EXPECT_FALSE(site.BuildTest());
}

TEST_F(SiteExportTest, WhatTheSiteWentWithoutIsReportedInsteadOfTheSuccessMessage)
{
    // Neither the icon nor its folder exists. A missing file of this kind does not stop the build:
    // the export still returns true, and the report takes the place of the message.
    site.setIcon(output.file("manca/icona.ico"));
    ASSERT_TRUE(exports.ExportToFolder(output.file("sito")));
    EXPECT_TRUE(prompter.shown().isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].heading(), GetResText(TextBuildProblems));
    ASSERT_EQ(reports[0].rows().size(), 1);
    EXPECT_EQ(reports[0].rows()[0].kind, BuildReport::KindName(BuildContext::WarningKind::Icon));
    EXPECT_EQ(reports[0].rows()[0].file, output.file("manca/icona.ico"));
    // Only the presence of a reason is checked, so its wording stays free.
    EXPECT_FALSE(reports[0].rows()[0].reason.isEmpty());
}

TEST_F(SiteExportTest, AFailedExportShowsWhatFailedAndStays)
{
    // No such model exists, which makes the build itself fail, unlike a missing icon. The report
    // then comes under the heading for a failure, not the one for problems.
    site.setModelPath(QStringLiteral("Prove\\Assente"));
    EXPECT_FALSE(exports.ExportToFolder(output.file("sito")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].heading(), GetResText(TextBuildFailed));
    EXPECT_FALSE(reports[0].isEmpty());
    EXPECT_EQ(texts(), QStringList{GetResText(5)}) << "the build's own warning, and no success";
}

// The page is locked but no password is set, so the default one is still in force and both roads
// refuse.
TEST_F(SiteExportTest, ASiteThatMayNotBePublishedIsNeitherExportedNorBuiltForTheUpload)
{
    AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Riservata")).setLocked(true);
    QDir().mkpath(AppFolders::publishFolder());
    // A build for the upload empties the publish folder, so this file survives only if the
    // password is checked before anything is cleared.
    QFile earlier(AppFolders::publishFolder() + "/earlier.html");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();

    EXPECT_FALSE(exports.ExportToFolder(output.file("sito")));
    EXPECT_FALSE(exports.BuildForUpload());
    // One entry for each of the two calls.
    EXPECT_EQ(texts(), (QStringList{GetResText(TextDefaultPassword), GetResText(TextDefaultPassword)}));
    EXPECT_FALSE(QFileInfo::exists(output.file("sito")));
    EXPECT_TRUE(QFileInfo::exists(AppFolders::publishFolder() + "/earlier.html")) << "nothing was started";
}

// ------------------------------------------------------- the FTP build

TEST_F(SiteExportTest, TheUploadBuildEmptiesThePublishFolderAndNeverTouchesTheTestPages)
{
    AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Riservata")).setLocked(true);
    site.PagesLocked().setPsw(0, QStringLiteral("una parola nuova"));
    // A Test is built first so that the scratch folder holds pages that could be harmed. The flag
    // goes off again before the upload build, which needs the published form of the pages.
    site.setBuildTest(true);
    ASSERT_TRUE(site.Build_All(QString(), QString()));
    site.setBuildTest(false);
    // A leftover from an earlier build, there to show that folders are cleared as well as files.
    QDir().mkpath(AppFolders::publishFolder() + "/vecchio");

    ASSERT_TRUE(exports.BuildForUpload());
    const QString publish = AppFolders::publishFolder();
    // Compared with links resolved: were both names to lead to one folder, emptying it for the
    // upload would wipe the Test's pages.
    EXPECT_NE(QDir(publish).canonicalPath(), QDir(AppFolders::scratchFolder()).canonicalPath());
    EXPECT_FALSE(QFileInfo::exists(publish + "/vecchio"));
    EXPECT_TRUE(QFileInfo::exists(publish + "/pg002.php"));
    EXPECT_FALSE(QFileInfo::exists(publish + "/pg002.html")) << "no unguarded reserved page is sent";
    // The unguarded page is still there and no guarded one has joined it, so the scratch folder
    // was neither emptied nor written to.
    EXPECT_TRUE(QFileInfo::exists(AppFolders::scratchFolder() + "/pg002.html"));
    EXPECT_FALSE(QFileInfo::exists(AppFolders::scratchFolder() + "/pg002.php"));
    // Unlike the export to a folder, a successful build for the upload says nothing.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(SiteExportTest, AFailedUploadBuildIsReportedAndRefusesTheWayOn)
{
    site.setModelPath(QStringLiteral("Prove\\Assente"));
    EXPECT_FALSE(exports.BuildForUpload());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].heading(), GetResText(TextBuildFailed));
}

// ------------------------------------------------------------ grouping

struct NameCase
{
    const char *name;
    QString projectPath;
    QString title;
    QString fileName;
};

class GroupedFileNames : public ::testing::TestWithParam<NameCase>
{
};

// The last part of the project's path wins, then the title with .vkd added, then MioSito.vkd.
TEST_P(GroupedFileNames, AreOnePlainNameTakenFromTheProjectOrItsTitle)
{
    const NameCase &row = GetParam();
    EXPECT_EQ(SiteExport::GroupProjectFileName(row.projectPath, row.title), row.fileName);
}

// Backslashes separate folders too, so a path made on Windows gives vecchio.vkd. In a title each
// separator or control character becomes one underscore: "Riga", newline, "nuova", tab gives
// Riga_nuova_.vkd. The title ".." merely gains its ending and becomes "...vkd". A path that ends
// in a separator has no file name, so the title is used.
INSTANTIATE_TEST_SUITE_P(
    Names, GroupedFileNames,
    ::testing::Values(NameCase{"ProjectFile", "/home/u/Lavori/sito.vkd", "Titolo", "sito.vkd"},
                      NameCase{"ProjectFileMadeOnWindows", "C:\\Lavori\\vecchio.vkd", "Titolo", "vecchio.vkd"},
                      NameCase{"Title", "", "Il mio sito", "Il mio sito.vkd"},
                      NameCase{"NeitherIsMioSito", "", "", "MioSito.vkd"},
                      NameCase{"BlankTitle", "  ", "   ", "MioSito.vkd"},
                      NameCase{"SeparatorsInTheTitle", "", "Arte/Storia\\Mostre", "Arte_Storia_Mostre.vkd"},
                      NameCase{"ControlCharactersInTheTitle", "", QStringLiteral("Riga\nnuova\t"), "Riga_nuova_.vkd"},
                      NameCase{"DotsForATitle", "", "..", "...vkd"},
                      NameCase{"PathEndingInASeparator", "/progetti/", "Titolo", "Titolo.vkd"}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST_F(SiteExportTest, GroupingCopiesTheFilesAndSavesTheProjectThere)
{
    site.setIcon(output.write("altrove/icona.ico", "icon"));
    const QString folder = output.file("lavoro");
    // The empty path stands for a project never saved, so the name comes from the title.
    const std::optional<QString> saved = exports.GroupProject(folder, QString());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, folder + "/Prove.vkd");
    EXPECT_TRUE(QFileInfo::exists(*saved));
    // The site now points at the copy, not at the file in altrove.
    EXPECT_EQ(site.Icon(), folder + "/icona.ico");
    EXPECT_EQ(site.GroupFolder(), folder);
    EXPECT_EQ(texts(), QStringList{GetResText(TextGrouped)});
}

TEST_F(SiteExportTest, FilesThatCouldNotBeCopiedKeepTheirReferencesAndAreReported)
{
    const QString missing = output.file("altrove/sparita.ico");
    site.setIcon(missing);
    // Only the name is taken from the project's path: a/sito.vkd is never created here, and the
    // project is saved as lavoro/sito.vkd.
    const std::optional<QString> saved = exports.GroupProject(output.file("lavoro"), output.file("a/sito.vkd"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, output.file("lavoro/sito.vkd"));
    EXPECT_TRUE(QFileInfo::exists(*saved));
    // A reference moves only when its file was copied; otherwise the project would point at a copy
    // that does not exist.
    EXPECT_EQ(site.Icon(), missing);
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the report stands in for 1131";
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].heading(), GetResText(TextGroupProblems));
    ASSERT_EQ(reports[0].rows().size(), 1);
    EXPECT_EQ(reports[0].rows()[0].file, missing);
}

TEST_F(SiteExportTest, AProjectThatCannotBeSavedThereIsAnErrorNotASuccess)
{
    const QString folder = output.file("lavoro");
    // A folder that is not empty takes the very name the project file needs, so the save cannot
    // succeed.
    QDir().mkpath(folder + "/Prove.vkd/occupato");
    EXPECT_FALSE(exports.GroupProject(folder, QString()).has_value());
    // Stops the test here if nothing was shown, as last() on an empty list is undefined.
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts().last(), folder + "/Prove.vkd\r\r" + GetResText(4));
    EXPECT_FALSE(texts().contains(GetResText(TextGrouped)));
}

TEST_F(SiteExportTest, AGroupFolderHoldingFilesAsksFirstAndCancelCopiesNothing)
{
    site.setIcon(output.write("altrove/icona.ico", "icon"));
    output.write("lavoro/appunti.txt", "miei");
    prompter.script({Prompter::Answer::Cancel});
    EXPECT_FALSE(exports.GroupProject(output.file("lavoro"), QString()).has_value());
    EXPECT_EQ(texts(), QStringList{GetResText(TextFolderHoldsFiles)});
    EXPECT_FALSE(QFileInfo::exists(output.file("lavoro/icona.ico")));
    // Cancel leaves the site as it was too: the icon still refers to the file outside the group
    // folder.
    EXPECT_EQ(site.Icon(), output.file("altrove/icona.ico"));
}

// ------------------------------------------- a folder that cannot be made

struct UnmadeFolderCase
{
    const char *name;
    // Brings both roads down to a yes or no, so that one test body can run either.
    std::function<bool(SiteExport &, const QString &)> run;
    // Whether the failure also reaches the report callback, besides the warning.
    bool reported;
};

class UnmadeFolders : public SiteExportTest, public ::testing::WithParamInterface<UnmadeFolderCase>
{
};

TEST_P(UnmadeFolders, AreWarnedAboutByTheWindowBeforeTheFailureReport)
{
    const UnmadeFolderCase &row = GetParam();
    // An ordinary file stands where a parent folder is needed, so file/sito cannot be made
    // whatever rights the user running the test has.
    output.write("file", "not a folder");
    const QString folder = output.file("file/sito");
    // Stays at -1 if no report comes; 0 would mean that the report came before the warning.
    qsizetype shownAtReport = -1;
    QList<BuildReport::Row> reported;
    // A separate SiteExport, because the fixture's callback only stores the reports, while this
    // one also notes how many messages had been shown by then.
    SiteExport window{site, prompter, [&](const BuildReport &report) {
                          shownAtReport = prompter.shown().size();
                          reported = report.rows();
                      }};

    EXPECT_FALSE(row.run(window, folder));
    ASSERT_EQ(prompter.shown().size(), 1);
    // The warning names the folder with a closing slash, though it was passed without one.
    EXPECT_EQ(prompter.shown()[0].text, folder + "/\r\r" + GetResText(10));
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    // For the export the warning is already there when the report arrives, which gives 1; grouping
    // sends no report, which leaves -1.
    EXPECT_EQ(shownAtReport, row.reported ? 1 : -1);
    // The report gives the folder and why it could not be made.
    if (row.reported) {
        // The row names the folder that was asked for, while its reason names the parent that is
        // in the way.
        EXPECT_EQ(reported, (QList<BuildReport::Row>{{"Errore", "", folder,
                                                      "al posto della cartella " + output.file("file") + " c'è un file"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, UnmadeFolders,
    ::testing::Values(
        UnmadeFolderCase{"Export", [](SiteExport &window, const QString &folder) { return window.ExportToFolder(folder); },
                         true},
        UnmadeFolderCase{"Grouping",
                         [](SiteExport &window, const QString &folder) {
                             return window.GroupProject(folder, QString()).has_value();
                         },
                         false}),
    [](const ::testing::TestParamInfo<UnmadeFolderCase> &info) { return std::string(info.param.name); });

} // namespace
