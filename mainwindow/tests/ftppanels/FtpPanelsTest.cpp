/*
 * Drives the FTP login panel and the FTP browser panel with simulated mouse and key input, inside
 * the real frame, against a vsftpd server. The base fixture opens a new site on the login panel,
 * and logInAndOpen takes a test from there to a folder in the browser. Results are read in three
 * places: the widgets, the messages the prompter recorded, and the server's folder on the local
 * disk. Answers and dialog actions must be scripted before the click or key that needs them,
 * because that call returns only when the panel has finished. A derived fixture adds a built site
 * for the upload tests, which act on a running upload through timers or the status box's change
 * signal.
 */
#include "FtpBrowserPanel.h"
#include "FtpLoginPanel.h"

#include "AppFolders.h"
#include "BuiltSite.h"
#include "FrameWindow.h"
#include "FtpMessages.h"
#include "FtpServer.h"
#include "FtpTestDoubles.h"
#include "HelpWindow.h"
#include "MisbehavingFtpServer.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using P = PanelNumber;
using Answer = Prompter::Answer;

// Builds the text expected when a message names a file or folder: the path, two carriage returns,
// then the resource text. Tests compare whole strings, so the separator has to match exactly.
QString withPath(const QString &path, int text)
{
    return path + QStringLiteral("\r\r") + GetResText(text);
}

// The two publishing panels in the real main form and frame, against a real
// FTP server.
class FtpPanelsTest : public testing::Test
{
protected:
    // GTEST_SKIP and the ASSERT macros return from this function only. A derived SetUp that calls
    // it must therefore check for itself whether to go on.
    void SetUp() override
    {
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
        // The notice about plain FTP comes once a run of the program, and all tests of one run
        // share that state. Without the reset, only the first test to log in would see the notice.
        FtpPublisher::ResetPlainFtpNotice();
        form = new WizardWindow(frame, {});
        frame.Load();
        ASSERT_TRUE(form->Form_Load());
        frame.show();
        form->show();
        frame.activateWindow();
        // A new, empty site is opened and loaded before the login panel is shown, so no test
        // starts with account data from another one.
        form->wizard().OpenSite(std::make_unique<Site>());
        form->wizard().LoadSiteIntoPanels();
        form->wizard().ShowPanel(P::FtpLogin);
    }
    void TearDown() override { ShowHelp(CloseAllHelp); }

    // The casts here and below are unchecked. They hold only while the form keeps these two widget
    // classes under these panel numbers.
    FtpLoginPanel &login() const { return static_cast<FtpLoginPanel &>(form->panelWidget(P::FtpLogin)); }
    FtpBrowserPanel &browser() const { return static_cast<FtpBrowserPanel &>(form->panelWidget(P::FtpBrowser)); }
    P current() const { return form->wizard().CurrentPanel(); }
    // QTest delivers the click synchronously, so this returns after the panel has handled it: the
    // login or the whole upload is over by then. Whatever should happen in between must be
    // arranged before the call.
    void next() { QTest::mouseClick(&frame.button(FrameWindow::Button::Next), Qt::LeftButton); }

    // keyClicks inserts at the cursor, so the old text has to go first. An empty text simply
    // leaves the box empty.
    void type(QLineEdit &box, const QString &text)
    {
        box.clear();
        QTest::keyClicks(&box, text);
    }
    // Only fills the boxes; nothing is sent until next(). Saving the password is off unless the
    // caller asks for it.
    void typeAccount(const QString &password, Qt::CheckState save = Qt::Unchecked)
    {
        type(login().addressBox(), server.address());
        type(login().userNameBox(), FtpServer::user());
        type(login().passwordBox(), password);
        login().savePasswordBox().setCheckState(save);
    }
    // Logs in through panel 10 and opens folder on panel 11.
    void logInAndOpen(const QString &folder)
    {
        // A failed ASSERT in this helper or in open() ends that function only, not the test that
        // called it.
        typeAccount(FtpServer::password());
        next();
        ASSERT_EQ(current(), P::FtpBrowser) << texts().join('\n').toStdString();
        open(folder);
        // Drops the notice about plain FTP and anything else the login showed, so the test's own
        // checks start from an empty record.
        prompter.clear();
    }
    // Double clicks down to folder from the root.
    void open(const QString &folder)
    {
        // A path such as "/a/b" gives the steps "a" and "b"; skipping empty parts drops the one
        // before the leading slash. Each name is looked up just before its double click, because
        // opening a folder fills the list anew.
        for (const QString &name : folder.split('/', Qt::SkipEmptyParts)) {
            QListWidgetItem *item = itemNamed(name);
            ASSERT_NE(item, nullptr) << name.toStdString();
            doubleClick(*item);
        }
        // The label has to equal the argument exactly, so callers pass an absolute path with no
        // slash at the end.
        ASSERT_EQ(browser().pathLabel().text(), folder);
    }

