// What the slide-show object puts into a built site: the frame's sizes, the
// show's markup byte for byte, the slides fitted or copied into the show's
// own folder, the control bar and its pictures, the full-screen page, and
// what slides that fail, a second page's show and a later build do.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "GifWriter.h"
#include "PictureRoutines.h"
#include "RenderHost.h"
#include "SiteTestPages.h"
#include "SlideShowBuilder.h"
#include "SlideShowObject.h"
#include "StringRoutines.h"
#include "TestPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// The shared tail of a button's img tag. It starts with a space because it is glued straight onto
// the src attribute, and the full-screen and close buttons in the tests below end with it too.
const QString ButtonEnd = QStringLiteral(" border=\"0\" height=\"15\" width=\"15\" "
                                         "style=\"position: relative; top:5px; cursor:hand\">&nbsp;&nbsp;");

// The show of the tests is the object "6_01": its names start with its key.
const QString Key = QStringLiteral("6_01");

// The control bar of a show of count slides, written out in full.
QString bar(int count, int delay, const QString &firstButton = QString())
{
    // The count goes into the three script calls, so a slide that was left out has to lower it
    // here too. The tests that set no delay pass 5, the delay a new show has. firstButton, when
    // given, stands before the back button inside the same centre tag.
    const QString n = QString::number(count);
    return "<center>" + firstButton + "<img onclick=\"doTrans(-1," + n + ",0,'" + Key
           + "')\" alt=\"Indietro\" src=\"res/ss_prev.gif\"" + ButtonEnd + "<img onclick=\"doTrans(1," + n + ",0,'"
           + Key + "')\" alt=\"Avanti\" src=\"res/ss_next.gif\"" + ButtonEnd + "<img name=\"" + Key
           + "_cmd_Auto\" alt=\"Play\" " + "onclick=\"PlayStop(" + n + "," + QString::number(delay) + ",0,'" + Key
           + "')\" src=\"res/ss_play.gif\"" + ButtonEnd + "</center>";
}

// The visible part of a show: a clipped box with the first slide centred in it. The filter is
// pasted right behind "overflow:hidden;", so it must bring its own leading space, and nothing is
// added after it, not even a semicolon.
QString frame(int width, int height, const QString &filter, const QString &first)
{
    // The arg calls bind tighter than the plus signs, so only the first literal is searched for
    // markers. The "100%" widths and the slide's own markup are joined on afterwards and cannot be
    // taken for one.
    return QStringLiteral("<div id=\"6_01_div_Main\" style=\"width:%1px; height:%2px; overflow:hidden;%3\">")
               .arg(width)
               .arg(height)
               .arg(filter)
           + "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\"><tr>"
             "<td width=\"100%\"><center>"
           + first + "</center></td></tr></table></div>";
}

// The invisible tag that follows the show for a slide, numbered from 1. The first slide has one as
// well, besides its visible picture in the frame. The rest is pasted directly behind the style
// attribute, so an alt or title passed in must start with a space.
QString hidden(int number, const QString &src, int width, int height, const QString &rest = QString())
{
    return QStringLiteral("<img id=\"6_01_img_%1\" src=\"%2\" width=\"%3\" height=\"%4\" "
                          "style=\"position: absolute; left: 0px; top: 0px; visibility: hidden\"%5>\r\n")
        .arg(number)
        .arg(src)
        .arg(width)
        .arg(height)
        .arg(rest);
}

// Source pictures are written to one folder and shows are placed on the site's pages. build() then
// leaves its results in three places the tests look at: the show's HTMLCode and Height_Content,
// the files under the output folder, and the warnings and notices of the context.
class SlideShowBuild : public ObjectBuildFixture
{
protected:
    void SetUp() override
    {
        // The log is a file that outlasts a single test. Without removing it, the check of the
        // logged load error could be met by a line from an earlier run.
        QFile::remove(AppFolders::errorLogPath());
        // With a new show's 640 x 480 frame and band of 5, this column leaves a picture area of
        // 400 - 10 - 4 = 386 by 290. With no band it leaves 396 by 297. Most expected sizes below
        // rest on these two areas.
        setColumnWidth(400);
    }

    // Writes a generated photo among the sources and returns its full path; the extension chooses
    // the format. Different seeds are for pictures that must not be mistaken for each other, such
    // as two files of the same name in different folders.
    QString picture(const QString &name, int width, int height, unsigned seed = 1)
    {
        const QString path = sources.file(name);
        // The name may hold a folder, as in "a/foto.png", and saving does not create it.
        QDir().mkpath(QFileInfo(path).path());
        const QImage image = TestPictures::photo(width, height, seed);
        // Qt reads GIF files but does not write them, so these go through the project's own
        // writer. The other branch uses EXPECT because ASSERT can only be used in a function that
        // returns nothing.
        if (name.endsWith(".gif", Qt::CaseInsensitive))
            GifWriter::save(image, path);
        else
            EXPECT_TRUE(image.save(path)) << name.toStdString();
        return path;
    }

