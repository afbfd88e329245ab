/*
 * Keeps a table as a flat list of cells beside the twip positions of its row and column lines, and
 * edits both together. A merged block is a span in one cell and back offsets in the cells it
 * covers, which SpanningCell follows. Adding, deleting, merging and splitting first run their
 * check, which includes the tiling, and only then change anything. One body serves rows and
 * columns by looking at the grid through LinesOf. A cell's slot is worked out from the frame's
 * column count, so cells and positions must agree in shape whenever a cell is looked up.
 */
#include "TableGrid.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "StringRoutines.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A new table's column leaves this much room for text, its row one line.
constexpr int NewTableTextWidth = 1200;
constexpr int NewTableRows = 2;
constexpr int NewTableCols = 3;

// The cells seen along one direction: a line is a row (Down) or a column
// (Across), and k counts the cells along a line.  span() is a cell's
// SizeVer (Down) or SizeHor (Across), cross() the other one.
template <typename Grid>
class LinesOf
{
public:
    LinesOf(Grid &grid, TableGrid::Direction direction)
        : m_grid(grid)
        , m_down(direction == TableGrid::Direction::Down)
    {
    }

    // Read from the grid at each call, so once AddLine has inserted its position the count
    // includes the new line.
    int count() const { return m_down ? m_grid.Rows() : m_grid.Cols(); }
    int across() const { return m_down ? m_grid.Cols() : m_grid.Rows(); }
    // The result follows Grid: a const grid hands out const cells, so ConstLines cannot change
    // them.
    auto &at(int line, int k) const { return m_down ? m_grid.Cell(line, k) : m_grid.Cell(k, line); }
    template <typename Cell>
    auto &span(Cell &cell) const { return m_down ? cell.SizeVer : cell.SizeHor; }
    template <typename Cell>
    auto &cross(Cell &cell) const { return m_down ? cell.SizeHor : cell.SizeVer; }
    int lineOf(TableGrid::Position position) const { return m_down ? position.row : position.col; }
    int kOf(TableGrid::Position position) const { return m_down ? position.col : position.row; }
    TableGrid::Position position(int line, int k) const
    {
        return m_down ? TableGrid::Position{line, k} : TableGrid::Position{k, line};
    }

private:
    Grid &m_grid;
    bool m_down;
};

using Lines = LinesOf<TableGrid>;
using ConstLines = LinesOf<const TableGrid>;

// Makes every other cell of the span of (row, col) a covered cell leading
// back to it.
void CoverSpan(TableGrid &grid, int row, int col)
{
    const TableCell &origin = grid.Cell(row, col);
    const int lastRow = row + origin.SizeVer;
    const int lastCol = col + origin.SizeHor;
    for (int r = row; r < lastRow; ++r) {
        for (int c = col; c < lastCol; ++c) {
            if (r == row && c == col)
                continue;
            TableCell &covered = grid.Cell(r, c);
            // For an origin at (1, 1), the cell at (2, 3) gets SizeHor 1 - 3 = -2 and SizeVer 1 -
            // 2 = -1.
            covered.SizeHor = static_cast<qint16>(col - c);
            covered.SizeVer = static_cast<qint16>(row - r);
        }
    }
}

[[noreturn]] void RefuseRecord()
{
    throw AppError(AppError::BadFileHeader);
}

void PutPositions(ByteWriter &file, const std::vector<qint16> &positions)
{
    // Counts lines, one less than the positions: three columns write 3 and then four positions.
    file.writeInt16(static_cast<qint16>(positions.size() - 1));
    for (const qint16 position : positions)
        file.writeInt16(position);
}

// A line count and its positions; the count is checked before anything is
// made of it.
std::vector<qint16> GetPositions(ByteReader &file, int maxLines)
{
    const qint16 count = file.readInt16();
    if (count < 1 || count > maxLines)
        RefuseRecord();
    // One entry more than lines, for the far edge of the last one.
    std::vector<qint16> positions(count + 1);
    for (qint16 &position : positions)
        position = file.readInt16();
    return positions;
}