    // Gives the rows in list order and marks a folder with a slash, so "img" tagged as a folder
    // becomes "img/". One comparison then checks names, kinds and order together.
    QStringList listed() const
    {
        QStringList names;
        const QListWidget &list = browser().list();
        for (int row = 0; row < list.count(); ++row)
            names.append(list.item(row)->text()
                         + (list.item(row)->data(FtpBrowserPanel::TagRole).toInt() == RemoteEntry::FolderAttribute
                                ? QStringLiteral("/")
                                : QString()));
        return names;
    }
    // Returns null when no row has exactly this text. The pointer belongs to the list and must not
    // be kept across an action that fills the list again.
    QListWidgetItem *itemNamed(const QString &name) const
    {
        const QList<QListWidgetItem *> found = browser().list().findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Replaces the selection. A name that is not listed is passed over without a failure, so a
    // test should check the listing first if that matters.
    void select(const QStringList &names)
    {
        browser().list().clearSelection();
        for (const QString &name : names)
            if (QListWidgetItem *item = itemNamed(name))
                item->setSelected(true);
    }
    // A key pressed in the list, which has the focus as after a click.
    void press(int key)
    {
        frame.activateWindow();
        // The result of the wait is dropped on purpose, because the focus check below is what
        // decides: without an active window there is no focus widget and the ASSERT fails.
        static_cast<void>(QTest::qWaitForWindowActive(&frame));
        browser().list().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &browser().list());
        QTest::keyClick(&browser().list(), Qt::Key(key));
    }
    void doubleClick(QListWidgetItem &item)
    {
        QListWidget &list = browser().list();
        // visualItemRect is in viewport coordinates, so the events go to the viewport and not to
        // the list. The point is taken once, before any event, and the item is not touched
        // afterwards, since opening a folder may delete it.
        const QPoint centre = list.visualItemRect(&item).center();
        // mouseDClick does not stand for the first click of a user's double click, so that one is
        // sent separately.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    // Clicks the button on the toolbar instead of triggering its action, so the test takes the
    // same way as the user. A disabled button would not react.
    void click(const QString &tool)
    {
        QWidget *button = browser().toolbar().widgetForAction(&browser().tool(tool));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The input box answered with text.
    void answerInput(const QString &text)
    {
        // The action runs later, when the dialog opens, so it keeps its own copy of the text.
        // Selecting all first makes the typing replace a name the box may already propose, as in a
        // rename.
        prompter.scriptDialog([text](QDialog &box) {
            auto *value = box.findChild<QLineEdit *>(QStringLiteral("text"));
            ASSERT_NE(value, nullptr);
            value->setFocus();
            value->selectAll();
            QTest::keyClicks(value, text);
            QTest::keyClick(value, Qt::Key_Return);
        });
    }
    // The messages shown, without the once-a-run notice about plain FTP.
    QStringList texts() const
    {
        // Filters a copy; prompter.shown() still holds the notice for tests that need to see it or
        // its place in the order.
        QStringList shown;
        for (const Prompter::Message &message : prompter.shown())
            if (message.text != GetResText(FtpPublisher::PlainFtpText))
                shown.append(message.text);
        return shown;
    }
    void shoot(const QString &name)
    {
        frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-") + name + QStringLiteral(".png"));
    }
    // Takes the Back button as the sign for the whole frame: disabled means locked.
    bool frameLocked() { return !frame.button(FrameWindow::Button::Back).isEnabled(); }

    // Members are destroyed in reverse order. The frame goes first, while the prompter is still
    // installed and the server still exists; the scope must follow the prompter it refers to.
    FtpServer server;
    ActingPrompter prompter;
    PrompterScope prompterScope{prompter};
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

// ---- panel 10 ---------------------------------------------------------------------------

TEST_F(FtpPanelsTest, AMissingFieldKeepsTheUserOnTheLoginPanel)
{
    struct Case
    {
        QString address, user, password;
        int text;
    };
    // Address, user name and password are checked in that order, and only the first gap is
    // reported: the last case leaves all three empty and expects the address text alone. Blanks
    // count as missing in the address and user name, which is why those cases type spaces.
    const QList<Case> cases{
        {"  ", "utente", "pw", FtpPublisher::NoAddressText},
        {"ftp.example.org", " ", "pw", FtpPublisher::NoUserNameText},
        {"ftp.example.org", "utente", "", FtpPublisher::NoPasswordText},
        {"", "", "", FtpPublisher::NoAddressText},
    };
    for (const Case &each : cases) {
        // The record is emptied for each case, so the comparison below also proves that exactly
        // one message was shown.
        prompter.clear();
        type(login().addressBox(), each.address);
        type(login().userNameBox(), each.user);
        type(login().passwordBox(), each.password);
        next();
        EXPECT_EQ(current(), P::FtpLogin);
        EXPECT_EQ(texts(), QStringList{GetResText(each.text)});
        EXPECT_EQ(server.logins(), 0);
    }
}

TEST_F(FtpPanelsTest, ARefusedLoginStaysAndAnAcceptedOneListsTheRootFoldersFirst)
{
    server.put(QStringLiteral("z.htm"), "z");
    server.makeFolder(QStringLiteral("img"));
    // Address and user name are right and only the password is wrong, so the refusal comes from
    // the server and not from the check for empty boxes.
    typeAccount(QStringLiteral("sbagliata"));
    next();
    EXPECT_EQ(current(), P::FtpLogin);
    EXPECT_EQ(texts(), QStringList{GetResText(FtpPublisher::ConnectionFailedText)});
    // Reads the unfiltered record, since texts() leaves this notice out. Being first means it came
    // before the failure message.
    EXPECT_EQ(prompter.shown().first().text, GetResText(FtpPublisher::PlainFtpText))
        << "the user hears about plain FTP before the password goes out";

    // Only the password is typed again. The second login therefore also shows that the refused one
    // left the address and user name in their boxes.
    prompter.clear();
    type(login().passwordBox(), FtpServer::password());
    next();
    ASSERT_EQ(current(), P::FtpBrowser);
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the notice about plain FTP comes once a run";
    // On the browser panel the frame's Next button is the one that starts the upload, so its
    // caption changes with the panel.
    EXPECT_EQ(frame.button(FrameWindow::Button::Next).Caption(), QStringLiteral("Avvia"));
    EXPECT_EQ(browser().pathLabel().text(), QStringLiteral("/"));
    EXPECT_FALSE(browser().statusBox().toPlainText().isEmpty());
    // The status box can be read by anyone at the screen, so the password must not turn up in its
    // text.
    EXPECT_FALSE(browser().statusBox().toPlainText().contains(FtpServer::password()));

    open(server.remoteRoot());
    // These two are made directly on the server after the folder was opened, so the list can learn
    // of them only through Refresh. With z.htm and img from the start, that makes four entries.
    server.put(QStringLiteral("a.htm"), "a");
    server.makeFolder(QStringLiteral("css"));
    click(QStringLiteral("Refresh"));
    const QStringList names = listed();
    ASSERT_EQ(names.size(), 4) << names.join(' ').toStdString();
    // Compares the first two rows and the last two as sets: the test fixes that folders come
    // before files, but not the order within either group.
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 2), QSet<QString>({"css/", "img/"})) << "folders first";
    EXPECT_EQ(QSet<QString>(names.begin() + 2, names.end()), QSet<QString>({"a.htm", "z.htm"}));
    EXPECT_FALSE(browser().list().item(0)->icon().isNull());
    EXPECT_TRUE(texts().isEmpty());
    shoot(QStringLiteral("11-ftp-browser"));
}

TEST_F(FtpPanelsTest, ThePasswordReachesTheSiteOnlyWhenItIsToBeSaved)
{
    typeAccount(FtpServer::password());
    next();
    ASSERT_EQ(current(), P::FtpBrowser);
    // The same site stays open through the whole test, so this reference also sees what the second
    // login stores.
    Site &site = *form->wizard().site();
    EXPECT_EQ(site.FTPAddress(), server.address());
    EXPECT_EQ(site.FTPLogin(), FtpServer::user());
    EXPECT_FALSE(site.FTPSavePassword());
    // The login worked with the typed password, yet the site holds none of it: using the password
    // and keeping it are separate decisions.
    EXPECT_TRUE(site.FTPPassword().isEmpty());
    EXPECT_TRUE(form->wizard().ProjectModified());

    // Nothing is typed this time. The password box must still hold what the first login used, or
    // this login would be refused.
    form->wizard().ShowPanel(P::FtpLogin);
    login().savePasswordBox().setCheckState(Qt::Checked);
    next();
    ASSERT_EQ(current(), P::FtpBrowser);
    EXPECT_TRUE(site.FTPSavePassword());
    EXPECT_EQ(site.FTPPassword(), FtpServer::password());

    // Opening the project again fills the boxes; the password only when kept.
    for (const bool kept : {true, false}) {
        // The site was given the password just above. With the flag off, the box must stay empty,
        // so loading goes by the flag.
        site.setFTPSavePassword(kept);
        login().LoadSite(site);
        EXPECT_EQ(login().addressBox().text(), server.address());
        EXPECT_EQ(login().passwordBox().text(), kept ? FtpServer::password() : QString());
        EXPECT_EQ(login().savePasswordBox().isChecked(), kept);
    }
    EXPECT_EQ(login().passwordBox().echoMode(), QLineEdit::Password);
}

TEST_F(FtpPanelsTest, TheLoginPanelLooksRight)
{
    typeAccount(QStringLiteral("segreta"), Qt::Checked);
    shoot(QStringLiteral("10-ftp-login"));
    // Positions are relative to each widget's parent, so these comparisons mean something only
    // while the boxes share one. They demand a common left edge for address and password, and
    // address, user name, password and the save box from top to bottom without overlap.
    const QRect address = login().addressBox().geometry();
    const QRect password = login().passwordBox().geometry();
    EXPECT_EQ(address.left(), password.left());
    EXPECT_LT(address.bottom(), login().userNameBox().geometry().top());
    EXPECT_LT(login().userNameBox().geometry().bottom(), password.top());
    EXPECT_LT(password.bottom(), login().savePasswordBox().geometry().top());
}

TEST_F(FtpPanelsTest, EscStopsALoginThatWaitsForASilentServer)
{
    // This server gives no greeting, so the client sits in its wait for the first reply. That is
    // the moment at which Esc has to work.
    MisbehavingFtpServer silent(MisbehavingFtpServer::Fault::NoGreeting);
    ASSERT_FALSE(silent.address().isEmpty());
    type(login().addressBox(), silent.address());
    type(login().userNameBox(), FtpServer::user());
    type(login().passwordBox(), FtpServer::password());
    frame.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&frame));
    login().passwordBox().setFocus();
    // Has to exist before next(), which does not return while the login waits. A stall count above
    // zero tells that the client has reached the server and is waiting; only then is Esc pressed.
    const ActWhen esc([&silent] { return silent.stalls() > 0; }, [&] {
        // There may be no focus widget while the login runs, and the key then goes to the password
        // box. Without the fallback, keyClick would get a null widget.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &login().passwordBox(), Qt::Key_Escape);
    });
    next();
    // If the login had ended by itself, the checks below would say nothing about Esc.
    ASSERT_TRUE(esc.acted()) << "the login ended before Esc";
    // Esc ended the wait, not the limit that would have ended it later.
    EXPECT_EQ(browser().statusBox().toPlainText(),
              FtpMessages::StatusLine(FtpClient::ConnectionFailed, {}, {FtpFailure::Reason::Interrupted}));
    EXPECT_EQ(current(), P::FtpLogin);
    EXPECT_TRUE(texts().isEmpty()) << "no warning about a login the user stopped: " << texts().join('\n').toStdString();
    EXPECT_FALSE(frameLocked());
}

