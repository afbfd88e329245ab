/*
 * Drives a TableGridModel by mouse, key, clipboard and property calls, then checks the grid, the
 * undo state and what reached the fake view and the prompter. Tables are drawn as strings in which
 * a repeated letter is one cell spanning those places. Most expected positions rest on one sum:
 * margins and border take 2 x 75 + 15 = 165 twips of a cell, so a row of 405 holds one line of 240
 * and a column of 1365 leaves 1200 for text. The fake wraps at 100 twips a character, here 12 to a
 * line.
 */
#include "ScriptedPrompter.h"
#include "TableFixtures.h"
#include "TableGridModel.h"

#include <functional>
#include <gtest/gtest.h>

// The grid's editing rules on a fake view: properties of cells and of the
// table, clipboard and undo, the editor and the keys, selecting by dragging
// and resizing lines.  Tables drawn as in TableFixtures.h have columns 1365
// and rows 405 twips apart, MARGIN 75 and BorderWidth 15.

namespace {

using Edit = TableGrid::Edit;
using Position = TableGrid::Position;
using Pointer = TableGridView::Pointer;
using EditKey = TableGridModel::EditKey;
using KeyUse = TableGridModel::KeyUse;


// A point inside cell (row, col) of a drawn table.
QPoint Inside(int row, int col)
{
    // The offsets of 600 and 200 fit the drawn spacing. A test that loads other line positions
    // must check that the point still lies in the cell it means, or give coordinates of its own.
    return {col * PictureColWidth + 600, row * PictureRowHeight + 200};
}

// GoogleTest builds a new fixture for each test, so the grid, the undo state and the recorded view
// events start afresh. Within one test they add up, which is why some tests clear the records
// between two steps.
class GridEditingTest : public testing::Test
{
protected:
    // Clears the records after loading, so that the draws and toolbar events a test counts come
    // from its own actions.
    void load(const TableGrid &grid, const std::optional<TableFrame> &frame = std::nullopt)
    {
        Load(model, grid, frame);
        view.draws = 0;
        view.drawnCells.clear();
        view.toolBarEvents.clear();
    }
    void press(QPoint at)
    {
        // The move comes first, as with a real mouse, which reaches a point before its button goes
        // down.
        model.MouseMove(at.x(), at.y());
        model.MouseDown(at.x(), at.y());
    }
    void move(QPoint at) { model.MouseMove(at.x(), at.y()); }
    void click(QPoint at)
    {
        press(at);
        model.MouseUp();
    }
    // A drag from one point to another with the button down.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        move(to);
        model.MouseUp();
    }
    // What the user typed into the open editor, shown in lines.
    void type(const QString &text, qint16 lineCount)
    {
        // The line count is the caller's and is not worked out from the text, so the two have to
        // agree. FitRowToText then lets the model react as it would to typing. Tests that set
        // view.editorText directly leave this call out: the model first meets such a text when it
        // takes it over from the editor.
        view.editorText = text;
        view.editorLineCount = lineCount;
        model.FitRowToText();
    }
    Position current() const { return {model.CurRow(), model.CurCol()}; }
    // Walks row by row, so the lists it is compared with must be in row order, then column order,
    // whichever way the mouse was dragged.
    std::vector<Position> selected() const
    {
        std::vector<Position> cells;
        for (int r = 0; r < model.Rows(); ++r) {
            for (int c = 0; c < model.Cols(); ++c) {
                if (model.Grid().Cell(r, c).Selected)
                    cells.push_back({r, c});
            }
        }
        return cells;
    }
    // Replaces the line positions alone; margin, border width and the rest come from the given
    // grid. Each list needs one entry more than there are columns or rows, since it begins with
    // the line at 0.
    TableFrame frameWith(const TableGrid &grid, std::vector<qint16> colPos, std::vector<qint16> rowPos)
    {
        TableFrame frame = grid.Frame();
        frame.ColPos = std::move(colPos);
        frame.RowPos = std::move(rowPos);
        return frame;
    }

    // The order of these four matters. The model is built on the view and the scope on the
    // prompter, and members are destroyed in reverse, so each one goes before the object it was
    // given.
    FakeTableGridView view;
    TableGridModel model{view};
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
};

} // namespace

// GoogleTest finds this overload through the argument's namespace and uses it to print a Position
// in a failed comparison, in place of a dump of its bytes. It has to be declared ahead of the
// tests that compare positions.
void PrintTo(const Position &position, std::ostream *out);

// Table-wide properties -----------------------------------------------------

struct MarginCase
{
    const char *name;
    qint16 borderWidth;
    qint16 value;
    // The margin expected after the value has been held within its limits; the positions below
    // follow from this one and not from the value passed in.
    qint16 margin;
    std::vector<qint16> colPos;
    std::vector<qint16> rowPos;
};

class MarginSetter : public GridEditingTest, public testing::WithParamInterface<MarginCase> {};

