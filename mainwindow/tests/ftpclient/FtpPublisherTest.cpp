/*
 * Drives FtpPublisher from the login panel to the finished upload and checks the messages shown,
 * the files on the server and the counts. It runs against a real vsftpd where one is installed,
 * and against servers told to fail in one chosen way. A test queues its answers in the prompter
 * before the call that asks, then reads back what was shown. An upload needs a login through
 * StoreAccount first and goes into the folder the browser shows. Tests of Esc watch for a stall at
 * the server and then call Abort, with limits long enough that nothing else can have ended the
 * wait.
 */
#include "FtpPublisher.h"

#include "AppFolders.h"
#include "FtpMessages.h"
#include "CertificateCheck.h"
#include "CurlWorker.h"
#include "EnvironmentVariable.h"
#include "FtpPublishRecord.h"
#include "MisbehavingFtpServer.h"
#include "FileRoutines.h"
#include "BuiltSite.h"
#include "FileBytes.h"
#include "FtpServer.h"
#include "FtpTestDoubles.h"
#include "HttpProxy.h"
#include "IniFile.h"
#include "LingeringFtpsServer.h"
#include "ProgressWindow.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

using Answer = Prompter::Answer;

// The expected message is the path, two carriage returns and the program's text. Tests compare
// whole strings, so a change to the layout of the message has to be made here as well.
QString warning(const QString &path, int text)
{
    return path + QStringLiteral("\r\r") + GetResText(text);
}

// The question about a file that failed for another reason than a refusal.
QString failedBecause(const QString &path, const QString &reason)
{
    // The reason gets a line of its own below the general text. A file the server refuses to
    // overwrite is announced without a reason, through warning() and another text.
    return path + QStringLiteral("\r\r") + GetResText(FtpMessages::ExportFileErrorText) + '\n' + reason;
}

// A question about a failed file as the program's message box shows it,
// saved in the program's folder.
void saveQuestion(const QString &text, const QString &fileName)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Lumbra"), text,
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    // show() instead of exec() lets the test go on without a click, and grab() then draws the box
    // into a picture.
    box.show();
    box.grab().save(AppFolders::programFolder() + QLatin1Char('/') + fileName);
}

// Gives the texts in the order they were shown, so comparing them with a list also proves that no
// other message appeared.
QStringList shownTexts(const ScriptedPrompter &prompter)
{
    QStringList texts;
    for (const Prompter::Message &message : prompter.shown())
        texts.append(message.text);
    return texts;
}

// The status box's words after an upload: its end (completed or stopped) and its counts.
QString uploadSummary(int end, const char *sent, const char *unchanged, const char *failed)
{
    // The end stands on the first line and the three counts on the second, parted by commas. Three
    // files sent and nothing else, for instance, is uploadSummary(UploadCompletedText, "3", "0",
    // "0").
    return GetResText(end) + '\n' + GetResText(FtpMessages::SentCountText, sent) + ", "
        + GetResText(FtpMessages::UnchangedCountText, unchanged) + ", "
        + GetResText(FtpMessages::FailedCountText, failed);
}

// A slash after a folder's name lets one list check order and kind together: {"img/", "a.htm"} is
// a folder followed by a file.
QStringList entryNames(const std::vector<RemoteEntry> &entries)
{
    QStringList names;
    for (const RemoteEntry &entry : entries)
        names.append(entry.name + (entry.isFolder() ? QStringLiteral("/") : QString()));
    return names;
}

// What the progress window was shown.
struct ViewRecorder
{
    // Stays -1 if the upload never announces a maximum, which differs from the 1 expected for an
    // empty publish folder.
    qint64 maximum = -1;
    // Grows together with files, so the same index in both lists belongs to the same call.
    QList<qint64> values;
    QStringList files;
    QStringList sizes;
    std::function<void()> onSize;

    // The callbacks hold this recorder's address, so it has to outlive the upload and stay where
    // it is while the view is in use.
    FtpUpload::View view()
    {
        return {[this](qint64 max) { maximum = max; },
                [this](const QString &name, qint64 value) {
                    files.append(name);
                    values.append(value);
                },
                [this](qint64 sentBytes, qint64 totalBytes) {
                    // Stored as the text the user reads, through the same function whose rounding
                    // SizesAreWholeKilobytesInItalianGroups checks.
                    sizes.append(TransferSizeText(sentBytes, totalBytes));
                    if (onSize)
                        onSize();
                }};
    }
};

// The common ground of the tests against vsftpd. GoogleTest builds a new fixture for each test, so
// server, publisher, site and local folder start fresh every time; what outlives a test is the
// state of the process, such as the plain FTP notice that SetUp resets.
class FtpPublisherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A machine without vsftpd skips these tests, but a vsftpd that is installed and does not
        // start is a failure. Both macros leave SetUp at once, so the lines below can count on a
        // running server.
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
        // The notice about plain FTP is shown once a run of the program, and all tests share one
        // process. Without the reset, whether a test sees it would depend on the tests run before.
        FtpPublisher::ResetPlainFtpNotice();
        publisher.setStatusHandler([this](const QString &text) { statuses.append(text); });
    }

    FtpPublisher::Account account() const
    {
        // The last value is savePassword: the password is not to be kept in the site.
        return {server.address(), FtpServer::user(), FtpServer::password(), false};
    }

    // Logs in as the login panel does, then shows folder in the browser.
    void showFolder(const QString &folder)
    {
        // A failed ASSERT leaves this helper only, not the test that called it, so the test goes
        // on and may report further failures.
        ASSERT_TRUE(publisher.StoreAccount(account(), site)) << shownTexts(prompter).join('\n').toStdString();
        ASSERT_TRUE(publisher.FtpConnect());
        // Listing needs an open connection, hence the connect before and the disconnect after. It
        // also makes folder the current one, which is where a later upload goes.
        ASSERT_TRUE(publisher.FtpListFolder(folder));
        publisher.FtpDisconnect();
        // Drops the messages and statuses of the login, such as the plain FTP notice, so that a
        // test can compare complete lists of what its own steps caused.
        prompter.clear();
        statuses.clear();
    }

    FtpServer server;
    ActingPrompter prompter;
    // Built from the prompter, which therefore has to be declared above it.
    FtpPublisher publisher{prompter};
    Site site;
    TestFolder local;
    QStringList statuses;
};

// ---- the login panel ------------------------------------------------------------------

TEST_F(FtpPublisherTest, MissingAccountFieldsAreNamedOneAtATime)
{
    // The fields are checked in the order address, user name, password, and the first one missing
    // is the one named: with all three missing the text is about the address. Blanks alone count
    // as missing in the address and the user name, but a password of one blank is accepted. 0
    // means no problem.
    const struct
    {
        FtpPublisher::Account account;
        int text;
    } cases[] = {
        {{"", "utente", "segreta"}, FtpPublisher::NoAddressText},
        {{"   ", "", ""}, FtpPublisher::NoAddressText},
        {{"ftp.example.it", " ", "segreta"}, FtpPublisher::NoUserNameText},
        {{"ftp.example.it", "utente", ""}, FtpPublisher::NoPasswordText},
        {{"ftp.example.it", "utente", " "}, 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(FtpPublisher::AccountProblem(test.account), test.text);
    }
    // The same check guards StoreAccount. The missing password is the only message, so no
    // connection was tried: a failed one would have added its own text.
    EXPECT_FALSE(publisher.StoreAccount({"ftp.example.it", "utente", ""}, site));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::NoPasswordText)}));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(site.FTPAddress().isEmpty()) << "a refused panel stores nothing";
}

TEST_F(FtpPublisherTest, LoginStoresTheAccountAndListsTheRoot)
{
    FtpPublisher::Account typed = account();
    // Blanks typed around the address and the user name must not reach the server or the site, so
    // the values stored below are compared with the plain ones.
    typed.address = QStringLiteral("  ") + typed.address + QStringLiteral(" ");
    typed.userName = QStringLiteral(" ") + typed.userName;
    EXPECT_TRUE(publisher.StoreAccount(typed, site));
    EXPECT_EQ(site.FTPAddress(), server.address());
    EXPECT_EQ(site.FTPLogin(), FtpServer::user());
    EXPECT_FALSE(site.FTPSavePassword());
    EXPECT_TRUE(site.FTPPassword().isEmpty()) << "not kept unless asked";
    // A successful login has already listed the root, without a separate call from the test.
    EXPECT_EQ(publisher.currentFolder(), "/");
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::PlainFtpText)}));

    typed.savePassword = true;
    EXPECT_TRUE(publisher.StoreAccount(typed, site));
    EXPECT_TRUE(site.FTPSavePassword());
    EXPECT_EQ(site.FTPPassword(), FtpServer::password());
    // The prompter was not cleared after the first login, so the 1 is that login's notice and the
    // second login added nothing.
    EXPECT_EQ(prompter.shown().size(), 1) << "plain FTP is told once a run";
    EXPECT_EQ(FtpPublisher::AccountOf(site).password, FtpServer::password());
}

