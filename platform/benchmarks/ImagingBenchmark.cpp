// A page of camera photos: 50 JPEG pictures of 4000 x 3000 pixels fitted to
// 800 pixels wide and saved as JPEG at quality 85, by the imaging surface
// (as the page objects do it) and, in the same run, by its peers: ImageMagick
// as a user's script would call it (one convert per picture) and as a batch
// (mogrify), each without and with the decode-size hint
// ("-define jpeg:size=800x600", which lets the JPEG decoder reduce the
// picture as the surface does), and libvips's vipsthumbnail.  Prints each
// figure, the ratios and how far the surface's pictures lie from
// ImageMagick's.
//
// And the refusal of a file of six gigabytes (the start of a photo, a GIF
// claiming 4 gigapixels, zeros) from its header, as every editor and the
// build meet it: a load of the surface, with the bytes it read.

#include "FastestRunReporter.h"
#include "ImageMagick.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "ProcessReads.h"
#include "ProcessRunner.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PhotoCount = 50;
constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
constexpr int CameraQuality = 92;
constexpr int PageWidth = 800;
// The decode-size hint: the size the pictures are reduced to.
const QString SizeHint = QStringLiteral("jpeg:size=800x600");
// A batch of camera photos takes ImageMagick minutes on a busy machine.
constexpr int PeerTimeoutMs = 30 * 60 * 1000;

struct Batch
{
    QTemporaryDir root;
    QStringList photos;
    QString outFolder(const QString &name) const
    {
        const QString folder = root.filePath(name);
        QDir().mkpath(folder);
        return folder;
    }
};

// The photos, made when a benchmark first needs them.
Batch &batch()
{
    static Batch instance;
    [[maybe_unused]] static const bool generated = [] {
        std::printf("Generating %d camera photos...\n", PhotoCount);
        std::fflush(stdout);
        for (int i = 0; i < PhotoCount; ++i)
            instance.photos << instance.root.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        TestPictures::savePhotos(instance.photos, PhotoWidth, PhotoHeight, CameraQuality);
        return true;
    }();
    return instance;
}

QString outputName(const QString &folder, const QString &photo)
{
    return folder + QLatin1Char('/') + QFileInfo(photo).fileName();
}

// What the image object does with a picture wider than its cells.
void SurfaceBatch(benchmark::State &state)
{
    const QString out = batch().outFolder(QStringLiteral("surface"));
    ImageSurface work;
    for (auto _ : state) {
        for (const QString &photo : batch().photos) {
            const ImageSurfaceScope use(work, ImageSurfaceScope::EmptySurface);
            work.LoadPath(photo);
            const int height = static_cast<int>(double(work.PictureHeight()) / work.PictureWidth() * PageWidth);
            work.ResizeImage(PageWidth, height);
            work.SaveImage(outputName(out, photo), ImageSurface::DefaultJpegQuality);
            if (work.FXError() != ImageSurface::NoError)
                state.SkipWithError("the surface could not save a picture");
        }
    }
    state.counters["pictures"] = PhotoCount;
}

// One convert per picture, with the decode-size hint when hinted.
void convertEach(benchmark::State &state, bool hinted)
{
    const QString out = batch().outFolder(hinted ? QStringLiteral("convert-hinted") : QStringLiteral("convert"));
    const QStringList hint = hinted ? QStringList{QStringLiteral("-define"), SizeHint} : QStringList();
    for (auto _ : state) {
        for (const QString &photo : batch().photos) {
            const ProcessRunner::Outcome outcome = ImageMagick::run(
                QStringLiteral("convert"),
                hint + QStringList{photo, QStringLiteral("-resize"), QStringLiteral("800x"), QStringLiteral("-quality"),
                                   QStringLiteral("85"), outputName(out, photo)},
                PeerTimeoutMs);
            if (!outcome.succeeded())
                state.SkipWithError("convert failed");
        }
    }
    state.counters["pictures"] = PhotoCount;
}

void ConvertPerPicture(benchmark::State &state)
{
    convertEach(state, false);
}

void ConvertPerPictureHinted(benchmark::State &state)
{
    convertEach(state, true);
}

// One mogrify for the whole batch, with the decode-size hint when hinted.
void mogrifyAll(benchmark::State &state, bool hinted)
{
    const QString out = batch().outFolder(hinted ? QStringLiteral("mogrify-hinted") : QStringLiteral("mogrify"));
    const QStringList hint = hinted ? QStringList{QStringLiteral("-define"), SizeHint} : QStringList();
    const QStringList arguments = hint
                                  + QStringList{QStringLiteral("-path"), out, QStringLiteral("-resize"),
                                                QStringLiteral("800x"), QStringLiteral("-quality"), QStringLiteral("85")}
                                  + batch().photos;
    for (auto _ : state) {
        const ProcessRunner::Outcome outcome = ImageMagick::run(QStringLiteral("mogrify"), arguments, PeerTimeoutMs);
        if (!outcome.succeeded())
            state.SkipWithError(("mogrify failed: " + outcome.err.left(200).toStdString()).c_str());
    }
    state.counters["pictures"] = PhotoCount;
}