// A new table has three columns of 1365 and two rows of 405. Going from a margin of 75 to 90 adds
// 2 x 15 = 30 to each, giving 1395 and 435. A value of 10 is held at 15, which takes 2 x 60 = 120
// off each and leaves 1245 and 285.
TEST_P(MarginSetter, HoldsTheMarginAndGrowsEveryLineByTwiceTheChange)
{
    const MarginCase &c = GetParam();
    TableGrid grid = TableGrid::NewTable();
    TableFrame frame = grid.Frame();
    // Written straight into the frame, so the lines stay at 1365 and 405 apart and the expected
    // positions show the margin's change alone.
    frame.BorderWidth = c.borderWidth;
    load(grid, frame);

    ASSERT_EQ(model.setMARGIN(c.value), Edit::Ok);

    EXPECT_EQ(model.MARGIN(), c.margin);
    EXPECT_EQ(model.Grid().Frame().ColPos, c.colPos);
    EXPECT_EQ(model.Grid().Frame().RowPos, c.rowPos);
    EXPECT_TRUE(model.UndoAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Values, MarginSetter,
    testing::Values(MarginCase{"Wider", 15, 90, 90, {0, 1395, 2790, 4185}, {0, 435, 870}},
                    MarginCase{"BelowTheLeast", 15, 10, 15, {0, 1245, 2490, 3735}, {0, 285, 570}},
                    MarginCase{"AboveTheMost", 15, 300, 225, {0, 1665, 3330, 4995}, {0, 705, 1410}},
                    MarginCase{"HeldByTheBorder", 60, 30, 60, {0, 1335, 2670, 4005}, {0, 375, 750}}),
    [](const testing::TestParamInfo<MarginCase> &info) { return info.param.name; });

struct BorderCase
{
    const char *name;
    qint16 margin;
    qint16 value;
    bool visible;
    qint16 width;
};

class BorderSetter : public GridEditingTest, public testing::WithParamInterface<BorderCase> {};

// Each of the three columns grows by twice the change in width. With 90 held at 75 the change is
// 60, so the last line moves from 4095 to 4095 + 3 x 120 = 4455. Where the width ends up at 15 the
// line stays at 4095.
TEST_P(BorderSetter, HoldsTheWidthWithinTheMarginAndItsLimits)
{
    const BorderCase &c = GetParam();
    TableGrid grid = TableGrid::NewTable();
    TableFrame frame = grid.Frame();
    frame.MARGIN = c.margin;
    load(grid, frame);

    ASSERT_EQ(model.setBorderWidth(c.value), Edit::Ok);

    EXPECT_EQ(model.BorderVisible(), c.visible);
    EXPECT_EQ(model.BorderWidth(), c.width);
    EXPECT_EQ(model.Grid().Frame().ColPos.back(), 4095 + 3 * 2 * (c.width - 15));
}

// A value of 0 does not store a width of 0: the border turns invisible and the width reads 15. The
// two cases with a margin of 15 show where the margin takes over, as 30 is kept and 45 falls back
// to 15.
INSTANTIATE_TEST_SUITE_P(Values, BorderSetter,
                         testing::Values(BorderCase{"ZeroDrawsHairlines", 75, 0, false, 15},
                                         BorderCase{"PastTheMarginTakesTheMargin", 15, 45, true, 15},
                                         BorderCase{"JustBeyondTheMargin", 15, 30, true, 30},
                                         BorderCase{"AboveTheThickest", 75, 90, true, 75}),
                         [](const testing::TestParamInfo<BorderCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, UndoAfterHidingTheLinesBringsThemBack)
{
    TableGrid grid = TableGrid::NewTable();
    TableFrame frame = grid.Frame();
    frame.BorderWidth = 45;
    load(grid, frame);

    ASSERT_EQ(model.setBorderWidth(0), Edit::Ok);
    ASSERT_FALSE(model.BorderVisible());
    model.Undo();

    // Comparing whole frames covers the width of 45 and the line positions together, not just the
    // visible flag.
    EXPECT_EQ(model.Grid().Frame(), frame);
}

TEST_F(GridEditingTest, MarginOrBorderThatWouldPassTheLargestExtentIsRefused)
{
    const TableGrid grid = GridFromPicture({"ab"});
    // The last line at 29800 leaves little room. A margin of 225 adds 300 twips to both columns
    // and would end at 30400; a border of 75 adds 120 to both and would end at 30040.
    const TableFrame frame = frameWith(grid, {0, 14000, 29800}, {0, 405});
    for (const auto &change : {std::function<Edit()>([&] { return model.setMARGIN(225); }),
                               std::function<Edit()>([&] { return model.setBorderWidth(75); })}) {
        // Both changes run in one fixture, so the table and the list of messages are reset before
        // each; otherwise the count of one message would fail on the second round.
        load(grid, frame);
        prompter.clear();
        click(Inside(0, 0));
        view.editorText = QStringLiteral("typed");

        EXPECT_EQ(change(), Edit::TooLarge);

        EXPECT_EQ(model.Grid().Frame(), frame);
        EXPECT_FALSE(model.UndoAvailable());
        EXPECT_TRUE(view.editorVisible) << "the editor stays open";
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    }
}

TEST_F(GridEditingTest, BorderColourRedrawsWithTheEditorLeftOpen)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 1));
    // Set without telling the model, so the last check of this test shows that the setter itself
    // fetched the text from the editor.
    view.editorText = QStringLiteral("typed");

    model.setBorderColor(0x00FF0000);

    EXPECT_EQ(model.BorderColor(), 0x00FF0000u);
    EXPECT_TRUE(view.editorVisible);
    EXPECT_EQ(view.draws, 1);
    model.Undo();
    EXPECT_EQ(model.BorderColor(), 0u);
    // The typed text must already be in the grid that Undo brings back. Undoing a colour takes
    // back the colour and nothing the user wrote.
    EXPECT_EQ(model.Grid().Cell(0, 1).Text, "typed");
}

TEST_F(GridEditingTest, TableWidthAddsTheBorder)
{
    load(TableGrid::NewTable());
    // Three columns end at 4095, and the border of 15 is added once: 4110.
    EXPECT_EQ(model.TableWidth(), 4110);
}

// Cell properties -------------------------------------------------------------

TEST_F(GridEditingTest, SelectionSetterChangesTheMarkedCellsAndTheCurrentOne)
{
    load(GridFromPicture({"aab", "cde"}));
    drag(Inside(0, 0), Inside(1, 1));
    // The merged cell is listed once, at its top-left place (0, 0). The place (0, 1) belongs to it
    // and has no entry of its own.
    ASSERT_EQ(selected(), (std::vector<Position>{{0, 0}, {1, 0}, {1, 1}}));
    view.drawnCells.clear();

    model.setBackColor(0x000000FF);

    for (const Position at : {Position{0, 0}, Position{1, 0}, Position{1, 1}})
        EXPECT_EQ(model.Grid().Cell(at.row, at.col).BackColor, 0x000000FFu);
    EXPECT_EQ(model.Grid().Cell(0, 2).BackColor, TableCell::DefaultBackColor);
    EXPECT_EQ(model.Grid().Cell(1, 2).BackColor, TableCell::DefaultBackColor);
    // One draw for each changed cell. The list was cleared after the drag so that cells drawn
    // while marking are not counted.
    EXPECT_EQ(view.drawnCells.size(), 3u);

    click(Inside(1, 2));
    model.setAlignHorizontal(2);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(model.Grid().Cell(1, c).AlignHorizontal, c == 2 ? 2 : 0) << "a click clears the marks";
}

TEST_F(GridEditingTest, LinkGoesToTheCurrentCellAloneAndUnderlinesIt)
{
    load(GridFromPicture({"ab"}));
    drag(Inside(0, 0), Inside(0, 1));

    // Both cells are marked here, yet the link goes to the one where the drag began. A link of 0
    // means none and takes the underline away again.
    model.setLinkID(3);
    EXPECT_EQ(model.Grid().Cell(0, 0).LinkID, 3);
    EXPECT_TRUE(model.Grid().Cell(0, 0).Font.underline);
    EXPECT_EQ(model.Grid().Cell(0, 1).LinkID, 0);

    model.setLinkID(0);
    EXPECT_FALSE(model.Grid().Cell(0, 0).Font.underline);
}

