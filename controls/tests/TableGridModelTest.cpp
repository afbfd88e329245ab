/*
 * Drives a TableGridModel through its public calls and compares the resulting table, frame and
 * messages with what is expected. A fixture ties the model to a fake view, which counts draws and
 * tool bar events and plays the open cell editor, and to a prompter that records messages instead
 * of showing them. Tables are written as lists of strings in which one letter stands for one cell
 * or span, so a structure change reads as a picture before and a picture after. Parameterised
 * suites cover step sequences, size limits, row growth and invalid calls, while single tests cover
 * cell data, committing of typed text and undo. A closing random run checks that the cells still
 * tile the table after long mixes of calls.
 */
#include "ScriptedPrompter.h"
#include "TableFixtures.h"
#include "TableGridModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using Edit = TableGrid::Edit;
using Position = TableGrid::Position;

// The prompter's text is compared with this constant as a whole, so a change of wording in the
// model must be repeated here. The result code of the same name is a different thing and is
// written with its qualifier, Edit::SpansDiffer.
const QString SpansDiffer =
    QStringLiteral("Non è possibile unire le celle perchè le altezze o le larghezze non coincidono.");

// The model of a grid with its fake view and a prompter that records.
class GridModelTest : public testing::Test
{
protected:
    // Without a frame the grid goes in with its own lines; a given frame replaces them and leaves
    // the cells as drawn.
    void load(const TableGrid &grid, const std::optional<TableFrame> &frame = std::nullopt)
    {
        Load(model, grid, frame);
        // From here on the count holds draws made by the calls under test. Tool bar events are not
        // reset, so tests that count them also rely on loading to raise none.
        view.draws = 0;
    }

    // Members are built in this order and destroyed in reverse. The model works on the view and
    // the scope on the prompter, so each of the two must stay declared after the object it is
    // given.
    FakeTableGridView view;
    TableGridModel model{view};
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
};

// Joins row and column into one value, so that a failed comparison prints both at once.
Position Current(const TableGridModel &model)
{
    return {model.CurRow(), model.CurCol()};
}

// Horizontal span first, vertical second, the opposite of the row-first order of Position.
std::pair<int, int> SpansOf(const TableCell &cell)
{
    return {cell.SizeHor, cell.SizeVer};
}

// The current cell stays current, unchanged table, no snapshot, nothing drawn
// or told.
void ExpectNothingDone(const TableGridModel &model, const FakeTableGridView &view, const QStringList &picture)
{
    // The picture also shows the text: had a typed word been written to a cell, its letter would
    // have changed. For a grid never loaded the expected picture is an empty list.
    EXPECT_EQ(Picture(model.Grid()), picture);
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_EQ(view.draws, 0);
    EXPECT_TRUE(view.toolBarEvents.empty());
}

} // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace that encloses TableGrid.
// Inside the unnamed namespace above it would not be found, and failures would print positions as
// raw bytes.
void PrintTo(const Position &position, std::ostream *out)
{
    *out << "(" << position.row << ", " << position.col << ")";
}

// Sequences of structure changes, each table drawn as in TableFixtures.h.

enum class Op { AddRow, AddCol, DelRow, DelCol, MergeRight, MergeDown, SplitCol, SplitRow };

// One change together with the cell it starts from.
struct Step
{
    // Counted in the table as the earlier steps left it, not in the starting picture.
    Position select;
    Op op;
};

// A starting table, the steps applied to it and the state expected after the last one. Steps are
// expected to succeed; refusals are tested in the Guard suite.
struct SequenceCase
{
    const char *name;
    QStringList start;
    std::vector<Step> steps;
    QStringList expected;
    // Where the current cell ends up, which may differ from the last selection when a deletion
    // removes or covers that position.
    Position current;
    std::vector<qint16> colPos; // unchecked when empty
    std::vector<qint16> rowPos;
};

class StructureSequence : public GridModelTest, public testing::WithParamInterface<SequenceCase> {};

