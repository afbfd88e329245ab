/*
 * Exercises the FTP client from login to goodbye: consent to plain FTP, listings, uploads, folder
 * commands, TLS certificates, timeouts and aborts. The first tests run against a real vsftpd
 * through a RecordingClient, which writes down the client's events, and compare those events with
 * what is on the server's disk. The TLS tests add a TrustKeeper, which answers certificate
 * questions and remembers what was trusted. The last ones use a server that stalls or drops the
 * connection at a chosen point, with a table of faults run under two lengths of limits and again
 * with an abort. A client has to log in before its other calls can succeed.
 */
#include "FtpClient.h"

#include "CertificateCheck.h"
#include "CurlWorker.h"
#include "FileBytes.h"
#include "FtpServer.h"
#include "FtpTestDoubles.h"
#include "HttpProxy.h"
#include "MisbehavingFtpServer.h"
#include "QStringPrinter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Progress = std::pair<qint64, qint64>;

// A client whose events are written down as "status|info".
class RecordingClient
{
public:
    // Allows a plain login by default, because the server of most plain tests offers no TLS and
    // would otherwise be refused.
    explicit RecordingClient(FtpClient::Security security = plainAllowed())
        : client(std::move(security))
    {
        // Both handlers write through this, so the object has to stay where it was made for as
        // long as its client can raise events.
        client.setStatusChangedHandler([this](const QString &status, const QString &info) {
            events.append(status + QLatin1Char('|') + info);
        });
        client.setProgressChangedHandler([this](qint64 bytes, qint64 total) { progress.emplace_back(bytes, total); });
    }

    // Static because it is the constructor's default argument, which is evaluated before there is
    // an object.
    static FtpClient::Security plainAllowed()
    {
        FtpClient::Security security;
        security.plainLoginConsent = [] { return true; };
        return security;
    }

    bool connect(const FtpServer &server, const QString &password = FtpServer::password(),
                 FtpClient::TransferMode mode = FtpClient::TransferMode::Passive)
    {
        // The empty string is the proxy's name: the connection goes straight to the server.
        return client.CreateConnection(server.address(), FtpServer::user(), password, QString(), mode);
    }

    void clear()
    {
        events.clear();
        progress.clear();
    }

    FtpClient client;
    QStringList events;
    std::vector<Progress> progress;
};

// Sorted by name, so that the tests do not depend on the order in which the server lists a folder.
QStringList names(const std::vector<RemoteEntry> &entries)
{
    QStringList found;
    for (const RemoteEntry &entry : entries)
        found.append(entry.name);
    found.sort();
    return found;
}

// Fills byte i with 7 * i plus 1 for each 251 bytes passed, cut to 8 bits: index 37 gives 259 -
// 256 = 3, and index 251 gives 1758, which leaves 222. The second term breaks the repetition every
// 256 bytes, so a block that is lost, doubled or moved changes the result.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class FtpClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without vsftpd the test is skipped, but a vsftpd that is installed and does not start
        // makes it fail.
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
    }

    FtpServer server;
    TestFolder local;
};

// ---- logging in ---------------------------------------------------------------

TEST_F(FtpClientTest, LoginRaisesStartedThenConnected)
{
    int consents = 0;
    FtpClient::Security security;
    // Counts the question and answers yes in one expression, since the count is above 0 once it
    // has been raised.
    security.plainLoginConsent = [&consents] { return ++consents > 0; };
    RecordingClient session(security);
    EXPECT_TRUE(session.connect(server));
    EXPECT_EQ(session.events, QStringList({"Operation Started|", "Connected|"}));
    EXPECT_EQ(consents, 1) << "a server without TLS gets the password only after consent";
}

TEST_F(FtpClientTest, RefusedLoginRaisesReadyThenConnectionFailedWithTheServersResponse)
{
    RecordingClient session;
    EXPECT_FALSE(session.connect(server, QStringLiteral("sbagliata")));
    // Asserted and not just expected, because the lines below reach for the third event.
    ASSERT_EQ(session.events.size(), 3);
    EXPECT_EQ(session.events.at(0), "Operation Started|");
    // Ready comes before the failure, so the last status a user sees is the one with the reason.
    EXPECT_EQ(session.events.at(1), "Ready|");
    EXPECT_EQ(session.events.at(2), "Connection Failed|530 Login incorrect.");
    EXPECT_FALSE(session.client.isConnected());
}

TEST_F(FtpClientTest, UnreachableServerFailsWithCurlsReason)
{
    // Listening on port 0 takes a free port from the system, and closing gives it back. What
    // remains is a port on which nobody is expected to answer.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    RecordingClient session;
    EXPECT_FALSE(session.client.CreateConnection(QStringLiteral("127.0.0.1:%1").arg(port), FtpServer::user(),
                                                 FtpServer::password(), QString(), FtpClient::TransferMode::Passive));
    ASSERT_EQ(session.events.size(), 3);
    EXPECT_EQ(session.events.at(1), "Ready|");
    EXPECT_TRUE(session.events.at(2).startsWith("Connection Failed|"));
    // The reason is in libcurl's words, so the test asks for some text after the bar and not for a
    // certain wording.
    EXPECT_GT(session.events.at(2).size(), QStringLiteral("Connection Failed|").size());
}