TEST_F(GridEditingTest, LargerFontGrowsTheFirstRowOfTheCellByWhatItsSpanMisses)
{
    TableGrid grid = GridFromPicture({"ab", "ac"});
    grid.Cell(0, 0).Text = QStringLiteral("one\r\ntwo");
    grid.Cell(0, 0).LineCount = 2;
    // Written straight into the cell, so no link setter has run; the underline checked below has
    // to come from setFont.
    grid.Cell(0, 0).LinkID = 4;
    load(grid);
    ::Font large = model.Font();
    large.size = 20; // 400 twips a line
    large.bold = true;

    // The missing 800 - 645 = 155 twips go to row 0, whose lower line moves from 405 to 560. Row 1
    // keeps its height and its line moves along, from 810 to 965. Typing, by contrast, grows the
    // last row of a span.
    ASSERT_EQ(model.setFont(large), Edit::Ok);

    // Two rows give 810 - 165 = 645 twips of room; two lines need 800.
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 560, 965}));
    const TableCell &cell = model.Grid().Cell(0, 0);
    EXPECT_EQ(cell.LineHeight, 400);
    EXPECT_TRUE(cell.Font.bold);
    EXPECT_TRUE(cell.Font.underline) << "a cell with a link keeps showing it";
    EXPECT_FALSE(model.Grid().Cell(0, 1).Font.bold);
}

// Clipboard and undo ----------------------------------------------------------

struct LayoutCase
{
    const char *name;
    QStringList firstRow; // texts of row 0 of a 3 x 3 table
    // Where the drag from cell (0, 0) ends; without a value the cell is clicked and nothing is
    // marked.
    std::optional<Position> dragTo;
    QString expected;
};

class ClipboardLayout : public GridEditingTest, public testing::WithParamInterface<LayoutCase> {};

// The layout is one line for each row of the table, with three blanks after each copied cell. Rows
// with no copied cell still add their line end, so two cells of the first row give a text followed
// by three line ends.
TEST_P(ClipboardLayout, CopiesTheMarkedCellsAndTheCurrentOne)
{
    const LayoutCase &c = GetParam();
    TableGrid grid = GridFromPicture({"abc", "def", "ghi"});
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col)
            grid.Cell(row, col).Text = row == 0 ? c.firstRow[col] : QString();
    }
    load(grid);
    if (c.dragTo)
        drag(Inside(0, 0), Inside(c.dragTo->row, c.dragTo->col));
    else
        click(Inside(0, 0));
    // The click leaves the editor open, and while it is open the clipboard commands work on its
    // selection. Closing it makes Copy take the cells.
    view.HideEditor();

    model.Copy();

    EXPECT_EQ(view.clipboard, c.expected);
    EXPECT_EQ(model.Grid().Cell(0, 0).Text, c.firstRow[0]) << "copying changes nothing";
}

// In the case of blanks alone the line ends are left out as well: an empty cell and a cell of one
// blank give 3 + 1 + 3 = 7 blanks and nothing more. An empty cell next to a filled one still
// counts for its three blanks, as in the second row of the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardLayout,
    testing::Values(LayoutCase{"TwoCellsOfThreeRows", {"ab", "c", "x"}, Position{0, 1}, "ab   c   \r\n\r\n\r\n"},
                    LayoutCase{"WrappedLinesJoinTypedOnesStay",
                               {"abc\r\r\ndef\r\nghi", "", ""},
                               std::nullopt,
                               "abcdef\r\nghi   \r\n\r\n\r\n"},
                    LayoutCase{"BlanksOnly", {"", " ", ""}, Position{0, 1}, "       "},
                    LayoutCase{"ABlockOverRows", {"a", "b", "c"}, Position{1, 1}, "a   b   \r\n      \r\n\r\n"}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, CutEmptiesTheMarkedCellsAndUndoBringsThemBack)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    grid.Cell(0, 0).Text = QStringLiteral("long\r\ntext");
    grid.Cell(0, 0).LineCount = 2;
    TableFrame frame = frameWith(grid, Edges(2, 1365), {0, 645, 1050});
    load(grid, frame);
    // The end point is given by hand because row 1 begins at 645 here: Inside(1, 0) has y = 605
    // and would still lie in row 0.
    drag(Inside(0, 0), {600, 800});

    model.Cut();

    EXPECT_EQ(view.clipboard, "long\r\ntext   \r\nc   \r\n");
    // A dot stands for a cell without text. The places themselves stay, since cutting empties
    // cells and does not remove them.
    EXPECT_EQ(Picture(model.Grid()), QStringList({".b", ".d"}));
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810})) << "row 0 held the two lines";

    model.Undo();
    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "long\r\ntext");
    EXPECT_EQ(model.Grid().Cell(1, 0).Text, "c");
}

// With the editor open, Cut works on the text selected there and leaves the cell alone. Undo then
// has to use the snapshot and close the editor, without calling the editor's own undo, which the
// count of 0 at the end checks.
TEST_F(GridEditingTest, CutInTheEditorTakesItsSelectionAndKeepsTheSnapshot)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 0));
    view.editorText = QStringLiteral("abcd");

    model.Cut();
    EXPECT_EQ(view.clipboard, "") << "nothing selected: an empty text";
    EXPECT_EQ(view.editorText, "abcd");

    view.selectedText = QStringLiteral("bc");
    model.Cut();
    EXPECT_EQ(view.clipboard, "bc");
    EXPECT_EQ(view.editorText, "ad");
    EXPECT_TRUE(model.UndoAvailable());

    model.Undo();
    EXPECT_FALSE(view.editorVisible);
    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "abcd") << "the text before the cut";
    EXPECT_EQ(view.editorUndos, 0);
}

TEST_F(GridEditingTest, PasteGoesIntoTheOpenEditorWithItsLineBreaks)
{
    load(GridFromPicture({"ab"}));
    // Holds a bare line feed, a pair and a bare carriage return, each of which must arrive as one
    // pair. The blanks at the end must survive.
    view.clipboard = QStringLiteral("x\ny\r\nz\rw   ");

    model.Paste();
    EXPECT_TRUE(view.inserted.isEmpty()) << "no editor, nothing happens";

    click(Inside(0, 0));
    model.Paste();
    EXPECT_EQ(view.inserted, QStringList({"x\r\ny\r\nz\r\nw   "}));
    EXPECT_FALSE(model.UndoAvailable()) << "pasting takes no snapshot";
}

TEST_F(GridEditingTest, UndoAfterTypingIsTheEditorsOwn)
{
    load(GridFromPicture({"ab"}));
    // Leaves a snapshot behind. The typing after it makes that snapshot stale, so Undo must go to
    // the editor and the added row must stay.
    ASSERT_EQ(model.AddRow(), Edit::Ok);
    click(Inside(0, 0));
    type(QStringLiteral("x"), 1);

    model.Undo();

    EXPECT_EQ(view.editorUndos, 1);
    EXPECT_EQ(model.Rows(), 2) << "the snapshot is no longer used";
}

