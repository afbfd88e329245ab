// Typed HTML on the whole road it takes in a build: a text box's RTF that
// keeps its markup, converted to the box's HTML and measured by the render
// host, as a paste could bring it: 1 MB of plain text, of <b>x</b>, of <b>
// nested in <b>, and 20,000 and 100,000 nested <div>; each beside a text
// of half its size, so that growth in proportion to the text shows.  And
// tables nested in tables: 100 and 1,000 deep in a cell beside another, as
// wide as their cell; 100,000 deep alone in their cell.
// Reports the time of each step and the memory the road takes at its peak.

#include "BuildContext.h"
#include "ImageSurface.h"
#include "PinnedFonts.h"
#include "RenderHost.h"
#include "RichTextHtml.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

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

// A figure of the process's memory that /proc/self/status names ("VmRSS:"), in bytes.
qint64 memoryFigure(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

qint64 resident()
{
    return memoryFigure("VmRSS:");
}

// The peak of the process's resident memory since the last reset.
qint64 residentPeak()
{
    return memoryFigure("VmHWM:");
}

// Starts the peak anew from what the process holds now.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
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
    qint64 peak = 0;
    int height = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 before = resident();
        QElapsedTimer timer;
        timer.start();
        BuildContext context(out.path(), BuildContext::Kind::Export);
        ImageSurface surface;
        RichTextHtml converter(context, surface, {});
        converter.setMaxPictureWidth(BoxWidth);
        const ConvertedText converted = converter.convert(rtf, QStringLiteral("home_0_00"), TextMarkup::Kept);
        converting += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        height = host().GetDivSize(QStringLiteral("width:%1").arg(BoxWidth), converted.html, true);
        measuring += double(timer.nsecsElapsed()) / 1e9;
        peak = std::max(peak, residentPeak() - before);
    }
    const double runs = double(state.iterations());
    state.counters["typed_KB"] = double(typed.size()) / 1024;
    state.counters["convert_s"] = converting / runs;
    state.counters["measure_s"] = measuring / runs;
    state.counters["peak_MB"] = double(peak) / Megabyte;
    state.counters["height"] = height;
}

struct Sample
{
    const char *name;
    std::function<QString()> typed;
};

void registerSamples()
{
    const QString bold = QStringLiteral("<b>x</b>");
    const QString nestedBold = QStringLiteral("<b>");
    const QString division = QStringLiteral("<div>");
    const QString divisionEnd = QStringLiteral("</div>");
    const QString fullTable = QStringLiteral("<table width=100%><tr><td>x y</td><td>");
    const QString table = QStringLiteral("<table><tr><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    const Sample samples[] = {
        {"plain/512KB", [] { return plainText(Megabyte / 2); }},
        {"plain/1MB", [] { return plainText(Megabyte); }},
        {"bold/512KB", [=] { return repeated(bold, Megabyte / 2); }},
        {"bold/1MB", [=] { return repeated(bold, Megabyte); }},
        {"nestedBold/512KB", [=] { return repeated(nestedBold, Megabyte / 2); }},
        {"nestedBold/1MB", [=] { return repeated(nestedBold, Megabyte); }},
        {"nestedDiv/10000", [=] { return division.repeated(10000) + divisionEnd.repeated(10000); }},
        {"nestedDiv/20000", [=] { return division.repeated(20000) + divisionEnd.repeated(20000); }},
        {"nestedDiv/50000", [=] { return division.repeated(50000) + divisionEnd.repeated(50000); }},
        {"nestedDiv/100000", [=] { return division.repeated(100000) + divisionEnd.repeated(100000); }},
        {"nestedTable/100", [=] { return fullTable.repeated(100) + tableEnd.repeated(100); }},
        {"nestedTable/1000", [=] { return fullTable.repeated(1000) + tableEnd.repeated(1000); }},
        {"nestedTable/100000", [=] { return table.repeated(100000) + tableEnd.repeated(100000); }},
    };
    for (const Sample &sample : samples) {
        const QString typed = sample.typed();
        benchmark::RegisterBenchmark(sample.name, [typed](benchmark::State &state) { typedRoad(state, typed); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(false)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit().constData(), 1);
    PinnedFonts::use();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerSamples();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
