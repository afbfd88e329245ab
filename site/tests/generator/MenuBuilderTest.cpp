/*
 * Builds the navigation menu of a small site held in memory and checks the HTML table, the two
 * scripts and the button pictures that come out of it. A test sets the style and adds its pages
 * first, then calls Build, which runs BuildMenu on a page with two markers and hands back the menu
 * text; scripts and pictures are read from the output folder after that. Notices gather in the
 * shared outsideBuild context, so they add up when one test builds more than once. The picture
 * tests also depend on the marks and files that an earlier build in the same test left behind.
 */
#include "SiteInBuildFolder.h"
#include "StringRoutines.h"
#include "Cp1252.h"
#include "CurrentFolder.h"
#include "MenuBuilder.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

// This style belongs to the img tags that load the hover pictures in advance, not to the buttons,
// so finding it in a menu shows that preload lines were written.
const QString Preload = QStringLiteral("style=\"position:absolute; visibility:hidden\"");

// The site, the output folder and the build context are inherited. gtest makes a new fixture
// object for each test, so pages and styles set in one test do not reach the next.
class MenuBuilderTest : public SiteInBuildFolder
{
protected:
    // The menu text that replaces the marker, and the scripts written.
    QString Build()
    {
        // Two markers, so that a builder which replaced just the first one would fail the
        // comparison below.
        QString page = QStringLiteral("<body>[QX_MENU]<p>[QX_MENU]</p></body>");
        BuildMenu(site, page, outsideBuild);
        // The 6 is the length of "<body>". The menu is cut out between that tag and the first
        // "<p>", which works as long as no menu text holds a "<p>" of its own.
        const qsizetype start = page.indexOf("<body>") + 6;
        const qsizetype end = page.indexOf("<p>");
        const QString menu = page.mid(start, end - start);
        EXPECT_EQ(page, "<body>" + menu + "<p>" + menu + "</p></body>") << "every marker is replaced";
        return menu;
    }

    // Decodes the file from code page 1252, so that it can be compared with ordinary strings. It
    // reads what the last build wrote, so Build has to run before it.
    QString Script(const QString &name) const { return Cp1252::decode(out.read("res/" + name)); }
    bool Exists(const QString &name) const { return QFile::exists(out.file(name)); }

    // Lines of the menu's entries, each "<div class="mainMenu"...</div>".
    static QStringList EntryLines(const QString &menu)
    {
        // Relies on an entry standing on a line of its own. Lines with table tags or preload
        // images start differently and drop out, and the menu's order is kept.
        QStringList lines;
        for (const QString &line : menu.split(CRLF)) {
            if (line.startsWith("<div class=\"mainMenu\""))
                lines << line;
        }
        return lines;
    }
};

// ---------------------------------------------------------------- the table

TEST_F(MenuBuilderTest, VerticalTextMenuAsInTheWorkedExample)
{
    // The first child of the level is hidden, so the button Prodotti links to pg002.html, the
    // first visible page below it. Of the two buttons, the upper one has an empty style and the
    // last one carries the 1 pixel line at its bottom. The arrow image is expected on the level
    // and not on the home page.
    site.MenuMain().setHeight(20);
    site.MenuMain().setBorderWidth(1);
    AddPage(site, "lv001", "menu", 0, "Prodotti", false);
    AddPage(site, "pg001", "lv001", 1, "Bozza", true, true);
    AddPage(site, "pg002", "lv001", 2, "Catalogo");

    EXPECT_EQ(Build(),
              CRLF + "<table cellspacing=\"0\" cellpadding=\"0\" width=\"120\">" + CRLF + "   <tr>" + CRLF
                  + "      <td width=\"0\" height=\"20\" valign=\"top\"></td>" + CRLF
                  + "      <td width=\"120\" height=\"20\" valign=\"top\">" + CRLF
                  + "<div class=\"mainMenu\" id=\"ID_elpage1\" onclick=\"javascript:window.location='home.html';\" "
                    "onmouseover=\"chgPageStl(1,1)\" onmouseout=\"chgPageStl(0,1)\" style=\"\">Home Page</div>"
                  + CRLF + "      </td>" + CRLF + "   </tr>" + CRLF + "   <tr>" + CRLF
                  + "      <td width=\"0\" height=\"20\" valign=\"top\"></td>" + CRLF
                  + "      <td width=\"120\" height=\"20\" valign=\"top\">" + CRLF
                  + "<div class=\"mainMenu\" id=\"ID_elmenu1\" onclick=\"javascript:window.location='pg002.html';\" "
                    "onmouseover=\"popUp('elmenu1',event)\" onmouseout=\"popDown('elmenu1')\" "
                    "style=\"border-bottom: 1px solid #000000\"><img src=\"images/ar_menu.gif\" border=\"0\" "
                    "vspace=\"3\" align=\"right\">Prodotti</div>"
                  + CRLF + "      </td>" + CRLF + "   </tr>" + CRLF + "</table>" + CRLF);
    EXPECT_TRUE(outsideBuild.notices().isEmpty());
}