// Undo goes back one step and is then used up. The second call must not bring the row back, nor
// fall through to the editor's own undo.
TEST_F(GridEditingTest, SecondUndoAfterAnAddedRowDoesNothing)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 0));
    ASSERT_EQ(model.AddRow(), Edit::Ok);

    model.Undo();
    model.Undo();

    EXPECT_EQ(model.Rows(), 1);
    EXPECT_EQ(view.editorUndos, 0);
}

// The colour is set after the typing, so the snapshot taken for it has to hold the typed text
// already.
TEST_F(GridEditingTest, UndoAfterAPropertyChangeKeepsTheTypedText)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 1));
    type(QStringLiteral("typed"), 1);

    model.setBackColor(0x0000FF00);
    model.Undo();

    EXPECT_EQ(model.Grid().Cell(0, 1).Text, "typed");
    EXPECT_EQ(model.Grid().Cell(0, 1).BackColor, TableCell::DefaultBackColor);
}

TEST_F(GridEditingTest, UndoOfAnAddedRowBringsTheCurrentCellIntoTheTable)
{
    load(GridFromPicture({"ab", "cd"}));
    click(Inside(1, 1));
    ASSERT_EQ(model.AddRow(), Edit::Ok);
    // Puts the current cell into the row that Undo removes. The row is then brought back to 1, the
    // last one left, and the column stays.
    click(Inside(2, 1));
    ASSERT_EQ(current(), (Position{2, 1}));

    model.Undo();

    EXPECT_EQ(current(), (Position{1, 1}));
    EXPECT_EQ(view.toolBarEvents.back(), (Position{1, 1})) << "the host's toolbars follow";
}

// The editor and the keys -------------------------------------------------------

struct PlacementCase
{
    const char *name;
    qint16 alignVertical;
    int top;
};

class EditorPlacement : public GridEditingTest, public testing::WithParamInterface<PlacementCase> {};

// The editor covers the text and not the whole cell: 15 + 75 = 90 from the left, 1200 wide and 2 x
// 240 = 480 high. The caret point is measured from the editor's corner, so x is 500 - 90 = 410.
// With the text at the bottom the press lies above the editor and y is 400 - 445 = -45.
TEST_P(EditorPlacement, OpensOverTheTextWithTheCaretAtThePress)
{
    TableGrid grid = GridFromPicture({"ab"});
    TableCell &cell = grid.Cell(0, 0);
    // Holds a soft break, which the editor must not be given, since it wraps the text itself.
    cell.Text = QStringLiteral("abcdefghijklm\r\r\nno");
    cell.LineCount = 2;
    cell.AlignVertical = GetParam().alignVertical;
    cell.AlignHorizontal = 2;
    cell.BackColor = 0x00123456;
    load(grid, frameWith(grid, Edges(2, 1365), {0, 1000}));

    click({500, 400});

    ASSERT_TRUE(view.editorVisible);
    EXPECT_EQ(view.opened.text, "abcdefghijklmno");
    EXPECT_EQ(view.opened.rect, QRect(90, GetParam().top, 1200, 480));
    EXPECT_EQ(view.opened.caretAt, QPoint(410, 400 - GetParam().top));
    EXPECT_EQ(view.opened.alignment, 2);
    EXPECT_EQ(model.EditorIndex(), 2);
    EXPECT_EQ(view.opened.backColor, 0x00123456u);
    EXPECT_EQ(view.toolBarEvents, (std::vector<Position>{{0, 0}}));
}

// Top is 15 + 75 = 90 and bottom is 1000 - 75 - 480 = 445. An alignment outside 0 to 2 is treated
// as top.
INSTANTIATE_TEST_SUITE_P(Alignments, EditorPlacement,
                         testing::Values(PlacementCase{"Top", 0, 90},
                                         // 15 + (1000 - 480 - 15) / 2, the half going to the even 252
                                         PlacementCase{"Middle", 1, 267}, PlacementCase{"Bottom", 2, 445},
                                         PlacementCase{"UnknownReadsAsTop", 7, 90}),
                         [](const testing::TestParamInfo<PlacementCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, PressThatScrollsDoesNotGoOnSelecting)
{
    load(GridFromPicture({"ab", "cd"}));
    press(Inside(0, 0));
    EXPECT_TRUE(model.DragSelecting());
    model.MouseUp();

    // Makes the fake report that it scrolled to show the pressed cell. The table has then moved
    // under the pointer, so further moves would mark cells the user did not drag over.
    view.scrollsToShow = true;
    press(Inside(1, 1));
    EXPECT_FALSE(model.DragSelecting());
    move(Inside(0, 0));
    EXPECT_TRUE(selected().empty());
}

TEST_F(GridEditingTest, PressOutsideEveryCellReopensTheCurrentOne)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 1));
    click({5000, 5000});
    EXPECT_EQ(current(), (Position{0, 1}));
    EXPECT_TRUE(view.editorVisible);
}

// Cell a spans two rows, and the room it lacks goes to the lower one: the line at 810 moves to
// 1125 and the one at 1530 is 405 below it. The editor's height follows the text, 4 x 240 = 960.
TEST_F(GridEditingTest, TypingALineIntoAFullCellGrowsItsLastRowByOneLine)
{
    load(GridFromPicture({"ab", "ac", "de"})); // rows 405 apart: one line of 240 fits
    click(Inside(0, 0));
    view.draws = 0;

    type(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"), 4);

    // The span of two rows holds 645 twips: a fourth line of 240 needs 315 more.
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 1125, 1530}));
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, 4);
    EXPECT_EQ(view.opened.rect.height(), 960);
    EXPECT_EQ(view.draws, 1);

    type(QStringLiteral("one"), 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810, 1215}))
        << "the row comes down to what cell c needs";
    EXPECT_EQ(view.opened.rect.height(), 240);
}

