/*
 * Checks the page grid from its arithmetic up to what it writes into the page. GridGeometry turns
 * rows and columns into rectangles; on these rest the hit tests, the drop target with its growth
 * into free neighbours, and the drops, swaps, moves and deletions of frames. The fixture's changes
 * counter and scripted prompter show whether an action altered the grid and what it asked. Moved
 * and resized frames reach the page's objects through StorePageGrid, so the tests call it before
 * they read an object's new cell or span.
 */
#include "GridFixture.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

// --------------------------------------------------------------- geometry

TEST(GridGeometry, RowHeightsForEveryNumberOfRows)
{
    // Up to four rows share 4400 twips, rounded to whole ones: 4400 / 3 = 1466.67 gives 1467. From
    // the fifth row on the height stays at 1100 and the surface grows instead.
    const int expected[GridGeometry::MaxRows] = {4400, 2200, 1467, 1100, 1100, 1100, 1100, 1100, 1100, 1100,
                                                 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100,
                                                 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100};
    for (int rows = 1; rows <= GridGeometry::MaxRows; ++rows) {
        const GridGeometry geometry(rows, 2);
        EXPECT_EQ(geometry.RowHeight(), expected[rows - 1]) << rows << " rows";
        EXPECT_EQ(geometry.SurfaceHeight(), rows * expected[rows - 1] + 120) << rows << " rows";
        // Four rows fill the view, so 28 rows give 24 scroll steps and four or fewer give none.
        EXPECT_EQ(geometry.ScrollMaximum(), std::max(rows, 4) - 4) << rows << " rows";
    }
}

TEST(GridGeometry, ColumnWidthsForEveryNumberOfColumns)
{
    // The columns share 4770 twips. 4770 / 4 = 1192.5 gives 1192, not 1193, which leaves 2 twips
    // to the right of the fourth column.
    const int expected[GridGeometry::MaxCols] = {4770, 2385, 1590, 1192, 954};
    for (int cols = 1; cols <= GridGeometry::MaxCols; ++cols)
        EXPECT_EQ(GridGeometry(4, cols).ColWidth(), expected[cols - 1]) << cols << " columns";
}

TEST(GridGeometry, FramesAndTheirSpans)
{
    const GridGeometry newPage(2, 2);
    // Cell 3 of a 2 by 2 grid is row 1, column 1. The grid starts at (240, 60) and a frame lies 60
    // inside its cells on each side: x = 240 + 2385 + 60 = 2685, y = 60 + 2200 + 60 = 2320, width
    // 2385 - 120 = 2265, height 2200 - 120 = 2080.
    EXPECT_EQ(newPage.FrameRectOfCell(3, 1, 1), QRect(2685, 2320, 2265, 2080));
    EXPECT_EQ(newPage.HorOf(newPage.FrameRect(0, 0, 2, 1)), 2);
    EXPECT_EQ(newPage.VerOf(newPage.FrameRect(0, 0, 2, 2)), 2);
    // The picture is a centred square of 720: 2685 + (2265 - 720) / 2 = 3457.5. The half is why
    // the result is a QRectF.
    EXPECT_EQ(GridGeometry::IconRect(QRect(2685, 2320, 2265, 2080)), QRectF(3457.5, 3000, 720, 720));

    const GridGeometry threeRows(3, 4);
    EXPECT_EQ(threeRows.SurfaceHeight(), 4521);
    // Four columns end just inside the grid area, and its last twips still
    // belong to the last column.
    const QRect last = threeRows.FrameRect(0, 3, 1, 1);
    EXPECT_EQ(last.x() + last.width() + GridGeometry::FrameInset, 5008);
    // Plain division would give (5009 - 240) / 1192 = 4, a column that does not exist, so the
    // result has to be held at 3.
    EXPECT_EQ(threeRows.ColumnAt(5009), 3);
    // One scroll step is one row: 24 * 1100 = 26400.
    EXPECT_EQ(GridGeometry::ScrollOffset(GridGeometry(28, 2).ScrollMaximum()), 26400);
}

// ------------------------------------------------------------ hit testing

class GridHits : public GridFixture
{
};

