// Publishing a built site of 500 pages with their pictures to a local
// vsftpd, and lftp's "mirror -R" of the same folder to the same server in the
// same run.  Each run fills an empty remote folder of its own.  Goal: our
// upload takes at most 1.5 times lftp's time; the two means and their ratio
// are printed at the end.

#include "BuiltSite.h"
#include "FileRoutines.h"
#include "FtpPublisher.h"
#include "FtpServer.h"
#include "ProcessRunner.h"
#include "ScriptedPrompter.h"
#include "Site.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SitePages = 500;
constexpr int Runs = 3;

struct Timings
{
    double seconds = 0;
    int runs = 0;
    double mean() const { return runs > 0 ? seconds / runs : 0; }
};
Timings lumbraTimings;
Timings lftpTimings;

// The built site and the server, made once for both peers.
struct Publishing
{
    Publishing()
    {
        built = BuiltSite::build(site.path(), SitePages);
        CountFiles(site.path(), files);
    }

    // A new empty remote folder for one run.
    QString freshFolder(const QString &peer)
    {
        const QString name = QStringLiteral("%1%2").arg(peer).arg(++folders);
        server.makeFolder(name);
        return name;
    }

    qint64 filesOnServer(const QString &name) const
    {
        qint64 count = 0;
        QDirIterator it(server.local(name), QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++count;
        return count;
    }

    QTemporaryDir site;
    bool built = false;
    qint64 files = 0;
    FtpServer server;
    int folders = 0;
};

Publishing &publishing()
{
    static Publishing shared;
    return shared;
}

bool ready(benchmark::State &state)
{
    if (!publishing().built)
        state.SkipWithError("the site did not build");
    else if (publishing().server.address().isEmpty())
        state.SkipWithError("vsftpd did not start");
    else
        return true;
    return false;
}

void Lumbra(benchmark::State &state)
{
    if (!ready(state))
        return;
    Publishing &shared = publishing();
    ScriptedPrompter prompter;
    FtpPublisher publisher(prompter);
    Site site;
    if (!publisher.StoreAccount({shared.server.address(), FtpServer::user(), FtpServer::password(), false}, site)) {
        state.SkipWithError("the login failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = shared.freshFolder(QStringLiteral("lumbra"));
        const bool shown = publisher.FtpConnect() && publisher.FtpListFolder(shared.server.remote(folder));
        publisher.FtpDisconnect();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const FtpPublisher::UploadResult result = publisher.UploadSite(shared.site.path(), {});
        lumbraTimings.seconds += timer.nsecsElapsed() / 1e9;
        ++lumbraTimings.runs;
        if (!shown || result != FtpPublisher::UploadResult::Completed || shared.filesOnServer(folder) != shared.files)
            state.SkipWithError("the upload did not arrive whole");
    }
    state.counters["files"] = double(shared.files);
}

void Lftp(benchmark::State &state)
{
    if (!ready(state))
        return;
    Publishing &shared = publishing();
    const QString lftp = ProcessRunner::tool(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        state.SkipWithError("lftp is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = shared.freshFolder(QStringLiteral("lftp"));
        const QString script =
            QStringLiteral("mirror -R \"%1\" \"%2\"; quit").arg(shared.site.path(), shared.server.remote(folder));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const ProcessRunner::Outcome outcome = ProcessRunner::run(
            lftp, {QStringLiteral("-u"), FtpServer::user() + QLatin1Char(',') + FtpServer::password(),
                   QStringLiteral("-e"), script, QStringLiteral("ftp://") + shared.server.address()});
        lftpTimings.seconds += timer.nsecsElapsed() / 1e9;
        ++lftpTimings.runs;
        if (!outcome.succeeded() || shared.filesOnServer(folder) != shared.files)
            state.SkipWithError(("lftp failed: " + outcome.err.left(300)).constData());
    }
    state.counters["files"] = double(shared.files);
}

BENCHMARK(Lumbra)->Name("PublishBuiltSite/lumbra")->Iterations(Runs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Lftp)->Name("PublishBuiltSite/lftp_mirror")->Iterations(Runs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Headless, and never in the real user's folders.
    QTemporaryDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (lumbraTimings.runs > 0 && lftpTimings.runs > 0)
        std::printf("Publishing %d pages (%lld files): lumbra %.3f s, lftp mirror -R %.3f s, "
                    "ratio %.2f (goal <= 1.5)\n",
                    SitePages, static_cast<long long>(publishing().files), lumbraTimings.mean(), lftpTimings.mean(),
                    lumbraTimings.mean() / lftpTimings.mean());
    return 0;
}