TEST_F(FtpClientTest, AddressesOfOtherProtocolsOrWithMoreThanAServerAreRefused)
{
    const QString port = QString::number(server.port());
    // Each address is more than a server, or less: another scheme, a user with a password, a
    // folder, a line break with a command behind it, and an empty one.
    for (const QString &address :
         {QStringLiteral("http://127.0.0.1:") + port, QStringLiteral("ftp://anonymous:x@127.0.0.1:") + port,
          QStringLiteral("ftp://127.0.0.1:") + port + QStringLiteral("/www"), QStringLiteral("file:///etc"),
          QStringLiteral("127.0.0.1:") + port + QStringLiteral("\r\nDELE x"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        RecordingClient session;
        EXPECT_FALSE(session.client.CreateConnection(address, FtpServer::user(), FtpServer::password(), QString(),
                                                     FtpClient::TransferMode::Passive));
        // There is no Ready between the two events, unlike after a login that fails on the
        // network: the address is refused before a connection is tried.
        EXPECT_EQ(session.events,
                  QStringList({"Operation Started|", "Connection Failed|The server address is not valid."}));
    }
    // An ftp scheme and a bare closing slash add nothing to the server's name, so this form is
    // accepted.
    RecordingClient withScheme;
    EXPECT_TRUE(withScheme.client.CreateConnection(QStringLiteral("ftp://127.0.0.1:") + port + QLatin1Char('/'),
                                                   FtpServer::user(), FtpServer::password(), QString(),
                                                   FtpClient::TransferMode::Passive));
}

TEST_F(FtpClientTest, AProxyNameIsUsed)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    RecordingClient session;
    // The server itself can be reached, so a client that ignored the proxy would log in and the
    // test would fail.
    EXPECT_FALSE(session.client.CreateConnection(server.address(), FtpServer::user(), FtpServer::password(), proxy,
                                                 FtpClient::TransferMode::Passive))
        << "the login went through the proxy, which is not there";
}

TEST_F(FtpClientTest, WithoutConsentOrWhenTlsIsRequiredAPlainServerNeverGetsThePassword)
{
    // Shared by both cases: refusing is asked once and says no, required does not ask, and so the
    // sum is 1.
    int consents = 0;
    FtpClient::Security refusing;
    refusing.plainLoginConsent = [&consents] {
        ++consents;
        return false;
    };
    FtpClient::Security required;
    required.tls = FtpClient::Tls::Required;
    // Would say yes if it were asked, so the failure has to come from the Required setting and not
    // from a refusal.
    required.plainLoginConsent = [&consents] { return ++consents > 0; };
    for (const FtpClient::Security &security : {refusing, required}) {
        RecordingClient session(security);
        EXPECT_FALSE(session.connect(server));
        EXPECT_EQ(session.events.last(),
                  "Connection Failed|The server does not offer an encrypted (TLS) connection.");
    }
    EXPECT_EQ(consents, 1) << "a required TLS asks nobody";
    EXPECT_EQ(server.logins(), 0);
}

// ---- listing -------------------------------------------------------------------

TEST_F(FtpClientTest, EmptyFolderListsNothing)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    // Drops the events of the login, so that the comparison sees those of the listing alone.
    session.clear();
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    // An empty folder gives a list without entries, a failed listing gives no list at all. Callers
    // rely on the difference, so both are checked.
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
    // The odd spelling belongs to the status text and has to match letter for letter.
    EXPECT_EQ(session.events, QStringList({"Operation Suceeded|"}));
}

TEST_F(FtpClientTest, FilledFolderListsItsFoldersAndFilesWithSizes)
{
    server.put(QStringLiteral("index.htm"), "12345");
    // Spaces and letters outside ASCII have to come back unchanged, as these names are used again
    // in later commands.
    server.put(QStringLiteral("con spazi.txt"), "ab");
    server.put(QStringLiteral("perché.htm"), "x");
    server.makeFolder(QStringLiteral("images"));
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), QStringList({"con spazi.txt", "images", "index.htm", "perché.htm"}));
    for (const RemoteEntry &entry : *entries) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(entry.isFolder(), entry.name == "images");
        if (entry.name == "index.htm") {
            EXPECT_EQ(entry.size, 5);
        }
    }
}

TEST_F(FtpClientTest, MissingFolderFailsToList)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    session.clear();
    EXPECT_FALSE(session.client.EnumFiles(server.remote(QStringLiteral("manca"))).has_value());
    // A listing raises no Operation Started, so the failure is its single event.
    EXPECT_EQ(session.events, QStringList({"Operation Failed|Error while enumerating the remote files."}));
}

TEST_F(FtpClientTest, ListingRefusesNamesWithALineBreak)
{
    server.put(QStringLiteral("ok.htm"), "x");
    // One name has the carriage return in the middle, the next one at its end. Such entries are
    // left out and the others still arrive: a command built from such a name would carry a line
    // break.
    server.put(QStringLiteral("a\rDELE ok.htm"), "x");
    server.put(QStringLiteral("fine\r"), "x");
    server.put(QStringLiteral("z.htm"), "x");
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), QStringList({"ok.htm", "z.htm"}));
}

// ---- uploads -------------------------------------------------------------------

TEST_F(FtpClientTest, UploadsAreByteExactAndReportTheirEnd)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    // An empty file, exactly 1 KB, 2 KB and one byte, and 3 MB and 7 bytes: sizes that end on a
    // round number of bytes and sizes that do not.
    for (const qsizetype size : {qsizetype(0), qsizetype(1024), qsizetype(2049), qsizetype(3 * 1024 * 1024 + 7)}) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("f%1.bin").arg(size);
        const QByteArray bytes = pattern(size);
        const QString source = local.write(name, bytes);
        session.clear();
        EXPECT_TRUE(session.client.UploadFile(source, server.remote(name)));
        EXPECT_EQ(readFile(server.local(name)), bytes);
        // Holds for the empty file too, which reports once with 0 of 0, so a progress display sees
        // an end in each case.
        ASSERT_FALSE(session.progress.empty());
        EXPECT_EQ(session.progress.back(), Progress(size, size)) << "the end is always reported";
        for (std::size_t i = 1; i < session.progress.size(); ++i)
            EXPECT_LT(session.progress[i - 1].first, session.progress[i].first) << "each report moves on";
        if (size <= 2049) {
            EXPECT_EQ(session.progress.size(), 1u) << "a small file goes out in one block";
        }
        EXPECT_EQ(session.events, QStringList({"Operation Started|" + source, "Operation Suceeded|"}));
    }
    EXPECT_EQ(server.logins(), 1) << "one connection serves the whole session";
}

TEST_F(FtpClientTest, ReplacingAFileLeavesTheNewBytes)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    // The old content is 5000 bytes long and the new one 5, so a remainder of the old file would
    // show.
    server.put(QStringLiteral("index.htm"), pattern(5000));
    const QString source = local.write(QStringLiteral("index.htm"), "nuovo");
    EXPECT_TRUE(session.client.UploadFile(source, server.remote(QStringLiteral("index.htm"))));
    EXPECT_EQ(readFile(server.local(QStringLiteral("index.htm"))), "nuovo");
}

