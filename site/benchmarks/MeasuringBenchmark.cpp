// The measurer on markup as a text box may hand it, of 256 KB and 1 MB
// each, so that growth in proportion to the markup shows: paragraphs of a
// word, empty paragraphs, one table row of cells of a word, a long text in
// tables nested a hundred deep each beside a cell, line breaks written as
// end tags in divisions nested as deep as a browser follows, and plain
// words.  Each stands in the division a text box writes typed blocks in,
// under the rules the site's style sheet gives them.  Reports the time and
// the memory one measurement takes at its peak.
// And the round trip of a box's title, a few words, measured in this
// process and in the measuring process (filter "roundTrip"): the time one
// measurement takes in each, and their ratio; and in the measuring process
// while the thread serves its events as it waits, as the build does.

#include "AppFolders.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "MeasuringProcess.h"
#include "PinnedFonts.h"
#include "ProcessMemory.h"
#include "TemporaryUserFolders.h"
#include "TypedHtmlStyle.h"
#include "WhileMeasuring.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

constexpr qsizetype Kilobyte = 1024;
constexpr qsizetype Megabyte = 1024 * Kilobyte;
constexpr qsizetype Sizes[] = {256 * Kilobyte, Megabyte};
const QString BoxStyle = QStringLiteral("width:500");

// The unit over and over, between head and tail, to about size characters.
QString filled(const QString &head, const QString &unit, const QString &tail, qsizetype size)
{
    const qsizetype count = std::max<qsizetype>(1, (size - head.size() - tail.size()) / unit.size());
    return head + unit.repeated(count) + tail;
}

QString nestedTablesBesideACell(qsizetype size)
{
    constexpr int depth = 100;
    const QString open = QStringLiteral("<table width=100%><tr><td>x y</td><td>").repeated(depth);
    const QString close = QStringLiteral("</td></tr></table>").repeated(depth);
    return filled(open, QStringLiteral("parola "), close, size);
}

QString breaksInDeepDivisions(qsizetype size)
{
    constexpr int depth = 510;
    return filled(QStringLiteral("<div>").repeated(depth), QStringLiteral("</br>"), QString(), size);
}

struct Markup
{
    const char *name;
    std::function<QString(qsizetype)> text;
};

const Markup Markups[] = {
    {"paragraphs", [](qsizetype size) { return filled({}, QStringLiteral("<p>x"), {}, size); }},
    {"emptyParagraphs", [](qsizetype size) { return filled({}, QStringLiteral("<p></p>"), {}, size); }},
    {"cellsInARow",
     [](qsizetype size) { return filled(QStringLiteral("<table><tr>"), QStringLiteral("<td>x"), {}, size); }},
    {"textInNestedTables", nestedTablesBesideACell},
    {"endTagBreaksInDivisions", breaksInDeepDivisions},
    {"words", [](qsizetype size) { return filled({}, QStringLiteral("parola "), {}, size); }},
};

// The markup as a text box writes typed blocks.
QString typed(const QString &markup)
{
    return QStringLiteral("<div class=\"") + TypedHtmlStyle::ClassName
           + QStringLiteral("\" style=\"display:flow-root; font-family:'Times New Roman'; line-height:1.125; "
                            "padding-bottom:1px\">")
           + markup + QStringLiteral("</div>\r\n");
}

void measure(benchmark::State &state, const QString &markup)
{
    QTemporaryDir folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(AppFolders::programResource(QStringLiteral("_blank.html")));
    double seconds = 0;
    qint64 peak = 0;
    int height = 0;
    for (auto _ : state) {
        ProcessMemory::restartPeak();
        const qint64 before = ProcessMemory::resident();
        QElapsedTimer timer;
        timer.start();
        height = measurer.measure(BoxStyle, markup, true);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        peak = std::max(peak, ProcessMemory::peak() - before);
    }
    state.counters["markup_KB"] = double(markup.size()) / Kilobyte;
    state.counters["measure_s"] = seconds / double(state.iterations());
    state.counters["peak_MB"] = double(peak) / Megabyte;
    state.counters["height"] = height;
}

void registerMarkups()
{
    for (const Markup &markup : Markups)
        for (const qsizetype size : Sizes) {
            const QString name = QStringLiteral("%1/%2KB").arg(QLatin1String(markup.name)).arg(size / Kilobyte);
            const QString text = typed(markup.text(size));
            benchmark::RegisterBenchmark(name.toStdString().c_str(),
                                         [text](benchmark::State &state) { measure(state, text); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->UseRealTime();
        }
}

// A box's title in 8pt Tahoma, numbered so that no two are alike.
QString title(int i)
{
    return QStringLiteral("Riquadro numero %1").arg(i);
}

void roundTrip(benchmark::State &state)
{
    QTemporaryDir folder;
    CurrentFolderScope scope(folder.path());
    const QString blankPage = AppFolders::programResource(QStringLiteral("_blank.html"));
    const QString style = QStringLiteral("font:8pt Tahoma; width:200");
    const DivMeasurer measurer(blankPage);
    MeasuringProcess process;
    constexpr int Titles = 2000;
    // Each started before it is timed.
    (void)measurer.measure(style, title(-1), true);
    (void)process.measure(blankPage, style, title(-1), MeasuringProcess::Side::Height);
    double here = 0;
    double there = 0;
    double serving = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Titles; ++i)
            benchmark::DoNotOptimize(measurer.measure(style, title(i), true));
        here += double(timer.nsecsElapsed()) / 1e3 / Titles;
        timer.restart();
        for (int i = 0; i < Titles; ++i)
            benchmark::DoNotOptimize(process.measure(blankPage, style, title(i), MeasuringProcess::Side::Height));
        there += double(timer.nsecsElapsed()) / 1e3 / Titles;
        const WhileMeasuring events([] { QCoreApplication::processEvents(); });
        timer.restart();
        for (int i = 0; i < Titles; ++i)
            benchmark::DoNotOptimize(process.measure(blankPage, style, title(i), MeasuringProcess::Side::Height));
        serving += double(timer.nsecsElapsed()) / 1e3 / Titles;
    }
    state.counters["in_process_us"] = here / double(state.iterations());
    state.counters["measuring_process_us"] = there / double(state.iterations());
    state.counters["serving_events_us"] = serving / double(state.iterations());
    state.counters["ratio"] = there / here;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TemporaryUserFolders folders;
    PinnedFonts::use();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerMarkups();
    benchmark::RegisterBenchmark("roundTrip", roundTrip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