TEST_F(FtpPublisherTest, RefusedLoginKeepsTheUserOnThePanel)
{
    FtpPublisher::Account typed = account();
    typed.password = QStringLiteral("sbagliata");
    EXPECT_FALSE(publisher.StoreAccount(typed, site));
    // last() because the list may begin with the notice about plain FTP, which is not the subject
    // here.
    EXPECT_EQ(shownTexts(prompter).last(), GetResText(FtpPublisher::ConnectionFailedText));
    EXPECT_EQ(statuses.last(), FtpMessages::StatusText(FtpClient::ConnectionFailed) + '\n'
                                   + GetResText(FtpMessages::RefusedText, QStringLiteral("530 Login incorrect.")))
        << "the reason stays in the status, in Italian";
    // The status repeats the server's words, so it is checked that the typed password is not among
    // them.
    for (const QString &status : statuses)
        EXPECT_FALSE(status.contains(QStringLiteral("sbagliata")));
}

TEST_F(FtpPublisherTest, SettingsFileCanRequireTls)
{
    // The settings have to be written before the publisher below is built, because it reads them
    // then and keeps them.
    ASSERT_TRUE(WriteIni(QStringLiteral("FTP"), QStringLiteral("RequireTLS"), QStringLiteral("1"),
                         AppFolders::settingsFilePath()));
    FtpPublisher strict(prompter);
    // Removed before the first check, so that a failing check cannot leave the TLS requirement
    // behind for other tests. The next line shows that the settings are back to WhenOffered, while
    // strict still holds what it read.
    QFile::remove(AppFolders::settingsFilePath());
    EXPECT_EQ(FtpPublisher::SecurityFromSettings().tls, FtpClient::Tls::WhenOffered);
    EXPECT_FALSE(strict.StoreAccount(account(), site));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::ConnectionFailedText)}));
    // This server runs without TLS, so the connection is given up before any login is made, and
    // the notice about plain FTP does not appear either.
    EXPECT_EQ(server.logins(), 0);
}

// ---- the remote browser ---------------------------------------------------------------

TEST_F(FtpPublisherTest, BrowserShowsFoldersFirstAndEntersFoldersOnly)
{
    // Put on the server out of order, and with one folder whose name sorts after the files, so
    // that neither the server's order nor a plain sort by name would give the expected list.
    server.put(QStringLiteral("b.htm"), "b");
    server.put(QStringLiteral("a.htm"), "a");
    server.put(QStringLiteral("z/dentro.htm"), "d");
    server.makeFolder(QStringLiteral("img"));
    showFolder(server.remoteRoot());
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"img/", "z/", "a.htm", "b.htm"}));

    // The number of logins tells whether a command went to the server, since a browser action
    // opens a connection of its own.
    const int logins = server.logins();
    publisher.Open(publisher.entries().at(2));
    EXPECT_EQ(server.logins(), logins) << "a file is not opened";
    // Index 1 in the list above is "z/", and index 2, tried before, is "a.htm".
    publisher.Open(publisher.entries().at(1));
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("z")));
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"dentro.htm"}));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(FtpPublisherTest, UpLeavesAFolderWhateverItsNameHolds)
{
    // The two dots inside "v1..2" are part of a name. Up has to drop exactly the last part of the
    // path: from v1..2/img to v1..2, then to the folder above it.
    server.makeFolder(QStringLiteral("v1..2/img"));
    showFolder(server.remote(QStringLiteral("v1..2/img")));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("v1..2")));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot());

    showFolder(QStringLiteral("/"));
    const int logins = server.logins();
    // At the root Up does nothing at all: the folder stays "/" and no connection is opened, as the
    // unchanged count of logins shows.
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), "/");
    EXPECT_EQ(server.logins(), logins) << "nothing above the root";
}

// A folder that cannot be listed leaves the browser on the folder it shows,
// so that the tools act on the entries in view.
TEST_F(FtpPublisherTest, AFailedListingLeavesTheBrowserWhereItWas)
{
    server.put(QStringLiteral("a.htm"), "a");
    showFolder(server.remoteRoot());
    // The entry is made by hand, because a folder missing on the server cannot be picked from a
    // real listing. It stands for one removed since the browser listed it.
    publisher.Open({QStringLiteral("manca"), RemoteEntry::FolderAttribute, 0, {}});
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot());
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"a.htm"}));
    EXPECT_EQ(shownTexts(prompter),
              QStringList({warning(server.remote(QStringLiteral("manca")), FtpPublisher::ListingFailedText)}));

    // "Elimina" now deletes the file shown, in the folder shown.
    prompter.clear();
    prompter.script({Answer::Ok});
    publisher.Delete(publisher.entries());
    // Delete joins the entry's name to the current folder. Had the failed listing moved that to
    // "manca", the command would have named manca/a.htm and this file would still exist.
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("a.htm"))));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::DeleteQuestionText)}));
}

// A login whose listing fails shows the server's root with nothing in it,
// never the entries of the server or folder shown before.
TEST_F(FtpPublisherTest, ALoginWhoseListingFailsShowsAnEmptyRoot)
{
    server.put(QStringLiteral("a.htm"), "a");
    showFolder(server.remoteRoot());
    // A second server, so that the entries still in view belong to another host when the login
    // below replaces it.
    MisbehavingFtpServer refusing(MisbehavingFtpServer::Fault::RefuseListing);
    ASSERT_FALSE(refusing.address().isEmpty());
    // True although the listing is refused: the account was accepted, and that alone decides
    // whether the panel may close.
    EXPECT_TRUE(publisher.StoreAccount({refusing.address(), QStringLiteral("utente"), QStringLiteral("pw"), false}, site));
    EXPECT_EQ(publisher.currentFolder(), "/");
    EXPECT_TRUE(publisher.entries().empty()) << entryNames(publisher.entries()).join(' ').toStdString();
    EXPECT_TRUE(shownTexts(prompter).contains(warning(QStringLiteral("/"), FtpPublisher::ListingFailedText)))
        << shownTexts(prompter).join('\n').toStdString();
}

TEST_F(FtpPublisherTest, AListedNameOfAnyLengthIsCutInTheMessage)
{
    showFolder(server.remoteRoot());
    // A name this long would make the message box unusable, and a server may list a name of any
    // length.
    const QString endless(300000, QLatin1Char('n'));
    publisher.Open({endless, RemoteEntry::FolderAttribute, 0, {}});
    ASSERT_EQ(prompter.shown().size(), 1);
    const QString shown = prompter.shown().first().text;
    // The cut takes out the middle: the folder and the first letters of the name remain, and so do
    // its last letters and the program's text behind them.
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.startsWith(server.remoteRoot() + QStringLiteral("/nnn"))) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("nnn\r\r") + GetResText(FtpPublisher::ListingFailedText)));
}

