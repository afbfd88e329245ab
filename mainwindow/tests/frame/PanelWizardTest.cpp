/*
 * Drives the wizard's engine through scripted panels, a recording frame and view, and scripted
 * choices, so no real window is needed. A test sets what the doubles will answer, shows a panel,
 * sends the engine one move, key or section jump, and then reads the result from the engine and
 * from what the doubles recorded. All panels write into one shared journal, which makes the order
 * of calls across panels visible. Moves within the page grid also need an open site, which
 * openSite supplies.
 */
#include "PanelWizard.h"

#include "AppFolders.h"
#include "ErrorLog.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

using P = PanelNumber;
// Short names for the button states the tests compare; Pressed is the state of the section the
// user is in.
constexpr qint32 Normal = QxButton::NormalState;
constexpr qint32 Disabled = QxButton::DisabledState;
constexpr qint32 Pressed = QxButton::CurrentState;

// The engine over fourteen scripted panels, with a site whose map holds, in
// walk order: home, level L (Index 0), page A under it (1), page B (2),
// an empty level M (3).
class PanelWizardTest : public ::testing::Test
{
protected:
    PanelWizardTest()
    {
        // Each panel is registered before a test can show it. The engine gets a reference, so the
        // panels live behind unique_ptr in the map and keep their addresses.
        for (const PanelNumber each : PanelTable::AllPanels()) {
            m_panels[each] = std::make_unique<ScriptedPanel>(each, journal);
            wizard.addPanel(*m_panels[each]);
        }
        wizard.setModelChoice(models);
        wizard.setExportChoice(exports);
        wizard.setEditorHost(editors);
    }

    // at() throws for a number that was not registered, where operator[] would quietly add an
    // empty pointer and crash on use.
    ScriptedPanel &panel(PanelNumber number) { return *m_panels.at(number); }

    // The digits in each key repeat the page's Index, so lv000 is 0 and pg002 is 2. The last
    // argument is false for the two levels, which the grid must pass over.
    void openSite()
    {
        auto site = std::make_unique<Site>();
        AddPage(*site, QStringLiteral("lv000"), Page::TopLevelKey, 0, QStringLiteral("L"), false);
        AddPage(*site, QStringLiteral("pg001"), QStringLiteral("lv000"), 1, QStringLiteral("A"));
        AddPage(*site, QStringLiteral("pg002"), Page::TopLevelKey, 2, QStringLiteral("B"));
        AddPage(*site, QStringLiteral("lv003"), Page::TopLevelKey, 3, QStringLiteral("M"), false);
        // The engine takes the site over, so the local pointer is empty from here on and the home
        // page has to be fetched through wizard.site().
        wizard.OpenSite(std::move(site));
        wizard.setCurrentPage(&wizard.site()->PageHome());
    }

    // The home page is reached by its own accessor and the others by key from the page collection,
    // so the home key needs a branch of its own.
    void setCurrentPage(const QString &key)
    {
        wizard.setCurrentPage(key == Page::HomeKey ? &wizard.site()->PageHome() : &wizard.site()->Pages().Item(key));
    }

    // With no current page this gives an empty string, so a comparison fails in the ordinary way
    // instead of following a null pointer.
    QString currentPageKey() const { return wizard.CurrentPage() ? wizard.CurrentPage()->Key() : QString(); }

    RecordingFrame frame;
    RecordingView view;
    ScriptedModelChoice models;
    ScriptedExportChoice exports;
    ScriptedEditorHost editors;
    QStringList journal;
    QList<int> helpTopics;
    // The callback writes to helpTopics, and the engine is built on frame and view, so these
    // members must stay declared above it: members are constructed in the order of their
    // declaration.
    PanelWizard wizard{frame, view, [this](int topic) { helpTopics.append(topic); }};

private:
    std::map<PanelNumber, std::unique_ptr<ScriptedPanel>> m_panels;
};

// ------------------------------------------------------------ Next and Back

enum class Move { Next, Back };

