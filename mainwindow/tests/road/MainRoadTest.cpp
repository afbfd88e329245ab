// The main road, end to end, as a user walks it: the real program, started
// on the test's X screen with a per-user folder of its own, driven only
// through its windows (clicks, keys and text sent by the automation agent
// preloaded into it), from an empty start to a published site.  The steps
// run in order and share the program; a step that fails leaves the later
// ones unreached.
//
// Prompts: the road answers those it provokes on purpose; any other message
// box fails the step in which it showed.

#include "AgentClient.h"
#include "FileTree.h"
#include "FtpServer.h"
#include "HeadlessChromium.h"
#include "PhpServer.h"
#include "QStringPrinter.h"
#include "SilentWave.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Json = QJsonObject;

// A key that is absent or holds no string gives an empty string, so callers test for emptiness and
// never for the key.
QString str(const Json &reply, const char *key)
{
    return reply.value(QLatin1String(key)).toString();
}

// A window that carries a message: a message box, or the program's notice
// with its "do not show again" box; what it says.
bool isMessage(const Json &window)
{
    return window.value(QStringLiteral("messageBox")).toBool() || str(window, "class") == QLatin1String("NoticeDialog");
}
// The agent gives a message box's words as "text" and those of a notice as "labels", so the two
// kinds are read from different fields. The result is also what answer() stores and checkPrompts()
// compares.
QString messageOf(const Json &window)
{
    return window.value(QStringLiteral("messageBox")).toBool() ? str(window, "text") : str(window, "labels");
}

