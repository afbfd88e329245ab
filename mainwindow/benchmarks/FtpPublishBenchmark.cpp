// Publishing a site of 2,000 files (20 photos of 2-5 MB among them, 22
// folders, about 100 MB) to a local vsftpd, beside lftp's "mirror -R" of the
// same tree to the same server in the same run: the first publish into an
// empty folder, a republish with nothing changed, and a republish after 10
// files changed; over plain FTP and over FTPS, where the server (as vsftpd
// does by default) wants every data connection to resume the control
// connection's TLS session; and over FTPS to pyftpdlib made to keep each
// file's data connection open after its "226" until the client closes it,
// as some hosts do.  Each peer has its own copy of
// the site and its own remote folder, and both see the same changes.  Over
// FTPS our client checks the server against the system's authorities and
// trusts its self-signed certificate by its fingerprint, as a user of such a
// server does: the authorities are read as for any server.  Goal: each of our
// times at most 1.2 times lftp's; the means (with the fastest and slowest
// run), the time per file, their ratios and the machine's load are printed at
// the end.

#include "FtpMessages.h"
#include "FtpPublisher.h"
#include "FtpServer.h"
#include "FtpUpload.h"
#include "LingeringFtpsServer.h"
#include "ProcessRunner.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "TemporaryUserFolders.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr int SiteFiles = 2000;
constexpr int Photos = 20;
constexpr int ChangedFiles = 10;
constexpr int Runs = 3;
constexpr double Goal = 1.2;

// The server and how it is reached.
enum class Security { Plain, Tls, TlsHeldOpen };
enum class Scenario { First, Unchanged, Changed };
enum class Peer { Lumbra, Lftp };

constexpr Security Securities[] = {Security::Plain, Security::Tls, Security::TlsHeldOpen};

const char *name(Security security)
{
    return security == Security::Plain ? "ftp" : security == Security::Tls ? "ftps" : "ftps_held";
}
// How the summary names a server.
const char *description(Security security)
{
    return security == Security::Plain ? "ftp"
        : security == Security::Tls    ? "ftps (session reuse required)"
                                       : "ftps (data held open after 226)";
}
const char *name(Scenario scenario)
{
    return scenario == Scenario::First ? "first" : scenario == Scenario::Unchanged ? "unchanged" : "changed10";
}
const char *name(Peer peer) { return peer == Peer::Lumbra ? "lumbra" : "lftp_mirror"; }

// The site's folders: the root and 21 below it.
QStringList siteFolders()
{
    QStringList folders{QString(), QStringLiteral("res"), QStringLiteral("images"), QStringLiteral("images/foto"),
                        QStringLiteral("images/galleria")};
    for (int section = 1; folders.size() < 22; ++section)
        folders.append(QStringLiteral("sezione%1").arg(section, 2, 10, QLatin1Char('0')));
    return folders;
}

QByteArray randomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size & ~qsizetype(3), Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

QByteArray pageText(QRandomGenerator &random, qsizetype size)
{
    static const QByteArray paragraph("<p>Benvenuti nel nostro sito: qui trovate le notizie, le foto e gli orari "
                                      "della settimana, aggiornati ogni giorno.</p>\n");
    QByteArray text("<html><head><title>Pagina</title></head><body>\n");
    while (text.size() < size)
        text += paragraph + QByteArray::number(random.generate()) + '\n';
    text.truncate(size);
    return text;
}