// One step through the wizard: where it starts, which way it goes and where it must end. The
// defaults describe the plain case, so a row names only what differs, but a row that gives pages
// must also spell out the model and export fields before them.
struct WayCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    PanelNumber from;
    Move move;
    PanelNumber to;
    // The branches: the custom model chosen, the export chosen, the page of
    // the grid before and after.
    bool customModel = false;
    ExportType exportType = ExportType::Internet;
    const char *pageBefore = "home";
    const char *pageAfter = "home";
};

class WizardWays : public PanelWizardTest, public ::testing::WithParamInterface<WayCase>
{
};

// Checks the engine's panel and page and also the view, since the panel left behind must be hidden
// and the title must change with the move.
TEST_P(WizardWays, LeadWhereThePanelTableSays)
{
    const WayCase &way = GetParam();
    openSite();
    models.customInTree[0] = way.customModel;
    exports.chosen = way.exportType;
    wizard.ShowPanel(way.from);
    // Set after the panel is shown, so that nothing done on showing it can move the starting page.
    setCurrentPage(QString::fromLatin1(way.pageBefore));

    if (way.move == Move::Next)
        wizard.Panels_GoNext();
    else
        wizard.Panels_GoBack();

    EXPECT_EQ(number(wizard.CurrentPanel()), number(way.to));
    EXPECT_EQ(currentPageKey(), QString::fromLatin1(way.pageAfter));
    // Comparing the whole list catches a panel that was left visible as well as one that was not
    // shown.
    EXPECT_EQ(view.shown, QList<PanelNumber>{way.to}) << "only the panel shown is visible";
    EXPECT_EQ(view.title, GetResText(5500 + number(way.to)));
}

// The grid rows follow the site's walk order. From home, Next skips level L at 0 and lands on
// pg001 at 1, then on pg002 at 2; after that only the empty level M at 3 remains, so Next leaves
// for Advanced and the page stays pg002. Back from Advanced therefore returns to pg002, not to
// home. The three rows that stay on an export panel are those where Next does the work instead of
// leading on.
INSTANTIATE_TEST_SUITE_P(
    EveryPanel, WizardWays,
    ::testing::Values(
        WayCase{"WelcomeNext", P::Welcome, Move::Next, P::Project},
        WayCase{"WelcomeBackStays", P::Welcome, Move::Back, P::Welcome},
        WayCase{"ProjectNext", P::Project, Move::Next, P::SiteSettings},
        WayCase{"ProjectBack", P::Project, Move::Back, P::Welcome},
        WayCase{"SiteSettingsNext", P::SiteSettings, Move::Next, P::MenuType},
        WayCase{"SiteSettingsBack", P::SiteSettings, Move::Back, P::Project},
        WayCase{"MenuTypeNext", P::MenuType, Move::Next, P::StyleModel},
        WayCase{"MenuTypeBack", P::MenuType, Move::Back, P::SiteSettings},
        WayCase{"ModelNextToMap", P::StyleModel, Move::Next, P::PageMap},
        WayCase{"CustomModelNextToDesigner", P::StyleModel, Move::Next, P::CustomModel, true},
        WayCase{"ModelBack", P::StyleModel, Move::Back, P::MenuType, true},
        WayCase{"DesignerNext", P::CustomModel, Move::Next, P::PageMap, true},
        WayCase{"DesignerBack", P::CustomModel, Move::Back, P::StyleModel, true},
        WayCase{"MapNext", P::PageMap, Move::Next, P::PageGrid},
        WayCase{"MapBackToModels", P::PageMap, Move::Back, P::StyleModel},
        WayCase{"MapBackToDesigner", P::PageMap, Move::Back, P::CustomModel, true},
        WayCase{"GridNextFromHome", P::PageGrid, Move::Next, P::PageGrid, false, ExportType::Internet, "home", "pg001"},
        WayCase{"GridNextPassesLevels", P::PageGrid, Move::Next, P::PageGrid, false, ExportType::Internet, "pg001",
                "pg002"},
        WayCase{"GridNextAfterLastPage", P::PageGrid, Move::Next, P::Advanced, false, ExportType::Internet, "pg002",
                "pg002"},
        WayCase{"GridBackToPreviousPage", P::PageGrid, Move::Back, P::PageGrid, false, ExportType::Internet, "pg002",
                "pg001"},
        WayCase{"GridBackFromFirstPageToHome", P::PageGrid, Move::Back, P::PageGrid, false, ExportType::Internet,
                "pg001", "home"},
        WayCase{"GridBackFromHomeToMap", P::PageGrid, Move::Back, P::PageMap, false, ExportType::Internet, "home",
                "home"},
        WayCase{"AdvancedNext", P::Advanced, Move::Next, P::ExportChoice},
        WayCase{"AdvancedBackKeepsThePage", P::Advanced, Move::Back, P::PageGrid, false, ExportType::Internet, "pg002",
                "pg002"},
        WayCase{"ExportChoiceInternet", P::ExportChoice, Move::Next, P::FtpLogin, false, ExportType::Internet},
        WayCase{"ExportChoiceDisk", P::ExportChoice, Move::Next, P::ExportDisk, false, ExportType::Disk},
        WayCase{"ExportChoiceGroup", P::ExportChoice, Move::Next, P::GroupFiles, false, ExportType::GroupFiles},
        WayCase{"ExportChoiceBack", P::ExportChoice, Move::Back, P::Advanced},
        WayCase{"FtpLoginNext", P::FtpLogin, Move::Next, P::FtpBrowser},
        WayCase{"FtpLoginBack", P::FtpLogin, Move::Back, P::ExportChoice},
        WayCase{"UploadStays", P::FtpBrowser, Move::Next, P::FtpBrowser},
        WayCase{"FtpBrowserBack", P::FtpBrowser, Move::Back, P::FtpLogin},
        WayCase{"ExportStays", P::ExportDisk, Move::Next, P::ExportDisk},
        WayCase{"ExportDiskBack", P::ExportDisk, Move::Back, P::ExportChoice},
        WayCase{"GroupingStays", P::GroupFiles, Move::Next, P::GroupFiles},
        WayCase{"GroupFilesBack", P::GroupFiles, Move::Back, P::ExportChoice}),
    [](const ::testing::TestParamInfo<WayCase> &info) { return std::string(info.param.name); });

