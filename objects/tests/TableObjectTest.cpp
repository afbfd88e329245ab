// The table object: what a new one holds, the page's blocks of its cells,
// the editor's grid filled and read back, copies, and its record.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppError.h"
#include "AppFolders.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ObjectRecordHelpers.h"
#include "RenderHost.h"
#include "ScriptedLinkEditor.h"
#include "StringRoutines.h"
#include "TableGridModel.h"
#include "TableLayout.h"
#include "TableObject.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Position = TableGrid::Position;

// The block of a cell of a new table, at the place and size given in
// pixels, with the text given, whose lines are line pixels high (0: left
// to the font, as an empty cell's are).
QString defaultCell(const QString &top, const QString &left, const QString &width, const QString &height,
                    const QString &content = QString(), int line = 0)
{
    // Tests compare this text whole, so the order of the styles and each space count. The fixed
    // parts are a new table's values: a 15-twip border is 1px, a 75-twip margin is 5px, and the
    // size of 9.75 points is written as 10pt.
    return "<div style=\"position: absolute; box-sizing: border-box; top:" + top + "px; left:" + left
           + "px; width:" + width + "px; height:" + height
           + "px; border: 1px solid #000000; background-color: #FFFFFF; padding: 5px; font: 10pt Tahoma; "
           + (line > 0 ? "line-height: " + QString::number(line) + "px; " : QString())
           + "color: #000000; text-align: left; \">" + content + "</div>";
}

QString table(int height, const QString &width, const QString &cells)
{
    // A line break follows the opening tag and the last cell, with none between the cells.
    return "<div style=\"position: relative; height:" + QString::number(height) + "px; width:" + width + "px\">"
           + CRLF + cells + CRLF + "</div>";
}

// Merges the cell of its own at (row, col) with the next one across or down.
void merge(TableGrid &grid, TableGrid::Direction direction, int row, int col)
{
    // A failed ASSERT leaves this helper but not the test that called it; the test goes on with
    // the grid as it is and is marked as failed.
    ASSERT_EQ(grid.Merge(direction, row, col), TableGrid::Edit::Ok);
}

// The tests reach the HTML in two ways. build() makes the whole table for the column width set and
// lets rows grow for their texts; CellHTML with outsideBuild gives one cell's block from a
// TableLayout made of the grid alone.
class TableObjects : public ObjectBuildFixture
{
protected:
    // The log is a file and outlasts a test, so each test starts without one.
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }

    TableObject &newTable()
    {
        // A placed table is filled, unlike one made directly, so build() accepts it at once.
        TableObject &object = place<TableObject>("4_01");
        return object;
    }

    // The height of a line of a new table's text, as the page gives it.
    int defaultLine() { return site.RenderHost()->GetLineHeight(QStringLiteral("font: 10pt Tahoma")); }

    // Adds a link of action with data to object's list; its id.
    qint16 addLink(TableObject &object, qint32 action, const QString &data)
    {
        // The editor has to be alive while Add runs, since Add is not given it; its single answer
        // serves this one link.
        ScriptedLinkEditor editor;
        editor.add({true, action, data, {}});
        return object.Links().Add(nullptr, site, 0);
    }
};

// ---- A new table -------------------------------------------------------------

TEST_F(TableObjects, ANewTableHoldsTwoRowsOfThreeEmptyCells)
{
    const TableObject object;
    EXPECT_EQ(object.ObjType(), 4);
    EXPECT_FALSE(object.Filled());
    EXPECT_TRUE(object.ReBuild());
    const TableFrame &frame = object.Grid().Frame();
    // Columns are 1365 twips, or 91 pixels, wide and rows 405 twips, or 27 pixels, high. The lists
    // hold lines, so there is one entry more than there are columns or rows.
    EXPECT_EQ(frame.ColPos, (std::vector<qint16>{0, 1365, 2730, 4095}));
    EXPECT_EQ(frame.RowPos, (std::vector<qint16>{0, 405, 810}));
    EXPECT_EQ(frame.MARGIN, 75);
    EXPECT_EQ(frame.BorderWidth, 15);
    EXPECT_TRUE(frame.BorderVisible);
    EXPECT_EQ(frame.BorderColor, 0u);
    EXPECT_EQ(object.Links().Count(), 0);
    // The border of the last line counts as well: (810 + 15) / 15 = 55.
    EXPECT_EQ(object.Height(), 55);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const TableCell &cell = object.Grid().Cell(row, col);
            EXPECT_EQ(cell, TableCell()) << row << "," << col;
            EXPECT_EQ(cell.Font.name, "Tahoma");
            // Not a whole number of points: the page shows it as 10pt, and a table read back from
            // its record has 10.
            EXPECT_EQ(cell.Font.size, 9.75);
            EXPECT_EQ(cell.BackColor, 0xFFFFFFu);
        }
    }
}

