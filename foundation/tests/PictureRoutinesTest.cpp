/*
 * Checks how pictures are fitted into a box, loaded from disk and refused with a reason. The
 * fitting cases are pure arithmetic. The loading tests write files into a temporary folder, pass
 * them to IPPLoadImage and then look at the surface, its error code and the error log, which
 * earlier tests may already have filled. The last tests follow a failure from the numeric code of
 * PictureReadError to the Italian words that ErrorWords makes of it.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "CurrentFolder.h"
#include "ErrorWords.h"
#include "ImageSurface.h"
#include "PictureRoutines.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

// The picture sides are 32-bit and the box sides 16-bit, as they are passed to FitPicture.
struct FitCase
{
    qint32 pictureWidth, pictureHeight;
    qint16 boxWidth, boxHeight;
    FitRect expected;
};

class FitPictureCases : public testing::TestWithParam<FitCase> {};

TEST_P(FitPictureCases, FitsWithoutEnlargingAndCentres)
{
    const FitCase &c = GetParam();
    // Starts from values that no row expects together, so a field that FitPicture leaves unwritten
    // shows up, above all in the rows that expect four zeros.
    FitRect rect{1, 2, 3, 4};
    FitPicture(c.pictureWidth, c.pictureHeight, c.boxWidth, c.boxHeight, rect);
    EXPECT_EQ(rect.Left, c.expected.Left);
    EXPECT_EQ(rect.Top, c.expected.Top);
    EXPECT_EQ(rect.Width, c.expected.Width);
    EXPECT_EQ(rect.Height, c.expected.Height);
}

// The smaller of the two side ratios sets the scale, capped at 1. For 400x300 in 200x200 it is
// 1/2, giving 200x150 with a top of (200-150)/2 = 25. A 100x50 picture keeps its size and is
// centred at 50, 75.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitPictureCases,
    testing::Values(FitCase{400, 300, 200, 200, {0, 25, 200, 150}},
                    FitCase{100, 50, 200, 200, {50, 75, 100, 50}},
                    FitCase{200, 400, 200, 200, {50, 0, 100, 200}},
                    // halves of the leftover go to the even number: 1.5 -> 2, 50.5 -> 50,
                    // 0.5 -> 0, 2.5 -> 2
                    FitCase{198, 99, 201, 200, {2, 50, 198, 99}},
                    FitCase{200, 100, 201, 100, {0, 0, 200, 100}},
                    FitCase{196, 98, 201, 200, {2, 51, 196, 98}},
                    // the fitted height drops its fraction: 299 * 2/3 = 199.33
                    FitCase{300, 200, 299, 1000, {0, 400, 299, 199}},
                    // twips work the same way
                    FitCase{8000, 6000, 4500, 3000, {250, 0, 4000, 3000}},
                    // no width or height: an empty rectangle, no division by zero
                    FitCase{0, 300, 200, 200, {0, 0, 0, 0}},
                    FitCase{400, 0, 200, 200, {0, 0, 0, 0}},
                    FitCase{400, 300, 0, 200, {0, 0, 0, 0}},
                    FitCase{400, 300, 200, 0, {0, 0, 0, 0}}));

namespace {

// Returns the path it was given, so that a call can stand directly as an argument.
QString writePicture(const QString &path, int width, int height)
{
    // QImage::save does not create folders, so the missing ones are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // An ASSERT macro returns without a value and would not compile in a function that returns a
    // QString, hence EXPECT.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

TEST(IPPLoadImage, LoadsFromADottedFolderAndLeavesTheCurrentFolder)
{
    TestFolder dir;
    // The dot in the folder name makes sure that it is not mistaken for the start of the file's
    // extension.
    const QString path = writePicture(dir.file("photos.2004/pic.png"), 30, 20);
    // Taken before the call, because loading must not move the current folder, on which other
    // relative paths depend.
    const QString before = CurrentFolder::path();
    ImageSurface surface;
    EXPECT_TRUE(IPPLoadImage(surface, path));
    EXPECT_EQ(surface.FXError(), 0);
    EXPECT_EQ(surface.PictureWidth(), 30);
    EXPECT_EQ(surface.PictureHeight(), 20);
    EXPECT_EQ(CurrentFolder::path(), before);
}

TEST(IPPLoadImage, RelativePathResolvesThroughTheCurrentFolder)
{
    TestFolder dir;
    writePicture(dir.file("images/a.png"), 5, 6);
    CurrentFolderScope scope(dir.path());
    ImageSurface surface;
    EXPECT_TRUE(IPPLoadImage(surface, QStringLiteral("images/a.png")));
    EXPECT_EQ(surface.PictureHeight(), 6);
}

TEST(IPPLoadImage, FailureLogsOneLineEmptiesTheSurfaceAndKeepsTheCode)
{
    TestFolder dir;
    const QString good = writePicture(dir.file("good.png"), 4, 4);
    const QString bad = dir.write("bad.jpg", "not a picture");
    ImageSurface surface;
    // The surface has to hold a picture first, otherwise finding it empty after the failed load
    // would prove nothing.
    ASSERT_TRUE(IPPLoadImage(surface, good));

    EXPECT_FALSE(IPPLoadImage(surface, bad));
    EXPECT_TRUE(surface.isEmpty());
    EXPECT_EQ(surface.FXError(), ImageSurface::InvalidPicture) << "callers show the code";
    // Asks for a contained text, so lines already in the log do not disturb the check.
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("IPPLoadImage: ") + bad + QStringLiteral(" - ")
                                   + QString::number(ImageSurface::InvalidPicture)));
}

TEST(IPPLoadImage, EmptyPathEmptiesWithoutALogLine)
{
    TestFolder dir;
    ImageSurface surface;
    ASSERT_TRUE(IPPLoadImage(surface, writePicture(dir.file("p.png"), 2, 2)));
    // Comparing with the log as it stood before the call keeps the test independent of what others
    // wrote there.
    const QString logBefore = ErrorLogText();
    EXPECT_FALSE(IPPLoadImage(surface, QString()));
    EXPECT_TRUE(surface.isEmpty());
    EXPECT_EQ(ErrorLogText(), logBefore);
}

TEST(PictureReadError, TellsWhetherAFileIsAPictureAllThroughAndWhyNot)
{
    TestFolder folder;
    const QString good = folder.file(QStringLiteral("buona.jpg"));
    ASSERT_TRUE(TestPictures::photo(120, 80).save(good, "JPEG"));
    const QString large = folder.file(QStringLiteral("grande.png"));
    ASSERT_TRUE(TestPictures::photo(120, 90).save(large, "PNG"));
    // The limit lies between the two pictures: 120x80 is 9,600 pixels and passes, 120x90 is 10,800
    // and is refused. It has to last to the end of the test, since the refusal text below reads
    // the large file again.
    const TestPictures::PixelLimitScope limit(10'000);
    // The missing file gets a path but is not written, which sets it apart from the damaged one
    // and from the text posing as a picture. An empty path has a code of its own.
    const struct
    {
        QString path;
        int error;
    } cases[] = {
        {good, ImageSurface::NoError},
        {folder.write(QStringLiteral("rotta.jpg"), TestPictures::damagedJpeg()), AppError::InvalidPicture},
        {folder.write(QStringLiteral("testo.png"), "not a picture"), AppError::InvalidPicture},
        {folder.file(QStringLiteral("manca.gif")), AppError::FileNotFound},
        {QString(), AppError::BadFileName},
        {large, AppError::PictureTooLarge},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureReadError(c.path), c.error) << c.path.toStdString();
    // No value means that there is nothing to refuse. Otherwise the text is the same one that
    // PictureNotLoaded builds from the path and code.
    EXPECT_EQ(ErrorWords::PictureRefusal(good), std::nullopt);
    EXPECT_EQ(ErrorWords::PictureRefusal(large), ErrorWords::PictureNotLoaded(large, AppError::PictureTooLarge));
}

TEST(ErrorWords, TellReasonsInWordsAndLeaveOtherTextsAsTheyAre)
{
    // The number before the colon picks the words, and the English text after it is dropped. An
    // unknown number still appears, as "errore 31999". A reason without a number is taken as
    // already worded and passes unchanged.
    const struct
    {
        const char *reason;
        QString words;
    } cases[] = {
        {"53: File not found", QStringLiteral("il file non esiste")},
        {"481: Invalid picture",
         QStringLiteral("il file non è un'immagine in un formato riconosciuto oppure è danneggiato")},
        {"75: Image Save error", QStringLiteral("l'immagine non si è potuta salvare: il file non si può leggere o scrivere")},
        {"10001: Picture too large",
         QStringLiteral("l'immagine è troppo grande: Lumbra lavora immagini fino a 64 megapixel")},
        {"31999: Something else", QStringLiteral("errore 31999")},
        {"formato non riprodotto da nessun browser attuale",
         QStringLiteral("formato non riprodotto da nessun browser attuale")},
        {"", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorWords::OfReason(QString::fromUtf8(c.reason)), c.words) << c.reason;
    EXPECT_EQ(ErrorWords::PictureNotLoaded(QStringLiteral("/foto/mare.jpg"), AppError::FileNotFound),
              QStringLiteral("/foto/mare.jpg\r\rErrore nel caricamento del file. Errore: 53 (il file non esiste)."));
}