// Tries both moves on every panel with a store that refuses, and counts how often the engine
// asked. A panel that is not asked may be left, so its position is not checked.
TEST_F(PanelWizardTest, ARefusedStoreKeepsThePanelForNextAndBack)
{
    openSite();
    // Panels 0 and 13 own nothing; 8 to 12 are stored only by Next.
    for (const PanelNumber each : PanelTable::AllPanels()) {
        for (const Move move : {Move::Next, Move::Back}) {
            // Shown again for each move, because a panel that stores nothing was left by the move
            // before.
            wizard.ShowPanel(each);
            panel(each).storeAnswer = false;
            // Cleared so that the count belongs to this move alone.
            panel(each).stored = 0;
            move == Move::Next ? wizard.Panels_GoNext() : wizard.Panels_GoBack();
            const bool owner = each != P::Welcome && each != P::Advanced;
            // For example, PageMap is asked once whichever way it is left, ExportDisk once for
            // Next and not at all for Back, and Welcome never.
            const bool stores = owner && (move == Move::Next || !PanelTable::IsExportPanel(each));
            EXPECT_EQ(panel(each).stored, stores ? 1 : 0) << number(each);
            if (stores) {
                EXPECT_EQ(wizard.CurrentPanel(), each) << number(each) << " stays when its store refuses";
            }
            // The refusal is lifted before the next round, where this panel may be the one the
            // engine passes through.
            panel(each).storeAnswer = true;
        }
    }
}

// Going to the panel already on show must run its entry again without hiding it. A routine that
// shows the new panel and then hides the old one would leave nothing visible here.
TEST_F(PanelWizardTest, ShowingTheCurrentPanelEntersItAgainAndHidesNothing)
{
    wizard.ShowPanel(P::PageGrid);
    // Only the difference counts, so the number of earlier entries does not matter.
    const int entered = panel(P::PageGrid).entered;
    wizard.ShowPanel(P::PageGrid);
    EXPECT_EQ(panel(P::PageGrid).entered, entered + 1);
    EXPECT_EQ(view.shown, QList<PanelNumber>{P::PageGrid});
}

