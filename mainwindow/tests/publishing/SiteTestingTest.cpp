/*
 * Runs Site_Test on a small site held by a PanelWizard, with the panels, the editor host, the
 * dialogs and the desktop's opener replaced by doubles that record what they are asked and answer
 * as told. A test sets the site or a double's answer, calls Site_Test, then compares the scratch
 * folder, the opened URLs and the dialogs shown. Together the tests pin the order of a run: the
 * open panel or editor is stored, the pages are built, warnings are shown, the page is opened, and
 * a report of what was missing comes last.
 */
#include "SiteTesting.h"

#include "AppFolders.h"
#include "BuildReportWindow.h"
#include "DesktopOpener.h"
#include "FileRoutines.h"
#include "IniFile.h"
#include "NoticeDialog.h"
#include "Notices.h"
#include "PanelWizard.h"
#include "ProgramWindow.h"
#include "QStringPrinter.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "SiteBuildFixture.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using P = PanelNumber;
using Scope = SiteTesting::TestScope;
// The number of the notice's text for GetResText, and also the one in the Msg_1008 setting that
// decides whether the notice may show.
constexpr int TextReservedNotice = 1008;

// The test build over the engine with scripted panels, on the fixture's
// model: home, pages pg001 and pg002 under the top level, level lv003 with
// page pg004.
class SiteTestingTest : public ::testing::Test
{
protected:
    SiteTestingTest()
    {
        // The wizard gets a reference while m_panels keeps the ownership, so a test can look a
        // panel up by its number, set its answer and read its counter.
        for (const PanelNumber each : PanelTable::AllPanels()) {
            m_panels[each] = std::make_unique<ScriptedPanel>(each, journal);
            wizard.addPanel(*m_panels[each]);
        }
        wizard.setEditorHost(editors);
        auto site = std::make_unique<Site>();
        ProgramFolderFixture::useModel(*site);
        AddPage(*site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Uno"));
        AddPage(*site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Due"));
        // The closing false makes lv003 a level instead of a page, which is why the lists of built
        // files go from pg002.html straight to pg004.html.
        AddPage(*site, QStringLiteral("lv003"), QStringLiteral("menu"), 2, QStringLiteral("Livello"), false);
        AddPage(*site, QStringLiteral("pg004"), QStringLiteral("lv003"), 3, QStringLiteral("Quattro"));
        wizard.OpenSite(std::move(site));
        wizard.setCurrentPage(&wizard.site()->PageHome());
        wizard.ShowPanel(P::PageGrid);
        // The desktop's style is looked at once at start-up; its notice is
        // turned off here unless a test turns it on.
        GetIsThemedXP();
        // A value of 1 marks a notice as turned off and 0 lets it show. Both are written here so
        // that no test depends on what the settings held before.
        WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1007"), QStringLiteral("1"),
                 AppFolders::settingsFilePath());
        WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1008"), QStringLiteral("0"),
                 AppFolders::settingsFilePath());
        // builtPages() lists whatever lies in this folder, so files left by an earlier test would
        // count as built by this one.
        EmptyFolder(AppFolders::scratchFolder(), false);
    }

    Site &site() { return *wizard.site(); }
    // The home page has an accessor of its own and is not looked up in Pages(), so its key is told
    // apart here; the scope table can then name it like the other pages.
    void setCurrentPage(const QString &key)
    {
        wizard.setCurrentPage(key == Page::HomeKey ? &site().PageHome() : &site().Pages().Item(key));
    }
    // Sorted by name, so that the result can be compared with a literal list; subfolders are not
    // searched.
    QStringList builtPages() const
    {
        return QDir(AppFolders::scratchFolder()).entryList({"*.html"}, QDir::Files, QDir::Name);
    }
    QStringList opened() const
    {
        QStringList files;
        for (const QUrl &url : opener.opened())
            files << url.toLocalFile();
        return files;
    }
    // The texts of the notices shown, read as they open.
    void recordNotices(int count)
    {
        // The tests ask for four handlers where they expect one notice or none, so a notice shown
        // too often is recorded as well and breaks the comparison.
        for (int each = 0; each < count; ++each) {
            prompter.scriptDialog([this](QDialog &dialog) {
                if (qobject_cast<NoticeDialog *>(&dialog) == nullptr)
                    return;
                for (const QLabel *label : dialog.findChildren<QLabel *>()) {
                    // The lists are compared whole, so the dialog's other labels must stay out;
                    // the first word of the text picks the ones to keep.
                    if (label->text().startsWith(QStringLiteral("Nella")) || label->text().startsWith(QStringLiteral("Per")))
                        notices << label->text();
                }
            });
        }
    }

