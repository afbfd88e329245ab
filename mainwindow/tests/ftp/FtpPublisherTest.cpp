/*
 * Drives the publisher against a live vsftpd and a scripted prompter, and checks three things:
 * what the user is told, what lands on the server's disk and what the browser lists. The fixture
 * holds the server, the prompter, the publisher, a site and a local folder. A browser or upload
 * test calls showFolder to log in, list a folder and clear the recorded messages, then acts and
 * compares. Uploads report to a ViewRecorder, which stands where the progress window would. A
 * derived fixture adds a remote file that cannot be overwritten, so that one upload can be
 * answered with Retry, Ignore or Abort.
 */
#include "FtpPublisher.h"

#include "AppFolders.h"
#include "FileRoutines.h"
#include "BuiltSite.h"
#include "FtpServer.h"
#include "FtpTestDoubles.h"
#include "IniFile.h"
#include "ProgressWindow.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Answer = Prompter::Answer;

// Gives a marker instead of empty bytes when the file cannot be opened, so that a file that is not
// there is told apart from one that arrived empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Builds the text expected for a path: the path, two carriage returns, then the resource text.
// Tests compare whole strings, so the separator has to match exactly.
QString warning(const QString &path, int text)
{
    return path + QStringLiteral("\r\r") + GetResText(text);
}

// Keeps the order in which the messages were shown, so one comparison checks their number, order
// and wording together.
QStringList shownTexts(const ScriptedPrompter &prompter)
{
    QStringList texts;
    for (const Prompter::Message &message : prompter.shown())
        texts.append(message.text);
    return texts;
}

// Leaves the entries in the publisher's order, so that tests can check the sorting. A folder gets
// a closing slash: img/ beside a.htm.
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
    // Stays at -1 until the upload announces its maximum, which tells a bar that was not set from
    // one set to 0 or 1.
    qint64 maximum = -1;
    // Grows together with files: one value and one name for each call of the same callback.
    QList<qint64> values;
    QStringList files;
    // Holds the reports as formatted text: 1024 of 102400 bytes is kept as 1/100 KB.
    QStringList sizes;
    // Runs after the new report has been added to sizes, so a hook can count the reports so far.
    // It runs inside the upload's own call, which lets a test act while a file is going out.
    std::function<void()> onSize;

    // The callbacks hold this, so the recorder has to outlive the upload and stay in place while
    // it runs.
    FtpUpload::View view()
    {
        return {[this](qint64 max) { maximum = max; },
                [this](const QString &name, qint64 value) {
                    files.append(name);
                    values.append(value);
                },
                [this](qint64 sentBytes, qint64 totalBytes) {
                    sizes.append(TransferSizeText(sentBytes, totalBytes));
                    if (onSize)
                        onSize();
                }};
    }
};

class FtpPublisherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and gtest then leaves out the test body, so the tests
        // need no check of their own.
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
        // The notice about plain FTP is remembered beyond a single publisher. Without this reset,
        // the messages a test sees would depend on which tests ran before it in the same process.
        FtpPublisher::ResetPlainFtpNotice();
        publisher.setStatusHandler([this](const QString &text) { statuses.append(text); });
    }

    FtpPublisher::Account account() const
    {
        // The last field is savePassword; with false, a login leaves no password in the site.
        return {server.address(), FtpServer::user(), FtpServer::password(), false};
    }

    // Logs in as the login panel does, then shows folder in the browser.
    void showFolder(const QString &folder)
    {
        // An ASSERT that fails in here returns from this helper and not from the calling test. The
        // failure is recorded, but the test's remaining lines still run.
        ASSERT_TRUE(publisher.StoreAccount(account(), site)) << shownTexts(prompter).join('\n').toStdString();
        ASSERT_TRUE(publisher.FtpConnect());
        ASSERT_TRUE(publisher.FtpListFolder(folder));
        publisher.FtpDisconnect();
        // Drops the plain FTP notice and the statuses of the login, so that a test compares just
        // what its own actions produced.
        prompter.clear();
        statuses.clear();
    }

    FtpServer server;
    ActingPrompter prompter;
    // Constructed from prompter and therefore declared after it: members are built in this order
    // and destroyed in the reverse.
    FtpPublisher publisher{prompter};
    Site site;
    TestFolder local;
    QStringList statuses;
};