// -------------------------------------------------------- the frame's buttons

struct ButtonCase
{
    PanelNumber panel;
    Section section;
    qint32 back;
    const char *next;
};

// Runs the table twice, unmodified and modified, because the Save button depends on both the panel
// and that flag.
TEST_F(PanelWizardTest, TheFrameFollowsEachPanel)
{
    const QList<ButtonCase> cases{
        {P::Welcome, Section::None, Disabled, "Avanti"},    {P::Project, Section::None, Normal, "Avanti"},
        {P::SiteSettings, Section::General, Normal, "Avanti"}, {P::MenuType, Section::General, Normal, "Avanti"},
        {P::StyleModel, Section::General, Normal, "Avanti"}, {P::CustomModel, Section::General, Normal, "Avanti"},
        {P::PageMap, Section::Map, Normal, "Avanti"},        {P::PageGrid, Section::Pages, Normal, "Avanti"},
        {P::Advanced, Section::Advanced, Normal, "Avanti"},  {P::ExportChoice, Section::Export, Normal, "Avanti"},
        {P::FtpLogin, Section::Export, Normal, "Avanti"},    {P::FtpBrowser, Section::Export, Normal, "Avvia"},
        {P::ExportDisk, Section::Export, Normal, "Avvia"},   {P::GroupFiles, Section::Export, Normal, "Avvia"},
    };
    // Enabled at the start, so that any disabled section seen below is the work of the panel
    // shown.
    wizard.EnableSections(true);
    for (const bool modified : {false, true}) {
        wizard.SetModified(modified);
        for (const ButtonCase &each : cases) {
            SCOPED_TRACE(number(each.panel));
            wizard.ShowPanel(each.panel);
            EXPECT_EQ(frame.back, each.back);
            EXPECT_EQ(frame.nextCaption, QString::fromLatin1(each.next));
            EXPECT_EQ(wizard.CurrentSection(), each.section);
            for (int index = 0; index < SectionCount; ++index) {
                const auto section = static_cast<Section>(index);
                // With no section every button is disabled; otherwise the panel's own section is
                // pressed and the rest are normal. On PageMap, for instance, Map is pressed and
                // Pages is normal.
                const qint32 expected = each.section == Section::None ? Disabled
                                        : section == each.section     ? Pressed
                                                                      : Normal;
                EXPECT_EQ(frame.sections.value(section), expected) << "section " << index;
            }
            const bool sections = each.section != Section::None;
            // Save needs both sections and changes, while the pop-up's Save needs only sections.
            // On MenuType without changes the first is disabled and the second normal.
            EXPECT_EQ(frame.save, sections && modified ? Normal : Disabled);
            EXPECT_EQ(frame.popUpSave, sections ? Normal : Disabled);
            // These two panels switch the test button off although their section is open; the
            // other export panels keep it.
            const bool publishing = each.panel == P::FtpLogin || each.panel == P::FtpBrowser;
            EXPECT_EQ(frame.test, sections && !publishing ? Normal : Disabled);
            // Panel 1 is left for the others only through its store, which
            // enables the sections again.
            if (!sections)
                wizard.EnableSections(true);
        }
    }
}

// No panel is shown here, so the button can change only through SetModified itself, at once and in
// both directions.
TEST_F(PanelWizardTest, SetModifiedSetsTheSaveButton)
{
    wizard.SetModified(true);
    EXPECT_TRUE(wizard.ProjectModified());
    EXPECT_EQ(frame.save, Normal);
    wizard.SetModified(false);
    EXPECT_FALSE(wizard.ProjectModified());
    EXPECT_EQ(frame.save, Disabled);
}

// ------------------------------------------------------------------ sections

