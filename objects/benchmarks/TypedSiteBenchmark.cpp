// Typed HTML measured by the visitors' browser, against what Lumbra's own
// engine costs for the same boxes, each pair in one run:
// - "start": Lumbra's start starts no browser: the measuring process
//   measures what Lumbra wrote with no browser process beside it, and the
//   browser starts with the first typed text (its processes are counted).
// - "measure": 200 texts of documentation, each different, measured one
//   after another once the browser has started; the median time of one
//   measure in the browser and in Lumbra's own engine, and their ratio.
// - "site": an export of a site of 2,000 pages, 100 of which hold a text
//   of documentation typed as HTML, its typed HTML measured by the browsers
//   and by Lumbra's own engine, which measures it as it measures a site
//   without typed HTML, each twice; the time of each build, and the ratio
//   of their means; and the most memory the browsers held in all during a
//   build (their proportional share, which counts what their processes
//   share once, and the sum of what each holds).  Each build starts its own
//   measuring process, as the first export after Lumbra's start does.

#include "BuildTestSite.h"
#include "CurrentFolder.h"
#include "MeasuringProcess.h"
#include "PageObjectKinds.h"
#include "ProcessGroupUsage.h"
#include "RenderHost.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TemporaryUserFolders.h"
#include "TextObject.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Documentation as generators write it: a heading, paragraphs, a listing,
// a table and a list, numbered so that no two are alike.
QString documentation(int n)
{
    QString html = QStringLiteral("<h2>Capitolo %1</h2>\n").arg(n);
    for (int i = 0; i < 4; ++i)
        html += QStringLiteral("<p>Il comando <code>prova%1</code> legge il file indicato e scrive il risultato "
                               "nella cartella di lavoro; con l'opzione <b>-v</b> descrive ogni passo.</p>\n")
                    .arg(n * 10 + i);
    html += QStringLiteral("<pre>$ prova%1 -v dati.txt\nletti 12 record\nscritti 12 record\n</pre>\n").arg(n);
    html += QStringLiteral("<table border=1><tr><th>Opzione</th><th>Effetto</th></tr><tr><td>-v</td><td>descrive "
                           "ogni passo</td></tr><tr><td>-q</td><td>tace</td></tr></table>\n");
    html += QStringLiteral("<ul><li>primo punto %1</li><li>secondo punto</li><li>terzo punto</li></ul>\n").arg(n);
    return html;
}

QString rtfOf(const QString &typed)
{
    QString escaped = typed;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('{'), QStringLiteral("\\{"))
        .replace(QLatin1Char('}'), QStringLiteral("\\}"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\par\r\n"));
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ") + escaped
           + QStringLiteral("}");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A process as /proc tells it: its parent and its group.
struct ProcessEntry
{
    pid_t id = 0;
    pid_t parent = 0;
    pid_t group = 0;
};

std::vector<ProcessEntry> runningProcesses()
{
    std::vector<ProcessEntry> found;
    const QStringList running = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : running) {
        bool isProcess = false;
        const pid_t pid = pid_t(name.toLongLong(&isProcess));
        QFile stat(QStringLiteral("/proc/") + name + QStringLiteral("/stat"));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // After the command, which may hold blanks: the state, the parent,
        // the group.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 2)
            found.push_back({pid, pid_t(fields[1].toLongLong()), pid_t(fields[2].toLongLong())});
    }
    return found;
}

// The process groups of the browsers the measuring process started: each
// browser runs in a group of its own, led by the process started.
std::vector<pid_t> browserGroupsOf(qint64 measurer)
{
    std::vector<pid_t> groups;
    for (const ProcessEntry &process : runningProcesses()) {
        if (process.parent == measurer && process.group == process.id)
            groups.push_back(process.group);
    }
    return groups;
}

int browserProcessesOf(qint64 measurer)
{
    const std::vector<pid_t> groups = browserGroupsOf(measurer);
    return groups.empty() ? 0 : ProcessGroupUsage::of(groups).processes;
}

// What the browsers' processes hold now, in bytes: their proportional share
// of it (what they share counted once) and the sum of what each holds.
struct BrowsersMemory
{
    qint64 proportional = 0;
    qint64 resident = 0;
};

BrowsersMemory browsersMemoryOf(qint64 measurer)
{
    BrowsersMemory memory;
    const std::vector<pid_t> groups = browserGroupsOf(measurer);
    for (const ProcessEntry &process : runningProcesses()) {
        if (std::find(groups.begin(), groups.end(), process.group) == groups.end())
            continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(process.id));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            const qint64 kilobytes = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
            if (line.startsWith("Pss:"))
                memory.proportional += kilobytes * 1024;
            else if (line.startsWith("Rss:"))
                memory.resident += kilobytes * 1024;
        }
    }
    return memory;
}

