/*
 * Checks ImageSurface against results worked out in advance, against pixels looked up in the
 * source picture and against ImageMagick's convert run on the same picture. Many tests walk a
 * small table whose rows hold an operation as a lambda and what it must lead to. Failed loads and
 * saves are read from FXError after the call, while operations on pixels that cannot be done are
 * expected to throw AppError, so the two kinds are tested differently. A picture gets into a
 * surface through a file written to a TestFolder, through PictureObject or as a blank picture of
 * one colour.
 */
#include "AppError.h"
#include "ImageMagick.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <functional>

namespace {

// Written as 0xAARRGGBB with alpha FF, so that they compare equal with what QImage::pixel gives
// for an opaque pixel.
constexpr QRgb Red = 0xFFFF0000u;
constexpr QRgb Blue = 0xFF0000FFu;
constexpr QRgb White = 0xFFFFFFFFu;

// Hands back the very surface it was given, so that an operation can be chained to it in one
// expression and the caller still holds the changed surface afterwards.
ImageSurface &holding(ImageSurface &surface, const QImage &picture)
{
    surface.PictureObject(picture);
    return surface;
}

// Runs ImageMagick's convert on a PNG of picture and reads its result back.
QImage convertedByImageMagick(const TestFolder &dir, const QImage &picture, const QStringList &operations)
{
    // The two names are the same at each call, so a second call in the same folder overwrites the
    // first one's files. That does no harm because the result is read into memory before
    // returning.
    const QString in = dir.file(QStringLiteral("reference-in.png"));
    const QString out = dir.file(QStringLiteral("reference-out.png"));
    // A picture that cannot be saved or converted gives a null image and no test failure of its
    // own; it is left to the caller to notice.
    if (!picture.save(in))
        return {};
    // The order matters to convert: it reads the input first, applies the operations in the order
    // given and writes to the last name.
    const ProcessRunner::Outcome outcome = ImageMagick::run(QStringLiteral("convert"), QStringList{in} + operations + QStringList{out});
    if (!outcome.succeeded())
        return {};
    // convert may choose a smaller kind of PNG for its result, such as one of grey or palette
    // pixels. Converting to 32 bits gives the references one layout.
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The picture is 7 x 3 so that a width and height that changed places would show. The same surface
// then loads an empty path, which must leave it empty and not with the picture it had.
TEST(ImageSurface, LoadsAPictureAndReportsItsSize)
{
    TestFolder dir;
    struct Case
    {
        const char *format;
        QString name;
    };
    for (const Case &c : {Case{"JPEG", QStringLiteral("p.jpg")}, Case{"PNG", QStringLiteral("p.png")}}) {
        ASSERT_TRUE(TestPictures::numbered(7, 3).save(dir.file(c.name), c.format));
        ImageSurface surface;
        surface.LoadPath(dir.file(c.name));
        EXPECT_EQ(surface.FXError(), ImageSurface::NoError);
        EXPECT_EQ(surface.PictureWidth(), 7);
        EXPECT_EQ(surface.PictureHeight(), 3);
        EXPECT_EQ(surface.image().size(), QSize(7, 3));
        surface.LoadPath(QString());
        EXPECT_TRUE(surface.isEmpty());
        EXPECT_EQ(surface.PictureWidth(), 0);
    }
}

// Each row has its own new surface, so an error seen here comes from that row's load and not from
// the one before.
TEST(ImageSurface, FailedLoadsSetAnErrorAndLeaveItEmpty)
{
    TestFolder dir;
    // The name ends like a picture's, but opening a FIFO for reading waits until somebody opens it
    // for writing, and nobody does here. A load that just opened it would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(dir.file("fifo.png").toLocal8Bit().constData(), 0600), 0);
    struct Case
    {
        QString path;
        int error;
    };
    const Case cases[] = {
        {dir.file("missing.png"), ImageSurface::FileNotFound},
        {dir.write("text.png", "hello"), ImageSurface::InvalidPicture},
        {dir.path(), ImageSurface::NotARegularFile},
        {dir.file("fifo.png"), ImageSurface::NotARegularFile}, // would block if opened
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        surface.LoadPath(c.path);
        EXPECT_EQ(surface.FXError(), c.error) << c.path.toStdString();
        EXPECT_TRUE(surface.isEmpty());
    }
}

// The first pixel is black with alpha 0. If a load merely dropped the alpha it would come out
// black, so white shows that the picture was laid on a white ground.
TEST(ImageSurface, TransparentPartsOfALoadedPictureAreWhite)
{
    TestFolder dir;
    // The format must have an alpha channel, or the transparency would be lost before the PNG is
    // written. PNG keeps pixels exactly, which is why the checks below can ask for equal colours.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, Red);
    ASSERT_TRUE(picture.save(dir.file("t.png")));
    ImageSurface surface;
    surface.LoadPath(dir.file("t.png"));
    EXPECT_EQ(surface.image().pixel(0, 0), White);
    EXPECT_EQ(surface.image().pixel(1, 0), Red);
}

// Checks each operation by asking, for a pixel of the result, which source pixel it must be. No
// tolerance is given, since these moves rearrange pixels and have nothing to interpolate.
TEST(ImageSurface, TurnsMirrorsAndFlipsMoveEveryPixelExactly)
{
    // Unequal sides make a quarter turn visible in the size: 4 x 3 becomes 3 x 4.
    const int w = 4, h = 3;
    const QImage source = TestPictures::numbered(w, h);
    struct Case
    {
        const char *name;
        std::function<void(ImageSurface &)> operation;
        QSize size;
        // Where the pixel at (x, y) of the result comes from.
        std::function<QPoint(int, int)> from;
    };
    // Traced for the top left pixel of the result: after a turn of 90 it comes from (4 - 1 - 0, 0)
    // = (3, 0), the source's top right, so the picture went counter-clockwise. After 270 it comes
    // from (0, 3 - 1 - 0) = (0, 2), the bottom left, so it went clockwise.
    const Case cases[] = {
        {"turn 90 (counter-clockwise)", [](ImageSurface &s) { s.RotateImage(90); }, {h, w},
         [&](int x, int y) { return QPoint(w - 1 - y, x); }},
        {"turn 270 (a quarter clockwise)", [](ImageSurface &s) { s.RotateImage(270); }, {h, w},
         [&](int x, int y) { return QPoint(y, h - 1 - x); }},
        {"turn -90 is 270", [](ImageSurface &s) { s.RotateImage(-90); }, {h, w},
         [&](int x, int y) { return QPoint(y, h - 1 - x); }},
        {"turn 180", [](ImageSurface &s) { s.RotateImage(180); }, {w, h},
         [&](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); }},
        {"turn 360", [](ImageSurface &s) { s.RotateImage(360); }, {w, h}, [](int x, int y) { return QPoint(x, y); }},
        {"mirror", [](ImageSurface &s) { s.MirrorImage(); }, {w, h},
         [&](int x, int y) { return QPoint(w - 1 - x, y); }},
        {"flip", [](ImageSurface &s) { s.FlipImage(); }, {w, h}, [&](int x, int y) { return QPoint(x, h - 1 - y); }},
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        c.operation(holding(surface, source));
        // Stops the test on a wrong size, because the loops below run over the expected size and
        // would otherwise ask for pixels outside the picture.
        ASSERT_EQ(surface.image().size(), c.size) << c.name;
        EXPECT_EQ(surface.PictureWidth(), c.size.width()) << c.name;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                EXPECT_EQ(surface.image().pixel(x, y), source.pixel(c.from(x, y))) << c.name << " at " << x << "," << y;
    }
}

// The picture TestPictures::quadrants stores, as each orientation tag makes
// it stand: its size and the colours of its corners (top left, top right,
// bottom left, bottom right).
struct Orientation
{
    // EXIF counts orientations from 1 to 8. The table's 0 is expected to behave like 1, with the
    // picture left as it is stored.
    int tag;
    QSize size;
    std::array<QRgb, 4> corners;
};

const QRgb QRed = qRgb(255, 0, 0), QGreen = qRgb(0, 255, 0), QBlue = qRgb(0, 0, 255), QYellow = qRgb(255, 255, 0);
// Traced for tag 6, a quarter turn clockwise: the stored bottom left, blue, comes to the top left,
// and the stored top left, red, to the top right, while 80 x 40 becomes 40 x 80. Tags 5 to 8
// exchange the sides, tags 2 to 4 keep them.
const Orientation Orientations[] = {
    {0, {80, 40}, {QRed, QGreen, QBlue, QYellow}},  {1, {80, 40}, {QRed, QGreen, QBlue, QYellow}},
    {2, {80, 40}, {QGreen, QRed, QYellow, QBlue}},  {3, {80, 40}, {QYellow, QBlue, QGreen, QRed}},
    {4, {80, 40}, {QBlue, QYellow, QRed, QGreen}},  {5, {40, 80}, {QRed, QBlue, QGreen, QYellow}},
    {6, {40, 80}, {QBlue, QRed, QYellow, QGreen}},  {7, {40, 80}, {QYellow, QGreen, QBlue, QRed}},
    {8, {40, 80}, {QGreen, QYellow, QRed, QBlue}},
};

// Whether picture's corners (a few pixels in, past JPEG's blur) are near
// the colours given.
::testing::AssertionResult cornersAre(const QImage &picture, const std::array<QRgb, 4> &corners)
{
    // An eighth of the shorter side, but at least two pixels: 40 / 8 = 5 for the full 80 x 40
    // picture, while the reduced 20 x 10 one would get 10 / 8 = 1 and is held at 2.
    const int in = std::max(2, std::min(picture.width(), picture.height()) / 8);
    // In the same order as Orientation's corners, since the loop below pairs the two by index.
    const QPoint points[] = {{in, in},
                             {picture.width() - 1 - in, in},
                             {in, picture.height() - 1 - in},
                             {picture.width() - 1 - in, picture.height() - 1 - in}};
    for (int i = 0; i < 4; ++i) {
        const QRgb got = picture.pixel(points[i]);
        // The differences of the three channels added up, from 0 for the same colour to 765 for
        // black against white.
        const int off = std::abs(qRed(got) - qRed(corners[i])) + std::abs(qGreen(got) - qGreen(corners[i]))
                        + std::abs(qBlue(got) - qBlue(corners[i]));
        // Two different colours of the table are at least 255 apart, as red and yellow are, so 60
        // leaves room for JPEG's losses and still tells a wrong corner from a right one.
        if (off > 60)
            return ::testing::AssertionFailure() << "corner " << i << " is " << std::hex << got;
    }
    return ::testing::AssertionSuccess();
}

// Loads the same file three times for each tag: to look at it whole, to reduce it and to save it.
// Each load starts afresh, so that what the step before did to the surface does not carry over.
TEST(ImageSurface, APhotoIsReadUprightByItsOrientationTagAndWrittenWithoutIt)
{
    TestFolder dir;
    const QImage stored = TestPictures::quadrants(80, 40);
    for (const Orientation &o : Orientations) {
        SCOPED_TRACE(o.tag);
        const QString file = dir.write("photo.jpg", TestPictures::jpegWithOrientation(stored, o.tag));
        ImageSurface surface;
        surface.LoadPath(file);
        ASSERT_EQ(surface.FXError(), ImageSurface::NoError);
        // True for the mirrored orientations as well as the turned ones: tag 2 only swaps left and
        // right, yet counts. Tags 0 and 1 leave the pixels as stored.
        EXPECT_EQ(surface.LoadedTurned(), o.tag > 1);
        EXPECT_EQ(QSize(surface.PictureWidth(), surface.PictureHeight()), o.size);
        ASSERT_EQ(surface.image().size(), o.size);
        EXPECT_TRUE(cornersAre(surface.image(), o.corners));

        // Decoded reduced, as a thumbnail is: still upright.
        surface.LoadPath(file);
        // The size is asked for in terms of the upright picture: 20 x 10 for tag 1, but 10 x 20
        // for tag 6, although both files store 80 x 40.
        surface.ResizeImage(o.size.width() / 4, o.size.height() / 4);
        ASSERT_EQ(surface.image().size(), o.size / 4);
        EXPECT_TRUE(cornersAre(surface.image(), o.corners));

        // Written upright with no tag: any reader shows it as it stands.
        surface.LoadPath(file);
        // Without the load before it, this would write the picture reduced above and not the full
        // one.
        surface.SaveImage(dir.file("written.jpg"), 95);
        ASSERT_EQ(surface.FXError(), ImageSurface::NoError);
        QImageReader reader(dir.file("written.jpg"));
        // A tag left in the file would make viewers turn pixels that are upright already a second
        // time.
        EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone);
        // With the automatic turn on, the reader could put right pixels that were written
        // unturned. Off, it gives them as they lie in the file.
        reader.setAutoTransform(false);
        const QImage written = reader.read();
        ASSERT_EQ(written.size(), o.size);
        EXPECT_TRUE(cornersAre(written, o.corners));
    }
    // A PNG goes through the same reader: no tag, nothing turned.
    ASSERT_TRUE(stored.save(dir.file("plain.png")));
    // One surface is used for the three loads that follow: a PNG, a photo with tag 6 and the PNG
    // again. The photo sets the flag, and the last load must take it back.
    ImageSurface surface;
    surface.LoadPath(dir.file("plain.png"));
    EXPECT_FALSE(surface.LoadedTurned());
    surface.LoadPath(dir.write("photo.jpg", TestPictures::jpegWithOrientation(stored, 6)));
    surface.LoadPath(dir.file("plain.png"));
    EXPECT_FALSE(surface.LoadedTurned()) << "each load tells of its own file";
}

