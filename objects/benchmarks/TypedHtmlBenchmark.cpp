// Typed HTML on the whole road it takes in a build: a text box's RTF that
// keeps its markup, converted to the box's HTML and measured by the render
// host, as a paste could bring it: 1 MB of plain text, of <b>x</b>, of <b>
// nested in <b>, and 20,000 and 100,000 nested <div>; each beside a text
// of half its size, so that growth in proportion to the text shows.  And
// tables nested in tables: 100 and 1,000 deep in a cell beside another, as
// wide as their cell; 100,000 deep alone in their cell.
// And, at 250 KB and 1 MB, markup whose parse builds far more than its
// tags: formatting a parser reopens in every paragraph (a thousand <b id=N>
// left open in one, a hundred <b class=cN>), misnested formatting
// (<b><i>x</b></i>), and texts of many small tags: scripts, line breaks
// typed as end tags deep in divisions, paragraphs left open, cells of one
// row, empty paragraphs, a long text in a hundred nested tables.
// And, at 256 KB and 1 MB, markup whose measuring costs more than its
// elements: a style sheet of a class rule for each paragraph, pictures and
// SVG pictures by the thousand (inline frames beside them), and formatting
// nested 250 to 500 deep where each level sets something (a colour, a font
// size, a face reopened in every paragraph, a padding), with words after
// it, and rules of one class that each pick every paragraph; tables of
// one cell in each of tens of thousands of rows, and of one long row over
// as many short ones.
// And numbers no browser lays out: a cell of 100,000,000 columns, and
// cells of a thousand columns each at 250 KB and 1 MB; and tags of many
// attributes: <b> of 32 KB to 1 MB of them, <div> of 10,000 to 130,000.
// Reports the time of each step, the memory each takes at its peak, and
// the parse's own peak.
// And shapes whose cost no count of the measurer saw, each at two sizes
// four times apart in one run (filter "shapes/"): rules of long selectors
// over divisions nested 300 deep, font sizes of a fraction of a pixel by
// the thousand, a row span in every row, row spans to the table's end over
// as many rows, attributes on end tags, and attributes inside an SVG's or
// a MathML's style and an SVG's title.  Reports the processor time of the
// writer and of the measuring process at each size, and the ratio of their
// sums, which grows about as the text (four) for a shape measured in
// proportion to its text; and whether the process's limits stopped it.
#include "AppFolders.h"
#include "BuildContext.h"
#include "ImageSurface.h"
#include "MeasuringProcess.h"
#include "MeasuringWork.h"
#include "PinnedFonts.h"
#include "ProcessMemory.h"
#include "RenderHost.h"
#include "RichTextHtml.h"
#include "TemporaryUserFolders.h"
#include "ProcessorTime.h"
#include "TypedFragment.h"
#include "WholeHeight.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;
constexpr int BoxWidth = 500;

// The typed text of about `size` characters: the unit over and over, then
// the closing unit as often, if any.
QString repeated(const QString &unit, qsizetype size, const QString &closing = {})
{
    const qsizetype count = size / (unit.size() + closing.size());
    return unit.repeated(count) + closing.repeated(count);
}

QString plainText(qsizetype size)
{
    // Lines of the editor, as a pasted text has them.
    const QString line = QStringLiteral("Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura, "
                                        "che la diritta via era smarrita.\\par\r\n");
    return repeated(line, size);
}

QString rtfOf(const QString &typed)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;}\r\n\\f0\\fs20 ")
           + typed + QStringLiteral("}");
}

RenderHost &host()
{
    static RenderHost instance;
    return instance;
}

