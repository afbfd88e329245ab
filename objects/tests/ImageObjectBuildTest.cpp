// What the image object puts into a built site: the picture copied as it is
// or processed into a JPEG (the decision of the copy, each step of the
// processing in its order, the quality), the tag with its alternative text
// and link, and what a picture that fails gives.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "GifWriter.h"
#include "ImageMagick.h"
#include "ImageObject.h"
#include "ImageSurface.h"
#include "SiteTestPages.h"
#include "TestPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = BuildContext::Kind;

// Left half red, right half blue: where a picture's parts went shows.
QImage halves(int width, int height)
{
    // For an odd width the blue half takes the extra column, so no column is left unpainted.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

// Adds to the build fixture the means to write source pictures, to place an image object in a
// fixed position and to read back what the build wrote.
class ImageObjectBuild : public ObjectBuildFixture
{
protected:
    // The log outlives a single test, so it is removed first; a test that looks into it then finds
    // only entries of its own run.
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }

    // A picture of width x height in the format its name's extension gives.
    QString picture(const QString &name, int width, int height)
    {
        return write(name, TestPictures::numbered(width, height));
    }

    // Saves in the format of the extension and returns the full path. Qt reads GIF but has no
    // writer for it, hence the separate branch. A failed save is reported but does not stop the
    // test, and the path is returned all the same.
    QString write(const QString &name, const QImage &image)
    {
        const QString path = sources.file(name);
        if (name.endsWith(".gif", Qt::CaseInsensitive))
            GifWriter::save(image, path);
        else
            EXPECT_TRUE(image.save(path)) << name.toStdString();
        return path;
    }

    // The key 1_00 becomes part of the output's name, as in home_1_00.png. Tests that build
    // several pictures in a loop remove this key at the end of each round before placing the next
    // object.
    ImageObject &placeImage(const QString &file)
    {
        ImageObject &image = place<ImageObject>("1_00");
        image.setFileName(file);
        return image;
    }

    // A file that is missing or unreadable gives a null image of size 0 x 0, so the size checks
    // also prove that the file can be loaded.
    QImage built(const QString &relative) const { return QImage(out.file(relative)); }
    // The list is empty when the folder was never created, so it also serves the tests that expect
    // no output.
    QStringList imagesWritten() const { return QDir(out.file("images")).entryList(QDir::Files); }
};

// ---- copied or processed -------------------------------------------------------

struct DecisionCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores only.
    const char *name;
    const char *source; // a 300 x 200 picture of that name
    // The width the picture has to fit into; a wider one is scaled down and therefore processed.
    qint16 columnWidth;
    // Changes the object after its file is set and before the build. It is called for each row, so
    // it must not be empty.
    std::function<void(ImageObject &)> set;
    // The file the site gets, and its size.
    const char *output;
    int width, height;
    // True expects the source's own bytes, false expects a newly encoded JPEG.
    bool copied;
};

// Found by GoogleTest through the argument's type; failures then show the row's name instead of a
// dump of the struct.
void PrintTo(const DecisionCase &c, std::ostream *out)
{
    *out << c.name;
}

class Decision : public ImageObjectBuild, public testing::WithParamInterface<DecisionCase>
{
};

// Each row is built once and checked from four sides: the files written, the pixels' size, the
// tag, and the height the object reports. They must agree, because the page is laid out from the
// last two.
TEST_P(Decision, APictureIsCopiedAsItIsOnlyWhenNothingChangesIt)
{
    const DecisionCase &c = GetParam();
    setColumnWidth(c.columnWidth);
    const QString source = picture(c.source, 300, 200);
    ImageObject &image = placeImage(source);
    c.set(image);
    // Stops here on failure, since the checks below would only repeat it for files that do not
    // exist.
    ASSERT_TRUE(build(image)) << image.HTMLCode().toStdString();

    // Compares the whole list, so a copy of the source left beside the processed file would fail
    // too.
    EXPECT_EQ(imagesWritten(), QStringList{c.output});
    const QString relative = QStringLiteral("images/") + c.output;
    EXPECT_EQ(built(relative).size(), QSize(c.width, c.height));
    // Size and format cannot tell a copy from a picture saved again, so a copy is compared byte by
    // byte. For a processed picture the content is identified, because a mere change of extension
    // would give the right name as well.
    if (c.copied)
        EXPECT_EQ(out.read(relative), sources.read(c.source)) << "the file itself";
    else
        EXPECT_EQ(ImageMagick::identify("%m", out.file(relative)), "JPEG");
    // Only the start is compared: the alternative text and the gallery attribute follow it and
    // differ from row to row.
    EXPECT_TRUE(image.HTMLCode().startsWith(QStringLiteral("<img src=\"%1\" height=\"%2\" width=\"%3\" border=\"0\"")
                                                .arg(relative)
                                                .arg(c.height)
                                                .arg(c.width)))
        << image.HTMLCode().toStdString();
    EXPECT_EQ(image.Height_Content(), c.height);
    EXPECT_TRUE(context->warnings().isEmpty());
}