// ---- the login panel ------------------------------------------------------------------

TEST_F(FtpPublisherTest, MissingAccountFieldsAreNamedOneAtATime)
{
    // The first problem in the order address, user name, password is the one reported. With an
    // address of three spaces and the other two empty, all three are unusable and the address text
    // comes back. Spaces alone do not count as an address or a user name, but a password of one
    // space is accepted and gives 0, which means no problem.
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
    // StoreAccount applies the same check. One text shown and an address still empty in the site
    // prove that it refused before storing.
    EXPECT_FALSE(publisher.StoreAccount({"ftp.example.it", "utente", ""}, site));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::NoPasswordText)}));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(site.FTPAddress().isEmpty()) << "a refused panel stores nothing";
}

TEST_F(FtpPublisherTest, LoginStoresTheAccountAndListsTheRoot)
{
    FtpPublisher::Account typed = account();
    // Adds spaces around the address and before the user name, to show that the stored values are
    // trimmed.
    typed.address = QStringLiteral("  ") + typed.address + QStringLiteral(" ");
    typed.userName = QStringLiteral(" ") + typed.userName;
    EXPECT_TRUE(publisher.StoreAccount(typed, site));
    EXPECT_EQ(site.FTPAddress(), server.address());
    EXPECT_EQ(site.FTPLogin(), FtpServer::user());
    EXPECT_FALSE(site.FTPSavePassword());
    EXPECT_TRUE(site.FTPPassword().isEmpty()) << "not kept unless asked";
    EXPECT_EQ(publisher.currentFolder(), "/");
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::PlainFtpText)}));

    // The second login differs from the first in this flag alone, so a password found in the site
    // afterwards is there because of it.
    typed.savePassword = true;
    EXPECT_TRUE(publisher.StoreAccount(typed, site));
    EXPECT_TRUE(site.FTPSavePassword());
    EXPECT_EQ(site.FTPPassword(), FtpServer::password());
    EXPECT_EQ(prompter.shown().size(), 1) << "plain FTP is told once a run";
    // AccountOf builds the account back from the site, so a kept password returns with it.
    EXPECT_EQ(FtpPublisher::AccountOf(site).password, FtpServer::password());
}

TEST_F(FtpPublisherTest, RefusedLoginKeepsTheUserOnThePanel)
{
    FtpPublisher::Account typed = account();
    typed.password = QStringLiteral("sbagliata");
    EXPECT_FALSE(publisher.StoreAccount(typed, site));
    // Looks at the last message, because the plain FTP notice can come before it.
    EXPECT_EQ(shownTexts(prompter).last(), GetResText(FtpPublisher::ConnectionFailedText));
    // The status joins the client's status and the server's reply with CR LF, while the message
    // shown to the user is the general text from the resources.
    EXPECT_EQ(statuses.last(), "Connection Failed\r\n530 Login incorrect.") << "the reason stays in the status";
    for (const QString &status : statuses)
        EXPECT_FALSE(status.contains(QStringLiteral("sbagliata")));
}