bool ValidPositions(const std::vector<qint16> &positions)
{
    if (positions.empty() || positions.front() != 0 || positions.back() > TableGrid::MaxExtent)
        return false;
    // Looks for a neighbouring pair that does not increase: 0, 405, 405 has one and fails, while a
    // lone 0 has no pair and passes. With none found the last position is the largest, so testing
    // it alone against MaxExtent is enough.
    return std::adjacent_find(positions.cbegin(), positions.cend(), std::greater_equal<qint16>()) == positions.cend();
}

} // namespace

TableGrid TableGrid::NewTable()
{
    TableGrid grid;
    // With the default margin of 75 a column is 150 + 15 + 1200 = 1365 twips wide and a row 150 +
    // 15 + 240 = 405 high.
    const int colWidth = 2 * grid.m_frame.MARGIN + CellLineTwips + NewTableTextWidth;
    const int rowHeight = 2 * grid.m_frame.MARGIN + CellLineTwips + TableCell::DefaultLineHeight;
    // Copied so that the default border and margin stay while the positions are replaced.
    TableFrame frame = grid.m_frame;
    frame.ColPos.clear();
    frame.RowPos.clear();
    for (int c = 0; c <= NewTableCols; ++c)
        frame.ColPos.push_back(static_cast<qint16>(c * colWidth));
    for (int r = 0; r <= NewTableRows; ++r)
        frame.RowPos.push_back(static_cast<qint16>(r * rowHeight));
    grid.SetFrame(std::move(frame));
    return grid;
}

void TableGrid::SetFrame(TableFrame frame)
{
    // Rows() and Cols() subtract one from the list sizes, so an empty list would count as -1
    // lines.
    if (frame.ColPos.empty())
        frame.ColPos.push_back(0);
    if (frame.RowPos.empty())
        frame.RowPos.push_back(0);
    // Must precede the making of the cells, whose number comes from the new frame.
    m_frame = std::move(frame);
    m_cells.assign(static_cast<size_t>(Rows()) * Cols(), TableCell());
}

const TableCell &TableGrid::Cell(int row, int col) const
{
    // Without this test a column past the end could silently reach a cell of the next row.
    if (!Contains(row, col))
        throw AppError(AppError::SubscriptOutOfRange);
    return m_cells[static_cast<size_t>(row) * Cols() + col];
}

TableCell &TableGrid::Cell(int row, int col)
{
    // as_const picks the const overload; without it this function would call itself. Casting const
    // away is allowed because the object is not const here.
    return const_cast<TableCell &>(std::as_const(*this).Cell(row, col));
}

TableGrid::Position TableGrid::SpanningCell(int row, int col) const
{
    const TableCell &cell = Cell(row, col);
    if (cell.IsOwn())
        return {row, col};
    // The offsets are 0 or less, so adding them steps up and left: a covered cell at (2, 3) with
    // SizeVer -1 and SizeHor -2 leads to (1, 1).
    return {row + cell.SizeVer, col + cell.SizeHor};
}

int TableGrid::TextWidth(int row, int col) const
{
    const TableCell &cell = Cell(row, col);
    // Needs a cell of its own, since a covered cell's SizeHor points backwards. A column of 1365
    // twips with margin 75 leaves 1365 - 150 - 15 = 1200.
    return m_frame.ColPos.at(col + cell.SizeHor) - m_frame.ColPos.at(col) - 2 * m_frame.MARGIN - CellLineTwips;
}

int TableGrid::TextRoom(int row, int col) const
{
    const TableCell &cell = Cell(row, col);
    // Measured over all spanned rows: two rows of 405 twips give 810 - 165 = 645.
    return m_frame.RowPos.at(row + cell.SizeVer) - m_frame.RowPos.at(row) - 2 * m_frame.MARGIN - CellLineTwips;
}