// ---- The page's blocks -------------------------------------------------------

TEST_F(TableObjects, ANewTableGivesItsSixCellsColumnByColumn)
{
    // Exactly the table's width with its last border, (4095 + 15) / 15 = 274, so the third column
    // just fits.
    setColumnWidth(274);
    TableObject &object = newTable();
    ASSERT_TRUE(build(object));
    QString cells;
    // Each block is a border wider and higher than its cell, (1365 + 15) / 15 = 92 by (405 + 15) /
    // 15 = 28, so neighbours share a pixel and their borders fall on one another.
    for (const QString &left : QStringList{"0", "91", "182"})
        cells += defaultCell("0", left, "92", "28") + defaultCell("27", left, "92", "28");
    EXPECT_EQ(object.HTMLCode(), table(55, "274", cells));
    EXPECT_EQ(object.Height_Content(), 55);
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(TableObjects, ColumnsPastTheBoxAreLeftOutAndNamedInTheReport)
{
    struct Case
    {
        qint16 width;
        // Two cells for each column shown, as the table has two rows.
        int cellCount;
        QString tableWidth;
        QString reason; // empty: nothing left out
    };
    const QString tooWide = QStringLiteral(": la tabella è più larga dello spazio disponibile (%1 pixel)");
    // Three columns need 274 pixels with their border, two need 183 and one needs 92. The widths
    // sit on these limits or one pixel short of them, with 200 in between; at 91 not even the
    // first column is shown.
    for (const Case &c : {Case{274, 6, "274", ""}, Case{273, 4, "183", "colonna 3 non visualizzata" + tooWide.arg(273)},
                          Case{200, 4, "183", "colonna 3 non visualizzata" + tooWide.arg(200)},
                          Case{182, 2, "92", "colonne da 2 a 3 non visualizzate" + tooWide.arg(182)},
                          Case{92, 2, "92", "colonne da 2 a 3 non visualizzate" + tooWide.arg(92)},
                          Case{91, 0, "0", "colonne da 1 a 3 non visualizzate" + tooWide.arg(91)}}) {
        setColumnWidth(c.width);
        // A fresh table for each case, so nothing built for the previous width can pass the
        // checks. It is not placed by the fixture, so page, key and Filled are set by hand; page
        // and key give the "home/4_01" of the warning.
        TableObject object;
        object.setPage(&site.PageHome());
        object.setKey("4_01");
        object.setFilled(true);
        ASSERT_TRUE(build(object)) << c.width;
        // The outer block is positioned relative, so this counts the cells alone.
        EXPECT_EQ(object.HTMLCode().count("position: absolute"), c.cellCount) << c.width;
        // The width shrinks to the columns shown, but the height stays at 55 pixels even when none
        // is left.
        EXPECT_TRUE(object.HTMLCode().startsWith("<div style=\"position: relative; height:55px; width:" + c.tableWidth
                                                 + "px\">\r\n"))
            << c.width << " " << object.HTMLCode().toStdString();
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(context->warnings().isEmpty()) << c.width;
        } else {
            EXPECT_EQ(context->warnings(), (QList<BuildContext::Warning>{{BuildContext::WarningKind::TableColumns,
                                                                          "home.html", c.reason, "home/4_01"}}))
                << c.width;
        }
    }
}