void typedRoad(benchmark::State &state, const QString &typed)
{
    const QString rtf = rtfOf(typed);
    QTemporaryDir out;
    double converting = 0;
    double measuring = 0;
    qint64 convertingPeak = 0;
    qint64 measuringPeak = 0;
    int height = 0;
    qint64 work = 0;
    for (auto _ : state) {
        ProcessMemory::restartPeak();
        qint64 before = ProcessMemory::resident();
        QElapsedTimer timer;
        timer.start();
        BuildContext context(out.path(), BuildContext::Kind::Export);
        ImageSurface surface;
        RichTextHtml converter(context, surface, {});
        converter.setMaxPictureWidth(BoxWidth);
        const ConvertedText converted = converter.convert(rtf, QStringLiteral("home_0_00"), TextMarkup::Kept);
        converting += double(timer.nsecsElapsed()) / 1e9;
        convertingPeak = std::max(convertingPeak, ProcessMemory::peak() - before);
        ProcessMemory::restartPeak();
        before = ProcessMemory::resident();
        timer.restart();
        height = host().GetDivSize(QStringLiteral("width:%1").arg(BoxWidth), converted.html, true);
        measuring += double(timer.nsecsElapsed()) / 1e9;
        work = MeasuringWork::used();
        measuringPeak = std::max(measuringPeak, ProcessMemory::peak() - before);
    }
    const double runs = double(state.iterations());
    // The parse alone: what it holds at its peak, and where the rest of
    // the text became text (-1: nowhere).
    const TypedFragment::ParseCost parse = TypedFragment(typed).parseCost();
    state.counters["typed_KB"] = double(typed.size()) / 1024;
    state.counters["convert_s"] = converting / runs;
    state.counters["convert_peak_MB"] = double(convertingPeak) / Megabyte;
    state.counters["parse_peak_MB"] = double(parse.peakBytes) / Megabyte;
    state.counters["cut_at_KB"] = parse.cutAt < 0 ? -1.0 : double(parse.cutAt) / 1024;
    state.counters["measure_s"] = measuring / runs;
    state.counters["measure_peak_MB"] = double(measuringPeak) / Megabyte;
    state.counters["height"] = height;
    // The work the measurement counted, for each character typed.
    state.counters["work_per_char"] = double(work) / double(std::max<qsizetype>(1, typed.size()));
}

struct Sample
{
    QString name;
    std::function<QString()> typed;
};

// About `size` characters: the opening once, then the unit over and over.
QString openingThenRepeated(const QString &opening, const QString &unit, qsizetype size)
{
    return opening + unit.repeated(std::max<qsizetype>(0, (size - opening.size()) / unit.size()));
}

// Numbered tags ("<b id=0>", "<b id=1>"...).
QString numbered(const QString &pattern, int count)
{
    QString tags;
    for (int i = 0; i < count; ++i)
        tags += pattern.arg(i);
    return tags;
}

// The inputs that cost more to parse than their tags, at a size.
std::vector<Sample> costlyParses(const QString &suffix, qsizetype size)
{
    const QString paragraph = QStringLiteral("<p>x</p>");
    const QString tables = QStringLiteral("<table width=100%><tr><td>x y</td><td>").repeated(100);
    const QString tablesEnd = QStringLiteral("</td></tr></table>").repeated(100);
    const QString divisions = QStringLiteral("<div>").repeated(510);
    return {
        {QStringLiteral("reopenedIds/") + suffix,
         [=] {
             const QString opening = QStringLiteral("<p>") + numbered(QStringLiteral("<b id=%1>"), 1000) + QStringLiteral("</p>");
             return openingThenRepeated(opening, paragraph, size);
         }},
        {QStringLiteral("reopenedClasses/") + suffix,
         [=] { return openingThenRepeated(QStringLiteral("<p>") + numbered(QStringLiteral("<b class=c%1>"), 100), paragraph, size); }},
        {QStringLiteral("misnested/") + suffix, [=] { return repeated(QStringLiteral("<b><i>x</b></i>"), size); }},
        {QStringLiteral("scripts/") + suffix, [=] { return repeated(QStringLiteral("<script></script>"), size); }},
        {QStringLiteral("breaksInDivisions/") + suffix, [=] { return openingThenRepeated(divisions, QStringLiteral("</br>"), size); }},
        {QStringLiteral("openParagraphs/") + suffix, [=] { return repeated(QStringLiteral("<p>x"), size); }},
        {QStringLiteral("cellsOfOneRow/") + suffix,
         [=] { return openingThenRepeated(QStringLiteral("<table><tr>"), QStringLiteral("<td>x"), size); }},
        {QStringLiteral("emptyParagraphs/") + suffix, [=] { return repeated(QStringLiteral("<p>"), size); }},
        {QStringLiteral("textInNestedTables/") + suffix,
         [=] { return tables + plainText(size - tables.size() - tablesEnd.size()) + tablesEnd; }},
    };
}

// About `size` characters of words after the opening.
QString wordsAfter(const QString &opening, qsizetype size)
{
    return openingThenRepeated(opening, QStringLiteral("parola "), size);
}