    // Members are built in this order and destroyed in reverse: a scope follows the double it
    // installs, the wizard follows its frame and view, and testing follows the wizard.
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingOpener opener;
    OpenerScope openerScope{opener};
    RecordingFrame frame;
    RecordingView view;
    ScriptedEditorHost editors;
    QStringList journal;
    PanelWizard wizard{frame, view, [](int) {}};
    SiteTesting testing{wizard, nullptr};
    QStringList notices;
    std::map<PanelNumber, std::unique_ptr<ScriptedPanel>> m_panels;
};

// ------------------------------------------------------------ the scope

struct ScopeCase
{
    // Becomes part of the test's name through the lambda of the instantiation, so it must be
    // unique and hold only letters, digits and underscores.
    const char *name;
    Scope scope;
    const char *currentPage;
    bool introPreview;
    // In name order and without index.html, which the test takes out of the folder's list before
    // comparing.
    QStringList built;
    const char *opened;
};

class TestScopes : public SiteTestingTest, public ::testing::WithParamInterface<ScopeCase>
{
};

TEST_P(TestScopes, BuildTheirPagesAndOpenTheCurrentOne)
{
    const ScopeCase &row = GetParam();
    setCurrentPage(QString::fromLatin1(row.currentPage));
    site().PageIntro().setPreview(row.introPreview);
    testing.Site_Test(row.scope);

    QStringList built = builtPages();
    built.removeAll(QStringLiteral("index.html"));
    EXPECT_EQ(built, row.built);
    EXPECT_EQ(opened(), QStringList{AppFolders::scratchFolder() + QLatin1Char('/') + QString::fromLatin1(row.opened)});
    EXPECT_FALSE(site().PageIntro().Preview()) << "the intro page is previewed once";
    EXPECT_FALSE(site().BuildTest());
    EXPECT_EQ(m_panels.at(P::PageGrid)->stored, 1) << "the panel is stored first";
    EXPECT_TRUE(prompter.dialogsShown().isEmpty()) << "nothing to report";
}