TEST_F(TableObjects, ASpanGivesOneBlockInItsOwnColumnsTurn)
{
    setColumnWidth(300);
    TableObject &object = newTable();
    TableGrid &grid = object.Grid();
    // The two merges across leave cells of equal width for the merge down, so columns 2 and 3
    // become one cell over both rows.
    merge(grid, TableGrid::Direction::Across, 0, 1);
    merge(grid, TableGrid::Direction::Across, 1, 1);
    merge(grid, TableGrid::Direction::Down, 0, 1);
    grid.Cell(1, 0).Text = "sotto";
    ASSERT_TRUE(build(object));
    // The merged cell comes after both cells of the first column, and the column it covers adds
    // nothing. Its size is (2730 + 15) / 15 = 183 by 55. Only the cell with a text gets a
    // line-height.
    const QString cells = defaultCell("0", "0", "92", "28") + defaultCell("27", "0", "92", "28", "sotto", defaultLine())
                          + defaultCell("0", "91", "183", "55");
    EXPECT_EQ(object.HTMLCode(), table(55, "274", cells));
}

TEST_F(TableObjects, TheTextIsPlacedInTheFreeHeightOfItsCell)
{
    // Of the 405 free twips, 1 puts half above the text, 202.5 / 15 = 13.5 and so 14 pixels, and 2
    // puts all of it there, 27 pixels. With 0, and with the unknown values 3 and -1, the text
    // stays at the top without a span.
    struct Case
    {
        qint16 alignVertical;
        QString span; // empty: no span
    };
    // Two rows of 405 twips: 810 - 150 - 15 - 240 = 405 twips free.
    for (const Case &c : {Case{0, ""}, Case{1, "14"}, Case{2, "27"}, Case{3, ""}, Case{-1, ""}}) {
        TableObject object;
        merge(object.Grid(), TableGrid::Direction::Down, 0, 0);
        TableCell &cell = object.Grid().Cell(0, 0);
        cell.AlignVertical = c.alignVertical;
        cell.Text = "x";
        // The layout comes from the grid alone, so the text counts as the one line of 240 twips
        // the cell has by default.
        const QString html = object.CellHTML(outsideBuild, 0, 0, TableLayout(object.Grid()));
        const QString opened =
            c.span.isEmpty() ? "x" : "<span style=\"position: relative; top: " + c.span + "px\">x</span>";
        EXPECT_TRUE(html.endsWith("; \">" + opened + "</div>")) << c.alignVertical << " " << html.toStdString();
    }
}

// ---- Rows as the browser lays their texts out ------------------------------

// A new table's text needs more room than its row of 405 twips holds: its
// block leaves its text 405 + 15 - 2 x 75 - 2 x 15 = 240 twips.
TEST_F(TableObjects, ARowGrowsForATextOfMoreLinesThanItHolds)
{
    // Wider than the table's 274 pixels, so no column is left out and the test is about heights
    // alone.
    setColumnWidth(300);
    TableObject &object = newTable();
    object.Grid().Cell(0, 0).Text = "uno\r\ndue\r\ntre";
    object.Grid().Cell(1, 0).Text = "sotto";
    ASSERT_TRUE(build(object));
    const int line = defaultLine();
    // The line's height depends on the fonts installed, so it is measured. With 14 pixels, three
    // lines need 3 x 14 x 15 = 630 twips, the row grows by 390, and the table is (810 + 390 + 15)
    // / 15 = 81 pixels high.
    const int grown = 3 * line * 15 - 240;
    EXPECT_EQ(object.Height_Content(), qRound((810 + grown + 15) / 15.0));
    const QString first = defaultCell("0", "0", "92", QString::number((405 + grown + 15) / 15.0), "uno<br>due<br>tre",
                                      line);
    // The second row moves down by what the first one grew but keeps its own height, as its single
    // line fits.
    const QString below =
        defaultCell(QString::number((405 + grown) / 15.0), "0", "92", "28", "sotto", line);
    // The two blocks have to follow each other directly, as both belong to the first column.
    EXPECT_TRUE(object.HTMLCode().contains(first + below)) << object.HTMLCode().toStdString();
    EXPECT_EQ(object.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810})) << "the table keeps its lines";
}