TEST_F(GridEditingTest, ARowComesDownWithItsTextToWhatItsTallestCellNeeds)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    grid.Cell(0, 1).Text = QStringLiteral("b\r\nb");
    grid.Cell(0, 1).LineCount = 2;
    // Row 0 holds the two lines of b; row 1 is higher than its texts need.
    load(grid, frameWith(grid, Edges(2, 1365), {0, 645, 1400}));
    // Three lines need 165 + 720 = 885. Row 1 keeps its 1400 - 645 = 755 twips throughout and just
    // moves along with the line above it.
    click(Inside(0, 0));
    type(QStringLiteral("a\r\na\r\na"), 3);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 885, 1640}));
    type(QStringLiteral("a"), 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 645, 1400})) << "b still needs two lines";
    click(Inside(0, 1));
    type(QStringLiteral("b"), 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 1160}));

    // A row made higher than its text needs keeps its height.
    click(Inside(1, 0));
    // Two lines need 645, less than the 755 of this row, so it does not grow. It must not shrink
    // on the way back either, as its extra height did not come from the text.
    type(QStringLiteral("c\r\nc"), 2);
    type(QStringLiteral("c"), 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 1160}));
}

TEST_F(GridEditingTest, TypingThatWouldPassTheLargestExtentIsRefused)
{
    const TableGrid grid = GridFromPicture({"a", "b"});
    const TableFrame frame = frameWith(grid, {0, 1365}, {0, 405, 29900});
    load(grid, frame);
    click(Inside(0, 0));
    // Gives the test a snapshot to lose. Accepted typing makes the snapshot unusable, so finding
    // it still there shows that the refused text left no trace.
    model.SaveUndo();

    // The second line needs 240 twips more, which would move the last line from 29900 to 30140.
    type(QStringLiteral("one\r\ntwo"), 2);

    EXPECT_EQ(view.refusals, 1);
    EXPECT_EQ(model.Grid().Frame(), frame);
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, 1);
    EXPECT_TRUE(model.UndoAvailable()) << "a refused change is no change";
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);

    type(QStringLiteral("one two"), 1);
    EXPECT_EQ(view.refusals, 1) << "within the limit typing goes on";
}