// The inputs whose measuring costs more than the elements they make, at a size.
std::vector<Sample> costlyMeasures(const QString &suffix, qsizetype size)
{
    return {
        {QStringLiteral("classRules/") + suffix,
         [=] {
             // The braces escaped, as the editor writes them in its rich text.
             const int count = int(size / 40);
             return QStringLiteral("<style>") + numbered(QStringLiteral(".c%1\\{color:red\\}"), count)
                    + QStringLiteral("</style>") + numbered(QStringLiteral("<p class=c%1>x"), count);
         }},
        {QStringLiteral("svgPictures/") + suffix, [=] { return repeated(QStringLiteral("<svg></svg>"), size); }},
        {QStringLiteral("inlineFrames/") + suffix, [=] { return repeated(QStringLiteral("<iframe></iframe>"), size); }},
        {QStringLiteral("pictures/") + suffix, [=] { return repeated(QStringLiteral("<img src=a.gif>"), size); }},
        {QStringLiteral("nestedColours/") + suffix,
         [=] {
             QString spans;
             for (int i = 0; i < 500; ++i)
                 spans += QStringLiteral("<span style=\"color:#%1\">").arg(i * 33023 % 0xFFFFFF, 6, 16, QLatin1Char('0'));
             return wordsAfter(spans, size);
         }},
        {QStringLiteral("nestedBoldItalic/") + suffix,
         [=] { return wordsAfter(QStringLiteral("<b><i>").repeated(250), size); }},
        {QStringLiteral("facesReopened/") + suffix,
         [=] {
             QString lines;
             for (int i = 0; lines.size() < size; ++i)
                 lines += QStringLiteral("<p><font face=F%1>una riga di testo\\par\r\n").arg(i);
             return lines;
         }},
        {QStringLiteral("paddedSpans/") + suffix,
         [=] { return wordsAfter(QStringLiteral("<span style=\"padding:1px\">").repeated(500), size); }},
        {QStringLiteral("rulesOfOneClass/") + suffix,
         [=] {
             const int count = int(size / 32);
             return QStringLiteral("<style>") + QStringLiteral(".a\\{color:red\\}").repeated(count)
                    + QStringLiteral("</style>") + QStringLiteral("<p class=a>x").repeated(count);
         }},
        {QStringLiteral("rowsOfOneCell/") + suffix,
         [=] { return QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(size / 9); }},
        {QStringLiteral("longRowOverRows/") + suffix,
         [=] {
             const qsizetype cells = size / 14;
             return QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(cells)
                    + QStringLiteral("<tr><td>x").repeated(cells);
         }},
        {QStringLiteral("nestedFontSizes/") + suffix,
         [=] {
             QString fonts;
             for (int i = 0; i < 500; ++i)
                 fonts += QStringLiteral("<font size=%1>").arg(i % 7 + 1);
             return wordsAfter(fonts, size);
         }},
    };
}

// Spans no browser lays out, and the cells of one row each spanning a
// thousand columns, as many as about `size` characters hold.
std::vector<Sample> hugeSpans()
{
    const QString row = QStringLiteral("<table><tr>");
    const QString spanning = QStringLiteral("<td colspan=1000>x");
    return {
        {QStringLiteral("colspan/100000000"),
         [] { return QStringLiteral("<table><tr><td colspan=100000000>x</td></tr></table>"); }},
        {QStringLiteral("colspan/1000000"), [] { return QStringLiteral("<table><tr><td colspan=1000000>x</td></tr></table>"); }},
        {QStringLiteral("cellsOf1000Columns/250KB"), [=] { return openingThenRepeated(row, spanning, Megabyte / 4); }},
        {QStringLiteral("cellsOf1000Columns/1MB"), [=] { return openingThenRepeated(row, spanning, Megabyte); }},
    };
}

// One tag of numbered attributes ("<b a0 a1 ...>x</b>"), about `size`
// characters, at most `count` attributes.
QString attributesOf(const QString &tag, qsizetype size, int count = std::numeric_limits<int>::max())
{
    QString typed = QLatin1Char('<') + tag;
    for (int i = 0; typed.size() < size && i < count; ++i)
        typed += QStringLiteral(" a") + QString::number(i);
    return typed + QStringLiteral(">x</") + tag + QLatin1Char('>');
}

std::vector<Sample> manyAttributes()
{
    std::vector<Sample> samples;
    for (const auto &[suffix, size] : {std::pair{QStringLiteral("32KB"), Megabyte / 32}, std::pair{QStringLiteral("128KB"), Megabyte / 8},
                                       std::pair{QStringLiteral("250KB"), Megabyte / 4}, std::pair{QStringLiteral("1MB"), Megabyte}})
        samples.push_back({QStringLiteral("attributesOfB/") + suffix, [=] { return attributesOf(QStringLiteral("b"), size); }});
    for (const int count : {10000, 40000, 130000})
        samples.push_back({QStringLiteral("attributesOfDiv/") + QString::number(count),
                           [=] { return attributesOf(QStringLiteral("div"), 16 * Megabyte, count); }});
    return samples;
}