TEST_F(FtpPublisherTest, MakeFolderRenameAndDeleteWithTheirMessages)
{
    server.put(QStringLiteral("a.htm"), "a");
    server.put(QStringLiteral("b.htm"), "b");
    server.put(QStringLiteral("piena/x.htm"), "x");
    showFolder(server.remoteRoot());

    publisher.MakeFolder(QStringLiteral("nuova"));
    EXPECT_TRUE(QFileInfo(server.local(QStringLiteral("nuova"))).isDir());
    // Making a folder lists the current one again, so the new entry is in view without a Refresh.
    EXPECT_TRUE(entryNames(publisher.entries()).contains("nuova/"));
    // The first of the two warnings expected below: the folder exists by now, and the server
    // refuses to make it twice.
    publisher.MakeFolder(QStringLiteral("nuova"));
    // An FTP command ends at a line break, so this name sent as it is would carry a second command
    // deleting a.htm. The name is refused, and the file must still be there.
    publisher.MakeFolder(QStringLiteral("x\r\nDELE a.htm"));
    EXPECT_EQ(shownTexts(prompter),
              QStringList({warning(server.remote(QStringLiteral("nuova")), FtpPublisher::MakeFolderFailedText),
                           warning(server.remote(QStringLiteral("x\r\nDELE a.htm")),
                                   FtpPublisher::MakeFolderFailedText)}));
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("a.htm"))));
    prompter.clear();

    const RemoteEntry a{QStringLiteral("a.htm"), RemoteEntry::FileAttribute, 1, {}};
    publisher.Rename(a, QStringLiteral("rinominato.htm"));
    EXPECT_EQ(readFile(server.local(QStringLiteral("rinominato.htm"))), "a");
    EXPECT_TRUE(entryNames(publisher.entries()).contains("rinominato.htm"));
    // ".." is no name for a file and is refused. The rename after it fails for another reason:
    // a.htm has already become rinominato.htm. Both give the same text, without a path.
    publisher.Rename(a, QStringLiteral(".."));
    publisher.Rename(a, QStringLiteral("altro.htm"));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::RenameFailedText),
                                                 GetResText(FtpPublisher::RenameFailedText)}));
    prompter.clear();

    const RemoteEntry b{QStringLiteral("b.htm"), RemoteEntry::FileAttribute, 1, {}};
    const RemoteEntry full{QStringLiteral("piena"), RemoteEntry::FolderAttribute, 0, {}};
    const RemoteEntry renamed{QStringLiteral("rinominato.htm"), RemoteEntry::FileAttribute, 1, {}};
    // Cancel leaves everything in place. The question it answers is the first of the two expected
    // below.
    prompter.script({Answer::Cancel});
    publisher.Delete({b});
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("b.htm"))));
    prompter.script({Answer::Ok});
    // Deleted in the order given: b.htm goes, "piena" is not empty and fails, and rinominato.htm
    // is then never reached.
    publisher.Delete({b, full, renamed});
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("b.htm"))));
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("rinominato.htm")))) << "the first failure ends the loop";
    // One question covers a whole selection: two calls to Delete, with one and three entries, ask
    // twice in all.
    EXPECT_EQ(shownTexts(prompter),
              QStringList({GetResText(FtpPublisher::DeleteQuestionText), GetResText(FtpPublisher::DeleteQuestionText),
                           warning(server.remote(QStringLiteral("piena")), FtpPublisher::DeleteFailedText)}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    // The list is fetched again even after the failure, so b.htm has gone from view while the two
    // entries left over are still shown.
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"nuova/", "piena/", "rinominato.htm"}));
}

// ---- the upload -----------------------------------------------------------------------

TEST_F(FtpPublisherTest, StartAsksAccordingToTheFolder)
{
    server.makeFolder(QStringLiteral("vuota"));
    server.put(QStringLiteral("piena/a.htm"), "a");
    for (const auto &[folder, text] : {std::pair{QStringLiteral("vuota"), int(FtpPublisher::UploadQuestionText)},
                                       std::pair{QStringLiteral("piena"), int(FtpPublisher::FolderNotEmptyText)}}) {
        showFolder(server.remote(folder));
        // One answer for each call to ConfirmUpload below, which returns true for Ok alone. Both
        // calls ask, so the same question is expected twice.
        prompter.script({Answer::Cancel, Answer::Ok});
        EXPECT_FALSE(publisher.ConfirmUpload());
        EXPECT_TRUE(publisher.ConfirmUpload());
        EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(text), GetResText(text)}));
        EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Question);
    }
}

TEST_F(FtpPublisherTest, BuiltSiteArrivesTreeForTreeByteForByte)
{
    constexpr int Pages = 12;
    ASSERT_TRUE(BuiltSite::build(local.path(), Pages));
    server.put(QStringLiteral("sito/images/vecchia.jpg"), "resta"); // a folder already there is used as it is
    showFolder(server.remote(QStringLiteral("sito")));
    // Counted before the upload, to be compared with the maximum and the number of steps that the
    // progress window was given.
    const qint64 count = FtpUpload::CountFiles(local.path());

    ViewRecorder recorder;
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    EXPECT_TRUE(prompter.shown().isEmpty()) << shownTexts(prompter).join('\n').toStdString();

    // The result is the local tree plus the picture that was there before: an upload leaves alone
    // what exists only on the server.
    std::map<QString, QByteArray> expected = fileTree(local.path());
    expected[QStringLiteral("images/vecchia.jpg")] = "resta";
    EXPECT_EQ(fileTree(server.local(QStringLiteral("sito"))), expected);
    // Keeps the comparison above from passing on trees that are almost empty: 12 pages must give
    // more than 24 files.
    EXPECT_GT(expected.size(), std::size_t(Pages * 2));
    EXPECT_TRUE(expected.count(QStringLiteral("images/galleria/img5.jpg")));
    ASSERT_TRUE(expected.count(QStringLiteral(".htaccess"))) << "the build's hidden file is published too";
    EXPECT_TRUE(expected.at(QStringLiteral(".htaccess")).contains("AddCharset windows-1252"));

    // The bar counts files: its maximum is their number, each file reports once, and the last
    // report reaches the maximum.
    EXPECT_EQ(recorder.maximum, count);
    EXPECT_EQ(recorder.values.size(), count);
    EXPECT_EQ(recorder.values.last(), count);
    EXPECT_FALSE(recorder.sizes.isEmpty());
    EXPECT_EQ(entryNames(publisher.entries()).first(), "images/") << "the browser lists the result";
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("sito")));
}

TEST_F(FtpPublisherTest, EmptyPublishFolderGivesASaneProgressBar)
{
    showFolder(server.remoteRoot());
    ViewRecorder recorder;
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    // With 0 files the maximum is still 1, since a Qt progress bar running from 0 to 0 would only
    // show that it is busy. No file is reported.
    EXPECT_EQ(recorder.maximum, 1);
    EXPECT_TRUE(recorder.values.isEmpty());
}

// The publish folder a.htm, b.htm, c.htm and sub/d.htm, where the server
// keeps a b.htm it will not let anyone overwrite.
class FtpUploadFailureTest : public FtpPublisherTest
{
protected:
    void SetUp() override
    {
        FtpPublisherTest::SetUp();
        // The base SetUp returns here even after a skip or a fatal failure. Without this check the
        // lines below would go on to use a server that is not running.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Uploaded in this order, the files of a folder before its subfolders. When b.htm fails,
        // a.htm has been sent, while c.htm and sub/d.htm are still to come. Each content holds its
        // own name, so a mix-up would show.
        for (const char *name : {"a.htm", "b.htm", "c.htm", "sub/d.htm"})
            local.write(QString::fromLatin1(name), QByteArray("nuovo ") + name);
        server.put(QStringLiteral("b.htm"), "vecchio");
        // Without write permission on the file, the server refuses to store over it, though it can
        // still be read and listed.
        QFile::setPermissions(server.local(QStringLiteral("b.htm")),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        showFolder(server.remoteRoot());
    }

    QString failure() const
    {
        // The path named is that of the local file, not of the one on the server, and the text
        // gives no reason for the refusal.
        return warning(local.file(QStringLiteral("b.htm")), FtpMessages::ExportFileFailedText);
    }

    ViewRecorder recorder;
};

TEST_F(FtpUploadFailureTest, RetrySendsTheFileAgain)
{
    // Runs when the question appears and before its answer is returned. The file becomes writable
    // between the failed attempt and the retry, so the second attempt must succeed.
    prompter.beforeAnswer = [this](const Prompter::Message &) {
        QFile::setPermissions(server.local(QStringLiteral("b.htm")), QFile::ReadOwner | QFile::WriteOwner
                                  | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    };
    prompter.script({Answer::Retry});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    // One question only: the retry went through, and no other file failed.
    ASSERT_EQ(shownTexts(prompter), QStringList({failure()}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::AbortRetryIgnore);
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Question);
    EXPECT_EQ(readFile(server.local(QStringLiteral("b.htm"))), "nuovo b.htm");
    EXPECT_EQ(readFile(server.local(QStringLiteral("sub/d.htm"))), "nuovo sub/d.htm");
}

TEST_F(FtpUploadFailureTest, IgnoreGoesOnWithTheNextFileAndTheFileIsNotCounted)
{
    prompter.script({Answer::Ignore});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(shownTexts(prompter), QStringList({failure()}));
    EXPECT_EQ(readFile(server.local(QStringLiteral("b.htm"))), "vecchio");
    EXPECT_EQ(readFile(server.local(QStringLiteral("c.htm"))), "nuovo c.htm");
    EXPECT_EQ(readFile(server.local(QStringLiteral("sub/d.htm"))), "nuovo sub/d.htm");
    // The bar moves on past a file that failed, so it reaches 4, although only 3 files count as
    // sent.
    EXPECT_EQ(recorder.values, QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(publisher.lastUpload().sent, 3);
    EXPECT_EQ(publisher.lastUpload().failed, 1);

    // Once the server takes it, the next publish sends that file alone.
    QFile::setPermissions(server.local(QStringLiteral("b.htm")), QFile::ReadOwner | QFile::WriteOwner
                              | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    prompter.clear();
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    // The three files that arrived are in the publish record and are skipped. The failed one was
    // not recorded as published, so it is the one that goes out now.
    EXPECT_EQ(publisher.lastUpload().sent, 1);
    EXPECT_EQ(readFile(server.local(QStringLiteral("b.htm"))), "nuovo b.htm");
}

TEST_F(FtpUploadFailureTest, AbortStopsTheWholeUpload)
{
    prompter.script({Answer::Abort});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Interrupted);
    // After the question the user is also told that the upload was interrupted. An ignored file,
    // by contrast, ends in a completed upload without this message.
    EXPECT_EQ(shownTexts(prompter), QStringList({failure(), GetResText(FtpPublisher::UploadInterruptedText)}));
    EXPECT_EQ(readFile(server.local(QStringLiteral("a.htm"))), "nuovo a.htm");
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("c.htm"))));
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("sub")))) << "no folder is created after an abort";
    // The counts have to add up to the four files of the publish folder: 1 sent, 0 unchanged, 3
    // failed.
    EXPECT_EQ(publisher.lastUpload().sent, 1);
    EXPECT_EQ(publisher.lastUpload().failed, 3) << "the failed file and the two never started";
}

