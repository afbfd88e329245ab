// Typed HTML measured by the visitors' browser, against what Lumbra's own
// engine costs for the same boxes, each pair in one run:
// - "measure": 200 texts of documentation, each different, measured one
//   after another once the browser has started; the median time of one
//   measure in the browser and in Lumbra's own engine, and their ratio.
// - "site": an export of a site of 2,000 pages, 100 of which hold a text
//   of documentation, with the texts' HTML on (measured by the browser)
//   and off (measured by Lumbra's own engine, as typed HTML was before);
//   the time of each build and their ratio.

#include "BuildTestSite.h"
#include "CurrentFolder.h"
#include "PageObjectKinds.h"
#include "RenderHost.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TemporaryUserFolders.h"
#include "TextObject.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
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

void measure(benchmark::State &state)
{
    QTemporaryDir folder;
    const CurrentFolderScope scope(folder.path());
    RenderHost host;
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
            benchmark::DoNotOptimize(host.MeasureDiv(box, documentation(i), true, RenderHost::Written::ByLumbra));
            own.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["browser_median_ms"] = median(browser);
    state.counters["own_median_ms"] = median(own);
    state.counters["ratio"] = median(browser) / median(own);
}

// pages pages, each with a box of a few words; every twentieth holds a text
// of documentation instead, its HTML on or off.
std::unique_ptr<Site> siteWithTexts(int pages, bool htmlOn)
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
        text.setHTMLEnabled(documented && htmlOn);
        text.setText(rtfOf(documented ? documentation(i) : QStringLiteral("Pagina %1 del manuale.").arg(i + 1)));
    }
    return site;
}

double exported(Site &site)
{
    QTemporaryDir output;
    site.setBuildTest(false);
    QElapsedTimer timer;
    timer.start();
    if (!site.Build_All(output.path(), QString()))
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

void siteOfTypedTexts(benchmark::State &state)
{
    const RenderHostScope renderHost;
    constexpr int Pages = 2000;
    double browser = 0;
    double own = 0;
    for (auto _ : state) {
        std::unique_ptr<Site> typed = siteWithTexts(Pages, true);
        std::unique_ptr<Site> ownText = siteWithTexts(Pages, false);
        own += exported(*ownText);
        browser += exported(*typed);
    }
    state.counters["typed_by_browser_s"] = browser / double(state.iterations());
    state.counters["typed_by_own_engine_s"] = own / double(state.iterations());
    state.counters["ratio"] = browser / own;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TemporaryUserFolders folders;
    QApplication app(argc, argv);
    RegisterPageObjectKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("measure", measure)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("site", siteOfTypedTexts)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
