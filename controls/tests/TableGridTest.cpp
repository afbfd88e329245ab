/*
 * Checks TableGrid through its public calls: defaults, the stored record, hit testing, and moving
 * or growing edges. Tests of well-formed tables draw their grid with GridFromPicture, save it with
 * PutInFile and read it back with GetFromFile. Tests of malformed input build the bytes in
 * RawTable, whose small factories each bend one aspect of a valid record. Refused input and
 * refused edits are also checked for leaving the grid as it was. Positions are in twips, and edge
 * lists hold one entry more than there are columns or rows.
 */
#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "TableFixtures.h"
#include "TableGrid.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

using Spans = std::pair<qint16, qint16>; // SizeHor, SizeVer

// A table record written field by field, so that a test can store what the
// program never would.
struct RawTable
{
    std::vector<qint16> colPos = Edges(1, 1365);
    std::vector<qint16> rowPos = Edges(1, 405);
    std::vector<Spans> spans; // row after row; cells beyond are 1 by 1
    // When set, replaces the count derived from the edge list, so the record can announce more or
    // fewer columns than it has edges for.
    std::optional<qint16> colCount;
    std::optional<qint16> rowCount;

    // Writes columns, rows, cells and then the frame's closing values, the order GetFromFile has
    // to meet. Both edge lists need at least one entry, because the cell count subtracts 1 from
    // their unsigned sizes.
    QByteArray record() const
    {
        ByteWriter writer;
        writer.writeInt16(colCount.value_or(static_cast<qint16>(colPos.size() - 1)));
        for (const qint16 edge : colPos)
            writer.writeInt16(edge);
        writer.writeInt16(rowCount.value_or(static_cast<qint16>(rowPos.size() - 1)));
        for (const qint16 edge : rowPos)
            writer.writeInt16(edge);
        // Counts cells from the real edges, not from colCount or rowCount: a table claiming 32767
        // rows still writes a single cell. A lone edge {0} gives no cells at all.
        const size_t cells = (colPos.size() - 1) * (rowPos.size() - 1);
        for (size_t i = 0; i < cells; ++i) {
            TableCell cell;
            if (i < spans.size())
                std::tie(cell.SizeHor, cell.SizeVer) = spans[i];
            cell.PutInFile(writer);
        }
        // Border width, visibility, colour and margin, with the values a new table has, so that a
        // refusal can only come from what the test altered.
        writer.writeInt16(15);
        writer.writeBool16(true);
        writer.writeUInt32(0);
        writer.writeInt16(75);
        return writer.take();
    }
};

QByteArray RecordOf(const TableGrid &grid)
{
    ByteWriter writer;
    grid.PutInFile(writer);
    return writer.take();
}

} // namespace

TEST(TableGrid, NewTableHoldsTheDefaults)
{
    const TableGrid grid = TableGrid::NewTable();
    EXPECT_EQ(grid.Frame().ColPos, (std::vector<qint16>{0, 1365, 2730, 4095}));
    EXPECT_EQ(grid.Frame().RowPos, (std::vector<qint16>{0, 405, 810}));
    EXPECT_EQ(grid.Frame().MARGIN, 75);
    EXPECT_EQ(grid.Frame().BorderWidth, 15);
    EXPECT_TRUE(grid.Frame().BorderVisible);
    EXPECT_EQ(grid.Frame().BorderColor, 0u);
    const TableCell &cell = grid.Cell(1, 2);
    EXPECT_EQ(cell.Font.name, "Tahoma");
    EXPECT_EQ(cell.Font.size, 9.75);
    EXPECT_FALSE(cell.Font.bold || cell.Font.italic || cell.Font.underline);
    EXPECT_EQ(cell.BackColor, 0xFFFFFFu);
    EXPECT_EQ(cell.ForeColor, 0u);
    EXPECT_EQ(cell.LineHeight, 240);
    EXPECT_EQ(cell.LineCount, 1);
    EXPECT_TRUE(grid.IsTiled());
    // The row of 405 less two margins of 75 and a border of 15 leaves 240, exactly one line.
    EXPECT_EQ(grid.TextRoom(0, 0), cell.LineHeight) << "one line fits one row";
}

TEST(TableGrid, TextAreaOfASpan)
{
    const TableGrid grid = GridFromPicture({"aab"});
    // Cell a spans two columns, so its 2730 twips lose the margins and border once, not once per
    // column.
    EXPECT_EQ(grid.TextWidth(0, 0), 2730 - 150 - 15);
    EXPECT_EQ(grid.TextWidth(0, 2), 1365 - 150 - 15);
}