int TableGrid::SpareRoom(int row) const
{
    // Empty at first, because a starting 0 would hide every positive result; a table without
    // columns gives 0.
    std::optional<int> spare;
    for (int col = 0; col < Cols(); ++col) {
        const Position spanning = SpanningCell(row, col);
        const TableCell &cell = Cell(spanning.row, spanning.col);
        // A cell spanning several rows counts with its full height in each of them. In 240 twips
        // of room, one line of 240 leaves 0 and two leave -240.
        const int free = TextRoom(spanning.row, spanning.col) - cell.LineCount * cell.LineHeight;
        spare = std::min(spare.value_or(free), free);
    }
    return spare.value_or(0);
}

int TableGrid::GrowRows(int firstEdge, int amount)
{
    std::vector<qint16> &positions = m_frame.RowPos;
    // Edge 0 is the top of the table and must stay at 0.
    if (firstEdge < 1 || firstEdge > Rows())
        return 0;
    // With the bottom edge at 29900, a request for 405 is cut to the 100 twips left.
    const int grown = std::min(amount, MaxExtent - positions.back());
    if (grown <= 0)
        return 0;
    for (auto edge = positions.begin() + firstEdge; edge != positions.end(); ++edge)
        *edge = static_cast<qint16>(*edge + grown);
    return grown;
}

TableGrid::Edit TableGrid::MoveEdges(Direction direction, int firstEdge, int amount)
{
    std::vector<qint16> &positions = Positions(direction);
    const int lines = static_cast<int>(positions.size()) - 1;
    // Later edges all move by the same amount, so only the line before firstEdge changes size and
    // this one comparison finds a vanishing line. The index tests come first to keep the list from
    // being read out of range.
    if (firstEdge < 1 || firstEdge > lines || positions[firstEdge] + amount <= positions[firstEdge - 1])
        return Edit::Invalid;
    if (positions.back() + amount > MaxExtent)
        return Edit::TooLarge;
    // Edges 0, 405, 810 with firstEdge 1 and amount -300 become 0, 105, 510.
    for (auto edge = positions.begin() + firstEdge; edge != positions.end(); ++edge)
        *edge = static_cast<qint16>(*edge + amount);
    return Edit::Ok;
}

TableGrid::Edit TableGrid::GrowEveryLine(int amount)
{
    Edit verdict = Edit::Ok;
    // Builds a new list without touching the frame. The verdict is shared by both calls: once the
    // columns have failed, the call for the rows stops at its first edge and the reason is kept.
    const auto grown = [amount, &verdict](const std::vector<qint16> &positions) {
        std::vector<qint16> result;
        for (size_t k = 0; k < positions.size(); ++k) {
            // Edge k has k lines before it and moves k times amount: 0, 405, 810 with 30 give 0,
            // 435, 870.
            const long edge = positions[k] + long(amount) * long(k);
            if (edge > MaxExtent)
                verdict = Edit::TooLarge;
            else if (k > 0 && edge <= result.back())
                verdict = Edit::Invalid;
            if (verdict != Edit::Ok)
                return result;
            result.push_back(static_cast<qint16>(edge));
        }
        return result;
    };
    std::vector<qint16> cols = grown(m_frame.ColPos);
    std::vector<qint16> rows = grown(m_frame.RowPos);
    if (verdict != Edit::Ok)
        return verdict;
    // Stored only when both lists are good, so a failure in the rows cannot leave changed columns
    // behind.
    m_frame.ColPos = std::move(cols);
    m_frame.RowPos = std::move(rows);
    return Edit::Ok;
}