TEST_F(GridHits, CellsAndFramesUnderAPoint)
{
    SetUpGrid(2, 2);
    EXPECT_EQ(grid.GetCellAt(239, 100), -1);
    // A cell owns its left and top edges but not its right and bottom ones: 240 + 4770 = 5010 and
    // 60 + 4400 = 4460 are already outside the grid.
    EXPECT_EQ(grid.GetCellAt(240, 60), 0);
    EXPECT_EQ(grid.GetCellAt(5009, 4459), 3);
    EXPECT_EQ(grid.GetCellAt(5010, 100), -1);
    EXPECT_EQ(grid.GetCellAt(300, 4460), -1);

    AddObject(ObjKind::Text, "0_00", 0);
    AddObject(ObjKind::Image, "1_00", 1);
    // A frame's hit area reaches to its cells' edges, both included; on the
    // line the two frames share, the lower index wins.
    EXPECT_EQ(grid.GetFrameAt(240, 60), 0);
    EXPECT_EQ(grid.GetFrameAt(2625, 100), 0);
    EXPECT_EQ(grid.GetFrameAt(2626, 100), 1);
    // Row 0 ends at 60 + 2200 = 2260, so 2261 is one past the lower edge of both frames.
    EXPECT_EQ(grid.GetFrameAt(2626, 2261), -1);
    EXPECT_TRUE(grid.IsCellTaken(0, 1));
    EXPECT_FALSE(grid.IsCellTaken(1, 1));
}

TEST_F(GridHits, DrawingShowsTheFirstObjectOfEachCell)
{
    SetUpGrid(2, 2);
    // Two objects claim cell 2 and a third a cell that a 2 by 2 grid lacks, yet there is one frame
    // for each cell, four in all. The arguments after the cell are the column span, the row span
    // and whether the object is filled.
    AddObject(ObjKind::Text, "0_00", 2, 2, 1, false);
    AddObject(ObjKind::Image, "1_00", 2);
    AddObject(ObjKind::Table, "4_00", 9); // outside the grid
    ASSERT_EQ(grid.Frames().size(), 4u);
    const GridFrame &frame = grid.Frame(2);
    EXPECT_TRUE(frame.shown);
    EXPECT_EQ(frame.tag, "0_00");
    EXPECT_FALSE(frame.filled);
    EXPECT_EQ(frame.picture, ObjKind::Text);
    EXPECT_EQ(frame.rect, Geometry().FrameRect(1, 0, 2, 1));
    // The point lies in cell 3, but the two-column frame that starts in cell 2 covers it; a frame
    // goes by the index of its first cell.
    EXPECT_EQ(grid.GetFrameAt(4000, 3000), 2);
    EXPECT_EQ(grid.SelectedFrame(), -1);
}

// -------------------------------------------------------- the drop target

struct GrowthCase
{
    const char *name;
    qint16 rows;
    int scroll;
    QList<int> taken; // cells holding a 1 by 1 object
    int row, column;  // the cell of the point
    int across, down; // the point's zone: -1, 0 or +1 on each axis
    // The upper left cell of the block, which differs from the cell of the point when the block
    // grows up or left.
    int target;
    // Columns by rows.
    QSize span;
};

class DropTargetGrowth : public GridFixture, public ::testing::WithParamInterface<GrowthCase>
{
};

TEST_P(DropTargetGrowth, GrowsIntoFreeNeighbours)
{
    const GrowthCase &c = GetParam();
    SetUpGrid(c.rows, 3);
    for (int cell : c.taken)
        AddObject(ObjKind::Text, PageGrid::ObjectKey(ObjKind::Text, cell), cell);
    grid.setScrollValue(c.scroll);
    grid.PalettePress(ObjKind::Image);
    const QPointF at = (c.across == 0 && c.down == 0) ? Centre(c.row, c.column) : Near(c.row, c.column, c.across, c.down);
    EXPECT_EQ(grid.GetDropTarget(at.x(), at.y()), c.target);
    EXPECT_TRUE(grid.SelectionFrameShown());
    EXPECT_EQ(TargetSpan(), c.span);
}

