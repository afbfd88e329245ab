// Tables in whole projects: saved and loaded, refused when damaged,
// collected into one folder, and built into a site that headless Chromium
// lays out where the table's lines say.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "HeadlessChromium.h"
#include "PageObjectKinds.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ScriptedLinkEditor.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TableObject.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test fills the fixture's site and then takes it along one route: saved and loaded again,
// collected, or built into the fixture's folder. Lengths in a grid are twips, 15 to a pixel, while
// the pages and the browser count in pixels.
class TablesInSite : public ProjectFileFixture
{
protected:
    void SetUp() override
    {
        ProjectFileFixture::SetUp();
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("Tabelle"));
        // One column gives the table the page's whole width, so the sample table's 262 pixels fit
        // and a build can end without warnings. The test of columns left out sets ten instead.
        site.PageHome().setCols(1);
    }

    qint16 addLink(TableObject &table, qint32 action, const QString &data)
    {
        // Add is not handed this editor, so it has to exist while Add runs. It holds one scripted
        // answer, enough for the one link added here; the id returned is what a cell's LinkID
        // takes.
        ScriptedLinkEditor editor;
        editor.add({true, action, data, {}});
        return table.Links().Add(nullptr, site, 0);
    }

    // A table of three columns (100, 60 and 100 pixels) and three rows (40,
    // 30 and 30 pixels), 2-pixel borders; the cells (0, 1) to (1, 2) are one,
    // and every cell of its own says where it is.
    TableObject &placeSampleTable()
    {
        TableObject &table = placeOn<TableObject>(site.PageHome(), "4_01", 0);
        TableGrid &grid = table.Grid();
        // This is a copy: the changes below reach the grid when SetFrame puts the lines, border
        // and margin in together.
        TableFrame frame = grid.Frame();
        // In twips: 1500 / 15 = 100 pixels, (2400 - 1500) / 15 = 60, and so on. All values here
        // are multiples of 15, which the browser test relies on for its whole-number divisions.
        frame.ColPos = {0, 1500, 2400, 3900};
        frame.RowPos = {0, 600, 1050, 1500};
        frame.BorderWidth = 30;
        frame.MARGIN = 90;
        grid.SetFrame(frame);
        // Both rows are merged across first, which leaves two cells of equal width one above the
        // other for the merge down to join. The cell at (0, 1) then spans two columns and two
        // rows.
        EXPECT_EQ(grid.Merge(TableGrid::Direction::Across, 0, 1), TableGrid::Edit::Ok);
        EXPECT_EQ(grid.Merge(TableGrid::Direction::Across, 1, 1), TableGrid::Edit::Ok);
        EXPECT_EQ(grid.Merge(TableGrid::Direction::Down, 0, 1), TableGrid::Edit::Ok);
        // Covered cells get a text too. If a build gave one of them a block, the browser test
        // would find a line such as c12 that it does not expect.
        for (int row = 0; row < grid.Rows(); ++row)
            for (int col = 0; col < grid.Cols(); ++col)
                grid.Cell(row, col).Text = QStringLiteral("c%1%2").arg(row).arg(col);
        return table;
    }

    // As a member it exists before SetUp runs and lasts until after TearDown, so it is there for
    // every build a test makes.
    RenderHostScope host;
};

TEST_F(TablesInSite, AProjectKeepsItsTablesAndTheirLinks)
{
    TableObject &table = placeSampleTable();
    const qint16 id = addLink(table, Link::Url, "https://esempio.it/|1");
    table.Grid().Cell(2, 0).LinkID = id;
    Page &other = AddPage(site, "pg001", "menu", 0, "Altra");
    TableObject &empty = placeOn<TableObject>(other, "4_01", 0);
    // A placed table starts out filled, so the flag is turned off here to show that the project
    // file carries it too.
    empty.setFilled(false);

    const QString file = saved("tabelle.vkd");
    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();
    const auto &read = dynamic_cast<const TableObject &>(loaded.PageHome().Objects().Item("4_01"));
    EXPECT_EQ(read.Grid().Frame(), table.Grid().Frame());
    // The span is kept at both ends: the cell that shows holds the number of columns, 2, and a
    // cell covered from its left holds -1.
    EXPECT_EQ(read.Grid().Cell(0, 1).SizeHor, 2);
    EXPECT_EQ(read.Grid().Cell(1, 2).SizeHor, -1);
    EXPECT_EQ(read.Grid().Cell(2, 0).LinkID, id);
    ASSERT_EQ(read.Links().Count(), 1);
    EXPECT_EQ(read.Links().GetItem(id)->Data(), "https://esempio.it/|1");
    // The table has to point at the page of the site just loaded, not at the page it was saved
    // from.
    EXPECT_EQ(read.Page(), &loaded.PageHome());
    EXPECT_FALSE(loaded.Pages().Item("pg001").Objects().Item("4_01").Filled());

    // Saving the loaded site again compares everything the file holds, including fields that the
    // checks above do not name.
    EXPECT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    EXPECT_EQ(folder.read(folder.file("di_nuovo.vkd")), folder.read(file)) << "saved again byte for byte";
    loaded.Reset();
}