std::optional<TableGrid::Position> TableGrid::HitTest(int x, int y, SpanUse spans) const
{
    const std::vector<qint16> &cols = m_frame.ColPos;
    const std::vector<qint16> &rows = m_frame.RowPos;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            const TableCell &cell = Cell(row, col);
            int lastCol = col + 1;
            int lastRow = row + 1;
            if (spans == SpanUse::WithSpans) {
                if (!cell.IsOwn())
                    continue;
                // Held to the last edge so that a span reaching past the table cannot index beyond
                // the lists.
                lastCol = std::min(col + cell.SizeHor, Cols());
                lastRow = std::min(row + cell.SizeVer, Rows());
            }
            // Open at the left and top, closed at the right and bottom: with a row line at 405, y
            // = 405 hits the row above and 406 the one below, while x = 0 or y = 0 hits nothing.
            if (cols[col] < x && x <= cols[lastCol] && rows[row] < y && y <= rows[lastRow])
                return Position{row, col};
        }
    }
    return std::nullopt;
}

std::vector<qint16> &TableGrid::Positions(Direction direction)
{
    return direction == Direction::Down ? m_frame.RowPos : m_frame.ColPos;
}

const std::vector<qint16> &TableGrid::Positions(Direction direction) const
{
    return direction == Direction::Down ? m_frame.RowPos : m_frame.ColPos;
}

void TableGrid::Resize(int rows, int cols)
{
    // Rows() and Cols() still give the old shape here, so old and new slots are worked out with
    // different column counts.
    std::vector<TableCell> cells(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < std::min(rows, Rows()); ++r) {
        for (int c = 0; c < std::min(cols, Cols()); ++c)
            cells[static_cast<size_t>(r) * cols + c] = std::move(m_cells[static_cast<size_t>(r) * Cols() + c]);
    }
    m_cells = std::move(cells);
}

TableGrid::Edit TableGrid::CheckAddLine(Direction direction, int index) const
{
    const int count = LineCount(direction);
    // The edits follow spans and offsets without further checks, so a table that does not tile is
    // refused here.
    if (index < 0 || index >= count || !IsTiled())
        return Edit::Invalid;
    const int limit = direction == Direction::Down ? Max_Rows : Max_Cols;
    const std::vector<qint16> &positions = Positions(direction);
    const int size = positions[index + 1] - positions[index];
    if (count >= limit || positions.back() + size > MaxExtent)
        return Edit::TooLarge;
    return Edit::Ok;
}

TableGrid::Edit TableGrid::AddLine(Direction direction, int index)
{
    const Edit verdict = CheckAddLine(direction, index);
    if (verdict != Edit::Ok)
        return verdict;
    Lines lines(*this, direction);
    // Where each column (row) of cells receives its new cell, found before
    // anything moves: right after the cell that spans line index there.
    std::vector<int> newCellAt(lines.across());
    // With index 0, a cell spanning rows 0 and 1 puts the new cell at row 2, while a one-row cell
    // beside it puts it at row 1. The span keeps its length of 2 and then lies over row 0 and the
    // inserted row.
    for (int k = 0; k < lines.across(); ++k) {
        const Position here = lines.position(index, k);
        const Position spanning = SpanningCell(here.row, here.col);
        newCellAt[k] = lines.lineOf(spanning) + lines.span(Cell(spanning.row, spanning.col));
    }
    // Cells before positions, because Resize reads the old shape from the positions; no cell may
    // be looked up until the positions have followed.
    if (direction == Direction::Down)
        Resize(Rows() + 1, Cols());
    else
        Resize(Rows(), Cols() + 1);
    std::vector<qint16> &positions = Positions(direction);
    const qint16 oldEnd = positions[index + 1];
    const int size = oldEnd - positions[index];
    // With 0, 405, 810 and index 0 this gives 0, 405, 405, 810, and the loop then moves the last
    // two to 810 and 1215.
    positions.insert(positions.begin() + index + 1, oldEnd);
    for (auto edge = positions.begin() + index + 2; edge != positions.end(); ++edge)
        *edge = static_cast<qint16>(*edge + size);

    for (int k = 0; k < lines.across(); ++k) {
        const int newLine = newCellAt[k];
        // Runs backwards so that each cell is copied before it is overwritten. Offsets are
        // relative, so spans behind the new cell stay right when they move as a whole.
        for (int line = lines.count() - 1; line > newLine; --line)
            lines.at(line, k) = lines.at(line - 1, k);
        TableCell &added = lines.at(newLine, k);
        // newLine is at least 1, since a cell of its own spans at least one line, so there is a
        // cell before it.
        added.CopyCell(lines.at(newLine - 1, k));
        // Also resets the spans, so offsets copied from a covered neighbour do not stay in the new
        // cell.
        added.MakeNewCell();
    }
    ClearSelection();
    return Edit::Ok;
}