// Tiling is checked after each step but the picture only at the end, so a fault that a later step
// would hide is still caught where it arises.
TEST_P(StructureSequence, EndsAsDrawnAndTilesAfterEveryStep)
{
    const SequenceCase &c = GetParam();
    load(GridFromPicture(c.start));
    for (const Step &step : c.steps) {
        model.SelectCell(step.select.row, step.select.col);
        // Invalid is the starting value so that an Op without a branch below fails the check for
        // Ok.
        Edit done = Edit::Invalid;
        switch (step.op) {
        case Op::AddRow: done = model.AddRow(); break;
        case Op::AddCol: done = model.AddCol(); break;
        case Op::DelRow: done = model.DelRow(); break;
        case Op::DelCol: done = model.DelCol(); break;
        // The argument is a change, not a width: 1 takes in the neighbour on the right, or below
        // for setSizeVer, and -1 gives up the span's last column or row.
        case Op::MergeRight: done = model.setSizeHor(1); break;
        case Op::MergeDown: done = model.setSizeVer(1); break;
        case Op::SplitCol: done = model.setSizeHor(-1); break;
        case Op::SplitRow: done = model.setSizeVer(-1); break;
        }
        EXPECT_EQ(done, Edit::Ok);
        // Ends the test at once, because the model answers Invalid to changes of a table that does
        // not tile and the later steps would only repeat the failure.
        ASSERT_TRUE(model.Grid().IsTiled()) << Picture(model.Grid()).join(QLatin1Char('/')).toStdString();
    }
    EXPECT_EQ(Picture(model.Grid()), c.expected);
    EXPECT_EQ(Current(model), c.current);
    if (!c.colPos.empty()) {
        EXPECT_EQ(model.Grid().Frame().ColPos, c.colPos);
    }
    if (!c.rowPos.empty()) {
        EXPECT_EQ(model.Grid().Frame().RowPos, c.rowPos);
    }
    // One event per change: the SelectCell calls between the steps must not add their own.
    EXPECT_EQ(view.toolBarEvents.size(), c.steps.size());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A span that the new line falls into keeps its count of lines. In "abc", "ade", "afg", "hij" the
// "a" covers rows 0 to 2; after a row is added below row 0 it still covers rows 0 to 2, now of
// five, and the row pushed out of it begins with an empty cell, ".fg". Added below the span's last
// row, the new row is empty throughout. Deleting works the other way: a span loses the deleted
// line and keeps its text, so "aab" without column 0 becomes "ab".
INSTANTIATE_TEST_SUITE_P(
    Tables, StructureSequence,
    testing::Values(
        SequenceCase{"AddRowBelowTheCurrentRow", {"ab", "cd"}, {{{0, 0}, Op::AddRow}}, {"ab", "..", "cd"}, {0, 0},
                     {}, Edges(3, 405)},
        SequenceCase{"AddRowBesideATallSpan",
                     {"abc", "ade", "afg", "hij"},
                     {{{0, 0}, Op::AddRow}},
                     {"abc", "a..", "ade", ".fg", "hij"},
                     {0, 0},
                     {},
                     Edges(5, 405)},
        SequenceCase{"AddRowFromTheLastRowOfASpan",
                     {"aab", "aac", "def"},
                     {{{1, 2}, Op::AddRow}},
                     {"aab", "aac", "...", "def"},
                     {1, 2},
                     {},
                     Edges(4, 405)},
        SequenceCase{"AddColBesideAWideSpan",
                     {"aaah", "bdfi", "cegj"},
                     {{{0, 0}, Op::AddCol}},
                     {"aaa.h", "b.dfi", "c.egj"},
                     {0, 0},
                     Edges(5, 1365),
                     {}},
        SequenceCase{"DelColOfASpansFirstColumn", {"aab", "cde"}, {{{0, 0}, Op::DelCol}}, {"ab", "de"}, {0, 0},
                     Edges(2, 1365), {}},
        SequenceCase{"DelColThroughASpan", {"aab", "cde"}, {{{1, 1}, Op::DelCol}}, {"ab", "ce"}, {1, 1}, {}, {}},
        SequenceCase{"DelColBeforeAMergedPair", {"abcc"}, {{{0, 0}, Op::DelCol}}, {"bcc"}, {0, 0}, {}, {}},
        SequenceCase{"DelColOfTheLastColumn", {"abc"}, {{{0, 2}, Op::DelCol}}, {"ab"}, {0, 1}, {}, {}},
        SequenceCase{"DelRowOfASpansFirstRow", {"ab", "ac"}, {{{0, 0}, Op::DelRow}}, {"ac"}, {0, 0}, {}, {}},
        SequenceCase{"DelRowOfTheLastRow", {"ab", "cd"}, {{{1, 1}, Op::DelRow}}, {"ab"}, {0, 1}, {}, {}},
        SequenceCase{"DelRowLeavesTheCurrentCellCovered",
                     {"ab", "ac", "dd"},
                     {{{1, 1}, Op::DelRow}},
                     {"ab", "dd"},
                     {1, 0},
                     {},
                     Edges(2, 405)},
        SequenceCase{"MergeRightTwice",
                     {"abc", "def"},
                     {{{0, 0}, Op::MergeRight}, {{0, 0}, Op::MergeRight}},
                     {"aaa", "def"},
                     {0, 0},
                     {},
                     {}},
        SequenceCase{"MergeDownTwiceThenRight",
                     {"abc", "def"},
                     {{{0, 0}, Op::MergeDown}, {{0, 1}, Op::MergeDown}, {{0, 0}, Op::MergeRight}},
                     {"aac", "aaf"},
                     {0, 0},
                     {},
                     {}},
        SequenceCase{"SplitOffTheLastRow", {"aab", "aac"}, {{{0, 0}, Op::SplitRow}}, {"aab", "..c"}, {0, 0}, {}, {}},
        SequenceCase{"SplitOffTheLastColumn", {"aab", "aac"}, {{{0, 0}, Op::SplitCol}}, {"a.b", "a.c"}, {0, 0}, {},
                     {}},
        SequenceCase{"MergeThenDeleteEverythingButOneCell",
                     {"abc", "def", "ghi"},
                     {{{1, 1}, Op::MergeRight},
                      {{2, 1}, Op::MergeRight},
                      {{1, 1}, Op::MergeDown},
                      {{0, 0}, Op::DelRow},
                      {{0, 0}, Op::DelCol},
                      {{0, 0}, Op::DelCol},
                      {{1, 0}, Op::DelRow}},
                     {"e"},
                     {0, 0},
                     Edges(1, 1365),
                     Edges(1, 405)}),
    [](const testing::TestParamInfo<SequenceCase> &info) { return info.param.name; });

TEST_F(GridModelTest, NewRowTakesTheLooksOfTheRowAboveAndNothingElse)
{
    // A new table has two rows of 405 twips, and its current cell is (0, 0), so the row added
    // below lands between "top" and "bottom".
    TableGrid grid = TableGrid::NewTable();
    for (int c = 0; c < grid.Cols(); ++c) {
        TableCell &above = grid.Cell(0, c);
        above.Text = QStringLiteral("top");
        above.Font.italic = true;
        above.Font.underline = true;
        above.BackColor = 0x00C0FFEE;
        above.ForeColor = 0x00123456;
        above.AlignVertical = 1;
        above.AlignHorizontal = 2;
        above.LineHeight = 300;
        above.LineCount = 2;
        above.LinkID = 5;
        // Marks the old second row, which has to turn up unchanged as row 2 after the insertion.
        grid.Cell(1, c).Text = QStringLiteral("bottom");
    }
    load(grid);

    ASSERT_EQ(model.AddRow(), Edit::Ok);

    // The new row takes the current row's height of 405, and the edge below it moves from 810 to
    // 1215.
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810, 1215}));
    for (int c = 0; c < model.Cols(); ++c) {
        const TableCell &added = model.Grid().Cell(1, c);
        const TableCell &above = model.Grid().Cell(0, c);
        EXPECT_TRUE(added.Text.isEmpty());
        EXPECT_EQ(added.LineCount, 1);
        EXPECT_EQ(added.LinkID, 0);
        EXPECT_FALSE(added.Font.underline);
        EXPECT_TRUE(added.Font.italic);
        EXPECT_EQ(added.BackColor, above.BackColor);
        EXPECT_EQ(added.ForeColor, above.ForeColor);
        EXPECT_EQ(added.AlignVertical, 1);
        EXPECT_EQ(added.AlignHorizontal, 2);
        EXPECT_EQ(added.LineHeight, 300);
        EXPECT_EQ(above.LinkID, 5) << "existing cells keep their links";
        EXPECT_EQ(model.Grid().Cell(2, c).Text, "bottom");
    }
    EXPECT_EQ(view.draws, 1);
    // The event carries the current cell, which stays on the row above the new one.
    EXPECT_EQ(view.toolBarEvents, (std::vector<Position>{{0, 0}}));
}

