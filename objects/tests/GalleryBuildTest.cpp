// What an image gallery builds: its cells, its table, its thumbnails,
// pop-up pictures and pages, its background, and what a picture that cannot
// be read leaves.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "GalleryBuilder.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "RenderHost.h"
#include "StringRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

using Cells = GalleryBuilder::Cells;
using Kind = BuildContext::Kind;

// The page the galleries stand on: "pg001", "Le vacanze", without the
// sub-menu column, two columns of a given width.
class GalleryBuild : public ObjectBuildFixture
{
protected:
    // Removing the error log lets a test read from ErrorLogText only what its own builds wrote.
    GalleryBuild()
        : page(AddPage(site, "pg001", "menu", 0, "Le vacanze"))
    {
        QFile::remove(AppFolders::errorLogPath());
        page.setIsSingle(true);
        setWidth(540);
    }

    void setWidth(qint16 width)
    {
        // Two columns and 10 pixels more: a width of 540 becomes 1090.
        site.SetModelWidths(static_cast<qint16>(2 * width + 10), 756, 0);
        page.setCols(2);
    }

    // The page takes ownership, so the returned reference holds as long as the page keeps the
    // object; it is taken before the move, which empties the pointer. The key names the output
    // folder, pg001/5_00 by default, so galleries that must not share files need different keys.
    GalleryObject &gallery(const QString &key = "5_00")
    {
        auto object = std::make_unique<GalleryObject>();
        object->setKey(key);
        object->setFilled(true);
        object->setPage(&page);
        GalleryObject &placed = *object;
        page.Objects().Add(std::move(object));
        return placed;
    }

    // A picture file among the sources, in the format its extension names.
    QString picture(const QString &name, int width, int height)
    {
        // Folders in the name, such as Foto, are made on the way. The format is passed outright,
        // lower-cased and with jpg turned into jpeg, so Sea View.JPG is written as a JPEG.
        const QString path = sources.file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
        if (format == "jpg")
            format = "jpeg";
        EXPECT_TRUE(GalleryPicture(width, height).save(path, format.constData())) << name.toStdString();
        return path;
    }

    // Hands back the item inside the list, so a test can set its link or description before
    // building.
    GalleryItem &add(GalleryObject &to, const QString &file, const QString &title = QString())
    {
        to.ListItem().push_back(MakeGalleryItem(file, title));
        return *to.ListItem().back();
    }

    // Builds through the builder with fixed measurements: a text of up to
    // 60 characters is one line of 14 pixels, a longer one takes 90.
    GalleryBuilder::Result buildMeasured(GalleryObject &measured)
    {
        // A fresh context for each call, so the warnings a test reads belong to this build. The
        // fixed text heights make the expected pixels independent of the installed fonts. The
        // caller gets the builder's result directly and need not read it from the object.
        context.emplace(out.path(), Kind::Test);
        GalleryBuilder builder(measured, *context, *site.RenderHost(),
                               [](const QString &, const QString &text) { return text.size() > 60 ? 90 : 14; });
        return builder.Build(page.GetObjectWidth(measured));
    }

    // The height the render host gives a title in a thumbnail box of width.
    qint32 titleHeight(const QString &title, int width)
    {
        return site.RenderHost()->GetDivSize(QStringLiteral("width:%1; overflow:hidden; font:8pt Arial").arg(width),
                                             title, true);
    }

    // An absent or unreadable file gives an invalid size, so comparing with an expected size also
    // proves that the file is there.
    QSize sizeOf(const QString &relative) const { return QImageReader(out.file(relative)).size(); }
    bool exists(const QString &relative) const { return QFileInfo::exists(out.file(relative)); }

    Page &page;
};

// ---- cells -------------------------------------------------------------------