    // Appends a slide and hands it back so that a test can still give it a link. The show owns the
    // slide: the reference ends when the slide is erased or the list is cleared.
    static SlideItem &addSlide(SlideShowObject &show, const QString &file, const QString &caption = QString())
    {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(file);
        slide->setDescription(caption);
        // Taken before the move, which leaves the pointer empty. The slide itself stays where it
        // is on the heap, so the reference remains good even when the list grows.
        SlideItem &added = *slide;
        show.ListItem().push_back(std::move(slide));
        return added;
    }

    // Puts a show on the page, which then owns it. The page's name and this key together make the
    // names of the show's folder and full-screen page, for example "home_6_01", so two shows on
    // one page need different keys.
    SlideShowObject &placeShow(Page &page, const QString &key = "6_01")
    {
        auto show = std::make_unique<SlideShowObject>();
        show->setKey(key);
        show->setFilled(true);
        show->setPage(&page);
        SlideShowObject &placed = *show;
        page.Objects().Add(std::move(show));
        return placed;
    }

    // Lists files only, not folders. A folder that does not exist gives an empty list, so an empty
    // result does not prove that the folder is there. The sort fixes the order in which the
    // expected lists must be written.
    QStringList filesIn(const QString &folder) const
    {
        QStringList names = QDir(out.file(folder)).entryList(QDir::Files);
        names.sort();
        return names;
    }

    // Decodes the written file, so it checks the picture itself and not what the markup says about
    // it. A missing or unreadable file gives 0 x 0 and fails the comparison.
    QSize sizeOf(const QString &relative) const { return QImage(out.file(relative)).size(); }
};

// ---- the frame ---------------------------------------------------------------------------

TEST(SlideShowFrame, ThePictureAreaFollowsTheBoxAndTheFullScreenFollowsTheScreen)
{
    struct Case
    {
        // The frame as the author sets it, the width of its band, and the room the page gives the
        // object. The last one matters to the in-page area only: the first two cases differ in
        // nothing else and share one full-screen area.
        qint16 width, height, border, objectWidth;
        SlideShowObject::Area inPage, fullScreen;
    };
    // 480 / 640 x 386 = 289.5 goes to the even 290; the full-screen height
    // stops at 600 - 14 - 25 = 561 and the width follows (748).
    for (const Case &c : {Case{640, 480, 5, 400, {386, 290}, {748, 561}},
                          Case{640, 480, 5, 700, {626, 466}, {748, 561}},
                          Case{640, 480, 0, 390, {386, 290}, {761, 571}},
                          Case{300, 1000, 0, 400, {296, 996}, {171, 571}},
                          Case{762, 100, 65, 800, {628, 1}, {666, 87}},
                          // A band wider than the frame or the box: a pixel is left.
                          Case{10, 10, 5, 400, {1, 1}, {561, 561}},
                          Case{640, 480, 65, 100, {1, 1}, {588, 441}}}) {
        // A frame wider than its box is narrowed to it and its height follows the ratio; one that
        // fits keeps its own height. The band on both sides and 4 pixels then come off: 640 - 10 -
        // 4 = 626 and 480 - 10 - 4 = 466. Full screen with no band has 600 - 4 - 25 = 571 lines,
        // and 571 x 640 / 480 gives 761. The wide flat frame is bound by the width instead: 800 -
        // 130 - 4 = 666, and 666 x 100 / 762 gives 87.
        SlideShowObject show;
        show.setWidth(c.width);
        show.setHeight(c.height);
        show.setBorderWidth(c.border);
        EXPECT_EQ(show.PictureArea(c.objectWidth), c.inPage) << c.width << "x" << c.height << " in " << c.objectWidth;
        EXPECT_EQ(show.FullScreenArea(), c.fullScreen) << c.width << "x" << c.height;
    }
    // A frame of no width has no ratio to scale by, so both areas throw an AppError instead of
    // returning a size. The casts drop the results, since only the throw counts.
    SlideShowObject flat;
    flat.setWidth(0);
    EXPECT_THROW((void)flat.PictureArea(300), AppError);
    EXPECT_THROW((void)flat.FullScreenArea(), AppError);
}

TEST(SlideShowFrame, EachEffectNamesItsFilterAndOthersNameNone)
{
    // The leading space belongs to the filter text, because the frame's style attribute takes it
    // in directly after a semicolon.
    const QString prefix = " filter: progid:DXImageTransform.Microsoft.";
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(0), prefix + "Barn(motion=out,orientation=vertical);");
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(1), prefix + "Barn(motion=out,orientation=horizontal)");
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(2), prefix + "Barn(motion=in,orientation=vertical);");
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(12), prefix + "Fade(Overlap=1.00)");
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(36), prefix + "RandomDissolve(duration=1)");
    EXPECT_EQ(SlideShowBuilder::GetEffectFilter(48), prefix + "Strips(motion=leftup)");
    // A number outside the table is no error: it gives the bare prefix with no filter name. 48 is
    // still an effect and 49 is the first number past the end.
    for (const qint16 outside : {-1, 49, 32767})
        EXPECT_EQ(SlideShowBuilder::GetEffectFilter(outside), prefix) << outside;
    // Of the effects, only 0 and 2 end in a semicolon, as spelled out above, and the loop
    // therefore starts behind them. The markup is compared byte for byte, so this difference has
    // to be kept.
    for (qint16 effect = 3; effect <= SlideShowBuilder::LastEffect; ++effect)
        EXPECT_FALSE(SlideShowBuilder::GetEffectFilter(effect).endsWith(';')) << effect;
}