// A table whose last edge in one direction lies just at or just past the point where one more line
// still fits.
struct LimitCase
{
    const char *name;
    TableGrid::Direction direction;
    qint16 farEdge; // the table's last edge; the current line is 405 twips
    Edit expected;
};

class AddLineLimit : public GridModelTest, public testing::WithParamInterface<LimitCase> {};

// A new line is as large as the current one, here 405. From a last edge of 29595 the table reaches
// 30000, exactly MaxExtent, and is accepted; from 29596 it would reach 30001 and is refused.
TEST_P(AddLineLimit, StopsAtTheLargestExtent)
{
    const LimitCase &c = GetParam();
    TableFrame frame;
    // The current cell is (0, 0), so the 405 of the first line counts, not the long second line
    // that reaches to the far edge.
    frame.ColPos = {0, 405, 1000};
    frame.RowPos = {0, 405, 1000};
    (c.direction == TableGrid::Direction::Down ? frame.RowPos : frame.ColPos).back() = c.farEdge;
    TableGrid grid;
    grid.SetFrame(frame);
    load(grid);

    const Edit done = c.direction == TableGrid::Direction::Down ? model.AddRow() : model.AddCol();

    EXPECT_EQ(done, c.expected);
    if (c.expected == Edit::Ok) {
        // One direction ends at MaxExtent and the other keeps its 1000, so the sum holds for rows
        // and columns alike.
        EXPECT_EQ(model.Grid().Frame().RowPos.back() + model.Grid().Frame().ColPos.back(),
                  TableGrid::MaxExtent + 1000);
        EXPECT_TRUE(prompter.shown().isEmpty());
        return;
    }
    // A refusal must come before the first change: lines, snapshot and view are as they were, and
    // one warning is the sole trace.
    EXPECT_EQ(model.Grid().Frame(), frame);
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_EQ(view.draws, 0);
    EXPECT_TRUE(view.toolBarEvents.empty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AddLineLimit,
    testing::Values(LimitCase{"RowReachingTheLimit", TableGrid::Direction::Down, 29595, Edit::Ok},
                    LimitCase{"RowPastTheLimit", TableGrid::Direction::Down, 29596, Edit::TooLarge},
                    LimitCase{"ColumnReachingTheLimit", TableGrid::Direction::Across, 29595, Edit::Ok},
                    LimitCase{"ColumnPastTheLimit", TableGrid::Direction::Across, 29596, Edit::TooLarge}),
    [](const testing::TestParamInfo<LimitCase> &info) { return info.param.name; });

TEST_F(GridModelTest, RowAndColumnCountsStopAtTheirLimits)
{
    TableFrame frame;
    // Too many lines and too great an extent give the same result, so the lines are narrow enough
    // for the count to be what stops the change.
    frame.ColPos = Edges(TableGrid::Max_Cols, 100);
    frame.RowPos = Edges(TableGrid::Max_Rows, 100);
    TableGrid grid;
    grid.SetFrame(frame);
    load(grid);

    EXPECT_EQ(model.AddRow(), Edit::TooLarge);
    EXPECT_EQ(model.AddCol(), Edit::TooLarge);
    EXPECT_EQ(model.Rows(), TableGrid::Max_Rows);
    EXPECT_EQ(model.Cols(), TableGrid::Max_Cols);
    // One message for each of the two refused calls.
    EXPECT_EQ(prompter.shown().size(), 2);
}

// A refused merge still commits the typed text to the cell but leaves the editor open. This
// differs from an Invalid call, which does not even commit.
TEST_F(GridModelTest, MergingCellsOfAnotherHeightIsRefusedWithTheTypedTextKept)
{
    const QStringList picture = {"ab", "cb"};
    // "b" covers both rows of the second column. From (0, 0) the neighbour is the span's own cell,
    // from (1, 0) a covered one, and both have to be recognised as two rows high against one.
    for (const Position current : {Position{0, 0}, Position{1, 0}}) {
        load(GridFromPicture(picture));
        model.SelectCell(current.row, current.col);
        view.openEditor(QStringLiteral("typed"));
        // The messages of the first round would otherwise be counted in the second, which also
        // expects exactly one.
        prompter.clear();

        EXPECT_EQ(model.setSizeHor(1), Edit::SpansDiffer);

        EXPECT_EQ(model.Grid().Cell(current.row, current.col).Text, "typed");
        EXPECT_TRUE(view.editorVisible);
        EXPECT_FALSE(model.UndoAvailable());
        EXPECT_EQ(view.draws, 0);
        EXPECT_TRUE(view.toolBarEvents.empty());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, SpansDiffer);
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
    }
}