TEST_F(FtpClientTest, AbortWhileAFileGoesOutLeavesNoPartialFile)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const QString source = local.write(QStringLiteral("grande.bin"), pattern(3000));
    // Set once the file is under way, as Esc from the window would.
    session.client.setStatusChangedHandler([&session](const QString &status, const QString &info) {
        // This handler takes the place of the recording one, so it has to keep the list of events
        // as well.
        session.events.append(status + QLatin1Char('|') + info);
        if (status == FtpClient::StatusText(FtpClient::OperationStarted))
            session.client.setAbort(true);
    });
    session.clear();
    EXPECT_FALSE(session.client.UploadFile(source, server.remote(QStringLiteral("grande.bin"))));
    EXPECT_EQ(session.events.last(), "Operation Failed|The upload was interrupted.");
    EXPECT_TRUE(session.client.Abort()) << "Abort stays set until the next upload";
    // The deletion can still be under way when UploadFile returns, hence a wait and not a single
    // look.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(server.local(QStringLiteral("grande.bin"))); }, FtpServer::SettleMs))
        << "the file under way is deleted";

    // The same file again: it goes out once the deletion has ended, never before.
    session.client.setStatusChangedHandler({});
    // With the aborting handler gone nothing sets the flag again, and the new upload clears the
    // one left by the last.
    EXPECT_TRUE(session.client.UploadFile(source, server.remote(QStringLiteral("grande.bin"))));
    EXPECT_FALSE(session.client.Abort());
    EXPECT_EQ(readFile(server.local(QStringLiteral("grande.bin"))), pattern(3000));
}

TEST_F(FtpClientTest, UploadIntoAFolderThatIsNotThereFailsToCreateTheFile)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const QString source = local.write(QStringLiteral("a.htm"), "x");
    session.clear();
    EXPECT_FALSE(session.client.UploadFile(source, server.remote(QStringLiteral("manca/a.htm"))));
    // The text speaks of creating and not of writing: the server refused the file before data
    // moved, which is also why no progress was reported.
    EXPECT_EQ(session.events.last(), "Operation Failed|Unable to create the remote file.");
    EXPECT_TRUE(session.progress.empty());
}

TEST_F(FtpClientTest, OnlyRegularLocalFilesAreSent)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const QString target = local.write(QStringLiteral("vero.htm"), "x");
    // The link leads to a good regular file, so a refusal can come from the link itself and not
    // from what it points to.
    ASSERT_TRUE(QFile::link(target, local.file(QStringLiteral("collegamento.htm"))));
    // A symbolic link, a name that does not exist and a folder; all three have to end with the
    // same text.
    for (const QString &source : {local.file(QStringLiteral("collegamento.htm")), local.file(QStringLiteral("manca")),
                                  local.path()}) {
        SCOPED_TRACE(source.toStdString());
        session.clear();
        EXPECT_FALSE(session.client.UploadFile(source, server.remote(QStringLiteral("copia.htm"))));
        EXPECT_EQ(session.events.last(), "Operation Failed|Unable to read the local file.");
    }
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("copia.htm"))));
}

TEST_F(FtpClientTest, ActiveModeTransfersToo)
{
    server.put(QStringLiteral("c.htm"), "x");
    RecordingClient session;
    // In active mode the server opens the data connection back to the client. Both directions are
    // tried, an upload and a listing, since each needs a data connection of its own.
    ASSERT_TRUE(session.connect(server, FtpServer::password(), FtpClient::TransferMode::Active));
    const QString source = local.write(QStringLiteral("a.bin"), pattern(2049));
    EXPECT_TRUE(session.client.UploadFile(source, server.remote(QStringLiteral("a.bin"))));
    EXPECT_EQ(readFile(server.local(QStringLiteral("a.bin"))), pattern(2049));
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), QStringList({"a.bin", "c.htm"}));
}

// ---- folders and files ------------------------------------------------------------

TEST_F(FtpClientTest, MakingAFolderThatExistsFailsWithItsText)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    session.clear();
    EXPECT_TRUE(session.client.CreateDirectory(server.remote(QStringLiteral("nuova"))));
    EXPECT_TRUE(QFileInfo(server.local(QStringLiteral("nuova"))).isDir());
    // After a listing elsewhere libcurl goes back to the login folder on its
    // own (CWD), whose "250" is not the folder's.
    ASSERT_TRUE(session.client.EnumFiles(server.remote(QStringLiteral("nuova"))).has_value());
    session.clear();
    EXPECT_FALSE(session.client.CreateDirectory(server.remote(QStringLiteral("nuova"))));
    EXPECT_EQ(session.events, QStringList({"Operation Started|", "Operation Failed|Error while creating the new directory."}));
    // The cause stays readable after the call. A reply that starts with 550 shows that it belongs
    // to the refused command and is not the 250 of the change of folder before it.
    EXPECT_EQ(session.client.lastFailure().reason, FtpFailure::Reason::Refused);
    EXPECT_TRUE(session.client.lastFailure().reply.startsWith("550")) << session.client.lastFailure().reply.toStdString();
}

TEST_F(FtpClientTest, RenameAndDeleteFilesAndFolders)
{
    server.put(QStringLiteral("vecchio.htm"), "abc");
    server.put(QStringLiteral("piena/dentro.htm"), "x");
    server.makeFolder(QStringLiteral("vuota"));
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));

    EXPECT_TRUE(session.client.RenameFile(server.remote(QStringLiteral("vecchio.htm")),
                                          server.remote(QStringLiteral("nuovo.htm"))));
    EXPECT_EQ(readFile(server.local(QStringLiteral("nuovo.htm"))), "abc");
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("vecchio.htm"))));
    session.clear();
    // The source does not exist, so the server refuses, and the failure text is the one for
    // renaming.
    EXPECT_FALSE(session.client.RenameFile(server.remote(QStringLiteral("manca.htm")),
                                           server.remote(QStringLiteral("altro.htm"))));
    EXPECT_EQ(session.events.last(), "Operation Failed|Error while renaming the file.");

    EXPECT_TRUE(session.client.DeleteFile(server.remote(QStringLiteral("nuovo.htm"))));
    EXPECT_FALSE(QFile::exists(server.local(QStringLiteral("nuovo.htm"))));
    // The same path a second time: the file is gone by now, and deleting what is not there counts
    // as a failure.
    EXPECT_FALSE(session.client.DeleteFile(server.remote(QStringLiteral("nuovo.htm"))));
    EXPECT_EQ(session.events.last(), "Operation Failed|Error while deleting the file.");

    EXPECT_TRUE(session.client.RemoveDirectory(server.remote(QStringLiteral("vuota"))));
    EXPECT_FALSE(QFileInfo::exists(server.local(QStringLiteral("vuota"))));
    // The folder still holds a file. RemoveDirectory does not empty it first, so the server
    // refuses and the file stays.
    EXPECT_FALSE(session.client.RemoveDirectory(server.remote(QStringLiteral("piena"))));
    EXPECT_EQ(session.events.last(), "Operation Failed|Error while deleteing the directory.");
    EXPECT_TRUE(QFileInfo::exists(server.local(QStringLiteral("piena/dentro.htm"))));
}