TEST_F(FtpPublisherTest, EscDuringTheUploadStopsItAndLeavesNoPartialFile)
{
    // The name sorts before the other two, so this file is the first under way and nothing has
    // been sent when Esc comes.
    local.write(QStringLiteral("a_grande.bin"), QByteArray(100 * 1024, 'x'));
    local.write(QStringLiteral("b.htm"), "b");
    local.write(QStringLiteral("sub/c.htm"), "c");
    showFolder(server.remoteRoot());
    ViewRecorder recorder;
    // Remains -1 if the status awaited below never comes. The check after the upload then fails,
    // instead of the test passing without having pressed Esc.
    int loginsDuringUpload = -1;
    // Esc once the big file is under way, after trying what the browser offers.
    publisher.setStatusHandler([&](const QString &text) {
        // This handler replaces the one set in SetUp, so it has to go on filling statuses, whose
        // last entry is checked at the end.
        statuses.append(text);
        // Picks the one status that says the big file has started, and lets all others pass. The
        // handler is called from within UploadSite, so the commands below really run during the
        // upload.
        if (!text.startsWith(FtpMessages::StatusText(FtpClient::OperationStarted) + '\n')
            || !text.endsWith(QStringLiteral("a_grande.bin")))
            return;
        EXPECT_TRUE(publisher.isUploading());
        loginsDuringUpload = server.logins();
        publisher.Refresh();
        publisher.MakeFolder(QStringLiteral("durante"));
        EXPECT_EQ(server.logins(), loginsDuringUpload) << "the browser's commands are locked";
        // Answers the question that ConfirmAbort asks. With Ok the upload is stopped, and the
        // question is the first text expected below.
        prompter.script({Answer::Ok});
        publisher.ConfirmAbort();
    });
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Interrupted);
    EXPECT_NE(loginsDuringUpload, -1);
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::StopUploadText),
                                                 GetResText(FtpPublisher::UploadInterruptedText)}));
    EXPECT_FALSE(publisher.isUploading());
    // Waits for the file to disappear instead of checking once, because the server may still be
    // finishing the deletion when UploadSite returns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return fileTree(server.localRoot()).empty(); }, FtpServer::SettleMs))
        << "the file under way is deleted, no other is sent";
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("sub"))));
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("durante"))));
    EXPECT_EQ(publisher.lastUpload().sent, 0);
    // Three files were to be sent and none arrived whole, so all three count as failed.
    EXPECT_EQ(statuses.last(), uploadSummary(FtpMessages::UploadStoppedText, "0", "0", "3"))
        << "the file under way and the two never started are not sent";
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot()) << "the browser lists the folder again";
}

TEST_F(FtpPublisherTest, AnUnchangedHiddenFolderIsNotSentAgainAndTheStatusCountsTheFiles)
{
    // The server leaves names starting with "." out of its listings, and
    // refuses to make a folder that is there already.
    local.write(QStringLiteral("index.html"), "<html></html>");
    local.write(QStringLiteral(".well-known/security.txt"), "Contact: mailto:web@example.it\n");
    local.write(QStringLiteral(".well-known/acme-challenge/token"), "t");
    showFolder(server.remoteRoot());
    // The project's path selects the publish record. The second upload finds what the first one
    // noted because both give the same path.
    const QString project = QStringLiteral("/progetti/nascosto.vkd");
    ASSERT_EQ(publisher.UploadSite(local.path(), {}, project), FtpPublisher::UploadResult::Completed);
    // Makes sure that the hidden files were really sent the first time; otherwise the 0 sent below
    // would prove nothing.
    ASSERT_EQ(publisher.lastUpload().sent, 3);
    EXPECT_EQ(statuses.last(), uploadSummary(FtpMessages::UploadCompletedText, "3", "0", "0"));

    // Going by the listings alone, the files in .well-known would seem missing and be sent again,
    // and making the folder again would be refused with a warning. Neither may happen: 0 sent, 3
    // unchanged and no message.
    EXPECT_EQ(publisher.UploadSite(local.path(), {}, project), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(publisher.lastUpload().sent, 0);
    EXPECT_EQ(publisher.lastUpload().unchanged, 3);
    EXPECT_TRUE(prompter.shown().isEmpty()) << shownTexts(prompter).join('\n').toStdString();
    EXPECT_EQ(statuses.last(), uploadSummary(FtpMessages::UploadCompletedText, "0", "3", "0"));
}

// ---- publishing again -----------------------------------------------------------------

// A built site published once into an existing folder tree.
class FtpRepublishTest : public FtpPublisherTest
{
protected:
    void SetUp() override
    {
        FtpPublisherTest::SetUp();
        // The base SetUp also returns here after a skip or a fatal failure, and then there is no
        // server to publish to.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(BuiltSite::build(local.path(), 12));
        showFolder(server.remoteRoot());
        ASSERT_EQ(publisher.UploadSite(local.path(), {}, project), FtpPublisher::UploadResult::Completed);
        files = FtpUpload::CountFiles(local.path());
        ASSERT_EQ(publisher.lastUpload().sent, files);
        // The starting point of each test: both trees are equal, so a difference found later comes
        // from what the test changed.
        ASSERT_EQ(fileTree(server.localRoot()), fileTree(local.path()));
    }

    // The same path has to be given when publishing again, since a record made for another project
    // does not apply.
    const QString project = QStringLiteral("/progetti/sito.vkd");
    qint64 files = 0;
};

TEST_F(FtpRepublishTest, NothingChangedSendsNothingOnOneLogin)
{
    // Counted just before the upload, so the logins made while the fixture was set up do not
    // matter.
    const int logins = server.logins();
    prompter.clear();
    EXPECT_EQ(publisher.UploadSite(local.path(), {}, project), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(server.logins(), logins + 1) << "one control connection, the final listing included";
    EXPECT_EQ(publisher.lastUpload().sent, 0);
    EXPECT_EQ(publisher.lastUpload().unchanged, files);
    EXPECT_TRUE(prompter.shown().isEmpty());
    // With a single login, the browser's entries must have come over the connection that compared
    // the files.
    EXPECT_FALSE(entryNames(publisher.entries()).isEmpty());
}

TEST_F(FtpRepublishTest, AFileChangedHereOrOnTheServerOrMissingThereIsSentAgain)
{
    // Another content of the same size, and an old time, on the server.
    const QString page = QStringLiteral("pg001.html");
    QByteArray tampered = fileTree(server.localRoot()).at(page);
    // Puts 'x' in the first byte, or 'y' if it was 'x' already, so the content differs in every
    // case while the size stays the same.
    tampered[0] = tampered[0] == 'x' ? 'y' : 'x';
    server.put(page, tampered);
    QFile onServer(server.local(page));
    ASSERT_TRUE(onServer.open(QIODevice::ReadWrite));
    // The size cannot give the change away here, so the time must. Three days back is certain to
    // differ from the recorded time, whereas the time of writing could lie too close to that of
    // the first upload.
    ASSERT_TRUE(onServer.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3), QFileDevice::FileModificationTime));
    onServer.close();
    // Another size on the server; missing from the server; changed here.
    server.put(QStringLiteral("res/main.css"), "body{}");
    // Together with pg001.html, main.css and pg002.html this makes the four files that have to be
    // sent again.
    ASSERT_TRUE(QFile::remove(server.local(QStringLiteral("images/galleria/img5.jpg"))));
    local.write(QStringLiteral("pg002.html"), "<html>nuova</html>");

    EXPECT_EQ(publisher.UploadSite(local.path(), {}, project), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(publisher.lastUpload().sent, 4);
    EXPECT_EQ(publisher.lastUpload().unchanged, files - 4);
    // Equal trees show that the tampered page was replaced by the local one, not merely counted as
    // sent.
    EXPECT_EQ(fileTree(server.localRoot()), fileTree(local.path()));

    // The record of another project (or another folder) knows nothing of these files.
    EXPECT_EQ(publisher.UploadSite(local.path(), {}, QStringLiteral("/progetti/altro.vkd")),
              FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(publisher.lastUpload().sent, files);
}

TEST_F(FtpPublisherTest, SizesAreWholeKilobytesInItalianGroups)
{
    // Bytes are divided by 1024 and the rest is dropped: 1023 gives 0, and 5000 gives 4 (4 x 1024
    // = 4096, with 904 left over). A point parts the groups of three digits.
    EXPECT_EQ(TransferSizeText(1023, 1023), "0/0 KB");
    EXPECT_EQ(TransferSizeText(2048, 5000), "2/4 KB");
    EXPECT_EQ(TransferSizeText(1024LL * 1234567, 1024LL * 1234567), "1.234.567/1.234.567 KB");
}

TEST_F(FtpPublisherTest, ThePasswordNeverReachesTheLogOrTheStatus)
{
    local.write(QStringLiteral("a.htm"), "a");
    showFolder(server.remoteRoot());
    ViewRecorder recorder;
    // The result does not matter here; the upload only has to produce statuses and log lines to
    // search.
    static_cast<void>(publisher.UploadSite(local.path(), recorder.view()));
    FtpPublisher::Account wrong = account();
    // A refused login takes another path through messages and log than a successful one, so both
    // are run before the search.
    wrong.password += QStringLiteral("x");
    EXPECT_FALSE(publisher.StoreAccount(wrong, site));
    EXPECT_FALSE(ErrorLogText().contains(FtpServer::password()));
    for (const QString &status : statuses)
        EXPECT_FALSE(status.contains(FtpServer::password())) << status.toStdString();
    for (const QString &text : shownTexts(prompter))
        EXPECT_FALSE(text.contains(FtpServer::password()));
}

// ---- servers that misbehave ------------------------------------------------------------

// The publish folder a.htm and grande.bin (big enough to fill every buffer),
// sent to a server that stops reading once a file's data connection is open.
class FtpStalledUploadTest : public testing::Test
{
protected:
    // The server is part of the tests and not an installed program, so there is nothing to skip:
    // without an address the test fails.
    void SetUp() override
    {
        ASSERT_FALSE(server.address().isEmpty());
        FtpPublisher::ResetPlainFtpNotice();
        local.write(QStringLiteral("grande.bin"), QByteArray(8 * 1024 * 1024, 'x'));
        // Needed for the login only. The uploads run after this site is gone, on the account the
        // publisher keeps.
        Site site;
        ASSERT_TRUE(publisher.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false},
                                           site));
        prompter.clear();
    }

    FtpPublishRecord record() const
    {
        // Built with an empty project, since these tests call UploadSite without one, and with the
        // address, user and folder of the upload. Loading a new object shows what was really kept,
        // not what the publisher still has in memory.
        FtpPublishRecord kept(QString(), server.address(), QStringLiteral("utente"), QStringLiteral("/"));
        kept.load();
        return kept;
    }

    MisbehavingFtpServer server{MisbehavingFtpServer::Fault::StallUpload};
    ActingPrompter prompter;
    // The short limits let a stalled upload end by itself within the test.
    FtpPublisher publisher{prompter, FtpPublisher::SecurityFromSettings(), FaultLimits};
    TestFolder local;
};