// "a" is two columns wide and the "c" below it one, so the merged area would not be a rectangle.
TEST_F(GridModelTest, MergingDownNeedsTheSameWidth)
{
    load(GridFromPicture({"aab", "cdd"}));
    EXPECT_EQ(model.setSizeVer(1), Edit::SpansDiffer);
    EXPECT_EQ(Picture(model.Grid()), QStringList({"aab", "cdd"}));
}

TEST_F(GridModelTest, MergedCellsLeadBackToTheSpanningCell)
{
    load(GridFromPicture({"ab", "cd"}));
    // The lower row is merged first because merging down needs equal widths: "ab", "cd" becomes
    // "ab", "cc", then "aa", "cc", and only then can "a" take in the row below.
    model.SelectCell(1, 0);
    ASSERT_EQ(model.setSizeHor(1), Edit::Ok);
    model.SelectCell(0, 0);
    ASSERT_EQ(model.setSizeHor(1), Edit::Ok);
    ASSERT_EQ(model.setSizeVer(1), Edit::Ok);
    const TableGrid &grid = model.Grid();
    // The spanning cell holds its size in columns and rows. Covered cells hold -1 in the direction
    // that leads back to it: left for (0, 1), up for (1, 0) and both for (1, 1).
    EXPECT_EQ(SpansOf(grid.Cell(0, 0)), std::make_pair(2, 2));
    EXPECT_EQ(SpansOf(grid.Cell(0, 1)), std::make_pair(-1, 0));
    EXPECT_EQ(SpansOf(grid.Cell(1, 0)), std::make_pair(0, -1));
    EXPECT_EQ(SpansOf(grid.Cell(1, 1)), std::make_pair(-1, -1));
    EXPECT_EQ(grid.Cell(1, 1).Text, "d") << "a covered cell keeps its text";
}

