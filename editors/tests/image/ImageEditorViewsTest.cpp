// The image editor's pictures without its window: when each view is made
// again, the shading of the crop view, a reduced source that keeps the
// original's units, and views that fail without ending the program.

#include "ImageEditorViews.h"

#include "AppError.h"
#include "ImagingFixtures.h"
#include "ImagingGuard.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "UiTexts.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Views = ImageEditorViews;

QImage plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class ImageEditorViewsTest : public ::testing::Test
{
protected:
    // The getter captures this and not a copy of settings, so whatever a test writes into settings
    // is what the views read the next time they ask. Changing settings alone makes nothing again:
    // a test has to follow it with the call that does.
    Views views{[this] { return settings; }};
    ImageViewSettings settings;
    TestFolder files;

    QString picture(const QString &name, const QImage &image)
    {
        return ImagingFixtures::WritePicture(files, name, image);
    }

public:
    // Public between two protected sections because PrintTo below is a free function and has to
    // name the type.
    struct Flags
    {
        bool cropReset, cropStale, filterStale, borderStale;
        bool operator==(const Flags &) const = default;
    };
protected:
    Flags flags() const
    {
        return {views.CropReset(), views.CropStale(), views.FilterStale(), views.BorderStale()};
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Flags;
// without it a failed row would print as raw bytes and not as four named flags.
void PrintTo(const ImageEditorViewsTest::Flags &f, std::ostream *out)
{
    *out << "reset " << f.cropReset << ", crop " << f.cropStale << ", filter " << f.filterStale << ", border "
         << f.borderStale;
}

// The rows are one continuous session: each starts from the flags the row before left, so a row
// put in or moved changes what the later ones must expect. The Filters panel makes the crop and
// filter views, the Border panel the border view too. Making the filter view puts the border out
// of date, as the moved slider shows.
TEST_F(ImageEditorViewsTest, EachEventMakesOutOfDateWhatItChangesAndEachPanelMakesWhatItShows)
{
    const QString first = picture("first.png", TestPictures::numbered(160, 120));
    const QString second = picture("second.png", TestPictures::numbered(90, 60));
    struct Step
    {
        const char *name;
        // A failed ASSERT inside an event returns from its lambda only, so the loop still compares
        // the flags and names the step.
        std::function<void()> event;
        Flags after;
    };
    const Step steps[] = {
        {"a picture loaded with a crop kept", [&] { ASSERT_EQ(views.LoadPreview(first), Views::Loaded::Loaded); },
         {false, true, true, true}},
        {"the General panel shown again", [&] { views.UpdateCropView(Views::GeneralPanel); },
         {false, false, true, true}},
        {"the Filters panel", [&] { views.UpdateCropView(Views::FiltersPanel); }, {false, false, false, true}},
        {"the Border panel", [&] { views.UpdateCropView(Views::BorderPanel); }, {false, false, false, false}},
        {"a slider moved", [&] { views.UpdateFilterView(); }, {false, false, false, true}},
        {"the Border panel again", [&] { views.UpdateCropView(Views::BorderPanel); }, {false, false, false, false}},
        {"the rectangle dragged", [&] { ASSERT_TRUE(views.SetCropRect({0, 0, 900, 900})); },
         {false, false, true, false}},
        {"the Filters panel again", [&] { views.UpdateCropView(Views::FiltersPanel); }, {false, false, false, true}},
        {"a rotation chosen on another panel", [&] { views.RotationChanged(Views::FiltersPanel); },
         {false, false, false, true}},
        {"a rotation chosen on the Crop panel", [&] { views.RotationChanged(Views::CropPanel); },
         {false, false, true, true}},
        {"mirrored on the Crop panel",
         [&] {
             // Takes every flag down first, so that the mirror's own effect can be seen: the
             // filter flag goes up and the border's stays down, as after the drag above.
             views.UpdateCropView(Views::BorderPanel);
             views.ReflectionChanged(Views::Reflection::Mirror, Views::CropPanel);
         },
         {false, false, true, false}},
        {"another file", [&] {
             ASSERT_EQ(views.LoadPreview(second), Views::Loaded::Loaded);
             views.setCropReset(true);
         },
         {true, true, true, true}},
        {"the Crop panel", [&] { views.UpdateCropView(Views::CropPanel); }, {false, false, true, true}},
    };
    for (const Step &step : steps) {
        step.event();
        EXPECT_EQ(flags(), step.after) << step.name;
    }
}

TEST_F(ImageEditorViewsTest, TheCropViewIsDarkenedExactlyOutsideTheRectangle)
{
    const QImage source = TestPictures::numbered(200, 100);
    ASSERT_EQ(views.LoadPreview(picture("p.png", source)), Views::Loaded::Loaded);
    views.setCropReset(true);
    views.UpdateCropView(Views::CropPanel);
    ASSERT_EQ(views.crop().PictureWidth(), 200) << "a small picture is shown at its size";
    // Rectangles count fifteen units to a pixel: 200 x 15 = 3000 and 100 x 15 = 1500, the whole
    // picture that a reset starts from.
    EXPECT_EQ(views.cropRect(), (CropRect{0, 0, 3000, 1500}));
    EXPECT_EQ(views.crop().image(), source.convertToFormat(QImage::Format_RGB32)) << "the whole picture: no shade";

    ASSERT_TRUE(views.SetCropRect({600, 300, 1800, 1200})); // pixels 40, 20 to 120, 80
    // The expected shade is made by the same AdjustBrightness on the whole source, so the test is
    // about where the shade falls and keeps holding if OutsideBrightness changes.
    ImageSurface darkened;
    darkened.PictureObject(source);
    darkened.AdjustBrightness(Views::OutsideBrightness);
    const QImage &shown = views.crop().image();
    int outside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Left and top belong to the rectangle, right and bottom do not: column 119 keeps its
            // colour and column 120 is shaded.
            const bool in = x >= 40 && x < 120 && y >= 20 && y < 80;
            outside += !in;
            const QRgb expected = in ? source.pixel(x, y) : darkened.image().pixel(x, y);
            ASSERT_EQ(shown.pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(outside, 200 * 100 - 80 * 60);
    // The work picture stays as prepared: the next shade starts from it.
    EXPECT_EQ(views.tmpCrop().image(), source.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ImageEditorViewsTest, ARectangleUnderTheMinimumIsRefusedAndTheOldOneStays)
{
    ASSERT_EQ(views.LoadPreview(picture("p.png", plain(100, 100, 0xFF808080))), Views::Loaded::Loaded);
    views.UpdateCropView(Views::CropPanel);
    ASSERT_TRUE(views.SetCropRect({150, 150, 1200, 1200}));
    EXPECT_EQ(views.cropPanel().sizeValues, QSize(70, 70));
    // 555 - 150 is 405 units, 27 pixels, too narrow although the height would do. The 570 tried
    // below gives 420 units, 28 pixels, and is taken, so the smallest side accepted is more than
    // 27 pixels and at most 28.
    EXPECT_FALSE(views.SetCropRect({150, 150, 555, 1200}));
    EXPECT_EQ(views.cropRect(), (CropRect{150, 150, 1200, 1200}));
    EXPECT_EQ(views.cropPanel().sizeValues, QSize(70, 70));
    EXPECT_TRUE(views.SetCropRect({150, 150, 570, 570}));
    EXPECT_EQ(views.cropPanel().sizeValues, QSize(28, 28));
}

TEST_F(ImageEditorViewsTest, AReducedSourceKeepsTheOriginalsUnits)
{
    // The same picture worked on whole and as a copy of a quarter of its
    // size: the views, the sizes shown and the crop stored are the same.
    const QString path = picture("wide.png", TestPictures::photo(1200, 600));
    // Set before either load, and passed to CropToStore as the crop kept. It comes back at the end
    // as 300, 150, 502, 251: the view has 479 pixels for 1200, about 2.5 of the picture in each,
    // so a shift of 2 is less than one pixel of the view.
    settings.crop = {300, 150, 500, 250};
    struct Seen
    {
        QSize crop, filter, sizeMax, sizeValues, sourceSize;
        double k;
        StoredCrop stored, dragged;
        QRect filterPlace;
    };
    // Takes one Views through load, Filters panel and drag, so the whole and the reduced source go
    // through the very same calls. Seen is filled by position, in the order of its fields.
    auto look = [&](Views &v) {
        EXPECT_EQ(v.LoadPreview(path), Views::Loaded::Loaded);
        v.UpdateCropView(Views::FiltersPanel);
        // dragged is left empty, since its value exists only after SetCropRect below, while stored
        // has to be read before it.
        Seen seen{{v.crop().PictureWidth(), v.crop().PictureHeight()},
                  {v.filter().PictureWidth(), v.filter().PictureHeight()},
                  v.cropPanel().sizeMax,
                  v.cropPanel().sizeValues,
                  v.cropPanel().sourceSize,
                  v.ScaleFactor(),
                  v.CropToStore(settings.crop),
                  {},
                  v.filterPlace()};
        EXPECT_TRUE(v.SetCropRect({450, 300, 3000, 2400}));
        seen.dragged = v.CropToStore(settings.crop);
        return seen;
    };
    Views whole([this] { return settings; });
    // With 300 as its bound the second Views works on 300 x 150 pixels, a quarter of each side.
    // The two isReduced checks below make sure that a whole and a reduced source really are
    // compared.
    Views reduced([this] { return settings; }, 300);
    const Seen a = look(whole);
    const Seen b = look(reduced);
    EXPECT_FALSE(whole.source().isReduced());
    ASSERT_TRUE(reduced.source().isReduced());
    EXPECT_EQ(reduced.source().picture().size(), QSize(300, 150));
    EXPECT_EQ(reduced.source().originalSize(), QSize(1200, 600));

    EXPECT_EQ(a.crop, QSize(479, 239));
    EXPECT_EQ(b.crop, a.crop);
    EXPECT_EQ(b.filter, a.filter);
    EXPECT_EQ(a.sizeMax, QSize(1200, 600));
    EXPECT_EQ(b.sizeMax, a.sizeMax);
    EXPECT_EQ(b.sizeValues, a.sizeValues);
    EXPECT_EQ(b.sourceSize, QSize(1200, 600));
    EXPECT_DOUBLE_EQ(b.k, a.k);
    EXPECT_EQ(b.stored, a.stored);
    EXPECT_EQ(b.dragged, a.dragged);
    EXPECT_EQ(b.filterPlace, a.filterPlace);
    // The stored crop came back as it was shown.
    EXPECT_EQ(a.stored, (StoredCrop{300, 150, 502, 251}));
}

TEST_F(ImageEditorViewsTest, WithTheFileClearedTheCropStaysAsItWas)
{
    ASSERT_EQ(views.LoadPreview(picture("p.png", plain(100, 80, 0xFF808080))), Views::Loaded::Loaded);
    views.UpdateCropView(Views::CropPanel);
    ASSERT_GT(views.ScaleFactor(), 0);
    EXPECT_EQ(views.LoadPreview(QString()), Views::Loaded::NoFile);
    EXPECT_FALSE(views.previewShown());
    EXPECT_EQ(views.ScaleFactor(), 0);
    // With no picture the scale factor is 0 and a rectangle cannot be turned into a stored crop,
    // so the crop passed in comes back untouched.
    const StoredCrop kept{5, 6, 70, 40};
    EXPECT_EQ(views.CropToStore(kept), kept);
    views.UpdateCropView(Views::CropPanel);
    EXPECT_FALSE(views.cropPanel().sizesEnabled);
    EXPECT_EQ(views.cropPanel().sourceSize, QSize(0, 0));
    EXPECT_TRUE(views.crop().isEmpty());
    EXPECT_EQ(views.CropToStore(kept), kept);
    // A new file always starts from the whole picture.
    views.setCropReset(true);
    EXPECT_EQ(views.CropToStore(kept), (StoredCrop{5, 6, 0, 0}));
}

TEST_F(ImageEditorViewsTest, MirroringKeepsTheRectangleAndARotationStartsItOver)
{
    const QImage source = TestPictures::numbered(100, 60);
    ASSERT_EQ(views.LoadPreview(picture("p.png", source)), Views::Loaded::Loaded);
    views.UpdateCropView(Views::CropPanel);
    ASSERT_TRUE(views.SetCropRect({150, 150, 900, 600}));
    views.ReflectionChanged(Views::Reflection::Mirror, Views::CropPanel);
    EXPECT_EQ(views.cropRect(), (CropRect{150, 150, 900, 600}));
    // Mirroring swaps left and right: the pixel now at x 0 was at x 99, the last of 100 columns.
    // The flip below adds to it and brings y 59 to the top.
    EXPECT_EQ(views.tmpCrop().image().pixel(0, 0), source.pixel(99, 0));
    views.ReflectionChanged(Views::Reflection::Flip, Views::CropPanel);
    EXPECT_EQ(views.tmpCrop().image().pixel(0, 0), source.pixel(99, 59));
    // Off the Crop panel nothing is turned.
    views.ReflectionChanged(Views::Reflection::Flip, Views::GeneralPanel);
    EXPECT_EQ(views.tmpCrop().image().pixel(0, 0), source.pixel(99, 59));

    // The angle is set first, since RotationChanged is not given one. The turn makes 100 x 60 into
    // 60 x 100, so the rectangle becomes 60 x 15 = 900 by 100 x 15 = 1500, the whole turned
    // picture.
    settings.angle = 270;
    views.RotationChanged(Views::CropPanel);
    EXPECT_EQ(views.cropRect(), (CropRect{0, 0, 900, 1500}));
    EXPECT_EQ(views.cropPanel().sizeMax, QSize(60, 100));
}

TEST_F(ImageEditorViewsTest, APictureThatCannotBeLoadedLeavesEveryViewEmpty)
{
    const QString damaged = ImagingFixtures::WriteDamagedJpeg(files, "damaged.jpg");
    for (const QString &path : {damaged, files.file("missing.png"), files.write("text.png", "not a picture")}) {
        EXPECT_EQ(views.LoadPreview(path), Views::Loaded::Failed) << path.toStdString();
        EXPECT_FALSE(views.source().isLoaded());
        EXPECT_FALSE(views.previewShown());
        views.UpdateCropView(Views::BorderPanel);
        EXPECT_FALSE(views.cropPanel().sizesEnabled);
        EXPECT_TRUE(views.crop().isEmpty());
        EXPECT_TRUE(views.border().isEmpty());
    }
    // Read after the loop, so it is the number of the last path, the text file; a missing file has
    // a number of its own.
    EXPECT_EQ(views.loadError(), int(AppError::InvalidPicture));
}

TEST_F(ImageEditorViewsTest, APictureThatCannotBeLoadedLeavesThePictureBeforeInPlace)
{
    const QImage source = TestPictures::numbered(80, 60);
    const QString good = picture("buona.png", source);
    ASSERT_EQ(views.LoadPreview(good), Views::Loaded::Loaded);
    // Makes the crop and filter views now, so the checks in the loop have something that a failed
    // load could destroy.
    views.UpdateCropView(Views::FiltersPanel);
    // Set only once the good picture is loaded: its 80 x 60 make 4,800 pixels, over the 1,000
    // allowed from here on, as are the 2,500 of grande.png.
    const TestPictures::PixelLimitScope limit(1'000);
    for (const auto &[path, error] : {std::pair{picture("grande.png", TestPictures::numbered(50, 50)),
                                                int(AppError::PictureTooLarge)},
                                      std::pair{files.file("sparita.png"), int(AppError::FileNotFound)}}) {
        EXPECT_EQ(views.LoadPreview(path), Views::Loaded::Failed) << path.toStdString();
        EXPECT_EQ(views.loadError(), error);
        EXPECT_EQ(views.source().path(), good);
        EXPECT_EQ(views.preview().image().pixel(79, 59), source.pixel(79, 59));
        EXPECT_FALSE(views.CropStale()) << "what was made of it stays";
        EXPECT_FALSE(views.filter().isEmpty());
    }
}

TEST_F(ImageEditorViewsTest, AViewWhoseWorkFailsIsEmptiedAndSaysWhy)
{
    // A shadow three times as wide as the picture cannot be drawn.
    ASSERT_EQ(views.LoadPreview(picture("small.png", plain(30, 30, 0xFF408040))), Views::Loaded::Loaded);
    settings.border.BorderType = ImageBorder::Shadow;
    settings.border.BorderWidth = 15;
    // Makes filter and border in one call, which shows that a failure in the last leaves the one
    // before as it is and that each view keeps its own message.
    views.UpdateCropView(Views::BorderPanel);
    EXPECT_FALSE(views.filter().isEmpty());
    EXPECT_TRUE(views.border().isEmpty());
    EXPECT_EQ(views.failure(Views::View::Border), GetResText(ImagingGuard::NotProcessedText));
    EXPECT_EQ(views.failure(Views::View::Filter), QString());
    // A border that fits shows again.
    settings.border.BorderWidth = 3;
    // New settings count only when a view is made. This makes the border alone, and its success
    // clears the earlier message.
    views.UpdateBorderView();
    EXPECT_FALSE(views.border().isEmpty());
    EXPECT_EQ(views.failure(Views::View::Border), QString());
}

} // namespace