// A quarter turn must agree with convert to the last pixel. A turn of 30 degrees has to
// interpolate, so there the sizes may differ a little and the pixels are compared by their mean
// difference.
TEST(ImageSurface, TurnsLikeImageMagick)
{
    TestFolder dir;
    const QImage source = TestPictures::photo(90, 60);
    // ImageMagick turns clockwise for a positive angle, the surface the other way.
    ImageSurface quarter;
    holding(quarter, source).RotateImage(90);
    // The sign is reversed so that both turn the same way.
    const QImage turnedByImageMagick = convertedByImageMagick(dir, source, {"-rotate", "-90"});
    EXPECT_EQ(quarter.image().size(), turnedByImageMagick.size());
    EXPECT_EQ(ImageMagick::meanChannelDifference(quarter.image(), turnedByImageMagick), 0.0);

    ImageSurface free;
    holding(free, source).RotateImage(30);
    // A turn of 30 degrees leaves bare corners, and those count in the comparison below. The
    // background makes convert fill them with white.
    const QImage reference = convertedByImageMagick(dir, source, {"-background", "white", "-rotate", "-30"});
    ASSERT_FALSE(reference.isNull());
    // |W cos a| + |H sin a| = 107.9 wide, |W sin a| + |H cos a| = 97.0 high;
    // ImageMagick's bounding box takes a pixel more on each side.
    EXPECT_EQ(free.PictureWidth(), 108);
    EXPECT_EQ(free.PictureHeight(), 97);
    EXPECT_NEAR(reference.width(), 108, 2);
    EXPECT_NEAR(reference.height(), 97, 2);
    // The smaller of the two widths and of the two heights, as the comparison needs two pictures
    // of one size.
    const QSize common = free.image().size().boundedTo(reference.size());
    // Cuts the common size out of the middle. Should convert's picture be 110 wide against 108, it
    // loses (110 - 108) / 2 = 1 column on the left and one on the right, and the two centres stay
    // on top of each other.
    auto centred = [&](const QImage &image) {
        return image.copy(QRect(QPoint((image.width() - common.width()) / 2, (image.height() - common.height()) / 2),
                                common));
    };
    // The two interpolate the sensor noise a little differently.
    EXPECT_LT(ImageMagick::meanChannelDifference(centred(free.image()), centred(reference)), 4.0);
    // The middle of the turned picture is the middle of the source.
    const QRgb middle = free.image().pixel(free.PictureWidth() / 2, free.PictureHeight() / 2);
    // (45, 30) is the centre of the 90 x 60 source. The centre stays put whatever the angle, so
    // this checks where the picture lies in its new frame, while the comparison above also depends
    // on the direction.
    const QRgb expected = source.pixel(45, 30);
    EXPECT_NEAR(qGreen(middle), qGreen(expected), 16);
}