TEST_F(TableObjects, ATextOverSeveralRowsHasTheRoomOfAllOfThem)
{
    // The first column is one cell over both rows, its text as high as the
    // second column's first row grows for its own, and one line more.
    setColumnWidth(300);
    TableObject &object = newTable();
    merge(object.Grid(), TableGrid::Direction::Down, 0, 0);
    object.Grid().Cell(0, 0).Text = "1\r\n2\r\n3\r\n4\r\n5\r\n6";
    object.Grid().Cell(0, 1).Text = "a\r\nb\r\nc\r\nd";
    ASSERT_TRUE(build(object));
    const int line = defaultLine();
    // The merged cell gains from the first row's growth before its own need is reckoned. With
    // lines of 14 pixels the first row grows by 600 twips, which leaves 1245 for a text of 1260,
    // so 15 more are added. With 13 or less the six lines fit already and the growth is 0.
    const int firstRow = 4 * line * 15 - 240;
    // Both rows give the six lines 810 + firstRow + 15 - 150 - 30 twips.
    const int secondRow = std::max(0, 6 * line * 15 - (645 + firstRow));
    EXPECT_EQ(object.Height_Content(), qRound((810 + firstRow + secondRow + 15) / 15.0));
}

TEST_F(TableObjects, AnAlignedTextIsPlacedByTheHeightTheBrowserGivesIt)
{
    // Two rows of 405 twips give three lines room, but for the grid's one
    // line the text would be placed 27 pixels down, and end below its cell.
    setColumnWidth(300);
    TableObject &object = newTable();
    merge(object.Grid(), TableGrid::Direction::Down, 0, 0);
    TableCell &cell = object.Grid().Cell(0, 0);
    cell.Text = "uno\r\ndue\r\ntre";
    cell.AlignVertical = 2;
    ASSERT_TRUE(build(object));
    const int line = defaultLine();
    // The test needs rows that do not grow. Lines of up to 14 pixels pass, as 3 x 14 x 15 = 630;
    // at 15 pixels the text would need 675 twips and the numbers below would not apply.
    ASSERT_LE(3 * line * 15, 645) << "the rows hold the text";
    EXPECT_EQ(object.Height_Content(), 55);
    // The free height is what the measured lines leave of 645 twips: with lines of 14 pixels that
    // is 15 twips, so the text moves down by 1 pixel.
    const QString placed = "<span style=\"position: relative; top: " + QString::number((645 - 3 * line * 15) / 15.0)
                           + "px\">uno<br>due<br>tre</span>";
    EXPECT_TRUE(object.HTMLCode().contains(placed)) << object.HTMLCode().toStdString();
}

TEST_F(TableObjects, EachCellSaysItsOwnLook)
{
    // Each change is made to a new table, and the whole block of its first cell is compared, so a
    // style that should not have changed is noticed too.
    struct Case
    {
        std::function<void(TableObject &)> change;
        QString expected;
    };
    const std::vector<Case> cases = {
        {[](TableObject &t) { t.Grid().SetBorderVisible(false); },
         "<div style=\"position: absolute; box-sizing: border-box; top:0px; left:0px; width:92px; height:28px; "
         "background-color: #FFFFFF; padding: 5px; font: 10pt Tahoma; color: #000000; text-align: left; \"></div>"},
        {[](TableObject &t) {
             TableCell &cell = t.Grid().Cell(0, 0);
             cell.Font.bold = true;
             cell.Font.italic = true;
             cell.Font.underline = true;
             // A size halfway between two points goes down here: 12.5 is written as 12pt.
             // Underline is set as well, but the block of this empty cell does not show it.
             cell.Font.size = 12.5;
             cell.Font.name = "Verdana";
             cell.ForeColor = RGBColour(0x12, 0x34, 0x56);
             cell.BackColor = RGBColour(0xAB, 0xCD, 0xEF);
             cell.AlignHorizontal = 3;
             t.Grid().SetBorderColor(RGBColour(255, 0, 0));
         },
         "<div style=\"position: absolute; box-sizing: border-box; top:0px; left:0px; width:92px; height:28px; "
         "border: 1px solid #FF0000; background-color: #ABCDEF; padding: 5px; font: italic bold 12pt Verdana; "
         "color: #123456; text-align: justify; \"></div>"},
        {[](TableObject &t) {
             // Values that are no whole pixels: 20 / 15 gives the border of 1.333333px, and the
             // padding is 95 twips, 5 less than the margin, as the border is 5 more than a pixel.
             // The width is 1385 / 15 in a 4-byte float with seven digits, hence the final 4.
             t.Grid().SetBorderWidth(20);
             t.Grid().SetMargin(100);
             // A number that stands for no alignment leaves the value of text-align empty; the
             // block is still made.
             t.Grid().Cell(0, 0).AlignHorizontal = 7;
         },
         "<div style=\"position: absolute; box-sizing: border-box; top:0px; left:0px; width:92.33334px; "
         "height:28.33333px; border: 1.333333px solid #000000; background-color: #FFFFFF; padding: 6.333333px; "
         "font: 10pt Tahoma; color: #000000; text-align: ; \"></div>"},
    };
    for (const Case &c : cases) {
        TableObject object;
        c.change(object);
        EXPECT_EQ(object.CellHTML(outsideBuild, 0, 0, TableLayout(object.Grid())), c.expected);
    }
}