TEST_F(FtpClientTest, NamesThatCouldInjectCommandsOrClimbNeverReachTheServer)
{
    server.put(QStringLiteral("tenere.htm"), "x");
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const QString source = local.write(QStringLiteral("a.htm"), "x");
    const QString injected = server.remote(QStringLiteral("a\r\nDELE tenere.htm"));
    // Line breaks would end a command early and start another, dot segments would lead to a folder
    // other than the one written, and a NUL would cut the path short in C code. Each path goes
    // through five calls, so no single one can let it pass unnoticed.
    for (const QString &path : {injected, server.remote(QStringLiteral("a\nb")), server.remote(QStringLiteral("a\rb")),
                                server.remote(QStringLiteral("..")) + QStringLiteral("/www2"),
                                server.remote(QStringLiteral("./x")), server.remote(QStringLiteral("a")) + QChar(0)}) {
        SCOPED_TRACE(path.toStdString());
        session.clear();
        EXPECT_FALSE(session.client.CreateDirectory(path));
        EXPECT_FALSE(session.client.DeleteFile(path));
        // The source is a good path to a file that exists, so the target alone is the reason for
        // the refusal.
        EXPECT_FALSE(session.client.RenameFile(server.remote(QStringLiteral("tenere.htm")), path));
        EXPECT_FALSE(session.client.UploadFile(source, path));
        EXPECT_FALSE(session.client.EnumFiles(path).has_value());
    }
    // The listing shows whether a command got through after all: tenere.htm would be gone or
    // renamed, or another name would stand beside it.
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), QStringList({"tenere.htm"}));
}

TEST_F(FtpClientTest, CurrentFolderFollowsSetNewDirectoryAndRelativePathsStartThere)
{
    server.makeFolder(QStringLiteral("sotto"));
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    const QString login = session.client.GetCurrentDirectory();
    // The test's folder lies below the login folder. The slash makes the comparison stop at a
    // whole name, so that /srv/ab is not taken for the parent of /srv/abc.
    EXPECT_TRUE(server.remoteRoot().startsWith(login + QLatin1Char('/'))) << login.toStdString();

    EXPECT_TRUE(session.client.SetNewDirectory(server.remote(QStringLiteral("sotto"))));
    session.clear();
    EXPECT_EQ(session.client.GetCurrentDirectory(), server.remote(QStringLiteral("sotto")));
    EXPECT_EQ(session.events, QStringList({"Operation Suceeded|"}));
    const QString source = local.write(QStringLiteral("a.htm"), "relativo");
    // The remote path has no leading slash, so it is resolved against the folder set above and the
    // file lands in sotto.
    EXPECT_TRUE(session.client.UploadFile(source, QStringLiteral("a.htm")));
    EXPECT_EQ(readFile(server.local(QStringLiteral("sotto/a.htm"))), "relativo");

    session.clear();
    EXPECT_FALSE(session.client.SetNewDirectory(server.remote(QStringLiteral("manca"))));
    EXPECT_EQ(session.events.last(), "Operation Failed|Error while moving to the new directory");
    // A change that fails leaves the current folder as it was, so relative paths keep their
    // meaning.
    EXPECT_EQ(session.client.GetCurrentDirectory(), server.remote(QStringLiteral("sotto")));
}

TEST_F(FtpClientTest, AfterDisconnectCallsFailAndTheCurrentFolderIsEmpty)
{
    RecordingClient session;
    ASSERT_TRUE(session.connect(server));
    session.clear();
    session.client.Disconnect();
    EXPECT_EQ(session.events, QStringList({"Ready|"}));
    session.clear();
    // An empty string and not the root, together with an event, so a caller can tell that there is
    // no connection.
    EXPECT_EQ(session.client.GetCurrentDirectory(), QString());
    EXPECT_EQ(session.events, QStringList({"Operation Failed|Unable to retrieve the current directory."}));
    EXPECT_FALSE(session.client.EnumFiles(server.remoteRoot()).has_value());
    EXPECT_FALSE(session.client.CreateDirectory(server.remote(QStringLiteral("x"))));
}

TEST_F(FtpClientTest, ThePasswordIsNeitherTrimmedNorShownNorLogged)
{
    RecordingClient session;
    // With a space before or after, this is another password. A client that trimmed it would log
    // in, and the expectation would fail. Both variants hold the real password, so the search
    // below covers them too.
    EXPECT_FALSE(session.connect(server, QLatin1Char(' ') + FtpServer::password()));
    EXPECT_FALSE(session.connect(server, FtpServer::password() + QLatin1Char(' ')));
    EXPECT_TRUE(session.connect(server));
    // A failure after the login adds further events, and these are searched for the password as
    // well.
    EXPECT_FALSE(session.client.EnumFiles(server.remote(QStringLiteral("manca"))).has_value());
    for (const QString &event : session.events)
        EXPECT_FALSE(event.contains(FtpServer::password())) << event.toStdString();
    EXPECT_FALSE(ErrorLogText().contains(FtpServer::password()));
}

// ---- TLS -------------------------------------------------------------------------

class FtpsClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!FtpServer::present())
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(server.address().isEmpty()) << "vsftpd did not start: " << server.log().toStdString();
    }

    // The server refuses a data connection that does not resume the control
    // connection's TLS session ("522").  Files and listings in turn on one
    // session, as a publish sends them: every data connection must resume it,
    // whichever TLS session tickets came before.
    void sendFilesAndListingsInTurn(const FtpServer &server, const QString &address, const QString &proxy = {})
    {
        FtpClient::Security security;
        // The server's own certificate serves as the authority, so it is verified without asking
        // the user.
        security.certificateAuthorities = server.certificate();
        RecordingClient session(security);
        ASSERT_TRUE(session.client.CreateConnection(address, FtpServer::user(), FtpServer::password(), proxy,
                                                    FtpClient::TransferMode::Passive))
            << session.events.join(QLatin1Char('\n')).toStdString();
        QStringList sent;
        for (int file = 1; file <= Files; ++file) {
            SCOPED_TRACE(file);
            const QString name = QStringLiteral("pagina%1.htm").arg(file);
            // The sizes run from 3001 to 3020 bytes, so a file stored under another's name, or cut
            // short, differs from what is read back below.
            const QString source = local.write(name, pattern(3000 + file));
            session.clear();
            EXPECT_TRUE(session.client.UploadFile(source, server.remote(name)))
                << session.events.join(QLatin1Char('\n')).toStdString();
            sent.append(name);
            // With 20 files this lists the folder after files 5, 10, 15 and 20, so listings come
            // between uploads on the same session.
            if (file % 5 == 0) {
                const auto entries = session.client.EnumFiles(server.remoteRoot());
                ASSERT_TRUE(entries.has_value()) << session.events.join(QLatin1Char('\n')).toStdString();
                QStringList expected = sent;
                // Sorted as text, where pagina10.htm comes before pagina2.htm, because names()
                // sorts what the server sent in the same way.
                expected.sort();
                EXPECT_EQ(names(*entries), expected) << "the listing arrived";
            }
        }
        // Read back once the whole run is over and apart from the client's own reports, which may
        // say that a file went out although the server kept less of it.
        for (int file = 1; file <= Files; ++file)
            EXPECT_EQ(readFile(server.local(QStringLiteral("pagina%1.htm").arg(file))), pattern(3000 + file));
    }

    // The number of proxy tunnels expected is worked out from this as well, so a change here
    // carries through.
    static constexpr int Files = 20;
    FtpServer server{FtpServer::Security::Tls};
    TestFolder local;
};

TEST_F(FtpsClientTest, TrustedCertificateCarriesTheSessionOverTls)
{
    FtpClient::Security security;
    security.certificateAuthorities = server.certificate();
    // A question here would mean that the client took the server for one without TLS, so being
    // asked already fails the test.
    security.plainLoginConsent = [] {
        ADD_FAILURE() << "the server offers TLS";
        return true;
    };
    RecordingClient session(security);
    ASSERT_TRUE(session.connect(server)) << session.events.join(QLatin1Char('\n')).toStdString();
    // Large files one after the other on one session: each data connection
    // closes without losing what the server has not read yet.
    for (const qsizetype size : {qsizetype(2049), qsizetype(2500001), qsizetype(2500002), qsizetype(2500003),
                                 qsizetype(2500004)}) {
        SCOPED_TRACE(size);
        const QString source = local.write(QStringLiteral("a.bin"), pattern(size));
        EXPECT_TRUE(session.client.UploadFile(source, server.remote(QStringLiteral("a.bin"))))
            << session.events.join(QLatin1Char('\n')).toStdString();
        // Each size overwrites the same file, so a transfer that lost its end is caught before the
        // next one covers it.
        EXPECT_EQ(readFile(server.local(QStringLiteral("a.bin"))), pattern(size));
    }
    const auto entries = session.client.EnumFiles(server.remoteRoot());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), QStringList({"a.bin"}));
}

TEST_F(FtpsClientTest, EveryDataConnectionResumesTheControlConnectionsTlsSession)
{
    sendFilesAndListingsInTurn(server, server.address());
}

TEST_F(FtpsClientTest, EveryDataConnectionThroughAnHttpProxyResumesTheControlConnectionsTlsSession)
{
    // Each connection reaches the server through a tunnel of its own, which
    // libcurl asks the proxy for before the connection's TLS handshake.
    if (!HttpProxy::present())
        GTEST_SKIP() << "tinyproxy is not installed";
    // A second server that speaks TLS from the first byte, beside the fixture's, which starts in
    // plain text and changes over when asked.
    FtpServer implicit(FtpServer::Security::ImplicitTls);
    ASSERT_FALSE(implicit.address().isEmpty()) << "vsftpd did not start: " << implicit.log().toStdString();
    const struct
    {
        const char *name;
        // A reference, so both servers have to outlive the table.
        const FtpServer &server;
        QString address;
    } cases[] = {
        {"TLS asked for by AUTH", server, server.address()},
        {"TLS from the first byte", implicit, QStringLiteral("ftps://") + implicit.address()},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // A new proxy for each case, so that its count holds the connections of that case alone.
        HttpProxy proxy;
        ASSERT_FALSE(proxy.address().isEmpty()) << "tinyproxy did not start: " << proxy.log().toStdString();
        sendFilesAndListingsInTurn(test.server, test.address, proxy.address());
        // One control connection, 20 uploads and 20 / 5 = 4 listings make at least 25 tunnels.
        EXPECT_GE(proxy.tunnels(), 1 + Files + Files / 5) << "every connection went through the proxy";
    }
}

// The user's side of the certificate question: the answers in turn, the
// certificates asked about, and what is trusted, kept by server.
struct TrustKeeper
{
    // Keyed by the server as the client names it, for example localhost with its port. The same
    // server reached under another name is therefore another entry.
    std::map<QString, QByteArray> trusted;
    // Taken from the front. When none is left the answer is no, so a question the test did not
    // plan for is refused and still appears in asked.
    QList<bool> answers;
    std::vector<FtpCertificate> asked;
    QString authorities;