// Compares the size RotatedSize foretells with that of a real turn, for 4 sizes by 17 angles, 68
// turns in all. If the rounding in one of the two changes, it must change in the other.
TEST(ImageSurface, RotatedSizeIsTheSizeATurnGives)
{
    // Reduced copies of big pictures are turned for the editors' views; the
    // sizes they report must be those of turning the original itself.
    const QSize sizes[] = {{90, 60}, {61, 97}, {1, 40}, {123, 77}};
    // 89, 91 and 359 lie next to the right angles, where the sides are close to whole numbers and
    // rounding matters most. -90 and 450 lie outside a full circle and stand for 270 and 90.
    const int angles[] = {0, 1, 15, 30, 45, 89, 90, 91, 135, 180, 200, 270, 300, 359, 360, -90, 450};
    for (const QSize size : sizes) {
        for (const int angle : angles) {
            ImageSurface surface;
            holding(surface, TestPictures::numbered(size.width(), size.height())).RotateImage(angle);
            EXPECT_EQ(ImageSurface::RotatedSize(size, angle), surface.image().size())
                << size.width() << "x" << size.height() << " by " << angle;
        }
    }
    // Asks for the size alone, so no picture of 24 million pixels has to be made.
    EXPECT_EQ(ImageSurface::RotatedSize(QSize(6000, 4000), 270), QSize(4000, 6000));
    // A default QSize is invalid, with both sides -1, and must come back so rather than as the
    // size of some small picture.
    EXPECT_EQ(ImageSurface::RotatedSize(QSize(), 30), QSize());
}

