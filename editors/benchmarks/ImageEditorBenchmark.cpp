// Opening the image editor on a camera photo (a 6000 x 4000 JPEG generated
// here) and moving a slider: the editor is made and filled (the photo read
// and reduced to its working copy), the Filters panel comes up (the crop and
// filter views made) and the brightness slider moves once (the filter view
// made again).  Beside it, in the same run, ImageMagick does the same to the
// same file: reads it, makes a picture of the filter view's size and applies
// the same brightness, once as a user's script would call it and once with
// the size hint that lets its JPEG decoder reduce as the editor's does.
// Prints each figure and the ratios, and the slider's move on its own.

#include "EditedObject.h"
#include "FastestRunReporter.h"
#include "ImageEditor.h"
#include "ImageMagick.h"
#include "ImagingView.h"
#include "Page.h"
#include "PageObjectKinds.h"
#include "QxSlider.h"
#include "Site.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int PhotoWidth = 6000;
constexpr int PhotoHeight = 4000;
constexpr int CameraQuality = 92;
// The slider moved: brightness up by 20 %, which the surface does by adding
// 20 % of full brightness to every channel, as ImageMagick's "-evaluate add".
constexpr int Brightness = 20;
// The filter view of a 3:2 photo: 479 x 319 pixels (ImageMagick fits into
// the box as the editor does).
const QString ViewBox = QStringLiteral("479x365");

struct Bench
{
    QTemporaryDir root;
    QString photo;
    Site site;
    ImageObject *image = nullptr;
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void prepare()
{
    Bench &b = bench();
    b.photo = b.root.filePath(QStringLiteral("photo.jpg"));
    TestPictures::savePhotos({b.photo}, PhotoWidth, PhotoHeight, CameraQuality);
    RegisterPageObjectKinds();
    b.site.SetModelWidths(600, 756, 0);
    auto object = std::make_unique<ImageObject>();
    object->setKey(QStringLiteral("1_00"));
    object->setPage(&b.site.PageHome());
    object->setFileName(b.photo);
    b.image = object.get();
    b.site.PageHome().Objects().Add(std::move(object));
}

std::unique_ptr<ImageEditor> openEditor()
{
    auto editor = std::make_unique<ImageEditor>(bench().site, nullptr);
    editor->resize(612, 432);
    editor->SetData(EditedObject(*bench().image));
    editor->ShowPanel(ImageEditorViews::FiltersPanel);
    return editor;
}

void EditorOpenAndSlider(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<ImageEditor> editor = openEditor();
        editor->filterSlider(0).setValue(Brightness);
        if (editor->filterView().shownPicture().isNull())
            state.SkipWithError("the filter view shows nothing");
    }
}

void SliderMove(benchmark::State &state)
{
    std::unique_ptr<ImageEditor> editor = openEditor();
    int value = Brightness;
    for (auto _ : state) {
        editor->filterSlider(0).setValue(value);
        value = -value;
    }
    const ImageSurface &view = editor->views().filter();
    state.counters["view_px"] = double(view.PictureWidth()) * view.PictureHeight();
}

void imageMagick(benchmark::State &state, const QStringList &before)
{
    const QStringList arguments = before + QStringList{bench().photo, QStringLiteral("-resize"), ViewBox,
                                                       QStringLiteral("-evaluate"), QStringLiteral("add"),
                                                       QStringLiteral("%1%").arg(Brightness), QStringLiteral("null:")};
    for (auto _ : state) {
        if (!ImageMagick::run(QStringLiteral("convert"), arguments).succeeded())
            state.SkipWithError("convert failed");
    }
}

void ImageMagickPlain(benchmark::State &state)
{
    imageMagick(state, {});
}

void ImageMagickSizeHint(benchmark::State &state)
{
    imageMagick(state, {QStringLiteral("-define"), QStringLiteral("jpeg:size=958x730")});
}

BENCHMARK(EditorOpenAndSlider)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SliderMove)->Iterations(20)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImageMagickPlain)->Iterations(2)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImageMagickSizeHint)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void printComparison(const FastestRunReporter &reporter)
{
    const auto ours = reporter.seconds.find("EditorOpenAndSlider");
    if (ours == reporter.seconds.end())
        return;
    std::printf("\nA %dx%d JPEG: open the image editor, show the Filters panel, move a slider\n", PhotoWidth,
                PhotoHeight);
    std::printf("  image editor:                  %8.1f ms\n", 1000 * ours->second);
    for (const char *peer : {"ImageMagickPlain", "ImageMagickSizeHint"}) {
        const auto found = reporter.seconds.find(peer);
        if (found == reporter.seconds.end())
            continue;
        std::printf("  ImageMagick %-19s %8.1f ms  -> the editor is %.1fx as fast\n", peer, 1000 * found->second,
                    found->second / ours->second);
    }
    const auto slider = reporter.seconds.find("SliderMove");
    if (slider != reporter.seconds.end())
        std::printf("  one more move of the slider:   %8.2f ms\n", 1000 * slider->second);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Generating a %dx%d camera photo...\n", PhotoWidth, PhotoHeight);
    std::fflush(stdout);
    prepare();
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printComparison(reporter);
    benchmark::Shutdown();
    return 0;
}
