// The pieces every editor that shows pictures uses: a picture loaded for a
// preview, the imaging view, and the guard that keeps a failed picture from
// ending the program.

#include "PreviewSource.h"
#include "ImagingGuard.h"
#include "ImagingView.h"

#include "AppError.h"
#include "ErrorLog.h"
#include "ImageSurface.h"
#include "ImagingFixtures.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "UiTexts.h"

#include <QImage>
#include <gtest/gtest.h>

#include <new>

namespace {

TEST(PreviewSource, ABigPictureIsWorkedOnAsAReducedCopyThatKnowsItsOriginalSize)
{
    TestFolder files;
    const QString path =
        ImagingFixtures::WritePicture(files, QStringLiteral("big.jpg"), TestPictures::photo(1200, 800));
    struct Case
    {
        // The limit for the longer side: 600 makes 1200 x 800 into 600 x 400, and 150 makes it 150
        // x 100. The default leaves a side of 1200 whole.
        int bound;
        QSize copy;
        bool reduced;
    };
    const Case cases[] = {
        {PreviewSource::DefaultBound, {1200, 800}, false}, {600, {600, 400}, true}, {150, {150, 100}, true}};
    for (const Case &c : cases) {
        PreviewSource picture;
        ASSERT_TRUE(picture.load(path, c.bound)) << c.bound;
        EXPECT_EQ(picture.originalSize(), QSize(1200, 800));
        EXPECT_EQ(picture.picture().size(), c.copy) << c.bound;
        EXPECT_EQ(picture.isReduced(), c.reduced) << c.bound;
        EXPECT_EQ(picture.error(), 0);
    }
    // A reduced copy looks like the picture made small.
    PreviewSource small;
    ASSERT_TRUE(small.load(path, 150));
    const QImage reference = QImage(path).scaled(150, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Counts samples whose green is more than 12 off. Every tenth row and column gives 10 x 15 =
    // 150 of them, and up to 3 may differ, since two ways of reducing need not agree in every
    // pixel.
    int far = 0;
    for (int y = 0; y < 100; y += 10)
        for (int x = 0; x < 150; x += 10)
            far += std::abs(qGreen(small.picture().pixel(x, y)) - qGreen(reference.pixel(x, y))) > 12;
    EXPECT_LE(far, 3);
}

TEST(PreviewSource, EveryFailureIsAFailedLoadWithItsNumber)
{
    TestFolder files;
    struct Case
    {
        const char *name;
        QString path;
        int error;
    };
    // The numbers come from two sets of constants, AppError and ImageSurface, and are compared as
    // plain ints.
    const Case cases[] = {
        {"no file named", QString(), AppError::BadFileName},
        {"a missing file", files.file(QStringLiteral("none.png")), ImageSurface::FileNotFound},
        {"not a picture", files.write(QStringLiteral("text.png"), "hello"), ImageSurface::InvalidPicture},
        {"a JPEG damaged past its header", ImagingFixtures::WriteDamagedJpeg(files, QStringLiteral("d.jpg")),
         AppError::InvalidPicture},
        {"a folder", files.path(), ImageSurface::NotARegularFile},
    };
    for (const Case &c : cases) {
        PreviewSource picture;
        EXPECT_FALSE(picture.load(c.path)) << c.name;
        EXPECT_FALSE(picture.isLoaded()) << c.name;
        EXPECT_TRUE(picture.picture().isNull()) << c.name;
        EXPECT_EQ(picture.error(), c.error) << c.name;
        // A failed load still takes the new path here; it is ImageEditorViews that keeps its
        // source on the picture before.
        EXPECT_EQ(picture.path(), c.path) << c.name;
    }
}

TEST(ImagingGuard, TurnsWhatTheSurfaceThrowsIntoANumberAndALogLine)
{
    // No value means that the work went through; otherwise Run returns the error's number and the
    // exception does not reach the caller.
    EXPECT_EQ(ImagingGuard::Run(QStringLiteral("Prova"), [] {}), std::nullopt);
    EXPECT_EQ(ImagingGuard::Run(QStringLiteral("Prova.Crop"),
                                [] {
                                    // CropImage throws on a surface with no picture. The log line
                                    // is then the name given to Run, a colon and the number.
                                    ImageSurface empty;
                                    empty.CropImage(0, 0, 5, 5);
                                }),
              std::optional<int>(AppError::InvalidPicture));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Prova.Crop: 481")));
    // A standard exception has to be caught like the surface's own. Running out of memory has its
    // own text, while InvalidCall below gets the general one.
    EXPECT_EQ(ImagingGuard::Run(QStringLiteral("Prova.Memory"), [] { throw std::bad_alloc(); }),
              std::optional<int>(AppError::OutOfMemory));
    EXPECT_EQ(ImagingGuard::FailureText(AppError::OutOfMemory), GetResText(ImagingGuard::OutOfMemoryText));
    EXPECT_EQ(ImagingGuard::FailureText(AppError::InvalidCall), GetResText(ImagingGuard::NotProcessedText));
}

TEST(ImagingView, ShowsThePictureAsOfTheLastRefreshAndOnlyWithRedrawOn)
{
    ImagingView view;
    view.resize(40, 30);
    const QImage red = [] {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        return image;
    }();
    view.surface().PictureObject(red);
    EXPECT_TRUE(view.hasPicture());
    EXPECT_TRUE(view.shownPicture().isNull()) << "nothing shows before a refresh";
    view.Refresh();
    EXPECT_EQ(view.shownPicture().pixel(0, 0), qRgb(255, 0, 0));

    // The surface itself still turns dark here; only the picture on show is held back, so black
    // appears at the first Refresh with redraw on again.
    view.setRedraw(false);
    view.surface().AdjustBrightness(-100);
    view.Refresh();
    EXPECT_EQ(view.shownPicture().pixel(0, 0), qRgb(255, 0, 0)) << "redraw off: the old picture stays";
    view.setRedraw(true);
    view.Refresh();
    EXPECT_EQ(view.shownPicture().pixel(0, 0), qRgb(0, 0, 0));

    // Fitted, the picture fills the view; at its size it stands in the corner.
    view.setBackColor(0x00FFFFFF);
    // The view is 40 x 30 and the picture 20 x 10, so at its own size x 30 lies beside it and
    // shows the white back colour.
    QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixel(30, 5), qRgb(255, 255, 255));
    view.setDisplayMode(ImagingView::DisplayMode::Fitted);
    shot = view.grab().toImage();
    // Fitted stretches without keeping the shape. Doubled to 40 x 20 the picture would cover 20 of
    // the 30 rows, and row 25 would be back colour whether it stood at the top or in the middle.
    EXPECT_EQ(shot.pixel(30, 25), qRgb(0, 0, 0));
    view.Clear();
    EXPECT_FALSE(view.hasPicture());
    EXPECT_TRUE(view.shownPicture().isNull());
}

TEST(ImagingView, AChangeThatFailsEmptiesTheViewAndSaysWhy)
{
    ImagingView view;
    view.surface().PictureObject(TestPictures::numbered(20, 20));
    // change refreshes by itself: no Refresh follows, yet the mirrored picture is on show, with
    // the pixel of column 19 in column 0.
    EXPECT_TRUE(view.change(QStringLiteral("Prova.Mirror"), [](ImageSurface &s) { s.MirrorImage(); }));
    EXPECT_EQ(view.shownPicture().pixel(0, 0), TestPictures::numbered(20, 20).pixel(19, 0));
    EXPECT_EQ(view.message(), QString());

    // The mirror succeeds before the width of 0 fails. The view does not stay with work half done:
    // it is emptied, and redraw is on afterwards.
    EXPECT_FALSE(view.change(QStringLiteral("Prova.Resize"), [](ImageSurface &s) {
        s.MirrorImage();
        s.ResizeImage(0, 10);
    }));
    EXPECT_FALSE(view.hasPicture());
    EXPECT_TRUE(view.shownPicture().isNull());
    EXPECT_EQ(view.message(), GetResText(ImagingGuard::NotProcessedText));
    EXPECT_TRUE(view.redraw());
}

} // namespace