TEST(GalleryCells, FewerPicturesPerRowUntilTheThumbnailsAreWideEnoughButNeverFewerThanOne)
{
    struct Case
    {
        const char *name;
        qint32 width;
        qint16 perRow, margin;
        // In order: pictures per row, the side of a cell and the width left for a thumbnail.
        Cells cells;
    };
    // A row of n cells has n + 1 gaps of 3 pixels: 540 - 15 leaves 525, a fourth of it is 131, and
    // 131 - 20 for the margins - 2 gives 109. The first try drops the fraction, 116.7 to 116 in
    // the last case; later tries round, halves to even. At 222, three a row would give 70 and 48,
    // which is not above 48, so two are taken: 106.5 becomes 106, which leaves 84.
    const Case cases[] = {
        {"four in a wide column", 540, 4, 10, {4, 131, 109}},
        {"no margin", 540, 4, 0, {4, 131, 129}},
        {"narrow: down to two, 95.5 rounds to even", 200, 4, 10, {2, 96, 74}},
        {"the first try accepts a box of 48", 295, 4, 10, {4, 70, 48}},
        {"a later try needs more than 48", 222, 4, 10, {2, 106, 84}},
        {"a column too narrow for one keeps one and its small cell", 60, 4, 10, {1, 54, 32}},
        {"one per row asked, narrow", 40, 1, 10, {1, 34, 12}},
        {"none per row from a file counts as one", 540, 0, 10, {1, 534, 512}},
        {"ten per row", 1200, 10, 5, {10, 116, 104}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GalleryBuilder::CellsFor(c.width, c.perRow, c.margin), c.cells) << c.name;
}

TEST(GalleryNames, TheJpegNameAndThePopUpPageFollowTheWebName)
{
    struct Case
    {
        const char *web, *jpeg, *popUp;
    };
    // A .jpg name stays, while the other extensions are drawn into the stem, so photo.png and
    // photo.jpeg in one gallery do not write the same JPEG. The page takes its stem from the JPEG
    // name and so stays distinct too.
    for (const Case &c : {Case{"sea_view.jpg", "sea_view.jpg", "pop_sea_view.html"},
                          Case{"photo.png", "photopng.jpg", "pop_photopng.html"},
                          Case{"photo.jpeg", "photojpeg.jpg", "pop_photojpeg.html"},
                          Case{"mare_2.gif", "mare_2gif.jpg", "pop_mare_2gif.html"},
                          Case{"senza", "senza.jpg", "pop_senza.html"}})
        EXPECT_EQ(GalleryBuilder::NamesFor(c.web), (GalleryBuilder::PictureNames{c.web, c.jpeg, c.popUp})) << c.web;
}

// ---- the worked example ------------------------------------------------------

TEST_F(GalleryBuild, OnePictureInAWideColumnGivesTheTableByteForByte)
{
    GalleryObject &sea = gallery();
    // The web name is in lower case with an underscore for the space: Sea View.JPG gives
    // sea_view.jpg.
    add(sea, picture("Foto/Sea View.JPG", 800, 600), "Sea");
    // The one-line title takes 14 of the 111 pixels of height, leaving 109 x 97 for the picture.
    // There the width decides for 800 x 600, which becomes 109 x 81, the fraction of 81.75
    // dropped. Three cells without a picture complete the row of four.
    const GalleryBuilder::Result built = buildMeasured(sea);

    // The frame carries its border inside its size, as the cells are counted.
    EXPECT_EQ(built.html,
              lines({
                  "<table border=\"0\" cellpadding=\"0\" cellspacing=\"3\" width=\"100%\">",
                  "   <tr>",
                  "      <td width=\"25%\" valign=\"top\">",
                  "<div style=\"position:relative; width:131px; height:131px; border: 1px outset;background-color: "
                  "#E0E0E0; box-sizing:border-box;\">",
                  "<img src=\"pg001/5_00/p_sea_view.jpg\" width=\"109\" height=\"81\" alt=\"sea_view.jpg\" "
                  "style=\"position:absolute; top:17px; left:10px; border:1px inset;\"><span style=\"position:absolute; "
                  "overflow:hidden; white-space:nowrap; text-overflow:ellipsis; top:111px; left:10px; width:111px; "
                  "height:14; font:8pt Arial; line-height:14px; color:#000000; text-align:center\">Sea</span></div>",
                  "      </td>",
                  "      <td width=\"25%\">&nbsp;</td>",
                  "      <td width=\"25%\">&nbsp;</td>",
                  "      <td width=\"25%\">&nbsp;</td>",
                  "   </tr>",
                  "</table>",
              }));
    // One row of 131 plus a gap of 3 above and below.
    EXPECT_EQ(built.height, 137);
    EXPECT_EQ(sizeOf("pg001/5_00/p_sea_view.jpg"), QSize(109, 81));
    EXPECT_FALSE(exists("pg001/5_00/sea_view.jpg")) << "no pop-up, no enlarged picture";
    EXPECT_FALSE(exists("pg001/5_00/pop_sea_view.html"));
    EXPECT_TRUE(context->warnings().isEmpty());
    EXPECT_TRUE(site.RenderHost()->ippImage.isEmpty()) << "the work surface is left empty";
}

TEST_F(GalleryBuild, WithPopUpsTheSamePictureGetsItsEnlargedCopyAndItsPage)
{
    GalleryObject &sea = gallery();
    sea.setCreatePopUp(true);
    add(sea, picture("Foto/Sea View.JPG", 800, 600), "Sea");
    const GalleryBuilder::Result built = buildMeasured(sea);

    // The window is 500 x 500 and leaves 480 x 460 for the picture, so 800 x 600 becomes 480 x
    // 360. Centred in that area, it starts at 10 + (460 - 360) / 2 = 60 from the top. The empty
    // description stands at 500 - 20 = 480.
    EXPECT_EQ(sizeOf("pg001/5_00/sea_view.jpg"), QSize(480, 360));
    EXPECT_EQ(sizeOf("pg001/5_00/p_sea_view.jpg"), QSize(109, 81));
    // The page lies two folders deep, hence the ../../ before the style sheet, and it names its
    // picture without a path because both share the folder.
    EXPECT_EQ(QString::fromLatin1(out.read("pg001/5_00/pop_sea_view.html")),
              lines({
                  "<html><head><title>Le vacanze</title><link rel=\"stylesheet\" href=\"../../res/main.css\"></head>",
                  "<body bgcolor=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\">",
                  "<img src=\"sea_view.jpg\" width=\"480\" height=\"360\" border=\"0\" style=\"position:absolute; "
                  "top:60px; left:10px; FILTER:progid:DXImageTransform.Microsoft.Shadow(direction=135,color=#000000,"
                  "strength=3)\" galleryimg=\"no\">",
                  "<span style=\"position:absolute; top:480px; left:10px; width:480; font:8pt Arial; line-height:14px; "
                  "color:#000000; text-align:center\"></span>",
                  "</body></html>",
              }));
    EXPECT_TRUE(built.html.contains(
        "<img src=\"pg001/5_00/p_sea_view.jpg\" width=\"109\" height=\"81\" alt=\"sea_view.jpg\" "
        "style=\"position:absolute; top:17px; left:10px; border:1px inset; cursor:hand;\" "
        "onclick=\"javascript:popUpWin('pg001/5_00/pop_sea_view.html',500,500,'no');\"><span"));
    EXPECT_EQ(built.height, 137);
    EXPECT_FALSE(built.html.contains('\\'));
}

// ---- rows, fillers and failed pictures ---------------------------------------

TEST_F(GalleryBuild, RowsBreakAfterEveryFullRowAndTheLastRowIsFilledUp)
{
    // The cases are a single picture, two exactly full rows, a last row one short, and one full
    // row. A full last row must get neither a filler nor a further break. The 33 is 100 / 3
    // without its fraction. Heights are rows x (cell + 3) + 3: five pictures at three a row make
    // two rows, 2 x 179 + 3 = 361.
    struct Case
    {
        int pictures;
        qint16 perRow;
        int percent, breaks, fillers;
        qint32 height;
    };
    // 540 pixels wide: 131-pixel cells for 4 a row, 176 for 3.
    for (const Case &c : {Case{1, 4, 25, 0, 3, 131 + 6}, Case{8, 4, 25, 1, 0, 2 * 134 + 3},
                          Case{5, 3, 33, 1, 1, 2 * 179 + 3}, Case{4, 4, 25, 0, 0, 134 + 3}}) {
        // Both numbers go into the key (5_14, 5_84, 5_53, 5_44), so every case gets its own folder
        // on the shared page.
        GalleryObject &cells = gallery(QStringLiteral("5_%1").arg(c.pictures * 10 + c.perRow));
        cells.setImagePerRow(c.perRow);
        for (int i = 0; i < c.pictures; ++i)
            add(cells, picture(QStringLiteral("righe/%1.png").arg(i), 60, 40));
        ASSERT_TRUE(build(cells));
        const QString html = cells.HTMLCode();
        const QString filler = QStringLiteral("      <td width=\"%1%\">&nbsp;</td>\r\n").arg(c.percent);
        EXPECT_EQ(html.count(QStringLiteral("<td width=\"%1%\" valign=\"top\">").arg(c.percent)), c.pictures);
        EXPECT_EQ(html.count(filler), c.fillers) << c.pictures;
        EXPECT_EQ(html.count("   </tr>\r\n   <tr>\r\n"), c.breaks) << c.pictures;
        // The last row ends with a filler when one was needed, otherwise with the closing tag of a
        // picture's cell.
        const QString lastCell = c.fillers > 0 ? filler : QStringLiteral("      </td>\r\n");
        EXPECT_TRUE(html.endsWith(lastCell + "   </tr>\r\n</table>\r\n")) << c.pictures;
        EXPECT_EQ(cells.Height_Content(), c.height) << c.pictures;
    }
}

TEST_F(GalleryBuild, APictureThatCannotBeReadLeavesAnEmptyCellAndTheOthersKeepTheirPlaces)
{
    struct Case
    {
        const char *name;
        QString file;
        int error;
        const char *reason;
    };
    // A folder with a picture's name is a path that exists but cannot be read as a file.
    QDir().mkpath(sources.file("cartella.jpg"));
    const Case cases[] = {
        {"missing", sources.file("sparita.jpg"), 53, "53: File not found"},
        {"not a picture", sources.write("testo.jpg", "solo testo"), 481, "481: Invalid picture"},
        {"a folder", sources.file("cartella.jpg"), 75, "75: Path/File access error"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Clears the lines of the case before, which could otherwise satisfy the searches below.
        QFile::remove(AppFolders::errorLogPath());
        GalleryObject &three = gallery(QStringLiteral("5_1%1").arg(n++));
        // Two a row with the failing file in the middle: its empty cell ends the first row, and
        // the third picture needs a filler beside it, so two identical empty cells are expected.
        three.setImagePerRow(2);
        add(three, picture("buone/prima.png", 60, 40));
        add(three, c.file);
        add(three, picture("buone/terza.png", 60, 40));
        // The table is built; False asks the next Test build to try again.
        EXPECT_FALSE(build(three)) << c.name;

        const QString filler = "      <td width=\"50%\">&nbsp;</td>\r\n";
        const QString html = three.HTMLCode();
        // First row: the first picture and the empty cell; second row: the
        // third picture and the filler that completes it.
        const qsizetype first = html.indexOf("p_primapng.jpg");
        // The first match is the failed picture's cell; the completing filler comes after the
        // third picture.
        const qsizetype empty = html.indexOf(filler);
        const qsizetype rowBreak = html.indexOf("   </tr>\r\n   <tr>\r\n");
        const qsizetype third = html.indexOf("p_terzapng.jpg");
        // A text that is not found gives -1 and breaks the chain as well.
        EXPECT_TRUE(0 < first && first < empty && empty < rowBreak && rowBreak < third) << c.name;
        EXPECT_EQ(html.count(filler), 2) << c.name;
        EXPECT_TRUE(html.endsWith(filler + "   </tr>\r\n</table>\r\n")) << c.name;
        // (540 - 9) / 2 is 265.5, cut to 265; two rows of 268 and the last gap of 3 make 539.
        EXPECT_EQ(three.Height_Content(), 2 * (265 + 3) + 3) << c.name;

        // The failure is logged twice, once under the loader's name and once under the gallery's,
        // with the same error number.
        EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("IPPLoadImage: %1 - %2").arg(c.file).arg(c.error)))
            << c.name << ErrorLogText().toStdString();
        EXPECT_TRUE(ErrorLogText().contains(
            QStringLiteral("ImageBrowser_Build_HTML: Load %1 (%2)").arg(c.file).arg(c.error)))
            << c.name;
        // Comparing the whole list also proves that the two good pictures raised no warning.
        EXPECT_EQ(context->warnings(), (QList<BuildContext::Warning>{{BuildContext::WarningKind::ObjectFile, c.file,
                                                                      c.reason, "pg001/" + three.Key()}}))
            << c.name;
    }
}