// With three columns a cell is row * 3 + column, so (1, 1) is cell 4, with 5 to its right, 7 below
// and 8 diagonally. A corner point takes all three when they are free and only 7 when 8 is taken;
// with 7 and 8 both taken it stays 1 by 1, though 5 is free. It grows sideways alone where there
// is no row to grow into. The first visible row counts as such an edge: scrolled by 3, row 3 does
// not reach into hidden row 2, while row 4 reaches up to row 3 and targets cell 10.
INSTANTIATE_TEST_SUITE_P(
    PageGrid, DropTargetGrowth,
    ::testing::Values(
        GrowthCase{"Centre", 4, 0, {}, 1, 1, 0, 0, 4, {1, 1}},
        GrowthCase{"RightSixth", 4, 0, {}, 1, 1, 1, 0, 4, {2, 1}},
        GrowthCase{"LeftSixth", 4, 0, {}, 1, 1, -1, 0, 3, {2, 1}},
        GrowthCase{"RightSixthNextToATakenCell", 4, 0, {5}, 1, 1, 1, 0, 4, {1, 1}},
        GrowthCase{"LowerRightCornerAllFree", 4, 0, {}, 1, 1, 1, 1, 4, {2, 2}},
        GrowthCase{"LowerRightCornerDiagonalTaken", 4, 0, {8}, 1, 1, 1, 1, 4, {1, 2}},
        GrowthCase{"LowerRightCornerBelowAndDiagonalTaken", 4, 0, {7, 8}, 1, 1, 1, 1, 4, {1, 1}},
        GrowthCase{"UpperLeftCorner", 4, 0, {}, 2, 2, -1, -1, 4, {2, 2}},
        GrowthCase{"UpperRightOfTheFirstRow", 4, 0, {}, 0, 1, 1, -1, 1, {2, 1}},
        GrowthCase{"UpperRightOfTheFirstVisibleRowScrolled", 10, 3, {}, 3, 1, 1, -1, 10, {2, 1}},
        GrowthCase{"UpperRightOfTheSecondVisibleRowScrolled", 10, 3, {}, 4, 1, 1, -1, 10, {2, 2}},
        GrowthCase{"LowerRightOfTheLastRow", 4, 0, {}, 3, 1, 1, 1, 10, {2, 1}},
        GrowthCase{"LowerRightOfTheLastRowScrolled", 10, 6, {}, 9, 2, 1, 1, 29, {1, 1}}),
    [](const ::testing::TestParamInfo<GrowthCase> &info) { return std::string(info.param.name); });

TEST_F(GridHits, DropTargetOnAnObjectIsTheObject)
{
    SetUpGrid(4, 3);
    AddObject(ObjKind::Table, "4_00", 4, 2, 2);
    grid.PalettePress(ObjKind::Image);
    // The table covers cells 4, 5, 7 and 8. A point in cell 8 therefore targets frame 4, and the
    // selection frame surrounds the whole table.
    const QPointF lowerRight = Centre(2, 2);
    EXPECT_EQ(grid.GetDropTarget(lowerRight.x(), lowerRight.y()), 4);
    EXPECT_EQ(grid.SelectionFrame(), grid.Frame(4).rect);

    // 100 is left of the grid's edge at 240, and the selection frame of the call before must go
    // away.
    EXPECT_EQ(grid.GetDropTarget(100, 100), -1);
    EXPECT_FALSE(grid.SelectionFrameShown());
}

// ---------------------------------------------------------------- placing

class Placing : public GridFixture
{
protected:
    // Twelve cells, numbered row * 3 + column.
    void SetUp() override { SetUpGrid(4, 3); }
};