// ---- the markup --------------------------------------------------------------------------

TEST_F(SlideShowBuild, ThePartsExampleByteForByte)
{
    // Replaces the 400 of SetUp. Without a band only 4 pixels come off, so 390 leaves the same 386
    // by 290 that 400 leaves with a band of 5.
    setColumnWidth(390);
    SlideShowObject &show = placeShow(site.PageHome());
    show.setBorderWidth(0);
    show.setEffect(12);
    addSlide(show, picture("Mare.jpg", 1200, 900));
    addSlide(show, picture("porto.gif", 300, 200, 2));
    ASSERT_TRUE(build(show)) << show.HTMLCode().toStdString();

    // The order is frame, control bar, line break, then one hidden tag per slide. The frame's
    // height rounds 289.5 to 290, while the fitted picture cuts it to 289, so the two numbers
    // differ on purpose here. "Mare.jpg" is published in lower case.
    EXPECT_EQ(show.HTMLCode(),
              frame(386, 290, " filter: progid:DXImageTransform.Microsoft.Fade(Overlap=1.00)",
                    "<img src=\"home_6_01/mare.jpg\" width=\"386\" height=\"289\" border=\"0\" galleryimg=\"no\">")
                  + bar(2, 5) + CRLF + hidden(1, "home_6_01/mare.jpg", 386, 289)
                  + hidden(2, "home_6_01/porto.gif", 300, 200));
    // The picture area, the 4 pixels that also came off the width, and 25 for the control bar.
    EXPECT_EQ(show.Height_Content(), 290 + 4 + 25);
    EXPECT_EQ(filesIn("home_6_01"), (QStringList{"mare.jpg", "porto.gif"}));
    EXPECT_EQ(sizeOf("home_6_01/mare.jpg"), QSize(386, 289));
    EXPECT_EQ(out.read("home_6_01/porto.gif"), sources.read("porto.gif")) << "small enough: the file itself";
    // The pause picture is written too, although no tag in this markup names it.
    EXPECT_EQ(filesIn("res"), (QStringList{"ss_next.gif", "ss_pause.gif", "ss_play.gif", "ss_prev.gif"}));
    // The resource has capitals in its name and is published in lower case, with its bytes
    // unchanged.
    QFile shipped(AppFolders::programResource("SS_Prev.gif"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.read("res/ss_prev.gif"), shipped.readAll());
    EXPECT_TRUE(context->warnings().isEmpty());
    EXPECT_TRUE(context->failures().isEmpty());
}

TEST_F(SlideShowBuild, TheBandIsATableInTheShowsColoursAroundThePictureArea)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setBackColor(RGBColour(0x11, 0x22, 0x33));
    show.setForeColor(RGBColour(0xAA, 0xBB, 0xCC));
    addSlide(show, picture("a.png", 100, 80));
    ASSERT_TRUE(build(show));
    const QString html = show.HTMLCode();
    // The back colour fills the band and the fore colour lies behind the picture. Only the start
    // and the end of the table are compared, so the slide between them is left to other tests.
    EXPECT_TRUE(html.startsWith("<table align=\"center\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                                "style=\"border: 1px outset\">\r\n"
                                "<tr><td colspan=\"3\" height=\"5\" bgcolor=\"#112233\"></td></tr>\r\n"
                                "<tr><td width=\"5\" bgcolor=\"#112233\"></td>\r\n"
                                "<td bgcolor=\"#AABBCC\" style=\"border: 1px inset\">\r\n<div id=\"6_01_div_Main\" "
                                "style=\"width:386px; height:290px; overflow:hidden; filter: "
                                "progid:DXImageTransform.Microsoft.Barn(motion=out,orientation=vertical);\">"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("</table></div></td><td width=\"5\" bgcolor=\"#112233\"></td></tr>\r\n"
                              "<tr><td colspan=\"3\" height=\"5\" bgcolor=\"#112233\"></td>\r\n"
                              "</tr></table>\r\n\r\n<center>"))
        << html.toStdString();
    // The band adds its 5 pixels above and below the picture area, which makes the 10 here.
    EXPECT_EQ(show.Height_Content(), 290 + 10 + 4 + 25);
}

TEST_F(SlideShowBuild, SlidesAreShrunkIntoJpegsOrCopiedAsTheyAre)
{
    // The area is 386 by 290, and the slides cover the choices: too large, small enough in two
    // formats, too tall, and too tall by a single line.
    SlideShowObject &show = placeShow(site.PageHome());
    addSlide(show, picture("grande.jpg", 1200, 900));
    addSlide(show, picture("piccola.gif", 300, 200));
    addSlide(show, picture("piccola.bmp", 300, 200));
    addSlide(show, picture("Ritratto.PNG", 900, 1200));
    addSlide(show, picture("alta.png", 300, 291));
    ASSERT_TRUE(build(show));

    // A picture that is converted keeps its old extension inside the new name, so "Ritratto.PNG"
    // becomes "ritrattopng.jpg" and does not clash with a slide called "ritratto.jpg". A JPEG that
    // is shrunk, and a file that is copied, keep their names.
    EXPECT_EQ(filesIn("home_6_01"),
              (QStringList{"altapng.jpg", "grande.jpg", "piccola.bmp", "piccola.gif", "ritrattopng.jpg"}));
    EXPECT_EQ(sizeOf("home_6_01/grande.jpg"), QSize(386, 289));
    EXPECT_EQ(out.read("home_6_01/piccola.gif"), sources.read("piccola.gif"));
    EXPECT_EQ(out.read("home_6_01/piccola.bmp"), sources.read("piccola.bmp"));
    // 1200 / 900 is taller than the frame: its height is the frame's.
    EXPECT_EQ(sizeOf("home_6_01/ritrattopng.jpg"), QSize(217, 290));
    // 300 x 290 / 291 is 298.97, and the fraction is cut off, not rounded, which gives 298.
    EXPECT_EQ(sizeOf("home_6_01/altapng.jpg"), QSize(298, 290)) << "a picture one line too tall is shrunk too";
    EXPECT_TRUE(show.HTMLCode().contains(hidden(4, "home_6_01/ritrattopng.jpg", 217, 290)));
}

TEST_F(SlideShowBuild, APhotoTurnedByItsOrientationTagIsWrittenUprightEvenWhenItFits)
{
    SlideShowObject &show = placeShow(site.PageHome());
    // Both slides hold the same 200 x 100 pixels and differ in the orientation tag alone. Either
    // way up they fit the area, so size cannot be the reason for rewriting one of them.
    const QImage stored = TestPictures::quadrants(200, 100);
    addSlide(show, sources.write("girata.jpg", TestPictures::jpegWithOrientation(stored, 8)));
    addSlide(show, sources.write("dritta.jpg", TestPictures::jpegWithOrientation(stored, 1)));
    ASSERT_TRUE(build(show));
    EXPECT_EQ(out.read("home_6_01/dritta.jpg"), sources.read("dritta.jpg")) << "upright already: copied";
    EXPECT_NE(out.read("home_6_01/girata.jpg"), sources.read("girata.jpg"));
    EXPECT_EQ(sizeOf("home_6_01/girata.jpg"), QSize(100, 200));
    // The turned file must not carry a turning tag any more, or a browser would turn the upright
    // pixels once again.
    EXPECT_EQ(QImageReader(out.file("home_6_01/girata.jpg")).transformation(), QImageIOHandler::TransformationNone);
    // A quarter turn counter-clockwise: the top right corner (green) comes
    // to the top left.
    const QRgb corner = QImage(out.file("home_6_01/girata.jpg")).pixel(5, 5);
    // JPEG is lossy, so the colour is tested against limits and not for an exact value. The pixel
    // lies five in from the corner, well inside its quadrant.
    EXPECT_GT(qGreen(corner), 200);
    EXPECT_LT(qRed(corner), 60);
    EXPECT_TRUE(show.HTMLCode().contains("src=\"home_6_01/girata.jpg\" width=\"100\" height=\"200\""))
        << show.HTMLCode().toStdString();
}

TEST_F(SlideShowBuild, ACaptionTakesItsRoomUnderThePictureWithItsLines)
{
    SlideShowObject &show = placeShow(site.PageHome());
    // The line break in the caption becomes a br tag in the visible text, while the hidden tag's
    // alt keeps the caption as it was typed, as the last check shows.
    const QString caption = "Il porto di Genova al tramonto,\r\nvisto dalla Lanterna";
    const QString shown = "Il porto di Genova al tramonto,<br>visto dalla Lanterna";
    addSlide(show, picture("grande.jpg", 1200, 900), caption);
    ASSERT_TRUE(build(show));
    // The caption is measured with the site's own renderer at the width of the picture area, so
    // the expected size follows the fonts of the machine instead of a fixed number.
    const qint16 captionHeight =
        site.RenderHost()->GetDivSize("padding: 3px; width:386; font: 8pt Arial", shown, true);
    ASSERT_GT(captionHeight, 2 * 10) << "two lines";
    FitRect fitted;
    // The picture gets what the caption leaves of the 290 lines. If the caption took 32, a height
    // of 258 would remain and the picture would be 258 x 1200 / 900 = 344 wide.
    FitPicture(1200, 900, 386, static_cast<qint16>(290 - captionHeight), fitted);
    EXPECT_EQ(sizeOf("home_6_01/grande.jpg"), QSize(fitted.Width, fitted.Height));
    EXPECT_TRUE(show.HTMLCode().contains(
        QStringLiteral("<img src=\"home_6_01/grande.jpg\" width=\"%1\" height=\"%2\" border=\"0\" galleryimg=\"no\">"
                       "<div style=\"padding: 3px; font: 8pt Arial\">%3</div></center>")
            .arg(fitted.Width)
            .arg(fitted.Height)
            .arg(shown)))
        << show.HTMLCode().toStdString();
    // The site script shows the caption of a later slide from its alt.
    EXPECT_TRUE(show.HTMLCode().contains(QStringLiteral(" alt=\"%1\">").arg(caption)));
}

TEST_F(SlideShowBuild, ASlideThatCannotBeLoadedIsLeftOutAndTheOthersCountOn)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setBorderWidth(0);
    // Only the path is made and no file is written, so loading fails with "File not found" and not
    // with "Invalid picture".
    const QString missing = sources.file("assente.jpg");
    addSlide(show, missing);
    addSlide(show, picture("uno.png", 100, 80));
    addSlide(show, source("rotta.png", "not a picture"));
    addSlide(show, picture("due.png", 120, 90));
    // Small enough to be copied as it is, yet no picture all through.
    addSlide(show, source("danneggiata.jpg", TestPictures::damagedJpeg()));
    // Three of the five slides fail and the build still succeeds, because slides remain to be
    // shown.
    ASSERT_TRUE(build(show));

    // Numbers are given only to slides that load, so the second and fourth become 1 and 2 and the
    // bar counts 2. A gap would leave the script's count out of step with the tags.
    EXPECT_EQ(show.HTMLCode(),
              frame(396, 297, SlideShowBuilder::GetEffectFilter(0),
                    "<img src=\"home_6_01/uno.png\" width=\"100\" height=\"80\" border=\"0\" galleryimg=\"no\">")
                  + bar(2, 5) + CRLF + hidden(1, "home_6_01/uno.png", 100, 80)
                  + hidden(2, "home_6_01/due.png", 120, 90));
    // The damaged file must leave nothing behind, even though its size alone would have let it be
    // copied.
    EXPECT_EQ(filesIn("home_6_01"), (QStringList{"due.png", "uno.png"}));
    // Warnings come in slide order, and each names the source file, the reason, and the page and
    // key of the show.
    EXPECT_EQ(context->warnings(),
              (QList<BuildContext::Warning>{
                  {BuildContext::WarningKind::ObjectFile, missing, "53: File not found", "home/6_01"},
                  {BuildContext::WarningKind::ObjectFile, sources.file("rotta.png"), "481: Invalid picture",
                   "home/6_01"},
                  {BuildContext::WarningKind::ObjectFile, sources.file("danneggiata.jpg"), "481: Invalid picture",
                   "home/6_01"}}));
    EXPECT_TRUE(ErrorLogText().contains("Build_SlideShow: Load " + missing + " (53)")) << ErrorLogText().toStdString();
}