// One line of JSON, for the failure messages.
QString compact(const Json &json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The message boxes the road expects, by their text's start.
const QStringList ExitQuestion{QStringLiteral("Sei sicuro di voler uscire dal programma?")};

// GoogleTest makes a new fixture object for each test, so what the steps share (the running
// program, the work folder, the record of answered prompts) has to be static. The helpers are
// static too, which lets the free functions further down call them through MainRoad.
class RoadBase : public testing::Test
{
public:
    // Owned here. Null until startProgram() first runs, replaced each time the program is started
    // again, and deleted at the end of the suite.
    static inline AgentClient *app = nullptr;
    static inline QTemporaryDir *work = nullptr;
    // Set by TearDown() at the first failure and never reset; from then on SetUp() fails the steps
    // that follow before their bodies run.
    static inline bool broken = false;
    // Message boxes answered on purpose since the last check.
    static inline QStringList answered;
    // Build reports read on purpose since the last check.
    static inline int reportsRead = 0;
    // Not owned: it points at the static server inside Step17 and stays null until that server has
    // an address. Steps 18 and 19 serve its folder and require it.
    static inline FtpServer *ftpServer = nullptr;

    static void SetUpTestSuite()
    {
        work = new QTemporaryDir;
        // LUMBRA_ROAD_KEEP=1 keeps the road's folder (project, export) to look at.
        work->setAutoRemove(qEnvironmentVariableIntValue("LUMBRA_ROAD_KEEP") == 0);
        // Step03 types a file path inside this folder into the save chooser, so the folder has to
        // be there beforehand.
        QDir().mkpath(work->filePath(QStringLiteral("progetti")));
        QDir().mkpath(QStringLiteral(LUMBRA_SCREENSHOT_DIR));
        // Pictures of an earlier run must go: Step18 takes the presence of a screenshot file as
        // proof that the browser wrote it.
        for (const QString &old : QDir(QStringLiteral(LUMBRA_SCREENSHOT_DIR)).entryList({QStringLiteral("road-*.png")}))
            QFile::remove(QStringLiteral(LUMBRA_SCREENSHOT_DIR "/") + old);
        // The desktop's launcher: the road notes what the program opens in
        // the browser instead of starting one.
        QDir().mkpath(work->filePath(QStringLiteral("bin")));
        // The script appends its first argument as one line, so several launches add up in the
        // list and opened() can split it at the line ends.
        QFile launcher(work->filePath(QStringLiteral("bin/xdg-open")));
        if (launcher.open(QIODevice::WriteOnly))
            launcher.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + openedList().toUtf8() + "\"\n");
        // Closed before the program can call it, so that the text is on disk; Linux also refuses
        // to run a file that is still open for writing.
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The file is not there until the first launch, and opened() then gives an empty list. The
    // steps that press Test remove it first, so that a list with something in it proves a new
    // launch and not an old one.
    static QString openedList() { return work->filePath(QStringLiteral("opened.txt")); }
    static QStringList opened()
    {
        QFile file(openedList());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    // Worked out from the test's own XDG_DATA_HOME, which the program inherits through
    // startProgram(). The steps look here for the pages of a test build (temp) and of an upload
    // (publish).
    static QString userFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Lumbra"); }
    static void TearDownTestSuite()
    {
        // The client goes before the folder, because the agent's socket and the open project lie
        // inside the folder.
        delete app;
        app = nullptr;
        delete work;
        work = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp() skips the step's body but not TearDown(), which therefore
        // also runs for the steps not reached.
        if (broken)
            GTEST_FAIL() << "not reached: an earlier step failed";
    }
    void TearDown() override
    {
        if (HasFailure()) {
            // Only the first failure gets pictures and a list of windows. The steps after it also
            // arrive here as failed, with nothing new to show.
            const bool first = !broken;
            broken = true;
            if (first && app && app->running()) {
                shot(QStringLiteral("failed-") + QString::fromLatin1(
                                                      testing::UnitTest::GetInstance()->current_test_info()->name()));
                const Json windows = app->call(QStringLiteral("windows"));
                ADD_FAILURE() << "windows at the failure: " << compact(windows).toStdString();
                const QString top = str(windows, "modal");
                // A modal window on top is often what held the step up, so it gets a picture of
                // its own, and the contents of its lists go into the log as text.
                if (!top.isEmpty()) {
                    shot(QStringLiteral("failed-modal"), top);
                    for (const QJsonValue &view : find({{"window", top}, {"class", "QAbstractItemView"}}))
                        ADD_FAILURE() << "its list: "
                                      << compact(app->call(QStringLiteral("read"), Json{{"window", top},
                                                                                        {"name", str(view.toObject(), "name")}}))
                                             .toStdString();
                }
            }
            // The prompt check is left out after a failure: the step has failed already, and the
            // boxes it never got to answer would only add noise.
            return;
        }
        checkPrompts();
    }

    static QString projectPath() { return work->filePath(QStringLiteral("progetti/Bottega.vkd")); }

    // ------------------------------------------------------------- program
    static void startProgram(const QStringList &arguments = {})
    {
        delete app;
        app = new AgentClient;
        const QString socket = work->filePath(QStringLiteral("agent.sock"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The road's bin folder comes first on the search path, so the program finds the launcher
        // written by SetUpTestSuite() before the desktop's own.
        environment.insert(QStringLiteral("PATH"),
                           work->filePath(QStringLiteral("bin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        ASSERT_TRUE(app->start(QStringLiteral(LUMBRA_PROGRAM), QStringLiteral(LUMBRA_AGENT_LIBRARY), socket,
                               arguments, environment))
            << app->output().toStdString();
        ASSERT_TRUE(AgentClient::waitFor([] { return !find({{"name", "frmMain"}}).isEmpty(); }))
            << "the main window did not show";
        // Asking for the windows seen also starts that list again, as checkPrompts() relies on.
        // What showed during start-up is thus not held against the step.
        app->call(QStringLiteral("seen"));
    }

    // ----------------------------------------------------------- commands
    static Json call(const QString &command, Json request = {})
    {
        const Json reply = app->call(command, request);
        if (reply.contains(QStringLiteral("error"))) {
            ADD_FAILURE() << command.toStdString() << ": " << str(reply, "error").toStdString();
        }
        return reply;
    }
    // An error reply has no "found" field and so reads as an empty list; a window that is not open
    // yet simply counts as nothing found.
    static QJsonArray find(const Json &selector)
    {
        return app->call(QStringLiteral("find"), selector).value(QStringLiteral("found")).toArray();
    }
    static bool exists(const Json &selector) { return !find(selector).isEmpty(); }
    // Waits for a widget, then acts on it.
    static Json waitWidget(const Json &selector)
    {
        if (!AgentClient::waitFor([&] { return exists(selector); }))
            ADD_FAILURE() << "no widget " << compact(selector).toStdString();
        const QJsonArray found = find(selector);
        return found.isEmpty() ? Json() : found.first().toObject();
    }
    static void click(Json selector)
    {
        waitWidget(selector);
        call(QStringLiteral("click"), selector);
    }
    static void click(const char *name) { click(Json{{"name", name}}); }
    static void doubleClick(Json selector)
    {
        selector["double"] = true;
        click(selector);
    }
    // With replace the text takes the place of what the field holds, as for a value set
    // beforehand; without it the old text stays. A line end at the close of the text works as the
    // Enter key, which is how the file choosers and new map entries are confirmed.
    static void type(Json selector, const QString &text, bool replace = false)
    {
        waitWidget(selector);
        selector["value"] = text;
        selector["replace"] = replace;
        call(QStringLiteral("type"), selector);
    }
    // Unlike click() and type() this does not wait for the widget, so the caller must already have
    // seen it. The steps often send Tab after a number, to leave the field as a user would before
    // its value is checked.
    static void key(Json selector, const QString &keys, int times = 1)
    {
        selector["key"] = keys;
        selector["times"] = times;
        call(QStringLiteral("key"), selector);
    }
    // The item is named by its path with slashes, such as "Menu/Prodotti" in the map; twice makes
    // it a double click, with which Step17 opens folders.
    static void clickItem(Json selector, const QString &item, bool twice = false)
    {
        waitWidget(selector);
        selector["item"] = item;
        selector["double"] = twice;
        call(QStringLiteral("clickItem"), selector);
    }
    // Waits for the widget first. Inside a waitFor() loop this means that an absent widget uses up
    // the inner wait and records a failure, so such loops suit widgets that are there and whose
    // state is still to change.
    static Json read(const Json &selector)
    {
        waitWidget(selector);
        return call(QStringLiteral("read"), selector);
    }
    static QString textOf(const Json &selector) { return str(read(selector), "text"); }

    // The panel or editor title above the client area.
    static bool titleIs(const QString &title)
    {
        const QJsonArray found = find({{"name", "lblTitle"}, {"window", "mdiMain"}});
        return !found.isEmpty() && found.first().toObject().value(QStringLiteral("text")).toString() == title;
    }
    // The usual way to keep in step with the program: a click returns before the new panel is up,
    // and the title tells that it has come. When it does not, the failure names the title found
    // instead.
    static void waitTitle(const QString &title)
    {
        if (!AgentClient::waitFor([&] { return titleIs(title); })) {
            const QJsonArray found = find({{"name", "lblTitle"}, {"window", "mdiMain"}});
            ADD_FAILURE() << "the title is not \"" << title.toStdString() << "\" but "
                          << (found.isEmpty() ? std::string("(none)")
                                              : str(found.first().toObject(), "text").toStdString());
        }
    }
    // Presses Next and then waits for the panel it should lead to, so that the next command cannot
    // land on the old one.
    static void next(const QString &expectedTitle)
    {
        click("qxbNext");
        waitTitle(expectedTitle);
    }

    // The window on top that holds the keyboard's modal loop.
    static QString modal() { return str(app->call(QStringLiteral("windows")), "modal"); }
    static void waitModal(const QString &title)
    {
        if (!AgentClient::waitFor([&] { return modal() == title; }))
            ADD_FAILURE() << "no modal window \"" << title.toStdString() << "\"; on top: " << modal().toStdString();
    }
    static void waitNoModal()
    {
        if (!AgentClient::waitFor([] { return modal().isEmpty(); }))
            ADD_FAILURE() << "a modal window stays: " << modal().toStdString();
    }

    // Answers the message box the road expects (its text starts with
    // expected) with the button of that caption.
    static void answer(const QString &expected, const QString &button)
    {
        Json box;
        const bool shown = AgentClient::waitFor(
            [&] {
                const QJsonArray windows = app->call(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
                for (const QJsonValue &w : windows)
                    if (isMessage(w.toObject())) {
                        // The first message found is taken whatever it says. A wrong one then
                        // fails on the next check with its own words, instead of ending in a wait
                        // that could not tell what was on the screen.
                        box = w.toObject();
                        return true;
                    }
                return false;
            });
        ASSERT_TRUE(shown) << "no message box \"" << expected.toStdString() << "\"";
        ASSERT_TRUE(messageOf(box).contains(expected))
            << "the message box says \"" << messageOf(box).toStdString() << "\", not \"" << expected.toStdString()
            << "\"";
        answered << messageOf(box);
        call(QStringLiteral("click"), Json{{"window", str(box, "class")}, {"class", "QPushButton"}, {"text", button}});
        // Without this wait a following answer() could find the same box again while it is
        // closing.
        waitNoModalBox();
    }
    // The build's report of problems the road expects: the Flash movie,
    // which no current browser plays, and nothing else; read and closed.
    static void readFlashReport()
    {
        ASSERT_TRUE(AgentClient::waitFor([] { return modal() == QLatin1String("frmBuildReport"); }))
            << "no build report; on top: " << modal().toStdString();
        const QJsonArray items = read({{"window", "frmBuildReport"}, {"name", "lvwReport"}}).value("items").toArray();
        ASSERT_EQ(items.size(), 1) << compact(read({{"window", "frmBuildReport"}, {"name", "lvwReport"}})).toStdString();
        // The row is searched as JSON text, so the check does not depend on which column holds the
        // file's name and which the reason.
        const QString problem = QJsonDocument(items.first().toObject()).toJson();
        EXPECT_TRUE(problem.contains("insegna.swf") && problem.contains("Flash")) << problem.toStdString();
        // One count excuses one report window in checkPrompts(), so a report that shows without
        // being read here still fails the step.
        ++reportsRead;
        call(QStringLiteral("click"), Json{{"window", "frmBuildReport"}, {"name", "cmdOk"}});
        AgentClient::waitFor([] { return modal() != QLatin1String("frmBuildReport"); });
    }
    // Looks at messages alone, where waitNoModal() looks at any modal window: a box may close and
    // leave an ordinary dialog open beneath it.
    static void waitNoModalBox()
    {
        AgentClient::waitFor([] {
            const QJsonArray windows = app->call(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
            for (const QJsonValue &w : windows)
                if (isMessage(w.toObject()))
                    return false;
            return true;
        });
    }
    // Every message box shown since the last check was one the road
    // answered on purpose.
    static void checkPrompts()
    {
        // Before the first start and after the program has been quit, as at the end of Step20,
        // there is nobody to ask.
        if (app == nullptr || !app->running())
            return;
        const QJsonArray seen = app->call(QStringLiteral("seen")).value(QStringLiteral("seen")).toArray();
        for (const QJsonValue &value : seen) {
            const Json window = value.toObject();
            if (!isMessage(window)) {
                // The windows the road opens on purpose; any other modal
                // window (a build report of problems, an error) fails it.
                static const QStringList chosen{"QFileDialog", "LinkEditorDialog", "PagePickerDialog",
                                                "FormFieldWindow", "SlideWindow", "GalleryItemWindow"};
                // With one report read, the first BuildReportWindow in the list passes and lowers
                // the count to 0; a second one falls through to the check for unexpected windows.
                if (str(window, "class") == QLatin1String("BuildReportWindow") && reportsRead > 0) {
                    --reportsRead;
                    continue;
                }
                // Windows that are not modal pass without being listed, and so does the help
                // window if it is not modal; a modal one has to be among the chosen classes.
                if (window.value(QStringLiteral("modal")).toBool() && !chosen.contains(str(window, "class")))
                    ADD_FAILURE() << "an unexpected window: " << compact(window).toStdString();
                continue;
            }
            // The comparison is of whole texts, so a text answered once in the step covers a
            // further showing of the same text, but not of one that differs by a word.
            if (!answered.contains(messageOf(window)))
                ADD_FAILURE() << "an unexpected message: \"" << messageOf(window).toStdString() << "\"";
        }
        // Both records last for one step: an answer given here must not excuse the same box
        // turning up uninvited in a later step.
        answered.clear();
        reportsRead = 0;
    }

    // A picture of the frame (or of a window of its own).
    static void shot(const QString &name, const QString &window = QStringLiteral("mdiMain"))
    {
        app->call(QStringLiteral("grab"), Json{{"window", window},
                                               {"path", QStringLiteral(LUMBRA_SCREENSHOT_DIR "/road-%1.png").arg(name)}});
    }
};

// Grid places in the page grid view (picPgStr), as a user sees them: the
// palette's icons and the middle of the cells of a 2 by 2 grid.
struct Place
{
    int x;
    int y;
};
const Place PaletteText{415, 22};
const Place PaletteImage{490, 22};
const Place PaletteTable{566, 22};
const Place PaletteFlash{415, 104};
const Place PaletteVideo{490, 107};
const Place PaletteSlideShow{566, 107};
const Place PaletteGallery{415, 192};
const Place PaletteHtml{490, 192};
const Place PaletteForm{566, 192};
// Indices run along the rows: 0 and 1 are the upper cells, 2 and 3 the lower ones. The middles lie
// 159 pixels apart across (255 - 96) and 150 down (227 - 77).
const Place Cell[4] = {{96, 77}, {255, 77}, {96, 227}, {255, 227}};

class MainRoad : public RoadBase
{
public:
    // Presses the button until the page's label reads path. The caller picks the direction,
    // qxbBack for a page earlier in the map, and writes levels with a backslash as the label does:
    // "Prodotti\Catalogo". Twelve presses are more than the map needs, and they bound the loop
    // when the page lies the other way.
    static void goToPage(const QString &path, const char *button = "qxbNext")
    {
        // Next and Back walk through the pages in the map's order.
        for (int step = 0; step < 12; ++step) {
            if (textOf({{"name", "lblCurPage"}}) == path)
                return;
            // After a failure each further turn would only wait again for something that is not
            // coming.
            if (testing::Test::HasFailure())
                break;
            const QString before = textOf({{"name", "lblCurPage"}});
            click(button);
            // The label has to change before it is compared again; otherwise the loop would read
            // the old page, press once more and run past the one it wants.
            AgentClient::waitFor([&] { return textOf({{"name", "lblCurPage"}}) != before; });
        }
        ADD_FAILURE() << "page " << path.toStdString() << " not reached";
    }
    // Drags an icon of the palette into a cell, which puts a new object of that kind there.
    static void place(Place from, Place cell)
    {
        call(QStringLiteral("drag"), Json{{"name", "picPgStr"},
                                          {"from", QJsonArray{from.x, from.y}},
                                          {"to", QJsonArray{cell.x, cell.y}}});
    }
    // Opens the editor of the object in a cell; its title shows.
    static void openEditor(Place cell, const QString &title)
    {
        call(QStringLiteral("click"), Json{{"name", "picPgStr"}, {"x", cell.x}, {"y", cell.y}, {"double", true}});
        waitTitle(title);
    }
    // The box style editor of the object in a cell: the object selected,
    // then the tool.
    static void openBoxStyle(Place cell)
    {
        call(QStringLiteral("click"), Json{{"name", "picPgStr"}, {"x", cell.x}, {"y", cell.y}});
        const Json tool{{"class", "QToolButton"}, {"text", "Aspetto della cella"}};
        // The tool is tied to the selected object, so its being enabled tells that the click above
        // has taken effect; pressed sooner, it would do nothing.
        AgentClient::waitFor([&] { return read(tool).value("enabled").toBool(); });
        click(tool);
        waitTitle(QStringLiteral("Aspetto della cella"));
    }
    // A click into a cell of the table editor's grid, as the user sees it:
    // columns of 91 pixels, rows of 27.
    static void tableCell(int row, int column)
    {
        call(QStringLiteral("click"), Json{{"name", "qxtTable"}, {"x", 45 + 91 * column}, {"y", 13 + 27 * row}});
        EXPECT_TRUE(AgentClient::waitFor([] { return exists({{"within", "qxtTable"}, {"class", "QTextEdit"}}); }))
            << "no cell editor at " << row << "," << column;
    }
    // qxbPopUpPanel1 closes an editor without keeping its changes and qxbPopUpPanel0 confirms it.
    // The title waited for is that of the page grid, from which the object editors are opened.
    static void editorCancel()
    {
        click("qxbPopUpPanel1");
        waitTitle(QStringLiteral("Inserimento degli oggetti"));
    }
    // For editors that return to a panel other than the page grid, such as those reached from
    // "Impostazioni avanzate".
    static void editorOk_to(const QString &title)
    {
        click("qxbPopUpPanel0");
        waitTitle(title);
    }
    static void editorOk()
    {
        click("qxbPopUpPanel0");
        waitTitle(QStringLiteral("Inserimento degli oggetti"));
    }
};

// ---------------------------------------------------------------- the road

TEST_F(MainRoad, Step01_NewProjectModelAndColour)
{
    // What is entered here comes back later: Step03 reads the title and the model again, and
    // Step07 expects the author's e-mail address as the proposed receiver of its form.
    startProgram();
    waitTitle(QStringLiteral("Benvenuti in Vantrel Lumbra!"));
    shot(QStringLiteral("01-welcome"));
    next(QStringLiteral("Scelta del progetto"));
    // The choice of a new project is already made when the panel opens, so the step only confirms
    // it; Step03 finds the other choice, optProject1, made.
    ASSERT_TRUE(read({{"name", "optProject0"}}).value(QStringLiteral("checked")).toBool());
    next(QStringLiteral("Impostazioni generali"));
    type({{"name", "txtSiteTitle"}}, QStringLiteral("Bottega Aurora"));
    type({{"name", "txtAuthorName"}}, QStringLiteral("Marta Rinaldi"));
    type({{"name", "txtAuthorEmail"}}, QStringLiteral("marta@example.org"));
    shot(QStringLiteral("02-general"));
    next(QStringLiteral("Scelta del tipo di menu"));
    next(QStringLiteral("Scelta del modello di stile"));
    clickItem({{"name", "tvwSiteStyle0"}}, QStringLiteral("Moderni/Lavagna"));
    // The item is chosen by its path, "Moderni/Lavagna", but the tree reports just the last part
    // of it as the current text.
    ASSERT_TRUE(AgentClient::waitFor([] { return str(read({{"name", "tvwSiteStyle0"}}), "currentText") == "Lavagna"; }));
    click("lblModelColor1");
    shot(QStringLiteral("03-model"));
    next(QStringLiteral("Creazione della mappa"));
}

TEST_F(MainRoad, Step02_PageMap)
{
    // The window is named because the page picker of Step04 has a tree called tvwMenu as well.
    const Json tree{{"name", "tvwMenu"}, {"window", "mdiMain"}};
    // Adds an entry and waits until it is current under its new name and the tree has grown by
    // one. Either sign alone could be true too early: the count grows before the name is typed,
    // and the name says nothing of a second entry made by mistake.
    auto add = [&](const char *button, const QString &title) {
        const int before = read(tree).value(QStringLiteral("items")).toArray().size();
        click(button);
        // A new entry opens with its name being edited: the user types over it.
        waitWidget({{"class", "QExpandingLineEdit"}});
        // The line end closes the name's editor, so that the entry takes its name before the next
        // button is pressed.
        type({{"class", "QExpandingLineEdit"}}, title + QLatin1Char('\n'));
        ASSERT_TRUE(AgentClient::waitFor([&] {
            return str(read(tree), "currentText") == title
                   && read(tree).value(QStringLiteral("items")).toArray().size() == before + 1;
        })) << title.toStdString();
    };
    auto select = [&](const QString &path) {
        clickItem(tree, path);
        ASSERT_TRUE(AgentClient::waitFor([&] { return str(read(tree), "currentText") == path.section('/', -1); }));
    };
    // Works on the current entry, so it has to follow the add() of the page it is meant for:
    // Contatti becomes hidden and Area soci reserved.
    auto tick = [&](const char *box) {
        click(box);
        ASSERT_TRUE(AgentClient::waitFor([&] { return read({{"name", box}}).value(QStringLiteral("checked")).toBool(); }));
    };
    // The order of these calls also fixes the file names that later steps look for, counted over
    // the pages as they are added: Catalogo is pg000, Listino pg001, Ricambi pg002, Chi siamo
    // pg003, Contatti pg004 and Area soci pg005. Adding or moving a page here shifts the names in
    // Steps 16 to 19.
    add("qxbAddLevel", QStringLiteral("Prodotti"));
    add("qxbAddPage", QStringLiteral("Catalogo"));
    add("qxbAddPage", QStringLiteral("Listino | Prezzi"));
    // A new entry goes where the selection is. Without going back to Prodotti, and later to Menu,
    // the next entries would not land at the places checked below.
    select(QStringLiteral("Menu/Prodotti"));
    add("qxbAddLevel", QStringLiteral("Accessori"));
    add("qxbAddPage", QStringLiteral("Ricambi"));
    select(QStringLiteral("Menu"));
    add("qxbAddPage", QStringLiteral("Chi siamo"));
    add("qxbAddPage", QStringLiteral("Contatti"));
    tick("chkHidden");
    add("qxbAddPage", QStringLiteral("Area soci"));
    tick("chkLocked");
    QStringList paths;
    for (const QJsonValue &item : read(tree).value(QStringLiteral("items")).toArray())
        paths << str(item.toObject(), "path");
    // Ten entries with Home Page and the Menu root; Step03 counts them again after the project is
    // reopened.
    EXPECT_EQ(paths, (QStringList{"Home Page", "Menu", "Menu/Prodotti", "Menu/Prodotti/Catalogo",
                                  "Menu/Prodotti/Listino | Prezzi", "Menu/Prodotti/Accessori",
                                  "Menu/Prodotti/Accessori/Ricambi", "Menu/Chi siamo", "Menu/Contatti",
                                  "Menu/Area soci"}));
    shot(QStringLiteral("04-map"));
}

TEST_F(MainRoad, Step03_SaveQuitAndStartAgain)
{
    click("qxbSave");
    waitWidget({{"name", "fileNameEdit"}});
    // fileNameEdit is the name field of Qt's own file dialog. The full path replaces the proposed
    // name, and the line end accepts the dialog.
    type({{"name", "fileNameEdit"}}, projectPath() + QLatin1Char('\n'), true);
    waitNoModal();
    // The chooser closes before the saving is known to have worked, so the file itself is looked
    // for.
    ASSERT_TRUE(AgentClient::waitFor([] { return QFile::exists(projectPath()); })) << projectPath().toStdString();
    click("qxbExit");
    answer(ExitQuestion.first(), QStringLiteral("Sì"));
    // The process has to end by itself with status 0; a crash on the way out would give another.
    ASSERT_EQ(app->waitForEnd(AgentClient::PatienceMs), 0) << "the program did not end cleanly";

    // With a project as its argument the program opens on the choice of project instead of the
    // welcome panel, with that project filled in.
    startProgram({projectPath()});
    waitTitle(QStringLiteral("Scelta del progetto"));
    EXPECT_TRUE(read({{"name", "optProject1"}}).value(QStringLiteral("checked")).toBool());
    EXPECT_EQ(textOf({{"name", "txtProj"}}), projectPath());
    next(QStringLiteral("Impostazioni generali"));
    EXPECT_EQ(textOf({{"name", "txtSiteTitle"}}), QStringLiteral("Bottega Aurora"));
    next(QStringLiteral("Scelta del tipo di menu"));
    next(QStringLiteral("Scelta del modello di stile"));
    EXPECT_EQ(str(read({{"name", "tvwSiteStyle0"}}), "currentText"), QStringLiteral("Lavagna"));
    next(QStringLiteral("Creazione della mappa"));
    EXPECT_EQ(read({{"name", "tvwMenu"}}).value(QStringLiteral("items")).toArray().size(), 10);
    shot(QStringLiteral("05-reopened-map"));
}

TEST_F(MainRoad, Step04_TextWithPageLink)
{
    click("qxbSection2");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    ASSERT_EQ(textOf({{"name", "lblCurPage"}}), QStringLiteral("Home Page"));
    place(PaletteText, Cell[0]);
    openEditor(Cell[0], QStringLiteral("Oggetto Testo"));
    const Json box{{"name", "atxText"}};
    click(box);
    type(box, QStringLiteral("Benvenuti nella Bottega Aurora. Vedi il listino"));
    // The keys that follow count letters back from the end, so the typed text must have arrived
    // whole first.
    ASSERT_TRUE(AgentClient::waitFor([&] { return textOf(box).endsWith("listino"); }));
    // Seven steps to the left select "listino", the last word, which then becomes bold and carries
    // the link.
    key(box, QStringLiteral("Shift+Left"), 7);
    click({{"class", "QToolButton"}, {"text", "Grassetto"}});
    click({{"class", "QToolButton"}, {"text", "Inserisci collegamento"}});
    waitModal(QStringLiteral("Inserimento collegamento"));
    clickItem({{"window", "LinkEditorDialog"}, {"name", "kinds"}}, QStringLiteral("Pagina del sito"));
    click({{"window", "LinkEditorDialog"}, {"name", "choosePage"}});
    waitModal(QStringLiteral("Elenco pagine"));
    clickItem({{"window", "PagePickerDialog"}, {"name", "tvwMenu"}}, QStringLiteral("Menu/Prodotti/Listino | Prezzi"));
    shot(QStringLiteral("06-page-picker"), QStringLiteral("PagePickerDialog"));
    click({{"window", "PagePickerDialog"}, {"name", "ok"}});
    waitModal(QStringLiteral("Inserimento collegamento"));
    // The dialog shows the path without the Menu root, with backslashes between levels and a
    // broken bar in place of the title's own "|". Step13 expects the same words after the project
    // is reopened.
    EXPECT_EQ(textOf({{"window", "LinkEditorDialog"}, {"name", "pagePath"}}),
              QStringLiteral("Prodotti\\Listino \u00a6 Prezzi"));
    shot(QStringLiteral("07-link-editor"), QStringLiteral("LinkEditorDialog"));
    click({{"window", "LinkEditorDialog"}, {"name", "ok"}});
    waitNoModal();
    shot(QStringLiteral("08-text-editor"));
    editorOk();
    shot(QStringLiteral("09-home-grid"));
}

// A small photo the road makes: two colour fields side by side.
QString makePhoto(const QString &path, QColor left, QColor right, QSize size = QSize(120, 90))
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(left);
    QPainter painter(&photo);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    // The painter has to be finished with the picture before it is saved; the file format follows
    // from the path's ending, png in Step05 and jpg in makePhotos().
    painter.end();
    photo.save(path);
    return path;
}

TEST_F(MainRoad, Step05_ImageCroppedAndFiltered)
{
    const QString photo = makePhoto(work->filePath(QStringLiteral("vetrina.png")), QColor(40, 120, 200), QColor(220, 180, 40));
    place(PaletteImage, Cell[1]);
    openEditor(Cell[1], QStringLiteral("Oggetto Immagine"));
    click("cmdObjImage");
    waitWidget({{"name", "fileNameEdit"}});
    type({{"name", "fileNameEdit"}}, photo + QLatin1Char('\n'), true);
    waitNoModal();
    // The dialog being gone does not yet mean that the editor has taken the file; its path field
    // being filled does.
    ASSERT_TRUE(AgentClient::waitFor([] { return !textOf({{"name", "txtObjImage"}}).isEmpty(); }));
    type({{"name", "txtImgDescr"}}, QStringLiteral("Vetrina della bottega"));
    shot(QStringLiteral("15-image-general"));
    click("qxbPanel1");
    waitWidget({{"name", "txtCrop0"}});
    // From 120 by 90 to 80 by 60 keeps the proportion of 4 to 3. Step13 reads both numbers again,
    // and Step16 looks for a built picture of just this size.
    type({{"name", "txtCrop0"}}, QStringLiteral("80"), true);
    key({{"name", "txtCrop0"}}, QStringLiteral("Tab"));
    type({{"name", "txtCrop1"}}, QStringLiteral("60"), true);
    key({{"name", "txtCrop1"}}, QStringLiteral("Tab"));
    // Both fields are compared after the second has been left, so a change of one that altered the
    // other would show.
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"name", "txtCrop0"}}) == "80" && textOf({{"name", "txtCrop1"}}) == "60";
    })) << textOf({{"name", "txtCrop0"}}).toStdString() << " x " << textOf({{"name", "txtCrop1"}}).toStdString();
    shot(QStringLiteral("16-image-crop"));
    click("qxbPanel2");
    // The caption is the filter's switch and the value its strength, both inside qxsFilter0;
    // "within" picks them out from the other filters' parts of the same name.
    click({{"within", "qxsFilter0"}, {"name", "caption"}});
    type({{"within", "qxsFilter0"}, {"name", "value"}}, QStringLiteral("30"), true);
    key({{"within", "qxsFilter0"}, {"name", "value"}}, QStringLiteral("Tab"));
    click("chkEffect1");
    ASSERT_TRUE(AgentClient::waitFor([] {
        return read({{"name", "chkEffect1"}}).value("checked").toBool()
               && read({{"within", "qxsFilter0"}, {"name", "caption"}}).value("checked").toBool()
               && textOf({{"within", "qxsFilter0"}, {"name", "value"}}) == "30";
    }));
    shot(QStringLiteral("17-image-filters"));
    editorOk();
}