TableGrid::Edit TableGrid::CheckDeleteLine(Direction direction, int index) const
{
    const int count = LineCount(direction);
    if (index < 0 || index >= count || count <= 1 || !IsTiled())
        return Edit::Invalid;
    return Edit::Ok;
}

TableGrid::Edit TableGrid::DeleteLine(Direction direction, int index)
{
    const Edit verdict = CheckDeleteLine(direction, index);
    if (verdict != Edit::Ok)
        return verdict;
    const int count = LineCount(direction);
    Lines lines(*this, direction);
    // Each line takes over the cells of the next one. Going forwards, next is still unchanged when
    // it is read, and the last line is left for Resize to drop.
    for (int line = index; line < count; ++line) {
        for (int k = 0; k < lines.across(); ++k) {
            TableCell &cell = lines.at(line, k);
            // Deleting row 1 of a span over rows 0 to 2: the cell there has SizeVer -1, so the
            // cell at row 0 goes from 3 to 2. The other columns of the span have a cross offset
            // below 0 and are passed over, or it would shrink once for each.
            if (line == index) {
                // A span through the deleted line loses it: the span's own
                // cell is shortened once, from its first cell on the line.
                if (lines.span(cell) < 0 && lines.cross(cell) == 0)
                    --lines.span(lines.at(index + lines.span(cell), k));
                else if (lines.span(cell) > 1)
                    --lines.span(cell);
            }
            if (line + 1 == count)
                continue;
            const TableCell &next = lines.at(line + 1, k);
            // next lies in a span that does not move: this cell stays in it.
            const bool sameSpan = !next.IsOwn() && line + 1 + lines.span(next) <= index;
            if (sameSpan && line == index && cell.IsOwn())
                continue; // the span's own cell keeps its text, font and colours
            // Within the same span the distance from this place to the spanning cell is unchanged,
            // so the offsets stay and only the hidden values move. A span that starts behind the
            // deleted line moves whole, and its sizes and offsets are copied as they are.
            const qint16 sizeHor = cell.SizeHor;
            const qint16 sizeVer = cell.SizeVer;
            cell.CopyCell(next);
            if (sameSpan) {
                cell.SizeHor = sizeHor;
                cell.SizeVer = sizeVer;
            }
        }
    }
    if (direction == Direction::Down)
        Resize(Rows() - 1, Cols());
    else
        Resize(Rows(), Cols() - 1);

    std::vector<qint16> &positions = Positions(direction);
    // From 0, 405, 810, 1215 with index 1 the size is 405: erasing 810 leaves 0, 405, 1215, and
    // the loop brings the last to 810.
    const int size = positions[index + 1] - positions[index];
    positions.erase(positions.begin() + index + 1);
    for (auto edge = positions.begin() + index + 1; edge != positions.end(); ++edge)
        *edge = static_cast<qint16>(*edge - size);
    ClearSelection();
    return Edit::Ok;
}