TEST_F(SlideShowBuild, ASlideWhoseCaptionLeavesNoRoomForThePictureIsLeftOut)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setBorderWidth(0);
    // With no band this leaves an area of 196 by 36. The wordy caption needs more height than
    // that, while the second slide, 40 x 30 without a caption, fits as it is.
    show.setWidth(200);
    show.setHeight(40);
    const QString wordy = "Una didascalia lunga che nel riquadro basso prende tutte le righe e anche di piu, "
                          "senza lasciare posto alla foto";
    const QString crowded = picture("grande.jpg", 1200, 900);
    addSlide(show, crowded, wordy);
    addSlide(show, picture("piccola.png", 40, 30));
    ASSERT_TRUE(build(show));

    // The slide left out takes no number, so the small picture moves up to be the first one, in
    // the frame as well as in the hidden tags.
    EXPECT_TRUE(show.HTMLCode().contains(hidden(1, "home_6_01/piccola.png", 40, 30))) << show.HTMLCode().toStdString();
    EXPECT_FALSE(show.HTMLCode().contains("_img_2"));
    EXPECT_FALSE(show.HTMLCode().contains("grande")) << show.HTMLCode().toStdString();
    EXPECT_EQ(filesIn("home_6_01"), QStringList{"piccola.png"});
    // The slide is not dropped silently: the author gets one warning that names its file.
    ASSERT_EQ(context->warnings().size(), 1);
    EXPECT_EQ(context->warnings()[0].file, crowded);
}