// Stands in for rows that change nothing; calling an empty std::function would throw.
void nothing(ImageObject &) {}

// The rows expecting a copy come first, then one row for each reason to process. A picture exactly
// as wide as the box still fits: 300 in 300 is copied. In a box of 200 the 300 x 200 picture
// becomes 200 x 133, from 200 * 200 / 300 = 133.3. A crop with a width but no height counts as no
// crop.
INSTANTIATE_TEST_SUITE_P(
    ImageObject, Decision,
    testing::Values(
        DecisionCase{"PngWithoutCrop", "a.png", 400, nothing, "home_1_00.png", 300, 200, true},
        DecisionCase{"GifWithoutCrop", "a.gif", 400, nothing, "home_1_00.gif", 300, 200, true},
        DecisionCase{"JpgJustFitting", "a.jpg", 300, nothing, "home_1_00.jpg", 300, 200, true},
        DecisionCase{"CropOfOnlyAWidth", "a.png", 400, [](ImageObject &i) { i.setCropW(100); },
                     "home_1_00.png", 300, 200, true},
        DecisionCase{"CropOfTheWholePicture", "a.png", 400,
                     [](ImageObject &i) {
                         // The crop is set but cuts nothing off, so it must not cost the picture
                         // its original bytes.
                         i.setCropW(300);
                         i.setCropH(200);
                     },
                     "home_1_00.png", 300, 200, true},
        DecisionCase{"TextAndNoToolbarChangeNoPixel", "a.png", 400,
                     [](ImageObject &i) {
                         // These values act on the tag or on a JPEG that is saved anyway. The
                         // border's width has no effect while no border type is chosen, and the
                         // quality alone is no reason to encode again.
                         i.setDescription("Il porto");
                         i.setGalleryImg(true);
                         i.setJPGFactor(20);
                         i.Border().BorderWidth = 9;
                     },
                     "home_1_00.png", 300, 200, true},
        DecisionCase{"PartOfThePicture", "a.png", 400,
                     [](ImageObject &i) {
                         // The crop lies inside the picture, reaching column 130 of 300 and row
                         // 110 of 200, so the result has the full 120 x 90.
                         i.setCropX(10);
                         i.setCropY(20);
                         i.setCropW(120);
                         i.setCropH(90);
                     },
                     "home_1_00.jpg", 120, 90, false},
        DecisionCase{"WiderThanTheBox", "a.gif", 200, nothing, "home_1_00.jpg", 200, 133, false},
        DecisionCase{"BitmapFormat", "a.bmp", 400, nothing, "home_1_00.jpg", 300, 200, false},
        DecisionCase{"JpegSpelledOut", "a.jpeg", 400, nothing, "home_1_00.jpg", 300, 200, false},
        DecisionCase{"Turned", "a.png", 400, [](ImageObject &i) { i.setRotate(270); }, "home_1_00.jpg", 200, 300,
                     false},
        DecisionCase{"Mirrored", "a.png", 400, [](ImageObject &i) { i.setMirror(true); }, "home_1_00.jpg", 300, 200,
                     false},
        DecisionCase{"Flipped", "a.png", 400, [](ImageObject &i) { i.setFlip(true); }, "home_1_00.jpg", 300, 200,
                     false},
        DecisionCase{"Bordered", "a.png", 400, [](ImageObject &i) { i.Border().BorderType = ImageBorder::Shadow; },
                     "home_1_00.jpg", 300, 200, false},
        DecisionCase{"Brightness", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_BrightnessChk = true; },
                     "home_1_00.jpg", 300, 200, false},
        DecisionCase{"Contrast", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_ContrastChk = true; },
                     "home_1_00.jpg", 300, 200, false},
        DecisionCase{"Red", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_RChk = true; }, "home_1_00.jpg", 300,
                     200, false},
        DecisionCase{"Green", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_GChk = true; }, "home_1_00.jpg",
                     300, 200, false},
        DecisionCase{"Blue", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_BChk = true; }, "home_1_00.jpg", 300,
                     200, false},
        DecisionCase{"Soften", "a.png", 400,
                     [](ImageObject &i) {
                         // The rows for brightness, contrast and the colours set their switch
                         // only, and that already leads to processing; soften is given a level as
                         // well.
                         i.Filters().Flt_SoftenChk = true;
                         i.Filters().Flt_SoftenVal = 2;
                     },
                     "home_1_00.jpg", 300, 200, false},
        DecisionCase{"BlackAndWhite", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_BlackWhite = true; },
                     "home_1_00.jpg", 300, 200, false},
        DecisionCase{"Sepia", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_Sepia = true; }, "home_1_00.jpg",
                     300, 200, false},
        DecisionCase{"Sharpen", "a.png", 400, [](ImageObject &i) { i.Filters().Flt_Sharpen = true; },
                     "home_1_00.jpg", 300, 200, false}),
    [](const testing::TestParamInfo<DecisionCase> &info) { return std::string(info.param.name); });