TEST_F(PanelWizardTest, ASectionJumpStoresThePanelWithoutItsExport)
{
    // Three jumps in a row: from a panel that stores, from an export panel that must not, and from
    // one that refuses. The second jump leaves SiteSettings current, which is where the third
    // begins.
    wizard.ShowPanel(P::MenuType);
    wizard.Section_GoTo(P::PageGrid);
    EXPECT_EQ(panel(P::MenuType).stored, 1);
    EXPECT_EQ(wizard.CurrentPanel(), P::PageGrid);

    wizard.ShowPanel(P::ExportDisk);
    wizard.Section_GoTo(P::SiteSettings);
    EXPECT_EQ(panel(P::ExportDisk).stored, 0) << "leaving an export panel by a section exports nothing";
    EXPECT_EQ(wizard.CurrentPanel(), P::SiteSettings);

    panel(P::SiteSettings).storeAnswer = false;
    wizard.Section_GoTo(P::PageMap);
    EXPECT_EQ(wizard.CurrentPanel(), P::SiteSettings) << "a refusal keeps the panel";
}

TEST_F(PanelWizardTest, ASectionJumpWhileAnEditorIsHostedStoresTheEditorFirst)
{
    // The hosted editor lies over the panel, so the jump has to ask the editor. A first refusal
    // must change nothing; the same jump then succeeds.
    wizard.ShowPanel(P::Advanced);
    editors.hosting = true;
    editors.storeAnswer = false;
    wizard.Section_GoTo(P::PageMap);
    EXPECT_EQ(editors.stores, 1);
    EXPECT_TRUE(editors.unloads.isEmpty()) << "an editor that refuses stays open";
    EXPECT_EQ(wizard.CurrentPanel(), P::Advanced);

    editors.storeAnswer = true;
    wizard.Section_GoTo(P::PageMap);
    // An assertion, because first() must not be called on an empty list.
    ASSERT_EQ(editors.unloads.size(), 1);
    // The unload is given the panel to go to, so the target of the jump is not lost when the
    // editor closes.
    EXPECT_EQ(editors.unloads.first(), std::optional<PanelNumber>(P::PageMap));
    EXPECT_EQ(panel(P::Advanced).stored, 0) << "the panel under the editor is not stored again";
}

// ----------------------------------------------------------- loading, help

TEST_F(PanelWizardTest, LoadingTheFormLogsItsStartAndEndAroundThePanelsPreparation)
{
    // A known first line shows that loading adds to the log and does not start it afresh.
    WriteLog(QStringLiteral("before"), ErrorState::none(), false);
    ASSERT_TRUE(wizard.Form_Load());

    EXPECT_EQ(ErrorLogText(), QStringLiteral("before\r\nfrmMain.Load: Start\r\nfrmMain.Load: End\r\n"));
    EXPECT_EQ(view.fitted, 1);
    EXPECT_EQ(models.reads, 1);
    EXPECT_EQ(view.captions.value(P::CustomModel), GetResText(6014));
    EXPECT_EQ(view.captions.size(), 14);
    // Only the entries for frames are compared, in the order in which they were made, which is not
    // the order of the panels' numbers.
    EXPECT_EQ(journal.filter(QStringLiteral("frames")),
              (QStringList{QStringLiteral("frames 4"), QStringLiteral("frames 7"), QStringLiteral("frames 14"),
                           QStringLiteral("frames 10")}));
    // The welcome panel is entered last, when all preparation is done.
    EXPECT_EQ(journal.last(), QStringLiteral("enter 0"));
    EXPECT_EQ(wizard.CurrentPanel(), P::Welcome);
    EXPECT_EQ(frame.back, Disabled);
    EXPECT_EQ(frame.test, Disabled);
}

TEST_F(PanelWizardTest, AnUnreadableModelsListStopsTheLoading)
{
    WriteLog(QStringLiteral("before"), ErrorState::none(), false);
    models.readable = false;
    EXPECT_FALSE(wizard.Form_Load());
    // Start without End in the log is the trace of a loading that broke off; the false result
    // tells the caller.
    EXPECT_EQ(ErrorLogText(), QStringLiteral("before\r\nfrmMain.Load: Start\r\n"));
}

// Help is asked for once on each panel, so the recorded topics must equal the panel numbers in
// table order. A hosted editor then takes precedence with its own topic.
TEST_F(PanelWizardTest, HelpOpensThePanelsTopicOrTheHostedEditors)
{
    for (const PanelNumber each : PanelTable::AllPanels()) {
        wizard.ShowPanel(each);
        wizard.Help();
    }
    QList<int> expected;
    for (const PanelNumber each : PanelTable::AllPanels())
        expected.append(number(each));
    EXPECT_EQ(helpTopics, expected);

    editors.hosting = true;
    editors.helpContext = 5571;
    wizard.Help();
    EXPECT_EQ(helpTopics.last(), 5571);
}

