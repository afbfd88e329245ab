/*
 * Tests the help window from the topic number given to ShowHelp to the page on show, its links,
 * its history and its place on the screen. ShowHelp and OpenHelpWindow work on one window shared
 * by the whole program, so the fixture closes it after each test and catches messages in a
 * scripted prompter. Tests of links and history build their own HelpWindow over a folder of small
 * pages instead. Placement is checked separately as plain arithmetic on rectangles.
 */
#include "HelpBook.h"
#include "HelpWindow.h"
#include "ProgramWindow.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr int TestTopic = 1000;
// Has to stay a number without a shipped page, as the test of the missing topic depends on it.
constexpr int MissingTopic = 4321;

class HelpWindowTest : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the prompter is still in place while the
    // window closes.
    void TearDown() override { ShowHelp(CloseAllHelp); }

    ScriptedPrompter prompter;
    // Declared after prompter because it refers to it: members are built in this order and
    // destroyed in reverse.
    PrompterScope scope{prompter};
};

// The title is what the tests use to tell which page is loaded.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body);
}

} // namespace

TEST_F(HelpWindowTest, OpensAtTheTopicsPageAndClosesWithMinusOne)
{
    ShowHelp(TestTopic);
    HelpWindow *window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->source(), QUrl::fromLocalFile(HelpBook().topicPath(TestTopic)));
    EXPECT_EQ(window->browser().documentTitle(), QStringLiteral("Provare il sito nel browser"));
    EXPECT_TRUE(prompter.shown().isEmpty());

    ShowHelp(CloseAllHelp);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

TEST_F(HelpWindowTest, ClosingWithoutAWindowDoesNothing)
{
    ShowHelp(CloseAllHelp);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(HelpWindowTest, AMissingTopicIsReportedWithItsPathAndText12)
{
    ShowHelp(MissingTopic);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
    // ASSERT, not EXPECT: constFirst() below needs a list that is not empty.
    ASSERT_EQ(prompter.shown().size(), 1);
    const Prompter::Message &message = prompter.shown().constFirst();
    EXPECT_EQ(message.icon, Prompter::Icon::Warning);
    EXPECT_EQ(message.text, HelpBook().topicPath(MissingTopic) + QStringLiteral("\r\r") + GetResText(12)
                                + QStringLiteral("File not found"));
}

// Loads each shipped page and walks its text blocks and their fragments, where a link appears as
// an anchorHref in the character format. Each target is resolved against the page's own address,
// as a click would do, and must belong to the book.
TEST_F(HelpWindowTest, EveryLinkOfTheShippedPagesLeadsToAShippedPage)
{
    const HelpBook book;
    const QStringList pages = QDir(book.folder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    ASSERT_TRUE(pages.contains(QStringLiteral("1000.html")));
    for (const QString &name : pages) {
        HelpWindow window(book);
        window.browser().setSource(QUrl::fromLocalFile(book.folder() + QLatin1Char('/') + name));
        EXPECT_FALSE(window.browser().documentTitle().isEmpty()) << qPrintable(name);
        for (QTextBlock block = window.browser().document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QString href = fragment.fragment().charFormat().anchorHref();
                if (!href.isEmpty()) {
                    EXPECT_TRUE(book.contains(window.source().resolved(QUrl(href)))) << qPrintable(name + " " + href);
                }
            }
        }
    }
}

TEST_F(HelpWindowTest, LinksLeavingTheHelpFolderAreNotFollowed)
{
    TestFolder folder;
    // This page really exists, so when its link is refused below, the reason is its place outside
    // the help folder and not a missing file.
    folder.write(QStringLiteral("outside.html"), page(QStringLiteral("Fuori"), QString()).toUtf8());
    folder.write(QStringLiteral("help/index.html"), page(QStringLiteral("Indice"), QString()).toUtf8());
    folder.write(QStringLiteral("help/7.html"), page(QStringLiteral("Sette"), QString()).toUtf8());
    HelpWindow window{HelpBook(folder.file(QStringLiteral("help")))};
    window.showTopic(7);
    const QUrl seven = window.source();
    // Three kinds of refusal: a file above the folder, a web address, and a name inside the folder
    // with no file. Each must leave page 7 on show.
    for (const char *link : {"../outside.html", "http://example.com/", "missing.html"}) {
        window.browser().setSource(QUrl(QString::fromLatin1(link)));
        EXPECT_EQ(window.source(), seven) << link;
    }
    // After the refusals a good link still works, and it resolves against page 7's folder.
    window.browser().setSource(QUrl(QStringLiteral("index.html")));
    EXPECT_EQ(window.browser().documentTitle(), QStringLiteral("Indice"));
}

// The first page shown leaves nothing to go back to. The path is then 7, index by the contents
// button, 7 by back, index by forward.
TEST_F(HelpWindowTest, BackAndForwardWalkThePagesSeen)
{
    TestFolder folder;
    folder.write(QStringLiteral("help/index.html"), page(QStringLiteral("Indice"), QString()).toUtf8());
    folder.write(QStringLiteral("help/7.html"), page(QStringLiteral("Sette"), QString()).toUtf8());
    HelpWindow window{HelpBook(folder.file(QStringLiteral("help")))};
    auto &back = *window.findChild<QPushButton *>(QStringLiteral("back"));
    auto &forward = *window.findChild<QPushButton *>(QStringLiteral("forward"));
    auto &contents = *window.findChild<QPushButton *>(QStringLiteral("contents"));
    window.showTopic(7);
    EXPECT_FALSE(back.isEnabled());
    QTest::mouseClick(&contents, Qt::LeftButton);
    EXPECT_EQ(window.browser().documentTitle(), QStringLiteral("Indice"));
    // A click on a disabled button does nothing, so the test stops here instead of failing later
    // on the wrong title.
    ASSERT_TRUE(back.isEnabled());
    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_EQ(window.browser().documentTitle(), QStringLiteral("Sette"));
    ASSERT_TRUE(forward.isEnabled());
    QTest::mouseClick(&forward, Qt::LeftButton);
    EXPECT_EQ(window.browser().documentTitle(), QStringLiteral("Indice"));
}

// ---- over which window ---------------------------------------------------

TEST_F(HelpWindowTest, HelpAskedFromAModalWindowStandsOverItAndCanBeUsed)
{
    QWidget frame;
    // Shown first because a widget has no windowHandle() until its native window is created, and
    // the transient parents are compared through those handles.
    frame.show();
    SetMainWindow(&frame);
    ShowHelp(TestTopic);
    HelpWindow *window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), frame.windowHandle());

    QDialog dialog(&frame);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Makes sure that the dialog really blocks other windows before help is asked for; otherwise
    // the click below would prove nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ShowHelp(TestTopic);
    // The second request reuses the open window and moves it over the dialog.
    ASSERT_EQ(OpenHelpWindow(), window);
    EXPECT_EQ(window->windowHandle()->transientParent(), dialog.windowHandle());
    // The kind of window that X11 desktops keep over the one it is a transient of.
    EXPECT_EQ(window->windowHandle()->type(), Qt::Dialog);
    EXPECT_TRUE(window->isVisible());
    // A click through the window system, which a modal window would keep
    // from a window it blocks.
    auto &contents = *window->findChild<QPushButton *>(QStringLiteral("contents"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      contents.mapTo(window, contents.rect().center()));
    // Only a click that got through turns the topic page into the index.
    EXPECT_EQ(window->source(), QUrl::fromLocalFile(HelpBook().indexPath()));

    // The dialog closes; the help stays open, over the program's window.
    dialog.hide();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowHandle()->transientParent(), frame.windowHandle());
    // Help is closed and the main window unset before frame, a local, is destroyed.
    ShowHelp(CloseAllHelp);
    SetMainWindow(nullptr);
}