    // The functions hold this, so the keeper has to outlive the clients made from it. Because they
    // share its state, a second client knows what the first was told to trust.
    FtpClient::Security security()
    {
        FtpClient::Security security;
        security.certificateAuthorities = authorities;
        security.plainLoginConsent = [] {
            ADD_FAILURE() << "a failed certificate check must not lead to plain FTP";
            return true;
        };
        security.trustedCertificate = [this](const QString &server) {
            const auto it = trusted.find(server);
            // Empty bytes mean that no certificate has been trusted for this server so far.
            return it == trusted.end() ? QByteArray() : it->second;
        };
        security.certificateConsent = [this](const FtpCertificate &certificate) {
            asked.push_back(certificate);
            const bool yes = !answers.isEmpty() && answers.takeFirst();
            // A yes replaces the fingerprint on record; a no leaves an earlier one in place.
            if (yes)
                trusted[certificate.host] = certificate.fingerprint;
            return yes;
        };
        return security;
    }
};

TEST_F(FtpsClientTest, UntrustedCertificateIsRefusedWithItsReasonAndFingerprint)
{
    TrustKeeper user;
    user.answers = {false};
    RecordingClient session(user.security());
    EXPECT_FALSE(session.connect(server));
    const QByteArray fingerprint = server.certificateFingerprint();
    // The length of a SHA-256 digest. Checked first, because an empty fingerprint on both sides
    // would make the comparisons below meaningless.
    ASSERT_EQ(fingerprint.size(), 32);
    EXPECT_EQ(session.events.last(), "Connection Failed|The server's certificate could not be verified. It is "
                                     "issued by an untrusted authority. SHA-256 fingerprint: "
                                         + FtpCertificate::FingerprintText(fingerprint));
    ASSERT_EQ(user.asked.size(), 1u);
    EXPECT_EQ(user.asked[0].host, server.address());
    EXPECT_EQ(user.asked[0].fingerprint, fingerprint);
    // The address matches and the dates are good, so the issuer is the single problem expected.
    EXPECT_EQ(user.asked[0].problems, FtpCertificate::UntrustedIssuer);
    EXPECT_FALSE(user.asked[0].changed);
    EXPECT_TRUE(user.trusted.empty());
    EXPECT_EQ(server.logins(), 0) << "nothing of the account went out";
}

TEST_F(FtpsClientTest, ATrustedCertificateCarriesItsServerAndASwappedOneIsRefused)
{
    TrustKeeper user;
    user.answers = {true};
    {
        // Lives in a block of its own, so that this connection is gone before the next client
        // starts and nothing but the keeper carries the trust over.
        RecordingClient session(user.security());
        ASSERT_TRUE(session.connect(server)) << session.events.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(user.trusted[server.address()], server.certificateFingerprint());
        // The data connections' handshakes meet the same certificate.
        const QString source = local.write(QStringLiteral("a.bin"), pattern(2049));
        EXPECT_TRUE(session.client.UploadFile(source, server.remote(QStringLiteral("a.bin"))));
        EXPECT_EQ(readFile(server.local(QStringLiteral("a.bin"))), pattern(2049));
        const auto entries = session.client.EnumFiles(server.remoteRoot());
        ASSERT_TRUE(entries.has_value());
        EXPECT_EQ(names(*entries), QStringList({"a.bin"}));
    }
    {
        // No answers are left at this point, so a question would be refused and the login would
        // fail.
        RecordingClient again(user.security());
        EXPECT_TRUE(again.connect(server));
        EXPECT_EQ(user.asked.size(), 1u) << "a trusted certificate is not asked about again";
    }

    const QByteArray first = server.certificateFingerprint();
    // The address stays the same while the certificate changes, so the fingerprint on record no
    // longer fits and the question comes with changed set.
    ASSERT_TRUE(server.renewCertificate()) << server.log().toStdString();
    // Taken before the refused attempt. The earlier clients did log in, so the test compares with
    // this number and not with 0.
    const int logins = server.logins();
    user.answers = {false};
    RecordingClient swapped(user.security());
    EXPECT_FALSE(swapped.connect(server));
    ASSERT_EQ(user.asked.size(), 2u);
    EXPECT_TRUE(user.asked[1].changed);
    EXPECT_EQ(user.asked[1].fingerprint, server.certificateFingerprint());
    EXPECT_TRUE(swapped.events.last().contains("not the certificate trusted for this server"))
        << swapped.events.last().toStdString();
    // The refusal must not touch the record: the first certificate is still the one trusted for
    // this address.
    EXPECT_EQ(user.trusted[server.address()], first);
    EXPECT_EQ(server.logins(), logins) << "the password never reached the other certificate";
}

TEST_F(FtpsClientTest, ACertificateForAnotherHostNameIsNamedAndCanBeTrusted)
{
    TrustKeeper user;
    user.authorities = server.certificate(); // the issuer is trusted, the name is not the one used
    user.answers = {true};
    RecordingClient session(user.security());
    // Reaches the same server, but under a name its certificate does not carry.
    const QString address = QStringLiteral("localhost:%1").arg(server.port());
    EXPECT_TRUE(session.client.CreateConnection(address, FtpServer::user(), FtpServer::password(), QString(),
                                                FtpClient::TransferMode::Passive))
        << session.events.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(user.asked.size(), 1u);
    EXPECT_EQ(user.asked[0].problems, FtpCertificate::WrongHost);
    // The question names the server as the user typed it, port included, and a yes is stored under
    // that same text.
    EXPECT_EQ(user.asked[0].host, address);
}

// ---- servers that misbehave --------------------------------------------------------

using Fault = MisbehavingFtpServer::Fault;

// What a case asks of the server: the login alone, or a listing or an upload after it.
enum class Step { Login, Listing, Upload };

// Big enough that a server that reads nothing stops it (the server's window
// is small, the system's buffers are not); a small file fits into the
// buffers at once, and only the server's confirmation is missing.
constexpr qsizetype BigFile = 8 * 1024 * 1024;
constexpr qsizetype SmallFile = 300;

// One row of the table: the fault, the step that runs into it and the last event the client has to
// raise.
struct FaultCase
{
    const char *name;
    Fault fault;
    // The command left without a reply under Fault::NoReply, such as USER or STOR; empty in the
    // rows with another fault.
    QByteArray silentCommand;
    Step step;
    QString failure; // the last status and its information
    // The file is written in each case, even if its step sends nothing, so a row sets this just to
    // get a size other than the default.
    qsizetype fileSize = BigFile;
};