TEST_F(FtpStalledUploadTest, AStalledFileIsAFailureAndNeverCountedAsPublished)
{
    // Ignore lets the upload run to its end, so the result is Completed although its only file
    // failed. The counts and the record have to tell the truth.
    prompter.script({Answer::Ignore});
    EXPECT_EQ(publisher.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(shownTexts(prompter), QStringList({failedBecause(local.file(QStringLiteral("grande.bin")),
                                                               GetResText(FtpMessages::StalledText, QString::number(FaultLimitSeconds)))}))
        << "the question says why the file failed";
    EXPECT_EQ(publisher.lastUpload().sent, 0);
    EXPECT_EQ(publisher.lastUpload().failed, 1);
    // A file in the record would be taken for unchanged next time, so one that stalled must not be
    // found there.
    EXPECT_EQ(record().find(QStringLiteral("grande.bin")), nullptr);
    EXPECT_EQ(server.files().count("/grande.bin"), 0u);
    // The DELE may reach the server after UploadSite has returned, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.commands().contains(QStringLiteral("DELE /grande.bin")); }, FtpServer::SettleMs))
        << "what arrived of it is deleted";
}

TEST_F(FtpStalledUploadTest, EscEndsTheUploadLongBeforeItsLimit)
{
    // Takes the place of the fixture's publisher: with limits the test does not reach, nothing but
    // Esc can end this upload.
    FtpPublisher patient{prompter, FtpPublisher::SecurityFromSettings(), UnreachedLimits};
    Site site;
    ASSERT_TRUE(patient.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false}, site));
    QElapsedTimer sinceEsc;
    // Calls Abort once the server reports a stall, while UploadSite below is still running. It is
    // declared after the timer and the publisher that its functions use, so it is destroyed before
    // them.
    const ActWhen esc([this] { return server.stalls() > 0; }, [&] {
        sinceEsc.start();
        patient.Abort();
    });
    // The upload has ended when the user is told so (the browser's listing comes after).
    qint64 untilTold = -1;
    prompter.beforeAnswer = [&](const Prompter::Message &message) {
        // The time is read only if the timer was started, as elapsed() has no defined value
        // otherwise.
        if (message.text == GetResText(FtpPublisher::UploadInterruptedText) && sinceEsc.isValid())
            untilTold = sinceEsc.elapsed();
    };
    EXPECT_EQ(patient.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Interrupted);
    // Shows that Esc was pressed at all. The check after it makes sure that the message came, so
    // that the -1 set at the start cannot pass as a short time.
    ASSERT_TRUE(sinceEsc.isValid());
    ASSERT_NE(untilTold, -1);
    EXPECT_LT(untilTold, EscEndsWithinMs);
    EXPECT_EQ(shownTexts(prompter).last(), GetResText(FtpPublisher::UploadInterruptedText));
    EXPECT_EQ(patient.lastUpload().sent, 0);
    EXPECT_EQ(record().find(QStringLiteral("grande.bin")), nullptr);
}

TEST(FtpStalledListingTest, EscStopsABrowserActionWithoutAWarning)
{
    MisbehavingFtpServer server(MisbehavingFtpServer::Fault::StallListing);
    ASSERT_FALSE(server.address().isEmpty());
    FtpPublisher::ResetPlainFtpNotice();
    ActingPrompter prompter;
    FtpPublisher publisher(prompter, FtpPublisher::SecurityFromSettings(), UnreachedLimits);
    publisher.setStatusHandler([](const QString &) {});
    Site site;
    // The first round logs in, and the Refresh of the second uses the account stored by it, so the
    // order matters.
    for (const bool login : {true, false}) {
        SCOPED_TRACE(login ? "the login's listing" : "Refresh");
        QElapsedTimer sinceEsc;
        // The server's count goes on from round to round, so each watcher waits for one stall more
        // than there were when it was set up.
        const int stalls = server.stalls();
        const ActWhen esc([&] { return server.stalls() > stalls; }, [&] {
            // The counterpart of the check after the action: the publisher is busy while the
            // listing hangs, and must be free again once it was stopped.
            EXPECT_TRUE(publisher.isBusy());
            sinceEsc.start();
            publisher.Abort();
        });
        if (login)
            EXPECT_TRUE(publisher.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false},
                                               site))
                << "logged in: the listing alone was stopped";
        else
            publisher.Refresh();
        ASSERT_TRUE(sinceEsc.isValid());
        EXPECT_LT(sinceEsc.elapsed(), EscEndsWithinMs);
        EXPECT_FALSE(publisher.isBusy());
    }
    // The prompter is not cleared between the rounds, so this list covers both of them.
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::PlainFtpText)}))
        << "no warning about a listing the user stopped";

    // A folder the user stopped entering leaves the browser where it was.
    const int stalls = server.stalls();
    const ActWhen esc([&] { return server.stalls() > stalls; }, [&] { publisher.Abort(); });
    publisher.Open({QStringLiteral("sotto"), RemoteEntry::FolderAttribute, 0, {}});
    // Without a real stall the folder might have failed to open for another reason, and the
    // browser would have stayed at "/" all the same.
    EXPECT_TRUE(esc.acted()) << "the listing of the folder stalled";
    EXPECT_EQ(publisher.currentFolder(), "/");
}