TEST_F(TableObjects, TextsAreEncodedAndTheirLinesBroken)
{
    // The text has to be encoded before its lines are broken, or the br tags would be encoded with
    // it. Besides CR LF, the sequence CR CR LF counts as one break, and the space before it is
    // dropped.
    struct Case
    {
        QString text, shown;
    };
    for (const Case &c : {Case{"a<b & è", "a&lt;b &amp; &egrave;"}, Case{"uno\r\ndue", "uno<br>due"},
                          Case{"parola \r\r\naltra\r\r\nfine", "parola<br>altra<br>fine"},
                          Case{"\"citato\"", "&quot;citato&quot;"}}) {
        TableObject object;
        object.Grid().Cell(0, 0).Text = c.text;
        EXPECT_TRUE(object.CellHTML(outsideBuild, 0, 0, TableLayout(object.Grid())).endsWith("; \">" + c.shown + "</div>")) << c.text.toStdString();
    }
}

TEST_F(TableObjects, ACellsLinkWrapsItsTextAndAnUnknownOneGoesNowhere)
{
    TableObject &object = newTable();
    const qint16 id = addLink(object, Link::Url, "https://esempio.it/|0");
    object.Grid().Cell(0, 0).Text = "vai";
    object.Grid().Cell(0, 0).LinkID = id;
    object.Grid().Cell(1, 0).Text = "perso";
    // 42 is in no list, yet the text still becomes a link, one that leads to "#". A negative
    // number, as in (0, 1) below, means no link at all.
    object.Grid().Cell(1, 0).LinkID = 42;
    object.Grid().Cell(0, 1).Text = "nessuno";
    object.Grid().Cell(0, 1).LinkID = -3;
    // Build_HTML gives the opening tag alone; the cell adds its text and the closing tag.
    const QString anchor = object.Links().GetItem(id)->Build_HTML(outsideBuild, object);
    EXPECT_TRUE(anchor.startsWith("<a class=\"QxLink\" href=\"https://esempio.it/\"")) << anchor.toStdString();
    EXPECT_TRUE(object.CellHTML(outsideBuild, 0, 0, TableLayout(object.Grid())).endsWith("\">" + anchor + "vai</a></div>"));
    EXPECT_TRUE(object.CellHTML(outsideBuild, 1, 0, TableLayout(object.Grid())).endsWith("\"><a href=\"#\">perso</a></div>"));
    EXPECT_TRUE(object.CellHTML(outsideBuild, 0, 1, TableLayout(object.Grid())).endsWith("\">nessuno</div>"));
}

TEST_F(TableObjects, AnUnfilledTableBuildsNothingAndKeepsWhatItHad)
{
    setColumnWidth(300);
    TableObject &object = newTable();
    ASSERT_TRUE(build(object));
    const QString before = object.HTMLCode();
    object.setFilled(false);
    // The new text would show in the HTML if the table were built after all, so the comparison
    // with the earlier HTML has something to catch.
    object.Grid().Cell(0, 0).Text = "nuovo";
    EXPECT_FALSE(build(object));
    EXPECT_EQ(object.HTMLCode(), before);
    EXPECT_EQ(object.Height_Content(), 55);
}

// ---- Copies and the editor's grid -------------------------------------------