TEST_F(GridModelTest, WiderCellWrapsItsTextAfresh)
{
    TableGrid grid = GridFromPicture({"ab"});
    // "\r\r\n" is a break made by wrapping after 12 characters, "\r\n" one that belongs to the
    // text. In two columns the 20 letters fit on one line, so the first break goes and the second
    // stays, which leaves two lines instead of three.
    grid.Cell(0, 0).Text = QStringLiteral("abcdefghijkl\r\r\nmnopqrst\r\nuv");
    grid.Cell(0, 0).LineCount = 3;
    load(grid);

    ASSERT_EQ(model.setSizeHor(1), Edit::Ok);

    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "abcdefghijklmnopqrst\r\nuv");
    EXPECT_EQ(model.Grid().Cell(0, 0).LineCount, 2);
    EXPECT_EQ(model.Grid().Frame().RowPos, (std::vector<qint16>{0, 405})) << "merging never moves a line";
}

TEST_F(GridModelTest, SplitShowsTheCoveredCellsAgain)
{
    // A covered cell keeps its own text while hidden. Splitting off the last column makes (0, 2)
    // and (1, 2) single cells again, with "x" and "y" back in view.
    TableGrid grid = GridFromPicture({"aaa", "aaa"});
    grid.Cell(0, 2).Text = QStringLiteral("x");
    grid.Cell(1, 2).Text = QStringLiteral("y");
    load(grid);

    ASSERT_EQ(model.setSizeHor(-1), Edit::Ok);

    EXPECT_EQ(Picture(model.Grid()), QStringList({"aax", "aay"}));
    EXPECT_EQ(model.SizeHor(), 2);
    EXPECT_EQ(model.SizeVer(), 2);
}

// A table in which the cell at (0, 0) is split, and the row edges expected once its text has been
// wrapped to the smaller cell.
struct SplitGrowthCase
{
    const char *name;
    QStringList picture;
    QString text;
    bool splitColumn; // else the last row
    std::vector<qint16> rowPos;
};

class SplitGrowth : public GridModelTest, public testing::WithParamInterface<SplitGrowthCase> {};

TEST_P(SplitGrowth, RowsGrowByExactlyWhatTheTextMisses)
{
    const SplitGrowthCase &c = GetParam();
    TableGrid grid = GridFromPicture(c.picture);
    grid.Cell(0, 0).Text = c.text;
    // Sets the line count that fits the unsplit width, so the cell starts out consistent and
    // growth can come only from the split.
    grid.Cell(0, 0).LineCount = view.WrapText(c.text, {}, grid.TextWidth(0, 0)).lineCount;
    load(grid);

    ASSERT_EQ(c.splitColumn ? model.setSizeHor(-1) : model.setSizeVer(-1), Edit::Ok);

    EXPECT_EQ(model.Grid().Frame().RowPos, c.rowPos);
}

// A row of 405 twips has room for 240, one line, the other 165 being lost to spacing. Two lines
// need 480, so the row grows by the missing 240 to 645 and the edge below moves from 810 to 1050.
// Text that still fits moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitGrowth,
    testing::Values(
        // 20 characters: one line in two columns, two lines (480 twips) in one.
        SplitGrowthCase{"NarrowerCellNeedsASecondLine", {"aa", "bc"}, QStringLiteral("abcdefghijklmnopqrst"), true,
                        {0, 645, 1050}},
        SplitGrowthCase{"NarrowerCellStillFits", {"aa", "bc"}, QStringLiteral("abcdefghij"), true, {0, 405, 810}},
        // Two lines fit two rows (645 twips of room), not one (240).
        SplitGrowthCase{"ShorterCellGrowsItsLastRow", {"ab", "ac"}, QStringLiteral("one\r\ntwo"), false,
                        {0, 645, 1050}}),
    [](const testing::TestParamInfo<SplitGrowthCase> &info) { return info.param.name; });

TEST_F(GridModelTest, SplitThatWouldPassTheLargestExtentIsRefused)
{
    TableGrid grid = GridFromPicture({"aa", "bc"});
    grid.Cell(0, 0).Text = QString(40, QLatin1Char('x')); // 4 lines of 12 when split
    TableFrame frame = grid.Frame();
    // Four lines need 960 twips where row 0 has room for 240. Growing by 720 would push the last
    // edge from 29900 to 30620, past the limit of 30000, so the split must be refused before a
    // cell is altered.
    frame.RowPos = {0, 405, 29900};
    load(grid, frame);

    EXPECT_EQ(model.setSizeHor(-1), Edit::TooLarge);

    ExpectNothingDone(model, view, {"??", "bc"}); // "?": a longer text
    EXPECT_EQ(model.Grid().Frame(), frame);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);
}

// The row that goes holds the spanning cell itself, so its text and looks must pass to the cell
// below, which becomes the new owner with a height of one.
TEST_F(GridModelTest, DeletingASpansFirstLineKeepsWhatTheSpanShows)
{
    TableGrid grid = GridFromPicture({"ab", "ac"});
    grid.Cell(0, 0).Font.bold = true;
    grid.Cell(0, 0).BackColor = 0x000000FF;
    // Belongs to the covered cell; if it showed up after the deletion, the span's content would
    // have been lost.
    grid.Cell(1, 0).Text = QStringLiteral("hidden");
    load(grid);

    ASSERT_EQ(model.DelRow(), Edit::Ok);

    const TableCell &kept = model.Grid().Cell(0, 0);
    EXPECT_EQ(kept.Text, "a");
    EXPECT_TRUE(kept.Font.bold);
    EXPECT_EQ(kept.BackColor, 0x000000FFu);
    EXPECT_EQ(kept.SizeVer, 1);
}