// One file sent to a server that does not take it whole, under the limits
// its fault ends a case by (FaultLimits); the recorder of the publish.
class FtpFaultyServerTest : public testing::Test
{
protected:
    void SetUp() override { FtpPublisher::ResetPlainFtpNotice(); }

    // Logs in to server and sends grande.bin, answering the questions in turn.
    FtpPublisher::UploadResult publish(const MisbehavingFtpServer &server, const QList<Answer> &answers)
    {
        Site site;
        // EXPECT and not ASSERT, because GoogleTest allows ASSERT only in functions that return
        // nothing.
        EXPECT_TRUE(publisher.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false},
                                           site));
        prompter.clear();
        for (const Answer answer : answers)
            prompter.script({answer});
        // The project given here has to be the one recorded() looks under, or the record would
        // seem empty whatever was sent.
        return publisher.UploadSite(local.path(), {}, project);
    }
    // Returns nullptr if the file is not recorded. Otherwise the pointer leads into the record
    // member, which is kept for that reason, and is valid until the next call replaces it.
    const FtpPublishRecord::Entry *recorded(const MisbehavingFtpServer &server)
    {
        record = std::make_unique<FtpPublishRecord>(project, server.address(), QStringLiteral("utente"),
                                                    QStringLiteral("/"));
        record->load();
        return record->find(QStringLiteral("grande.bin"));
    }
    // One STOR is one attempt to send the file. The count runs over the server's whole life, so
    // the attempts of several publishes add up.
    static int stores(const MisbehavingFtpServer &server)
    {
        return int(server.commands().filter(QStringLiteral("STOR ")).size());
    }

    const QString project = QStringLiteral("/progetti/guasto.vkd");
    TestFolder local;
    // Written when the fixture is built, which needs local above it. The path returned is the one
    // the questions name.
    QString file = local.write(QStringLiteral("grande.bin"), QByteArray(200 * 1024, 'x'));
    ActingPrompter prompter;
    FtpPublisher publisher{prompter, FtpPublisher::SecurityFromSettings(), FaultLimits};
    std::unique_ptr<FtpPublishRecord> record;
};

TEST_F(FtpFaultyServerTest, AFileThatDidNotArriveWholeIsAFailedFileAndTheQuestionSaysWhy)
{
    using Fault = MisbehavingFtpServer::Fault;
    // Neither reply speaks of a missing right to write, so the question has to quote the server's
    // words instead of using the general text.
    const QByteArray tlsRefusal("522 SSL connection failed: session reuse required");
    const QByteArray transferRefusal("426 Failure reading network stream.");
    const struct
    {
        const char *name;
        Fault fault;
        // The command the server leaves without a reply; empty in the cases that need none.
        QByteArray silentCommand;
        QString reason;
        // The reply a refusing server gives, which must come back word for word in the question.
        // It also picks the case whose question is saved as a picture.
        QByteArray refusal;
    } cases[] = {
        {"confirmed but kept short", Fault::KeepShort, {}, GetResText(FtpMessages::ShortFileText), {}},
        {"stalled", Fault::StallUpload, {}, GetResText(FtpMessages::StalledText, QString::number(FaultLimitSeconds)), {}},
        {"dropped halfway", Fault::DropUpload, {}, GetResText(FtpMessages::ConnectionLostText), {}},
        {"no reply to STOR", Fault::NoReply, "STOR", GetResText(FtpMessages::NoReplyText, QString::number(FaultLimitSeconds)), {}},
        // Refusals that no write permission explains say what they are.
        {"TLS of the data connection refused", Fault::RefuseUpload, {},
         GetResText(FtpMessages::TlsRefusedText, QString::fromLatin1(tlsRefusal)), tlsRefusal},
        {"transfer refused", Fault::RefuseUpload, {},
         GetResText(FtpMessages::RefusedText, QString::fromLatin1(transferRefusal)), transferRefusal},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // A new server for each fault, while the publisher is the same throughout. publish() logs
        // in again, which also moves the publisher to the new address.
        MisbehavingFtpServer server(test.fault, test.silentCommand, test.refusal);
        ASSERT_FALSE(server.address().isEmpty());
        EXPECT_EQ(publish(server, {Answer::Ignore}), FtpPublisher::UploadResult::Completed);
        EXPECT_EQ(shownTexts(prompter), QStringList({failedBecause(file, test.reason)}));
        EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::AbortRetryIgnore);
        EXPECT_EQ(publisher.lastUpload().sent, 0);
        EXPECT_EQ(publisher.lastUpload().failed, 1);
        // Checked under the address of this case's server, so the record of an earlier case cannot
        // be mistaken for it.
        EXPECT_EQ(recorded(server), nullptr) << "sent again next time";
        // The check for an empty list matters because the comparisons above do not stop the test,
        // and first() needs an element.
        if (test.refusal == tlsRefusal && !prompter.shown().isEmpty())
            saveQuestion(prompter.shown().first().text, QStringLiteral("lumbra-ftp-tls-refused-question.png"));
    }
}

TEST_F(FtpFaultyServerTest, RetrySendsAShortFileAgainAndTheNextPublishToo)
{
    MisbehavingFtpServer server(MisbehavingFtpServer::Fault::KeepShort);
    ASSERT_FALSE(server.address().isEmpty());
    // The retry meets the same fault, so the question comes a second time, and Ignore ends the
    // matter. Two questions thus go with two STOR commands.
    EXPECT_EQ(publish(server, {Answer::Retry, Answer::Ignore}), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(shownTexts(prompter), QStringList({failedBecause(file, GetResText(FtpMessages::ShortFileText)),
                                                 failedBecause(file, GetResText(FtpMessages::ShortFileText))}));
    EXPECT_EQ(stores(server), 2);
    saveQuestion(prompter.shown().first().text, QStringLiteral("lumbra-ftp-short-file-question.png"));
    // A short file is not recorded, so a new publish sends it again: the third STOR in all. Abort
    // then ends it as Interrupted, without another attempt.
    EXPECT_EQ(publish(server, {Answer::Abort}), FtpPublisher::UploadResult::Interrupted);
    EXPECT_EQ(stores(server), 3);
    EXPECT_EQ(publisher.lastUpload().sent, 0);
}

TEST(FtpInterruptedFileTest, EscBeforeTheServerAnsweredDeletesTheFileItHadMadeOrSaysItMayRemain)
{
    using Fault = MisbehavingFtpServer::Fault;
    const struct
    {
        const char *name;
        QByteArray silentCommand;
        // Long limits where the deletion is answered, so Esc alone ends the wait. Where DELE gets
        // no reply the limits are short, because the publisher has to give up on it before it can
        // tell the user.
        FtpLimits limits;
        QString told;
        // 0 where the deletion worked; 1 where the file stays and the user has to be told its
        // name.
        std::size_t filesLeft;
    } cases[] = {
        {"the deletion goes through", {}, {30, 30, 30}, GetResText(FtpPublisher::UploadInterruptedText), 0},
        {"the deletion gets no reply", "DELE", FaultLimits,
         GetResText(FtpMessages::PartialFileMayRemainText, QStringLiteral("/.htaccess")), 1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // On STOR this server makes the file and then falls silent, so the client does not know
        // whether there is anything to delete.
        MisbehavingFtpServer server(Fault::CreateAndStall, test.silentCommand);
        ASSERT_FALSE(server.address().isEmpty());
        FtpPublisher::ResetPlainFtpNotice();
        ActingPrompter prompter;
        FtpPublisher publisher(prompter, FtpPublisher::SecurityFromSettings(), test.limits);
        TestFolder local;
        local.write(QStringLiteral(".htaccess"), "Options -Indexes\n");
        Site site;
        ASSERT_TRUE(publisher.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false},
                                           site));
        // Esc once the server has made the file and waits.
        const ActWhen esc([&server] { return server.stalls() > 0; }, [&publisher] { publisher.Abort(); });
        EXPECT_EQ(publisher.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Interrupted);
        // The message has to match what is left on the server: the plain text about the
        // interruption only if the file is gone.
        EXPECT_EQ(shownTexts(prompter).last(), test.told);
        EXPECT_EQ(server.files().size(), test.filesLeft) << "the empty file the server made on STOR";
    }
}

// A server that takes (part of) a file and then neither reads nor confirms
// it, while it serves every new connection as usual, under limits far beyond
// the tests: a small file went out whole and waits for the server's
// confirmation, a big one stands still halfway.
class FtpStalledTransferTest : public testing::Test
{
protected:
    static constexpr qsizetype SmallFile = 40 * 1024;
    static constexpr qsizetype BigFile = 8 * 1024 * 1024;