// The most the browsers hold while it watches: read every tenth of a
// second on a thread of its own.
class MemoryWatch
{
public:
    explicit MemoryWatch(const std::atomic<qint64> &measurer)
        : m_thread([this, &measurer] {
            while (!m_done) {
                const BrowsersMemory now = browsersMemoryOf(measurer);
                m_most.proportional = std::max(m_most.proportional, now.proportional);
                m_most.resident = std::max(m_most.resident, now.resident);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        })
    {
    }
    ~MemoryWatch() { stop(); }
    MemoryWatch(const MemoryWatch &) = delete;
    MemoryWatch &operator=(const MemoryWatch &) = delete;

    BrowsersMemory stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_most;
    }

private:
    std::atomic<bool> m_done = false;
    BrowsersMemory m_most;
    std::thread m_thread;
};

void start(benchmark::State &state)
{
    QTemporaryDir folder;
    const CurrentFolderScope scope(folder.path());
    MeasuringProcess &process = MeasuringProcess::shared();
    qint64 measurer = 0;
    process.setHandedOver([&measurer](qint64 processId) { measurer = processId; });
    int beforeTyped = -1;
    int afterTyped = -1;
    for (auto _ : state) {
        // As Lumbra starts: a fresh measuring process, which measures a
        // title of Lumbra's own first.
        process.end();
        RenderHost host;
        benchmark::DoNotOptimize(host.MeasureDiv(QStringLiteral("font:8pt Tahoma"), QStringLiteral("Benvenuto"), true));
        beforeTyped = browserProcessesOf(measurer);
        benchmark::DoNotOptimize(
            host.MeasureDiv(QStringLiteral("width:500"), documentation(-1), true, RenderHost::Written::Typed));
        afterTyped = browserProcessesOf(measurer);
    }
    process.setHandedOver(nullptr);
    state.counters["browser_processes_at_start"] = beforeTyped;
    state.counters["browser_processes_after_first_typed"] = afterTyped;
}