// ---- pop-ups and links -----------------------------------------------------------

TEST_F(GalleryBuild, APictureThatFitsThePopUpIsCopiedAsItIsALargerOneIsWrittenAsJpeg)
{
    GalleryObject &popUps = gallery();
    popUps.setCreatePopUp(true);
    popUps.setImagePerRow(3);
    // This picture and photo.jpeg below share a stem, so their derived files would collide if the
    // extension were lost from the names.
    const QString small = picture("piccole/photo.png", 300, 200);
    add(popUps, small);
    add(popUps, picture("grandi/Large.PNG", 1200, 900));
    add(popUps, picture("altre/photo.jpeg", 200, 300));
    ASSERT_TRUE(build(popUps));

    const QString folder = "pg001/5_00/";
    // Fits the 480 x 460 picture area: copied unchanged, shown as it is.
    EXPECT_EQ(out.read(folder + "photo.png"), sources.read(small));
    EXPECT_FALSE(exists(folder + "photopng.jpg"));
    EXPECT_TRUE(QString::fromLatin1(out.read(folder + "pop_photopng.html"))
                    .contains("<img src=\"photo.png\" width=\"300\" height=\"200\" border=\"0\" "
                              "style=\"position:absolute; top:140px; left:100px; "));
    // Three a row: 176-pixel cells, thumbnails in 154 x 156.
    EXPECT_EQ(sizeOf(folder + "p_photopng.jpg"), QSize(154, 102));
    // Larger: written as a JPEG of the area's size, not copied.
    EXPECT_EQ(sizeOf(folder + "largepng.jpg"), QSize(480, 360));
    EXPECT_FALSE(exists(folder + "large.png"));
    EXPECT_TRUE(QString::fromLatin1(out.read(folder + "pop_largepng.html")).contains("<img src=\"largepng.jpg\""));
    // ".jpeg" is not ".jpg": its JPEG name carries the extension.
    EXPECT_TRUE(exists(folder + "photo.jpeg"));
    EXPECT_TRUE(exists(folder + "pop_photojpeg.html"));
    EXPECT_EQ(sizeOf(folder + "p_photojpeg.jpg"), QSize(104, 156));
    EXPECT_TRUE(popUps.HTMLCode().contains("onclick=\"javascript:popUpWin('pg001/5_00/pop_photojpeg.html',500,500,"
                                           "'no');\""));
}