TEST_F(Placing, KeysCountUpAndComeBackFree)
{
    DropKind(ObjKind::Text, Centre(0, 0));
    DropKind(ObjKind::Text, Centre(0, 1));
    DropKind(ObjKind::Text, Centre(0, 2));
    // No StorePageGrid runs in this test, so the keys in use have to be read off the frames. The
    // next test covers a key that only the page knows.
    EXPECT_EQ(grid.Frame(0).tag, "0_00");
    EXPECT_EQ(grid.Frame(1).tag, "0_01");
    EXPECT_EQ(grid.Frame(2).tag, "0_02");
    EXPECT_EQ(changes, 3);

    // The question comes up during the drag, so its answer has to be queued beforehand.
    prompter.script({Prompter::Answer::Ok});
    DragFrame(1, QPointF(100, 100)); // out of the grid: deleted
    EXPECT_FALSE(grid.Frame(1).shown);
    DropKind(ObjKind::Text, Centre(1, 0));
    EXPECT_EQ(grid.Frame(3).tag, "0_01") << "a fresh cell takes the freed number";
    // 0_00, 0_01 and 0_02 are all in frames again, which leaves 0_03 as the lowest free key.
    DropKind(ObjKind::Text, Centre(0, 1));
    EXPECT_EQ(grid.Frame(1).tag, "0_03") << "the frame's own earlier key counts as taken";
}

TEST_F(Placing, AKeyOfAnObjectWithoutAFrameIsNotGivenAgain)
{
    AddObject(ObjKind::Text, "0_00", 40); // outside the grid: no frame shows it
    DropKind(ObjKind::Text, Centre(0, 0));
    EXPECT_EQ(grid.Frame(0).tag, "0_01");
    grid.StorePageGrid();
    EXPECT_EQ(Object("0_00").Index(), 40) << "the hidden object keeps its content and place";
    EXPECT_EQ(Object("0_01").Index(), 0);
}

TEST_F(Placing, OneSlideShowAPage)
{
    DropKind(ObjKind::SlideShow, Centre(0, 0));
    DropKind(ObjKind::SlideShow, Centre(1, 1));
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGrid::SecondSlideShowText)});
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Information);
    EXPECT_FALSE(grid.Frame(4).shown);
    EXPECT_EQ(grid.SelectedFrame(), -1) << "a refused drop on a free cell selects nothing";
    EXPECT_FALSE(grid.SelectionFrameShown());

    // Not even in place of the one there.
    DropKind(ObjKind::SlideShow, Centre(0, 0));
    EXPECT_EQ(grid.Frame(0).tag, "6_00");
    // One message for each refused drop; no further question about replacing the object is put.
    EXPECT_EQ(prompter.shown().size(), 2);
}

TEST_F(Placing, ASlideShowWithoutAFrameCountsToo)
{
    // Cell 40 is beyond the twelve of this grid, so the check has to go through the page's objects
    // and not just the frames.
    AddObject(ObjKind::SlideShow, "6_00", 40);
    DropKind(ObjKind::SlideShow, Centre(0, 0));
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGrid::SecondSlideShowText)});
    EXPECT_FALSE(grid.Frame(0).shown);
}

TEST_F(Placing, AFilledObjectIsReplacedOnlyAfterAsking)
{
    AddObject(ObjKind::Table, "4_00", 4, 2, 2);
    prompter.script({Prompter::Answer::Cancel});
    DropKind(ObjKind::Image, Centre(1, 1));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageGrid::OverwriteObjectText));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    EXPECT_TRUE(page.Objects().ItemExist("4_00"));
    EXPECT_EQ(changes, 0);

    prompter.script({Prompter::Answer::Ok});
    DropKind(ObjKind::Image, Centre(1, 1));
    // The replaced object leaves the page at once, without a StorePageGrid call.
    EXPECT_FALSE(page.Objects().ItemExist("4_00"));
    EXPECT_EQ(grid.Frame(4).tag, "1_00");
    EXPECT_FALSE(grid.Frame(4).filled);
    EXPECT_EQ(Geometry().HorOf(grid.Frame(4).rect), 2) << "the new object takes the replaced one's span";
    EXPECT_EQ(Geometry().VerOf(grid.Frame(4).rect), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(Placing, AnEmptyObjectIsReplacedWithoutAsking)
{
    AddObject(ObjKind::Image, "1_00", 0, 1, 1, false);
    DropKind(ObjKind::Image, Centre(0, 0));
    EXPECT_TRUE(prompter.shown().isEmpty());
    // The new key is chosen while 1_00 still counts as taken, hence 1_01, although 1_00 is gone
    // afterwards.
    EXPECT_EQ(grid.Frame(0).tag, "1_01");
    EXPECT_FALSE(page.Objects().ItemExist("1_00"));
}

// --------------------------------------------------------------- releases

class Releasing : public GridFixture
{
protected:
    void SetUp() override { SetUpGrid(4, 3); }
};

TEST_F(Releasing, DraggedOutOfTheGridAfterAsking)
{
    AddObject(ObjKind::Text, "0_00", 0);
    // First Cancel, then Ok on the same frame: a cancelled deletion must leave the frame, its
    // object and the counter as they were.
    prompter.script({Prompter::Answer::Cancel});
    DragFrame(0, QPointF(-1, -1));
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGrid::DeleteObjectText)});
    EXPECT_TRUE(grid.Frame(0).shown);
    EXPECT_TRUE(page.Objects().ItemExist("0_00"));
    EXPECT_EQ(changes, 0);

    prompter.script({Prompter::Answer::Ok});
    DragFrame(0, QPointF(-1, -1));
    EXPECT_FALSE(grid.Frame(0).shown);
    EXPECT_FALSE(page.Objects().ItemExist("0_00"));
    EXPECT_EQ(grid.SelectedFrame(), -1);
    EXPECT_EQ(changes, 1);
}