// ---- where the window opens ----------------------------------------------

struct PlaceCase
{
    const char *name;
    QRect available;
    QRect owner;
    QRect expected; // the window without its frame
};

class HelpPlacement : public testing::TestWithParam<PlaceCase> {};

// HelpWindowPlace() returns the window without its frame, so the margins are added back before
// testing the fit. In the small screen case {67, 30, 660, 516} grows to {61, 0, 672, 552}, which
// exactly fills the height of 552.
TEST_P(HelpPlacement, LiesWhollyInTheScreensAvailableArea)
{
    const QMargins frame(6, 30, 6, 6);
    const QRect placed = HelpWindowPlace(GetParam().available, GetParam().owner, QSize(660, 540), frame);
    EXPECT_EQ(placed, GetParam().expected);
    EXPECT_TRUE(GetParam().available.contains(placed.marginsAdded(frame)));
}

// With its frame the window measures 672 x 576. Centred on an owner at {136, 90, 753, 559}, the
// framed corner is (177, 82), and adding the 6 and 30 of the frame gives (183, 112). For the owner
// dragged low, the framed top can be at most 740 - 576 = 164, hence 194. An empty owner means
// centring on the available area.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpPlacement,
    testing::Values(
        // The program's frame (753 x 559) in the middle of a 1024 x 768 screen with a panel.
        PlaceCase{"OverTheProgramsWindow", {0, 0, 1024, 740}, {136, 90, 753, 559}, {183, 112, 660, 540}},
        PlaceCase{"NoOwnerTheMiddleOfTheScreen", {0, 0, 1024, 740}, {}, {182, 112, 660, 540}},
        // The program's window dragged low: the help comes up to stay on the screen.
        PlaceCase{"PulledUpFromTheBottom", {0, 0, 1024, 740}, {200, 500, 753, 559}, {247, 194, 660, 540}},
        PlaceCase{"PushedInFromTheLeft", {0, 0, 1024, 740}, {-400, 90, 753, 559}, {6, 112, 660, 540}},
        // Too small a screen: the window shrinks to what the screen leaves.
        PlaceCase{"ShrunkOnASmallScreen", {0, 0, 800, 552}, {20, 10, 753, 559}, {67, 30, 660, 516}},
        PlaceCase{"ASecondScreenToTheRight", {1280, 0, 1024, 768}, {1400, 100, 753, 559}, {1447, 122, 660, 540}}),
    [](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST_F(HelpWindowTest, OpensOnTheScreenWithATitleThatNamesTheProgramOnce)
{
    ShowHelp(TestTopic);
    HelpWindow *window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    const QRect available = window->screen()->availableGeometry();
    // geometry() leaves out the window's frame, so this covers the inner area; the framed fit is
    // checked by the placement table.
    EXPECT_TRUE(available.contains(window->geometry())) << window->geometry().y() << " " << window->geometry().height();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Guida di ") + QCoreApplication::applicationName());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    window->grab().save(folder + QStringLiteral("/help-window.png"));
}