TEST_F(SlideShowBuild, AShowThatPlaysByItselfHasNoBarAndStartsFromItsFirstPicture)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setBorderWidth(0);
    show.setAutoStart(true);
    show.setAutoDelay(7);
    addSlide(show, picture("uno.png", 100, 80));
    addSlide(show, picture("due.png", 100, 80));
    ASSERT_TRUE(build(show));
    // With no bar to start it, the first picture's onLoad starts the show. The call is the one the
    // play button makes, except that its third argument is 1 instead of 0. The line break follows
    // the frame directly.
    EXPECT_EQ(show.HTMLCode(),
              frame(396, 297, SlideShowBuilder::GetEffectFilter(0),
                    "<img onLoad=\"PlayStop(2,7,1,'6_01')\" src=\"home_6_01/uno.png\" width=\"100\" height=\"80\" "
                    "border=\"0\" galleryimg=\"no\">")
                  + CRLF + hidden(1, "home_6_01/uno.png", 100, 80) + hidden(2, "home_6_01/due.png", 100, 80));
    // The 25 pixels of the control bar are not counted when there is no bar.
    EXPECT_EQ(show.Height_Content(), 297 + 4);
    EXPECT_TRUE(filesIn("res").isEmpty()) << "no button pictures";
}

TEST_F(SlideShowBuild, SlideLinksWrapTheFirstPictureAndRideInTheHiddenOnesTitles)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setEnableFullScreen(true);
    SlideItem &first = addSlide(show, picture("uno.png", 100, 80), "Primo");
    first.Link().setAction(Link::Url);
    // The part behind the upright bar is an option and not part of the address: it comes out as
    // the target of the link, as the check of the tag shows.
    first.Link().setData("http://example.com/a?b=1|1");
    SlideItem &second = addSlide(show, picture("due.png", 100, 80));
    second.Link().setAction(Link::Print);
    ASSERT_TRUE(build(show));

    const QString firstTag = first.Link().Build_HTML(*context, show, 1);
    // The tag is written out here because the next check uses the link's own output, which would
    // otherwise only be compared with itself.
    EXPECT_EQ(firstTag, "<a href=\"http://example.com/a?b=1\" target=\"new\">");
    // The link closes directly after the picture, so the caption below it is not clickable.
    EXPECT_TRUE(show.HTMLCode().contains(
        "<center>" + firstTag
        + "<img src=\"home_6_01/uno.png\" width=\"100\" height=\"80\" border=\"0\" galleryimg=\"no\"></a>"
          "<div style=\"padding: 3px; font: 8pt Arial\">Primo</div></center>"))
        << show.HTMLCode().toStdString();
    // The opening tag is stored as text in the title, so its quotes and its less-than sign are
    // escaped, or they would end the attribute or start a tag. The greater-than sign stays as it
    // is.
    EXPECT_TRUE(show.HTMLCode().contains(
        hidden(1, "home_6_01/uno.png", 100, 80,
               " alt=\"Primo\" title=\"&lt;a href=&quot;http://example.com/a?b=1&quot; target=&quot;new&quot;>\"")))
        << show.HTMLCode().toStdString();
    // Without a caption there is no alt attribute, and the title follows the style directly.
    EXPECT_TRUE(show.HTMLCode().contains(
        hidden(2, "home_6_01/due.png", 100, 80, " title=\"&lt;a href=&quot;javascript:window.print()&quot;>\"")));

    // The full-screen show carries no links.
    const QString page = QString::fromLatin1(out.read("ss_home_6_01.html"));
    // Both slides have links in the page, so their absence here shows that the full-screen show
    // leaves them out.
    EXPECT_FALSE(page.contains("<a ")) << page.toStdString();
    EXPECT_FALSE(page.contains("title=")) << page.toStdString();
}