class MisbehavingServerTest : public testing::Test
{
protected:
    // Uses one name for all sizes, so a later call replaces the file of the one before.
    QString source(qsizetype size) { return local.write(QStringLiteral("grande.bin"), QByteArray(size, 'x')); }

    static FtpClient::Security plain()
    {
        FtpClient::Security security;
        security.plainLoginConsent = [] { return true; };
        return security;
    }

    // Logs in and takes one further step. A failed login gives false as well, so the result alone
    // does not tell where a case failed; callers look at the last event for that.
    static bool run(FtpClient &client, const MisbehavingFtpServer &server, Step step, const QString &source)
    {
        if (!client.CreateConnection(server.address(), QStringLiteral("utente"), QStringLiteral("segreta"), QString(),
                                     FtpClient::TransferMode::Passive))
            return false;
        switch (step) {
        case Step::Login: return true;
        case Step::Listing: return client.EnumFiles(QStringLiteral("/")).has_value();
        // The remote name is also the one endingOf looks for among the files the server received,
        // so the two have to agree.
        case Step::Upload: return client.UploadFile(source, QStringLiteral("/grande.bin"));
        }
        // Not reached for the three steps above; it gives the function a result on each path.
        return false;
    }

    using Clock = MisbehavingFtpServer::Clock;

    // Whole milliseconds with the rest dropped; the result is negative when to lies before from.
    static qint64 msBetween(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    }

    // How soon a case ended, from the server's stall (from the call, for a
    // server that never stalls): when the client told the failure, and when
    // the server saw the client close the stalled connection.
    struct Ending
    {
        qint64 failureMs = 0;
        // Empty when the server did not stall, or when its side saw no close within the time
        // allowed.
        std::optional<qint64> closeMs;
    };

    // Runs a case under limits of limitSeconds, checks how it fails, and
    // tells how soon it ended.
    Ending endingOf(const FaultCase &test, int limitSeconds)
    {
        // Only a hang: the close comes moments after the failure.
        constexpr int ClosedWithinMs = 60000;
        MisbehavingFtpServer server(test.fault, test.silentCommand);
        EXPECT_FALSE(server.address().isEmpty());
        // The three limits get the same value, so the expected time does not depend on which of
        // them ends the case.
        FtpClient client(plain(), FtpLimits{limitSeconds, limitSeconds, limitSeconds});
        QStringList events;
        Clock::time_point told;
        client.setStatusChangedHandler([&events, &told](const QString &status, const QString &info) {
            events.append(status + '|' + info);
            // Overwritten at each event, so after the call it holds the time of the last one,
            // which tells the failure.
            told = Clock::now();
        });
        // Written before the clock is read, so the time to make a file of 8 MB is not counted.
        const QString file = source(test.fileSize);
        const Clock::time_point called = Clock::now();
        EXPECT_FALSE(run(client, server, test.step, file));
        // The table is worded for limits of 1 second. Under limits of 4, "within 1 s." becomes
        // "within 4 s."; texts that name no limit stay as they are.
        const QString failure = QString(test.failure).replace(QStringLiteral(" 1 s."), QStringLiteral(" %1 s.").arg(limitSeconds));
        EXPECT_EQ(events.isEmpty() ? QString() : events.last(), failure) << "under limits of " << limitSeconds << " s";
        EXPECT_EQ(server.files().count("/grande.bin"), 0u) << "no file arrived whole";
        // A dropped connection has no stall to measure from, so the time runs from the call and
        // there is no close to wait for.
        if (server.stalls() == 0)
            return {msBetween(called, told), std::nullopt};
        // The client may close the connection after it has told the failure, so the server's
        // record is asked again until the close appears.
        const auto closed = [&server] { return server.stallTimes().front().closed.has_value(); };
        EXPECT_TRUE(QTest::qWaitFor(closed, ClosedWithinMs)) << "the client closed the stalled connection";
        // Fetched anew after the wait, because the close may have been added in the meantime.
        const MisbehavingFtpServer::Stall stall = server.stallTimes().front();
        Ending ending{msBetween(stall.began, told), std::nullopt};
        // When the wait ran out, the expectation above has already failed; closeMs then stays
        // empty and no absent time is read.
        if (stall.closed)
            ending.closeMs = msBetween(stall.began, *stall.closed);
        return ending;
    }

    TestFolder local;
};

const std::vector<FaultCase> &faultCases()
{
    // Built at the first call and shared by the tests that go through it. The texts tell how far a
    // step got: before data moves the file could not be created, later it could not be written.
    // The dropped connection names no limit, since none ran out.
    static const std::vector<FaultCase> cases = {
        {"no greeting", Fault::NoGreeting, {}, Step::Login,
         "Connection Failed|Timed out while connecting to the server."},
        {"no reply to the login", Fault::NoReply, "USER", Step::Login,
         "Connection Failed|Timed out while logging in: no reply to USER within 1 s."},
        {"stalled data connection on LIST", Fault::StallListing, {}, Step::Listing,
         "Operation Failed|Error while enumerating the remote files. Timed out while listing the folder: no data "
         "moved for 1 s."},
        {"no reply to STOR", Fault::NoReply, "STOR", Step::Upload,
         "Operation Failed|Unable to create the remote file. Timed out while sending the file: no reply to STOR "
         "within 1 s."},
        {"stalled data connection on STOR", Fault::StallUpload, {}, Step::Upload,
         "Operation Failed|Error while writing the remote file. Timed out while sending the file: no data moved "
         "for 1 s."},
        {"stalled data connection on the STOR of a small file", Fault::StallUpload, {}, Step::Upload,
         "Operation Failed|Error while writing the remote file. Timed out while sending the file: the server did "
         "not confirm the file within 1 s.",
         SmallFile},
        {"connection dropped in the middle of STOR", Fault::DropUpload, {}, Step::Upload,
         "Operation Failed|Error while writing the remote file."},
    };
    return cases;
}