TEST_F(GridEditingTest, CharactersTheProjectFileCannotHoldAreRefused)
{
    load(GridFromPicture({"a"}));
    click(Inside(0, 0));
    // The euro sign is the telling one: it lies outside Latin-1, so a plain test for codes below
    // 256 would refuse it. The refusal further down comes without a message.
    type(QStringLiteral("caf\u00e9 \u20ac"), 1);
    EXPECT_EQ(view.refusals, 0);
    type(QStringLiteral("\u4e2d"), 1);
    EXPECT_EQ(view.refusals, 1);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

struct KeyCase
{
    const char *name;
    QStringList picture;
    Position start;
    TableGridView::Caret caret;
    EditKey key;
    // Used means that the model has dealt with the key, even if the cell stays the same; PassedOn
    // leaves it to the editor, which moves its own caret.
    KeyUse use;
    Position current;
    int rows;
};

class EditKeys : public GridEditingTest, public testing::WithParamInterface<KeyCase> {};

// An arrow stays with the editor as long as the caret can go on inside the text. Left needs the
// caret at the start, Right at the end, Up on the first line and Down on the last. Tab leaves the
// cell from anywhere.
TEST_P(EditKeys, MoveWhereTheCaretCannotGoOn)
{
    const KeyCase &c = GetParam();
    load(GridFromPicture(c.picture));
    click(Inside(c.start.row, c.start.col));
    view.editorLineCount = 2; // for Down: the caret's line 1 is the last one
    view.caret = c.caret;

    EXPECT_EQ(model.HandleEditKey(c.key), c.use);

    EXPECT_EQ(current(), c.current);
    EXPECT_EQ(model.Rows(), c.rows);
    EXPECT_TRUE(view.editorVisible);
}

namespace {

// The flags say whether the caret stands at the start and at the end of the text; the number is
// its line, counted from 0.
constexpr TableGridView::Caret AtStart{true, false, 0};
constexpr TableGridView::Caret AtEnd{false, true, 0};
constexpr TableGridView::Caret Inner{false, false, 0};
constexpr TableGridView::Caret OnSecondLine{false, false, 1};

} // namespace

// The edges differ by key. Right in the last cell is used without moving, while Up in the first
// row and Down in the last go to the editor. Tab in the last cell adds a row, but not when the
// current cell is a span that covers the last place. Moving into a span makes its top-left place
// current.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeys,
    testing::Values(
        KeyCase{"RightInsideTheText", {"abc", "def"}, {0, 0}, Inner, EditKey::Right, KeyUse::PassedOn, {0, 0}, 2},
        KeyCase{"RightAtTheEndOfARow", {"abc", "def"}, {0, 2}, AtEnd, EditKey::Right, KeyUse::Used, {1, 0}, 2},
        KeyCase{"RightAtTheEndOfTheLastCell", {"abc", "def"}, {1, 2}, AtEnd, EditKey::Right, KeyUse::Used, {1, 2}, 2},
        KeyCase{"LeftAtTheStartOfTheFirstCell", {"abc", "def"}, {0, 0}, AtStart, EditKey::Left, KeyUse::Used, {0, 0},
                2},
        KeyCase{"LeftAtTheStartOfARow", {"abc", "def"}, {1, 0}, AtStart, EditKey::Left, KeyUse::Used, {0, 2}, 2},
        KeyCase{"LeftIntoAMergedCell", {"aab", "ccd"}, {0, 2}, AtStart, EditKey::Left, KeyUse::Used, {0, 0}, 2},
        KeyCase{"LeftInsideTheText", {"abc", "def"}, {1, 1}, Inner, EditKey::Left, KeyUse::PassedOn, {1, 1}, 2},
        KeyCase{"UpInTheFirstRow", {"abc", "def"}, {0, 1}, AtStart, EditKey::Up, KeyUse::PassedOn, {0, 1}, 2},
        KeyCase{"UpFromTheFirstLine", {"abc", "def"}, {1, 1}, Inner, EditKey::Up, KeyUse::Used, {0, 1}, 2},
        KeyCase{"DownFromTheLastRow", {"abc", "def"}, {1, 1}, Inner, EditKey::Down, KeyUse::PassedOn, {1, 1}, 2},
        KeyCase{"DownFromTheLastLine", {"abc", "def"}, {0, 0}, OnSecondLine, EditKey::Down, KeyUse::Used, {1, 0}, 2},
        KeyCase{"DownFromAnEarlierLine", {"abc", "def"}, {0, 0}, Inner, EditKey::Down, KeyUse::PassedOn, {0, 0}, 2},
        KeyCase{"DownBelowASpanOfThreeRows", {"ab", "ac", "ad", "ef"}, {0, 0}, OnSecondLine, EditKey::Down,
                KeyUse::Used, {3, 0}, 4},
        KeyCase{"TabToTheNextCell", {"abc", "def"}, {0, 1}, Inner, EditKey::Tab, KeyUse::Used, {0, 2}, 2},
        KeyCase{"TabInTheLastCellAddsARow", {"abc", "def"}, {1, 2}, Inner, EditKey::Tab, KeyUse::Used, {2, 0}, 3},
        KeyCase{"TabInASpanReachingTheLastCell", {"abb", "abb"}, {0, 1}, Inner, EditKey::Tab, KeyUse::Used, {0, 1},
                2}),
    [](const testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

// The same moves on the grid with no cell open: the cell they lead to
// becomes current and stays closed, the host is told.
struct GridKeyCase
{
    const char *name;
    QStringList picture;
    Position start;
    EditKey key;
    Position current;
    int rows;
};

class GridKeys : public GridEditingTest, public testing::WithParamInterface<GridKeyCase> {};

TEST_P(GridKeys, MoveTheCurrentCellWithoutOpeningIt)
{
    const GridKeyCase &c = GetParam();
    load(GridFromPicture(c.picture));
    click(Inside(c.start.row, c.start.col));
    model.CancelEdit();
    view.toolBarEvents.clear();

    // With no open editor to pass a key to, the model uses each of these keys, including an arrow
    // at the edge that moves nothing.
    EXPECT_EQ(model.HandleGridKey(c.key), KeyUse::Used);

    EXPECT_EQ(current(), c.current);
    EXPECT_EQ(model.Rows(), c.rows);
    EXPECT_FALSE(view.editorVisible);
    // When the cell stays the same there may be no toolbar event, and back() on an empty vector is
    // undefined.
    if (c.current != c.start) {
        EXPECT_EQ(view.toolBarEvents.back(), c.current);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridKeys,
    testing::Values(GridKeyCase{"RightPastAMergedCell", {"aab", "ccd"}, {0, 0}, EditKey::Right, {0, 2}, 2},
                    GridKeyCase{"LeftIntoAMergedCell", {"aab", "ccd"}, {0, 2}, EditKey::Left, {0, 0}, 2},
                    GridKeyCase{"DownBelowASpanOfThreeRows", {"ab", "ac", "ad", "ef"}, {0, 0}, EditKey::Down, {3, 0},
                                4},
                    GridKeyCase{"UpInTheFirstRow", {"abc", "def"}, {0, 1}, EditKey::Up, {0, 1}, 2},
                    GridKeyCase{"DownFromTheLastRow", {"abc", "def"}, {1, 1}, EditKey::Down, {1, 1}, 2},
                    GridKeyCase{"RightInTheLastCell", {"abc", "def"}, {1, 2}, EditKey::Right, {1, 2}, 2},
                    GridKeyCase{"TabInTheLastCellAddsARow", {"abc", "def"}, {1, 2}, EditKey::Tab, {2, 0}, 3}),
    [](const testing::TestParamInfo<GridKeyCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, MovingOnCommitsTheTypedText)
{
    load(GridFromPicture({"ab"}));
    click(Inside(0, 0));
    type(QStringLiteral("typed"), 1);
    // Set after the typing: Right leaves the cell just because the caret is at the end.
    view.caret = AtEnd;

    ASSERT_EQ(model.HandleEditKey(EditKey::Right), KeyUse::Used);

    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "typed");
    EXPECT_EQ(view.opened.text, "b");
}

// Selecting by dragging -----------------------------------------------------------

TEST_F(GridEditingTest, DragMarksTheRectangleAndShrinksBackToTheCurrentCell)
{
    load(GridFromPicture({"abc", "def", "ghi"}));
    press(Inside(0, 0));
    move(Inside(2, 1));

    EXPECT_EQ(selected(), (std::vector<Position>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    EXPECT_FALSE(view.editorVisible);
    EXPECT_TRUE(model.MultiSelected());
    EXPECT_EQ(current(), (Position{0, 0}));

    // Returning to the first cell shrinks the marks to that cell and does not clear them; the drag
    // is still on. Leaving the table has the same result, and releasing the button there keeps it.
    move(Inside(0, 0));
    EXPECT_EQ(selected(), (std::vector<Position>{{0, 0}}));
    move(Inside(2, 2));
    move({9000, 9000});
    EXPECT_EQ(selected(), (std::vector<Position>{{0, 0}})) << "outside the table";
    model.MouseUp();
    EXPECT_EQ(selected(), (std::vector<Position>{{0, 0}}));
}

TEST_F(GridEditingTest, DragMarksOnlyCellsOfTheirOwn)
{
    load(GridFromPicture({"aab", "ccd"}));
    press(Inside(1, 2));
    // The rectangle covers columns 1 and 2. A span counts by its top-left place, so a and c, which
    // begin in column 0, stay unmarked until the pointer gets there.
    move(Inside(0, 1));
    EXPECT_EQ(selected(), (std::vector<Position>{{0, 2}, {1, 2}})) << "a and c begin outside the rectangle";
    move(Inside(0, 0));
    EXPECT_EQ(selected(), (std::vector<Position>{{0, 0}, {0, 2}, {1, 0}, {1, 2}}));
}

TEST_F(GridEditingTest, DragToTheCellUpAndLeftMarksIt)
{
    load(GridFromPicture({"ab", "cd"}));
    press(Inside(1, 1));
    move(Inside(0, 0));
    EXPECT_EQ(selected().size(), 4u);
}

TEST_F(GridEditingTest, DragInsideTheCurrentSpanKeepsTheEditor)
{
    load(GridFromPicture({"aab"}));
    press(Inside(0, 0));
    // The second point is another place of the same span, so the pointer has not left the current
    // cell and the drag has not begun to select.
    move(Inside(0, 1));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(view.editorVisible);
}

TEST_F(GridEditingTest, DragFromTheOpenEditorSelectsToo)
{
    load(GridFromPicture({"ab"}));
    view.scrollsToShow = true; // the press does not capture
    click(Inside(0, 0));
    model.EditorMouseDown();
    // The point is given in the table's coordinates, not the editor's, so the same Inside values
    // serve for both ways of dragging.
    model.EditorMouseMove(Inside(0, 1).x(), Inside(0, 1).y());
    model.EditorMouseUp();
    EXPECT_EQ(selected().size(), 2u);
}

struct MarkedMergeCase
{
    const char *name;
    QStringList table;
    Position from;
    Position to;
    // Chooses the direction: setSizeVer joins down the columns, setSizeHor across the rows.
    bool down;
    Edit edit;
    QStringList merged;
};

class MergeOfMarkedCells : public GridEditingTest, public testing::WithParamInterface<MarkedMergeCase> {};

TEST_P(MergeOfMarkedCells, JoinsTheMarkedCellsThatFollowOneAnother)
{
    const MarkedMergeCase &c = GetParam();
    load(GridFromPicture(c.table));
    drag(Inside(c.from.row, c.from.col), Inside(c.to.row, c.to.col));

    // With several cells marked, the call joins the marked cells of each row or column. Three
    // marked cells end up as a span of three although the value passed is 1.
    const Edit edit = c.down ? model.setSizeVer(1) : model.setSizeHor(1);

    EXPECT_EQ(edit, c.edit);
    EXPECT_EQ(Picture(model.Grid()), c.merged);
    EXPECT_TRUE(model.Grid().IsTiled());
    // Matters when the drag ran from right to left: it starts in column 3, and after the merge
    // that place is covered by the span beginning in column 1.
    const Position spanning = model.Grid().SpanningCell(current().row, current().col);
    EXPECT_EQ(current(), spanning) << "the current cell is the top-left cell of its span";
    // A message is shown when the spans differ; a selection with nothing to join returns Invalid
    // without one.
    EXPECT_EQ(prompter.shown().size(), c.edit == Edit::SpansDiffer ? 1u : 0u);
}

// A block is joined row by row or column by column, not into one large cell. Cells joined across
// must have the same height: a two rows high and b one row high are refused, and the table stays
// as it was.
INSTANTIATE_TEST_SUITE_P(
    Selections, MergeOfMarkedCells,
    testing::Values(
        MarkedMergeCase{"ThreeAcross", {"abcd", "efgh"}, {0, 0}, {0, 2}, false, Edit::Ok, {"aaad", "efgh"}},
        MarkedMergeCase{"DraggedRightToLeft", {"abcd", "efgh"}, {0, 3}, {0, 1}, false, Edit::Ok, {"abbb", "efgh"}},
        MarkedMergeCase{"BlockAcrossRowByRow", {"abc", "def", "ghi"}, {0, 0}, {1, 1}, false, Edit::Ok,
                        {"aac", "ddf", "ghi"}},
        MarkedMergeCase{"BlockDownColumnByColumn", {"abc", "def", "ghi"}, {0, 1}, {2, 2}, true, Edit::Ok,
                        {"abc", "dbc", "gbc"}},
        MarkedMergeCase{"MergedCellsOfTheSameHeight", {"aabc", "aabd"}, {0, 0}, {1, 2}, false, Edit::Ok,
                        {"aaac", "aaad"}},
        MarkedMergeCase{"CellsOfAnotherHeight", {"abc", "adc"}, {0, 0}, {1, 1}, false, Edit::SpansDiffer,
                        {"abc", "adc"}},
        MarkedMergeCase{"NothingFollowsAcross", {"ab", "cd"}, {0, 0}, {1, 0}, false, Edit::Invalid, {"ab", "cd"}}),
    [](const testing::TestParamInfo<MarkedMergeCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, AHeaderThatFitsOnOneLineOnceMergedBringsItsRowDown)
{
    TableGrid grid = GridFromPicture({"abc", "def"});
    // Twelve characters a line in 1200 twips of text: two lines.
    grid.Cell(0, 0).Text = QStringLiteral("Intestazione\r\r\ncomune");
    grid.Cell(0, 0).LineCount = 2;
    load(grid, frameWith(grid, Edges(3, 1365), {0, 645, 1050}));
    // The merged cell has 2730 - 165 = 2565 twips for text, 25 characters a line, so the 18
    // characters fit on one. The soft break goes and the row needs 405 instead of 645. The text of
    // b is not added.
    drag(Inside(0, 0), Inside(0, 1));

    ASSERT_EQ(model.setSizeHor(1), Edit::Ok);

    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "Intestazionecomune");
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, 1);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810}));
    model.Undo();
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 645, 1050}));
}