void measure(benchmark::State &state)
{
    QTemporaryDir folder;
    const CurrentFolderScope scope(folder.path());
    RenderHost host;
    RenderHost ownEngine(RenderHost::TypedLayout::OwnEngine);
    constexpr int Texts = 200;
    const QString box = QStringLiteral("width:500");
    // The browser starts with the first text, before the timing.
    (void)host.MeasureDiv(box, documentation(-1), true, RenderHost::Written::Typed);
    std::vector<double> browser;
    std::vector<double> own;
    for (auto _ : state) {
        for (int i = 0; i < Texts; ++i) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(host.MeasureDiv(box, documentation(i), true, RenderHost::Written::Typed));
            browser.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            benchmark::DoNotOptimize(ownEngine.MeasureDiv(box, documentation(i), true, RenderHost::Written::Typed));
            own.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["browser_median_ms"] = median(browser);
    state.counters["own_median_ms"] = median(own);
    state.counters["ratio"] = median(browser) / median(own);
}

// pages pages, each with a box of a few words; every twentieth holds a text
// of documentation instead, typed as HTML.
std::unique_ptr<Site> siteWithTypedTexts(int pages)
{
    auto site = std::make_unique<Site>();
    site->setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site->setModelColor(QStringLiteral("#2E6DA4"));
    site->setTitle(QStringLiteral("Manuale"));
    for (int i = 0; i < pages; ++i) {
        Page &page = AddPage(*site, QStringLiteral("pg%1").arg(i + 1, 4, 10, QLatin1Char('0')), QStringLiteral("menu"),
                             qint16(i), QStringLiteral("Pagina %1").arg(i + 1));
        TextObject &text = placeOn<TextObject>(page, QStringLiteral("0_01"), 0);
        const bool documented = i % 20 == 0;
        text.setHTMLEnabled(documented);
        text.setText(rtfOf(documented ? documentation(i) : QStringLiteral("Pagina %1 del manuale.").arg(i + 1)));
    }
    return site;
}

struct Export
{
    double seconds = -1;
    // Texts whose height was not laid out, by either engine, and those
    // measured by Chromium alone.
    qsizetype unmeasured = 0;
    qsizetype inOneBrowser = 0;
    // The most the browsers held in all during the build.
    BrowsersMemory browsers;
};

// An export of a site of pages, its typed HTML laid out by typedLayout, in
// a measuring process of its own.
Export exported(int pages, RenderHost::TypedLayout typedLayout)
{
    Site::setRenderHostMaker([typedLayout](Site &) { return std::make_shared<RenderHost>(typedLayout); });
    MeasuringProcess::shared().end();
    std::atomic<qint64> measurer = 0;
    MeasuringProcess::shared().setHandedOver([&measurer](qint64 processId) { measurer = processId; });
    std::unique_ptr<Site> site = siteWithTypedTexts(pages);
    QTemporaryDir output;
    site->setBuildTest(false);
    Export result;
    MemoryWatch memory(measurer);
    QElapsedTimer timer;
    timer.start();
    const bool built = site->Build_All(output.path(), QString());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    result.browsers = memory.stop();
    MeasuringProcess::shared().setHandedOver(nullptr);
    Site::setRenderHostMaker(nullptr);
    if (!built)
        return result;
    result.seconds = seconds;
    const auto warned = [&site](BuildContext::WarningKind kind) {
        return std::count_if(site->BuildWarnings().begin(), site->BuildWarnings().end(),
                             [kind](const BuildContext::Warning &warning) { return warning.kind == kind; });
    };
    result.unmeasured = warned(BuildContext::WarningKind::TextHeight);
    result.inOneBrowser = warned(BuildContext::WarningKind::TextHeightInOneBrowser);
    return result;
}

void siteOfTypedTexts(benchmark::State &state)
{
    constexpr int Pages = 2000;
    using Layout = RenderHost::TypedLayout;
    // What the first build of a run pays once (the model's files, the
    // program's fonts) is paid here, by neither of the two.
    (void)exported(40, Layout::OwnEngine);
    // Each engine builds twice, first and last alike (own, browser,
    // browser, own): what a build leaves the next (the system's caches, the
    // program's memory) favours neither.
    Export builds[4];
    for (auto _ : state) {
        builds[0] = exported(Pages, Layout::OwnEngine);
        builds[1] = exported(Pages, Layout::Browser);
        builds[2] = exported(Pages, Layout::Browser);
        builds[3] = exported(Pages, Layout::OwnEngine);
    }
    const double own = (builds[0].seconds + builds[3].seconds) / 2;
    const double browser = (builds[1].seconds + builds[2].seconds) / 2;
    state.counters["own_engine_1_s"] = builds[0].seconds;
    state.counters["browser_1_s"] = builds[1].seconds;
    state.counters["browser_2_s"] = builds[2].seconds;
    state.counters["own_engine_2_s"] = builds[3].seconds;
    state.counters["typed_by_browser_s"] = browser;
    state.counters["typed_by_own_engine_s"] = own;
    state.counters["ratio"] = browser / own;
    state.counters["unmeasured_by_browser"] = double(builds[1].unmeasured + builds[2].unmeasured);
    state.counters["measured_by_one_browser"] = double(builds[1].inOneBrowser + builds[2].inOneBrowser);
    constexpr double Megabyte = 1 << 20;
    state.counters["browsers_memory_mb"] =
        double(std::max(builds[1].browsers.proportional, builds[2].browsers.proportional)) / Megabyte;
    state.counters["browsers_resident_sum_mb"] =
        double(std::max(builds[1].browsers.resident, builds[2].browsers.resident)) / Megabyte;
    state.counters["unmeasured_by_own_engine"] = double(builds[0].unmeasured + builds[3].unmeasured);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TemporaryUserFolders folders;
    QApplication app(argc, argv);
    RegisterPageObjectKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("start", start)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("measure", measure)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("site", siteOfTypedTexts)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