// The typed text as the editor's rich text holds it: its own characters
// escaped.
QString rtfEscaped(const QString &typed)
{
    QString body;
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            body += QLatin1Char('\\');
        body += c;
    }
    return body;
}

// The processor time of the whole road for a typed text: the writer's,
// here, and the measuring process's; the height it built, and whether the
// measuring process's limits stopped it.
struct RoadCost
{
    double writer = 0;
    double measuring = 0;
    int height = 0;
    bool pastLimit = false;

    [[nodiscard]] double seconds() const { return writer + measuring; }
};

RoadCost roadCostOf(const QString &typed)
{
    QTemporaryDir out;
    const double start = threadProcessorSeconds();
    BuildContext context(out.path(), BuildContext::Kind::Export);
    ImageSurface surface;
    RichTextHtml converter(context, surface, {});
    converter.setMaxPictureWidth(BoxWidth);
    const ConvertedText converted = converter.convert(rtfOf(rtfEscaped(typed)), QStringLiteral("home_0_00"), TextMarkup::Kept);
    RoadCost cost;
    cost.writer = threadProcessorSeconds() - start;
    // As the render host measures it, with what the process spent.
    const MeasuringProcess::Measure measure =
        MeasuringProcess::shared().measure(AppFolders::programResource(QStringLiteral("_blank.html")),
                                           QStringLiteral("width:%1").arg(BoxWidth), converted.html,
                                           MeasuringProcess::Side::Height);
    cost.measuring = double(measure.processorTime.count()) / 1e9;
    cost.pastLimit = measure.outcome != MeasuringProcess::Outcome::Measured;
    cost.height = cost.pastLimit ? int(WholeHeight::of(QStringLiteral("width:%1").arg(BoxWidth), converted.html))
                                 : measure.pixels;
    return cost;
}

// A shape of typed text at a size in characters.
struct Shape
{
    const char *name;
    qsizetype smaller;
    std::function<QString(qsizetype)> typed;
};

// Numbered attributes after a start, to about size characters.
QString attributesAfter(const QString &start, qsizetype size, const QString &end)
{
    QString typed = start;
    for (int i = 0; typed.size() < size; ++i)
        typed += QStringLiteral(" a") + QString::number(i);
    return typed + end;
}

const Shape Shapes[] = {
    {"longSelectorsOverNestedDivisions", 4 * 1024,
     [](qsizetype size) {
         const QString opening = QStringLiteral("<style>section div div div div div div div div div span{color:red}</style>")
                                 + QStringLiteral("<div>").repeated(300);
         return openingThenRepeated(opening, QStringLiteral("<span>x</span>"), size);
     }},
    {"fractionalFontSizes", 60 * 1024,
     [](qsizetype size) {
         QString spans;
         for (int n = 1; spans.size() < size; n = n % 9999 + 1)
             spans += QStringLiteral("<span style=\"font-size:%1.%2px\">x</span>").arg(n).arg(n % 10);
         return spans;
     }},
    {"rowSpanInEveryRow", 16 * 1024,
     [](qsizetype size) { return openingThenRepeated(QStringLiteral("<table>"), QStringLiteral("<tr><td rowspan=65534>x"), size); }},
    {"rowSpansToTheEndOverAsManyRows", 64 * 1024,
     [](qsizetype size) {
         const qsizetype cells = size / 24;
         return QStringLiteral("<table><tr>") + QStringLiteral("<td rowspan=0>").repeated(cells)
                + QStringLiteral("<tr><td>x").repeated(cells);
     }},
    {"attributesOnAnEndTag", 64 * 1024,
     [](qsizetype size) { return attributesAfter(QStringLiteral("<b>x</b"), size, QStringLiteral(">y")); }},
    {"attributesInAnSvgStyle", 64 * 1024,
     [](qsizetype size) { return attributesAfter(QStringLiteral("<svg><style><b"), size, QStringLiteral(">x")); }},
    {"attributesInAMathStyle", 64 * 1024,
     [](qsizetype size) { return attributesAfter(QStringLiteral("<math><style><b"), size, QStringLiteral(">x")); }},
    {"attributesInAnSvgTitle", 64 * 1024,
     [](qsizetype size) { return attributesAfter(QStringLiteral("<svg><title><b"), size, QStringLiteral(">x")); }},
};