TEST_F(GalleryBuild, ALinkedPictureIsAnchoredFramedInTheTitleColourAndGetsNoPopUp)
{
    GalleryObject &linked = gallery();
    linked.setCreatePopUp(true);
    // The low byte is the red one, so 0x0000FF comes out as #FF0000 in the frame.
    linked.setDescriptionColor(0x0000FF);
    GalleryItem &item = add(linked, picture("link/sito.png", 60, 40));
    item.Link().setAction(Link::Url);
    item.Link().setData("http://example.com/|1");
    ASSERT_TRUE(build(linked));

    // A picture of 60 x 40 fits and is not enlarged; it is centred at 10 + (109 - 60) / 2 = 34
    // from the left, the fraction dropped.
    EXPECT_TRUE(linked.HTMLCode().contains(
        "<a href=\"http://example.com/\" target=\"new\"><img src=\"pg001/5_00/p_sitopng.jpg\" width=\"60\" "
        "height=\"40\" alt=\"sitopng.jpg\" style=\"position:absolute; top:44px; left:34px; border:1px solid #FF0000; "
        "cursor:hand;\"></a></div>"))
        << linked.HTMLCode().toStdString();
    // The item's link wins over the gallery's pop-ups: there must be no click handler, no page and
    // no copy of the picture.
    EXPECT_FALSE(linked.HTMLCode().contains("onclick"));
    EXPECT_FALSE(exists("pg001/5_00/pop_sitopng.html"));
    EXPECT_FALSE(exists("pg001/5_00/sito.png"));
}