TEST_F(FtpPublisherTest, SettingsFileCanRequireTls)
{
    // The publisher reads its security settings when it is constructed, so the file has to be
    // written before strict is made.
    ASSERT_TRUE(WriteIni(QStringLiteral("FTP"), QStringLiteral("RequireTLS"), QStringLiteral("1"),
                         AppFolders::settingsFilePath()));
    FtpPublisher strict(prompter);
    // The file is shared with the other tests and has to go at once, or they would require TLS
    // too. Removing it here also shows that strict keeps what it read, while SecurityFromSettings
    // reads afresh and returns to WhenOffered.
    QFile::remove(AppFolders::settingsFilePath());
    EXPECT_EQ(FtpPublisher::SecurityFromSettings().tls, FtpClient::Tls::WhenOffered);
    EXPECT_FALSE(strict.StoreAccount(account(), site));
    // A single text means that the plain FTP notice was not shown: with TLS required, plain FTP is
    // not an option to tell the user about.
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::ConnectionFailedText)}));
    EXPECT_EQ(server.logins(), 0);
}

// ---- the remote browser ---------------------------------------------------------------

TEST_F(FtpPublisherTest, BrowserShowsFoldersFirstAndEntersFoldersOnly)
{
    // Created neither by name nor with folders first, so the expected order cannot be that of
    // creation.
    server.put(QStringLiteral("b.htm"), "b");
    server.put(QStringLiteral("a.htm"), "a");
    server.put(QStringLiteral("z/dentro.htm"), "d");
    server.makeFolder(QStringLiteral("img"));
    showFolder(server.remoteRoot());
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"img/", "z/", "a.htm", "b.htm"}));

    // showFolder ended with a disconnect, so a command would need a new login. An unchanged count
    // therefore shows that nothing was sent.
    const int logins = server.logins();
    publisher.Open(publisher.entries().at(2));
    EXPECT_EQ(server.logins(), logins) << "a file is not opened";
    // By the order checked above, index 2 was a.htm and index 1 is the folder z.
    publisher.Open(publisher.entries().at(1));
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("z")));
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"dentro.htm"}));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(FtpPublisherTest, UpLeavesAFolderWhateverItsNameHolds)
{
    // The name v1..2 holds two dots without meaning the parent folder; a search for two dots
    // anywhere in the path would mistake it. From v1..2/img the first Up has to give v1..2 and the
    // second the root of the test.
    server.makeFolder(QStringLiteral("v1..2/img"));
    showFolder(server.remote(QStringLiteral("v1..2/img")));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("v1..2")));
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), server.remoteRoot());

    showFolder(QStringLiteral("/"));
    const int logins = server.logins();
    publisher.Up();
    EXPECT_EQ(publisher.currentFolder(), "/");
    EXPECT_EQ(server.logins(), logins) << "nothing above the root";
}

TEST_F(FtpPublisherTest, FailedListingKeepsTheOldEntriesUnderTheNewPath)
{
    server.put(QStringLiteral("a.htm"), "a");
    showFolder(server.remoteRoot());
    // The steps of showFolder written out, because here the listing has to fail and its message
    // has to stay recorded.
    ASSERT_TRUE(publisher.FtpConnect());
    EXPECT_FALSE(publisher.FtpListFolder(server.remote(QStringLiteral("manca"))));
    publisher.FtpDisconnect();
    // The path moves on although the listing failed, while the entries remain those of the folder
    // before. After a failure the two need not belong together.
    EXPECT_EQ(publisher.currentFolder(), server.remote(QStringLiteral("manca")));
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"a.htm"}));
    EXPECT_EQ(shownTexts(prompter),
              QStringList({warning(server.remote(QStringLiteral("manca")), FtpPublisher::ListingFailedText)}));
}

