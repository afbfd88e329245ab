/*
 * Builds the HTML of single pages and checks how the layout places objects in a grid, how wide
 * they become, which title bars and sub-menu column surround them, and when an object is built
 * again. The tests set up the site and its pages, put objects of known size into cells, call
 * Build_HTML and then either compare the text or pull the box positions out of it with regular
 * expressions. The expected numbers follow from a content width of 776, or 646 beside the
 * sub-menu, and gaps of 10 between cells.
 */
#include "BuildContext.h"
#include "BuildTestSite.h"
#include "CurrentFolder.h"
#include "StringRoutines.h"
#include "PageLayout.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

namespace {


// The order of the members matters: the expected boxes in the cases and the ones parsed from the
// HTML are both filled in by position, in the order of the style attribute.
struct Box
{
    qint64 height, width, top, left;
    bool operator==(const Box &) const = default;
};

// Lets gtest print readable numbers when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Box &box)
{
    return out << "{h " << box.height << ", w " << box.width << ", top " << box.top << ", left " << box.left << "}";
}

// Finds the boxes by their exact style text, so a change in that text makes them vanish from the
// result. Minus signs are accepted, which lets a negative size show up as a wrong number and not
// as a missing box. The map sorts by id, so it says nothing about the order in the page.
QMap<QString, Box> BoxesIn(const QString &html)
{
    static const QRegularExpression pattern(QStringLiteral(
        "<div id=\"([^\"]+)\" style=\"position: absolute; overflow: hidden; height:(-?\\d+)px; width:(-?\\d+)px; "
        "top: (-?\\d+)px; left: (-?\\d+)px;\">\r\n"));
    QMap<QString, Box> boxes;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        boxes.insert(m.captured(1), {m.captured(2).toLongLong(), m.captured(3).toLongLong(),
                                     m.captured(4).toLongLong(), m.captured(5).toLongLong()});
    }
    return boxes;
}