TEST_F(GalleryBuild, FilesShownInPopUpsByTheItemsLinksGetAPageForEachItem)
{
    GalleryObject &linked = gallery();
    const QString first = picture("a/primo.png", 60, 40);
    const QString second = picture("b/secondo.png", 60, 40);
    for (const QString &file : {first, second}) {
        // The thumbnail and the file its link shows are different pictures, so the checks can tell
        // which of them a page holds.
        GalleryItem &item = add(linked, picture("pollici/p" + QFileInfo(file).fileName(), 30, 20));
        item.Link().setAction(Link::File);
        // After the path, the 640 and 480 reach popUpWin as its size arguments.
        item.Link().setData(file + "|2|640|480|0");
    }
    ASSERT_TRUE(build(linked));

    // The number at the end is the item's place in the gallery. Both items belong to one key, so
    // without it they would share one page and the second would replace the first.
    EXPECT_TRUE(linked.HTMLCode().contains("popUpWin('pg001_pop5_000_1.html',640,480,'no');"));
    EXPECT_TRUE(linked.HTMLCode().contains("popUpWin('pg001_pop5_000_2.html',640,480,'no');"));
    EXPECT_TRUE(QString::fromLatin1(out.read("pg001_pop5_000_1.html")).contains("<img src=\"primo.png\""));
    EXPECT_TRUE(QString::fromLatin1(out.read("pg001_pop5_000_2.html")).contains("<img src=\"secondo.png\""));
}