TEST_F(SlideShowBuild, TheFullScreenShowHasItsOwnFolderAndPage)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setEnableFullScreen(true);
    addSlide(show, picture("grande.jpg", 1200, 900));
    // This size lies between the two areas: it fits 748 by 561 and is copied for the full screen,
    // but has to be shrunk to 386 by 275 for the page, where it gets the name of a converted
    // picture.
    addSlide(show, picture("media.png", 700, 500));
    ASSERT_TRUE(build(show));

    const QString fullScreenButton =
        "<img onclick=\"javascript:popUpWin('ss_home_6_01.html',-1,-1)\"alt=\"Presentazione a pieno schermo\" "
        "src=\"res/ss_fullscreen.gif\"" + ButtonEnd;
    // The full-screen button stands first in the bar, where the full-screen page has its close
    // button.
    EXPECT_TRUE(show.HTMLCode().contains(bar(2, 5, fullScreenButton))) << show.HTMLCode().toStdString();
    EXPECT_EQ(filesIn("ss_home_6_01"), (QStringList{"grande.jpg", "media.png"}));
    EXPECT_EQ(sizeOf("ss_home_6_01/grande.jpg"), QSize(748, 561));
    EXPECT_EQ(out.read("ss_home_6_01/media.png"), sources.read("media.png"));
    EXPECT_EQ(sizeOf("home_6_01/mediapng.jpg"), QSize(386, 275));

    const QString closeButton = "<img onclick=\"javascript:window.close()\" alt=\"Chiudi\" src=\"res/ss_close.gif\""
                                + ButtonEnd;
    // A show whose colours were not set has the same grey for the band and for the ground behind
    // the picture. The element names are those of the in-page show, which is possible because the
    // two are in separate pages.
    const QString fullShow =
        "<table align=\"center\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border: 1px outset\">\r\n"
        "<tr><td colspan=\"3\" height=\"5\" bgcolor=\"#E0E0E0\"></td></tr>\r\n"
        "<tr><td width=\"5\" bgcolor=\"#E0E0E0\"></td>\r\n"
        "<td bgcolor=\"#E0E0E0\" style=\"border: 1px inset\">\r\n"
        + frame(748, 561, SlideShowBuilder::GetEffectFilter(0),
                "<img src=\"ss_home_6_01/grande.jpg\" width=\"748\" height=\"561\" border=\"0\" galleryimg=\"no\">")
        + "</td><td width=\"5\" bgcolor=\"#E0E0E0\"></td></tr>\r\n"
          "<tr><td colspan=\"3\" height=\"5\" bgcolor=\"#E0E0E0\"></td>\r\n"
          "</tr></table>\r\n\r\n"
        + bar(2, 5, closeButton) + CRLF + hidden(1, "ss_home_6_01/grande.jpg", 748, 561)
        + hidden(2, "ss_home_6_01/media.png", 700, 500);
    // The page lies at the top of the output folder, so it reaches the style sheet, the scripts
    // and the pictures by the same relative paths as the site's pages.
    EXPECT_EQ(QString::fromLatin1(out.read("ss_home_6_01.html")),
              "<html><head>\r\n"
              "   <link rel=\"stylesheet\" href=\"res/main.css\">\r\n"
              "   <script language=\"JavaScript\" src=\"res/settings.js\"></script>\r\n"
              "   <script language=\"JavaScript\" src=\"res/arrays.js\"></script>\r\n"
              "   <script language=\"JavaScript\" src=\"res/engine.js\"></script>\r\n"
              "</head><body leftmargin=\"0\" topmargin=\"0\" bgcolor=\"#000000\" scroll=\"No\">\r\n"
              "<table align=\"center\" valign=\"middle\" width=\"100%\" height=\"100%\" border=\"0\" "
              "cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#000000\"><tr><td>\r\n"
                  + fullShow + "\r\n</td></tr></table></body></html>\r\n");
    // Enabling the full screen adds two pictures to the four of the plain bar: the button that
    // opens it and the one that closes it.
    EXPECT_EQ(filesIn("res"), (QStringList{"ss_close.gif", "ss_fullscreen.gif", "ss_next.gif", "ss_pause.gif",
                                           "ss_play.gif", "ss_prev.gif"}));
}