// A rectangle that reaches outside is cut down to the part that covers the picture, and that is no
// error. One that misses the picture altogether is, as the test of sizes and empty surfaces shows.
TEST(ImageSurface, CropKeepsTheRectangleClippedToThePicture)
{
    const QImage source = TestPictures::numbered(10, 8);
    struct Case
    {
        QRect asked;
        QRect kept;
    };
    // In the 10 x 8 picture a crop of 10 x 10 from (7, 6) keeps 10 - 7 = 3 columns and 8 - 6 = 2
    // rows. One of 4 x 3 from (-2, -1) loses two columns on the left and a row at the top, which
    // leaves 2 x 2 from (0, 0).
    const Case cases[] = {
        {{2, 3, 4, 2}, {2, 3, 4, 2}},
        {{0, 0, 10, 8}, {0, 0, 10, 8}},
        {{7, 6, 10, 10}, {7, 6, 3, 2}},
        {{-2, -1, 4, 3}, {0, 0, 2, 2}},
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        holding(surface, source).CropImage(c.asked.x(), c.asked.y(), c.asked.width(), c.asked.height());
        // QImage::copy pads what lies outside a picture with blank pixels instead of clipping,
        // which is why the table gives the rectangle kept already clipped.
        EXPECT_EQ(surface.image(), source.copy(c.kept)) << c.asked.x() << "," << c.asked.y();
    }
}