TEST_F(MainRoad, Step06_TableFourColumnsByThreeRowsWithAMerge)
{
    place(PaletteTable, Cell[2]);
    openEditor(Cell[2], QStringLiteral("Oggetto Tabella"));
    const Json grid{{"name", "qxtTable"}};
    // Four columns by three rows, from the new table's three by two.
    click({{"class", "QToolButton"}, {"text", "Aggiunge una riga"}});
    click({{"class", "QToolButton"}, {"text", "Aggiunge una colonna"}});
    auto cell = [&](int row, int column) { tableCell(row, column); };
    // Row by row, four to a row: the text for row 2, column 0 is at 2 * 4 + 0 = 8, "Totale".
    // Entries 9 and 10 are empty, and the first of them is the cell that the merge takes in.
    const QStringList texts{"Articolo", "Prezzo", "Colore", "Pezzi", "Vaso", "12", "Blu", "3", "Totale", "", "", "3"};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const QString text = texts.at(row * 4 + column);
            if (text.isEmpty())
                continue;
            cell(row, column);
            type({{"within", "qxtTable"}, {"class", "QTextEdit"}}, text);
            // The text has to be in the cell's editor before the next click moves on to another
            // cell.
            ASSERT_TRUE(AgentClient::waitFor(
                [&] { return textOf({{"within", "qxtTable"}, {"class", "QTextEdit"}}) == text; }));
        }
    // "Totale" spans the last row's first two cells.
    cell(2, 0);
    click({{"class", "QToolButton"}, {"text", "Unisce due celle in orizzontale"}});
    // The tool that splits cells is enabled on a merged cell, so its state tells that the merge
    // was made. Step13 uses the same sign after reopening.
    ASSERT_TRUE(AgentClient::waitFor([] {
        return read({{"class", "QToolButton"}, {"text", "Divide le celle in orizzontale"}}).value("enabled").toBool();
    })) << "the merge did not take";
    shot(QStringLiteral("18-table"));
    click("qxbPopUpPanel0");
    // The table is wider than the page's cell: the program asks first.
    answer(QStringLiteral("Le dimensioni della tabella sono maggiori"), QStringLiteral("OK"));
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    // ... so the user widens the table's box over the free cell beside it.
    call(QStringLiteral("click"), Json{{"name", "picPgStr"}, {"x", Cell[2].x}, {"y", Cell[2].y}});
    click({{"class", "QToolButton"}, {"text", "Allarga l'oggetto di una colonna"}});
    shot(QStringLiteral("19-home-grid-widened"));
}