TEST_F(ImageObjectBuild, AnAnimatedGifAndATransparentPngReachTheSiteByteForByte)
{
    setColumnWidth(400);
    const QString animation = sources.file("anim.gif");
    // Two frames of 40 x 30, one red and one blue, repeated without end. Loading and saving the
    // file as a single picture would lose the second frame.
    const ProcessRunner::Outcome made = ImageMagick::run(
        "convert", {"-delay", "20", "-size", "40x30", "xc:red", "xc:blue", "-loop", "0", animation});
    ASSERT_TRUE(made.succeeded()) << made.err.toStdString();
    ImageObject &gif = placeImage(animation);
    ASSERT_TRUE(build(gif));
    EXPECT_EQ(out.read("images/home_1_00.gif"), sources.read("anim.gif"));
    // The format is printed once for each frame, so an animation of two frames gives the count 2
    // twice.
    EXPECT_EQ(ImageMagick::identify("%n ", out.file("images/home_1_00.gif")), "2 2") << "both frames survive";

    // The picture needs an alpha channel because JPEG has none: any processing would show as lost
    // transparency.
    QImage clear(60, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the image is free again before it is
    // saved.
    QPainter(&clear).fillRect(10, 10, 20, 20, QColor(0, 128, 0, 128));
    // A second key gives the picture its own output name, next to the GIF built before.
    ImageObject &png = place<ImageObject>("1_01");
    png.setFileName(write("vetro.png", clear));
    ASSERT_TRUE(build(png));
    EXPECT_EQ(out.read("images/home_1_01.png"), sources.read("vetro.png"));
    EXPECT_TRUE(built("images/home_1_01.png").hasAlphaChannel());
}

TEST_F(ImageObjectBuild, ThePartsExampleTagByteForByte)
{
    setColumnWidth(300);
    Page &page = AddPage(site, "pg002", "menu", 0, "Porto");
    page.setCols(2);
    // This object is set up by hand instead of through the fixture, on a page other than home; the
    // output's name then starts with that page's name, pg002.
    ImageObject image;
    image.setPage(&page);
    image.setKey("1_00");
    image.setFilled(true);
    // 240 pixels fit into 300, so the size stays; it is the BMP format that makes the output a
    // JPEG.
    image.setFileName(picture("porto.bmp", 240, 180));
    image.setDescription("Il porto");
    ASSERT_TRUE(build(image));
    EXPECT_EQ(image.HTMLCode(), "<img src=\"images/pg002_1_00.jpg\" height=\"180\" width=\"240\" border=\"0\" "
                                "alt=\"Il porto\" galleryimg=\"no\">");
    EXPECT_EQ(image.Height_Content(), 180);

    // Turning the gallery flag on and emptying the text each remove an attribute. The same object
    // is built twice, so this also shows that the second tag replaces the first and is not added
    // to it.
    image.setGalleryImg(true);
    image.setDescription(QString());
    ASSERT_TRUE(build(image));
    EXPECT_EQ(image.HTMLCode(), "<img src=\"images/pg002_1_00.jpg\" height=\"180\" width=\"240\" border=\"0\">");
}

TEST_F(ImageObjectBuild, TheDescriptionIsEncodedForTheAttribute)
{
    ImageObject &image = placeImage(picture("a.png", 100, 50));
    // Holds each character that would break the attribute or the tag, and an accented letter,
    // which comes out as a named entity. The ampersand has to be encoded before the others or
    // their entities would be encoded again.
    image.setDescription(QString::fromUtf8("Sala \"Verdi\" & bar <piano terra> citt\u00E0"));
    ASSERT_TRUE(build(image));
    EXPECT_EQ(image.HTMLCode(), "<img src=\"images/home_1_00.png\" height=\"50\" width=\"100\" border=\"0\" "
                                "alt=\"Sala &quot;Verdi&quot; &amp; bar &lt;piano terra&gt; citt&agrave;\" "
                                "galleryimg=\"no\">");
}

TEST_F(ImageObjectBuild, APhotoTurnedByItsOrientationTagIsWrittenUprightNeverCopied)
{
    setColumnWidth(400);
    const QImage stored = TestPictures::quadrants(80, 40);
    // 1 is upright, 6 needs a quarter turn clockwise and 3 a half turn.
    for (const int orientation : {1, 6, 3}) {
        SCOPED_TRACE(orientation);
        // The same file name is written anew in each round, so the build must read the file again
        // and not rely on an earlier result.
        sources.write("camera.jpg", TestPictures::jpegWithOrientation(stored, orientation));
        ImageObject &image = placeImage(sources.file("camera.jpg"));
        ASSERT_TRUE(build(image));
        if (orientation == 1) {
            // Upright already: the file itself.
            EXPECT_EQ(out.read("images/home_1_00.jpg"), sources.read("camera.jpg"));
        } else {
            EXPECT_NE(out.read("images/home_1_00.jpg"), sources.read("camera.jpg"));
            QImageReader reader(out.file("images/home_1_00.jpg"));
            // The pixels are already turned; with the tag still there, a browser would turn them a
            // second time.
            EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << "written without the tag";
        }
        // Only the quarter turn swaps the sides, from 80 x 40 to 40 x 80.
        const QSize upright = orientation == 6 ? QSize(40, 80) : QSize(80, 40);
        EXPECT_EQ(built("images/home_1_00.jpg").size(), upright);
        EXPECT_TRUE(image.HTMLCode().contains(
            QStringLiteral("height=\"%1\" width=\"%2\"").arg(upright.height()).arg(upright.width())));
        // The top left corner shows what the tag puts there: red unturned,
        // blue a quarter turned clockwise, yellow half turned.
        const QRgb corner = QImage(out.file("images/home_1_00.jpg")).pixel(4, 4);
        // The turn brings the stored bottom left quarter to the top left for 6, and the bottom
        // right quarter for 3.
        const QRgb wanted = orientation == 1 ? qRgb(255, 0, 0) : orientation == 6 ? qRgb(0, 0, 255) : qRgb(255, 255, 0);
        // JPEG shifts colours a little, so the differences of the three channels are added and
        // given some room. A wrong quarter would be off by about 255 or more, far above 60.
        EXPECT_LT(std::abs(qRed(corner) - qRed(wanted)) + std::abs(qGreen(corner) - qGreen(wanted))
                      + std::abs(qBlue(corner) - qBlue(wanted)),
                  60);
        site.PageHome().Objects().Remove("1_00");
    }
}

TEST_F(ImageObjectBuild, ALinkWrapsTheTagInItsAnchor)
{
    ImageObject &image = placeImage(picture("a.png", 100, 50));
    image.Link().setAction(Link::Url);
    // The part after the bar does not reach the address; it shows in the anchor as the target.
    image.Link().setData("http://example.com/|1");
    ASSERT_TRUE(build(image));
    // Takes the opening anchor from the link itself, so this checks how the two parts are joined,
    // including the closing tag.
    EXPECT_EQ(image.HTMLCode(), image.Link().Build_HTML(*context, image)
                                    + "<img src=\"images/home_1_00.png\" height=\"50\" width=\"100\" border=\"0\" "
                                      "galleryimg=\"no\"></a>");
    // Compares the anchor with fixed text, because the check above would also pass if the link
    // built a wrong one.
    EXPECT_TRUE(image.HTMLCode().startsWith("<a href=\"http://example.com/\" target=\"new\">"))
        << image.HTMLCode().toStdString();
}

TEST_F(ImageObjectBuild, AWidePictureIsScaledToTheBoxWithTheHeightsFractionDropped)
{
    setColumnWidth(400);
    // The height follows the width's factor of 0.4: 601 gives 240.4 and is cut to 240. A height of
    // 1 would be cut from 0.4 to 0, which is no picture, so 1 is the least.
    for (const auto &[height, wanted] : {std::pair{600, 240}, {601, 240}, {1000, 400}, {1, 1}}) {
        ImageObject &image = placeImage(picture("wide.png", 1000, height));
        ASSERT_TRUE(build(image)) << height;
        EXPECT_EQ(built("images/home_1_00.jpg").size(), QSize(400, wanted)) << height;
        EXPECT_EQ(image.Height_Content(), wanted);
        site.PageHome().Objects().Remove("1_00");
    }
}

TEST_F(ImageObjectBuild, TheCropIsTakenFromThePictureAsTurnedAndMirrored)
{
    setColumnWidth(400);
    // A quarter turn clockwise puts the red half on top; the crop then
    // keeps the top 200 x 100, all red.  Mirrored after the turn, nothing
    // moves between top and bottom.
    ImageObject &image = placeImage(write("halves.png", halves(300, 200)));
    // The turned picture is 200 x 300 with the red in its top 150 rows. A crop taken before the
    // turn would give 100 x 200 and fail the size check.
    image.setRotate(270);
    // The order shows here: mirrored before the turn, the blue half would be on the left and end
    // up on top.
    image.setMirror(true);
    image.setCropW(200);
    image.setCropH(100);
    ASSERT_TRUE(build(image));
    const QImage result = built("images/home_1_00.jpg");
    // The points below lie inside this size only, so a wrong size ends the test before they are
    // read.
    ASSERT_EQ(result.size(), QSize(200, 100));
    for (const QPoint at : {QPoint(5, 5), QPoint(100, 50), QPoint(195, 95)}) {
        const QColor colour = result.pixelColor(at);
        // JPEG does not keep pure red exact, so the limits leave room while still ruling out blue.
        EXPECT_GT(colour.red(), 200) << at.x() << "," << at.y();
        EXPECT_LT(colour.blue(), 60) << at.x() << "," << at.y();
    }
}

TEST_F(ImageObjectBuild, FiltersAndBorderAreDrawnAsTheEditorsPreviewDrawsThem)
{
    setColumnWidth(300);
    // 400 x 300 in a box of 300 comes to 300 x 225, the size the preview below is given.
    const QImage photo = TestPictures::photo(400, 300);
    ImageObject &image = placeImage(write("foto.png", photo));
    image.Filters().Flt_Sepia = true;
    image.Filters().Flt_ContrastChk = true;
    image.Filters().Flt_ContrastVal = 30;
    image.Border().BorderType = ImageBorder::Frame2;
    image.Border().BorderWidth = 8;
    image.Border().BorderColor = RGBColour(0, 90, 200);
    // A high quality keeps the loss of the JPEG small, so that the comparison can be strict.
    image.setJPGFactor(95);
    ASSERT_TRUE(build(image));

    // The preview's way: the same picture at the box's width, then the
    // object's own filter and border members on surfaces of its own.
    ImageSurface preview;
    ImageSurface cache;
    preview.PictureObject(photo);
    preview.ResizeImage(300, 225);
    // Filters come before the border, as in the build; the other way round they would recolour the
    // border as well.
    ImageObject::Create_Filter(preview, image.Filters());
    ImageObject::Create_Border(preview, cache, 300, 225, image.Border());
    const double difference = ImageMagick::meanChannelDifference(built("images/home_1_00.jpg"), preview.image());
    // Checked by itself because a negative value would pass the limit below.
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 3.0);
    // Guards the comparison above: if neither way drew filters or border, the two would match as
    // well. The plain scaled photo must therefore be clearly different.
    EXPECT_GT(ImageMagick::meanChannelDifference(preview.image(),
                                                 photo.scaled(300, 225, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation)),
              10.0)
        << "the filters and the border changed the picture";
}