TEST_F(SlideShowBuild, ALinkToTheShowOpensItsFullScreenPage)
{
    Page &other = AddPage(site, "pg004", "menu", 0, "Foto");
    other.setCols(1);
    SlideShowObject &show = placeShow(other, "6_03");
    show.setEnableFullScreen(true);
    Link link;
    link.setAction(Link::SlideShow);
    // The link names only the page. The show's key is looked up from there and must end up in the
    // address, which is why the show has the key "6_03".
    link.setData("pg004");
    SlideShowObject &elsewhere = placeShow(site.PageHome(), "6_00");
    EXPECT_EQ(link.Build_HTML(outsideBuild, elsewhere), "<a href=\"javascript:popUpWin('ss_pg004_6_03.html',-1,-1)\">");
    // The link and the show must agree on this name. It is put together from page and key, so it
    // is known before the show has slides or has been built.
    EXPECT_EQ(show.FullScreenPage(), "ss_pg004_6_03.html");
}

TEST_F(SlideShowBuild, ALinkOpensTheFullScreenShowOfItsPageNotTheFirstShow)
{
    // The link editor lists the page for its full-screen show; the link must
    // open the page that show writes, whichever show comes first.
    Page &other = AddPage(site, "pg004", "menu", 0, "Foto");
    other.setCols(2);
    // Comes first on the page and has no full-screen show, so a link that simply took the first
    // show would lead to a page that is not written.
    SlideShowObject &first = placeShow(other, "6_00");
    SlideShowObject &fullScreen = placeShow(other, "6_01");
    fullScreen.setEnableFullScreen(true);
    Link link;
    link.setAction(Link::SlideShow);
    link.setData("pg004");
    SlideShowObject &elsewhere = placeShow(site.PageHome(), "6_00");
    EXPECT_FALSE(first.ShowsFullScreen());
    EXPECT_EQ(link.Build_HTML(outsideBuild, elsewhere), "<a href=\"javascript:popUpWin('ss_pg004_6_01.html',-1,-1)\">");
    addSlide(first, picture("uno.png", 60, 40, 1));
    addSlide(fullScreen, picture("due.png", 60, 40, 2));
    ASSERT_TRUE(build(first));
    ASSERT_TRUE(build(fullScreen));
    // The address is compared with the files really written: the linked page exists, and the first
    // show has made none.
    EXPECT_TRUE(QFile::exists(out.file("ss_pg004_6_01.html")));
    EXPECT_FALSE(QFile::exists(out.file("ss_pg004_6_00.html")));
}

// ---- folders -------------------------------------------------------------------------------

