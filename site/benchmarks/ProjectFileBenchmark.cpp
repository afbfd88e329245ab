// Saving and loading a generated project of 1000 pages with five boxed
// objects each (a file, a file link and two links of their own apiece), and
// loading one of 8000 pages with two.  Reports the file's MB/s and the time
// per save and per load; the goal is under 100 ms for each.

#include "MemoryCredentialStore.h"
#include "ProjectFileTestSite.h"
#include "ScriptedPrompter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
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
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    FileObjectDoubleKinds kinds;
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("grande.vkd"));
};

void SaveProject(benchmark::State &state)
{
    Session session;
    std::unique_ptr<Site> site = generatedSite();
    for (auto _ : state) {
        if (!site->Save(session.file))
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(session.file).size());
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

BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadProject)
    ->ArgNames({"pages", "objects"})
    ->Args({PageCount, ObjectsPerPage})
    ->Args({LargePageCount, LargeObjectsPerPage})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Never in the real user's folders.
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit().constData(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