    void SetUp() override
    {
        ASSERT_FALSE(server.address().isEmpty());
        FtpPublisher::ResetPlainFtpNotice();
    }

    // Publishes a file of size; the limits given, and Esc once the server
    // holds what it takes of the file (unless the stall limit is to end it).
    FtpPublisher::UploadResult publish(qsizetype size, FtpLimits limits, bool esc)
    {
        // Lives for this call only, so the caller can check afterwards that neither the upload nor
        // the publisher left anything running.
        FtpPublisher publisher(prompter, FtpPublisher::SecurityFromSettings(), limits);
        local.write(QStringLiteral("grande.bin"), QByteArray(size, 'x'));
        Site site;
        EXPECT_TRUE(publisher.StoreAccount({server.address(), QStringLiteral("utente"), QStringLiteral("pw"), false},
                                           site));
        prompter.clear();
        // Used when the stall limit ends the transfer, as that raises a question. After Esc none
        // is asked, and the answer is not needed.
        prompter.script({Answer::Ignore});
        // With esc false the condition is never met, and the upload is left to its limits.
        // Declared after the publisher, it is gone before the publisher is.
        const ActWhen pressEsc([this, esc] { return esc && server.stalls() > 0; }, [&publisher] { publisher.Abort(); });
        return publisher.UploadSite(local.path(), {});
    }

    bool deleted() const
    {
        // Both are required: the command shows that the client asked for the deletion, and the
        // empty list that no part of the file remains.
        return server.commands().contains(QStringLiteral("DELE /grande.bin")) && server.files().empty();
    }

    MisbehavingFtpServer server{MisbehavingFtpServer::Fault::StallMidway};
    ActingPrompter prompter;
    TestFolder local;
};

TEST_F(FtpStalledTransferTest, EscDeletesWhatTheServerHoldsOfTheFileBeforeTellingTheUser)
{
    // The stalled connection reads nothing more: a DELE that reaches the
    // server came on a new connection.
    for (const qsizetype size : {SmallFile, BigFile}) {
        SCOPED_TRACE(size);
        // Removes the stalls, commands and files of the round before. An old stall would press Esc
        // too early, and an old DELE would pass for the new one.
        server.clear();
        bool goneWhenTold = false;
        // Looked up at the moment the message appears, because a deletion that finished just after
        // it would look the same once the upload has returned.
        prompter.beforeAnswer = [&](const Prompter::Message &) { goneWhenTold = deleted(); };
        EXPECT_EQ(publish(size, {30, 30, 30}, true), FtpPublisher::UploadResult::Interrupted);
        EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::UploadInterruptedText)}))
            << "what the server held is known to be gone";
        EXPECT_TRUE(goneWhenTold);
    }
}

TEST_F(FtpStalledTransferTest, NothingWaitsOnTheStalledConnectionOnceTheUploadHasReturned)
{
    // Closing the program joins the connections' threads, and the next
    // upload of the file waits for its deletion: both would wait for the
    // stalled connection's 30 s limits if anything were left on it.  Only a
    // hang, short of those: more than ten times the threads' slowest end,
    // 1.0 s beside stress-ng --cpu 116 on six cores (load 111-120).
    constexpr int ThreadsEndWithinMs = 20000;
    const struct
    {
        const char *name;
        // The third value is the stall limit. The second case shortens that one alone, so the
        // stall ends the transfer while the other two limits stay at 30.
        FtpLimits limits;
        bool esc;
    } cases[] = {
        {"Esc", {30, 30, 30}, true},
        {"the stall limit", {30, 30, FaultLimitSeconds}, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        server.clear();
        // The result is not checked, as it differs between the cases: Esc interrupts the upload,
        // while after the stall limit the scripted Ignore lets it complete.
        publish(SmallFile, test.limits, test.esc);
        // Counts the connection threads of the whole program, including any left behind by the
        // publisher that publish() has already destroyed.
        EXPECT_TRUE(QTest::qWaitFor([] { return CurlWorker::threadsRunning() == 0; }, ThreadsEndWithinMs))
            << CurlWorker::threadsRunning() << " connections still at work";
        EXPECT_TRUE(deleted());
    }
}

// ---- certificates -----------------------------------------------------------------------

class FtpsPublisherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
        // The settings file keeps the fingerprints of accepted certificates. One left over would
        // let a login pass without the question these tests expect, so it is removed before and
        // after each test.
        QFile::remove(AppFolders::settingsFilePath());
    }
    void TearDown() override { QFile::remove(AppFolders::settingsFilePath()); }

    bool logIn() { return publisher.StoreAccount({server.address(), FtpServer::user(), FtpServer::password(), false}, site); }
    void writeSmallSite()
    {
        // The hidden file and the subfolder are there on purpose: both are easily lost in a
        // listing or a cleanup. The five files also give the count the proxy test relies on.
        for (const char *name : {"index.html", "pagina2.html", ".htaccess", "images/foto1.jpg", "images/foto2.jpg"})
            local.write(QString::fromLatin1(name), QByteArray("contenuto di ") + name);
    }
    // Publishes the local folder into the server's writable folder, chosen in
    // the browser: it arrives whole, without a question.
    void publishWhole()
    {
        prompter.clear();
        // Chooses the target as the browser would: the listing makes it the current folder, and
        // UploadSite then opens its own connection.
        ASSERT_TRUE(publisher.FtpConnect());
        ASSERT_TRUE(publisher.FtpListFolder(server.remoteRoot()));
        publisher.FtpDisconnect();
        EXPECT_EQ(publisher.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Completed);
        EXPECT_TRUE(prompter.shown().isEmpty()) << shownTexts(prompter).join('\n').toStdString();
        EXPECT_EQ(fileTree(server.localRoot()), fileTree(local.path()));
    }
    QString kept() const
    {
        // The fingerprint is filed under the server's address. Empty means that no certificate was
        // accepted for it.
        return ReadIni(QStringLiteral("FTP Certificates"), server.address(), QString(), 64,
                       AppFolders::settingsFilePath());
    }

    FtpServer server{FtpServer::Security::Tls};
    ActingPrompter prompter;
    FtpPublisher publisher{prompter};
    Site site;
    TestFolder local;
};