TEST_F(SlideShowBuild, ShowsOnTwoPagesKeepToTheirOwnFolders)
{
    Page &other = AddPage(site, "pg001", "menu", 0, "Altre");
    other.setCols(2);
    // Both shows have the key "6_01", so only the page's name keeps their folders and full-screen
    // pages apart.
    SlideShowObject &home = placeShow(site.PageHome());
    SlideShowObject &second = placeShow(other);
    home.setEnableFullScreen(true);
    second.setEnableFullScreen(true);
    // The two sources named "foto.png" have different contents, so a show that wrote into the
    // other's folder would be noticed by the byte comparison below.
    addSlide(home, picture("a/foto.png", 100, 80, 1));
    addSlide(second, picture("b/foto.png", 120, 90, 2));
    addSlide(second, picture("b/altra.png", 120, 90, 3));
    ASSERT_TRUE(build(home));
    ASSERT_TRUE(build(second));

    EXPECT_EQ(filesIn("home_6_01"), QStringList{"foto.png"});
    EXPECT_EQ(filesIn("pg001_6_01"), (QStringList{"altra.png", "foto.png"}));
    EXPECT_EQ(out.read("home_6_01/foto.png"), sources.read("a/foto.png"));
    EXPECT_EQ(out.read("pg001_6_01/foto.png"), sources.read("b/foto.png"));
    EXPECT_TRUE(QFileInfo::exists(out.file("ss_home_6_01.html")));
    EXPECT_TRUE(QFileInfo::exists(out.file("ss_pg001_6_01.html")));

    // Building one again leaves the other's pictures alone.
    home.ListItem().clear();
    addSlide(home, picture("a/nuova.png", 100, 80, 4));
    ASSERT_TRUE(build(home));
    // A build clears the show's own folder first, so the old picture is gone, while the folders of
    // the other page's show keep both files.
    EXPECT_EQ(filesIn("home_6_01"), QStringList{"nuova.png"});
    EXPECT_EQ(filesIn("pg001_6_01"), (QStringList{"altra.png", "foto.png"}));
    EXPECT_EQ(filesIn("ss_pg001_6_01"), (QStringList{"altra.png", "foto.png"}));
}

TEST_F(SlideShowBuild, SlidesTakenOutSinceTheLastBuildAreNotPublished)
{
    SlideShowObject &show = placeShow(site.PageHome());
    show.setEnableFullScreen(true);
    addSlide(show, picture("uno.png", 100, 80));
    addSlide(show, picture("due.png", 100, 80));
    addSlide(show, picture("tre.png", 100, 80));
    ASSERT_TRUE(build(show));
    EXPECT_EQ(filesIn("home_6_01"), (QStringList{"due.png", "tre.png", "uno.png"}));

    // Takes out the middle slide. Its copies from the first build are still in both folders, and
    // the next build has to remove them.
    show.ListItem().erase(show.ListItem().begin() + 1);
    ASSERT_TRUE(build(show));
    EXPECT_EQ(filesIn("home_6_01"), (QStringList{"tre.png", "uno.png"}));
    EXPECT_EQ(filesIn("ss_home_6_01"), (QStringList{"tre.png", "uno.png"}));

    // Turning the option off must also clear away what earlier builds wrote for it, both the
    // folder and the page, without touching the in-page pictures.
    show.setEnableFullScreen(false);
    ASSERT_TRUE(build(show));
    EXPECT_FALSE(QFileInfo::exists(out.file("ss_home_6_01"))) << "the full-screen show is gone";
    EXPECT_FALSE(QFileInfo::exists(out.file("ss_home_6_01.html")));
    EXPECT_EQ(filesIn("home_6_01"), (QStringList{"tre.png", "uno.png"}));
}

TEST_F(SlideShowBuild, WithoutSlidesNothingIsBuilt)
{
    SlideShowObject &show = placeShow(site.PageHome());
    // A show with no slides is skipped, not reported: the result is false, with no markup, height,
    // folder or warning.
    EXPECT_FALSE(build(show));
    EXPECT_EQ(show.HTMLCode(), QString());
    EXPECT_EQ(show.Height_Content(), 0);
    EXPECT_FALSE(QFileInfo::exists(out.file("home_6_01")));
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(SlideShowBuild, AKeyThatNamesNoPlainFolderEmptiesNothing)
{
    // A damaged project: the show's folder would be one inside another.
    out.write("home_6/keep/mine.txt", "the user's");
    // With this key the folder's name would be "home_6/keep", which is where the file above lies.
    // Since a build empties the show's folder, the key has to be refused before anything is
    // removed.
    SlideShowObject &show = placeShow(site.PageHome(), "6/keep");
    addSlide(show, picture("uno.png", 100, 80));
    EXPECT_FALSE(build(show));
    EXPECT_EQ(show.HTMLCode(), QString());
    ASSERT_EQ(context->warnings().size(), 1);
    EXPECT_EQ(context->warnings()[0].reason, "52: Bad file name or number");
    EXPECT_EQ(out.read("home_6/keep/mine.txt"), "the user's");
}

TEST_F(SlideShowBuild, AFolderThatCannotBeMadeStopsTheShowAndLeavesTheWarningForTheWindow)
{
    // A file that already has the folder's name makes creating the folder fail.
    out.write("home_6_01", "a file where the folder should be");
    SlideShowObject &show = placeShow(site.PageHome());
    addSlide(show, picture("uno.png", 100, 80));
    EXPECT_FALSE(build(show));
    EXPECT_EQ(show.HTMLCode(), QString());
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the build asks nothing";
    // The message is kept among the context's notices and no prompt is shown, so the build does
    // not stop to wait for an answer.
    EXPECT_EQ(context->notices(),
              (SiteNotices{{SiteNotice::Kind::Warning,
                            out.file("home_6_01") + "/\r\rErrore nella creazione della cartella."}}));
    // The file in the way is left as it was and is not replaced by the folder.
    EXPECT_EQ(out.read("home_6_01"), "a file where the folder should be");
}

} // namespace