// The whole site gives the same four pages whichever page is current, and the current page alone
// gives one. In the last row pg001 is current, yet index.html is opened, because an intro page
// waiting for its preview goes first.
INSTANTIATE_TEST_SUITE_P(
    Scopes, TestScopes,
    ::testing::Values(
        ScopeCase{"WholeSiteFromHome", Scope::WholeSite, "home", false,
                  {"home.html", "pg001.html", "pg002.html", "pg004.html"}, "home.html"},
        ScopeCase{"WholeSiteOpensTheCurrentPage", Scope::WholeSite, "pg002", false,
                  {"home.html", "pg001.html", "pg002.html", "pg004.html"}, "pg002.html"},
        ScopeCase{"OnePage", Scope::CurrentPage, "pg004", false, {"pg004.html"}, "pg004.html"},
        ScopeCase{"TheHomePageAlone", Scope::CurrentPage, "home", false, {"home.html"}, "home.html"},
        ScopeCase{"IntroPageToPreview", Scope::WholeSite, "pg001", true,
                  {"home.html", "pg001.html", "pg002.html", "pg004.html"}, "index.html"}),
    [](const ::testing::TestParamInfo<ScopeCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------- the notices

TEST_F(SiteTestingTest, AReservedMapShowsItsNoticeOncePerTest)
{
    // Two locked pages, so that a notice for each page instead of one for the test would give a
    // list of two.
    site().Pages().Item(QStringLiteral("pg001")).setLocked(true);
    site().Pages().Item(QStringLiteral("pg004")).setLocked(true);
    recordNotices(4);
    testing.Site_Test(Scope::WholeSite);
    EXPECT_EQ(notices, QStringList{GetResText(TextReservedNotice)});
    EXPECT_TRUE(QFileInfo::exists(AppFolders::scratchFolder() + "/pg001.html")) << "plain pages in a test";
    EXPECT_FALSE(QFileInfo::exists(AppFolders::scratchFolder() + "/pg001.php"));

    notices.clear();
    prompter.clear();
    site().Pages().Item(QStringLiteral("pg001")).setLocked(false);
    site().Pages().Item(QStringLiteral("pg004")).setLocked(false);
    recordNotices(4);
    testing.Site_Test(Scope::WholeSite);
    EXPECT_TRUE(notices.isEmpty());
}

// The notice about Internet Explorer's information bar belongs to the
// Windows visual styles: no desktop here has them, so even a notice never
// turned off stays away.
TEST_F(SiteTestingTest, TheInformationBarNoticeNeverShows)
{
    // Undoes the fixture's 1, so that the setting cannot be what keeps the notice away.
    WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1007"), QStringLiteral("0"), AppFolders::settingsFilePath());
    EXPECT_FALSE(IsThemedXP());
    testing.Site_Test(Scope::WholeSite);
    EXPECT_TRUE(prompter.dialogsShown().isEmpty()) << prompter.dialogsShown().join(' ').toStdString();
    EXPECT_EQ(opened().size(), 1);
}

// ------------------------------------------------ what ends a test early

TEST_F(SiteTestingTest, ARefusedStoreEndsTheTestBeforeAnythingIsBuilt)
{
    m_panels.at(P::PageGrid)->storeAnswer = false;
    testing.Site_Test(Scope::WholeSite);
    EXPECT_TRUE(builtPages().isEmpty());
    EXPECT_TRUE(opener.opened().isEmpty());

    // With an editor hosted, the editor is stored instead of the panel.
    m_panels.at(P::PageGrid)->storeAnswer = true;
    // The run above already asked this panel, so the count starts again and the 0 expected below
    // speaks of the second run alone.
    m_panels.at(P::PageGrid)->stored = 0;
    editors.hosting = true;
    editors.storeAnswer = false;
    testing.Site_Test(Scope::WholeSite);
    EXPECT_EQ(editors.stores, 1);
    EXPECT_EQ(m_panels.at(P::PageGrid)->stored, 0);
    EXPECT_TRUE(builtPages().isEmpty());

    editors.storeAnswer = true;
    testing.Site_Test(Scope::WholeSite);
    EXPECT_EQ(opener.opened().size(), 1);
    EXPECT_TRUE(editors.unloads.isEmpty()) << "the editor stays open";
}

TEST_F(SiteTestingTest, AFailedBuildOpensNothingAndReportsWhatFailed)
{
    site().setModelPath(QStringLiteral("Prove\\Assente"));
    QString heading;
    // The heading is copied while the window is open, as the window need not outlive Site_Test.
    prompter.scriptDialog([&](QDialog &dialog) { heading = static_cast<BuildReportWindow &>(dialog).heading().text(); });
    testing.Site_Test(Scope::WholeSite);
    EXPECT_TRUE(opener.opened().isEmpty());
    EXPECT_EQ(prompter.dialogsShown(), QStringList{QStringLiteral("BuildReportWindow")});
    EXPECT_EQ(heading, GetResText(8));
    EXPECT_FALSE(site().BuildTest());
}

TEST_F(SiteTestingTest, WhatTheBuildHadToSayIsShownBeforeThePageIsOpened)
{
    // A horizontal menu with room for two entries, and four to show.
    program.program.write("Models/Horizontal/Prove/Stretto/index.html", ProgramFolderFixture::Template);
    program.program.write("Models/Horizontal/Prove/Stretto/Settings.ini",
                          "[Model]\r\nContentWidth=776\r\nMenuSpan=0\r\nMenuHWidth=240\r\n");
    site().setMenuType(1);
    site().setModelPath(QStringLiteral("Prove\\Stretto"));
    site().setModelColor(QString());
    // Each message with the number of pages the browser had opened by then.
    struct OrderPrompter : ScriptedPrompter
    {
        explicit OrderPrompter(const RecordingOpener &opener) : opener(opener) {}
        Answer ask(const Message &message) override
        {
            openedBefore << opener.opened().size();
            return ScriptedPrompter::ask(message);
        }
        const RecordingOpener &opener;
        QList<qsizetype> openedBefore;
    } ordered(opener);
    // Takes the place of the fixture's prompter until the test ends, so the checks below read
    // ordered and not prompter.
    PrompterScope scope(ordered);

    testing.Site_Test(Scope::WholeSite);
    ASSERT_EQ(ordered.shown().size(), 1);
    EXPECT_EQ(ordered.shown()[0].text, GetResText(1118));
    EXPECT_EQ(ordered.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(ordered.shown()[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(ordered.openedBefore, QList<qsizetype>{0}) << "the warning comes before the page opens";
    EXPECT_EQ(opened().size(), 1);
}

TEST_F(SiteTestingTest, WhatTheTestWentWithoutIsReportedAfterThePageIsOpened)
{
    // An icon that is not there does not stop the build, unlike the absent model above: the page
    // still opens and the report follows.
    site().setIcon(QStringLiteral("/non/esiste/icona.ico"));
    testing.Site_Test(Scope::WholeSite);
    EXPECT_EQ(opened().size(), 1);
    EXPECT_EQ(prompter.dialogsShown(), QStringList{QStringLiteral("BuildReportWindow")});
}

// The desktop's launcher of the test, first on the search path while it
// lives: it finds no program for what it is given, and says so by its exit
// status, as "xdg-open" does.
class LauncherWithoutBrowser
{
public:
    LauncherWithoutBrowser()
    {
        const QString launcher = m_folder.write(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
        // m_path was read before this body ran, so it holds the search path without the test's
        // folder and can be put back as it was.
        qputenv("PATH", m_folder.path().toLocal8Bit() + ':' + m_path);
    }
    ~LauncherWithoutBrowser() { qputenv("PATH", m_path); }
    // A copy would put PATH back a second time, at the end of its own life.
    LauncherWithoutBrowser(const LauncherWithoutBrowser &) = delete;
    LauncherWithoutBrowser &operator=(const LauncherWithoutBrowser &) = delete;

private:
    TestFolder m_folder;
    QByteArray m_path = qgetenv("PATH");
};

TEST_F(SiteTestingTest, ABrowserThatCannotStartIsToldAfterTheReportIsClosed)
{
    site().setIcon(QStringLiteral("/non/esiste/icona.ico"));
    const LauncherWithoutBrowser launcher;
    DesktopOpener desktop;
    OpenerScope desktopScope(desktop);
    // What shows, in order: the report opening and closing, the messages.
    struct JournalPrompter : ScriptedPrompter
    {
        Answer ask(const Message &message) override
        {
            journal << message.text;
            return ScriptedPrompter::ask(message);
        }
        int showModal(QDialog &dialog) override
        {
            journal << QString::fromLatin1(dialog.metaObject()->className());
            const int result = ScriptedPrompter::showModal(dialog);
            // Noted after the dialog has returned, so a message shown over the open report would
            // stand between the two entries and fail the comparison.
            journal << QStringLiteral("closed");
            return result;
        }
        QStringList journal;
    } shown;
    PrompterScope scope(shown);
    // The user reads the report for as long as the launcher takes to end.
    shown.scriptDialog([](QDialog &) {
        // By the time the report closes the launcher has already failed, so the message had its
        // chance to come too early; the journal shows that it waited.
        EXPECT_TRUE(QTest::qWaitFor([] { return DesktopOpener::RunningLaunchers() == 0; }, 20000));
    });

    testing.Site_Test(Scope::WholeSite);
    EXPECT_EQ(shown.journal, QStringList({QStringLiteral("BuildReportWindow"), QStringLiteral("closed"), GetResText(11)}));
}

} // namespace