// ---- panel 11: the browser ------------------------------------------------------------

TEST_F(FtpPanelsTest, FoldersAreMadeRenamedDeletedAndLeftWithUp)
{
    server.put(QStringLiteral("vecchio.htm"), "v");
    logInAndOpen(server.remoteRoot());
    QStringList captions;
    // The tools are looked up by fixed keys, while their captions are the Italian texts the user
    // sees.
    for (const char *key : {"Up", "Mk", "Del", "Ren", "Refresh"})
        captions.append(browser().tool(QString::fromLatin1(key)).text());
    EXPECT_EQ(captions, QStringList({"Su", "Nuova cartella", "Elimina", "Rinomina", "Aggiorna"}));
    // The status is a line of text, a line break and the name of the file under way. With no file
    // under way the second line is empty, hence the bare line break.
    EXPECT_EQ(browser().statusBox().toPlainText(),
              FtpMessages::StatusText(FtpClient::Ready) + '\n')
        << "the status speaks Italian";

    // The answer is scripted first because the click does not return until the input box has been
    // closed.
    answerInput(QStringLiteral("foto"));
    click(QStringLiteral("Mk"));
    EXPECT_TRUE(QFileInfo(server.local(QStringLiteral("foto"))).isDir());
    EXPECT_EQ(listed(), QStringList({"foto/", "vecchio.htm"}));

    // The same name a second time makes the server refuse. The message must name the full remote
    // path, and it must be the only one so far, which also shows that the first creation raised
    // none.
    answerInput(QStringLiteral("foto"));
    click(QStringLiteral("Mk"));
    EXPECT_EQ(texts(), QStringList{withPath(server.remote(QStringLiteral("foto")), FtpPublisher::MakeFolderFailedText)})
        << "a folder that is there already";
    prompter.clear();

    select({QStringLiteral("vecchio.htm")});
    answerInput(QStringLiteral("nuovo.htm"));
    // F2 is the keyboard way to rename. Checking the disk as well as the list shows that the
    // server did it and not just the display.
    press(Qt::Key_F2);
    EXPECT_EQ(listed(), QStringList({"foto/", "nuovo.htm"}));
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("nuovo.htm"))));

    // Entering a folder, then Up (Backspace) back to where it was.
    doubleClick(*itemNamed(QStringLiteral("foto")));
    EXPECT_EQ(browser().pathLabel().text(), server.remote(QStringLiteral("foto")));
    EXPECT_TRUE(listed().isEmpty());
    press(Qt::Key_Backspace);
    EXPECT_EQ(browser().pathLabel().text(), server.remoteRoot());
    // A file is not opened.
    doubleClick(*itemNamed(QStringLiteral("nuovo.htm")));
    EXPECT_EQ(browser().pathLabel().text(), server.remoteRoot());

    // Delete asks first; Cancel keeps everything.
    select({QStringLiteral("foto"), QStringLiteral("nuovo.htm")});
    // Two entries are selected but one answer is scripted: the question is asked once for the
    // whole selection.
    prompter.script({Answer::Cancel});
    click(QStringLiteral("Del"));
    EXPECT_EQ(texts(), QStringList{GetResText(FtpPublisher::DeleteQuestionText)});
    EXPECT_EQ(listed(), QStringList({"foto/", "nuovo.htm"}));
    prompter.clear();
    // Selected again so that the second attempt does not depend on what the cancelled one left
    // selected.
    select({QStringLiteral("foto"), QStringLiteral("nuovo.htm")});
    prompter.script({Answer::Ok});
    press(Qt::Key_Delete);
    EXPECT_TRUE(listed().isEmpty()) << listed().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("foto"))));
    EXPECT_FALSE(browser().isBusy());
    // A lock left behind by any one of the actions above would still show here.
    EXPECT_FALSE(frameLocked()) << "the frame comes back after each action";
}