TEST_F(FtpsPublisherTest, ASelfSignedCertificateIsRefusedTrustedThenAcceptedAndASwappedOneRefused)
{
    // The form shown to the user, with colons. The settings hold the same digits without colons
    // and in lower case, hence the conversion in the comparisons with kept().
    const QString fingerprintLine = FtpCertificate::FingerprintText(server.certificateFingerprint());

    // Reasons are listed one to a line behind a dash. The certificate is self-signed, so the
    // unknown issuer is the only one here.
    const QString question = GetResText(FtpPublisher::CertificateUnverifiedText, server.address()) + "\n- "
        + GetResText(FtpPublisher::UntrustedIssuerText) + "\n\n" + GetResText(FtpPublisher::FingerprintText) + "\n"
        + fingerprintLine + "\n\n" + GetResText(FtpPublisher::TrustCertificateText);

    prompter.script({Answer::No});
    EXPECT_FALSE(logIn());
    EXPECT_EQ(shownTexts(prompter), QStringList({question, GetResText(FtpPublisher::ConnectionFailedText)}));
    {
        // The question as the program's message box shows it.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Lumbra"), question, QMessageBox::Yes | QMessageBox::No);
        box.show();
        box.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-ftp-certificate-question.png"));
    }
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(kept().isEmpty());
    // The question comes before the login: after No, neither a login nor a kept fingerprint
    // exists.
    EXPECT_EQ(server.logins(), 0);

    prompter.clear();
    prompter.script({Answer::Yes});
    EXPECT_TRUE(logIn());
    EXPECT_EQ(shownTexts(prompter), QStringList({question}));
    // Yes is remembered in the settings, and that is what lets the publish below run without a
    // question.
    EXPECT_EQ(kept(), QString(fingerprintLine).remove(':').toLower());

    // Trusted: no question, and the site goes out over TLS.
    prompter.clear();
    local.write(QStringLiteral("index.html"), "<html></html>");
    // Three connections in a row, for the listing and the upload, would show a question if the
    // answer had not been kept.
    ASSERT_TRUE(publisher.FtpConnect());
    ASSERT_TRUE(publisher.FtpListFolder(server.remoteRoot()));
    publisher.FtpDisconnect();
    EXPECT_EQ(publisher.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(readFile(server.local(QStringLiteral("index.html"))), "<html></html>");
    EXPECT_TRUE(prompter.shown().isEmpty()) << shownTexts(prompter).join('\n').toStdString();

    // Another certificate on the same server: a warning, and No refuses it.
    ASSERT_TRUE(server.renewCertificate()) << server.log().toStdString();
    // Taken after the earlier logins, so that an unchanged number proves the refused certificate
    // also stopped the login.
    const int logins = server.logins();
    prompter.script({Answer::No});
    EXPECT_FALSE(logIn());
    // An ASSERT, since first() and last() below need the two messages: the warning about the
    // certificate and the failed connection.
    ASSERT_EQ(prompter.shown().size(), 2);
    // A changed certificate is shown as a warning, not as the plain question asked for a server
    // seen for the first time.
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(prompter.shown().first().text.startsWith(
        GetResText(FtpPublisher::CertificateChangedText, server.address())));
    EXPECT_TRUE(prompter.shown().first().text.endsWith(GetResText(FtpPublisher::TrustNewCertificateText)));
    EXPECT_EQ(prompter.shown().last().text, GetResText(FtpPublisher::ConnectionFailedText));
    EXPECT_EQ(kept(), QString(fingerprintLine).remove(':').toLower()) << "the first certificate stays the trusted one";
    EXPECT_EQ(server.logins(), logins);
}

TEST_F(FtpsPublisherTest, ASmallSiteArrivesWholeOnEveryPublish)
{
    // The server wants every data connection to resume the control
    // connection's TLS session, as most FTPS hosts do.
    prompter.script({Answer::Yes}); // the self-signed certificate is trusted
    ASSERT_TRUE(logIn());
    writeSmallSite();
    // Several rounds, as a session that fails to resume now and then could slip through a single
    // one.
    for (int publish = 1; publish <= 4; ++publish) {
        SCOPED_TRACE(publish);
        // Empties the server while the local files stay the same. The record still lists them, but
        // files missing on the server are sent again, so each round transfers the whole site.
        QDir(server.local(QStringLiteral("images"))).removeRecursively();
        // QDir leaves out hidden files unless asked, and .htaccess would then stay behind and not
        // be sent again.
        for (const QString &file : QDir(server.localRoot()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(server.local(file));
        publishWhole();
    }
}

TEST_F(FtpsPublisherTest, ASiteArrivesWholeThroughTheHttpProxyTheEnvironmentNames)
{
    if (!HttpProxy::present())
        GTEST_SKIP() << "tinyproxy is not installed";
    HttpProxy proxy;
    ASSERT_FALSE(proxy.address().isEmpty()) << "tinyproxy did not start: " << proxy.log().toStdString();
    // The proxy as a user's environment names it for FTP, for every server.
    const EnvironmentVariable ftpProxy("ftp_proxy", proxy.address().toUtf8());
    // libcurl skips the proxy for hosts named in either spelling. Both are emptied, so that the
    // settings of the machine running the test cannot send the traffic past the proxy.
    const EnvironmentVariable noProxy("no_proxy", QByteArray());
    const EnvironmentVariable noProxyUpper("NO_PROXY", QByteArray());
    prompter.script({Answer::Yes}); // the self-signed certificate is trusted
    ASSERT_TRUE(logIn()) << shownTexts(prompter).join('\n').toStdString();
    writeSmallSite();
    publishWhole();
    // One connection for the login and one for each of the five files of the small site make at
    // least 6.
    EXPECT_GE(proxy.tunnels(), 6) << "the login and every file went through the proxy";
    // Looked for as typed and percent-encoded, the form it would have inside a URL.
    const QString password = FtpServer::password();
    for (const QString &written : {password, QString::fromLatin1(QUrl::toPercentEncoding(password))})
        EXPECT_FALSE(proxy.log().contains(written)) << "the password never reached the proxy";
}

// A host that keeps a file's data connection open after its "226" until the
// client closes it: each file ends once the server has said it is whole,
// directly and through a proxy, instead of after a quiet second.  Judged by
// what the server saw, in order: the client closed each data connection
// after the server's reply, and before the server gave up waiting for it.
// The server keeps sending on the connection meanwhile: a client that waits
// for a quiet moment, or for the server's end, waits until the server ends
// it; one that ends on the reply closes however busy the machine.
TEST(FtpLingeringServerTest, EveryFileEndsOnceTheServerHasConfirmedIt)
{
    if (!LingeringFtpsServer::present())
        GTEST_SKIP() << "python3-pyftpdlib is not installed";
    constexpr int Files = 30;
    // Only a hang: the server notes each end moments after the client's
    // close, or once its linger guard has passed.
    constexpr int NotedWithinMs = 60000 + LingeringFtpsServer::LingerGuardMs;
    TestFolder local;
    // The files differ in length (2000 to 2029 bytes) and, within the alphabet, in their letter,
    // so a file cut short or swapped with another shows up in the comparison of the trees.
    for (int file = 0; file < Files; ++file)
        local.write(QStringLiteral("pagina%1.html").arg(file), QByteArray(2000 + file, 'a' + char(file % 26)));
    const bool proxyPresent = HttpProxy::present();
    for (const bool throughProxy : {false, true}) {
        SCOPED_TRACE(throughProxy ? "through the proxy" : "directly");
        // Only the round through the proxy is left out. GTEST_SKIP would mark the whole test as
        // skipped, although the direct round has run.
        if (throughProxy && !proxyPresent)
            continue;
        LingeringFtpsServer server;
        ASSERT_FALSE(server.address().isEmpty()) << server.log().toStdString();
        // Optional, since only the second round starts a proxy. It is declared outside the block
        // below because it has to run until the upload is over.
        std::optional<HttpProxy> proxy;
        if (throughProxy) {
            proxy.emplace();
            ASSERT_FALSE(proxy->address().isEmpty()) << proxy->log().toStdString();
        }
        // In the direct round the variable is set to an empty value, so that a proxy named in the
        // machine's own environment is not used.
        const EnvironmentVariable ftpProxy("ftp_proxy", proxy ? proxy->address().toUtf8() : QByteArray());
        const EnvironmentVariable noProxy("no_proxy", QByteArray());
        const EnvironmentVariable noProxyUpper("NO_PROXY", QByteArray());
        FtpClient::Security security = FtpPublisher::SecurityFromSettings();
        // The user trusts the server's self-signed certificate.
        security.trustedCertificate = [&server](const QString &) { return server.certificateFingerprint(); };
        ActingPrompter prompter;
        // Takes the security with the fingerprint filled in, so no answer has to be scripted for
        // the certificate.
        FtpPublisher publisher(prompter, security);
        Site site;
        ASSERT_TRUE(publisher.StoreAccount(
            {server.address(), LingeringFtpsServer::user(), LingeringFtpsServer::password(), false}, site))
            << shownTexts(prompter).join('\n').toStdString();
        EXPECT_EQ(publisher.UploadSite(local.path(), {}), FtpPublisher::UploadResult::Completed);
        EXPECT_EQ(fileTree(server.localRoot()), fileTree(local.path()));
        EXPECT_EQ(publisher.lastUpload().sent, Files) << shownTexts(prompter).join('\n').toStdString();
        if (proxy) {
            // Each file needs a data connection of its own, and each of those a tunnel; the
            // control connection comes on top.
            EXPECT_GE(proxy->tunnels(), Files) << "every file went through the proxy";
        }
        // The server notes the end of a file on its own side, possibly after UploadSite has
        // returned. Reading the list too early would miss the last ones.
        ASSERT_TRUE(QTest::qWaitFor([&server] { return server.fileEnds().size() >= Files; }, NotedWithinMs))
            << server.fileEnds().size() << " files ended";
        const QList<LingeringFtpsServer::FileEnd> ends = server.fileEnds();
        for (qsizetype file = 0; file < ends.size(); ++file) {
            const LingeringFtpsServer::FileEnd &end = ends.at(file);
            // Two faults are told apart: a close before the reply gives up on a file not yet
            // confirmed, and an end made by the server means that the client sat waiting.
            EXPECT_FALSE(end.closedBeforeReply) << "file " << file << ": the client closed before the server's reply";
            EXPECT_TRUE(end.closedByClient) << "file " << file << ": the server ended it itself "
                                            << end.afterReplyMs << " ms after its reply";
            // One bad file is enough to report. The others would most likely fail in the same way
            // and bury the first message under many copies.
            if (end.closedBeforeReply || !end.closedByClient)
                break;
        }
        // Only shown: how long the client kept each connection after the reply.
        QStringList shown;
        for (const LingeringFtpsServer::FileEnd &end : ends)
            shown.append(QString::number(end.afterReplyMs));
        std::printf("%s: ms from the reply to the close: %s\n", throughProxy ? "through the proxy" : "directly",
                    qPrintable(shown.join(' ')));
    }
}

} // namespace