TEST_F(ImageObjectBuild, AProcessedPictureIsSavedAtTheObjectsQuality)
{
    setColumnWidth(300);
    for (const qint16 quality : {12, 80, 97}) {
        // A BMP is never copied, so each round does encode a JPEG. Its width equals the box's,
        // which leaves the quality as the only thing that varies.
        ImageObject &image = placeImage(write("foto.bmp", TestPictures::photo(300, 200)));
        image.setJPGFactor(quality);
        ASSERT_TRUE(build(image));
        EXPECT_EQ(ImageMagick::identify("%Q", out.file("images/home_1_00.jpg")), QString::number(quality));
        site.PageHome().Objects().Remove("1_00");
    }
}

// ---- what fails --------------------------------------------------------------------

TEST_F(ImageObjectBuild, WithoutAFileNothingIsBuiltAndTheHeightStays)
{
    ImageObject &image = placeImage(picture("a.png", 100, 70));
    ASSERT_TRUE(build(image));
    // The first build left a tag and a height of 70. Without a file name the tag is cleared but
    // the height is kept, and no warning is given; a file that cannot be loaded sets the height to
    // 0 and does warn.
    image.setFileName(QString());
    EXPECT_FALSE(build(image));
    EXPECT_EQ(image.HTMLCode(), QString());
    EXPECT_EQ(image.Height_Content(), 70);
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(ImageObjectBuild, APictureThatCannotBeLoadedLeavesTheBoxEmptyWithAWarning)
{
    struct Case
    {
        const char *name;
        QByteArray bytes; // none: the file is missing
        const char *error;
    };
    // The damaged JPEG is small enough to be copied as it is.
    for (const Case &c : {Case{"assente.png", {}, "53: File not found"},
                          Case{"finta.png", "not a picture at all", "481: Invalid picture"},
                          Case{"rotta.jpg", TestPictures::damagedJpeg(), "481: Invalid picture"}}) {
        // Null bytes mean that no file is written, so the path leads nowhere. The other two cases
        // do write their file.
        const QString file = c.bytes.isNull() ? sources.file(c.name) : source(c.name, c.bytes);
        // Both kinds of build must treat the failure alike.
        for (const Kind kind : {Kind::Test, Kind::Export}) {
            ImageObject &image = placeImage(file);
            EXPECT_FALSE(build(image, kind));
            EXPECT_EQ(image.HTMLCode(), QString()) << c.name;
            EXPECT_EQ(image.Height_Content(), 0);
            // The whole list is compared, so there must be exactly one warning for each build,
            // naming the file, the error and the place on the page.
            EXPECT_EQ(context->warnings(), (QList<BuildContext::Warning>{
                                               {BuildContext::WarningKind::ObjectFile, file, c.error, "home/1_00"}}));
            // A file that cannot be loaded must not leave a partial or copied picture behind
            // either.
            EXPECT_TRUE(imagesWritten().isEmpty());
            site.PageHome().Objects().Remove("1_00");
        }
    }
    // The log holds the full path and the error's number, which is enough to find the file later.
    EXPECT_TRUE(ErrorLogText().contains("IPPLoadImage: " + sources.file("assente.png") + " - 53"))
        << ErrorLogText().toStdString();
}

TEST_F(ImageObjectBuild, APictureThatCannotBeSavedLeavesTheBoxEmptyWithAWarning)
{
    // A folder where the picture should be written.
    QDir(out.path()).mkpath("images/home_1_00.jpg");
    // The BMP matters: it is processed and saved under the .jpg name that the folder occupies. A
    // PNG could be copied under its own extension and would miss the folder.
    ImageObject &image = placeImage(picture("a.bmp", 100, 50));
    EXPECT_FALSE(build(image));
    EXPECT_EQ(image.HTMLCode(), QString());
    EXPECT_EQ(image.Height_Content(), 0);
    // Ends the test when there is no warning, since the next line reads the first entry.
    ASSERT_EQ(context->warnings().size(), 1);
    EXPECT_EQ(context->warnings()[0].reason, "75: Image Save error");
}

TEST_F(ImageObjectBuild, ThePageKeepsItsSurfacesClean)
{
    ImageObject &image = placeImage(picture("a.png", 300, 200));
    // A border rules out the plain copy, so the build has to draw.
    image.Border().BorderType = ImageBorder::Faded;
    ASSERT_TRUE(build(image));
    // These surfaces belong to the site's host and not to the object. A picture, selection or
    // blending mode left in them would carry over to whatever is drawn on them next.
    RenderHost &host = *site.RenderHost();
    EXPECT_TRUE(host.ippImage.isEmpty());
    EXPECT_TRUE(host.ippCache.isEmpty());
    EXPECT_FALSE(host.ippImage.hasSelection());
    EXPECT_FALSE(host.ippImage.isBlending());
}

} // namespace