TEST_F(FtpPanelsTest, AnOpenedFolderShowsItsListFromTheTop)
{
    // Folders of more entries than the list shows at once; the user goes
    // down to the last one and opens it.
    constexpr int Entries = 40;
    // Pads the number to two digits, so 7 gives "cartella07". Sorting by name then equals sorting
    // by number, and "cartella40" is the last folder.
    const auto numbered = [](const char *stem, int number) {
        return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(number, 2, 10, QLatin1Char('0'));
    };
    for (int number = 1; number <= Entries; ++number) {
        server.makeFolder(numbered("cartella", number));
        // The folder number is fixed at the last one while the page number runs, so all 40 pages
        // land in "cartella40" and the other folders stay empty. The first round already writes
        // there, before makeFolder reaches that folder.
        server.put(numbered("cartella", Entries) + QLatin1Char('/') + numbered("pagina", number) + ".html", "p");
    }
    logInAndOpen(server.remoteRoot());
    QListWidget &list = browser().list();
    press(Qt::Key_End);
    QListWidgetItem *last = itemNamed(numbered("cartella", Entries));
    ASSERT_NE(last, nullptr);
    // A precondition of the test: had the list not been scrolled down, finding it at the top
    // afterwards would prove nothing.
    ASSERT_GT(list.verticalScrollBar()->value(), 0) << "the list is scrolled down to its last folder";
    doubleClick(*last);
    ASSERT_EQ(browser().pathLabel().text(), server.remote(numbered("cartella", Entries)));
    ASSERT_EQ(list.count(), Entries);
    shoot(QStringLiteral("11-ftp-browser-opened-folder"));
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    // One pixel in from the corner, so that the point lies inside the first visible row.
    EXPECT_EQ(list.indexAt(list.viewport()->rect().topLeft() + QPoint(1, 1)).row(), 0) << "the first entry shows first";
    // In Qt the current row and the selection are separate. Row 0 is current, so the arrow keys
    // start from the top, while the selection is empty.
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(list.selectedItems().isEmpty()) << "nothing is chosen for Del or Ren before the user chooses";
}

