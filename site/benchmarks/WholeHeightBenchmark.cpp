// The height that holds a text whole (WholeHeight) of crafted markup of
// 256 KB and of 1 MB, each shape at both sizes in one run: the processor
// time of each, and how much more the larger took for four times the text
// (about 4 where the cost follows the text), and the memory it took at its
// peak.  The shapes are those that cost the measuring engine or a parser
// far more than their length: tags nested a hundred thousand deep, tens of
// thousands of attributes on a start tag and on an end tag, a style sheet
// of a rule for each of thousands of classes, rules of one class over as
// many paragraphs, an element of thousands of classes, thousands of
// pictures in a line, tens of thousands of table rows, fonts growing in
// nested elements, words.

#include "ProcessMemory.h"
#include "WholeHeight.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>

#include <ctime>
#include <functional>

namespace {

constexpr qsizetype Kilobyte = 1024;
constexpr qsizetype Megabyte = 1024 * Kilobyte;
constexpr qsizetype Small = 256 * Kilobyte;
constexpr qsizetype Large = Megabyte;
const QString BoxStyle = QStringLiteral("width:500");

// The unit made of count, over and over from 0, to about size characters.
QString numbered(const std::function<QString(int)> &unit, qsizetype size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += unit(i);
    return text;
}

QString attributes(qsizetype size)
{
    return numbered([](int i) { return QStringLiteral(" a%1=%1").arg(i); }, size);
}

struct Shape
{
    const char *name;
    std::function<QString(qsizetype)> text;
};

const Shape Shapes[] = {
    {"nestedTags", [](qsizetype size) { return QStringLiteral("<div>").repeated(size / 5) + QStringLiteral("x"); }},
    {"attributesOfAStartTag", [](qsizetype size) { return QStringLiteral("<b") + attributes(size) + QStringLiteral(">x</b>"); }},
    {"attributesOfAnEndTag",
     [](qsizetype size) { return QStringLiteral("<b>x</b") + attributes(size) + QStringLiteral(">y"); }},
    {"ruleForEachClass",
     [](qsizetype size) {
         return QStringLiteral("<style>")
                + numbered([](int i) { return QStringLiteral(".c%1{padding:%1px}").arg(i); }, size)
                + QStringLiteral("</style><p class=c1>x");
     }},
    {"rulesOfOneClassOverParagraphs",
     [](qsizetype size) {
         return QStringLiteral("<style>") + QStringLiteral(".c{color:red}").repeated(size / 26)
                + QStringLiteral("</style>") + QStringLiteral("<p class=c>x").repeated(size / 26);
     }},
    {"classesOfAnElement",
     [](qsizetype size) {
         return QStringLiteral("<p class=\"") + numbered([](int i) { return QStringLiteral("c%1 ").arg(i); }, size)
                + QStringLiteral("\">x");
     }},
    {"picturesInALine",
     [](qsizetype size) { return QStringLiteral("<span>") + QStringLiteral("<svg></svg><img src=a.gif>").repeated(size / 26); }},
    {"tableRows", [](qsizetype size) { return QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(size / 9); }},
    {"growingFonts",
     [](qsizetype size) { return QStringLiteral("<span style=\"font-size:1.1em\">").repeated(size / 32) + QStringLiteral("x"); }},
    {"words", [](qsizetype size) { return QStringLiteral("parola ").repeated(size / 7); }},
};

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time one height takes, and the memory at its peak.
struct Cost
{
    double seconds = 0;
    qint64 peak = 0;
};

Cost costOf(const QString &text)
{
    ProcessMemory::restartPeak();
    const qint64 before = ProcessMemory::resident();
    const double start = processorSeconds();
    benchmark::DoNotOptimize(WholeHeight::of(BoxStyle, text));
    return {processorSeconds() - start, ProcessMemory::peak() - before};
}

void measure(benchmark::State &state, const Shape &shape)
{
    const QString small = shape.text(Small);
    const QString large = shape.text(Large);
    Cost smallCost;
    Cost largeCost;
    for (auto _ : state) {
        smallCost = costOf(small);
        largeCost = costOf(large);
    }
    state.counters["small_ms"] = smallCost.seconds * 1000;
    state.counters["large_ms"] = largeCost.seconds * 1000;
    state.counters["growth_for_4x"] = smallCost.seconds > 0 ? largeCost.seconds / smallCost.seconds : 0;
    state.counters["large_peak_MB"] = double(largeCost.peak) / Megabyte;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const Shape &shape : Shapes)
        benchmark::RegisterBenchmark(shape.name, [&shape](benchmark::State &state) { measure(state, shape); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