TEST_F(TableObjects, ACopyIsDeepAndBuiltAfresh)
{
    setColumnWidth(300);
    TableObject &source = newTable();
    addLink(source, Link::Url, "https://a.it/|0");
    source.Grid().Cell(0, 0).Text = "testo";
    // The id of the link just added, the first in the list.
    source.Grid().Cell(0, 0).LinkID = 1;
    source.Grid().Cell(1, 2).Selected = true;
    ASSERT_TRUE(build(source));

    TableObject copy;
    copy.CopyProperties(source);
    // What was built is not copied: the HTML is empty, the height is 0 and ReBuild is set, so the
    // copy has to be built before it has anything to show. The page is taken over as the same
    // pointer.
    EXPECT_EQ(copy.HTMLCode(), "");
    EXPECT_EQ(copy.Height_Content(), 0);
    EXPECT_TRUE(copy.ReBuild());
    EXPECT_EQ(copy.Page(), source.Page());
    EXPECT_EQ(copy.Grid().Cell(0, 0).Text, "testo");
    EXPECT_FALSE(copy.Grid().Cell(1, 2).Selected) << "the selection belongs to the grid";
    // The copy is changed in a cell and in a link, and the source is then checked for both.
    // Sharing either of them would show up here.
    copy.Grid().Cell(0, 0).Font.bold = true;
    copy.Links().Item(1).setData("https://b.it/|0");
    EXPECT_FALSE(source.Grid().Cell(0, 0).Font.bold);
    EXPECT_EQ(source.Links().Item(1).Data(), "https://a.it/|0");
    // A source that is an HTMLObject but not a table is refused with an exception.
    EXPECT_THROW(copy.CopyProperties(HTMLObject()), AppError);
}

TEST_F(TableObjects, TheGridTakesTheTableAndGivesItBack)
{
    TableObject source;
    TableGrid &grid = source.Grid();
    merge(grid, TableGrid::Direction::Across, 0, 0);
    grid.Cell(0, 0).Text = "unito";
    grid.Cell(0, 0).Font.italic = true;
    grid.Cell(1, 2).LinkID = 2;
    grid.Cell(1, 2).Selected = true;
    grid.SetMargin(90);

    TableGridModel editor;
    // The names are seen from the editor: SetData fills the editor from the table, and GetData
    // below takes the editor's contents into a table.
    source.SetData(editor);
    EXPECT_EQ(editor.Rows(), 2);
    EXPECT_EQ(editor.Cols(), 3);
    EXPECT_EQ(editor.SizeHor(), 2);
    EXPECT_FALSE(editor.GetDataItem(1, 2)->Selected);
    // The row is added in the editor, not in the source, so the target's third row shows that
    // GetData takes the editor's size and not that of a new table.
    ASSERT_EQ(editor.AddRow(), TableGridModel::Edit::Ok);

    TableObject target;
    target.GetData(editor);
    EXPECT_EQ(target.Grid().Rows(), 3);
    EXPECT_EQ(target.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810, 1215}));
    EXPECT_EQ(target.Grid().Frame().MARGIN, 90);
    EXPECT_EQ(target.Grid().Cell(0, 0).Text, "unito");
    EXPECT_TRUE(target.Grid().Cell(0, 0).Font.italic);
    EXPECT_EQ(target.Grid().Cell(0, 1).SizeHor, -1);
    // Set on (1, 2) before the row was added, the link is now found in the last row.
    EXPECT_EQ(target.Grid().Cell(2, 2).LinkID, 2);
    EXPECT_TRUE(target.Grid().IsTiled());
    EXPECT_FALSE(target.Filled()) << "Filled is the editor's to set";
}

TEST_F(TableObjects, OnlyCellsOfTheirOwnFillATableButCoveredCellsKeepTheirLinks)
{
    TableObject object;
    const qint16 id = addLink(object, Link::Url, "https://a.it/|0");
    // Text and link go in before the merge, which covers the cell but leaves its contents alone.
    // The cell that covers it stays empty.
    TableCell &hidden = object.Grid().Cell(0, 1);
    hidden.Text = "nascosto";
    hidden.LinkID = id;
    merge(object.Grid(), TableGrid::Direction::Across, 0, 0);

    TableGridModel editor;
    object.SetData(editor);
    EXPECT_FALSE(editor.Filled()) << "a covered cell's text is not shown";
    EXPECT_TRUE(editor.GetItem(id)) << "a split would show its link again";
    object.GetData(editor);
    EXPECT_EQ(object.Grid().Cell(0, 1).LinkID, id);
    ASSERT_EQ(object.Links().Count(), 1);

    // setSizeHor takes no position and works on the selected cell. Splitting it gives (0, 1) back
    // as a cell of its own, and the text it kept makes the grid filled.
    editor.SelectCell(0, 0);
    ASSERT_EQ(editor.setSizeHor(-1), TableGridModel::Edit::Ok);
    EXPECT_TRUE(editor.Filled());
}