// A hosting account's "www" that leads to "public_html": the listing shows
// links as files, but one the server lets the user enter is a folder, shown
// and opened as one; a link to a file stays a file.
TEST_F(FtpPanelsTest, ALinkToAFolderIsShownAndEnteredAsAFolder)
{
    server.put(QStringLiteral("public_html/index.html"), "i");
    server.put(QStringLiteral("leggimi.txt"), "l");
    // The target is relative, so the link is resolved from the folder it lies in and leads to the
    // same place for the server as for this test.
    ASSERT_TRUE(QFile::link(QStringLiteral("public_html"), server.local(QStringLiteral("www"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("leggimi.txt"), server.local(QStringLiteral("nota.txt"))));
    logInAndOpen(server.remoteRoot());
    const QStringList names = listed();
    ASSERT_EQ(names.size(), 4) << names.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 2), QSet<QString>({"public_html/", "www/"}))
        << "the link to a folder is among the folders";
    EXPECT_EQ(QSet<QString>(names.begin() + 2, names.end()), QSet<QString>({"leggimi.txt", "nota.txt"}));
    // Icons cannot be compared with each other, so both are drawn at 16 pixels and the images
    // compared.
    const auto picture = [this](const QString &name) { return itemNamed(name)->icon().pixmap(16).toImage(); };
    EXPECT_EQ(picture(QStringLiteral("www")), picture(QStringLiteral("public_html"))) << "a folder's picture";
    EXPECT_EQ(picture(QStringLiteral("nota.txt")), picture(QStringLiteral("leggimi.txt"))) << "a file's picture";
    shoot(QStringLiteral("11-ftp-browser-links"));

    doubleClick(*itemNamed(QStringLiteral("www")));
    EXPECT_EQ(browser().pathLabel().text(), server.remote(QStringLiteral("www")));
    EXPECT_EQ(listed(), QStringList({"index.html"}));
    press(Qt::Key_Backspace);
    ASSERT_EQ(browser().pathLabel().text(), server.remoteRoot());
    doubleClick(*itemNamed(QStringLiteral("nota.txt")));
    EXPECT_EQ(browser().pathLabel().text(), server.remoteRoot()) << "a link to a file is not opened";
    EXPECT_TRUE(texts().isEmpty()) << texts().join('\n').toStdString();

    // Deleting the link removes the link alone, as on the server's own disk.
    select({QStringLiteral("www")});
    prompter.script({Answer::Ok});
    press(Qt::Key_Delete);
    EXPECT_EQ(texts(), QStringList{GetResText(FtpPublisher::DeleteQuestionText)});
    // isSymLink looks at the entry itself, while exists() would follow the link and could not tell
    // a removed link from one that leads nowhere.
    EXPECT_FALSE(QFileInfo(server.local(QStringLiteral("www"))).isSymLink());
    // Had the deletion gone through the link into the folder, this file would be gone.
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("public_html/index.html"))));
    EXPECT_FALSE(listed().contains(QStringLiteral("www/")));
}