TEST_F(TablesInSite, AProjectWithATableThatDoesNotTileIsALoadError)
{
    TableObject &table = placeSampleTable();
    table.Grid().Cell(2, 2).SizeHor = 2; // reaches past the last column
    const QString file = saved("tabelle.vkd");
    Site loaded;
    EXPECT_FALSE(loaded.Load(file));
    EXPECT_TRUE(ErrorLogText().contains("Site.Load: 10000")) << ErrorLogText().toStdString();
    loaded.Reset();
}

TEST_F(TablesInSite, CollectingCopiesTheFilesOfEveryCellsLinks)
{
    TableObject &table = placeSampleTable();
    const QString shown = sources.write("listino.pdf", "PDF shown");
    const QString hidden = sources.write("vecchio.pdf", "PDF hidden");
    // This cell shows, while (1, 1) below lies under the merged cell. Collecting has to treat both
    // links alike.
    table.Grid().Cell(0, 0).LinkID = addLink(table, Link::File, shown + "|0");
    // A covered cell's link stays: a split shows the cell again.
    table.Grid().Cell(1, 1).LinkID = addLink(table, Link::File, hidden + "|1");

    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    ASSERT_TRUE(collector.GroupFile()) << collector.Failures().join(", ").toStdString();
    // Items 1 and 2 are the links in the order they were added. Collecting points the path at the
    // copy, keeps the flag after it and writes out three more empty fields, so "|0" becomes
    // "|0|||".
    EXPECT_EQ(table.Links().Item(1).Data(), group.file("raccolta/listino.pdf") + "|0|||");
    EXPECT_EQ(table.Links().Item(2).Data(), group.file("raccolta/vecchio.pdf") + "|1|||");
    EXPECT_EQ(group.read("raccolta/vecchio.pdf"), "PDF hidden");
}