// Hands the path back so that it can be passed on at once. A file that could not be written is
// noticed later, when the program is asked to open it.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The smallest Flash movie: its header, an empty stage, one frame, the end.
QByteArray emptyMovie()
{
    // The length is given because the bytes include zeros, at which a plain C string would end.
    return QByteArray("FWS\x06\x0f\x00\x00\x00\x00\x00\x0c\x01\x00\x00\x00", 15);
}

// Chooses a file in the program's file chooser, typing its path as a user does.
void chooseFile(const char *button, const QString &path, const char *field)
{
    MainRoad::click(button);
    MainRoad::waitWidget({{"name", "fileNameEdit"}});
    MainRoad::type({{"name", "fileNameEdit"}}, path + QLatin1Char('\n'), true);
    MainRoad::waitNoModal();
    EXPECT_TRUE(AgentClient::waitFor([&] { return !MainRoad::textOf({{"name", field}}).isEmpty(); }))
        << "no file in " << field;
}

TEST_F(MainRoad, Step07_FormWithThreeFields)
{
    goToPage(QStringLiteral("Chi siamo"));
    place(PaletteForm, Cell[0]);
    openEditor(Cell[0], QStringLiteral("Oggetto Modulo invio e-mail"));
    // One row of the table below. tick is the box to tick in the field's dialog, null for none,
    // and rows is the number of lines to type, empty to leave the field as it is proposed.
    struct Field
    {
        QString description;
        const char *tick;
        QString rows;
    };
    const Field fields[] = {{"Nome", "chkNeeded", ""}, {"Indirizzo e-mail", "chkMail", ""}, {"Messaggio", nullptr, "4"}};
    for (const Field &field : fields) {
        click("qxbAdd");
        waitModal(QStringLiteral("Campo del modulo"));
        type({{"name", "txtDescription"}}, field.description);
        if (field.tick)
            click({{"name", field.tick}});
        // Four rows make the message a text of several lines; Step16 looks for it as a textarea
        // among the form's inputs.
        if (!field.rows.isEmpty()) {
            type({{"name", "txtRows"}}, field.rows, true);
            key({{"name", "txtRows"}}, QStringLiteral("Tab"));
        }
        ASSERT_TRUE(AgentClient::waitFor([&] { return textOf({{"name", "txtDescription"}}) == field.description; }));
        // One picture is enough, taken of the last field with its rows filled in.
        if (field.description == "Messaggio")
            shot(QStringLiteral("20-form-field"), QStringLiteral("Campo del modulo"));
        click("cmdOK");
        waitNoModal();
    }
    QStringList listed;
    for (const QJsonValue &item : read({{"name", "lvwList"}}).value("items").toArray())
        listed << str(item.toObject(), "path");
    // The list keeps the order in which the fields were added, and Step13 expects it unchanged.
    EXPECT_EQ(listed, (QStringList{"Nome", "Indirizzo e-mail", "Messaggio"}));
    shot(QStringLiteral("21-form-fields"));
    // A new form sends to the site's author; without that address it is
    // refused.
    click("qxbPanel1");
    EXPECT_EQ(textOf({{"name", "txtMailTo"}}), QStringLiteral("marta@example.org"));
    // Replacing with an empty text clears the address, which is what provokes the message answered
    // below.
    type({{"name", "txtMailTo"}}, QString(), true);
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtMailTo"}}).isEmpty(); }));
    click("qxbPopUpPanel0");
    answer(QStringLiteral("Non è stata specificata la e-mail"), QStringLiteral("OK"));
    // After the refusal the editor is still open with the field empty, so plain typing is enough
    // here.
    type({{"name", "txtMailTo"}}, QStringLiteral("ordini@example.org"));
    type({{"name", "txtSubject"}}, QStringLiteral("Richiesta dal sito"));
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtSubject"}}) == "Richiesta dal sito"; }));
    shot(QStringLiteral("22-form-settings"));
    editorOk();
}

TEST_F(MainRoad, Step08_HtmlSnippet)
{
    place(PaletteHtml, Cell[1]);
    openEditor(Cell[1], QStringLiteral("Oggetto Codice HTML"));
    const Json code{{"name", "txtText"}};
    click(code);
    // The last bracket is left out on purpose: the text holds two "<" and one ">", and the program
    // compares the two counts.
    type(code, QStringLiteral("<p class=\"orari\">Aperti dal martedì al sabato</p"));
    ASSERT_TRUE(AgentClient::waitFor([&] { return textOf(code).endsWith("</p"); }));
    // A tag left open: the program asks, and the user goes back to mend it.
    click("qxbPopUpPanel0");
    // "Annulla" goes back to the editor with the text as it was, which the wait for the editor's
    // title confirms.
    answer(QStringLiteral("Il numero dei tag < non corrisponde"), QStringLiteral("Annulla"));
    waitTitle(QStringLiteral("Oggetto Codice HTML"));
    // The missing bracket has to go at the very end, wherever the cursor stands after the message.
    key(code, QStringLiteral("Ctrl+End"));
    type(code, QStringLiteral(">"));
    ASSERT_TRUE(AgentClient::waitFor([&] { return textOf(code).endsWith("</p>"); }));
    shot(QStringLiteral("23-html"));
    editorOk();
}

TEST_F(MainRoad, Step09_SoundAndFlashFiles)
{
    // The two names matter later: Step16 looks for both in the built page, and readFlashReport()
    // expects the movie's name in each build report from Step14 on.
    const QString sound = writeFile(work->filePath(QStringLiteral("campanella.wav")), SilentWave(800));
    const QString movie = writeFile(work->filePath(QStringLiteral("insegna.swf")), emptyMovie());
    // The form and the HTML snippet hold cells 0 and 1 of this page, so the sound and the movie
    // take the two that are left.
    place(PaletteVideo, Cell[2]);
    openEditor(Cell[2], QStringLiteral("Oggetto Video/Suono"));
    chooseFile("cmdObjVideo", sound, "txtObjVideo");
    shot(QStringLiteral("24-sound"));
    editorOk();
    place(PaletteFlash, Cell[3]);
    openEditor(Cell[3], QStringLiteral("Oggetto Animazione Flash"));
    chooseFile("cmdObjFlash", movie, "txtObjFlash");
    shot(QStringLiteral("25-flash"));
    editorOk();
    shot(QStringLiteral("26-about-grid"));
}