// ---- panel 11: the upload -------------------------------------------------------------

class FtpUploadPanelTest : public FtpPanelsTest
{
protected:
    void SetUp() override
    {
        FtpPanelsTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that call, so without this check a
        // site would be built for a test that will not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        publish = AppFolders::publishFolder();
        // What an earlier run may have left in the publish folder would otherwise be uploaded and
        // counted too.
        QDir(publish).removeRecursively();
        ASSERT_TRUE(BuiltSite::build(publish, 3));
        // A picture big enough to go out in several blocks.
        QFile big(publish + QStringLiteral("/img/grande.bin"));
        // The folder has to exist before the file is opened. Creating the QFile object above
        // touches nothing on the disk.
        QDir().mkpath(publish + QStringLiteral("/img"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Writes 614,400 bytes. The file is closed when the object goes out of scope at the end of
        // SetUp, so the test finds it at full size.
        big.write(QByteArray(600 * 1024, 'x'));
    }
    void TearDown() override
    {
        QDir(publish).removeRecursively();
        FtpPanelsTest::TearDown();
    }

    // Removes what the server's writable folder holds, but keep.
    void emptyServerFolder(const QString &keep = {}) const
    {
        // Hidden entries are included, so that none is left to make the folder count as not empty.
        // The name to keep is compared only at the top level; a file of that name inside a
        // subfolder goes with its folder.
        for (const QFileInfo &entry :
             QDir(server.localRoot()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.fileName() == keep)
                continue;
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    QString publish;
};

TEST_F(FtpUploadPanelTest, AvviaPublishesTheBuiltSiteWithEverythingLockedMeanwhile)
{
    // One file on the server is enough to get the question about a folder that is not empty,
    // instead of the plain upload question.
    server.put(QStringLiteral("vecchio.htm"), "v");
    logInAndOpen(server.remoteRoot());

    // What a user can reach while the upload runs, tried from the event loop
    // the upload lets run after each block.
    struct During
    {
        bool seen = false;
        bool toolbarOff = false, listOff = false, frameOff = false, progressShown = false;
        QString pathAfterKeys;
    } during;
    QTimer probe;
    // With an interval of 0 the timer fires whenever the event loop gets its turn, so the first
    // chance during the upload is not missed.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Timeouts before the upload are passed over, and after the first hit the probe does
        // nothing more.
        if (!browser().isBusy() || during.seen)
            return;
        // Set before the actions below, so that a timeout arriving while they run cannot start
        // them again.
        during.seen = true;
        during.toolbarOff = !browser().toolbar().isEnabled();
        during.listOff = !browser().list().isEnabled();
        during.frameOff = frameLocked();
        auto *progress = form->window()->findChild<QWidget *>(QStringLiteral("frmStatus"));
        during.progressShown = progress != nullptr && progress->isVisible();
        // Called directly, since disabled widgets would swallow real keys anyway. This shows that
        // the panel itself refuses the commands while it is busy.
        browser().RunKeyCommand(PanelKeyCommand::RemoteFolderUp);
        browser().RunKeyCommand(PanelKeyCommand::DeleteRemote);
        browser().tool(QStringLiteral("Up")).trigger();
        during.pathAfterKeys = browser().pathLabel().text();
    });
    probe.start();
    // The first round answers Cancel with the probe already running, so an upload that started in
    // spite of it would be noticed.
    prompter.script({Answer::Cancel});
    next();
    EXPECT_EQ(texts(), QStringList{GetResText(FtpPublisher::FolderNotEmptyText)}) << "the folder holds a file";
    EXPECT_FALSE(during.seen) << "Cancel sends nothing";
    prompter.clear();

    prompter.script({Answer::Ok});
    next();
    probe.stop();
    EXPECT_EQ(current(), P::FtpBrowser);
    EXPECT_EQ(texts(), QStringList{GetResText(FtpPublisher::FolderNotEmptyText)});
    ASSERT_TRUE(during.seen);
    EXPECT_TRUE(during.toolbarOff);
    EXPECT_TRUE(during.listOff);
    EXPECT_TRUE(during.frameOff);
    EXPECT_TRUE(during.progressShown);
    EXPECT_EQ(during.pathAfterKeys, server.remoteRoot()) << "Up did nothing during the upload";

    // The server must end up with the whole published tree plus the old file. Comparing complete
    // maps of path to content finds missing, extra, damaged and deleted files alike.
    std::map<QString, QByteArray> expected = fileTree(publish);
    expected[QStringLiteral("vecchio.htm")] = "v";
    EXPECT_EQ(fileTree(server.localRoot()), expected);
    EXPECT_TRUE(listed().contains(QStringLiteral("img/"))) << "the browser lists the folder after the upload";
    EXPECT_EQ(browser().statusBox().toPlainText(),
              GetResText(FtpMessages::UploadCompletedText) + '\n'
                  + GetResText(FtpMessages::SentCountText, QString::number(expected.size() - 1)) + ", "
                  + GetResText(FtpMessages::UnchangedCountText, QStringLiteral("0")) + ", "
                  + GetResText(FtpMessages::FailedCountText, QStringLiteral("0")));
    shoot(QStringLiteral("11-ftp-browser-after-upload"));
    EXPECT_TRUE(browser().toolbar().isEnabled());
    EXPECT_FALSE(frameLocked());
    // Not just hidden: the progress window is no longer among the form's objects once next() has
    // returned.
    EXPECT_EQ(form->window()->findChild<QWidget *>(QStringLiteral("frmStatus")), nullptr);
}

TEST_F(FtpUploadPanelTest, EscStopsTheUploadAndLeavesNoPartialFile)
{
    logInAndOpen(server.remoteRoot());
    const QString question = GetResText(FtpPublisher::UploadQuestionText);
    const QString interrupted = GetResText(FtpPublisher::UploadInterruptedText);
    struct Case
    {
        const char *where;
        std::function<void()> press;
        QStringList shown;
    };
    // Esc on the panel asks whether to stop, which gives three messages. Esc in the progress
    // window stops at once and gives two.
    const QList<Case> cases{
        {"on the panel, after question 4006",
         [this] { static_cast<void>(form->wizard().Form_KeyDown(Qt::Key_Escape, Qt::NoModifier)); },
         {question, GetResText(FtpPublisher::StopUploadText), interrupted}},
        {"in the progress window",
         [this] {
             auto *progress = form->window()->findChild<QWidget *>(QStringLiteral("frmStatus"));
             ASSERT_NE(progress, nullptr);
             QTest::keyClick(progress, Qt::Key_Escape);
         },
         {question, interrupted}},
    };
    for (const Case &each : cases) {
        // The second case starts with what the first one managed to send, so the folder is emptied
        // and listed again. Only an empty folder brings the plain upload question both cases
        // expect.
        emptyServerFolder();
        click(QStringLiteral("Refresh"));
        prompter.clear();
        QTimer probe;
        probe.setInterval(0);
        bool pressed = false;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!browser().isBusy() || pressed)
                return;
            // Set before the press, so that a timeout arriving while Esc is being handled does not
            // press it again.
            pressed = true;
            each.press();
        });
        probe.start();
        // The first Ok starts the upload; in the first case the second one confirms that it should
        // stop.
        prompter.script({Answer::Ok, Answer::Ok});
        next();
        probe.stop();
        ASSERT_TRUE(pressed) << each.where;
        EXPECT_EQ(texts(), each.shown) << each.where;
        const std::map<QString, QByteArray> sent = fileTree(server.localRoot());
        std::map<QString, QByteArray> published = fileTree(publish);
        // Fewer files than were published shows that the upload really stopped early. The loop
        // below then demands that each file that did arrive is complete, so the one under way must
        // have been removed.
        EXPECT_LT(sent.size(), published.size()) << each.where;
        for (const auto &[path, bytes] : sent)
            EXPECT_EQ(bytes, published[path]) << "no partial file " << path.toStdString() << " " << each.where;
        EXPECT_FALSE(frameLocked()) << each.where;
        EXPECT_FALSE(browser().isBusy()) << each.where;
    }
}