// The optional last argument of BuildMenu receives a second copy of the page, in which the menu is
// cut short while the rest stays the same. The content marker is not the menu's to replace, so it
// must still be there in the copy.
TEST_F(MenuBuilderTest, ThePageTypedHtmlIsMeasuredInHoldsTheMenusFirstEntriesOnly)
{
    for (int i = 1; i <= 40; ++i)
        AddPage(site, QStringLiteral("pg%1").arg(i, 3, 10, QLatin1Char('0')), "menu", qint16(i),
                QStringLiteral("Pagina %1").arg(i));
    QString page = QStringLiteral("<body>[QX_MENU][QX_CONTENT]</body>");
    QString measured;
    BuildMenu(site, page, outsideBuild, &measured);
    const QStringList entries = EntryLines(page);
    ASSERT_EQ(entries.size(), 40);
    // mid stops at the end of a shorter list, so there must be more entries than
    // MeasuredMenuEntries for this line to prove that the copy is cut.
    EXPECT_EQ(EntryLines(measured), entries.mid(0, MeasuredMenuEntries));
    EXPECT_TRUE(measured.startsWith("<body>" + CRLF + "<table ")) << measured.toStdString();
    EXPECT_TRUE(measured.endsWith("</table>" + CRLF + "[QX_CONTENT]</body>")) << measured.toStdString();
}

TEST_F(MenuBuilderTest, HorizontalMenuIsOneRowAfterTheSpan)
{
    // Three buttons of 120 and the span of 5 make the table 3 * 120 + 5 = 365 wide, and the span
    // is a single cell at the start of the row. In this direction the border goes to the right
    // side of the last button, and the level shows no arrow image.
    site.setMenuType(1);
    site.SetModelWidths(776, 756, 5);
    site.MenuMain().setHeight(20);
    site.MenuMain().setBorderWidth(2);
    site.MenuMain().setBorderColor(RGBColour(255, 0, 0));
    AddPage(site, "pg001", "menu", 0, "Chi siamo");
    AddPage(site, "lv001", "menu", 1, "Servizi", false);
    AddPage(site, "pg002", "lv001", 2, "Consulenza");

    const QString menu = Build();
    EXPECT_TRUE(menu.startsWith(CRLF + "<table cellspacing=\"0\" cellpadding=\"0\" width=\"365\">" + CRLF + "   <tr>"
                                + CRLF + "      <td width=\"5\"></td>" + CRLF + "      <td width=\"120\">" + CRLF));
    EXPECT_TRUE(menu.endsWith("      </td>" + CRLF + "   </tr>" + CRLF + "</table>" + CRLF));
    EXPECT_EQ(menu.count("<tr>"), 1);
    EXPECT_EQ(EntryLines(menu),
              QStringList({"<div class=\"mainMenu\" id=\"ID_elpage1\" onclick=\"javascript:window.location='home."
                           "html';\" onmouseover=\"chgPageStl(1,1)\" onmouseout=\"chgPageStl(0,1)\" style=\"\">Home "
                           "Page</div>",
                           "<div class=\"mainMenu\" id=\"ID_elpage2\" onclick=\"javascript:window.location='pg001."
                           "html';\" onmouseover=\"chgPageStl(1,2)\" onmouseout=\"chgPageStl(0,2)\" style=\"\">Chi "
                           "siamo</div>",
                           "<div class=\"mainMenu\" id=\"ID_elmenu1\" onclick=\"javascript:window.location='pg002."
                           "html';\" onmouseover=\"popUp('elmenu1',event)\" onmouseout=\"popDown('elmenu1')\" "
                           "style=\"border-right: 2px solid #FF0000\">Servizi</div>"}));
}