// The pictures' list of a slide show or gallery editor, as it shows them.
QStringList pictureList()
{
    QStringList listed;
    for (const QJsonValue &item : MainRoad::read({{"name", "lvwList"}}).value("items").toArray())
        listed << str(item.toObject(), "path");
    return listed;
}

// Three small photos of a set, made by the road.
QStringList makePhotos(const QString &set)
{
    const QColor colours[][2] = {{QColor(200, 60, 40), QColor(240, 220, 200)},
                                 {QColor(40, 140, 60), QColor(250, 240, 120)},
                                 {QColor(60, 60, 160), QColor(200, 200, 240)}};
    QDir().mkpath(RoadBase::work->filePath(set));
    QStringList names;
    for (int k = 0; k < 3; ++k) {
        const QString name = QStringLiteral("%1-%2.jpg").arg(set).arg(k + 1);
        makePhoto(RoadBase::work->filePath(set + QLatin1Char('/') + name), colours[k][0], colours[k][1]);
        names << name;
    }
    return names;
}

// Adds the photos through "Aggiungi...": the user opens their folder in the
// chooser, then types their names in quotes, as the chooser takes several.
void addPictures(const QString &folder, const QStringList &names)
{
    MainRoad::click({{"name", "qxbAdd"}, {"window", "mdiMain"}});
    MainRoad::waitWidget({{"name", "fileNameEdit"}});
    // A folder with a line end makes the chooser go into it and stay open; the names typed next
    // are then taken from there.
    MainRoad::type({{"name", "fileNameEdit"}}, folder + QLatin1Char('\n'), true);
    MainRoad::waitWidget({{"name", "fileNameEdit"}});
    QString typed;
    // Gives a text such as "vasi-1.jpg" "vasi-2.jpg" "vasi-3.jpg", with the quotes; trimming takes
    // off the blank left after the last.
    for (const QString &name : names)
        typed += QLatin1Char('"') + name + QStringLiteral("\" ");
    MainRoad::type({{"name", "fileNameEdit"}}, typed.trimmed() + QLatin1Char('\n'), true);
    MainRoad::waitNoModal();
    EXPECT_TRUE(AgentClient::waitFor([&] { return pictureList().size() == names.size(); }))
        << pictureList().join(' ').toStdString();
}

// The properties of the first picture of the list, in their dialog.
void firstPictureProperties(const QString &title)
{
    const QStringList listed = pictureList();
    ASSERT_FALSE(listed.isEmpty());
    // (the list shows shortened paths: the keyboard picks the first row)
    MainRoad::key({{"name", "lvwList"}}, QStringLiteral("Home"));
    MainRoad::click("qxbSettings");
    MainRoad::waitModal(title);
}

TEST_F(MainRoad, Step09a_SlideShowOfThreePhotos)
{
    const QStringList photos = makePhotos(QStringLiteral("vasi"));
    // The last page worked on was "Chi siamo", which comes after the catalogue in the map, hence
    // the way back.
    goToPage(QStringLiteral("Prodotti\\Catalogo"), "qxbBack");
    place(PaletteSlideShow, Cell[0]);
    openEditor(Cell[0], QStringLiteral("Oggetto SlideShow Immagini"));
    addPictures(work->filePath(QStringLiteral("vasi")), photos);
    // The first slide's caption.
    firstPictureProperties(QStringLiteral("Opzioni immagine"));
    type({{"window", "SlideWindow"}, {"name", "txtDescr"}}, QStringLiteral("Vaso rosso di Deruta"));
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"window", "SlideWindow"}, {"name", "txtDescr"}}) == "Vaso rosso di Deruta";
    }));
    shot(QStringLiteral("34-slide-options"), QStringLiteral("SlideWindow"));
    // F1: the slide-show editor's help, over the dialog, which stays open.
    key({{"window", "SlideWindow"}, {"name", "txtDescr"}}, QStringLiteral("F1"));
    ASSERT_TRUE(AgentClient::waitFor([] { return exists({{"window", "HelpWindow"}}); })) << "no help window";
    const QString help = textOf({{"window", "HelpWindow"}, {"name", "browser"}});
    EXPECT_TRUE(help.contains(QStringLiteral("Oggetto SlideShow Immagini"))) << help.toStdString();
    EXPECT_TRUE(exists({{"window", "SlideWindow"}, {"name", "cmdOK"}}));
    // The whole screen is taken instead of one window, so that the picture shows the help lying
    // over the dialog.
    app->call(QStringLiteral("grab"),
              Json{{"screen", true}, {"path", QStringLiteral(LUMBRA_SCREENSHOT_DIR "/road-34b-slide-help.png")}});
    // The help goes first, so that the click on OK that follows reaches a dialog with nothing in
    // front of it.
    call(QStringLiteral("close"), Json{{"window", "HelpWindow"}});
    ASSERT_TRUE(AgentClient::waitFor([] { return !exists({{"window", "HelpWindow"}}); }));
    click({{"window", "SlideWindow"}, {"name", "cmdOK"}});
    waitNoModal();
    shot(QStringLiteral("35-slideshow-list"));
    click("qxbPanel1");
    // Step13 reads this delay again from the saved project.
    type({{"name", "txtAutoDelay"}}, QStringLiteral("4"), true);
    key({{"name", "txtAutoDelay"}}, QStringLiteral("Tab"));
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtAutoDelay"}}) == "4"; }));
    shot(QStringLiteral("36-slideshow-settings"));
    editorOk();
}

TEST_F(MainRoad, Step09b_GalleryOfThreePhotos)
{
    const QStringList photos = makePhotos(QStringLiteral("piatti"));
    place(PaletteGallery, Cell[1]);
    openEditor(Cell[1], QStringLiteral("Oggetto Browser immagini"));
    addPictures(work->filePath(QStringLiteral("piatti")), photos);
    // The first thumbnail's title.
    firstPictureProperties(QStringLiteral("Opzioni miniatura"));
    type({{"window", "GalleryItemWindow"}, {"name", "txtTitle"}}, QStringLiteral("Piatto verde"));
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"window", "GalleryItemWindow"}, {"name", "txtTitle"}}) == "Piatto verde";
    }));
    shot(QStringLiteral("37-thumbnail-options"), QStringLiteral("GalleryItemWindow"));
    click({{"window", "GalleryItemWindow"}, {"name", "cmdOK"}});
    waitNoModal();
    shot(QStringLiteral("38-gallery-list"));
    // Each thumbnail leads to its picture enlarged, on a page of its own.
    click("qxbPanel1");
    // Makes a page for each enlarged picture; Step18 counts on finding at least three of them,
    // named pop_piatti with a number.
    click("chkCreatePopUp");
    ASSERT_TRUE(AgentClient::waitFor([] { return read({{"name", "chkCreatePopUp"}}).value("checked").toBool(); }));
    shot(QStringLiteral("39-gallery-settings"));
    editorOk();
    shot(QStringLiteral("40-catalogue-grid"));
    // Step10 styles the HTML snippet, which is in Cell[1] of "Chi siamo". The same cell of the
    // catalogue holds the gallery, so the road has to go back first.
    goToPage(QStringLiteral("Chi siamo"));
}

TEST_F(MainRoad, Step10_BoxStyleHelpAndEscape)
{
    // The HTML snippet's box gets a border and a title.
    openBoxStyle(Cell[1]);
    type({{"name", "txtBorderWidth"}}, QStringLiteral("2"), true);
    key({{"name", "txtBorderWidth"}}, QStringLiteral("Tab"));
    type({{"name", "txtTitle"}}, QStringLiteral("Orari"));
    call(QStringLiteral("choose"), Json{{"name", "cboTitleAlign"}, {"item", "2 - Centro"}});
    // The fields are read together once the last is set, so that a choice made later cannot have
    // undone an earlier one unnoticed.
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"name", "cboTitleAlign"}}) == "2 - Centro" && textOf({{"name", "txtTitle"}}) == "Orari"
               && textOf({{"name", "txtBorderWidth"}}) == "2";
    }));
    // F1: the editor's help topic.
    key({{"name", "txtTitle"}}, QStringLiteral("F1"));
    ASSERT_TRUE(AgentClient::waitFor([] { return exists({{"window", "HelpWindow"}}); })) << "no help window";
    const QString help = textOf({{"window", "HelpWindow"}, {"name", "browser"}});
    EXPECT_TRUE(help.contains(QStringLiteral("Aspetto della cella"))) << help.toStdString();
    shot(QStringLiteral("27-help"), QStringLiteral("HelpWindow"));
    call(QStringLiteral("close"), Json{{"window", "HelpWindow"}});
    ASSERT_TRUE(AgentClient::waitFor([] { return !exists({{"window", "HelpWindow"}}); }));
    shot(QStringLiteral("28-box-style"));
    editorOk();

    // Many edits, then Esc: nothing of them stays.
    openBoxStyle(Cell[1]);
    EXPECT_EQ(textOf({{"name", "txtTitle"}}), QStringLiteral("Orari"));
    // Five settings are changed this time, two of them never touched before: those must fall back
    // to their first choices, and the other three to what was confirmed above.
    type({{"name", "txtBorderWidth"}}, QStringLiteral("5"), true);
    key({{"name", "txtBorderWidth"}}, QStringLiteral("Tab"));
    type({{"name", "txtTitle"}}, QStringLiteral("Chiuso"), true);
    call(QStringLiteral("choose"), Json{{"name", "cboTitleAlign"}, {"item", "3 - Destra"}});
    call(QStringLiteral("choose"), Json{{"name", "cboShape"}, {"item", "2 - Rettangolo smussato in alto"}});
    call(QStringLiteral("choose"), Json{{"name", "cboBorder"}, {"item", "3 - Incavato"}});
    // The changes must have reached the fields before Esc is sent; otherwise the test could pass
    // because there was nothing to drop.
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"name", "cboBorder"}}) == "3 - Incavato" && textOf({{"name", "txtTitle"}}) == "Chiuso"
               && textOf({{"name", "txtBorderWidth"}}) == "5";
    })) << textOf({{"name", "cboBorder"}}).toStdString() << "|" << textOf({{"name", "txtBorderWidth"}}).toStdString();
    key({{"name", "txtTitle"}}, QStringLiteral("Esc"));
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    // Opened anew, the editor shows what the object holds and not what the closed editor last
    // displayed.
    openBoxStyle(Cell[1]);
    EXPECT_EQ(textOf({{"name", "txtTitle"}}), QStringLiteral("Orari"));
    EXPECT_EQ(textOf({{"name", "txtBorderWidth"}}), QStringLiteral("2"));
    EXPECT_EQ(textOf({{"name", "cboTitleAlign"}}), QStringLiteral("2 - Centro"));
    EXPECT_EQ(textOf({{"name", "cboShape"}}), QStringLiteral("1 - Rettangolo"));
    EXPECT_EQ(textOf({{"name", "cboBorder"}}), QStringLiteral("1 - Nessuno"));
    click("qxbPopUpPanel1");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
}