TEST_F(FtpUploadPanelTest, TheSummaryAfterEscCountsEveryFileNotSent)
{
    logInAndOpen(server.remoteRoot());
    // The test relies on this list having the order in which the upload sends the files.
    const QStringList files = FtpUpload::FilesBelow(publish);
    constexpr int SentBeforeEsc = 2;
    // Needs at least five files, so that at least two more follow the third one, which is under
    // way when Esc comes.
    ASSERT_GT(files.size(), SentBeforeEsc + 2);
    // Esc in the progress window as the third file starts.
    const QString third = FtpMessages::StatusText(FtpClient::OperationStarted) + '\n' + files.at(SentBeforeEsc);
    bool pressed = false;
    QPlainTextEdit &status = browser().statusBox();
    // The signal is emitted directly when the upload changes the status, so Esc hits this very
    // file. A timer could not promise that.
    QObject::connect(&status, &QPlainTextEdit::textChanged, &status, [&] {
        if (pressed || status.toPlainText() != third)
            return;
        pressed = true;
        auto *progress = form->window()->findChild<QWidget *>(QStringLiteral("frmStatus"));
        ASSERT_NE(progress, nullptr);
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    prompter.script({Answer::Ok});
    next();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(fileTree(server.localRoot()).size(), std::size_t(SentBeforeEsc));
    // Sent and failed add up to all files: with 10 files it reads 2 sent, 0 unchanged and 8
    // failed.
    EXPECT_EQ(status.toPlainText(),
              GetResText(FtpMessages::UploadStoppedText) + '\n'
                  + GetResText(FtpMessages::SentCountText, QString::number(SentBeforeEsc)) + ", "
                  + GetResText(FtpMessages::UnchangedCountText, QStringLiteral("0")) + ", "
                  + GetResText(FtpMessages::FailedCountText, QString::number(files.size() - SentBeforeEsc)))
        << "the file under way and every file after it are not sent";
    shoot(QStringLiteral("11-ftp-browser-after-esc"));
}

TEST_F(FtpUploadPanelTest, AFileTheServerRefusesAsksAbortRetryIgnore)
{
    const QString refused = QStringLiteral("protetto.htm");
    QFile mine(QDir(publish).filePath(refused));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("nuovo");
    // Closed here so that the content is on the disk before the upload reads it.
    mine.close();
    server.put(refused, "vecchio");
    // Nobody may write to the server's copy, so replacing it fails, while the rest of the folder
    // still takes new files.
    QFile::setPermissions(server.local(refused), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    logInAndOpen(server.remoteRoot());
    // This message names the local file, unlike the one for a folder that could not be made, which
    // names the remote path.
    const QString failure = withPath(QDir(publish).filePath(refused), FtpMessages::ExportFileFailedText);

    struct Case
    {
        QList<Answer> answers;
        QStringList shown;
        bool sentTheRest;
    };
    const QString question = GetResText(FtpPublisher::FolderNotEmptyText);
    const QString interrupted = GetResText(FtpPublisher::UploadInterruptedText);
    // Retry meets the same read-only file, so the failure is shown a second time before Ignore
    // goes on with the rest. Abort ends the upload after the first failure and brings the message
    // about the interruption.
    const QList<Case> cases{
        {{Answer::Ok, Answer::Retry, Answer::Ignore}, {question, failure, failure}, true},
        {{Answer::Ok, Answer::Abort}, {question, failure, interrupted}, false},
    };
    for (const Case &each : cases) {
        // The refused file stays, with its read-only permissions, so both cases meet the same
        // refusal. It also keeps the folder from being empty, as the first question expects.
        emptyServerFolder(refused);
        prompter.clear();
        for (const Answer answer : each.answers)
            prompter.script({answer});
        next();
        EXPECT_EQ(texts(), each.shown);
        for (const Prompter::Message &message : prompter.shown())
            if (message.text == failure) {
                EXPECT_EQ(message.buttons, Prompter::Buttons::AbortRetryIgnore);
            }
        // The big picture stands for the rest of the site. It serves as a sign only because the
        // upload reaches it after the refused file.
        EXPECT_EQ(QFile::exists(server.local(QStringLiteral("img/grande.bin"))), each.sentTheRest);
        EXPECT_EQ(current(), P::FtpBrowser);
        EXPECT_FALSE(browser().isBusy());
    }
}

} // namespace