TEST(TableGrid, RecordRoundTripKeepsTheTable)
{
    TableGrid grid = GridFromPicture({"aab", "aac", "dee"});
    // Text in a covered cell is never shown, yet the record must keep it.
    grid.Cell(0, 1).Text = QStringLiteral("hidden");
    grid.Cell(2, 1).LinkID = 4;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            grid.Cell(r, c).Font.size = 12; // the record keeps whole points
    }
    ByteWriter writer;
    grid.PutInFile(writer);
    // A marker written behind the record: it reads back intact only if GetFromFile consumes
    // exactly the record's bytes, neither more nor fewer.
    const qint32 nextRecord = 0x5A5A1234;
    writer.writeInt32(nextRecord);

    ByteReader reader(writer.bytes());
    TableGrid read;
    read.GetFromFile(reader);
    EXPECT_EQ(reader.readInt32(), nextRecord) << "the record ends right after its 2-byte margin";
    EXPECT_EQ(read.Frame(), grid.Frame());
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            EXPECT_EQ(read.Cell(r, c), grid.Cell(r, c)) << r << "," << c;
    }
}

// A plain round trip would fail here, since the default 9.75 points comes back as 10. That is why
// the frame is compared whole but the font field by field.
TEST(TableGrid, NewTableReadsBackWithWholePointFonts)
{
    const QByteArray record = RecordOf(TableGrid::NewTable());
    ByteReader reader(record);
    TableGrid read;
    read.GetFromFile(reader);
    EXPECT_EQ(read.Frame(), TableGrid::NewTable().Frame());
    EXPECT_EQ(read.Cell(0, 0).Font.name, "Tahoma");
    EXPECT_EQ(read.Cell(0, 0).Font.size, 10);
}

TEST(TableGrid, LargestTableIsRead)
{
    RawTable raw;
    raw.colPos = Edges(TableGrid::Max_Cols, TableGrid::MaxExtent / TableGrid::Max_Cols);
    raw.rowPos = Edges(TableGrid::Max_Rows, TableGrid::MaxExtent / TableGrid::Max_Rows);
    // The integer division above may round down; this makes sure the last column edge really lies
    // on the limit and the test covers the extreme case.
    ASSERT_EQ(raw.colPos.back(), TableGrid::MaxExtent);
    const QByteArray record = raw.record();
    ByteReader reader(record);
    TableGrid read;
    read.GetFromFile(reader);
    EXPECT_EQ(read.Cols(), TableGrid::Max_Cols);
    EXPECT_EQ(read.Rows(), TableGrid::Max_Rows);
}

struct HostileCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char *name;
    RawTable table;
};

class HostileTableRecord : public testing::TestWithParam<HostileCase> {};

// Reads each record into a grid that already has content. The refusal must be an AppError with
// BadFileHeader, and afterwards both the cells and the column edges must be the old ones, which
// rules out a half-finished read.
TEST_P(HostileTableRecord, IsRefusedAndLeavesTheTable)
{
    TableGrid target = GridFromPicture({"ab"});
    const QByteArray record = GetParam().table.record();
    ByteReader reader(record);
    try {
        target.GetFromFile(reader);
        FAIL() << "read without complaint";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number(), AppError::BadFileHeader);
    }
    EXPECT_EQ(Picture(target), QStringList({"ab"}));
    EXPECT_EQ(target.Frame().ColPos, Edges(2, PictureColWidth));
}

// Leaves the single default row in place, so only the columns can be at fault.
RawTable WithCols(std::vector<qint16> colPos, std::vector<Spans> spans = {})
{
    RawTable raw;
    raw.colPos = std::move(colPos);
    raw.spans = std::move(spans);
    return raw;
}

RawTable WithRows(std::vector<qint16> rowPos, std::vector<Spans> spans = {})
{
    RawTable raw;
    raw.rowPos = std::move(rowPos);
    raw.spans = std::move(spans);
    return raw;
}

// Regular edges, so that the spans alone decide whether the record is acceptable.
RawTable Sized(int cols, int rows, std::vector<Spans> spans)
{
    RawTable raw;
    raw.colPos = Edges(cols, 1365);
    raw.rowPos = Edges(rows, 405);
    raw.spans = std::move(spans);
    return raw;
}

// Keeps the edges of a 1 by 1 table; std::nullopt leaves that count truthful.
RawTable WithCounts(std::optional<qint16> colCount, std::optional<qint16> rowCount)
{
    RawTable raw;
    raw.colCount = colCount;
    raw.rowCount = rowCount;
    return raw;
}