TEST_F(MainRoad, Step11_MainMenuStyle)
{
    click("qxbSection3");
    waitTitle(QStringLiteral("Impostazioni avanzate"));
    click("qxbAdvanced0");
    waitTitle(QStringLiteral("Stile voci di primo livello"));
    // The box starts unticked, as the check after the click shows, and the width and margin are
    // set once it is ticked.
    click("chkMenuDefault");
    ASSERT_TRUE(AgentClient::waitFor([] { return read({{"name", "chkMenuDefault"}}).value("checked").toBool(); }));
    type({{"name", "txtBorderWidth"}}, QStringLiteral("1"), true);
    key({{"name", "txtBorderWidth"}}, QStringLiteral("Tab"));
    type({{"name", "txtMargin"}}, QStringLiteral("6"), true);
    key({{"name", "txtMargin"}}, QStringLiteral("Tab"));
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtMargin"}}) == "6"; }));
    shot(QStringLiteral("29-main-menu"));
    // This editor was reached from the advanced settings and returns there, not to the page grid.
    editorOk_to(QStringLiteral("Impostazioni avanzate"));
}

TEST_F(MainRoad, Step12_ReservedAreaAccounts)
{
    click("qxbSection3");
    waitTitle(QStringLiteral("Impostazioni avanzate"));
    click("qxbAdvanced7");
    waitTitle(QStringLiteral("Area riservata"));
    // Without an administrator's name the area cannot be enabled.
    type({{"name", "txtUser0"}}, QString(), true);
    click("qxbPopUpPanel0");
    answer(QStringLiteral("Per poter abilitare l'Area riservata"), QStringLiteral("OK"));
    type({{"name", "txtUser0"}}, QStringLiteral("gestore"));
    type({{"name", "txtPsw0"}}, QStringLiteral("Amm1n-2026"));
    // The second account is the member's, with which Step19 logs in to the published site.
    type({{"name", "txtUser1"}}, QStringLiteral("socio"));
    type({{"name", "txtPsw1"}}, QStringLiteral("Soc1o-2026"));
    // Waits for the last field typed, and asks only that it is no longer empty, not what it reads.
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtPsw1"}}).isEmpty() == false; }));
    shot(QStringLiteral("10-reserved-area"));
    click("qxbPopUpPanel0");
    waitTitle(QStringLiteral("Impostazioni avanzate"));
}

// Turns each byte into one character, so a letter written as two bytes in UTF-8 does not compare
// equal to itself in the source. The checks on built pages therefore stop before an accent, as in
// "Aperti dal marted" and "e le novit". A file that cannot be opened gives an empty text.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST_F(MainRoad, Step13_SaveQuitReopenAndCheckThroughTheEditors)
{
    click("qxbSave");
    // The program disables Save when nothing is left to save, so the button tells that the saving
    // is done.
    ASSERT_TRUE(AgentClient::waitFor([] { return !read({{"name", "qxbSave"}}).value("enabled").toBool(); }))
        << "the project was not saved";
    click("qxbExit");
    answer(ExitQuestion.first(), QStringLiteral("Sì"));
    ASSERT_EQ(app->waitForEnd(AgentClient::PatienceMs), 0) << "the program did not end cleanly";

    startProgram({projectPath()});
    waitTitle(QStringLiteral("Scelta del progetto"));
    next(QStringLiteral("Impostazioni generali"));
    click("qxbSection2");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    ASSERT_EQ(textOf({{"name", "lblCurPage"}}), QStringLiteral("Home Page"));

    // The text, its link's kind and target; then one change.
    openEditor(Cell[0], QStringLiteral("Oggetto Testo"));
    const Json box{{"name", "atxText"}};
    EXPECT_EQ(textOf(box), QStringLiteral("Benvenuti nella Bottega Aurora. Vedi il listino"));
    click(box);
    key(box, QStringLiteral("Ctrl+End"));
    // Three steps back from the end put the cursor inside "listino", so the dialog opens on the
    // link that is there instead of on a new one.
    key(box, QStringLiteral("Left"), 3);
    click({{"class", "QToolButton"}, {"text", "Inserisci collegamento"}});
    waitModal(QStringLiteral("Inserimento collegamento"));
    EXPECT_EQ(str(read({{"window", "LinkEditorDialog"}, {"name", "kinds"}}), "currentText"), QStringLiteral("Pagina del sito"));
    EXPECT_EQ(textOf({{"window", "LinkEditorDialog"}, {"name", "pagePath"}}),
              QStringLiteral("Prodotti\\Listino \u00a6 Prezzi"));
    // The link was only to be read; cancelling leaves it as it was saved.
    click({{"window", "LinkEditorDialog"}, {"name", "cancel"}});
    waitNoModal();
    key(box, QStringLiteral("Ctrl+End"));
    // The one change of this step, confirmed with editorOk(). Step16 looks for it in the exported
    // home page, which shows that a reopened project can be edited, saved and built. The editors
    // opened after this one are cancelled, so that looking changes nothing.
    type(box, QStringLiteral(" e le novità."));
    ASSERT_TRUE(AgentClient::waitFor([&] { return textOf(box).endsWith("listino e le novità."); })) << textOf(box).toStdString();
    editorOk();

    // The picture's crop and filters.
    openEditor(Cell[1], QStringLiteral("Oggetto Immagine"));
    click("qxbPanel1");
    EXPECT_EQ(textOf({{"name", "txtCrop0"}}), QStringLiteral("80"));
    EXPECT_EQ(textOf({{"name", "txtCrop1"}}), QStringLiteral("60"));
    click("qxbPanel2");
    EXPECT_TRUE(read({{"name", "chkEffect1"}}).value("checked").toBool());
    EXPECT_TRUE(read({{"within", "qxsFilter0"}, {"name", "caption"}}).value("checked").toBool());
    EXPECT_EQ(textOf({{"within", "qxsFilter0"}, {"name", "value"}}), QStringLiteral("30"));
    shot(QStringLiteral("30-reopened-image"));
    editorCancel();

    // The table's merge.
    openEditor(Cell[2], QStringLiteral("Oggetto Tabella"));
    // The merged cell is still reached at its first column, row 2, column 0.
    tableCell(2, 0);
    EXPECT_EQ(textOf({{"within", "qxtTable"}, {"class", "QTextEdit"}}), QStringLiteral("Totale"));
    EXPECT_TRUE(AgentClient::waitFor([] {
        return read({{"class", "QToolButton"}, {"text", "Divide le celle in orizzontale"}}).value("enabled").toBool();
    })) << "the merged cell is not offered for a split";
    shot(QStringLiteral("31-reopened-table"));
    editorCancel();

    // The form's fields.
    goToPage(QStringLiteral("Chi siamo"));
    openEditor(Cell[0], QStringLiteral("Oggetto Modulo invio e-mail"));
    QStringList listed;
    for (const QJsonValue &item : read({{"name", "lvwList"}}).value("items").toArray())
        listed << str(item.toObject(), "path");
    EXPECT_EQ(listed, (QStringList{"Nome", "Indirizzo e-mail", "Messaggio"}));
    click("qxbPanel1");
    EXPECT_EQ(textOf({{"name", "txtMailTo"}}), QStringLiteral("ordini@example.org"));
    editorCancel();

    // The slide show's pictures and caption, the gallery's pictures, title
    // and pop-up pages.
    goToPage(QStringLiteral("Prodotti\\Catalogo"), "qxbBack");
    openEditor(Cell[0], QStringLiteral("Oggetto SlideShow Immagini"));
    EXPECT_EQ(pictureList().size(), 3) << pictureList().join(' ').toStdString();
    firstPictureProperties(QStringLiteral("Opzioni immagine"));
    EXPECT_EQ(textOf({{"window", "SlideWindow"}, {"name", "txtDescr"}}), QStringLiteral("Vaso rosso di Deruta"));
    // cmdKO closes the dialog without taking anything over, as cmdOK would.
    click({{"window", "SlideWindow"}, {"name", "cmdKO"}});
    waitNoModal();
    click("qxbPanel1");
    EXPECT_EQ(textOf({{"name", "txtAutoDelay"}}), QStringLiteral("4"));
    shot(QStringLiteral("41-reopened-slideshow"));
    editorCancel();
    openEditor(Cell[1], QStringLiteral("Oggetto Browser immagini"));
    EXPECT_EQ(pictureList().size(), 3) << pictureList().join(' ').toStdString();
    firstPictureProperties(QStringLiteral("Opzioni miniatura"));
    EXPECT_EQ(textOf({{"window", "GalleryItemWindow"}, {"name", "txtTitle"}}), QStringLiteral("Piatto verde"));
    click({{"window", "GalleryItemWindow"}, {"name", "cmdKO"}});
    waitNoModal();
    click("qxbPanel1");
    EXPECT_TRUE(read({{"name", "chkCreatePopUp"}}).value("checked").toBool());
    shot(QStringLiteral("42-reopened-gallery"));
    editorCancel();

    // Save being enabled again depends on the text changed above; it goes back to disabled once
    // the change is written.
    click("qxbSave");
    ASSERT_TRUE(AgentClient::waitFor([] { return !read({{"name", "qxbSave"}}).value("enabled").toBool(); }))
        << "the change was not saved";
}