// Pointer and resizing --------------------------------------------------------

struct PointerCase
{
    const char *name;
    QPoint at;
    Pointer pointer;
};

class PointerChoice : public GridEditingTest, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerChoice, FollowsTheLinesAndTheLinks)
{
    TableGrid grid = GridFromPicture({"aab", "cde"});
    grid.Cell(1, 2).LinkID = 1;
    load(grid);
    // Starts from a point outside, where the pointer is Default, so that another pointer
    // afterwards is the work of the second call.
    model.UpdatePointer(9000, 9000);

    model.UpdatePointer(GetParam().at.x(), GetParam().at.y());

    EXPECT_EQ(model.CurrentPointer(), GetParam().pointer);
    EXPECT_EQ(view.pointer, GetParam().pointer);
}

// A line can be dragged where it is the right or bottom edge of a cell. The table's top and left
// lines are not, nor is a column line inside a merged cell. At the bottom right corner, where two
// lines meet, the row line wins.
INSTANTIATE_TEST_SUITE_P(Points, PointerChoice,
                         testing::Values(PointerCase{"BottomLine", {600, 405}, Pointer::SizeRow},
                                         PointerCase{"RightLine", {2730, 200}, Pointer::SizeColumn},
                                         PointerCase{"LineInsideAMergedCell", {1365, 200}, Pointer::IBeam},
                                         PointerCase{"RightLineBelowTheMergedCell", {1365, 600}, Pointer::SizeColumn},
                                         PointerCase{"TableBottomRightCorner", {4095, 810}, Pointer::SizeRow},
                                         PointerCase{"TopLine", {600, 0}, Pointer::IBeam},
                                         PointerCase{"LeftLine", {0, 200}, Pointer::IBeam},
                                         PointerCase{"CellWithALink", {3000, 600}, Pointer::Link},
                                         PointerCase{"Outside", {4200, 200}, Pointer::Default}),
                         [](const testing::TestParamInfo<PointerCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, ColumnKeepsThreeHundredTwipsOfText)
{
    load(GridFromPicture({"ab"}));
    press({1365, 200});
    ASSERT_TRUE(model.Sizing());
    move({1000, 200});
    // Entry 1 holds the vertical guide and entry 0 the horizontal one, here and in the tests
    // below.
    EXPECT_EQ(model.Guides()[1], (TableGridModel::GuideLine{true, QLine(1000, 0, 1000, 405)}));

    // Would leave a column of 100 twips. The change is held at -900, which gives the least width
    // of 465, and the next column keeps its 1365 and ends at 1830.
    move({100, 200});
    EXPECT_EQ(model.SizeDelta(), 465 - 1365);
    EXPECT_EQ(model.Guides()[1].line.x1(), 1000) << "the guide stays where it was";
    model.MouseUp();

    // 300 + 2 x 75 + 15
    EXPECT_EQ(model.Grid().Frame().ColPos, (std::vector<qint16>{0, 465, 1830}));
    EXPECT_FALSE(model.Guides()[1].visible);
    EXPECT_TRUE(model.UndoAvailable());
}

TEST_F(GridEditingTest, RowKeepsTheHeightItsTextNeeds)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    grid.Cell(0, 0).LineCount = 2;
    load(grid, frameWith(grid, Edges(2, 1365), {0, 900, 1305}));
    press({600, 900});
    // Asks for a row of 100 twips; the text stops it at 645, and the row below keeps its 405.
    move({600, 100});
    model.MouseUp();

    // 2 x 240 + 2 x 75 + 15
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 645, 1050}));
}