// A call that has nothing valid to act on, with the table and current cell that make it so.
struct GuardCase
{
    const char *name;
    QStringList picture; // empty: a grid never loaded
    Position current;
    std::function<Edit(TableGridModel &)> call;
};

class Guard : public GridModelTest, public testing::WithParamInterface<GuardCase> {};

// With Invalid not even the typed text is committed: the picture keeps its old letters, the editor
// stays open and no message appears.
TEST_P(Guard, InvalidCallChangesNothing)
{
    const GuardCase &c = GetParam();
    if (!c.picture.isEmpty())
        load(GridFromPicture(c.picture));
    // For a grid never loaded there is no cell to select, and this call has to be harmless there
    // too.
    model.SelectCell(c.current.row, c.current.col);
    view.openEditor(QStringLiteral("typed"));

    EXPECT_EQ(c.call(model), Edit::Invalid);

    ExpectNothingDone(model, view, c.picture);
    EXPECT_TRUE(view.editorVisible);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// Edges are judged by the whole span: "aa" starts in column 0 but reaches the last column, so it
// has no right neighbour. A span value such as 7 is accepted by a loaded table, yet an empty grid
// answers Invalid to it as well.
INSTANTIATE_TEST_SUITE_P(
    Calls, Guard,
    testing::Values(
        GuardCase{"DelRowOfTheOnlyRow", {"ab"}, {0, 0}, [](TableGridModel &m) { return m.DelRow(); }},
        GuardCase{"DelColOfTheOnlyColumn", {"a", "b"}, {1, 0}, [](TableGridModel &m) { return m.DelCol(); }},
        GuardCase{"MergeRightAtTheLastColumn", {"ab"}, {0, 1}, [](TableGridModel &m) { return m.setSizeHor(1); }},
        GuardCase{"MergeRightOfASpanReachingTheEdge", {"aa"}, {0, 0},
                  [](TableGridModel &m) { return m.setSizeHor(1); }},
        GuardCase{"MergeDownAtTheLastRow", {"a", "b"}, {1, 0}, [](TableGridModel &m) { return m.setSizeVer(1); }},
        GuardCase{"SplitASingleColumn", {"ab"}, {0, 0}, [](TableGridModel &m) { return m.setSizeHor(-1); }},
        GuardCase{"SplitASingleRow", {"aa"}, {0, 0}, [](TableGridModel &m) { return m.setSizeVer(-1); }},
        GuardCase{"AddRowToAnEmptyGrid", {}, {0, 0}, [](TableGridModel &m) { return m.AddRow(); }},
        GuardCase{"AddColToAnEmptyGrid", {}, {0, 0}, [](TableGridModel &m) { return m.AddCol(); }},
        GuardCase{"DelRowOfAnEmptyGrid", {}, {0, 0}, [](TableGridModel &m) { return m.DelRow(); }},
        GuardCase{"MergeInAnEmptyGrid", {}, {0, 0}, [](TableGridModel &m) { return m.setSizeVer(1); }},
        GuardCase{"OtherSpanInAnEmptyGrid", {}, {0, 0}, [](TableGridModel &m) { return m.setSizeHor(7); }}),
    [](const testing::TestParamInfo<GuardCase> &info) { return info.param.name; });

TEST_F(GridModelTest, TableThatDoesNotTileIsNotChanged)
{
    load(GridFromPicture({"ab", "cd"}));
    TableCell broken = model.GetDataItem(0, 0).value();
    // SetDataItem stores the spans as given without checking that they tile, which is how such a
    // table can come about.
    broken.SizeHor = 3; // past the right edge
    model.SetDataItem(0, 0, broken);

    // The calls share one model, which works because none of them may change it. On a sound table
    // adding, deleting and merging down from (0, 0) would succeed, so the refusal comes from the
    // broken span.
    for (const auto &call : std::vector<std::function<Edit()>>{
             [&] { return model.AddRow(); }, [&] { return model.AddCol(); }, [&] { return model.DelRow(); },
             [&] { return model.DelCol(); }, [&] { return model.setSizeHor(-1); },
             [&] { return model.setSizeVer(1); }}) {
        EXPECT_EQ(call(), Edit::Invalid);
    }
    EXPECT_EQ(model.Grid().Cell(0, 0).SizeHor, 3);
    EXPECT_FALSE(model.UndoAvailable());
}

TEST_F(GridModelTest, OtherSpanValuesOnlyCommitAndCloseTheEditor)
{
    load(GridFromPicture({"ab"}));
    view.openEditor(QStringLiteral("typed"));

    // 0 asks for neither a merge nor a split. The call still returns Ok, writes the typed text and
    // redraws once, but takes no snapshot because the structure stays the same.
    EXPECT_EQ(model.setSizeHor(0), Edit::Ok);

    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "typed");
    EXPECT_FALSE(view.editorVisible);
    EXPECT_FALSE(model.UndoAvailable());
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(view.toolBarEvents.size(), 1u);
}