TEST_F(GalleryBuild, APopUpDescriptionTooLongForTheWindowIsCutToWholeLines)
{
    GalleryObject &described = gallery();
    described.setCreatePopUp(true);
    described.setPopWidth(300);
    described.setPopHeight(200);
    GalleryItem &item = add(described, picture("descritte/lunga.png", 1000, 1000));
    QString description;
    // Makes 280 characters, well past the 60 up to which the fixed measurement answers one line.
    for (int i = 0; i < 40; ++i)
        description += "parola ";
    item.setDescription(description);
    static_cast<void>(buildMeasured(described));

    // 200 - 140 = 60 pixels at most for its 90: four lines of 14.  The picture area is
    // 280 x (200 - 40 - 56) = 104.
    const QString page = QString::fromLatin1(out.read("pg001/5_00/pop_lungapng.html"));
    // The height of 104 decides for a square picture, which is then centred in the width: 10 +
    // (280 - 104) / 2 = 98.
    EXPECT_TRUE(page.contains("<img src=\"lungapng.jpg\" width=\"104\" height=\"104\" border=\"0\" "
                              "style=\"position:absolute; top:10px; left:98px; "))
        << page.toStdString();
    // The text starts at 200 - 56 - 20 = 124 and is still written in full.
    EXPECT_TRUE(page.contains("<span style=\"position:absolute; top:124px; left:10px; width:280; font:8pt Arial; "
                              "line-height:14px; color:#000000; text-align:center\">" + description + "</span>"));
    EXPECT_EQ(sizeOf("pg001/5_00/lungapng.jpg"), QSize(104, 104));
}

// ---- thumbnails, titles and frames ---------------------------------------------

TEST_F(GalleryBuild, ThumbnailsFitTheirBoxWithoutGrowing)
{
    // Proportions are kept and fractions dropped: 600 x 800 gives 83.25 x 111 and, under a title,
    // 72.75 x 97, so 83 and 72. The width decides for the landscape picture, which is why a title
    // changes nothing there. The strip's height of 5.45 becomes 5.
    struct Case
    {
        const char *name;
        int width, height;
        const char *title;
        QSize thumbnail;
    };
    // 109 pixels wide; 111 high without a title, 97 under a one-line title.
    const Case cases[] = {
        {"landscape", 800, 600, "", {109, 81}},
        {"portrait", 600, 800, "", {83, 111}},
        {"landscape under a title", 800, 600, "Titolo", {109, 81}},
        {"portrait under a title", 600, 800, "Titolo", {72, 97}},
        {"small", 50, 30, "Titolo", {50, 30}},
        {"a thin strip", 2000, 100, "", {109, 5}},
    };
    GalleryObject &sizes = gallery();
    int n = 0;
    for (const Case &c : cases)
        add(sizes, picture(QStringLiteral("misure/%1.png").arg(n++), c.width, c.height), c.title);
    const GalleryBuilder::Result built = buildMeasured(sizes);
    // Counting again from 0 repeats the file names in the order they were added.
    n = 0;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("p_%1png.jpg").arg(n++);
        EXPECT_EQ(sizeOf("pg001/5_00/" + name), c.thumbnail) << c.name;
        // The tag states the file's own size, so the browser has nothing to scale.
        EXPECT_TRUE(built.html.contains(QStringLiteral("%1\" width=\"%2\" height=\"%3\"")
                                                  .arg(name)
                                                  .arg(c.thumbnail.width())
                                                  .arg(c.thumbnail.height())))
            << c.name;
    }
}