TEST_F(FtpPublisherTest, MakeFolderRenameAndDeleteWithTheirMessages)
{
    server.put(QStringLiteral("a.htm"), "a");
    server.put(QStringLiteral("b.htm"), "b");
    server.put(QStringLiteral("piena/x.htm"), "x");
    showFolder(server.remoteRoot());

    publisher.MakeFolder(QStringLiteral("nuova"));
    EXPECT_TRUE(QFileInfo(server.local(QStringLiteral("nuova"))).isDir());
    EXPECT_TRUE(entryNames(publisher.entries()).contains("nuova/"));
    // The folder exists by now, so the same call that worked a moment ago has to warn.
    publisher.MakeFolder(QStringLiteral("nuova"));
    // FTP ends a command at CR LF, so this name sent as it is would become two commands, the
    // second deleting a.htm. The test therefore checks the warning and also that a.htm is still
    // there.
    publisher.MakeFolder(QStringLiteral("x\r\nDELE a.htm"));
    EXPECT_EQ(shownTexts(prompter),
              QStringList({warning(server.remote(QStringLiteral("nuova")), FtpPublisher::MakeFolderFailedText),
                           warning(server.remote(QStringLiteral("x\r\nDELE a.htm")),
                                   FtpPublisher::MakeFolderFailedText)}));
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("a.htm"))));
    prompter.clear();

    // The entries are made by hand so that they can name files the server no longer has. After the
    // first rename, a stands for a name that is gone.
    const RemoteEntry a{QStringLiteral("a.htm"), RemoteEntry::FileAttribute, 1};
    publisher.Rename(a, QStringLiteral("rinominato.htm"));
    EXPECT_EQ(readFile(server.local(QStringLiteral("rinominato.htm"))), "a");
    EXPECT_TRUE(entryNames(publisher.entries()).contains("rinominato.htm"));
    publisher.Rename(a, QStringLiteral(".."));
    // The new name is a good one, but its source a.htm no longer exists, so the server has nothing
    // to rename.
    publisher.Rename(a, QStringLiteral("altro.htm"));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::RenameFailedText),
                                                 GetResText(FtpPublisher::RenameFailedText)}));
    prompter.clear();

    const RemoteEntry b{QStringLiteral("b.htm"), RemoteEntry::FileAttribute, 1};
    const RemoteEntry full{QStringLiteral("piena"), RemoteEntry::FolderAttribute, 0};
    const RemoteEntry renamed{QStringLiteral("rinominato.htm"), RemoteEntry::FileAttribute, 1};
    // A Cancel leaves b.htm alone, yet its question counts as shown. That is why the question text
    // is expected twice below.
    prompter.script({Answer::Cancel});
    publisher.Delete({b});
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("b.htm"))));
    prompter.script({Answer::Ok});
    // b.htm is deleted, then piena fails because it still holds x.htm, and the loop ends before
    // renamed. One question covers the whole selection, so this call adds one question and one
    // warning.
    publisher.Delete({b, full, renamed});
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("b.htm"))));
    EXPECT_TRUE(QFile::exists(server.local(QStringLiteral("rinominato.htm")))) << "the first failure ends the loop";
    EXPECT_EQ(shownTexts(prompter),
              QStringList({GetResText(FtpPublisher::DeleteQuestionText), GetResText(FtpPublisher::DeleteQuestionText),
                           warning(server.remote(QStringLiteral("piena")), FtpPublisher::DeleteFailedText)}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    // The browser has to show the state after a deletion that succeeded in part: b.htm is gone,
    // while piena and the file not reached remain.
    EXPECT_EQ(entryNames(publisher.entries()), QStringList({"nuova/", "piena/", "rinominato.htm"}));
}

// ---- the upload -----------------------------------------------------------------------

TEST_F(FtpPublisherTest, StartAsksAccordingToTheFolder)
{
    server.makeFolder(QStringLiteral("vuota"));
    server.put(QStringLiteral("piena/a.htm"), "a");
    // The casts give both pairs the same type, which the braced list needs to have one element
    // type.
    for (const auto &[folder, text] : {std::pair{QStringLiteral("vuota"), int(FtpPublisher::UploadQuestionText)},
                                       std::pair{QStringLiteral("piena"), int(FtpPublisher::FolderNotEmptyText)}}) {
        showFolder(server.remote(folder));
        // Two answers for two calls: a Cancel is not remembered, so the second call asks the same
        // question again.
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
    qint64 count = 0;
    // Counted from the local folder, apart from the upload, and then held against the bar's
    // maximum, the number of its steps and its last value.
    CountFiles(local.path(), count);

    ViewRecorder recorder;
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    EXPECT_TRUE(prompter.shown().isEmpty()) << shownTexts(prompter).join('\n').toStdString();

    std::map<QString, QByteArray> expected = fileTree(local.path());
    // This file was on the server beforehand and has to survive, so it joins the expected tree. An
    // upload that emptied the folder first would fail the comparison.
    expected[QStringLiteral("images/vecchia.jpg")] = "resta";
    EXPECT_EQ(fileTree(server.local(QStringLiteral("sito"))), expected);
    // Keeps the comparison from passing on a nearly empty site: with 12 pages, more than 24 files
    // have to be there.
    EXPECT_GT(expected.size(), std::size_t(Pages * 2));
    EXPECT_TRUE(expected.count(QStringLiteral("images/galleria/img5.jpg")));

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
    // With no file to count, the maximum is 1 and not 0. No file starts either, so no value is
    // reported.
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
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to look at the state before it touches the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each file holds its own name, so content that ended up under another name, or was not
        // replaced, is noticed.
        for (const char *name : {"a.htm", "b.htm", "c.htm", "sub/d.htm"})
            local.write(QString::fromLatin1(name), QByteArray("nuovo ") + name);
        server.put(QStringLiteral("b.htm"), "vecchio");
        // Without write permission the server can list b.htm but not open it for the upload, so
        // one file of the four fails.
        QFile::setPermissions(server.local(QStringLiteral("b.htm")),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        showFolder(server.remoteRoot());
    }

    // An upload failure names the local path, whereas the browser's warnings name the remote one.
    QString failure() const
    {
        return warning(local.file(QStringLiteral("b.htm")), FtpUpload::ExportFileFailedText);
    }

    ViewRecorder recorder;
};

TEST_F(FtpUploadFailureTest, RetrySendsTheFileAgain)
{
    // Runs while the question is open, so write permission returns between the failed attempt and
    // the retry. Otherwise the retry would fail too and need a second answer.
    prompter.beforeAnswer = [this](const Prompter::Message &) {
        QFile::setPermissions(server.local(QStringLiteral("b.htm")), QFile::ReadOwner | QFile::WriteOwner
                                  | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    };
    prompter.script({Answer::Retry});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    ASSERT_EQ(shownTexts(prompter), QStringList({failure()}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::AbortRetryIgnore);
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Question);
    EXPECT_EQ(readFile(server.local(QStringLiteral("b.htm"))), "nuovo b.htm");
    EXPECT_EQ(readFile(server.local(QStringLiteral("sub/d.htm"))), "nuovo sub/d.htm");
}

TEST_F(FtpUploadFailureTest, IgnoreGoesOnWithTheNextFile)
{
    prompter.script({Answer::Ignore});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Completed);
    EXPECT_EQ(shownTexts(prompter), QStringList({failure()}));
    EXPECT_EQ(readFile(server.local(QStringLiteral("b.htm"))), "vecchio");
    EXPECT_EQ(readFile(server.local(QStringLiteral("c.htm"))), "nuovo c.htm");
    EXPECT_EQ(readFile(server.local(QStringLiteral("sub/d.htm"))), "nuovo sub/d.htm");
    // The ignored b.htm still counts as a step, so four files give 1 to 4 and the bar reaches its
    // end.
    EXPECT_EQ(recorder.values, QList<qint64>({1, 2, 3, 4}));
}

TEST_F(FtpUploadFailureTest, AbortStopsTheWholeUpload)
{
    prompter.script({Answer::Abort});
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Interrupted);
    EXPECT_EQ(shownTexts(prompter), QStringList({failure(), GetResText(FtpPublisher::UploadInterruptedText)}));
    // Sent before the failure and left in place: an abort does not take back files that are
    // complete.
    EXPECT_EQ(readFile(server.local(QStringLiteral("a.htm"))), "nuovo a.htm");
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("c.htm"))));
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("sub")))) << "no folder is created after an abort";
}