TEST_F(GridModelTest, CurrentCellIsTheSpanHoldingTheChosenCell)
{
    load(GridFromPicture({"abb", "cbb"}));
    // (1, 2) is covered by "b", whose own cell is (0, 1), so that one becomes current.
    model.SelectCell(1, 2);
    EXPECT_EQ(Current(model), (Position{0, 1}));
    model.SelectCell(2, 0);
    EXPECT_EQ(Current(model), (Position{0, 1})) << "outside the table nothing moves";
    EXPECT_EQ(model.SizeHor(), 2);
    EXPECT_EQ(model.SizeVer(), 2);
}

TEST_F(GridModelTest, DataInterfaceHandsTheTableOverUnchanged)
{
    TableFrame frame;
    frame.ColPos = {0, 1000, 2000, 3000};
    frame.RowPos = {0, 500, 1000};
    frame.BorderWidth = 200; // taken as it is, outside what the setters allow
    frame.BorderVisible = false;
    frame.BorderColor = 0x00ABCDEF;
    frame.MARGIN = 300;
    // Opened before the table is handed over, to show that SetData closes an editor left from the
    // previous one.
    view.openEditor(QStringLiteral("left open"));
    model.SelectCell(0, 0);

    model.SetData(frame);

    EXPECT_FALSE(view.editorVisible);
    EXPECT_EQ(model.Rows(), 2);
    EXPECT_EQ(model.Cols(), 3);
    // A cell of a new table spans one row and one column, so the grid still tiles after it has
    // been stored.
    TableCell cell = TableGrid::NewTable().Cell(0, 0);
    cell.Text = QStringLiteral("given");
    cell.LinkID = 7;
    cell.Selected = true;
    model.SetDataItem(1, 2, cell);
    model.SetDataItem(2, 0, cell); // outside: ignored
    model.SetDataItem(0, -1, cell);

    EXPECT_EQ(model.GetData(), frame);
    const std::optional<TableCell> read = model.GetDataItem(1, 2);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->Selected);
    EXPECT_FALSE(model.Grid().Cell(1, 2).Selected) << "a cell arrives unmarked";
    // The mark is the one field not handed on; with it cleared, the comparison covers the rest of
    // the cell.
    cell.Selected = false;
    EXPECT_EQ(*read, cell);
    EXPECT_FALSE(model.GetDataItem(2, 0));
    EXPECT_TRUE(model.Grid().IsTiled()) << "fresh cells tile before they are filled";
}

// Typed text lives in the editor until something commits it, so reading the table must do that
// first or the last entry would be missing.
TEST_F(GridModelTest, ReadingBackCommitsTheOpenEditor)
{
    load(GridFromPicture({"ab"}));
    model.SelectCell(0, 1);
    view.openEditor(QStringLiteral("typed"));
    (void)model.GetData();
    EXPECT_EQ(model.GetDataItem(0, 1)->Text, "typed");

}

TEST_F(GridModelTest, FilledCountsTheTextTypedSoFar)
{
    load(GridFromPicture({".."}));
    EXPECT_FALSE(model.Filled());
    view.openEditor(QStringLiteral("x"));
    EXPECT_TRUE(model.Filled());
    EXPECT_TRUE(view.editorVisible) << "the editor stays open";
}

TEST_F(GridModelTest, ResetEmptiesTheGridAndKeepsTheBorder)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    TableFrame frame = grid.Frame();
    frame.BorderWidth = 45;
    grid.SetFrame(frame);
    load(grid);
    model.SelectCell(1, 1);

    model.Reset();

    EXPECT_EQ(model.Rows(), 0);
    EXPECT_EQ(model.Cols(), 0);
    // The current position goes back to (0, 0) even though an empty grid has no cell there.
    EXPECT_EQ(Current(model), (Position{0, 0}));
    EXPECT_EQ(model.Grid().Frame().BorderWidth, 45);
}

// A covered cell comes back when its span is split, so its link has to count as used while it is
// hidden.
TEST_F(GridModelTest, LinkOfACoveredCellStaysInUse)
{
    TableGrid grid = GridFromPicture({"aa"});
    grid.Cell(0, 1).LinkID = 2;
    load(grid);
    EXPECT_TRUE(model.GetItem(2));
    EXPECT_FALSE(model.GetItem(3));
}