TEST_F(Releasing, OntoAnotherObjectSwapsThem)
{
    AddObject(ObjKind::Table, "4_00", 0, 2, 2);
    AddObject(ObjKind::Image, "1_00", 2, 1, 1, false);
    DragFrame(0, Centre(0, 2));
    // Tag, picture and filled state change places, but each frame keeps its block: the image now
    // spans 2 by 2 at cell 0 and the table 1 by 1 at cell 2.
    EXPECT_EQ(grid.Frame(0).tag, "1_00");
    EXPECT_FALSE(grid.Frame(0).filled);
    EXPECT_EQ(grid.Frame(0).picture, ObjKind::Image);
    EXPECT_EQ(grid.Frame(2).tag, "4_00");
    EXPECT_TRUE(grid.Frame(2).filled);
    EXPECT_EQ(grid.SelectedFrame(), 2);
    EXPECT_EQ(changes, 1);

    grid.StorePageGrid();
    EXPECT_EQ(Object("4_00").Index(), 2);
    EXPECT_EQ(Object("4_00").Hor(), 1);
    // The table went from two columns to one; a different column span is what calls for a new
    // build.
    EXPECT_TRUE(Object("4_00").ReBuild()) << "its column span changed";
    EXPECT_EQ(Object("1_00").Index(), 0);
    EXPECT_EQ(Object("1_00").Hor(), 2);
    EXPECT_EQ(Object("1_00").Ver(), 2);
}

TEST_F(Releasing, MovedObjectTakesTheDropBlock)
{
    AddObject(ObjKind::Table, "4_00", 0, 2, 2);
    // A few pixels away, into the middle of its own first cell.
    DragFrame(0, Centre(0, 0));
    // A drop in the middle of a cell covers that cell alone, also when it is the object's own, so
    // the table shrinks from 2 by 2. Landing on itself counts as a move, with no question asked.
    EXPECT_EQ(Geometry().HorOf(grid.Frame(0).rect), 1);
    EXPECT_EQ(Geometry().VerOf(grid.Frame(0).rect), 1);
    EXPECT_EQ(grid.Frame(0).tag, "4_00");

    // The lower right zone of cell 7, with 8, 10 and 11 free, gives a 2 by 2 block again, and the
    // object now belongs to frame 7.
    DragFrame(0, Near(2, 1, 1, 1));
    EXPECT_FALSE(grid.Frame(0).shown);
    EXPECT_EQ(grid.Frame(7).tag, "4_00");
    EXPECT_TRUE(grid.Frame(7).filled);
    EXPECT_EQ(grid.Frame(7).rect, Geometry().FrameRect(2, 1, 2, 2));
    EXPECT_EQ(grid.SelectedFrame(), 7);
    EXPECT_EQ(changes, 2);
}