TEST_F(MenuBuilderTest, ButtonsWithRoomBetweenThemCarryNoStyle)
{
    site.MenuMain().setBorderWidth(1);
    site.MenuMain().setMARGIN(3);
    site.MenuMain().setHeight(20);
    AddPage(site, "pg001", "menu", 0, "Chi siamo");
    const QString menu = Build();
    // With a margin the style attribute is missing altogether, while buttons that touch each other
    // get an empty one when they carry no border.
    EXPECT_FALSE(menu.contains("style="));
    // The margin is added to the height of the cell: 20 + 3 = 23.
    EXPECT_TRUE(menu.contains("<td width=\"120\" height=\"23\" valign=\"top\">"));
}

// Page ids count the position among all shown entries, level ids count the levels alone. Without
// the home page the level is at position 1 and is elmenu1, being the first level; Contatti is at
// position 2 and so becomes elpage2, although it is the first page in the menu.
TEST_F(MenuBuilderTest, HiddenHomePageIsNotInTheMenu)
{
    site.PageHome().setHidden(true);
    AddPage(site, "lv001", "menu", 0, "Prodotti", false);
    AddPage(site, "pg001", "lv001", 1, "Catalogo");
    AddPage(site, "pg002", "menu", 2, "Contatti");
    const QStringList entries = EntryLines(Build());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].startsWith("<div class=\"mainMenu\" id=\"ID_elmenu1\""));
    EXPECT_TRUE(entries[1].startsWith("<div class=\"mainMenu\" id=\"ID_elpage2\""));
}

TEST_F(MenuBuilderTest, OtherMenuTypesHaveNoRowsButStillBothScripts)
{
    site.setMenuType(2);
    site.SetModelWidths(776, 756, 7);
    AddPage(site, "pg001", "menu", 0, "Chi siamo");
    // The width is still worked out, as one button and the span: 120 + 7 = 127. Since there are no
    // rows, the closing tag follows at once.
    EXPECT_EQ(Build(), CRLF + "<table cellspacing=\"0\" cellpadding=\"0\" width=\"127\">" + CRLF + "</table>" + CRLF);
    EXPECT_TRUE(Exists("res/arrays.js"));
    // The main menu's variables come first, then those of the levels, which are given the menu
    // type.
    EXPECT_EQ(Script("settings.js"),
              site.MenuMain().GetJSCode() + CRLF + site.MenuLevel().GetJSCode(2) + CRLF);
}

// Links are written in two places, the table for the top level and the arrays for what lies below,
// and the .php ending must appear in both. Script reads the files on disk, so each half builds
// again before looking at them.
TEST_F(MenuBuilderTest, ReservedPagesLinkToPhpOnlyOutsideATestBuild)
{
    AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    AddPage(site, "lv001", "menu", 1, "Area", false);
    AddPage(site, "pg002", "lv001", 2, "Soci").setLocked(true);

    site.setBuildTest(false);
    EXPECT_TRUE(Build().contains("window.location='pg001.php';"));
    EXPECT_TRUE(Script("arrays.js").contains("\"Soci\",\"pg002.php\",0"));

    site.setBuildTest(true);
    EXPECT_TRUE(Build().contains("window.location='pg001.html';"));
    EXPECT_TRUE(Script("arrays.js").contains("\"Soci\",\"pg002.html\",0"));
}

// The only child is hidden, so there is no page to link to. The onclick is left out, while the
// arrow and the two handlers that open and close the drop-down stay.
TEST_F(MenuBuilderTest, LevelWithoutVisiblePageOnlyDropsDown)
{
    AddPage(site, "lv001", "menu", 0, "Vuoto", false);
    AddPage(site, "pg001", "lv001", 1, "Nascosta", true, true);
    const QStringList entries = EntryLines(Build());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1], "<div class=\"mainMenu\" id=\"ID_elmenu1\" onmouseover=\"popUp('elmenu1',event)\" "
                          "onmouseout=\"popDown('elmenu1')\"><img src=\"images/ar_menu.gif\" border=\"0\" vspace=\"3\" "
                          "align=\"right\">Vuoto</div>");
}

