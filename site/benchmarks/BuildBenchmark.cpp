// Export builds of generated sites of 100, 500, 2000 and 8000 pages, with
// the sub-menu column off and on: every page holds two boxed objects
// (bordered, with a text title) and stands, with at most 24 others, in a
// sub-section of one of the ten sections of the menu.  Reports pages per
// second; the time must grow linearly with the pages (2000 pages in at most
// 4.2 times the time of 500, with the column on or off).
//
// And the measuring of a long pasted text of 100 KB and 1 MB, as the text
// object's build measures its height: the time must grow linearly with the
// text (1 MB in at most 12 times the time of 100 KB), for the build holds
// the program's window while it measures.

#include "BuildTestSite.h"
#include "BoxStyle.h"
#include "RenderHost.h"
#include "TemporaryUserFolders.h"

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

enum class SubMenuColumn { Off, On };

// pages pages shared out over ten sections of the menu, each cut into
// sub-sections of at most 25 pages, on a shipped model.  The top of the
// menu, which every page carries, and the sub-menu column, which lists a
// page's sub-section, stay the same size, so any growth faster than the
// pages is the build's own.
std::unique_ptr<Site> generatedSite(int pages, SubMenuColumn column)
{
    constexpr int sections = 10;
    constexpr int pagesPerSubSection = 25;
    auto site = std::make_unique<Site>();
    site->setMenuType(0);
    site->setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site->setModelColor(QStringLiteral("#2E6DA4"));
    site->setTitle(QStringLiteral("Sito di prova"));
    site->MenuSub().setEnabled(column == SubMenuColumn::On);
    site->PagesLocked().setPsw(0, QStringLiteral("Pa55word"));
    qint16 index = 0;
    int made = 0;
    int levels = 0;
    auto addLevel = [&](const QString &parent, const QString &title) {
        const QString key = QStringLiteral("lv%1").arg(++levels, 3, 10, QLatin1Char('0'));
        AddPage(*site, key, parent, index++, title, false);
        return key;
    };
    for (int section = 1; section <= sections; ++section) {
        const QString level = addLevel(QStringLiteral("menu"), QStringLiteral("Sezione %1").arg(section));
        QString subLevel;
        for (const int last = pages * section / sections, first = made; made < last; ++made) {
            if ((made - first) % pagesPerSubSection == 0)
                subLevel = addLevel(level, QStringLiteral("Gruppo %1").arg(levels));
            Page &page = AddPage(*site, QStringLiteral("pg%1").arg(made + 1, 3, 10, QLatin1Char('0')), subLevel,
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
    const SubMenuColumn column = state.range(1) != 0 ? SubMenuColumn::On : SubMenuColumn::Off;
    RenderHostScope renderHost;
    QTemporaryDir output;
    std::unique_ptr<Site> site = generatedSite(pages, column);
    site->setBuildTest(false);
    for (auto _ : state) {
        if (!site->Build_All(output.path(), QString()))
            state.SkipWithError("the build failed");
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(ExportBuild)
    ->ArgNames({"pages", "column"})
    ->ArgsProduct({{100, 500, 2000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Paragraphs of lines of 10pt Arial, as the text object converts a paste.
void MeasureLongText(benchmark::State &state)
{
    const QString paragraph = QStringLiteral(
        "<p style=\"text-align:left\"><span style=\"font:10pt Arial; line-height:15px; color:#000000\">"
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt<br></span></p>\r\n");
    const QString text = paragraph.repeated(int(state.range(0) * 1024 / paragraph.size()));
    RenderHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(host.GetDivSize(QStringLiteral("width:356"), text, true));
}

BENCHMARK(MeasureLongText)->ArgName("kilobytes")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const TemporaryUserFolders folders;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