TEST_F(Releasing, ClicksSelectButChangeNothing)
{
    AddObject(ObjKind::Text, "0_00", 0);
    // On the frame but beside its picture: a click, no move.
    Click(QPointF(grid.Frame(0).rect.x() + 10, grid.Frame(0).rect.y() + 10));
    EXPECT_EQ(grid.SelectedFrame(), 0);
    EXPECT_FALSE(grid.DraggingFrame());
    // Pressed on the picture and released in place: nothing moves.
    DragFrame(0, GridGeometry::IconRect(grid.Frame(0).rect).center());
    // The release comes at the very point of the press, so the frame keeps its block and the
    // counter below stays at 0.
    EXPECT_EQ(grid.Frame(0).rect, Geometry().FrameRect(0, 0, 1, 1));
    Click(Centre(2, 2));
    EXPECT_EQ(grid.SelectedFrame(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(Releasing, TheRightButtonKeepsWhereToPaste)
{
    AddObject(ObjKind::Table, "4_00", 0, 2, 2);
    Click(Centre(1, 1), Qt::RightButton);
    // The click falls in cell 4, but the table's frame covers it, so the paste cell is that
    // frame's index.
    EXPECT_EQ(grid.PasteCell(), 0);
    EXPECT_EQ(grid.SelectedFrame(), 0);
    // Called directly to see what it returns. Cell 1 * 3 + 2 = 5 is free: the menu is still
    // offered, and a paste would go there.
    const PageGrid::Release onFree = grid.GridRelease(Centre(1, 2).x(), Centre(1, 2).y(), Qt::RightButton);
    EXPECT_TRUE(onFree.showObjectMenu);
    EXPECT_FALSE(onFree.frameUnderPointer);
    EXPECT_EQ(grid.PasteCell(), 5);
    (void)grid.GridRelease(-1, -1, Qt::RightButton);
    // A release outside the grid clears the paste cell instead of keeping the earlier 5.
    EXPECT_EQ(grid.PasteCell(), -1);
}

// ---------------------------------------------------------------- storing

TEST_F(Placing, StoringCreatesTheDroppedObjectsAndRebuildsOnlyWiderOnes)
{
    AddObject(ObjKind::Text, "0_00", 0);
    AddObject(ObjKind::Image, "1_00", 2);
    // The lower right zone of cell 6, with 7, 9 and 10 free, makes the new object 2 by 2.
    DropKind(ObjKind::HTML, Near(2, 0, 1, 1));
    // Column span first, then row span: the text now covers cells 0 and 3.
    grid.ResizeFrame(0, 1, 2); // taller only
    grid.setScrollValue(0);
    grid.StorePageGrid();

    ASSERT_TRUE(page.Objects().ItemExist("7_00"));
    const PageObject &dropped = Object("7_00");
    EXPECT_EQ(dropped.Index(), 6);
    EXPECT_EQ(dropped.Hor(), 2);
    EXPECT_EQ(dropped.Ver(), 2);
    EXPECT_EQ(dropped.Page(), &page);
    EXPECT_FALSE(dropped.Filled());
    EXPECT_EQ(Object("0_00").Ver(), 2);
    EXPECT_FALSE(Object("0_00").ReBuild()) << "a new row span alone needs no new build";

    // The right zone of cell 4, with 5 free, gives two columns by one row. The image was one
    // column wide, so this move must mark it for a new build.
    DragFrame(2, Near(1, 1, 1, 0));
    grid.StorePageGrid();
    EXPECT_EQ(Object("1_00").Index(), 4);
    EXPECT_TRUE(Object("1_00").ReBuild());
}

TEST_F(Placing, StoringKeepsTheScrollPositionInThePage)
{
    // The four rows from SetUp leave nothing to scroll. Ten rows allow 0 to 6, so 5 is kept as it
    // is and 99 is cut to 6.
    SetUpGrid(10, 3);
    grid.setScrollValue(5);
    grid.StorePageGrid();
    EXPECT_EQ(page.ScrollValue(), 5);
    grid.setScrollValue(99);
    EXPECT_EQ(grid.ScrollValue(), 6);
}

} // namespace
