// A gallery of 200 camera photos (JPEG, 4000 x 3000) built from scratch in
// a column of 540 pixels, four to a row, with pop-ups: every picture gets a
// 480 x 360 pop-up picture, its pop-up page and a 109 x 81 thumbnail.  Beside
// it, in the same run, ImageMagick makes the same thumbnails from the same
// files (mogrify -thumbnail), and then the pop-up pictures and the
// thumbnails (two mogrify runs), each without and with the decode-size hint
// ("-define jpeg:size=" the box, which lets the JPEG decoder reduce the
// picture as the gallery does), and libvips's vipsthumbnail does both.
// Prints each figure and the ratios; the goal is a gallery build no slower
// than ImageMagick's thumbnails alone.

#include "BuildContext.h"
#include "FastestRunReporter.h"
#include "GalleryObject.h"
#include "ImageMagick.h"
#include "Page.h"
#include "PageObjectKinds.h"
#include "PinnedFonts.h"
#include "RenderHost.h"
#include "Site.h"
#include "TemporaryUserFolders.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int PhotoCount = 200;
// Distinct scenes; the other photos are copies of them under names of their own.
constexpr int SceneCount = 20;
constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
constexpr int CameraQuality = 92;
constexpr qint16 GalleryWidth = 540;
// The thumbnail box under a one-line title in that column, and the pop-up's
// picture area: what the gallery fits its pictures into.
const QString ThumbnailBox = QStringLiteral("109x97");
const QString PopUpArea = QStringLiteral("480x460");
const QString Quality = QStringLiteral("85");
// A batch of 200 camera photos takes ImageMagick minutes on a busy machine.
constexpr int MogrifyTimeoutMs = 30 * 60 * 1000;

struct Photos
{
    QTemporaryDir root;
    QStringList files;

    QString folder(const QString &name) const
    {
        const QString path = root.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }
};

Photos &photos()
{
    static Photos instance;
    return instance;
}