TEST_F(GalleryBuild, ATitleTooLongForItsCellShowsOneLineAndLeavesTheRestToThePicture)
{
    GalleryObject &titled = gallery();
    add(titled, picture("titoli/alta.png", 400, 800),
        "Un titolo molto lungo che non entra nella cella e va a capo tante volte quante servono per riempirla tutta");
    const GalleryBuilder::Result built = buildMeasured(titled);
    // 131 - 20 - 50 = 61 pixels at most for its 90: its first line of 14
    // shows, ending in an ellipsis.  The thumbnail box is 109 x (111 - 14).
    EXPECT_TRUE(built.html.contains("overflow:hidden; white-space:nowrap; text-overflow:ellipsis; top:111px; "
                                    "left:10px; width:111px; height:14; font:8pt Arial;"))
        << built.html.toStdString();
    // The height decides for 400 x 800: half of 97 is 48.5, cut to 48.
    EXPECT_EQ(sizeOf("pg001/5_00/p_altapng.jpg"), QSize(48, 97));
}

TEST_F(GalleryBuild, PlainFramesFollowMarginAndColour)
{
    GalleryObject &bare = gallery();
    // The border width acts as the margin: with 0 the picture's box is 131 - 2 = 129 wide and the
    // title starts at the left edge.
    bare.setBorderWidth(0);
    bare.setBackColor(NoColor);
    add(bare, picture("cornici/nuda.png", 800, 600), "Nuda");
    // Goes through the fixture's build instead of the fixed measurements, so the title's real
    // height has to be asked for below.
    ASSERT_TRUE(build(bare));
    EXPECT_TRUE(bare.HTMLCode().contains(
        "<div style=\"position:relative; width:131px; height:131px; border: 0px outset;\">\r\n"))
        << bare.HTMLCode().toStdString();
    // The title as the browser lays it out, the picture in what is left.
    const qint32 title = titleHeight("Nuda", 129);
    EXPECT_GT(title, 0);
    EXPECT_TRUE(bare.HTMLCode().contains(QStringLiteral("top:%1px; left:0px; width:131px; height:%2;")
                                             .arg(131 - title)
                                             .arg(title)));
    // The width decides here, 129 x 96.75 with the fraction dropped.
    EXPECT_EQ(sizeOf("pg001/5_00/p_nudapng.jpg"), QSize(129, 96));
}

TEST_F(GalleryBuild, ARenderedBackgroundIsOnePictureOfTheCellsSizeThatEveryFrameShows)
{
    GalleryObject &rendered = gallery();
    rendered.setBackImage(true);
    rendered.setShape(19);
    rendered.setStyle(4);
    rendered.setBorder(1);
    rendered.setBackColor(0x336699);
    add(rendered, picture("sfondo/uno.png", 80, 60));
    add(rendered, picture("sfondo/due.png", 80, 60));
    ASSERT_TRUE(build(rendered));

    const QString frame = "<div style=\"position:relative; width:131px; height:131; background-image: "
                          "url('pg001/5_00/qxbrwbg.gif')\">\r\n";
    // The cells without a picture get no frame, so the count equals the number of pictures.
    EXPECT_EQ(rendered.HTMLCode().count(frame), 2);
    // The rendered picture takes the place of both the outset border and the flat colour.
    EXPECT_FALSE(rendered.HTMLCode().contains("outset"));
    EXPECT_FALSE(rendered.HTMLCode().contains("background-color"));
    QImageReader background(out.file("pg001/5_00/qxbrwbg.gif"));
    EXPECT_EQ(background.format(), "gif");
    const QImage drawn = background.read();
    EXPECT_EQ(drawn.size(), QSize(131, 131));
    // A circle: the corners are the outer colour, made transparent; the middle has the cells' colour.
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(drawn.pixel(65, 65)), 0);
}