TableGrid::Edit TableGrid::CheckMerge(Direction direction, int row, int col) const
{
    if (!Contains(row, col) || !Cell(row, col).IsOwn() || !IsTiled())
        return Edit::Invalid;
    const ConstLines lines(*this, direction);
    const TableCell &cell = Cell(row, col);
    const int next = lines.lineOf({row, col}) + lines.span(cell);
    if (next >= lines.count())
        return Edit::Invalid;
    const TableCell &neighbour = lines.at(next, lines.kOf({row, col}));
    // A covered neighbour fails here too, its offset being 0 or less while cell spans at least 1.
    // Equal cross sizes from the same k make the joined block a rectangle.
    if (lines.cross(neighbour) != lines.cross(cell))
        return Edit::SpansDiffer;
    return Edit::Ok;
}

TableGrid::Edit TableGrid::Merge(Direction direction, int row, int col)
{
    const Edit verdict = CheckMerge(direction, row, col);
    if (verdict != Edit::Ok)
        return verdict;
    const Lines lines(*this, direction);
    TableCell &cell = Cell(row, col);
    const TableCell &neighbour = lines.at(lines.lineOf({row, col}) + lines.span(cell), lines.kOf({row, col}));
    // The neighbour's span must be read before CoverSpan turns it into an offset: 2 and 1 give 3.
    lines.span(cell) = static_cast<qint16>(lines.span(cell) + lines.span(neighbour));
    // Covers the whole enlarged block, so cells that led back to the neighbour now lead to (row,
    // col).
    CoverSpan(*this, row, col);
    return Edit::Ok;
}

TableGrid::Edit TableGrid::MergeSelected(Direction direction, std::vector<Position> *grown)
{
    if (!IsTiled())
        return Edit::Invalid;
    // Merging is done on a copy, so a run that fails halfway leaves this table as it was.
    TableGrid changed = *this;
    const Lines lines(changed, direction);
    // The selected cell right after the span of (row, col), if any.
    const auto selectedAfter = [&](int row, int col) {
        const int next = lines.lineOf({row, col}) + lines.span(changed.Cell(row, col));
        if (next >= lines.count())
            return false;
        const Position after = lines.position(next, lines.kOf({row, col}));
        // Taking the mark from the spanning cell makes a selected cell that does not line up count
        // as following, so Merge answers SpansDiffer instead of the run ending quietly.
        const Position spanning = changed.SpanningCell(after.row, after.col);
        return changed.Cell(spanning.row, spanning.col).Selected;
    };
    std::vector<Position> merged;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            const TableCell &cell = changed.Cell(row, col);
            if (!cell.IsOwn() || !cell.Selected || !selectedAfter(row, col))
                continue;
            // Each merge lengthens the span, so the test looks one cell further every time. The
            // cells taken in are covered from then on and the loops skip them.
            while (selectedAfter(row, col)) {
                if (const Edit verdict = changed.Merge(direction, row, col); verdict != Edit::Ok)
                    return verdict;
            }
            merged.push_back({row, col});
        }
    }
    if (merged.empty())
        return Edit::Invalid;
    // Cells taken in still carry their marks from before the merge.
    for (TableCell &cell : changed.m_cells)
        cell.Selected = cell.Selected && cell.IsOwn();
    *this = std::move(changed);
    if (grown)
        *grown = std::move(merged);
    return Edit::Ok;
}

TableGrid::Edit TableGrid::CheckSplit(Direction direction, int row, int col) const
{
    if (!Contains(row, col) || !Cell(row, col).IsOwn() || !IsTiled())
        return Edit::Invalid;
    if (ConstLines(*this, direction).span(Cell(row, col)) <= 1)
        return Edit::Invalid;
    return Edit::Ok;
}