TEST_F(MainRoad, Step14_TestTheSite)
{
    // Without this, the wait further down would be content with a page noted by an earlier launch.
    QFile::remove(openedList());
    click("qxbTest");
    // A page of the reserved area is in the map: the notice says how Test
    // shows it.
    answer(QStringLiteral("Nella modalità Prova le pagine protette"), QStringLiteral("OK"));
    readFlashReport();
    ASSERT_TRUE(AgentClient::waitFor([] { return !opened().isEmpty(); })) << "Test opened no page";
    // The launcher noted the address just as the program passed it on, so it has to be a file URL
    // for the checks below.
    const QUrl page(opened().last());
    ASSERT_TRUE(page.isLocalFile()) << page.toString().toStdString();
    EXPECT_TRUE(QFile::exists(page.toLocalFile())) << page.toLocalFile().toStdString();
    // The page must come from the test build's own folder below the user's, not from the project's
    // or an export's.
    EXPECT_TRUE(page.toLocalFile().startsWith(userFolder() + QStringLiteral("/temp/"))) << page.toLocalFile().toStdString();
    waitNoModal();
}

TEST_F(MainRoad, Step15_TestWithAnEditorOpenThenCancel)
{
    click("qxbSection2");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    // The road left off at the catalogue, in Step13, and the home page comes before it.
    goToPage(QStringLiteral("Home Page"), "qxbBack");
    openEditor(Cell[0], QStringLiteral("Oggetto Testo"));
    const Json box{{"name", "atxText"}};
    // Kept to be compared with what the editor shows after Test and "Annulla": this text followed
    // by " in prova".
    const QString before = textOf(box);
    click(box);
    key(box, QStringLiteral("Ctrl+End"));
    type(box, QStringLiteral(" in prova"));
    ASSERT_TRUE(AgentClient::waitFor([&] { return textOf(box).endsWith("in prova"); }));
    QFile::remove(openedList());
    click("qxbTest");
    answer(QStringLiteral("Nella modalità Prova le pagine protette"), QStringLiteral("OK"));
    // The Flash movie's page is kept as the first Test built it, and still
    // shows the movie: the report lists it again.
    readFlashReport();
    ASSERT_TRUE(AgentClient::waitFor([] { return !opened().isEmpty(); })) << "Test opened no page";
    // The test build shows what the editor holds.
    EXPECT_TRUE(fileText(QUrl(opened().last()).toLocalFile()).contains("in prova"));
    waitTitle(QStringLiteral("Oggetto Testo"));
    click("qxbPopUpPanel1");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
    // Test stores the open editor into the model before it builds (and the
    // editor stays open): Annulla afterwards closes it without undoing that.
    openEditor(Cell[0], QStringLiteral("Oggetto Testo"));
    EXPECT_EQ(textOf(box), before + QStringLiteral(" in prova"));
    click("qxbPopUpPanel1");
    waitTitle(QStringLiteral("Inserimento degli oggetti"));
}

// Declared ahead because the export step needs it, while its definition follows the publishing
// step.
QStringList references(const QString &page);

TEST_F(MainRoad, Step16_ExportToFolder)
{
    click("qxbSection4");
    waitTitle(QStringLiteral("Esportazione"));
    // Choice 1 is the export to a folder; Step17 takes choice 0, the upload.
    click("optExportType1");
    ASSERT_TRUE(AgentClient::waitFor([] { return read({{"name", "optExportType1"}}).value("checked").toBool(); }));
    next(QStringLiteral("Esportazione su disco"));
    type({{"name", "txtExportFolder"}}, work->filePath(QStringLiteral("export")), true);
    shot(QStringLiteral("11-export"));
    click("qxbNext");
    // The build ends with its report of problems instead of the message of
    // success.
    readFlashReport();
    const QDir exported(work->filePath(QStringLiteral("export")));
    // login.php and the ending of pg005.php come from the reserved page: an export builds it as
    // PHP, where Test writes plain pages.
    for (const char *name : {"index.html", "home.html", "res/main.css", "login.php", "pg005.php"})
        EXPECT_TRUE(exported.exists(QString::fromLatin1(name))) << name;
    // The text and its link to the page whose title holds "|".
    const QString home = fileText(exported.filePath(QStringLiteral("home.html")));
    EXPECT_TRUE(home.contains("Benvenuti nella Bottega Aurora")) << home.toStdString();
    EXPECT_TRUE(home.contains("e le novit")) << "the change made after the project was opened again";
    // Other tags may stand between the link and its word, since "listino" was also made bold; what
    // counts is that the link to pg001.html encloses it.
    EXPECT_TRUE(home.contains(QRegularExpression(QStringLiteral("<a [^>]*href=\"pg001\\.html\"[^>]*>\\s*(<[^>]+>)*listino"))))
        << home.toStdString();
    // The table's cells, "Totale" over two columns.
    for (const char *cell : {"Articolo", "Prezzo", "Colore", "Pezzi", "Vaso", "Blu"})
        EXPECT_TRUE(home.contains(QString::fromLatin1(cell))) << cell;
    // (the cells are boxes placed by the pixel: two columns of 91 and 92)
    EXPECT_TRUE(home.contains(QRegularExpression(QStringLiteral("width:183px;[^>]*>Totale<")))) << home.toStdString();
    // The picture, cropped to 80 by 60 and described.
    EXPECT_TRUE(home.contains(QStringLiteral("Vetrina della bottega")));
    // One file of the right size is enough; the folder holds the other pictures as well.
    bool cropped = false;
    for (const QFileInfo &file : QDir(exported.filePath(QStringLiteral("images"))).entryInfoList(QDir::Files))
        cropped = cropped || QImage(file.filePath()).size() == QSize(80, 60);
    EXPECT_TRUE(cropped) << "no picture of 80 x 60 among the built images";
    // The page whose title holds "|": its heading and its menu entry.
    EXPECT_TRUE(fileText(exported.filePath(QStringLiteral("pg001.html"))).contains("Listino | Prezzi"));
    const QString menus = fileText(exported.filePath(QStringLiteral("res/arrays.js")));
    EXPECT_TRUE(menus.contains("\"Listino | Prezzi\",\"pg001.html\"")) << menus.toStdString();
    // The hidden page is built but no menu leads to it.
    EXPECT_TRUE(exported.exists(QStringLiteral("pg004.html")));
    // The menu's data and the home page are both searched, as a link could have been written into
    // either.
    EXPECT_FALSE(menus.contains("pg004.html"));
    EXPECT_FALSE(home.contains("pg004.html"));
    // The page "Chi siamo": the form's three fields, the snippet in its box
    // with the box's title, the sound and the Flash movie.
    const QString about = fileText(exported.filePath(QStringLiteral("pg003.html")));
    for (const char *part : {"Nome", "Indirizzo e-mail", "Messaggio", "<textarea", "class=\"orari\"", "Aperti dal marted",
                             "Orari", "campanella.wav", "insegna.swf"})
        EXPECT_TRUE(about.contains(QString::fromLatin1(part))) << part;
    // Three fields are expected at least, counted over both kinds of tag; hidden inputs and the
    // submit button may raise the number.
    EXPECT_EQ(about.count(QStringLiteral("<input")) + about.count(QStringLiteral("<textarea")) >= 3, true);
    // The page "Catalogo": the slide show's caption and the gallery's title,
    // and six pictures of theirs among the built files.
    const QString catalogue = fileText(exported.filePath(QStringLiteral("pg000.html")));
    EXPECT_TRUE(catalogue.contains(QStringLiteral("Vaso rosso di Deruta"))) << catalogue.toStdString();
    EXPECT_TRUE(catalogue.contains(QStringLiteral("Piatto verde"))) << catalogue.toStdString();
    QStringList shown;
    // Goes through the files of the export, subfolders included, because the pictures may be named
    // by the page, by a script or by a gallery's own pages.
    QDirIterator built(exported.path(), QDir::Files, QDirIterator::Subdirectories);
    while (built.hasNext()) {
        const QString path = built.next();
        const QString text = fileText(path);
        for (const QString &target : references(text))
            if (target.contains(QRegularExpression(QStringLiteral("(vasi|piatti)-\\d"))))
                shown << QFileInfo(target).fileName();
    }
    // A picture can be named by several files, and only different names should count towards the
    // three of each set.
    shown.removeDuplicates();
    for (const char *set : {"vasi", "piatti"})
        EXPECT_GE(shown.filter(QString::fromLatin1(set)).size(), 3) << set << ": " << shown.join(' ').toStdString();
}

TEST_F(MainRoad, Step17_PublishByFtp)
{
    // A skipped step is not a failed one, so broken stays false and the road goes on.
    if (!FtpServer::present())
        GTEST_SKIP() << "vsftpd is not installed";
    // Static, so that the server and its folder outlive this step: Steps 18 and 19 serve the
    // published files from there.
    static FtpServer server;
    ASSERT_FALSE(server.address().isEmpty()) << server.log().toStdString();
    ftpServer = &server;
    click("qxbSection4");
    waitTitle(QStringLiteral("Esportazione"));
    click("optExportType0");
    ASSERT_TRUE(AgentClient::waitFor([] { return read({{"name", "optExportType0"}}).value("checked").toBool(); }));
    click("qxbNext");
    // The upload's build comes first, with its report of problems.
    readFlashReport();
    waitWidget({{"name", "txtFTPAddress"}});
    type({{"name", "txtFTPAddress"}}, server.address(), true);
    type({{"name", "txtUserName"}}, FtpServer::user(), true);
    type({{"name", "txtPassword"}}, FtpServer::password(), true);
    ASSERT_TRUE(AgentClient::waitFor([] { return textOf({{"name", "txtUserName"}}) == FtpServer::user(); }));
    shot(QStringLiteral("12-ftp-login"));
    click("qxbNext");
    answer(QStringLiteral("Il server non consente una connessione protetta"), QStringLiteral("OK"));
    waitWidget({{"name", "lsvFTP"}});
    // Into the server's writable folder, as a user double-clicks folders.
    const QStringList steps = server.remoteRoot().split('/', Qt::SkipEmptyParts);
    for (const QString &folder : steps) {
        // The list is filled after the server has answered, so the folder is waited for before it
        // is clicked.
        AgentClient::waitFor([&] {
            for (const QJsonValue &item : read({{"name", "lsvFTP"}}).value("items").toArray())
                if (str(item.toObject(), "path") == folder)
                    return true;
            return false;
        });
        clickItem({{"name", "lsvFTP"}}, folder, true);
        // The path shown above the list ends in the folder just opened; without this wait the next
        // name would be looked for in the old listing.
        ASSERT_TRUE(AgentClient::waitFor([&] { return textOf({{"name", "lblFTP"}}).endsWith(folder); }))
            << textOf({{"name", "lblFTP"}}).toStdString();
    }
    shot(QStringLiteral("13-ftp-browser"));
    click("qxbNext");
    answer(QStringLiteral("Vuoi procedere con l'esportazione"), QStringLiteral("OK"));
    // The upload shows its progress in a window of its own until it ends,
    // and then says so in the status box, however soon or late a busy
    // machine shows that window.
    ASSERT_TRUE(AgentClient::waitFor([] {
        return textOf({{"name", "txtFtpStatus"}}).startsWith(QStringLiteral("Esportazione completata."));
    })) << "the upload did not end: " << textOf({{"name", "txtFtpStatus"}}).toStdString();
    ASSERT_TRUE(AgentClient::waitFor([] { return !exists({{"window", "frmStatus"}}); })) << "the progress window stays";
    waitNoModal();
    shot(QStringLiteral("14-ftp-done"));
    // The published tree is the upload build (the "publish" folder), byte for byte.
    const QMap<QString, QByteArray> published = FileTree::Of(server.localRoot());
    // Two empty trees would also be equal, so the comparison below means something only when files
    // did arrive.
    EXPECT_FALSE(published.isEmpty());
    const QStringList differences =
        FileTree::Differences(published, FileTree::Of(userFolder() + QStringLiteral("/publish")));
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(published.contains(QStringLiteral("pg005.php")));
}