TEST_F(TablesInSite, ABuiltTableCopiesTheFilesOfItsShownLinksAndTellsOfColumnsLeftOut)
{
    TableObject &table = placeSampleTable();
    // The capitals matter: the file is copied under a name in small letters and the href has to
    // use the same name, or a server that tells the two apart would not find it.
    table.Grid().Cell(0, 0).LinkID = addLink(table, Link::File, sources.write("Listino.PDF", "PDF") + "|0");
    ASSERT_TRUE(site.Build_All(folder.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    EXPECT_EQ(folder.read("listino.pdf"), "PDF");
    const QString home = QString::fromLatin1(folder.read("home.html"));
    EXPECT_TRUE(home.contains("<a class=\"QxLink\" href=\"listino.pdf\">c00</a>")) << home.toStdString();
    EXPECT_TRUE(site.BuildWarnings().isEmpty());

    // A page of ten columns leaves the table too little room.
    site.PageHome().setCols(10);
    // The table itself has not changed since the first build, so the flag asks for its blocks to
    // be made again for the narrower column.
    table.setReBuild(true);
    ASSERT_TRUE(site.Build_All(folder.path(), QString()));
    ASSERT_EQ(site.BuildWarnings().size(), 1);
    const BuildContext::Warning warning = site.BuildWarnings().first();
    EXPECT_EQ(warning.kind, BuildContext::WarningKind::TableColumns);
    EXPECT_EQ(warning.object, "home/4_01");
    // The stem fits both "colonna" and "colonne", so the check holds whether one column or several
    // are left out.
    EXPECT_TRUE(warning.reason.startsWith("colonn")) << warning.reason.toStdString();
}

TEST_F(TablesInSite, ALinkToADeletedPageIsReportedNamingThePageThatHoldsIt)
{
    site.PageHome().setTitle(QStringLiteral("Benvenuti"));
    AddPage(site, "pg001", "menu", 0, "Chi siamo");
    AddPage(site, "pg002", "menu", 1, "Prodotti");
    TableObject &table = placeSampleTable();
    table.Grid().Cell(0, 0).LinkID = addLink(table, Link::Page, "Chi siamo|pg001|0");
    table.Grid().Cell(1, 0).LinkID = addLink(table, Link::Page, "Prodotti|pg002|0");
    // The page goes after the link to it was made, since the link's data names a page that exists
    // at that time. The link itself stays in the table's list.
    ASSERT_NE(site.Pages().Remove(QStringLiteral("pg002")), nullptr);

    ASSERT_TRUE(site.Build_All(folder.path(), QString())) << site.BuildFailures().join('\n').toStdString();

    ASSERT_EQ(site.BuildWarnings().size(), 1);
    const BuildContext::Warning warning = site.BuildWarnings().first();
    EXPECT_EQ(warning.kind, BuildContext::WarningKind::DeletedPage);
    // The title of the removed page comes from the first field of the link's data,
    // "Prodotti|pg002|0", as the page can no longer be asked. The page holding the link is named
    // by key in object and by title in reason.
    EXPECT_EQ(warning.file, "Prodotti");
    EXPECT_EQ(warning.object, "home/4_01");
    EXPECT_TRUE(warning.reason.contains("\"Benvenuti\"")) << warning.reason.toStdString();
    const QString home = QString::fromLatin1(folder.read("home.html"));
    EXPECT_TRUE(home.contains("href=\"pg001.html\">c00</a>")) << home.toStdString();
    EXPECT_TRUE(home.contains("href=\"#\">c10</a>")) << "the visitor's click stays on the page";
}

TEST_F(TablesInSite, TheBrowserPutsEachCellWhereTheTablesLinesAre)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    const TableObject &table = placeSampleTable();
    ASSERT_TRUE(site.Build_All(folder.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    ASSERT_TRUE(site.BuildWarnings().isEmpty());

    // Each cell's box, from the table block's top-left corner, in pixels.
    folder.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe src="home.html" width="1200" height="900"></iframe>
<script>
window.onload = function () {
  var d = document.getElementsByTagName('iframe')[0].contentDocument;
  var report = [];
  var blocks = d.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i) {
    var text = blocks[i].textContent;
    if (blocks[i].style.position != 'absolute' || !/^c\d\d$/.test(text))
      continue;
    var box = blocks[i].getBoundingClientRect();
    var outer = blocks[i].parentNode.getBoundingClientRect();
    report.push(text + ' ' + (box.left - outer.left) + ' ' + (box.top - outer.top) + ' ' + box.width + ' ' +
                box.height);
    if (report.length == 1)
      report.push('table ' + outer.width + ' ' + outer.height);
  }
  document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
};
</script></body></html>)");
    HeadlessChromium::Options options;
    // The driver reads the document inside its iframe. Chromium treats two file: pages as
    // different origins, so without this option contentDocument would be null and the script would
    // fail.
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(folder.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();

    const TableGrid &grid = table.Grid();
    const TableFrame &frame = grid.Frame();
    QStringList expected;
    // The page holds the blocks column after column.
    for (int col = 0; col < grid.Cols(); ++col) {
        for (int row = 0; row < grid.Rows(); ++row) {
            const TableCell &cell = grid.Cell(row, col);
            // Six of the nine cells are left: three in the first column, two in the second and one
            // in the third.
            if (!cell.IsOwn())
                continue;
            // A block runs to the far side of the line that closes its span, so neighbours overlap
            // by one border. For c01: (3900 + 30 - 1500) / 15 = 162 wide and (1050 + 30) / 15 = 72
            // high.
            const int right = frame.ColPos[col + cell.SizeHor] + frame.BorderWidth;
            const int bottom = frame.RowPos[row + cell.SizeVer] + frame.BorderWidth;
            expected << QStringLiteral("c%1%2 %3 %4 %5 %6")
                            .arg(row)
                            .arg(col)
                            .arg(frame.ColPos[col] / 15)
                            .arg(frame.RowPos[row] / 15)
                            .arg((right - frame.ColPos[col]) / 15)
                            .arg((bottom - frame.RowPos[row]) / 15);
            // The script reports the table's own size right after the first cell, so the expected
            // list has it in the same place.
            if (expected.size() == 1)
                expected << QStringLiteral("table %1 %2").arg((3900 + 30) / 15).arg(table.Height());
        }
    }
    // The page's script also contains the words RESULT and END, but next to a backslash and an n,
    // not a real line break, so the pattern finds the report alone. The dot has to match line
    // breaks because the report has several lines.
    const QRegularExpression result("RESULT\\n(.*)\\nEND", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = result.match(page.dom);
    ASSERT_TRUE(found.hasMatch()) << page.dom.toStdString();
    EXPECT_EQ(found.captured(1), expected.join('\n'));
}

} // namespace