TEST_F(MisbehavingServerTest, EveryStallEndsAsAFailureNamingItsStep)
{
    // Limits the fault alone runs into (FaultLimits), and twice those.
    constexpr int Short = FaultLimitSeconds;
    // The difference between the two runs is what counts below, so the limits have to differ
    // clearly.
    constexpr int Long = 2 * FaultLimitSeconds;
    for (const FaultCase &test : faultCases()) {
        SCOPED_TRACE(test.name);
        // Judged from the server's stall, by its clock: under the long
        // limits the client tells the failure, and closes the stalled
        // connection, before a second limit could have run out.  One that
        // told it a second limit later, or a fixed time after the first as
        // long as a limit, would not; what a busy machine adds stays well
        // below.
        const Ending underLong = endingOf(test, Long);
        // If the long limit were 4 seconds, the failure would have to come within 8000 ms of the
        // stall: one limit and a margin as long again.
        EXPECT_LT(underLong.failureMs, 2 * Long * 1000) << "ms from the stall to the failure";
        if (underLong.closeMs) {
            EXPECT_LT(*underLong.closeMs, 2 * Long * 1000) << "ms from the stall to the client's close";
        }
        // One limit ends each case: every second added to the limits adds a
        // second to the wait.  A failure that came only after a second limit
        // ran out (one per phase of a step) would add two, however busy the
        // machine, which slows both runs alike.
        const Ending underShort = endingOf(test, Short);
        // With limits of 2 and 4 seconds, for example, the bound is 3 * 2 * 1000 / 2 = 3000 ms.
        // One limit per case adds about 2000 ms to the longer run and two would add 4000, so the
        // bound lies halfway between.
        EXPECT_LT(underLong.failureMs - underShort.failureMs, 3 * (Long - Short) * 1000 / 2)
            << underShort.failureMs << " ms under limits of " << Short << " s, " << underLong.failureMs
            << " ms under limits of " << Long << " s";
    }
}

TEST_F(MisbehavingServerTest, EscEndsEveryWaitLongBeforeItsLimit)
{
    for (const FaultCase &test : faultCases()) {
        if (test.fault == Fault::DropUpload)
            continue; // ends by itself at once
        SCOPED_TRACE(test.name);
        MisbehavingFtpServer server(test.fault, test.silentCommand);
        ASSERT_FALSE(server.address().isEmpty());
        // These limits are long enough not to run out here, so an early end has to come from the
        // abort.
        FtpClient client(plain(), UnreachedLimits);
        QStringList events;
        client.setStatusChangedHandler(
            [&events](const QString &status, const QString &info) { events.append(status + '|' + info); });
        QElapsedTimer sinceEsc;
        // run does not return while the server stalls, so the abort has to be set from outside it,
        // once the server reports a stall. The timer starts just before the flag is set and so
        // covers the whole way out.
        const ActWhen esc([&server] { return server.stalls() > 0; }, [&] {
            sinceEsc.start();
            client.setAbort(true);
        });
        EXPECT_FALSE(run(client, server, test.step, source(test.fileSize)));
        ASSERT_TRUE(sinceEsc.isValid()) << "the wait ended before Esc";
        EXPECT_LT(sinceEsc.elapsed(), EscEndsWithinMs);
        ASSERT_FALSE(events.isEmpty());
        // The words before this ending name the step and differ from case to case.
        EXPECT_TRUE(events.last().endsWith(" was interrupted.")) << events.last().toStdString();
    }
}

// ---- leaving a connection ------------------------------------------------------------

// Only a hang: how soon a connection the user has moved on from is closed
// when its server never answers the goodbye (QUIT).  The goodbye waits two
// seconds at most; one that waited for its reply would wait the reply limit
// (UnreachedLimits), twice as long.
constexpr int LeftConnectionClosesWithinMs = 60000;

TEST_F(MisbehavingServerTest, AGoodbyeWithoutReplyKeepsALeftConnectionOnlyMoments)
{
    const struct
    {
        const char *name;
        // Takes the optional itself and not the client, because one of the two ways to leave is to
        // destroy it.
        std::function<void(std::optional<FtpClient> &)> leave;
    } cases[] = {
        {"Disconnect", [](std::optional<FtpClient> &client) { client->Disconnect(); }},
        {"the client destroyed", [](std::optional<FtpClient> &client) { client.reset(); }},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // The count covers the whole program, so workers left by earlier tests have to end first;
        // otherwise reaching 0 would not speak of this client alone.
        ASSERT_TRUE(QTest::qWaitFor([] { return CurlWorker::threadsRunning() == 0; }, 60000))
            << "the connections of earlier tests closed";
        MisbehavingFtpServer server(Fault::NoReply, "QUIT");
        ASSERT_FALSE(server.address().isEmpty());
        // Held in an optional so that the client can be destroyed at a chosen moment, before the
        // scope ends.
        std::optional<FtpClient> client(std::in_place, plain(), UnreachedLimits);
        // A login and a listing that succeed give a connection in use, so that leaving it has a
        // goodbye to send.
        ASSERT_TRUE(run(*client, server, Step::Listing, {}));
        test.leave(client);
        EXPECT_TRUE(
            QTest::qWaitFor([] { return CurlWorker::threadsRunning() == 0; }, LeftConnectionClosesWithinMs));
        // Without this check the test could pass with a client that simply dropped the connection
        // and sent no QUIT.
        EXPECT_EQ(server.stalls(), 1) << "the goodbye went out and got no reply";
    }
}

TEST_F(MisbehavingServerTest, TheProgramEndsAtOnceAfterAGoodbyeWithoutReply)
{
    // The program's end runs in a process of its own: this one goes on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process starts the test again from its beginning, so it
    // sets up a server of its own before it reaches the block below.
    MisbehavingFtpServer server(Fault::NoReply, "QUIT");
    ASSERT_FALSE(server.address().isEmpty());
    // The exit status tells what happened: 0 for a prompt end, 2 when the listing failed and there
    // was nothing to say goodbye to, 3 when the end took too long.
    EXPECT_EXIT(
        {
            FtpClient client(plain(), UnreachedLimits);
            if (!run(client, server, Step::Listing, {}))
                std::_Exit(2);
            client.Disconnect();
            // The goodbye is under way while the program ends; an end that
            // takes longer than moments is cut short with another status.
            std::thread([] {
                // Sleeps on a detached thread, which std::exit does not wait for. If the exit
                // hangs, _Exit ends the process without running the handlers and destructors that
                // may be holding it up.
                std::this_thread::sleep_for(std::chrono::milliseconds(LeftConnectionClosesWithinMs));
                std::_Exit(3);
            }).detach();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