// ---- The record ------------------------------------------------------------

TEST_F(TableObjects, ANewTableComesBackFromItsRecordWithWholePoints)
{
    TableObject written;
    written.setKey("4_03");
    const QByteArray record = recordOf(written);
    TableObject read;
    ByteReader reader(record);
    read.GetFromFile(reader);
    // Reading has to use up the whole record; bytes left over would mean that writer and reader
    // disagree about a field.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.Key(), "4_03");
    EXPECT_EQ(read.Grid().Frame(), written.Grid().Frame());
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(read.Grid().Cell(row, col).Font.name, "Tahoma");
            // 9.75 is written as 10, so a cell read back does not equal a new one and the test
            // compares single fields.
            EXPECT_EQ(read.Grid().Cell(row, col).Font.size, 10.0) << "the record holds whole points";
        }
    }
}

TEST_F(TableObjects, AFullRecordRoundTripsWithItsLinksAndReadsTheSameInThePreviousLayout)
{
    TableObject written;
    written.setFilled(true);
    const qint16 first = addLink(written, Link::Url, "https://a.it/|1");
    // The two links go to different cells, so ids mixed up on reading would be noticed.
    const qint16 second = addLink(written, Link::Email, "chi@dove.it");
    merge(written.Grid(), TableGrid::Direction::Down, 0, 2);
    TableCell &cell = written.Grid().Cell(1, 1);
    cell.Text = "riga\r\naltra";
    cell.LinkID = second;
    cell.AlignVertical = 2;
    cell.ForeColor = 0x123456;
    written.Grid().Cell(0, 0).LinkID = first;
    written.Grid().SetMargin(120);
    written.Grid().SetBorderVisible(false);

    const QByteArray record = recordOf(written);
    TableObject read;
    ByteReader reader(record);
    read.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    // A second writing covers every field of the record, including those the checks below leave
    // out.
    EXPECT_EQ(recordOf(read), record) << "written again byte for byte";
    EXPECT_TRUE(read.Filled());
    ASSERT_EQ(read.Links().Count(), 2);
    EXPECT_EQ(read.Links().GetItem(second)->Data(), "chi@dove.it");
    EXPECT_EQ(read.Grid().Cell(1, 1).Text, "riga\r\naltra");
    // The merge down from (0, 2) covers this cell, and the record keeps its -1 as it keeps the
    // span of the cell above.
    EXPECT_EQ(read.Grid().Cell(1, 2).SizeVer, -1);

    // The table's part of the record ends with the margin's two bytes, then
    // the link list's count.
    ByteWriter table;
    written.Grid().PutInFile(table);
    ByteWriter links;
    written.Links().PutInFile(links);
    EXPECT_TRUE(record.endsWith(table.bytes() + links.bytes()));
    // Numbers are written low byte first: the margin of 120 is 0x78, hence 78 00.
    EXPECT_EQ(table.bytes().right(2), QByteArray::fromHex("7800"));
}