// Spans are listed row after row. A positive pair is a cell's own size; a covered cell stores zero
// or negative steps back to its spanning cell. In OffsetsLeadElsewhere the last of four cells
// holds {0, -1}, which leads up to the covered cell (0, 1), where {-1, -1} would reach the owner
// at (0, 0). In OverlappingSpans the first cell covers columns 0 and 1 while the second claims 1
// and 2. MaxExtent + 1 still fits a qint16, so that case tests the limit and not an overflow.
INSTANTIATE_TEST_SUITE_P(
    Records, HostileTableRecord,
    testing::Values(
        HostileCase{"NoColumns", WithCols({0})},
        HostileCase{"TooManyColumns", WithCols(Edges(TableGrid::Max_Cols + 1, 100))},
        HostileCase{"NegativeColumnCount", WithCounts(-1, std::nullopt)},
        HostileCase{"HugeRowCount", WithCounts(std::nullopt, 32767)},
        HostileCase{"NoRows", WithRows({0})},
        HostileCase{"TooManyRows", WithRows(Edges(TableGrid::Max_Rows + 1, 100))},
        HostileCase{"FirstEdgeNotZero", WithCols({15, 1365})},
        HostileCase{"EqualEdges", WithCols({0, 1365, 1365})},
        HostileCase{"EdgesGoingBack", WithRows({0, 405, 300})},
        HostileCase{"NegativeEdge", WithCols({0, -5})},
        HostileCase{"PastTheLargestExtent", WithCols({0, TableGrid::MaxExtent + 1})},
        HostileCase{"SpanPastTheRightEdge", Sized(2, 1, {{3, 1}, {-1, 0}})},
        HostileCase{"SpanPastTheBottom", Sized(1, 2, {{1, 3}, {0, -1}})},
        HostileCase{"CoveredCellOutsideAnySpan", Sized(2, 1, {{1, 1}, {-1, 0}})},
        HostileCase{"OverlappingSpans", Sized(3, 1, {{2, 1}, {2, 1}, {-1, 0}})},
        HostileCase{"CellCoveringItself", Sized(1, 1, {{0, 0}})},
        HostileCase{"OffsetsLeadElsewhere", Sized(2, 2, {{2, 2}, {-1, 0}, {0, -1}, {0, -1}})},
        HostileCase{"OwnCellInsideASpan", Sized(2, 1, {{2, 1}, {1, 1}})}),
    [](const testing::TestParamInfo<HostileCase> &info) { return info.param.name; });

TEST(TableGrid, TruncatedRecordIsAReadError)
{
    QByteArray record = RecordOf(TableGrid::NewTable());
    // Cuts into the margin, the last value of the record, so the failure comes after everything
    // else has been read; the target must still be untouched.
    record.chop(1);
    TableGrid target = GridFromPicture({"ab"});
    ByteReader reader(record);
    try {
        target.GetFromFile(reader);
        FAIL() << "read without complaint";
    } catch (const AppError &error) {
        EXPECT_EQ(error.number(), AppError::InputPastEnd);
    }
    EXPECT_EQ(Picture(target), QStringList({"ab"}));
}

// Spaces alone do not fill a table, a line break does, and text in a covered cell is ignored.
TEST(TableGrid, FilledLooksAtCellsOfTheirOwn)
{
    const struct
    {
        const char *name;
        QString ownText;
        QString coveredText;
        bool filled;
    } cases[] = {
        {"empty", {}, {}, false},
        {"blanks", QStringLiteral("   "), {}, false},
        {"text among blanks", QStringLiteral("  x "), {}, true},
        {"line break", QStringLiteral("\r\n"), {}, true},
        {"text only in a covered cell", {}, QStringLiteral("hidden"), false},
    };
    for (const auto &c : cases) {
        TableGrid grid = GridFromPicture({"aa", "bc"});
        grid.Cell(0, 0).Text = c.ownText;
        // GridFromPicture gives b and c their letters as text, which would make every case count
        // as filled.
        grid.Cell(1, 0).Text.clear();
        grid.Cell(1, 1).Text.clear();
        grid.Cell(0, 1).Text = c.coveredText;
        EXPECT_EQ(grid.Filled(), c.filled) << c.name;
    }
}

// Unlike Filled, UsesLink must look at covered cells too, since they keep their LinkID.
TEST(TableGrid, LinkOfACoveredCellIsInUse)
{
    TableGrid grid = GridFromPicture({"aa"});
    grid.Cell(0, 1).LinkID = 2;
    EXPECT_TRUE(grid.UsesLink(2));
    EXPECT_FALSE(grid.UsesLink(3));
}

// GrowRows returns the growth it granted. The edges start at 0, 14900 and 29800; after 150 more
// the last is at 29950, so a request for 400 gets the remaining 50 and the next gets 0.
TEST(TableGrid, GrowingRowsStopsAtTheLargestExtent)
{
    TableGrid grid = GridFromPicture({"a", "b"}, PictureColWidth, 14900);
    EXPECT_EQ(grid.GrowRows(1, 150), 150);
    EXPECT_EQ(grid.Frame().RowPos, (std::vector<qint16>{0, 15050, 29950}));
    EXPECT_EQ(grid.GrowRows(2, 400), 50);
    EXPECT_EQ(grid.Frame().RowPos.back(), TableGrid::MaxExtent);
    EXPECT_EQ(grid.GrowRows(1, 10), 0);
    EXPECT_EQ(grid.GrowRows(0, 10), 0) << "the top edge stays at 0";
}