// ----------------------------------------------------- horizontal capacity

struct CapacityCase
{
    const char *name;
    // The number of buttons that fit is this width divided by 120, with the remainder dropped. The
    // home page, unless hidden, the topLevelPages and one level added by the test compete for
    // those places.
    qint16 menuHWidth;
    bool homeHidden;
    int topLevelPages;
    int shown;
    bool warned;
};

// The fixture already derives from the gtest base class, so the parameter is mixed in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class HorizontalCapacity : public MenuBuilderTest, public ::testing::WithParamInterface<CapacityCase>
{
};

TEST_P(HorizontalCapacity, ShowsWhatFitsAndWarnsOfTheRest)
{
    const CapacityCase &c = GetParam();
    site.setMenuType(1);
    site.SetModelWidths(776, c.menuHWidth, 0);
    site.PageHome().setHidden(c.homeHidden);
    // The index runs on through the pages, the level and its child, which makes the level the last
    // top-level entry and so the first one to lose its place.
    qint16 index = 0;
    for (int page = 1; page <= c.topLevelPages; ++page)
        AddPage(site, QString("pg%1").arg(page, 3, 10, QChar('0')), "menu", index++, QString("Voce %1").arg(page));
    // A last top-level level whose array stays in the scripts even when its
    // button is cut off.
    AddPage(site, "lv001", "menu", index++, "Altro", false);
    AddPage(site, "pg900", "lv001", index++, "Dentro");

    const QString menu = Build();
    EXPECT_EQ(EntryLines(menu).size(), c.shown);
    // The span is 0 in these cases, so the table is exactly as wide as the buttons shown, down to
    // a width of 0 when none fits.
    EXPECT_TRUE(menu.contains(QString("<table cellspacing=\"0\" cellpadding=\"0\" width=\"%1\">").arg(c.shown * 120)));
    EXPECT_TRUE(Script("arrays.js").contains("arMenu1 = new Array(" + CRLF + "\"Dentro\",\"pg900.html\",0" + CRLF + ")"));
    if (c.warned) {
        // An ASSERT, because the lines below read the first notice and would index into an empty
        // list if there were none.
        ASSERT_EQ(outsideBuild.notices().size(), 1);
        EXPECT_EQ(outsideBuild.notices()[0].kind, SiteNotice::Kind::Warning);
        EXPECT_EQ(outsideBuild.notices()[0].text, GetResText(1118));
        // Comparing with GetResText alone would also pass if both texts were empty, so the start
        // of the message is checked as well.
        EXPECT_TRUE(outsideBuild.notices()[0].text.startsWith("Sono presenti troppe voci di primo livello"));
    } else {
        EXPECT_TRUE(outsideBuild.notices().isEmpty());
    }
}