// The relative references of a built page (src and href), without query or
// fragment.
QStringList references(const QString &page)
{
    // The capture stops at a quote, "#" or "?": href="pg001.html#top" gives pg001.html, and a bare
    // "#top" gives no match because at least one character must come first.
    static const QRegularExpression attribute(QStringLiteral("(?:src|href)\\s*=\\s*[\"']([^\"'#?]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = attribute.globalMatch(page); it.hasNext();) {
        const QString target = it.next().captured(1).trimmed();
        // A colon marks an address with a scheme, such as http: or mailto:, and a leading slash a
        // path from the server's root; neither is relative to the page.
        if (target.isEmpty() || target.contains(QLatin1Char(':')) || target.startsWith(QLatin1Char('/')))
            continue;
        found << target;
    }
    return found;
}

// A status of 0 means that no HTTP answer came, as after the time limit. location holds just the
// file name of the redirection and is empty when there is none.
struct HttpAnswer
{
    int status = 0;
    QString location;
    QString body;
};

// One request, as a browser that keeps its cookies (the visitor's session)
// and does not follow redirections.
HttpAnswer fetch(QNetworkAccessManager &browser, const QString &url, const QByteArray &form = QByteArray())
{
    QNetworkRequest request{QUrl(url)};
    // By default Qt would follow the redirection, and the status and target that Step19 checks
    // would be gone.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply;
    if (form.isEmpty()) {
        reply = browser.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = browser.post(request, form);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Only a hang: PHP's built-in server answers within moments.
    QTimer::singleShot(AgentClient::PatienceMs, &loop, &QEventLoop::quit);
    // Qt's requests are asynchronous; this loop holds the function until the reply has finished or
    // the time limit has run out. Starting it after the connection is made means the signal cannot
    // slip by.
    loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = QUrl(QString::fromLatin1(reply->rawHeader("Location"))).fileName();
    answer.body = QString::fromLatin1(reply->readAll());
    // Read before this line, since the reply and its data go with it.
    reply->deleteLater();
    return answer;
}

TEST_F(MainRoad, Step18_EveryBuiltPageLoadsCleanly)
{
    ASSERT_NE(ftpServer, nullptr) << "nothing was published";
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "Chromium is not installed";
    PhpServer php(ftpServer->localRoot());
    ASSERT_FALSE(php.base().isEmpty()) << php.log().toStdString();
    const QDir root(ftpServer->localRoot());
    // Every page, those in folders of their own too (the gallery's pop-ups).
    QStringList pages;
    // The list is made before the driver page is written into the same folder, so the driver does
    // not count as one of the site's pages.
    QDirIterator built(root.path(), {QStringLiteral("*.html"), QStringLiteral("*.php")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (built.hasNext())
        pages << root.relativeFilePath(built.next());
    pages.sort();
    // The map's six pages, pg000 to pg005, with home.html, index.html and login.php come to nine;
    // the gallery's pages are counted on their own below.
    ASSERT_GE(pages.size(), 9) << pages.join(' ').toStdString();
    EXPECT_GE(pages.filter(QRegularExpression(QStringLiteral("/pop_piatti-\\d\\.html$"))).size(), 3)
        << pages.join(' ').toStdString();
    // One browser for all pages: a driver page holds each in a frame of
    // its own, and loads once all of them did.
    QByteArray driver = "<!DOCTYPE html><html><body>\n";
    for (const QString &name : pages) {
        const QString text = fileText(root.filePath(name));
        // A reference is resolved from the folder of the page that holds it, as a browser does,
        // and its percent signs are decoded first: "a%20b.jpg" is looked for as "a b.jpg".
        for (const QString &target : references(text))
            EXPECT_TRUE(QFileInfo(root.filePath(name)).dir().exists(QUrl::fromPercentEncoding(target.toUtf8())))
                << name.toStdString() << " refers to a missing " << target.toStdString();
        driver += "<iframe width=\"800\" height=\"600\" src=\"" + name.toUtf8() + "\"></iframe>\n";
    }
    driver += "</body></html>\n";
    const QString driverName = QStringLiteral("road-driver.html");
    {
        // The block closes the file at its end, so the whole text is on disk before the browser
        // asks for it.
        QFile file(root.filePath(driverName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(driver);
    }
    HeadlessChromium::Options options;
    options.captureConsole = true;
    // Gives the pages' scripts three seconds of the browser's virtual time to run before the
    // result is taken.
    options.virtualTimeBudgetMs = 3000;
    const HeadlessChromium::Page page = HeadlessChromium::loadUrl(php.base() + driverName, options);
    // Removed at once, so that the published folder is again just what the program uploaded.
    QFile::remove(root.filePath(driverName));
    // Pictures of two published pages, as a visitor sees them.
    for (const auto &[name, picture] : {std::pair<QString, QString>{"home.html", "32-site-home"},
                                        {"pg003.html", "33-site-about"}}) {
        QTemporaryDir profile;
        const QString path = QStringLiteral(LUMBRA_SCREENSHOT_DIR "/road-%1.png").arg(picture);
        QStringList arguments = HeadlessChromium::urlArguments(php.base() + name, profile.path(), {});
        // urlArguments() prepares a run that prints the document; here a picture is wanted
        // instead. The added options go in ahead of the last argument, which so stays last.
        arguments.removeAll(QStringLiteral("--dump-dom"));
        arguments.insert(arguments.size() - 1, QStringLiteral("--screenshot=") + path);
        arguments.insert(arguments.size() - 1, QStringLiteral("--window-size=1024,700"));
        ProcessRunner::run(HeadlessChromium::executable(), arguments, {}, 60000);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    // The snippet's accented letter reads right in the published page.
    const HeadlessChromium::Page about = HeadlessChromium::loadUrl(php.base() + QStringLiteral("pg003.html"), options);
    // The document comes back from the browser already decoded, so the accented word can be
    // compared whole, which fileText() would not allow.
    EXPECT_TRUE(about.dom.contains(QStringLiteral("Aperti dal martedì al sabato"))) << about.dom.toStdString();
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    // The driver was loaded complete if it still holds one frame for each page; fewer would mean
    // that some pages were never tried and their errors never seen.
    EXPECT_EQ(page.dom.count(QStringLiteral("<iframe")), pages.size());
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    EXPECT_FALSE(page.console.contains("Failed to load resource")) << page.console.toStdString();
}

TEST_F(MainRoad, Step19_TheProtectedPageAsksForALogin)
{
    ASSERT_NE(ftpServer, nullptr) << "nothing was published";
    PhpServer php(ftpServer->localRoot());
    ASSERT_FALSE(php.base().isEmpty()) << php.log().toStdString();
    // One manager for the whole step: its cookies carry the visitor's session from one request to
    // the next.
    QNetworkAccessManager jar;
    const HttpAnswer refused = fetch(jar, php.base() + QStringLiteral("pg005.php"));
    // Either status is accepted, both being redirections that a browser follows with a GET.
    EXPECT_TRUE(refused.status == 302 || refused.status == 303) << refused.status;
    EXPECT_EQ(refused.location, QStringLiteral("login.html"));
    // The page's own words must not travel along with the redirection, where a browser would not
    // display them but they could still be read.
    EXPECT_FALSE(refused.body.contains(QStringLiteral("Area soci"))) << refused.body.toStdString();
    const HttpAnswer wrong = fetch(jar, php.base() + QStringLiteral("login.php"), "user=socio&psw=sbagliata&Submit=Accedi");
    // A wrong password is answered with a page that says so and not with a redirection, hence 200.
    EXPECT_EQ(wrong.status, 200);
    EXPECT_TRUE(wrong.body.contains(QStringLiteral("Username o password errati."))) << wrong.body.toStdString();
    const HttpAnswer admitted = fetch(jar, php.base() + QStringLiteral("login.php"), "user=socio&psw=Soc1o-2026&Submit=Accedi");
    // After the login the visitor is sent on to pg005.php, the page first asked for with the same
    // cookies.
    EXPECT_EQ(admitted.location, QStringLiteral("pg005.php")) << admitted.status << admitted.body.toStdString();
    const HttpAnswer shown = fetch(jar, php.base() + QStringLiteral("pg005.php"));
    EXPECT_EQ(shown.status, 200);
    EXPECT_TRUE(shown.body.contains(QStringLiteral("Area soci"))) << shown.body.toStdString();
}

TEST_F(MainRoad, Step20_SaveAndQuit)
{
    ASSERT_TRUE(app->running()) << "the program is gone";
    // Save is enabled only when something has changed since the last saving, so it is pressed just
    // in that case.
    if (read({{"name", "qxbSave"}}).value("enabled").toBool()) {
        click("qxbSave");
        ASSERT_TRUE(AgentClient::waitFor([] { return !read({{"name", "qxbSave"}}).value("enabled").toBool(); }));
    }
    click("qxbExit");
    answer(ExitQuestion.first(), QStringLiteral("Sì"));
    // The program is gone after this, so the prompt check in TearDown() finds nobody to ask and
    // returns at once.
    EXPECT_EQ(app->waitForEnd(AgentClient::PatienceMs), 0) << "the program did not end cleanly";
}

} // namespace