TEST_F(FtpPublisherTest, EscDuringTheUploadStopsItAndLeavesNoPartialFile)
{
    // The reports come in steps of 1 KB, so the second one falls well inside this 100 KB file. Its
    // name sorts before b.htm and sub, which still have to go out when the stop comes.
    local.write(QStringLiteral("a_grande.bin"), QByteArray(100 * 1024, 'x'));
    local.write(QStringLiteral("b.htm"), "b");
    local.write(QStringLiteral("sub/c.htm"), "c");
    showFolder(server.remoteRoot());
    ViewRecorder recorder;
    int loginsDuringUpload = -1;
    recorder.onSize = [&] {
        // Called on each report but meant to act once, at the second, so that the stop question is
        // not asked twice.
        if (recorder.sizes.size() != 2)
            return;
        EXPECT_TRUE(publisher.isUploading());
        loginsDuringUpload = server.logins();
        // A command let through here would show as another login or as the folder durante on the
        // server; both are checked.
        publisher.Refresh();
        publisher.MakeFolder(QStringLiteral("durante"));
        EXPECT_EQ(server.logins(), loginsDuringUpload) << "the browser's commands are locked";
        prompter.script({Answer::Ok});
        publisher.ConfirmAbort();
    };
    EXPECT_EQ(publisher.UploadSite(local.path(), recorder.view()), FtpPublisher::UploadResult::Interrupted);
    // Two reports and no third: the stop takes effect before another block is reported.
    EXPECT_EQ(recorder.sizes, QStringList({"1/100 KB", "2/100 KB"}));
    EXPECT_EQ(shownTexts(prompter), QStringList({GetResText(FtpPublisher::StopUploadText),
                                                 GetResText(FtpPublisher::UploadInterruptedText)}));
    EXPECT_FALSE(publisher.isUploading());
    EXPECT_TRUE(fileTree(server.localRoot()).empty()) << "the file under way is deleted, no other is sent";
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("sub"))));
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("durante"))));
    EXPECT_TRUE(publisher.entries().empty()) << "the browser lists the folder again";
}