TableGrid::Edit TableGrid::Split(Direction direction, int row, int col)
{
    const Edit verdict = CheckSplit(direction, row, col);
    if (verdict != Edit::Ok)
        return verdict;
    const Lines lines(*this, direction);
    TableCell &cell = Cell(row, col);
    // Shortened first, so that freed is the line let go: a cell at row 0 with SizeVer 2 drops to 1
    // and frees row 1.
    --lines.span(cell);
    const int freed = lines.lineOf({row, col}) + lines.span(cell);
    const int firstK = lines.kOf({row, col});
    // A block three columns wide frees three single cells here, not one cell three wide.
    for (int k = firstK; k < firstK + lines.cross(cell); ++k) {
        TableCell &shown = lines.at(freed, k);
        shown.SizeHor = 1;
        shown.SizeVer = 1;
    }
    return Edit::Ok;
}

void TableGrid::ClearSelection()
{
    for (TableCell &cell : m_cells)
        cell.Selected = false;
}

bool TableGrid::Filled() const
{
    return std::any_of(m_cells.cbegin(), m_cells.cend(),
                       [](const TableCell &cell) { return cell.IsOwn() && !IsBlank(cell.Text); });
}

bool TableGrid::UsesLink(qint16 id) const
{
    // Cells without a link hold 0, so id 0 finds those.
    return std::any_of(m_cells.cbegin(), m_cells.cend(), [id](const TableCell &cell) { return cell.LinkID == id; });
}

bool TableGrid::IsTiled() const
{
    const int rows = Rows();
    const int cols = Cols();
    // The signs are tested first, as a negative count would become a huge size_t.
    if (rows < 0 || cols < 0 || m_cells.size() != static_cast<size_t>(rows) * cols)
        return false;
    std::vector<bool> taken(m_cells.size(), false);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const TableCell &origin = Cell(row, col);
            if (!origin.IsOwn())
                continue;
            if (row + origin.SizeVer > rows || col + origin.SizeHor > cols)
                return false;
            for (int r = row; r < row + origin.SizeVer; ++r) {
                for (int c = col; c < col + origin.SizeHor; ++c) {
                    const size_t slot = static_cast<size_t>(r) * cols + c;
                    // A slot claimed twice means that two spans overlap.
                    if (taken[slot])
                        return false;
                    taken[slot] = true;
                    const TableCell &covered = Cell(r, c);
                    if ((r != row || c != col) && (covered.SizeHor != col - c || covered.SizeVer != row - r))
                        return false;
                }
            }
        }
    }
    // An unclaimed slot is a covered cell that no span holds.
    return std::all_of(taken.cbegin(), taken.cend(), [](bool slot) { return slot; });
}

bool TableGrid::HasValidPositions() const
{
    return ValidPositions(m_frame.ColPos) && ValidPositions(m_frame.RowPos);
}

void TableGrid::PutInFile(ByteWriter &file) const
{
    // The positions go first because reading needs both counts to know how many cells follow.
    PutPositions(file, m_frame.ColPos);
    PutPositions(file, m_frame.RowPos);
    for (const TableCell &cell : m_cells)
        cell.PutInFile(file);
    file.writeInt16(m_frame.BorderWidth);
    file.writeBool16(m_frame.BorderVisible);
    file.writeUInt32(m_frame.BorderColor);
    file.writeInt16(m_frame.MARGIN);
}

void TableGrid::GetFromFile(ByteReader &file)
{
    // Filled apart from this table and moved over at the end, so a refused record changes nothing
    // here.
    TableGrid read;
    read.m_frame.ColPos = GetPositions(file, Max_Cols);
    read.m_frame.RowPos = GetPositions(file, Max_Rows);
    read.m_cells.resize(static_cast<size_t>(read.Rows()) * read.Cols());
    for (TableCell &cell : read.m_cells)
        cell.GetFromFile(file);
    read.m_frame.BorderWidth = file.readInt16();
    read.m_frame.BorderVisible = file.readBool16();
    read.m_frame.BorderColor = file.readUInt32();
    read.m_frame.MARGIN = file.readInt16();
    if (!read.HasValidPositions() || !read.IsTiled())
        RefuseRecord();
    *this = std::move(read);
}