TEST(ImageSurface, ResizesToTheSizeAskedLikeImageMagick)
{
    TestFolder dir;
    const QImage source = TestPictures::photo(240, 180);
    // From 240 x 180, the first size is a third in both directions, the second changes the
    // proportions and the third enlarges.
    for (const QSize size : {QSize(80, 60), QSize(100, 50), QSize(400, 300)}) {
        ImageSurface surface;
        holding(surface, source).ResizeImage(size.width(), size.height());
        ASSERT_EQ(surface.image().size(), size);
        // The exclamation mark makes convert take the size as it stands. Without it, 100x50 would
        // keep the proportions of 4 to 3 and give 67 x 50.
        const QImage reference = convertedByImageMagick(
            dir, source, {"-resize", QStringLiteral("%1x%2!").arg(size.width()).arg(size.height())});
        EXPECT_LT(ImageMagick::meanChannelDifference(surface.image(), reference), 2.5) << size.width();
    }
}

// Holds a reduction against two references: Qt's full decode scaled down smoothly, and convert's
// own reading of the same file. The asked size is exactly a quarter of each side, a step JPEG
// decoders can take while decoding.
TEST(ImageSurface, ALargeJpegIsDecodedReducedAndLooksLikeAFullDecode)
{
    TestFolder dir;
    const QImage source = TestPictures::photo(1600, 1200);
    ASSERT_TRUE(source.save(dir.file("big.jpg"), "JPEG", 90));
    ImageSurface surface;
    surface.LoadPath(dir.file("big.jpg"));
    // The load must report the size of the file's picture, whatever is decoded later for a smaller
    // one.
    EXPECT_EQ(surface.PictureWidth(), 1600);
    EXPECT_EQ(surface.PictureHeight(), 1200);
    surface.ResizeImage(400, 300);
    ASSERT_EQ(surface.image().size(), QSize(400, 300));

    const QImage fullDecode = QImage(dir.file("big.jpg"))
                                  .scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(ImageMagick::meanChannelDifference(surface.image(), fullDecode), 2.0);
    // convert is run directly here and not through convertedByImageMagick, so that it decodes the
    // JPEG itself instead of a PNG of pixels Qt has decoded.
    const ProcessRunner::Outcome converted = ImageMagick::run(
        QStringLiteral("convert"), {dir.file("big.jpg"), "-resize", "400x300!", dir.file("reference.png")});
    ASSERT_TRUE(converted.succeeded()) << converted.err.toStdString();
    EXPECT_LT(ImageMagick::meanChannelDifference(surface.image(), QImage(dir.file("reference.png"))), 2.5);
}

// The load succeeds and tells the size, because that much can be read without the damaged pixel
// data. The damage comes to light in the first operation that has to decode them, and then as an
// exception and not through FXError.
TEST(ImageSurface, AJpegWhoseDataAreDamagedFailsWhenItsPixelsAreNeeded)
{
    TestFolder dir;
    dir.write("damaged.jpg", TestPictures::damagedJpeg(64, 48));
    ImageSurface surface;
    surface.LoadPath(dir.file("damaged.jpg"));
    ASSERT_EQ(surface.FXError(), ImageSurface::NoError);
    EXPECT_EQ(surface.PictureWidth(), 64);
    // FAIL ends the test by returning, so it does not pass through the handler below, which sees
    // nothing but what ResizeImage throws.
    try {
        surface.ResizeImage(10, 10);
        FAIL() << "damaged data resized";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number(), AppError::InvalidPicture);
    }
    // After the failure the surface must not go on claiming a picture of 64 x 48 whose pixels it
    // cannot give.
    EXPECT_TRUE(surface.isEmpty());
}