TEST_F(GridEditingTest, RowUnderASpanKeepsTheSpansText)
{
    TableGrid grid = GridFromPicture({"ab", "ac"});
    grid.Cell(0, 0).LineCount = 3; // 720 twips: the span's two rows give 645
    load(grid, frameWith(grid, Edges(2, 1365), {0, 405, 1200}));
    press({2000, 1200});
    // Would leave row 1 with 95 twips. Cell c alone would allow 405, but the span needs 720 + 165
    // = 885 over both rows, so the line stops at 885 and not at 810.
    move({2000, 500});
    model.MouseUp();

    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 885}));
}

TEST_F(GridEditingTest, ResizePastTheLargestExtentIsRefusedWhicheverLineIsDragged)
{
    const TableGrid grid = GridFromPicture({"ab"});
    const TableFrame frame = frameWith(grid, {0, 1365, 29000}, {0, 405});
    load(grid, frame);
    press({600, 405});
    // Moves the row line by 1200 twips. The rows would end at no more than 1605, yet the drag is
    // refused: the same 1200 on top of the columns' 29000 would be 30200.
    move({600, 1605});
    EXPECT_TRUE(model.Guides()[0].visible);
    model.MouseUp();

    EXPECT_EQ(model.Grid().Frame(), frame);
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_FALSE(model.Guides()[0].visible || model.Guides()[1].visible);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);
}

TEST_F(GridEditingTest, GuidesReachBeyondTheTable)
{
    load(GridFromPicture({"a", "b"}));
    press({600, 810});
    move({600, 1000});
    // Dragging the bottom line outwards shows two guides: the new line itself, and a piece that
    // carries the right edge on from the old bottom at 810 to the new one at 1000.
    EXPECT_EQ(model.Guides()[0], (TableGridModel::GuideLine{true, QLine(0, 1000, 1365, 1000)}));
    EXPECT_EQ(model.Guides()[1], (TableGridModel::GuideLine{true, QLine(1365, 810, 1365, 1000)}));
    model.MouseUp();

    press({1365, 200});
    move({2000, 200});
    // The row drag above was carried out, so the table is now 1000 high and the guides of the
    // column drag are measured against that.
    EXPECT_EQ(model.Guides()[1], (TableGridModel::GuideLine{true, QLine(2000, 0, 2000, 1000)}));
    EXPECT_EQ(model.Guides()[0], (TableGridModel::GuideLine{true, QLine(1365, 1000, 2000, 1000)}));
    move({1000, 200});
    // Going inwards there is nothing to carry on beyond the table, so the second guide is hidden
    // again.
    EXPECT_FALSE(model.Guides()[0].visible);
}

struct RewrapCase
{
    const char *name;
    qint16 colWidth;
    int delta;
    std::vector<qint16> rowPos;
    qint16 lineCount;
};

class ColumnRewrap : public GridEditingTest, public testing::WithParamInterface<RewrapCase> {};

TEST_P(ColumnRewrap, WrapsTheColumnsTextsAfreshAndFitsTheRow)
{
    const RewrapCase &c = GetParam();
    TableGrid grid = GridFromPicture({"ab", "cd"}, c.colWidth);
    grid.Cell(0, 0).Text = QString(20, QLatin1Char('x'));
    // Asks the fake to wrap the text, so that the stored line count agrees with what the model
    // will get from the same view.
    grid.Cell(0, 0).LineCount = view.WrapText(grid.Cell(0, 0).Text, {}, grid.TextWidth(0, 0)).lineCount;
    // Makes row 0 exactly as high as its text needs: 645 for two lines at a width of 1365, 405 for
    // one line at 2265. The row can then follow the text in both directions.
    const int rowHeight = 165 + 240 * grid.Cell(0, 0).LineCount;
    load(grid, frameWith(grid, Edges(2, c.colWidth), {0, static_cast<qint16>(rowHeight),
                                                     static_cast<qint16>(rowHeight + 405)}));
    press({c.colWidth, 200});
    move({c.colWidth + c.delta, 200});
    model.MouseUp();

    EXPECT_EQ(model.Grid().Frame().RowPos, c.rowPos);
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, c.lineCount);
}

INSTANTIATE_TEST_SUITE_P(Widths, ColumnRewrap,
                         testing::Values(
                             // 12 characters a line become 21: the row comes down to one line.
                             RewrapCase{"WiderBringsTheRowDown", 1365, 900, {0, 405, 810}, 1},
                             // 21 characters a line become 12.
                             RewrapCase{"NarrowerGrows", 2265, -900, {0, 645, 1050}, 2}),
                         [](const testing::TestParamInfo<RewrapCase> &info) { return info.param.name; });

TEST_F(GridEditingTest, RewrapThatWouldPassTheLargestExtentIsRefused)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    grid.Cell(0, 0).Text = QStringLiteral("twelve chars");
    const TableFrame frame = frameWith(grid, Edges(2, 1365), {0, 405, 29900});
    load(grid, frame);
    press({1365, 200});
    // Four lines need 165 + 960 = 1125 twips instead of 405, so the last line would move from
    // 29900 to 30620. The new column width is given up together with the new wrapping.
    move({465, 200}); // 3 characters a line: 4 lines
    model.MouseUp();

    EXPECT_EQ(model.Grid().Frame(), frame);
    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "twelve chars");
    EXPECT_FALSE(model.UndoAvailable());
    ASSERT_EQ(prompter.shown().size(), 1);
}

TEST_F(GridEditingTest, PressOnALineWithoutAMoveOnlyMakesTheCellAboveCurrent)
{
    load(GridFromPicture({"a", "b"}));
    click(Inside(1, 0));
    view.editorText = QStringLiteral("typed");
    // On the line between the two rows, which counts as the lower edge of cell (0, 0). The open
    // editor is closed and its text stored, but without a move no size changes and no snapshot is
    // taken.
    press({600, 405});
    model.MouseUp();

    EXPECT_EQ(current(), (Position{0, 0}));
    EXPECT_FALSE(view.editorVisible);
    EXPECT_EQ(model.Grid().Cell(1, 0).Text, "typed");
    EXPECT_EQ(model.Grid().Frame().RowPos, Edges(2, 405));
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_FALSE(model.Sizing());
}