// Writes the site below root, the same every time; the paths of its files
// but the photos (the ones changed later), in a fixed order.
QStringList writeSite(const QString &root)
{
    QRandomGenerator random(20240601);
    const QStringList folders = siteFolders();
    for (const QString &folder : folders)
        QDir(root).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder);
    const auto write = [&root](const QString &path, const QByteArray &bytes) {
        QFile file(root + QLatin1Char('/') + path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    write(QStringLiteral(".htaccess"),
          "<IfModule mod_mime.c>\nAddCharset windows-1252 .html .css .js\n</IfModule>\n");
    for (int photo = 1; photo <= Photos; ++photo)
        write(QStringLiteral("images/foto/foto%1.jpg").arg(photo),
              randomBytes(random, 2 * 1024 * 1024 + random.bounded(3 * 1024 * 1024)));
    QStringList others;
    for (int number = 0; others.size() < SiteFiles - Photos - 1; ++number) {
        const QString folder = folders.at(number % folders.size());
        const bool picture = folder.startsWith(QLatin1String("images")) || number % 3 == 0;
        const QString file = QStringLiteral("%1%2%3.%4")
                                 .arg(folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
                                 .arg(picture ? QStringLiteral("img") : QStringLiteral("pagina"))
                                 .arg(number)
                                 .arg(picture ? QStringLiteral("jpg") : QStringLiteral("html"));
        const qsizetype size = 1024 + random.bounded(32 * 1024);
        write(file, picture ? randomBytes(random, size) : pageText(random, size));
        others.append(file);
    }
    return others;
}

// The same 10 files changed in a peer's copy, a new set each time.
void changeFiles(const QString &root, const QStringList &files, int round)
{
    for (int i = 0; i < ChangedFiles; ++i) {
        QFile file(root + QLatin1Char('/') + files.at((round * ChangedFiles + i) * 97 % files.size()));
        if (file.open(QIODevice::Append))
            file.write("<!-- cambiato " + QByteArray::number(round) + " -->\n");
    }
}

struct FolderFacts
{
    qint64 files = 0;
    qint64 bytes = 0;
    bool operator==(const FolderFacts &) const = default;
};

FolderFacts factsOf(const QString &root)
{
    FolderFacts facts;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++facts.files;
        facts.bytes += it.fileInfo().size();
    }
    return facts;
}

struct Timings
{
    double seconds = 0;
    double fastest = 0;
    double slowest = 0;
    int runs = 0;
    double mean() const { return runs > 0 ? seconds / runs : 0; }
    void add(double run)
    {
        fastest = runs == 0 ? run : std::min(fastest, run);
        slowest = std::max(slowest, run);
        seconds += run;
        ++runs;
    }
};
std::map<std::tuple<Security, Scenario, Peer>, Timings> timings;

// The server the peers publish to, whichever it is.
class Target
{
public:
    virtual ~Target() = default;
    virtual QString address() const = 0;
    virtual QString user() const = 0;
    virtual QString password() const = 0;
    virtual QString certificate() const = 0;
    virtual QByteArray certificateFingerprint() const = 0;
    virtual QString local(const QString &relative) const = 0;
    virtual QString remote(const QString &relative) const = 0;
    virtual void makeFolder(const QString &relative) const = 0;
};

template <class Server>
class TargetOf : public Target
{
public:
    template <class... Arguments>
    explicit TargetOf(Arguments... arguments)
        : m_server(arguments...)
    {
    }
    QString address() const override { return m_server.address(); }
    QString user() const override { return m_server.user(); }
    QString password() const override { return m_server.password(); }
    QString certificate() const override { return m_server.certificate(); }
    QByteArray certificateFingerprint() const override { return m_server.certificateFingerprint(); }
    QString local(const QString &relative) const override { return m_server.local(relative); }
    QString remote(const QString &relative) const override { return m_server.remote(relative); }
    void makeFolder(const QString &relative) const override { m_server.makeFolder(relative); }

private:
    Server m_server;
};

std::unique_ptr<Target> makeTarget(Security security)
{
    if (security == Security::TlsHeldOpen)
        return std::make_unique<TargetOf<LingeringFtpsServer>>();
    return std::make_unique<TargetOf<FtpServer>>(security == Security::Plain ? FtpServer::Security::Plain
                                                                             : FtpServer::Security::Tls);
}

// One server and the two peers' copies of the site and remote folders.
struct Publishing
{
    explicit Publishing(Security security)
        : security(security)
        , target(makeTarget(security))
        , server(*target)
    {
        for (Peer peer : {Peer::Lumbra, Peer::Lftp}) {
            Copy &copy = copies[peer];
            copy.local = std::make_unique<QTemporaryDir>();
            changeable = writeSite(copy.local->path());
        }
        FtpClient::Security secure;
        const QByteArray trusted = server.certificateFingerprint();
        if (security != Security::Plain)
            secure.trustedCertificate = [trusted](const QString &) { return trusted; };
        secure.plainLoginConsent = [] { return true; };
        publisher = std::make_unique<FtpPublisher>(prompter, secure);
        publisher->setStatusHandler([this](const QString &text) {
            if (text.startsWith(FtpMessages::StatusText(FtpClient::OperationFailed))
                || text.startsWith(FtpMessages::StatusText(FtpClient::ConnectionFailed)))
                failures.append(text);
        });
        Site site;
        loggedIn = !server.address().isEmpty()
            && publisher->StoreAccount({server.address(), server.user(), server.password(), false}, site);
    }

    struct Copy
    {
        std::unique_ptr<QTemporaryDir> local;
        QString folder; // the remote folder now published, below the server's writable one
        int folders = 0;
        int changes = 0;
    };

    // A new empty remote folder for a first publish; the one before goes.
    void freshFolder(Peer peer)
    {
        Copy &copy = copies[peer];
        if (!copy.folder.isEmpty())
            QDir(server.local(copy.folder)).removeRecursively();
        copy.folder = QStringLiteral("%1%2").arg(QLatin1String(name(peer))).arg(++copy.folders);
        server.makeFolder(copy.folder);
    }

    bool arrived(Peer peer) { return factsOf(server.local(copies[peer].folder)) == factsOf(copies[peer].local->path()); }

    // The browser shows the peer's folder, as the user leaves it before "Avvia" (not timed).
    bool showFolder(Peer peer)
    {
        if (peer != Peer::Lumbra)
            return true;
        const bool shown = publisher->FtpConnect() && publisher->FtpListFolder(server.remote(copies[peer].folder));
        publisher->FtpDisconnect();
        return shown;
    }

    // One publish of the peer's copy into its folder; false when it failed.
    bool publish(Peer peer, benchmark::State &state)
    {
        Copy &copy = copies[peer];
        if (peer == Peer::Lumbra) {
            const FtpPublisher::UploadResult result =
                publisher->UploadSite(copy.local->path(), {}, QStringLiteral("/progetti/benchmark.vkd"));
            state.counters["sent"] = double(publisher->lastUpload().sent);
            return result == FtpPublisher::UploadResult::Completed;
        }
        QString settings;
        if (security != Security::Plain)
            settings = QStringLiteral("set ftp:ssl-force true; set ftp:ssl-protect-data true; set ssl:ca-file \"%1\"; ")
                           .arg(server.certificate());
        const QString script = settings
            + QStringLiteral("mirror -R \"%1\" \"%2\"; quit").arg(copy.local->path(), server.remote(copy.folder));
        const ProcessRunner::Outcome outcome = ProcessRunner::run(
            lftp, {QStringLiteral("-u"), server.user() + QLatin1Char(',') + server.password(),
                   QStringLiteral("-e"), script, QStringLiteral("ftp://") + server.address()},
            {}, 600000);
        if (!outcome.succeeded())
            std::fprintf(stderr, "lftp: %s\n", outcome.err.left(400).constData());
        return outcome.succeeded();
    }

    Security security;
    std::unique_ptr<Target> target;
    const Target &server;
    ScriptedPrompter prompter;
    std::unique_ptr<FtpPublisher> publisher;
    bool loggedIn = false;
    std::map<Peer, Copy> copies;
    QStringList changeable;
    QStringList failures; // the client's reasons, told when a publish fails
    const QString lftp = ProcessRunner::tool(QStringLiteral("lftp"));
};

// One server at a time: each goes before the next comes.
std::unique_ptr<Publishing> current;

Publishing &publishing(Security security)
{
    if (!current || current->security != security) {
        current.reset();
        current = std::make_unique<Publishing>(security);
    }
    return *current;
}

void Publish(benchmark::State &state, Security security, Scenario scenario, Peer peer)
{
    Publishing &shared = publishing(security);
    if (!shared.loggedIn) {
        state.SkipWithError(shared.security == Security::TlsHeldOpen && !LingeringFtpsServer::present()
                                ? "python3-pyftpdlib is not installed"
                                : "the server did not start or the login failed");
        return;
    }
    if (peer == Peer::Lftp && shared.lftp.isEmpty()) {
        state.SkipWithError("lftp is not installed");
        return;
    }
    Timings &timing = timings[{security, scenario, peer}];
    for (auto _ : state) {
        state.PauseTiming();
        Publishing::Copy &copy = shared.copies[peer];
        if (scenario == Scenario::First || copy.folder.isEmpty())
            shared.freshFolder(peer);
        if (scenario == Scenario::Changed)
            changeFiles(copy.local->path(), shared.changeable, copy.changes++);
        if (!shared.showFolder(peer)) {
            state.SkipWithError("the remote folder cannot be listed");
            break;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool published = shared.publish(peer, state);
        timing.add(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        if (!published || !shared.arrived(peer)) {
            for (const QString &failure : shared.failures)
                std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
            state.SkipWithError("the site did not arrive whole");
            break;
        }
        state.ResumeTiming();
    }
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const TemporaryUserFolders folders;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", folders.path().toLocal8Bit().constData(), 1); // lftp's own settings and caches
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Security security : Securities)
        for (Scenario scenario : {Scenario::First, Scenario::Unchanged, Scenario::Changed})
            for (Peer peer : {Peer::Lumbra, Peer::Lftp})
                benchmark::RegisterBenchmark(
                    (std::string("Publish/") + name(security) + '/' + name(scenario) + '/' + name(peer)).c_str(),
                    [security, scenario, peer](benchmark::State &state) { Publish(state, security, scenario, peer); })
                    ->Iterations(Runs)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
    const double loadBefore = loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    std::printf("\nPublishing %d files (%d photos), load average %.1f before and %.1f after (%d processors):\n",
                SiteFiles, Photos, loadBefore, loadAverage(), QThread::idealThreadCount());
    for (Security security : Securities)
        for (Scenario scenario : {Scenario::First, Scenario::Unchanged, Scenario::Changed}) {
            const Timings &ours = timings[{security, scenario, Peer::Lumbra}];
            const Timings &theirs = timings[{security, scenario, Peer::Lftp}];
            if (ours.runs == 0 || theirs.runs == 0)
                continue;
            const double ratio = ours.mean() / theirs.mean();
            std::printf("  %-31s %-9s lumbra %7.3f s (%.3f-%.3f), lftp mirror -R %7.3f s (%.3f-%.3f), "
                        "%.2f vs %.2f ms a file, ratio %.2f (goal <= %.1f)%s\n",
                        description(security), name(scenario), ours.mean(), ours.fastest, ours.slowest, theirs.mean(),
                        theirs.fastest, theirs.slowest, ours.mean() * 1000 / SiteFiles,
                        theirs.mean() * 1000 / SiteFiles, ratio, Goal, ratio <= Goal ? "" : "  MISSED");
        }
    return 0;
}