// In SixFit 756 / 120 gives 6 places, just enough for home, 4 pages and the level. A fifth page
// makes 7 entries, so one is cut and the warning comes, unless the home page is hidden and frees
// its place. A width of 119 has no place at all for home and the level. With 839 the division
// gives 6.99, which still counts as 6, so 7 entries are one too many.
INSTANTIATE_TEST_SUITE_P(Cases, HorizontalCapacity,
                         ::testing::Values(CapacityCase{"SixFit", 756, false, 4, 6, false},
                                           CapacityCase{"SeventhIsCutOff", 756, false, 5, 6, true},
                                           CapacityCase{"HiddenHomeLeavesRoom", 756, true, 5, 6, false},
                                           CapacityCase{"NarrowMenuShowsNothing", 119, false, 0, 0, true},
                                           CapacityCase{"WidthIsCutNotRounded", 839, false, 5, 6, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A width of 100 has no place for a button, but with the home page hidden and no pages added
// nothing is cut off, and the warning depends on entries being lost.
TEST_F(MenuBuilderTest, NarrowMenuWithNothingToShowSaysNothing)
{
    site.setMenuType(1);
    site.SetModelWidths(776, 100, 0);
    site.PageHome().setHidden(true);
    Build();
    EXPECT_TRUE(outsideBuild.notices().isEmpty());
}

// 240 / 120 leaves 2 places for home and two pages, so both builds cut one entry. The notices
// gather in the same context, hence one from each build.
TEST_F(MenuBuilderTest, WarnsAtEveryBuild)
{
    site.setMenuType(1);
    site.SetModelWidths(776, 240, 0);
    AddPage(site, "pg001", "menu", 0, "Uno");
    AddPage(site, "pg002", "menu", 1, "Due");
    Build();
    Build();
    EXPECT_EQ(outsideBuild.notices().size(), 2);
}

// ------------------------------------------------------------------ scripts

TEST_F(MenuBuilderTest, ArraysAsInTheWorkedExample)
{
    // A row holds the title, the link and a flag that is 1 for a level, whose link is left empty.
    // Servizi is the second row of arMenu1, so its own array is arMenu1_2. Contatti is a page at
    // the top level and appears in no array, as it has nothing to drop down.
    AddPage(site, "lv001", "menu", 0, "Prodotti", false);
    AddPage(site, "pg002", "lv001", 1, "Chi siamo");
    AddPage(site, "lv002", "lv001", 2, "Servizi", false);
    AddPage(site, "pg003", "lv002", 3, "Assistenza");
    AddPage(site, "pg004", "menu", 4, "Contatti");
    Build();
    EXPECT_EQ(Script("arrays.js"), "arMenu1 = new Array(" + CRLF + "\"Chi siamo\",\"pg002.html\",0," + CRLF
                                       + "\"Servizi\",\"\",1" + CRLF + ")" + CRLF + CRLF + "arMenu1_2 = new Array("
                                       + CRLF + "\"Assistenza\",\"pg003.html\",0" + CRLF + ")" + CRLF + CRLF + CRLF);
}

// B is the second level at the top and gives arMenu2. Its hidden child B1 is not counted, so B2 is
// 1 and B3 is 2, which names the array of B3 arMenu2_2 and that of B3a arMenu2_2_1. The path of
// B3a1 has four numbers, 2, 2, 1, 1, and is shortened to arMenu2_1_1.
TEST_F(MenuBuilderTest, ArrayNamesCarryAtMostThreeNumbers)
{
    AddPage(site, "lv001", "menu", 0, "A", false);
    AddPage(site, "pg001", "lv001", 1, "A1");
    AddPage(site, "lv002", "menu", 2, "B", false);
    AddPage(site, "pg002", "lv002", 3, "B1", true, true);
    AddPage(site, "pg003", "lv002", 4, "B2");
    AddPage(site, "lv003", "lv002", 5, "B3", false);
    AddPage(site, "lv004", "lv003", 6, "B3a", false);
    AddPage(site, "lv005", "lv004", 7, "B3a1", false);
    AddPage(site, "pg004", "lv005", 8, "deep");
    AddPage(site, "lv006", "lv002", 9, "Empty", false);
    Build();
    const QString arrays = Script("arrays.js");
    QStringList names;
    // In multiline mode the $ matches before the line feed, so the carriage return of the CRLF has
    // to be part of the pattern.
    static const QRegularExpression name("^(arMenu[0-9_]+) = new Array\\(\r$", QRegularExpression::MultilineOption);
    for (auto it = name.globalMatch(arrays); it.hasNext();)
        names << it.next().captured(1);
    EXPECT_EQ(names, QStringList({"arMenu1", "arMenu2", "arMenu2_2", "arMenu2_2_1", "arMenu2_1_1"}));
    EXPECT_TRUE(arrays.contains("arMenu2 = new Array(" + CRLF + "\"B2\",\"pg003.html\",0," + CRLF + "\"B3\",\"\",1,"
                                + CRLF + "\"Empty\",\"\",1" + CRLF + ")"))
        << "hidden entries are left out, and the sibling numbers count what is shown";
    // An array is followed by two line breaks and the file ends with one more, as the worked
    // example shows. The fourth one here comes from the level Empty, which has no rows and so gets
    // no array.
    EXPECT_TRUE(arrays.endsWith(")" + CRLF + CRLF + CRLF + CRLF)) << "an empty level adds only its line break";
}

// The table takes the title unchanged, so markup in it works as HTML. In the arrays it sits inside
// a JavaScript string: quotes of both kinds and backslashes get a backslash in front, and the
// slash of </b> is written as \/ while <b> stays as it is.
TEST_F(MenuBuilderTest, TitlesAreEscapedInTheArraysAndAsTypedInTheTable)
{
    const QString title = QStringLiteral("Il \"nostro\" <b>l'uno</b> & C:\\dati");
    AddPage(site, "lv001", "menu", 0, title, false);
    AddPage(site, "pg001", "lv001", 1, title);
    EXPECT_TRUE(Build().contains(">" + title + "</div>"));
    EXPECT_TRUE(Script("arrays.js").contains(
        QStringLiteral("\"Il \\\"nostro\\\" <b>l\\'uno<\\/b> & C:\\\\dati\",\"pg001.html\",0")));
}

TEST_F(MenuBuilderTest, SettingsHoldBothStylesVariables)
{
    site.setMenuType(1);
    site.SetModelWidths(776, 756, 0);
    Build();
    EXPECT_EQ(Script("settings.js"),
              site.MenuMain().GetJSCode() + CRLF + site.MenuLevel().GetJSCode(1) + CRLF);
    EXPECT_TRUE(Script("settings.js").contains(CRLF + "menuType = 1;" + CRLF));
}

// ------------------------------------------------------------ button images

class MenuImages : public MenuBuilderTest
{
protected:
    // Gives four top-level entries: home at position 1, Chi siamo at 2, Servizi at 3 and Contatti
    // at 4. Their pictures are named elpage1, elpage2, elmenu1 and elpage4, since a level is
    // numbered among the levels only. A picture's name ends with one more digit for its state, 0
    // or 1.
    MenuImages()
    {
        site.MenuMain().setBackAsImage(true);
        site.MenuMain().setHeight(22);
        AddPage(site, "pg001", "menu", 0, "Chi siamo");
        AddPage(site, "lv001", "menu", 1, "Servizi", false);
        AddPage(site, "pg002", "lv001", 2, "Consulenza");
        AddPage(site, "pg003", "menu", 3, "Contatti");
    }

    // Builds the menu and tells whether pictures were drawn. A build that reuses the existing ones
    // writes no preload lines, so their presence is the sign. Each call is a real build and
    // changes what the next one finds.
    bool BuildDraws()
    {
        const QString menu = Build();
        return menu.contains(Preload);
    }
};

TEST_F(MenuImages, EveryEntryGetsTwoPicturesAndAPreloadLine)
{
    site.setBuildTest(false);
    const QString menu = Build();
    for (const QString &name : QStringList{"elpage1", "elpage2", "elmenu1", "elpage4"}) {
        for (const QString &state : QStringList{"0", "1"}) {
            const QImage picture(out.file("res/" + name + state + ".gif"));
            ASSERT_FALSE(picture.isNull()) << name.toStdString() << state.toStdString();
            EXPECT_EQ(picture.size(), QSize(120, 22));
        }
        EXPECT_TRUE(menu.contains("<img src=\"res/" + name + "1.gif\" " + Preload + ">" + CRLF));
    }
    EXPECT_TRUE(menu.contains("</table>" + CRLF + "<img src=\"res/elpage11.gif\" " + Preload + ">" + CRLF));
    EXPECT_TRUE(menu.endsWith("<img src=\"res/elpage41.gif\" " + Preload + ">" + CRLF + CRLF));
    const QStringList entries = EntryLines(menu);
    ASSERT_EQ(entries.size(), 4);
    // Nothing stands between the tags, because the title is part of the picture when the buttons
    // are images.
    EXPECT_TRUE(entries[2].endsWith(" style=\"background-image: url('res/elmenu10.gif')\"></div>"))
        << entries[2].toStdString();
    // Drawing takes back the request to redraw; otherwise the next test build would draw again
    // without need.
    EXPECT_FALSE(site.MenuMain().ReBuildBackImages());
}

TEST_F(MenuImages, HorizontalButtonsLeaveTheirMargin)
{
    site.setMenuType(1);
    site.MenuMain().setMARGIN(4);
    Build();
    // The margin comes off the button's width, 120 - 4 = 116, and the height stays at 22.
    EXPECT_EQ(QImage(out.file("res/elpage10.gif")).size(), QSize(116, 22));
}

// The six added pages take positions 5 to 10. The tenth is elpage10 with the state digit after it,
// so its pictures are elpage100 and elpage101. The name elpage10 without a further digit is the
// first page's picture in state 0, and the two do not clash.
TEST_F(MenuImages, TenthPositionRunsIntoTheStateDigit)
{
    for (int page = 4; page <= 9; ++page)
        AddPage(site, QString("pg%1").arg(page, 3, 10, QChar('0')), "menu", qint16(page), "Voce");
    const QString menu = Build();
    EXPECT_TRUE(Exists("res/elpage100.gif"));
    EXPECT_TRUE(Exists("res/elpage101.gif"));
    EXPECT_TRUE(menu.contains("url('res/elpage100.gif')"));
}

TEST_F(MenuImages, OneShapeRoundsOnlyTheOuterCorners)
{
    site.MenuMain().setOneShape(true);
    site.MenuMain().setShape(1);
    site.MenuMain().setCorner(60);
    Build();
    // The render host's button object is reused from entry to entry, so after the build it still
    // holds the settings of the last one drawn, Contatti. That is why the caption is checked too.
    const Button3D &button = site.RenderHost()->btnButton;
    EXPECT_EQ(button.corners(), int(Button3D::BottomCorners)) << "the last button of a vertical menu";
    EXPECT_EQ(button.cornerFactor(), 60);
    EXPECT_EQ(button.caption(), "Contatti");
}

// A test build draws only what changed since the last drawing; an export
// build draws every time.
TEST_F(MenuImages, RedrawRules)
{
    site.setBuildTest(true);
    EXPECT_TRUE(BuildDraws()) << "a new style draws";
    EXPECT_FALSE(BuildDraws()) << "nothing changed";

    site.Pages().Item("pg002").setTitle("Consulenze");
    EXPECT_FALSE(BuildDraws()) << "a title below the top level is not on a button";

    site.Pages().Item("pg001").setTitle("Chi siamo noi");
    EXPECT_TRUE(BuildDraws()) << "a top-level title changed";
    EXPECT_FALSE(BuildDraws());

    // Positions name the pictures, so hiding an entry moves the later pages up: Contatti goes from
    // elpage4 to elpage3, and the old files no longer fit their names.
    site.Pages().Item("pg001").setHidden(true);
    EXPECT_TRUE(BuildDraws()) << "a top-level entry was hidden";
    site.Pages().Item("pg001").setHidden(false);
    EXPECT_TRUE(BuildDraws()) << "and shown again";

    site.setMenuType(1);
    EXPECT_TRUE(BuildDraws()) << "the menu type changed";
    EXPECT_FALSE(BuildDraws());

    site.MenuMain().setReBuildBackImages(true);
    EXPECT_TRUE(BuildDraws()) << "the style's editor asked for it";

    // One missing file is enough, here the second picture of the level, even though titles, style
    // and menu type are unchanged.
    QFile::remove(out.file("res/elmenu11.gif"));
    EXPECT_TRUE(BuildDraws()) << "a picture is missing";
    EXPECT_TRUE(Exists("res/elmenu11.gif"));

    site.setBuildTest(false);
    EXPECT_TRUE(BuildDraws()) << "an export build";
    EXPECT_TRUE(BuildDraws());
}

TEST_F(MenuImages, AnotherOutputFolderIsDrawnAgain)
{
    site.setBuildTest(true);
    EXPECT_TRUE(BuildDraws());
    // Declared before the scope, so that it is destroyed after it and the folder outlives its time
    // as the current one. The res folder is made beforehand, as the pictures go into it.
    TestFolder other;
    QDir(other.path()).mkpath("res");
    CurrentFolderScope elsewhere(other.path());
    EXPECT_TRUE(BuildDraws());
    EXPECT_TRUE(QFile::exists(other.file("res/elpage10.gif")));
}

// The request to redraw must survive a build with text buttons. If it were cleared here, a later
// switch to pictures could be taken for an unchanged style.
TEST_F(MenuImages, TextButtonsDrawNothing)
{
    site.MenuMain().setBackAsImage(false);
    const QString menu = Build();
    EXPECT_FALSE(menu.contains(Preload));
    EXPECT_FALSE(Exists("res/elpage10.gif"));
    EXPECT_TRUE(site.MenuMain().ReBuildBackImages()) << "left for when the buttons become pictures";
}

} // namespace