TEST_F(GridModelTest, SnapshotOfAStructureChangeHoldsTheTypedText)
{
    load(GridFromPicture({"ab"}));
    view.openEditor(QStringLiteral("t"));

    ASSERT_EQ(model.AddRow(), Edit::Ok);
    EXPECT_EQ(model.Grid().Cell(0, 0).Text, "t");
    EXPECT_FALSE(view.editorVisible);

    // The snapshot is taken after the typed text is committed and before the row is added. Undo
    // therefore gives "tb", not the "ab" from before the typing.
    EXPECT_TRUE(model.RestoreUndo());
    EXPECT_EQ(Picture(model.Grid()), QStringList({"tb"})) << "undo never drops what was typed";
    EXPECT_FALSE(model.RestoreUndo()) << "the snapshot is restored once";
}

// Merging takes a different path from adding a row but must keep the same order: commit, snapshot,
// change.
TEST_F(GridModelTest, SnapshotOfAMergeHoldsTheTypedText)
{
    load(GridFromPicture({"ab"}));
    view.openEditor(QStringLiteral("t"));

    ASSERT_EQ(model.setSizeHor(1), Edit::Ok);
    ASSERT_TRUE(model.RestoreUndo());

    EXPECT_EQ(Picture(model.Grid()), QStringList({"tb"}));
}

TEST_F(GridModelTest, UndoBringsTheCurrentCellBackIntoTheTable)
{
    load(GridFromPicture({"ab", "cd"}));
    model.SelectCell(1, 1);
    ASSERT_EQ(model.AddCol(), Edit::Ok);
    // Column 2 exists only after the added column; once that is undone the current cell must lie
    // within two columns again.
    model.SelectCell(1, 2);

    ASSERT_TRUE(model.RestoreUndo());

    EXPECT_EQ(Current(model), (Position{1, 1}));
}

TEST_F(GridModelTest, TypingEndsTheUseOfTheSnapshot)
{
    load(GridFromPicture({"ab"}));
    ASSERT_EQ(model.AddRow(), Edit::Ok);
    // Stands in for typing: the snapshot is dropped, and the restore that follows fails and leaves
    // the added row in place.
    model.ForgetUndo();
    EXPECT_FALSE(model.RestoreUndo());
    EXPECT_EQ(model.Rows(), 2);
}

// A few thousand random calls, valid or not, on tables of every shape: the
// cells tile the table after each of them.
TEST_F(GridModelTest, RandomChangesKeepTheTableSound)
{
    // The fixed seed makes a failing step repeatable with the same standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 random(20240528);
    // Gives 0 to bound - 1, so the bound must be at least 1.
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    // Narrow lines reach the row and column limits, wide ones the extent.
    for (const qint16 lineSize : {qint16(120), qint16(1365)}) {
        // With a limit of 30000 twips, 21 lines of 1365 take 28665 and a 22nd no longer fits.
        load(GridFromPicture({"abc", "def"}, lineSize, lineSize));
        for (int step = 0; step < 3000; ++step) {
            // Picks from -1 up to the row or column count, so both ends lie outside the table:
            // with two rows the choices are -1, 0, 1 and 2. Choices outside must leave the current
            // cell alone.
            model.SelectCell(below(model.Rows() + 2) - 1, below(model.Cols() + 2) - 1);
            if (below(4) == 0)
                view.openEditor(QStringLiteral("text %1").arg(step), static_cast<qint16>(1 + below(3)));
            // Adding gets four of the twelve numbers and deleting two, so tables tend to grow
            // towards their limits. Results are dropped because refusals are expected; what counts
            // is the state left behind.
            switch (below(12)) {
            case 0: case 1: (void)model.AddRow(); break;
            case 2: case 3: (void)model.AddCol(); break;
            case 4: (void)model.DelRow(); break;
            case 5: (void)model.DelCol(); break;
            case 6: case 7: (void)model.setSizeHor(static_cast<qint16>(below(2) ? 1 : -1)); break;
            case 8: case 9: (void)model.setSizeVer(static_cast<qint16>(below(2) ? 1 : -1)); break;
            case 10: (void)model.RestoreUndo(); break;
            // Draws 0, 1 or 2: 1 is a merge, the others merely commit and close the editor.
            case 11: (void)model.setSizeHor(static_cast<qint16>(below(3))); break;
            }
            const TableGrid &grid = model.Grid();
            ASSERT_TRUE(grid.IsTiled()) << "step " << step << ": "
                                        << Picture(grid).join(QLatin1Char('/')).toStdString();
            ASSERT_TRUE(grid.HasValidPositions()) << "step " << step;
            // Deleting the last remaining row or column is refused, so the table can never become
            // empty here.
            ASSERT_GE(grid.Rows(), 1);
            ASSERT_LE(grid.Rows(), TableGrid::Max_Rows);
            ASSERT_GE(grid.Cols(), 1);
            ASSERT_LE(grid.Cols(), TableGrid::Max_Cols);
            ASSERT_TRUE(grid.Contains(model.CurRow(), model.CurCol()));
            // Whatever was deleted, merged or restored, the current cell must be a span's own cell
            // and not a covered one, since the next change starts from it.
            ASSERT_TRUE(grid.Cell(model.CurRow(), model.CurCol()).IsOwn()) << "step " << step;
        }
    }
}