TEST_F(TableObjects, ARecordThatDoesNotHoldTogetherIsRefused)
{
    // Patches into the table's part of a new table's record (2 x 3): the
    // column count, then the column positions, then the row count and rows.
    const TableObject sample;
    const QByteArray record = recordOf(sample);
    ByteWriter tablePart;
    sample.Grid().PutInFile(tablePart);
    ByteWriter linksPart;
    sample.Links().PutInFile(linksPart);
    // Reckoned from the record's end, since the table and the links are its last two parts; what
    // comes before them need not be known.
    const qsizetype tableAt = record.size() - tablePart.bytes().size() - linksPart.bytes().size();
    // Past the column count and the four column lines, two bytes each. The row count and three row
    // lines follow in the same way, then the cells.
    const qsizetype rowCountAt = tableAt + 2 + 4 * 2;
    const qsizetype firstCellAt = rowCountAt + 2 + 3 * 2;
    // The 10 bytes taken off are the table's fields after its cells. The rest divides evenly by
    // six because the cells are all empty and so equally long.
    const qsizetype cellSize = (tablePart.bytes().size() - (firstCellAt - tableAt) - 10) / 6;
    // SizeHor and SizeVer lie 8 and 6 bytes before the end of a cell with
    // no text (its string's length last, 4 bytes of a float).
    struct Case
    {
        const char *what;
        qsizetype at;
        qint16 value;
    };
    // Cells lie row by row, so cell 2 is (0, 2) and cell 3 is (1, 0). The offset is counted back
    // from the cell's end, which is where the next cell starts.
    auto spanAt = [&](int cell, int back) { return firstCellAt + (cell + 1) * cellSize - back; };
    // Column line k lies at tableAt + 2 + 2k. At + 4 is the line at 1365: 3000 puts it beyond the
    // next one at 2730, and 2730 makes a column of no width. At + 8 is the last line.
    for (const Case &c : {Case{"no column", tableAt, 0}, Case{"49 columns", tableAt, 49},
                          Case{"negative columns", tableAt, -1}, Case{"no row", rowCountAt, 0},
                          Case{"97 rows", rowCountAt, 97}, Case{"first edge not 0", tableAt + 2, 15},
                          Case{"edges going back", tableAt + 4, 3000},
                          Case{"edges equal", tableAt + 4, 2730},
                          Case{"past 30000 twips", tableAt + 8, 30001},
                          Case{"a span past the last column", spanAt(2, 8), 2},
                          Case{"a span past the last row", spanAt(3, 6), 2},
                          Case{"spans that overlap", spanAt(0, 8), 2},
                          Case{"a covered cell without a span", spanAt(4, 8), -1},
                          Case{"a span of nothing", spanAt(1, 6), 0}}) {
        QByteArray damaged = record;
        // The low byte goes first, as in the record; -1 becomes FF FF.
        damaged[c.at] = static_cast<char>(c.value & 0xFF);
        damaged[c.at + 1] = static_cast<char>((c.value >> 8) & 0xFF);
        TableObject read;
        // A mark to tell whether a refused record changed anything: the reader may not touch the
        // table until the whole record has proved good.
        read.Grid().Cell(0, 0).Text = "prima";
        ByteReader reader(damaged);
        EXPECT_THROW(read.GetFromFile(reader), AppError) << c.what;
        EXPECT_EQ(read.Grid().Cell(0, 0).Text, "prima") << c.what << ": the table stays as it was";
    }
    // Without this check, a record that is refused even when intact would let every case above
    // pass.
    ByteReader whole(record);
    TableObject read;
    EXPECT_NO_THROW(read.GetFromFile(whole)) << "the untouched record reads";
}

TEST_F(TableObjects, EveryCutOfARecordFailsToReadNeverCrashes)
{
    TableObject written;
    addLink(written, Link::Url, "https://a.it/|0");
    written.Grid().Cell(0, 0).Text = "qualcosa";
    const QByteArray record = recordOf(written);
    // From the empty record to one that lacks just its last byte; the full length is left out
    // because it reads well.
    for (qsizetype cut = 0; cut < record.size(); ++cut) {
        TableObject read;
        const QByteArray cutRecord = record.left(cut);
        ByteReader reader(cutRecord);
        EXPECT_THROW(read.GetFromFile(reader), AppError) << cut;
    }
}

TEST_F(TableObjects, StrangeValuesInACellStillBuild)
{
    setColumnWidth(300);
    TableObject &object = newTable();
    TableCell &cell = object.Grid().Cell(0, 0);
    // The largest values 16 bits can hold. Multiplied they give 1073676289, which fits in 32 bits
    // but not in 16.
    cell.LineCount = 32767;
    cell.LineHeight = 32767;
    cell.AlignVertical = 1;
    cell.AlignHorizontal = -5;
    cell.LinkID = 32767;
    cell.Font.size = -3;
    object.Grid().SetBorderWidth(32767);
    // The lowest 16-bit number, whose negative does not fit in 16 bits.
    object.Grid().SetMargin(-32768);
    ASSERT_TRUE(build(object));
    // The sum 33577 is itself beyond 16 bits, so it has to be formed in a wider type; divided by
    // 15 it gives 2238.47, rounded to 2238.
    EXPECT_EQ(object.Height_Content(), 2238) << "(810 + 32767) / 15";
    // The unknown link id gives a link to "#" even around an empty text.
    EXPECT_TRUE(object.HTMLCode().contains("<a href=\"#\"></a>"));
}

} // namespace