void generatePhotos()
{
    Photos &p = photos();
    const QString source = p.folder(QStringLiteral("foto"));
    for (int i = 0; i < PhotoCount; ++i)
        p.files << source + QStringLiteral("/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0'));
    TestPictures::savePhotos(p.files.mid(0, SceneCount), PhotoWidth, PhotoHeight, CameraQuality);
    for (int i = SceneCount; i < PhotoCount; ++i)
        QFile::copy(p.files[i % SceneCount], p.files[i]);
}

// The site, its page and the gallery of every photo.
struct GallerySite
{
    GallerySite()
    {
        RegisterPageObjectKinds();
        Site::setRenderHostMaker([](Site &) { return std::make_shared<RenderHost>(); });
        site = std::make_unique<Site>();
        site->SetModelWidths(static_cast<qint16>(2 * GalleryWidth + 10), 756, 0);
        site->PageHome().setCols(2);
        auto object = std::make_unique<GalleryObject>();
        object->setKey(QStringLiteral("5_00"));
        object->setFilled(true);
        object->setPage(&site->PageHome());
        object->setCreatePopUp(true);
        int n = 0;
        for (const QString &file : photos().files) {
            auto item = std::make_unique<GalleryItem>();
            item->setFileName(file);
            item->setTitle(QStringLiteral("Foto %1").arg(++n));
            object->ListItem().push_back(std::move(item));
        }
        gallery = object.get();
        site->PageHome().Objects().Add(std::move(object));
    }
    ~GallerySite() { site->Reset(); }

    std::unique_ptr<Site> site;
    GalleryObject *gallery = nullptr;
};

void GalleryBuild(benchmark::State &state)
{
    GallerySite gallerySite;
    const QString out = photos().folder(QStringLiteral("sito"));
    for (auto _ : state) {
        BuildContext context(out, BuildContext::Kind::Export);
        if (!gallerySite.gallery->Build_HTML(context) || !context.warnings().isEmpty() || context.failed())
            state.SkipWithError("the gallery was not built whole");
    }
    state.counters["pictures"] = PhotoCount;
}

bool mogrify(const QStringList &arguments)
{
    return ProcessRunner::run(ImageMagick::program(QStringLiteral("mogrify")), arguments, {}, MogrifyTimeoutMs)
        .succeeded();
}

// The decode-size hint for pictures fitted into box, or none.
QStringList sizeHint(const QString &box, bool hinted)
{
    return hinted ? QStringList{QStringLiteral("-define"), QStringLiteral("jpeg:size=") + box} : QStringList();
}

void mogrifyThumbnails(benchmark::State &state, bool hinted)
{
    const QString out = photos().folder(hinted ? QStringLiteral("mogrify-hinted") : QStringLiteral("mogrify"));
    const QStringList arguments = sizeHint(ThumbnailBox, hinted)
                                  + QStringList{QStringLiteral("-path"), out, QStringLiteral("-thumbnail"),
                                                ThumbnailBox, QStringLiteral("-quality"), Quality}
                                  + photos().files;
    for (auto _ : state) {
        if (!mogrify(arguments))
            state.SkipWithError("mogrify failed");
    }
    state.counters["pictures"] = PhotoCount;
}

void mogrifyPopUpsAndThumbnails(benchmark::State &state, bool hinted)
{
    const QString suffix = hinted ? QStringLiteral("-hinted") : QString();
    const QString popUps = photos().folder(QStringLiteral("mogrify-popup") + suffix);
    const QString thumbnails = photos().folder(QStringLiteral("mogrify-thumbnail") + suffix);
    const QStringList popUpArguments = sizeHint(PopUpArea, hinted)
                                       + QStringList{QStringLiteral("-path"), popUps, QStringLiteral("-resize"),
                                                     PopUpArea, QStringLiteral("-quality"), Quality}
                                       + photos().files;
    const QStringList thumbnailArguments = sizeHint(ThumbnailBox, hinted)
                                           + QStringList{QStringLiteral("-path"), thumbnails,
                                                         QStringLiteral("-thumbnail"), ThumbnailBox,
                                                         QStringLiteral("-quality"), Quality}
                                           + photos().files;
    for (auto _ : state) {
        if (!mogrify(popUpArguments) || !mogrify(thumbnailArguments))
            state.SkipWithError("mogrify failed");
    }
    state.counters["pictures"] = PhotoCount;
}

void MogrifyThumbnails(benchmark::State &state)
{
    mogrifyThumbnails(state, false);
}

void MogrifyThumbnailsHinted(benchmark::State &state)
{
    mogrifyThumbnails(state, true);
}

void MogrifyPopUpsAndThumbnails(benchmark::State &state)
{
    mogrifyPopUpsAndThumbnails(state, false);
}

void MogrifyPopUpsAndThumbnailsHinted(benchmark::State &state)
{
    mogrifyPopUpsAndThumbnails(state, true);
}

// libvips's thumbnailer over every photo into each box given, one run a box.
void vipsThumbnails(benchmark::State &state, const QStringList &boxes)
{
    const QString vips = ProcessRunner::tool(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
        return;
    }
    QStringList outs;
    for (const QString &box : boxes)
        outs << photos().folder(QStringLiteral("vips-") + box);
    for (auto _ : state) {
        for (int i = 0; i < boxes.size(); ++i) {
            const QStringList arguments = QStringList{QStringLiteral("--size"), boxes[i], QStringLiteral("-o"),
                                                      outs[i] + QStringLiteral("/%s.jpg[Q=") + Quality + u']'}
                                          + photos().files;
            if (!ProcessRunner::run(vips, arguments, {}, MogrifyTimeoutMs).succeeded())
                state.SkipWithError("vipsthumbnail failed");
        }
    }
    state.counters["pictures"] = PhotoCount;
}

void VipsThumbnails(benchmark::State &state)
{
    vipsThumbnails(state, {ThumbnailBox});
}

void VipsPopUpsAndThumbnails(benchmark::State &state)
{
    vipsThumbnails(state, {PopUpArea, ThumbnailBox});
}

BENCHMARK(GalleryBuild)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyThumbnails)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyThumbnailsHinted)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyPopUpsAndThumbnails)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyPopUpsAndThumbnailsHinted)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsThumbnails)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsPopUpsAndThumbnails)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void printComparison(const FastestRunReporter &reporter)
{
    const auto gallery = reporter.seconds.find("GalleryBuild");
    if (gallery == reporter.seconds.end())
        return;
    std::printf("\n%d photos %dx%d: a gallery with pop-ups, 540 px wide, 4 a row\n", PhotoCount, PhotoWidth,
                PhotoHeight);
    std::printf("  gallery build (pop-up pictures, pages, thumbnails) %7.2f s  (%.0f ms a picture)\n",
                gallery->second, 1000 * gallery->second / PhotoCount);
    const std::pair<const char *, const char *> peers[] = {
        {"MogrifyThumbnails", "mogrify -thumbnail                        "},
        {"MogrifyThumbnailsHinted", "mogrify -thumbnail + jpeg:size hint      "},
        {"MogrifyPopUpsAndThumbnails", "mogrify -resize, -thumbnail               "},
        {"MogrifyPopUpsAndThumbnailsHinted", "mogrify -resize, -thumbnail + size hints "},
        {"VipsThumbnails", "vipsthumbnail, thumbnails                 "},
        {"VipsPopUpsAndThumbnails", "vipsthumbnail, pop-ups and thumbnails     "},
    };
    for (const auto &[name, label] : peers) {
        const auto found = reporter.seconds.find(name);
        if (found == reporter.seconds.end())
            continue;
        std::printf("  %s %7.2f s  -> the gallery build is %.2fx as fast\n", label, found->second,
                    found->second / gallery->second);
    }
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The build's log and settings go to a folder of the run's own.
    const TemporaryUserFolders folders;
    PinnedFonts::use();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Generating %d camera photos...\n", PhotoCount);
    std::fflush(stdout);
    generatePhotos();
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printComparison(reporter);
    benchmark::Shutdown();
    return 0;
}