TEST_F(FtpPublisherTest, SizesAreWholeKilobytesInItalianGroups)
{
    // Bytes are divided by 1024 and the rest is dropped: 1023 gives 0, and 5000 gives 4, not 5.
    // Large numbers get a dot between groups of three digits.
    EXPECT_EQ(TransferSizeText(1023, 1023), "0/0 KB");
    EXPECT_EQ(TransferSizeText(2048, 5000), "2/4 KB");
    EXPECT_EQ(TransferSizeText(1024LL * 1234567, 1024LL * 1234567), "1.234.567/1.234.567 KB");
}

TEST_F(FtpPublisherTest, ThePasswordNeverReachesTheLogOrTheStatus)
{
    // An upload and a refused login run first, so that the log, the statuses and the messages have
    // something to hold when they are searched.
    local.write(QStringLiteral("a.htm"), "a");
    showFolder(server.remoteRoot());
    ViewRecorder recorder;
    static_cast<void>(publisher.UploadSite(local.path(), recorder.view()));
    FtpPublisher::Account wrong = account();
    // The wrong password contains the right one, so one search finds a trace of either.
    wrong.password += QStringLiteral("x");
    EXPECT_FALSE(publisher.StoreAccount(wrong, site));
    EXPECT_FALSE(ErrorLogText().contains(FtpServer::password()));
    for (const QString &status : statuses)
        EXPECT_FALSE(status.contains(FtpServer::password())) << status.toStdString();
    for (const QString &text : shownTexts(prompter))
        EXPECT_FALSE(text.contains(FtpServer::password()));
}

} // namespace
