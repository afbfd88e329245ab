// Saving and loading a generated project of 1000 pages with five boxed
// objects each (a file, a file link and two links of their own apiece), and
// one of 8000 pages with two.  A save is measured beside writing and syncing
// the same bytes with one QSaveFile (goal: within twice its cost); a load by
// its time and the file's MB/s (goal: under 100 ms for 1000 pages).

#include "MemoryCredentialStore.h"
#include "ProjectFileTestSite.h"
#include "TemporaryUserFolders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int PageCount = 1000;
constexpr int ObjectsPerPage = 5;
constexpr int LargePageCount = 8000;
constexpr int LargeObjectsPerPage = 2;

void placeObject(Page &page, int slot)
{
    const qint32 kind = slot % ObjKind::Count;
    FileObjectDouble &object =
        AddFileObject(page, kind, QStringLiteral("%1_%2").arg(kind).arg(slot + 1, 2, 10, QLatin1Char('0')),
                      static_cast<qint16>(slot));
    object.fileName = QStringLiteral("/home/utente/immagini/foto_%1_%2.jpg").arg(page.Key()).arg(slot);
    object.link = MakeLink(Link::File, object.fileName + QStringLiteral("|1|640|480|0"));
    AppendLink(object.links, MakeLink(Link::Url, QStringLiteral("http://example.it/|1"), 1));
    AppendLink(object.links, MakeLink(Link::Page, page.Key(), 2));
    object.aspect.setTitle(QStringLiteral("Riquadro ") + object.Key());
    object.aspect.setBorderWidth(1);
}

std::unique_ptr<Site> generatedSite(int pageCount = PageCount, int objectsPerPage = ObjectsPerPage)
{
    auto site = std::make_unique<Site>();
    FillFullSite(*site);
    site->setFTPSavePassword(false);
    for (int n = 1; n <= pageCount; ++n) {
        Page &page = AddPage(*site, QStringLiteral("pg%1").arg(n + 10), QStringLiteral("menu"),
                                  static_cast<qint16>(n + 10), QStringLiteral("Pagina numero %1").arg(n));
        page.setRows(3);
        page.setCols(2);
        for (int slot = 0; slot < objectsPerPage; ++slot)
            placeObject(page, slot);
    }
    return site;
}

struct Session
{
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    FileObjectDoubleKinds kinds;
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("grande.vkd"));
};

// Processor time of this process, in seconds.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The same bytes as the project file, written and synced the plainest safe
// way: one QSaveFile, one write, commit (which syncs the file to the disk).
bool writeAndSync(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// A save of the project beside the plain write and sync of its bytes, each
// iteration doing both one after the other, so that both meet the same
// machine.  Reports per iteration the processor and real time of each, in
// milliseconds, and save / write for both.
void SaveAgainstWriteAndSync(benchmark::State &state)
{
    const int pageCount = static_cast<int>(state.range(0));
    const int objectsPerPage = static_cast<int>(state.range(1));
    Session session;
    std::unique_ptr<Site> site = generatedSite(pageCount, objectsPerPage);
    if (!site->Save(session.file)) {
        state.SkipWithError("the save failed");
        return;
    }
    QFile saved(session.file);
    if (!saved.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the saved file cannot be read");
        return;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();
    const QString plain = session.folder.filePath(QStringLiteral("stessi-byte.vkd"));

    double saveCpu = 0, saveReal = 0, writeCpu = 0, writeReal = 0;
    for (auto _ : state) {
        const double cpu0 = processorSeconds(), real0 = wallSeconds();
        if (!site->Save(session.file))
            state.SkipWithError("the save failed");
        const double cpu1 = processorSeconds(), real1 = wallSeconds();
        if (!writeAndSync(plain, bytes))
            state.SkipWithError("the plain write failed");
        const double cpu2 = processorSeconds(), real2 = wallSeconds();
        saveCpu += cpu1 - cpu0;
        saveReal += real1 - real0;
        writeCpu += cpu2 - cpu1;
        writeReal += real2 - real1;
    }
    const double n = double(state.iterations());
    state.counters["save_cpu_ms"] = saveCpu / n * 1e3;
    state.counters["write_cpu_ms"] = writeCpu / n * 1e3;
    state.counters["cpu_ratio"] = writeCpu > 0 ? saveCpu / writeCpu : 0;
    state.counters["save_real_ms"] = saveReal / n * 1e3;
    state.counters["write_real_ms"] = writeReal / n * 1e3;
    state.counters["real_ratio"] = writeReal > 0 ? saveReal / writeReal : 0;
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    site->Reset();
}

void LoadProject(benchmark::State &state)
{
    const int pageCount = static_cast<int>(state.range(0));
    const int objectsPerPage = static_cast<int>(state.range(1));
    Session session;
    {
        std::unique_ptr<Site> site = generatedSite(pageCount, objectsPerPage);
        if (!site->Save(session.file))
            state.SkipWithError("the save failed");
        site->Reset();
    }
    for (auto _ : state) {
        Site site;
        if (!site.Load(session.file) || site.Pages().Count() != pageCount + 6)
            state.SkipWithError("the load failed");
        site.Reset();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(session.file).size());
}

BENCHMARK(SaveAgainstWriteAndSync)
    ->ArgNames({"pages", "objects"})
    ->Args({PageCount, ObjectsPerPage})
    ->Args({LargePageCount, LargeObjectsPerPage})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LoadProject)
    ->ArgNames({"pages", "objects"})
    ->Args({PageCount, ObjectsPerPage})
    ->Args({LargePageCount, LargeObjectsPerPage})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const TemporaryUserFolders folders;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