TEST_F(PanelWizardTest, LoadingASiteFillsThePanelsInOrderAndStartsOnTheHomePage)
{
    // The folder may not exist yet, and opening the file would not create it.
    QDir().mkpath(AppFolders::scratchFolder());
    QFile stale(AppFolders::scratchFolder() + QStringLiteral("/old.html"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    openSite();
    // Without a current page before the call, the home page found afterwards must have been set by
    // the loading.
    wizard.setCurrentPage(nullptr);
    // Drops what opening the site wrote, because the journal is compared whole below.
    journal.clear();

    wizard.LoadSiteIntoPanels();

    // The order is fixed and not ascending: 14 comes directly after 4, and 10 comes last. No panel
    // is entered during the loading, or its entry would appear here too.
    EXPECT_EQ(journal, (QStringList{QStringLiteral("load 2"), QStringLiteral("load 3"), QStringLiteral("load 4"),
                                    QStringLiteral("load 14"), QStringLiteral("load 5"), QStringLiteral("load 8"),
                                    QStringLiteral("load 12"), QStringLiteral("load 10")}));
    EXPECT_EQ(wizard.CurrentPage(), &wizard.site()->PageHome());
    EXPECT_FALSE(QFile::exists(stale.fileName())) << "the scratch folder is emptied";
}

// ----------------------------------------------------------------------- keys

TEST_F(PanelWizardTest, KeysGoToTheCurrentPanelAsTheirTableSays)
{
    wizard.ShowPanel(P::PageMap);
    EXPECT_EQ(wizard.Form_KeyDown(Qt::Key_N, Qt::ControlModifier), KeyUse::Consumed);
    EXPECT_EQ(wizard.Form_KeyDown(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier), KeyUse::PassedOn);
    // A single command after two keys shows that adding Shift to Ctrl+N is a different key and
    // runs nothing.
    EXPECT_EQ(panel(P::PageMap).commands, QList<PanelKeyCommand>{PanelKeyCommand::AddPage});

    wizard.ShowPanel(P::FtpBrowser);
    EXPECT_EQ(wizard.Form_KeyDown(Qt::Key_Backspace, Qt::NoModifier), KeyUse::PassedOn);
    EXPECT_EQ(panel(P::FtpBrowser).commands, QList<PanelKeyCommand>{PanelKeyCommand::RemoteFolderUp});

    wizard.ShowPanel(P::Advanced);
    EXPECT_EQ(wizard.Form_KeyDown(Qt::Key_Delete, Qt::NoModifier), KeyUse::PassedOn);
}

TEST_F(PanelWizardTest, F1OpensTheCurrentPanelsTopicOnEveryPanel)
{
    for (const PanelNumber each : PanelTable::AllPanels()) {
        wizard.ShowPanel(each);
        EXPECT_EQ(wizard.Form_KeyDown(Qt::Key_F1, Qt::NoModifier), KeyUse::Consumed);
        EXPECT_EQ(helpTopics.last(), number(each));
    }
}

// An abort is meant for the work in progress, so only the panel on show hears of it.
TEST_F(PanelWizardTest, EscInTheProgressWindowReachesTheCurrentPanel)
{
    wizard.ShowPanel(P::FtpBrowser);
    wizard.setAbort(true);
    EXPECT_EQ(panel(P::FtpBrowser).aborts, 1);
    EXPECT_EQ(panel(P::ExportChoice).aborts, 0);
}

// The current page is a pointer into the site, so it must be dropped together with the site or it
// would dangle.
TEST_F(PanelWizardTest, ClosingTheDocumentDropsTheCurrentPage)
{
    openSite();
    EXPECT_NE(wizard.CurrentPage(), nullptr);
    wizard.CloseSite();
    EXPECT_EQ(wizard.site(), nullptr);
    EXPECT_EQ(wizard.CurrentPage(), nullptr);
}

} // namespace