TEST(ImageSurface, APictureOfMorePixelsThanTheLimitIsRefusedBeforeItIsRead)
{
    TestFolder dir;
    // The object needs a name: an unnamed one would be destroyed at the end of this statement,
    // before a picture is loaded.
    const TestPictures::PixelLimitScope limit(10'000);
    for (const char *format : {"PNG", "JPEG", "BMP"}) {
        const QString large = dir.file(QStringLiteral("large.") + QString::fromLatin1(format).toLower());
        const QString fitting = dir.file(QStringLiteral("fitting.") + QString::fromLatin1(format).toLower());
        // The limit itself is still allowed: 101 x 100 = 10,100 pixels is refused, 100 x 100 =
        // 10,000 is taken.
        ASSERT_TRUE(TestPictures::photo(101, 100).save(large, format));
        ASSERT_TRUE(TestPictures::photo(100, 100).save(fitting, format));
        // The same surface loads both files, so the error of the refused one must be gone after
        // the fitting one.
        ImageSurface surface;
        surface.LoadPath(large);
        EXPECT_EQ(surface.FXError(), ImageSurface::PictureTooLarge) << format;
        EXPECT_TRUE(surface.isEmpty()) << format;
        surface.LoadPath(fitting);
        EXPECT_EQ(surface.FXError(), ImageSurface::NoError) << format;
        EXPECT_EQ(surface.image().size(), QSize(100, 100)) << format;
    }
}

TEST(ImageSurface, QtsOwnReadingLimitLetsThroughEveryPictureTheLimitDoes)
{
    // Qt reads no picture of more than 128 MB unless told otherwise: a
    // 35-megapixel photo as it is held.  A limit of 1 MB stands for Qt's.
    TestFolder dir;
    // Held at four bytes a pixel, 1000 x 700 pixels take 2.8 million bytes, well over the limit of
    // 1 MB set below.
    for (const char *format : {"PNG", "JPEG"}) {
        const QString photo = dir.file(QStringLiteral("foto.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(TestPictures::photo(1000, 700).save(photo, format));
        // Qt keeps this limit for the whole process, so it is remembered here and put back at the
        // end of the round.
        const int qtLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        ImageSurface surface;
        surface.LoadPath(photo);
        EXPECT_EQ(surface.FXError(), ImageSurface::NoError) << format;
        // A load can succeed on the header alone. The turn needs the pixels decoded, which is when
        // Qt's limit would make itself felt.
        EXPECT_NO_THROW(surface.RotateImage(90)) << format << ": a turn needs the whole picture";
        EXPECT_EQ(surface.PictureWidth(), 700) << format;
        // The checks above are EXPECT and not ASSERT, so that one which fails does not leave the
        // function before the limit is restored.
        QImageReader::setAllocationLimit(qtLimit);
    }
}

// A refused call must throw and also leave the 10 x 10 picture alone, so arguments have to be
// looked at before the picture is changed.
TEST(ImageSurface, SizesOfZeroOrBelowAndEmptySurfacesThrow)
{
    struct Case
    {
        const char *name;
        std::function<void(ImageSurface &)> operation;
        int error;
    };
    // A crop from column 20 shares no pixel with a picture ten wide and is refused. A selection of
    // negative width is refused too, though one of width zero is allowed and selects nothing, as
    // the test of filling shows.
    const Case cases[] = {
        {"resize to no width", [](ImageSurface &s) { s.ResizeImage(0, 5); }, AppError::InvalidCall},
        {"resize to negative height", [](ImageSurface &s) { s.ResizeImage(5, -1); }, AppError::InvalidCall},
        {"crop without width", [](ImageSurface &s) { s.CropImage(0, 0, 0, 5); }, AppError::InvalidCall},
        {"crop beside the picture", [](ImageSurface &s) { s.CropImage(20, 0, 5, 5); }, AppError::InvalidCall},
        {"blank without height", [](ImageSurface &s) { s.CreateBlankImage(4, 0, Red); }, AppError::InvalidCall},
        {"negative selection", [](ImageSurface &s) { s.SelectRect(0, 0, -1, 5); }, AppError::InvalidCall},
        {"mosaic of no size", [](ImageSurface &s) { s.MosaicEffect(0); }, AppError::InvalidCall},
        {"bricks of no size", [](ImageSurface &s) { s.BrickEffect(0, 15, 0); }, AppError::InvalidCall},
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        surface.CreateBlankImage(10, 10, Red);
        try {
            c.operation(surface);
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const AppError &error) {
            EXPECT_EQ(error.number(), c.error) << c.name;
        }
        // Matters most for the blank picture without height: the old picture must not be given up
        // before the new size has been found wrong.
        EXPECT_EQ(surface.image().size(), QSize(10, 10)) << c.name << " changed the picture";
    }
    ImageSurface empty;
    EXPECT_THROW(empty.RotateImage(90), AppError);
    EXPECT_THROW(empty.FillSelection(Red), AppError);
}

// Tells three states apart: a selection covering some pixels, one covering none, and no selection
// at all, which stands for the whole picture.
TEST(ImageSurface, FillsTheSelectionOnly)
{
    struct Case
    {
        const char *name;
        std::function<void(ImageSurface &)> select;
        QRect filled;
    };
    // In the 10 x 8 picture a selection of 4 x 5 from (-2, -2) covers columns -2 to 1 and rows -2
    // to 2, of which columns 0 and 1 and rows 0 to 2 exist. An empty QRect contains no point, so
    // those rows expect the picture to stay red throughout.
    const Case cases[] = {
        {"inside", [](ImageSurface &s) { s.SelectRect(2, 3, 4, 2); }, {2, 3, 4, 2}},
        {"reaching outside", [](ImageSurface &s) { s.SelectRect(-2, -2, 4, 5); }, {0, 0, 2, 3}},
        {"no width", [](ImageSurface &s) { s.SelectRect(2, 3, 0, 2); }, {}},
        {"beside the picture", [](ImageSurface &s) { s.SelectRect(12, 0, 3, 3); }, {}},
        {"cleared", [](ImageSurface &s) { s.SelectRect(2, 3, 4, 2); s.ClearSelection(); }, {0, 0, 10, 8}},
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        surface.CreateBlankImage(10, 8, Red);
        c.select(surface);
        surface.FillSelection(Blue);
        // Goes over the whole picture, so a fill that spills past the selection is found as well
        // as one that falls short.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(surface.image().pixel(x, y), c.filled.contains(x, y) ? Blue : Red)
                    << c.name << " at " << x << "," << y;
    }
}

// The two numbers given to SetBlend are percentages of the old picture that stay. Uniform uses the
// first throughout, while the graded kinds go from the first at the left or top edge to the second
// at the opposite one.
TEST(ImageSurface, BlendingKeepsTheGivenShareOfThePicture)
{
    const QRgb grey = qRgb(200, 100, 0);
    QImage solid(1, 1, QImage::Format_RGB32);
    solid.fill(qRgb(0, 0, 250));
    // Sets the selection and the blending before handing over the picture, since PictureHandle
    // works with what is set when it is called. The selection covers columns 1 to 5 and rows 1 to
    // 5.
    auto blended = [&](ImageSurface::BlendKind kind, int first, int second) {
        ImageSurface surface;
        surface.CreateBlankImage(12, 6, grey);
        surface.SelectRect(1, 1, 5, 5);
        surface.SetBlend(kind, first, second);
        surface.PictureHandle(solid); // one pixel covers the whole selection
        return surface.image();
    };
    // 40 percent of the picture, 60 of the solid.
    const QImage even = blended(ImageSurface::BlendKind::Uniform, 40, 0);
    // Red 0.4 * 200 = 80, green 0.4 * 100 = 40, blue 0.6 * 250 = 150.
    EXPECT_EQ(even.pixel(3, 3), qRgb(80, 40, 150));
    EXPECT_EQ(even.pixel(0, 0), grey);
    // Column 6 is the first one right of the selection, so an edge that is one pixel too far shows
    // here.
    EXPECT_EQ(even.pixel(6, 3), grey);

    // Graded: the solid alone at the first edge, the picture untouched at the other.
    const QImage across = blended(ImageSurface::BlendKind::LeftToRight, 0, 100);
    EXPECT_EQ(across.pixel(1, 2), qRgb(0, 0, 250));
    // Column 3 lies halfway between 1 and 5, so half of each is left: 200 / 2 = 100, 100 / 2 = 50
    // and 250 / 2 = 125.
    EXPECT_EQ(across.pixel(3, 2), qRgb(100, 50, 125));
    EXPECT_EQ(across.pixel(5, 2), grey);
    const QImage down = blended(ImageSurface::BlendKind::TopToBottom, 100, 0);
    EXPECT_EQ(down.pixel(2, 1), grey);
    EXPECT_EQ(down.pixel(2, 5), qRgb(0, 0, 250));

    // Blending off: the picture is replaced.
    ImageSurface plain;
    // With neither selection nor blending set, the picture handed over takes the place of the old
    // one together with its size, 1 x 1 instead of 12 x 6.
    plain.CreateBlankImage(12, 6, grey);
    plain.PictureHandle(solid);
    EXPECT_EQ(plain.image().size(), QSize(1, 1));
}

// Rec. 601 weighs red, green and blue by 0.299, 0.587 and 0.114, so that a pure green of 255
// becomes a grey of about 150. A mean difference below one level leaves room for rounding.
TEST(ImageSurface, GreyIsImageMagicksRec601Luma)
{
    TestFolder dir;
    const QImage source = TestPictures::photo(60, 40);
    ImageSurface surface;
    holding(surface, source).MakeGrey(8, 2, 1);
    const QImage reference = convertedByImageMagick(dir, source, {"-grayscale", "Rec601Luma"});
    EXPECT_LT(ImageMagick::meanChannelDifference(surface.image(), reference), 1.0);
}

// Saves one surface four times, so a quality must hold for its own save and not linger. A quality
// of 150 is brought down to 99.
TEST(ImageSurface, JpegIsWrittenAtTheQualityEachSaveNames)
{
    TestFolder dir;
    ImageSurface surface;
    holding(surface, TestPictures::photo(200, 150));
    struct Case
    {
        int asked;
        int written;
    };
    qint64 previousSize = 0;
    // The order of rising quality is part of the test, because each file has to be larger than the
    // one before it.
    for (const Case c : {Case{10, 10}, Case{50, 50}, Case{85, 85}, Case{150, 99}}) {
        const QString name = dir.file(QStringLiteral("q%1.jpg").arg(c.asked));
        surface.SaveImage(name, c.asked);
        ASSERT_EQ(surface.FXError(), ImageSurface::NoError);
        // A JPEG does not store its quality as a number; ImageMagick works it out from the
        // quantisation tables, so this looks at what was really written.
        EXPECT_EQ(ImageMagick::identify(QStringLiteral("%Q"), name), QString::number(c.written));
        const qint64 size = QFileInfo(name).size();
        EXPECT_GT(size, previousSize) << "a higher quality gives a larger file";
        previousSize = size;
    }
}

// Draws a blue block of 2 x 2 at columns 2 and 3, rows 1 and 2, on a ground of the colour that the
// save is told to make transparent. Then it asks ImageMagick for one pixel of each kind.
TEST(ImageSurface, GifKeepsItsTransparentColour)
{
    TestFolder dir;
    ImageSurface surface;
    surface.CreateBlankImage(6, 4, qRgb(252, 2, 252));
    surface.SelectRect(2, 1, 2, 2);
    surface.FillSelection(Blue);
    surface.SaveImage(dir.file("key.gif"), ImageSurface::DefaultJpegQuality, qRgb(252, 2, 252));
    ASSERT_EQ(surface.FXError(), ImageSurface::NoError);
    EXPECT_EQ(ImageMagick::identify(QStringLiteral("%m %wx%h %A"), dir.file("key.gif")), QStringLiteral("GIF 6x4 True"));
    EXPECT_EQ(ImageMagick::identify(QStringLiteral("%[pixel:p{0,0}]"), dir.file("key.gif")),
              QStringLiteral("srgba(0,0,0,0)"));
    EXPECT_EQ(ImageMagick::identify(QStringLiteral("%[pixel:p{2,1}]"), dir.file("key.gif")),
              QStringLiteral("srgba(0,0,255,1)"));
}

TEST(ImageSurface, SaveFailuresAreReportedThroughFXError)
{
    TestFolder dir;
    ImageSurface surface;
    surface.CreateBlankImage(4, 4, Red);
    struct Case
    {
        QString path;
        int error;
    };
    // The format follows from the ending, so a name without one is as unsupported as an unknown
    // one. The good names come last, on the same surface, to show that a save clears the error of
    // those before it.
    const Case cases[] = {
        {dir.file("p.xyz"), ImageSurface::UnsupportedFormat},
        {dir.file("p"), ImageSurface::UnsupportedFormat},
        {dir.file("missing/p.jpg"), ImageSurface::CannotWrite},
        {dir.file("p.jpg"), ImageSurface::NoError},
        {dir.file("p.png"), ImageSurface::NoError},
    };
    for (const Case &c : cases) {
        surface.SaveImage(c.path, ImageSurface::DefaultJpegQuality);
        EXPECT_EQ(surface.FXError(), c.error) << c.path.toStdString();
    }
    // Saving an empty surface is reported and not thrown, unlike operations on its pixels, and
    // must not leave a file behind.
    ImageSurface empty;
    empty.SaveImage(dir.file("e.jpg"), ImageSurface::DefaultJpegQuality);
    EXPECT_EQ(empty.FXError(), ImageSurface::InvalidPicture);
    EXPECT_FALSE(QFileInfo::exists(dir.file("e.jpg")));
}

// The scope object is declared inside the try block, so the exception destroys it on its way out
// and its cleaning has been done when the checks after the handler run.
TEST(ImageSurface, AScopeLeavesTheSurfaceCleanAfterAFailingOperation)
{
    ImageSurface shared;
    try {
        // With EmptySurface the picture goes too, along with the selection, the blending and the
        // back colour.
        const ImageSurfaceScope use(shared, ImageSurfaceScope::EmptySurface);
        shared.CreateBlankImage(20, 10, Red);
        shared.SelectRect(1, 1, 5, 5);
        shared.SetBlend(ImageSurface::BlendKind::Uniform, 40);
        shared.setBackColor(Blue);
        shared.ResizeImage(0, 10);
        FAIL() << "a resize to no width went through";
    } catch (const AppError &) {
    }
    EXPECT_TRUE(shared.isEmpty());
    EXPECT_FALSE(shared.hasSelection());
    EXPECT_FALSE(shared.isBlending());
    EXPECT_EQ(shared.BackColor(), White);

    ImageSurface view;
    try {
        // With KeepPicture the 20 x 10 picture has to survive, while the selection and the
        // blending set for the failed operation do not.
        const ImageSurfaceScope use(view, ImageSurfaceScope::KeepPicture);
        view.CreateBlankImage(20, 10, Red);
        view.SelectRect(1, 1, 5, 5);
        view.SetBlend(ImageSurface::BlendKind::Uniform, 40);
        view.MosaicEffect(-3);
    } catch (const AppError &) {
    }
    EXPECT_EQ(view.PictureWidth(), 20);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_FALSE(view.isBlending());
}