void MogrifyBatch(benchmark::State &state)
{
    mogrifyAll(state, false);
}

void MogrifyBatchHinted(benchmark::State &state)
{
    mogrifyAll(state, true);
}

// libvips's thumbnailer over the whole batch: it reduces while it decodes.
void VipsThumbnailBatch(benchmark::State &state)
{
    const QString vips = ProcessRunner::tool(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
        return;
    }
    const QString out = batch().outFolder(QStringLiteral("vips"));
    const QStringList arguments = QStringList{QStringLiteral("--size"), QStringLiteral("800x"), QStringLiteral("-o"),
                                              out + QStringLiteral("/%s.jpg[Q=85]")}
                                  + batch().photos;
    for (auto _ : state) {
        const ProcessRunner::Outcome outcome = ProcessRunner::run(vips, arguments, {}, PeerTimeoutMs);
        if (!outcome.succeeded())
            state.SkipWithError("vipsthumbnail failed");
    }
    state.counters["pictures"] = PhotoCount;
}

// One of TestPictures::everyHugeFile(), six gigabytes of it (sparse: no
// disk), refused by a load of the surface.
void RefuseFileOfGigabytes(benchmark::State &state)
{
    static const QTemporaryDir folder;
    const TestPictures::HugeFile huge = TestPictures::everyHugeFile().at(size_t(state.range(0)));
    state.SetLabel(huge.what);
    const QString file = TestPictures::sparseFile(folder.filePath(QString::fromLatin1(huge.name)), huge.head);
    if (file.isEmpty()) {
        state.SkipWithError("the sparse file could not be made");
        return;
    }
    ImageSurface surface;
    const ReadCounter reads;
    for (auto _ : state) {
        surface.LoadPath(file);
        if (surface.FXError() != huge.error)
            state.SkipWithError("the file was not refused as it should be");
    }
    state.counters["bytes_read"] =
        benchmark::Counter(double(reads.bytesRead()), benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
}

BENCHMARK(SurfaceBatch)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvertPerPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvertPerPictureHinted)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MogrifyBatchHinted)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsThumbnailBatch)->Iterations(1)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void printComparison(const FastestRunReporter &reporter)
{
    const auto surface = reporter.seconds.find("SurfaceBatch");
    if (surface == reporter.seconds.end())
        return;
    std::printf("\n%d photos %dx%d -> %d px wide, JPEG quality 85\n", PhotoCount, PhotoWidth, PhotoHeight, PageWidth);
    std::printf("  imaging surface             %8.2f s  (%.0f ms a picture)\n", surface->second,
                1000 * surface->second / PhotoCount);
    const std::pair<const char *, const char *> peers[] = {
        {"ConvertPerPicture", "convert, one a picture      "},
        {"ConvertPerPictureHinted", "convert + jpeg:size hint   "},
        {"MogrifyBatch", "mogrify, one batch         "},
        {"MogrifyBatchHinted", "mogrify + jpeg:size hint   "},
        {"VipsThumbnailBatch", "vipsthumbnail, one batch   "},
    };
    for (const auto &[name, label] : peers) {
        const auto found = reporter.seconds.find(name);
        if (found == reporter.seconds.end())
            continue;
        std::printf("  %s %8.2f s  -> surface is %.2fx as fast\n", label, found->second,
                    found->second / surface->second);
    }
    // How far the surface's pictures lie from ImageMagick's, over every picture.
    const QString ours = batch().root.filePath(QStringLiteral("surface"));
    const QString theirs = batch().root.filePath(QStringLiteral("convert"));
    double worstMean = 0, squares = 0, samples = 0;
    for (const QString &photo : batch().photos) {
        const QImage a(outputName(ours, photo));
        const QImage b(outputName(theirs, photo));
        if (a.isNull() || b.isNull() || a.size() != b.size())
            return;
        worstMean = std::max(worstMean, ImageMagick::meanChannelDifference(a, b));
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                for (const int d : {qRed(a.pixel(x, y)) - qRed(b.pixel(x, y)), qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y)),
                                    qBlue(a.pixel(x, y)) - qBlue(b.pixel(x, y))}) {
                    squares += double(d) * d;
                    ++samples;
                }
    }
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / samples));
    std::printf("  surface vs convert output:   mean channel difference at most %.2f of 255, PSNR %.1f dB\n",
                worstMean, psnr);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // One for each file, whose pictures are drawn once the application runs.
    benchmark::RegisterBenchmark("RefuseFileOfGigabytes", RefuseFileOfGigabytes)
        ->DenseRange(0, int(TestPictures::everyHugeFile().size()) - 1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printComparison(reporter);
    benchmark::Shutdown();
    return 0;
}