TEST(TableGrid, CellOutsideTheTableIsAnError)
{
    const TableGrid grid = GridFromPicture({"ab"});
    EXPECT_THROW((void)grid.Cell(1, 0), AppError);
    EXPECT_THROW((void)grid.Cell(0, -1), AppError);
}

struct HitCase
{
    const char *name;
    int x;
    int y;
    // The expected cell when a covered cell answers as the one spanning it; withoutSpans expects
    // the bare grid position. std::nullopt means outside the table.
    std::optional<TableGrid::Position> withSpans;
    std::optional<TableGrid::Position> withoutSpans;
};

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheCellUnderThePoint)
{
    const TableGrid grid = GridFromPicture({"aab", "cdd"});
    const HitCase &c = GetParam();
    EXPECT_EQ(grid.HitTest(c.x, c.y, TableGrid::SpanUse::WithSpans), c.withSpans);
    EXPECT_EQ(grid.HitTest(c.x, c.y, TableGrid::SpanUse::WithoutSpans), c.withoutSpans);
}

// A point on a line belongs to the cell left of it or above it. Hence x = 0 hits nothing while y =
// 810, the bottom edge, still hits the last row. At x = 1366 the bare column is 1, but cell a
// spans it, so with spans the answer is (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    testing::Values(HitCase{"OnLinesBelongsLeftAndAbove", 1365, 405, TableGrid::Position{0, 0},
                            TableGrid::Position{0, 0}},
                    HitCase{"InsideAMergedCell", 1366, 200, TableGrid::Position{0, 0}, TableGrid::Position{0, 1}},
                    HitCase{"CoveredHalfOfASpan", 3000, 600, TableGrid::Position{1, 1}, TableGrid::Position{1, 2}},
                    HitCase{"OnTheLeftEdge", 0, 200, std::nullopt, std::nullopt},
                    HitCase{"BeyondTheRightEdge", 4096, 200, std::nullopt, std::nullopt},
                    HitCase{"OnTheBottomEdge", 100, 810, TableGrid::Position{1, 0}, TableGrid::Position{1, 0}}),
    [](const testing::TestParamInfo<HitCase> &info) { return info.param.name; });

TEST(TableGrid, EdgesMoveWithinTheLargestExtent)
{
    TableGrid grid = GridFromPicture({"ab", "cd"});
    // Edges after the moved one shift along: 1365 becomes 1000 and 2730 becomes 2365, so the
    // second column keeps its width.
    EXPECT_EQ(grid.MoveEdges(TableGrid::Direction::Across, 1, -365), TableGrid::Edit::Ok);
    EXPECT_EQ(grid.Frame().ColPos, (std::vector<qint16>{0, 1000, 2365}));
    EXPECT_EQ(grid.MoveEdges(TableGrid::Direction::Across, 1, -1000), TableGrid::Edit::Invalid) << "a column vanishes";
    EXPECT_EQ(grid.MoveEdges(TableGrid::Direction::Down, 0, 10), TableGrid::Edit::Invalid) << "the top edge stays";
    // One twip too far: 810 + 29191 is 30001. The next call, one twip less, lands on the limit and
    // is accepted.
    EXPECT_EQ(grid.MoveEdges(TableGrid::Direction::Down, 2, 30000 - 810 + 1), TableGrid::Edit::TooLarge);
    EXPECT_EQ(grid.MoveEdges(TableGrid::Direction::Down, 2, 30000 - 810), TableGrid::Edit::Ok);
    EXPECT_EQ(grid.Frame().RowPos, (std::vector<qint16>{0, 405, 30000}));
    EXPECT_EQ(Picture(grid), QStringList({"ab", "cd"}));
}

TEST(TableGrid, EveryLineGrowsByTheSameAmount)
{
    TableGrid grid = GridFromPicture({"ab"});
    // Edge n moves by n times 30, so 1365 becomes 1395 and 2730 becomes 2790.
    EXPECT_EQ(grid.GrowEveryLine(30), TableGrid::Edit::Ok);
    EXPECT_EQ(grid.Frame().ColPos, (std::vector<qint16>{0, 1395, 2790}));
    EXPECT_EQ(grid.Frame().RowPos, (std::vector<qint16>{0, 435}));
    // The columns would survive at 960 twips, but the only row would shrink to 0, and that refuses
    // the whole edit.
    EXPECT_EQ(grid.GrowEveryLine(-435), TableGrid::Edit::Invalid);
    EXPECT_EQ(grid.GrowEveryLine(15000), TableGrid::Edit::TooLarge);
    EXPECT_EQ(grid.Frame().ColPos, (std::vector<qint16>{0, 1395, 2790})) << "refused: nothing moved";
}