// ---- the gallery's folder and names ------------------------------------------

TEST_F(GalleryBuild, TheGallerysFolderIsEmptiedFirstAndPicturesOfOneNameKeepTheirOwnFiles)
{
    // The first file lies in this gallery's folder and must go; the second belongs to key 5_01 and
    // must stay.
    out.write("pg001/5_00/p_tolta.jpg", "a picture removed since");
    out.write("pg001/5_01/p_altra.jpg", "another gallery's");
    GalleryObject &twins = gallery();
    // Equal names in different source folders; the second gets _2 added. Their shapes tell which
    // source each thumbnail came from: 200 x 100 gives 109 x 54, while 100 x 200 gives 55 x 111.
    add(twins, picture("estate/mare.jpg", 200, 100));
    add(twins, picture("inverno/mare.jpg", 100, 200));
    ASSERT_TRUE(build(twins));

    EXPECT_FALSE(exists("pg001/5_00/p_tolta.jpg"));
    EXPECT_TRUE(exists("pg001/5_01/p_altra.jpg"));
    EXPECT_EQ(sizeOf("pg001/5_00/p_mare.jpg"), QSize(109, 54));
    EXPECT_EQ(sizeOf("pg001/5_00/p_mare_2.jpg"), QSize(55, 111));
    EXPECT_TRUE(twins.HTMLCode().contains("src=\"pg001/5_00/p_mare.jpg\""));
    EXPECT_TRUE(twins.HTMLCode().contains("src=\"pg001/5_00/p_mare_2.jpg\""));
}

TEST_F(GalleryBuild, AGalleryWithoutPicturesHasNoContentAndNoFolder)
{
    GalleryObject &empty = gallery();
    // Having nothing to build counts as success.
    ASSERT_TRUE(build(empty));
    EXPECT_TRUE(empty.HTMLCode().isEmpty());
    EXPECT_EQ(empty.Height_Content(), 0);
    EXPECT_FALSE(exists("pg001/5_00"));
}

TEST_F(GalleryBuild, AKeyThatWouldLeaveTheOutputFolderFailsTheGalleryAlone)
{
    // Behind the page's folder this key leads back to the output folder itself, and emptying that
    // as the gallery's folder would delete the rest of the site.
    GalleryObject &outside = gallery("..");
    add(outside, picture("fuori/a.png", 60, 40));
    EXPECT_FALSE(build(outside));
    EXPECT_EQ(outside.HTMLCode(), QString());
    ASSERT_EQ(context->warnings().size(), 1);
    EXPECT_EQ(context->warnings()[0].reason, "52: Bad file name or number");
    // The thumbnail must turn up neither in the output folder nor above it.
    EXPECT_FALSE(QFileInfo::exists(out.file("p_apng.jpg")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(out.path()).absolutePath() + "/p_apng.jpg"));
}

TEST_F(GalleryBuild, AFolderThatCannotBeMadeFailsTheGalleryAndLeavesTheWarningForTheWindow)
{
    out.write("pg001/5_00", "a file where the folder should be");
    GalleryObject &blocked = gallery();
    add(blocked, picture("a.png", 60, 40));
    EXPECT_FALSE(build(blocked));
    EXPECT_EQ(blocked.HTMLCode(), QString());
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the build asks nothing";
    // The message is kept in the context as a notice, separate from the warnings the unreadable
    // pictures leave.
    EXPECT_EQ(context->notices(),
              (SiteNotices{{SiteNotice::Kind::Warning,
                            out.file("pg001/5_00") + "/\r\rErrore nella creazione della cartella."}}));
    // Emptying the gallery's folder must not touch a file that stands in its place.
    EXPECT_EQ(out.read("pg001/5_00"), "a file where the folder should be");
}

} // namespace