// The area is the one div that starts with its style; boxes start with their id and do not match.
// Without an area the result is -1, which differs from the height 0 of an empty page.
qint64 AreaHeightIn(const QString &html)
{
    static const QRegularExpression pattern(QStringLiteral("<div style=\"height:(-?\\d+)px; width:"));
    const auto m = pattern.match(html);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

class PageLayoutTest : public ::testing::Test
{
protected:
    // Title bars are switched off and the menu's span is 0, so the output of a page starts
    // directly with the area unless a test asks for more.
    PageLayoutTest()
    {
        site.SetModelWidths(776, 756, 0);
        site.PagesTitle().setVisible(false);
    }

    // Adds the page directly below the menu. The reference belongs to the site, so it is valid
    // only as long as the site and that page exist.
    Page &GridPage(qint16 rows, qint16 cols)
    {
        Page &page = AddPage(site, "pg001", "menu", 0, "Pagina");
        page.setRows(rows);
        page.setCols(cols);
        return page;
    }

    // Members are created in the order written and destroyed in reverse, so the render host is
    // there before the site and is still there when the site goes away.
    RenderHostScope host;
    // A test build into the current folder, as outside a site's build.
    BuildContext outsideBuild{CurrentFolder::path(), BuildContext::Kind::Test};
    Site site;
};

// ------------------------------------------------------------------ the grid

struct GridCase
{
    const char *name;
    // A column is the width left after the gaps, shared evenly: (776 - 10) / 2 = 383 and (776 -
    // 20) / 3 = 252. Column n starts at n times the column width plus 10, so the third of three is
    // at 2 * 262 = 524.
    qint16 rows, cols;
    struct Placed
    {
        const char *key;
        // The index counts cells row by row from 0: in a grid of 2 columns, index 2 is the first
        // cell of the second row. hor and ver are the numbers of columns and rows covered. An
        // object over 2 of 3 columns includes the gap between them, 252 + 10 + 252 = 514.
        qint16 index, height, hor, ver;
        // An object that is not filled gets no box and adds no height, even where its span covers
        // a filled one, as the 500 high one does in UnfilledSpanningObjectTakesNoPart.
        bool filled;
    };
    // Objects ending in a row decide its height, and a spanning one passes on what is left. With
    // 100 beside 300 over two rows, the first row is 100 and the second at least 200; an object of
    // 250 there raises it to 250. If nothing ends in a row, the spanning objects give it an even
    // share, with halves going to the even number: 301 over two rows makes 150, then 151.
    std::vector<Placed> objects;
    // Sums the rows that hold something, with a gap of 10 after each: 150 + 10 + 150 + 10 = 320.
    // An empty row adds nothing here but does push the boxes below it down. With rows of 50 and 70
    // and two empty ones between, the sum is 140, but the lower box starts at 80 and ends at 150,
    // so the area becomes 150.
    qint64 areaHeight;
    // A box is as high as the rows it covers and the gaps between them, not as its own content. In
    // MixedSpans the last object asks for 20, but its row is 50 because of the 90 high neighbour,
    // so its box is 50 too, while the neighbour gets 40 + 10 + 50 = 100.
    QMap<QString, Box> boxes;
};

// One test body serves all the grids; a case's name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
class GridLayout : public PageLayoutTest, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(GridLayout, PlacesTheBoxes)
{
    const GridCase &grid = GetParam();
    Page &page = GridPage(grid.rows, grid.cols);
    // Objects without the filled mark are placed as well, so the layout has to leave them out
    // itself.
    for (const auto &placed : grid.objects)
        Place(page, placed.key, placed.index, placed.height, placed.hor, placed.ver).setFilled(placed.filled);

    const QString html = page.Build_HTML(outsideBuild);
    // Checked apart from the boxes, because the two are not derived in the same way: empty rows
    // count in the tops but not in the sum.
    EXPECT_EQ(AreaHeightIn(html), grid.areaHeight);
    EXPECT_EQ(BoxesIn(html), grid.boxes);
}

// 776 wide: two columns of 383, three of 252.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        GridCase{"OneObjectOverTwoRows", 2, 2, {{"0_01", 0, 300, 1, 2, true}}, 320, {{"0_01", {310, 383, 0, 0}}}},
        GridCase{"HalfRowsGoToEven", 2, 1, {{"0_01", 0, 301, 1, 2, true}}, 321, {{"0_01", {311, 776, 0, 0}}}},
        GridCase{"EndingObjectDecidesTheRowAndTheSpanningOneCarriesTheRest",
                 2,
                 2,
                 {{"0_01", 0, 100, 1, 1, true}, {"0_02", 1, 300, 1, 2, true}},
                 320,
                 {{"0_01", {100, 383, 0, 0}}, {"0_02", {310, 383, 0, 393}}}},
        GridCase{"CarriedHeightIsOnlyAMinimum",
                 2,
                 2,
                 {{"0_01", 0, 100, 1, 1, true}, {"0_02", 1, 300, 1, 2, true}, {"0_03", 2, 250, 1, 1, true}},
                 370,
                 {{"0_01", {100, 383, 0, 0}}, {"0_02", {360, 383, 0, 393}}, {"0_03", {250, 383, 110, 0}}}},
        GridCase{"MixedSpans",
                 2,
                 3,
                 {{"0_01", 0, 40, 2, 1, true}, {"0_02", 2, 90, 1, 2, true}, {"0_03", 3, 20, 2, 1, true}},
                 110,
                 {{"0_01", {40, 514, 0, 0}}, {"0_02", {100, 252, 0, 524}}, {"0_03", {50, 514, 50, 0}}}},
        GridCase{"SpanningObjectsAloneShareTheirHeight",
                 2,
                 2,
                 {{"0_01", 0, 300, 1, 2, true}, {"0_02", 1, 101, 1, 2, true}},
                 320,
                 {{"0_01", {310, 383, 0, 0}}, {"0_02", {310, 383, 0, 393}}}},
        GridCase{"EmptyMiddleRow",
                 3,
                 1,
                 {{"0_01", 0, 50, 1, 1, true}, {"0_02", 2, 70, 1, 1, true}},
                 140,
                 {{"0_01", {50, 776, 0, 0}}, {"0_02", {70, 776, 70, 0}}}},
        // Each empty row moves the boxes below down by its gap, which the
        // area does not count: past one, the area still reaches the lowest
        // box's bottom, so that nothing hangs out of it.
        GridCase{"TwoEmptyRowsLeaveNoBoxOutsideTheArea",
                 4,
                 1,
                 {{"0_01", 0, 50, 1, 1, true}, {"0_02", 3, 70, 1, 1, true}},
                 150,
                 {{"0_01", {50, 776, 0, 0}}, {"0_02", {70, 776, 80, 0}}}},
        // A box whose content draws nothing is 0 high, yet it keeps its
        // row's gap in the area, as in the tops of the boxes below.
        GridCase{"BoxThatDrawsNothingKeepsItsGap",
                 3,
                 1,
                 {{"0_01", 0, 20, 1, 1, true}, {"0_02", 1, 0, 1, 1, true}, {"0_03", 2, 20, 1, 1, true}},
                 70,
                 {{"0_01", {20, 776, 0, 0}}, {"0_02", {0, 776, 30, 0}}, {"0_03", {20, 776, 40, 0}}}},
        GridCase{"SpanningBoxThatDrawsNothingKeepsItsGaps",
                 3,
                 1,
                 {{"0_01", 0, 0, 1, 2, true}, {"0_02", 2, 20, 1, 1, true}},
                 50,
                 {{"0_01", {10, 776, 0, 0}}, {"0_02", {20, 776, 20, 0}}}},
        GridCase{"UnfilledSpanningObjectTakesNoPart",
                 2,
                 2,
                 {{"0_01", 0, 500, 2, 2, false}, {"0_02", 1, 40, 1, 1, true}},
                 50,
                 {{"0_02", {40, 383, 0, 393}}}},
        GridCase{"TallPagesAreNotLimitedTo16Bits",
                 3,
                 1,
                 {{"0_01", 0, 20000, 1, 1, true}, {"0_02", 1, 20000, 1, 1, true}, {"0_03", 2, 20000, 1, 1, true}},
                 60030,
                 {{"0_01", {20000, 776, 0, 0}}, {"0_02", {20000, 776, 20010, 0}}, {"0_03", {20000, 776, 40020, 0}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PageLayoutTest, BoxesFollowTheCellsInRowOrderAndHoldTheFramedContent)
{
    Page &page = GridPage(2, 2);
    // Placed in reverse, the higher cell first, so that the order in the HTML can only come from
    // the cells and not from the order of adding.
    Place(page, "0_02", 2, 10);
    Place(page, "0_01", 1, 10);
    const QString html = page.Build_HTML(outsideBuild);
    const qsizetype first = html.indexOf("<div id=\"0_01\"");
    const qsizetype second = html.indexOf("<div id=\"0_02\"");
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_TRUE(html.contains("<p>0_01</p>"));
    EXPECT_TRUE(html.contains("</table></div>" + CRLF + CRLF + "<div id=\"0_02\""));
}

// The unfilled object leaves no trace. The area is still written, with height 0, because it also
// holds the tool tip's div.
TEST_F(PageLayoutTest, PageWithoutFilledObjectsHoldsOnlyTheToolTip)
{
    Page &page = GridPage(2, 2);
    Place(page, "0_01", 0, 80).setFilled(false);
    EXPECT_EQ(page.Build_HTML(outsideBuild), CRLF + "<div style=\"height:0px; width:776px; position: relative\">" + CRLF
                                     + "<div id=\"qxToolTip\"></div>" + CRLF + CRLF + CRLF + "</div>" + CRLF);
}

TEST_F(PageLayoutTest, BoxHeightIncludesTheFrame)
{
    Page &page = GridPage(1, 1);
    SizedObject &object = Place(page, "0_01", 0, 100);
    object.Aspect()->setBackColor(0xFFFFFF);
    // A frame takes 10 from the width, 776 - 10 = 766. The background colour alone is enough to
    // give the object one.
    EXPECT_EQ(page.GetObjectWidth(object), 766);
    // The frame's own height is asked for at the inner width of 766, the same one the content
    // gets, and is added to the 100 of the content.
    EXPECT_EQ(BoxesIn(page.Build_HTML(outsideBuild)).value("0_01").height, 100 + object.Aspect()->GetHeight(766, *site.RenderHost()));
}

// ------------------------------------------------------------------ widths

struct WidthCase
{
    // Negative or odd input is not covered here; the smallest column count tried is 0, which has
    // to give a width of 0 and not a division by zero.
    qint16 contentWidth, cols, columnWidth;
};

class ColumnWidths : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(ColumnWidths, ShareTheContentWidthRoundingHalvesToEven)
{
    EXPECT_EQ(PageLayout::ColumnWidth(GetParam().contentWidth, GetParam().cols), GetParam().columnWidth);
}

// Halves go to the even neighbour: (776 - 30) / 4 = 186.5 becomes 186. Other fractions are rounded
// as usual, so (646 - 20) / 3 = 208.67 becomes 209. A single column has no gap and keeps the full
// width.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnWidths,
                         ::testing::Values(WidthCase{776, 2, 383}, WidthCase{776, 3, 252}, WidthCase{776, 4, 186},
                                           WidthCase{646, 2, 318}, WidthCase{646, 3, 209}, WidthCase{646, 4, 154},
                                           WidthCase{776, 1, 776}, WidthCase{776, 0, 0}));

TEST_F(PageLayoutTest, SubMenuColumnNarrowsThePagesThatShowIt)
{
    site.MenuSub().setEnabled(true);
    Page &page = GridPage(1, 3);
    SizedObject &wide = Place(page, "0_01", 0, 10, 3, 1);
    // The sub-menu takes 130 from the page, 776 - 130 = 646.
    EXPECT_EQ(page.ContentWidth(), 646);
    // One more than the content width. The three columns were rounded up to 209 each, and 3 * 209
    // + 2 * 10 = 647.
    EXPECT_EQ(page.GetObjectWidth(wide), 647);
    wide.Aspect()->setBorderWidth(1);
    // The border brings in the frame, which takes its 10 from the 647.
    EXPECT_EQ(page.GetObjectWidth(wide), 637);

    // A single page shows no sub-menu, so it has the full width again: 3 * 252 + 20 = 776, less 10
    // for the frame that is still set.
    page.setIsSingle(true);
    EXPECT_EQ(page.ContentWidth(), 776);
    EXPECT_EQ(page.GetObjectWidth(wide), 766);
}

// ------------------------------------------------------- title and path bars

class TitleBars : public PageLayoutTest
{
protected:
    // The page pg001 lies two levels deep, which gives it a path, while pg002 is directly in the
    // menu and has none. The tag in the first title shows that titles go into the bar unchanged.
    TitleBars()
    {
        site.PagesTitle().setVisible(true);
        site.PagesTitle().setPathVisible(true);
        site.PagesTitle().setAlign(1);
        AddPage(site, "lv001", "menu", 0, "Azienda", false);
        AddPage(site, "lv002", "lv001", 1, "Chi siamo", false);
        AddPage(site, "pg001", "lv002", 2, "Storia <b>nostra</b>");
        AddPage(site, "pg002", "menu", 3, "Contatti");
    }

    // Returns what stands before the area. The line break that opens the area is cut off with it,
    // so a break at the end of the result belongs to the bars.
    static QString BarsOf(const QString &html) { return html.left(html.indexOf(CRLF + "<div style=\"height:")); }
};

TEST_F(TitleBars, HomePageShowsNeither)
{
    EXPECT_EQ(BarsOf(site.PageHome().Build_HTML(outsideBuild)), "");
}

// The path lists the levels above a page, so at the top level there is nothing to list and the bar
// is left out, although paths are switched on.
TEST_F(TitleBars, TopLevelPageShowsTheTitleOnly)
{
    EXPECT_EQ(BarsOf(site.Pages().Item("pg002").Build_HTML(outsideBuild)),
              CRLF + "<div align=\"center\" id=\"qxTitle\" style=\"width:776\">Contatti</div>" + CRLF);
}

// The page's own title is not repeated in the path, and the > between the levels is written as it
// is.
TEST_F(TitleBars, NestedPageShowsTitleAndPath)
{
    EXPECT_EQ(BarsOf(site.Pages().Item("pg001").Build_HTML(outsideBuild)),
              CRLF + "<div align=\"center\" id=\"qxTitle\" style=\"width:776\">Storia <b>nostra</b></div>" + CRLF
                  + "<div align=\"center\" id=\"qxPathTitle\" style=\"width:776\">[Azienda > Chi siamo]</div>");
}

TEST_F(TitleBars, PathAloneWhenTheTitleIsOff)
{
    site.PagesTitle().setVisible(false);
    site.PagesTitle().setAlign(2);
    // The line breaks around the bars belong to the title, so the path on its own has none before
    // or after it. Alignment 2 means right, as 1 means centre.
    EXPECT_EQ(BarsOf(site.Pages().Item("pg001").Build_HTML(outsideBuild)),
              "<div align=\"right\" id=\"qxPathTitle\" style=\"width:776\">[Azienda > Chi siamo]</div>");
}

TEST_F(TitleBars, WidthIsThePagesContentWidth)
{
    site.MenuSub().setEnabled(true);
    EXPECT_TRUE(site.Pages().Item("pg002").Build_HTML(outsideBuild).contains(
        "<div align=\"center\" id=\"qxTitle\" style=\"width:646\">Contatti</div>"));
}

// --------------------------------------------------------- sub-menu column

class SubMenuColumn : public PageLayoutTest
{
protected:
    // Each entry of this tree is there for a case: a hidden page, a level whose first page is
    // hidden and whose second is locked, an ordinary page, and a page at the top level for a list
    // of its own.
    SubMenuColumn()
    {
        site.MenuSub().setEnabled(true);
        AddPage(site, "lv001", "menu", 0, "Prodotti", false);
        AddPage(site, "pg001", "lv001", 1, "Novità");
        AddPage(site, "pg002", "lv001", 2, "Nascosta", true, true);
        AddPage(site, "lv002", "lv001", 3, "Servizi", false);
        AddPage(site, "pg003", "lv002", 4, "Assistenza", true, true);
        AddPage(site, "pg004", "lv002", 5, "Consulenza").setLocked(true);
        AddPage(site, "pg005", "lv001", 6, "Listino");
        AddPage(site, "pg006", "menu", 7, "Contatti");
    }

    // Builds the expected table around a page. The list and the line beside it take 123 + 7 = 130,
    // and the content gets the remaining 646 of 776.
    static QString Wrapped(const QString &entries, const QString &content)
    {
        return CRLF + "<table height=\"100%\" width=\"776\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">" + CRLF
               + "   <tr>" + CRLF + "      <td width=\"123\" valign=\"top\">" + entries + "</td>" + CRLF
               + "      <td width=\"7\" background=\"images/mnuline.gif\"></td>" + CRLF
               + "      <td width=\"646\" valign=\"top\">" + content + "</td>" + CRLF + "   </tr>" + CRLF
               + "</table>" + CRLF;
    }

    // The area of a page without objects, at the narrowed width, so that the tests below can
    // compare the whole output.
    static QString EmptyArea()
    {
        return CRLF + "<div style=\"height:0px; width:646px; position: relative\">" + CRLF
               + "<div id=\"qxToolTip\"></div>" + CRLF + CRLF + CRLF + "</div>" + CRLF;
    }
};

// The current page is bold and has no link, and the hidden one is missing. The level Servizi leads
// to pg004, since pg003 is hidden; that page is locked, so outside a test build the link ends in
// .php.
TEST_F(SubMenuColumn, ListsTheVisibleSiblingsInMapOrder)
{
    site.setBuildTest(false);
    const QString entries = CRLF + "<span class=\"subMenu\"><b>Novità</b></span>" + CRLF
                            + "<a href=\"pg004.php\" class=\"subMenu\">Servizi</a>" + CRLF
                            + "<a href=\"pg005.html\" class=\"subMenu\">Listino</a>" + CRLF;
    EXPECT_EQ(site.Pages().Item("pg001").Build_HTML(outsideBuild), Wrapped(entries, EmptyArea()));
}

TEST_F(SubMenuColumn, BulletStandsBeforeEveryEntry)
{
    TestFolder bullets;
    QImage arrow(9, 9, QImage::Format_RGB32);
    arrow.fill(Qt::darkRed);
    ASSERT_TRUE(arrow.save(bullets.file("freccia.png")));
    // The list does not use this file's name: the entries refer to images/sub_menu.gif whatever
    // the source was called.
    site.MenuSub().setBullet(bullets.file("freccia.png"));
    site.setBuildTest(true);
    const QString bullet = "<img src=\"images/sub_menu.gif\" align=\"left\" border=\"0\">";
    const QString entries = CRLF + "<span class=\"subMenu\">" + bullet + "<b>Novità</b></span>" + CRLF
                            + "<a href=\"pg004.html\" class=\"subMenu\">" + bullet + "Servizi</a>" + CRLF
                            + "<a href=\"pg005.html\" class=\"subMenu\">" + bullet + "Listino</a>" + CRLF;
    EXPECT_EQ(site.Pages().Item("pg001").Build_HTML(outsideBuild), Wrapped(entries, EmptyArea()));
}

TEST_F(SubMenuColumn, ABulletThatCannotBeReadIsLeftOut)
{
    TestFolder bullets;
    // Two ways to fail: a file that is there but holds no picture, and one that does not exist.
    // Both must leave the list without an img tag, since it would point to a picture that was not
    // made.
    for (const QString &bullet : {bullets.write("rotto.png", "not a picture"), bullets.file("manca.png")}) {
        site.MenuSub().setBullet(bullet);
        EXPECT_FALSE(site.Pages().Item("pg001").Build_HTML(outsideBuild).contains("sub_menu.gif")) << bullet.toStdString();
    }
}

// At the top level the list holds the level and the page but not the home page. The title bar goes
// inside the content cell, so it is 646 wide like the content.
TEST_F(SubMenuColumn, WrapsTheTitleBarsToo)
{
    site.PagesTitle().setVisible(true);
    const QString html = site.Pages().Item("pg006").Build_HTML(outsideBuild);
    EXPECT_TRUE(html.contains("<td width=\"123\" valign=\"top\">" + CRLF
                              + "<a href=\"pg001.html\" class=\"subMenu\">Prodotti</a>" + CRLF
                              + "<span class=\"subMenu\"><b>Contatti</b></span>" + CRLF + "</td>"));
    EXPECT_TRUE(html.contains("<td width=\"646\" valign=\"top\">" + CRLF
                              + "<div align=\"left\" id=\"qxTitle\" style=\"width:646\">Contatti</div>"));
}

TEST_F(SubMenuColumn, SinglePageHasNoColumn)
{
    Page &page = site.Pages().Item("pg001");
    page.setIsSingle(true);
    EXPECT_EQ(page.Build_HTML(outsideBuild), CRLF + "<div style=\"height:0px; width:776px; position: relative\">" + CRLF
                                     + "<div id=\"qxToolTip\"></div>" + CRLF + CRLF + CRLF + "</div>" + CRLF);
}

// With no page below it there is nothing to link to, so the entry is plain text. It is not bold,
// as that is kept for the current page.
TEST_F(SubMenuColumn, LevelWithoutVisiblePageIsListedWithoutLink)
{
    AddPage(site, "lv003", "lv001", 8, "Archivio", false);
    EXPECT_TRUE(site.Pages().Item("pg001").Build_HTML(outsideBuild).contains(
        "<a href=\"pg005.html\" class=\"subMenu\">Listino</a>" + CRLF
        + "<span class=\"subMenu\">Archivio</span>" + CRLF + "</td>"));
}

// ------------------------------------------------------------ rebuild rules

class RebuildRules : public PageLayoutTest
{
protected:
    // Clears the marks of the site, the object and its title image after the page is set up, so
    // that a rebuild in a test is due to the mark set there. page is declared before object, and
    // must be, because the object is placed on it.
    RebuildRules() : page(GridPage(1, 2)), object(Place(page, "0_01", 0, 10))
    {
        site.setReBuild(false);
        object.setReBuild(false);
        object.Aspect()->setReBuildTitleImage(false);
    }

    Page &page;
    SizedObject &object;
};

// The builds counter of the object shows whether its content was made again. Skipping it must also
// leave the title image unmarked.
TEST_F(RebuildRules, TestBuildSkipsUnmarkedObjects)
{
    site.setBuildTest(true);
    page.Build_HTML(outsideBuild);
    EXPECT_EQ(object.builds, 0);
    EXPECT_FALSE(object.Aspect()->ReBuildTitleImage());
}

// The three marks are tried one at a time. The first build clears the object's own mark, so the
// second can only be due to the page and the third only to the site.
TEST_F(RebuildRules, ObjectPageOrSiteMarkRebuildsInATestBuild)
{
    site.setBuildTest(true);
    object.setReBuild(true);
    page.Build_HTML(outsideBuild);
    EXPECT_EQ(object.builds, 1);
    EXPECT_FALSE(object.ReBuild()) << "a successful test build clears the mark";
    EXPECT_TRUE(object.Aspect()->ReBuildTitleImage());

    page.setReBuild(true);
    page.Build_HTML(outsideBuild);
    EXPECT_EQ(object.builds, 2);
    EXPECT_TRUE(page.ReBuild()) << "the layout leaves the page's mark alone";
    // The layout does not clear this mark, so it is taken back by hand; otherwise the next build
    // would not show that the site's mark is enough.
    page.setReBuild(false);

    site.setReBuild(true);
    page.Build_HTML(outsideBuild);
    EXPECT_EQ(object.builds, 3);
}

// Keeping the mark makes the next test build try again. The box still gets its place and its
// height of 10, so one failing object does not upset the rest of the page.
TEST_F(RebuildRules, FailedObjectStaysMarkedAndIsStillPlaced)
{
    site.setBuildTest(true);
    object.setReBuild(true);
    object.succeeds = false;
    const QString html = page.Build_HTML(outsideBuild);
    EXPECT_TRUE(object.ReBuild());
    EXPECT_TRUE(object.Aspect()->ReBuildTitleImage());
    EXPECT_EQ(BoxesIn(html).value("0_01").height, 10);
}

// No mark is set here, yet the object is built, while the unfilled one is passed over even in an
// export build. The title image is marked as a result, just as after a rebuild in a test build.
TEST_F(RebuildRules, ExportBuildRebuildsEveryFilledObject)
{
    site.setBuildTest(false);
    SizedObject &unfilled = Place(page, "0_02", 1, 10);
    unfilled.setFilled(false);
    page.Build_HTML(outsideBuild);
    EXPECT_EQ(object.builds, 1);
    EXPECT_EQ(unfilled.builds, 0);
    EXPECT_FALSE(object.ReBuild()) << "an export build does not touch the marks";
    EXPECT_TRUE(object.Aspect()->ReBuildTitleImage());
}

} // namespace