void shapeAtTwoSizes(benchmark::State &state, const Shape &shape)
{
    const QString smaller = shape.typed(shape.smaller);
    const QString larger = shape.typed(4 * shape.smaller);
    RoadCost small;
    RoadCost large;
    // The measuring process started, and the writer's tables read, before
    // anything is timed.
    (void)roadCostOf(QStringLiteral("x"));
    for (auto _ : state) {
        small = roadCostOf(smaller);
        large = roadCostOf(larger);
    }
    state.counters["small_KB"] = double(smaller.size()) / 1024;
    state.counters["small_writer_s"] = small.writer;
    state.counters["small_measuring_s"] = small.measuring;
    state.counters["large_writer_s"] = large.writer;
    state.counters["large_measuring_s"] = large.measuring;
    state.counters["cpu_ratio"] = large.seconds() / std::max(small.seconds(), 1e-9);
    state.counters["small_height"] = small.height;
    state.counters["large_height"] = large.height;
    // 1: the measuring process's limit stopped the text, which got its whole height.
    state.counters["small_past_limit"] = small.pastLimit;
    state.counters["large_past_limit"] = large.pastLimit;
}

void registerShapes()
{
    for (const Shape &shape : Shapes)
        benchmark::RegisterBenchmark((QStringLiteral("shapes/") + QLatin1String(shape.name)).toStdString().c_str(),
                                     [&shape](benchmark::State &state) { shapeAtTwoSizes(state, shape); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
}

void registerSamples()
{
    const QString bold = QStringLiteral("<b>x</b>");
    const QString nestedBold = QStringLiteral("<b>");
    const QString division = QStringLiteral("<div>");
    const QString divisionEnd = QStringLiteral("</div>");
    const QString fullTable = QStringLiteral("<table width=100%><tr><td>x y</td><td>");
    const QString table = QStringLiteral("<table><tr><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    std::vector<Sample> samples = {
        {QStringLiteral("plain/512KB"), [] { return plainText(Megabyte / 2); }},
        {QStringLiteral("plain/1MB"), [] { return plainText(Megabyte); }},
        {QStringLiteral("bold/512KB"), [=] { return repeated(bold, Megabyte / 2); }},
        {QStringLiteral("bold/1MB"), [=] { return repeated(bold, Megabyte); }},
        {QStringLiteral("nestedBold/512KB"), [=] { return repeated(nestedBold, Megabyte / 2); }},
        {QStringLiteral("nestedBold/1MB"), [=] { return repeated(nestedBold, Megabyte); }},
        {QStringLiteral("nestedDiv/10000"), [=] { return division.repeated(10000) + divisionEnd.repeated(10000); }},
        {QStringLiteral("nestedDiv/20000"), [=] { return division.repeated(20000) + divisionEnd.repeated(20000); }},
        {QStringLiteral("nestedDiv/50000"), [=] { return division.repeated(50000) + divisionEnd.repeated(50000); }},
        {QStringLiteral("nestedDiv/100000"), [=] { return division.repeated(100000) + divisionEnd.repeated(100000); }},
        {QStringLiteral("nestedTable/100"), [=] { return fullTable.repeated(100) + tableEnd.repeated(100); }},
        {QStringLiteral("nestedTable/1000"), [=] { return fullTable.repeated(1000) + tableEnd.repeated(1000); }},
        {QStringLiteral("nestedTable/100000"), [=] { return table.repeated(100000) + tableEnd.repeated(100000); }},
    };
    auto add = [](const Sample &sample, int repetitions) {
        const QString typed = sample.typed();
        const std::string name = sample.name.toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [typed](benchmark::State &state) { typedRoad(state, typed); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(false)
            ->UseRealTime();
    };
    for (const Sample &sample : samples)
        add(sample, 3);
    for (const std::vector<Sample> &once : {hugeSpans(), manyAttributes()})
        for (const Sample &sample : once)
            add(sample, 1);
    // Measured once: measuring some of them takes minutes.
    for (const auto &[suffix, size] : {std::pair{QStringLiteral("250KB"), Megabyte / 4}, std::pair{QStringLiteral("1MB"), Megabyte}})
        for (const Sample &sample : costlyParses(suffix, size))
            add(sample, 1);
    for (const auto &[suffix, size] : {std::pair{QStringLiteral("64KB"), Megabyte / 16}, std::pair{QStringLiteral("256KB"), Megabyte / 4}, std::pair{QStringLiteral("1MB"), Megabyte}})
        for (const Sample &sample : costlyMeasures(suffix, size))
            add(sample, 1);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TemporaryUserFolders folders;
    PinnedFonts::use();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerSamples();
    registerShapes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
