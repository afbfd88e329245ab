// Export builds of generated sites of 100, 500 and 2000 pages: every page
// holds two boxed objects (bordered, with a text title) and stands in one of
// the ten sections of the menu.  Reports pages per second; the time must grow
// linearly with the pages.

#include "BuildTestSite.h"
#include "ScriptedPrompter.h"
#include "BoxStyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

void placeBoxedObject(Page &page, const QString &key, qint16 cell)
{
    SizedObject &object = Place(page, key, cell, 120);
    BoxStyle &box = *object.Aspect();
    box.setBorderWidth(1);
    box.setBorderColor(RGBColour(0x33, 0x66, 0x99));
    box.setBackColor(RGBColour(0xF0, 0xF0, 0xF0));
    box.setTitle(QStringLiteral("Riquadro ") + key);
}

// pages pages shared out over ten sections of the menu, on a shipped model.
// The top of the menu, which every page carries, stays the same size, so any
// growth faster than the pages is the build's own.
std::unique_ptr<Site> generatedSite(int pages)
{
    constexpr int sections = 10;
    auto site = std::make_unique<Site>();
    site->setMenuType(0);
    site->setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site->setModelColor(QStringLiteral("#2E6DA4"));
    site->setTitle(QStringLiteral("Sito di prova"));
    qint16 index = 0;
    int made = 0;
    for (int section = 1; section <= sections; ++section) {
        const QString level = QStringLiteral("lv%1").arg(section, 3, 10, QLatin1Char('0'));
        AddPage(*site, level, QStringLiteral("menu"), index++, QStringLiteral("Sezione %1").arg(section), false);
        for (const int last = pages * section / sections; made < last; ++made) {
            Page &page = AddPage(*site, QStringLiteral("pg%1").arg(made + 1, 3, 10, QLatin1Char('0')), level,
                                      index++, QStringLiteral("Pagina %1").arg(made + 1));
            placeBoxedObject(page, QStringLiteral("0_01"), 0);
            placeBoxedObject(page, QStringLiteral("1_02"), 1);
        }
    }
    return site;
}

void ExportBuild(benchmark::State &state)
{
    const int pages = static_cast<int>(state.range(0));
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    QTemporaryDir output;
    std::unique_ptr<Site> site = generatedSite(pages);
    site->setBuildTest(false);
    for (auto _ : state) {
        if (!site->Build_All(output.path(), QString()))
            state.SkipWithError("the build failed");
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(ExportBuild)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    return 0;
}
