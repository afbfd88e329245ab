/*
 * Edits a table for a view: commands, keys and mouse events become changes to a grid of cells
 * around one current cell, followed by redraws. Typed text lives in the view's editor until it is
 * committed, so operations that copy or change the grid commit it first and hide the editor before
 * edges move. Changes that can fail halfway, such as fonts, margins, splits and column widths, run
 * on a copy of the grid, where texts wrap again and rows follow them; Replace then saves one undo
 * snapshot and swaps the copy in, while a refusal drops it. A mouse press chooses between sizing a
 * line and opening a cell, moves drag a guide or a selection, and the release applies the size.
 */
#include "TableGridModel.h"

#include "Cp1252.h"
#include "Numeric.h"
#include "Prompter.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <algorithm>

namespace {

constexpr int TableTooLargeText = 2016;
constexpr int SpansDifferText = 2017;

// A key moves to the cell holding the point this far inside its corner.
constexpr int IntoCell = 15;
// A dragged column keeps this much text width.
constexpr int NarrowestText = 300;
constexpr qint16 SmallestMargin = 15;
constexpr qint16 LargestMargin = 225;
constexpr qint16 ThinnestBorder = 15;
constexpr qint16 ThickestBorder = 75;
// A border may pass the margin by this much before the margin holds it.
constexpr qint16 BorderBeyondMargin = 15;
// What each cell gives the clipboard after its text.
const QString CellSeparator = QStringLiteral("   ");

// Grows grid's rows from firstEdge on by amount when amount is positive;
// false, nothing changed, when the bottom edge would pass the largest extent.
[[nodiscard]] bool GrowRowsWithin(TableGrid &grid, int firstEdge, int amount)
{
    // An amount of zero or less counts as success and moves nothing, so callers can pass need
    // minus room without testing it. A need of 900 in a room of 700 moves the edges down by 200;
    // in a room of 1000 the amount is -100 and the grid stays.
    return amount <= 0 || grid.MoveEdges(TableGrid::Direction::Down, firstEdge, amount) == TableGrid::Edit::Ok;
}

// The height in twips the cell's text takes.
int TextNeed(const TableCell &cell)
{
    return cell.LineCount * cell.LineHeight;
}

// The text of cell (row, col) of grid needs less room than oldNeed twips:
// when that text held the cell's last row up (the row was no higher than the
// text needed), the row comes down to what its tallest cell needs.  A row
// made higher than its texts need keeps its height.  True when it moved.
bool ShrinkRowToText(TableGrid &grid, int row, int col, int oldNeed)
{
    const TableCell &cell = grid.Cell(row, col);
    // Three lines of 240 gave an oldNeed of 720. With two lines left the need is 480, so the first
    // test lets it through; the second stops a row whose room was already above 720. The caller
    // must store the new line count before the call and read oldNeed before that.
    if (TextNeed(cell) >= oldNeed || grid.TextRoom(row, col) > oldNeed)
        return false;
    // Row n lies between edges n and n + 1. A cell in row 2 with a SizeVer of 3 ends in row 4, and
    // its bottom edge is edge 5.
    const int last = row + cell.SizeVer - 1;
    const std::vector<qint16> &rows = grid.Frame().RowPos;
    // A row inside taller cells keeps at least its margins.
    const int lowest = 2 * grid.Frame().MARGIN + CellLineTwips;
    // The smaller limit wins: with 500 spare and a row 600 above lowest, the row comes down by
    // 500. A result of zero or less leaves it as it is.
    const int shrink = std::min(grid.SpareRoom(last), rows[last + 1] - rows[last] - lowest);
    return shrink > 0 && grid.MoveEdges(TableGrid::Direction::Down, last + 1, -shrink) == TableGrid::Edit::Ok;
}

// The text's line breaks, whichever way they came, as CR LF.
QString WithCrLf(QString text)
{
    // The pairs go first: if single CRs were replaced before them, each CR LF would end up as two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), CRLF);
}

} // namespace

// Without a view from the caller, m_view is bound to m_shownNowhere, so the methods can call the
// view without testing for one.
TableGridModel::TableGridModel()
    : m_view(m_shownNowhere)
{
}

TableGridModel::TableGridModel(TableGridView &view)
    : m_view(view)
{
}

void TableGridModel::SetData(const TableFrame &frame)
{
    // Reset drops the old current cell and editor before the new frame arrives. The cells follow
    // through SetDataItem, which ignores positions outside the grid, so the frame has to be set
    // before them.
    Reset();
    m_grid.SetFrame(frame);
}

void TableGridModel::SetDataItem(int row, int col, const TableCell &cell)
{
    if (m_grid.Contains(row, col))
        m_grid.Cell(row, col).CopyCell(cell);
}

// Text still being typed goes into its cell first, and the editor stays open.
TableFrame TableGridModel::GetData()
{
    CommitEditor();
    return m_grid.Frame();
}

// Being const, this does not take text from an open editor; call GetData or Filled first when the
// typed text matters.
std::optional<TableCell> TableGridModel::GetDataItem(int row, int col) const
{
    if (!m_grid.Contains(row, col))
        return std::nullopt;
    TableCell cell;
    cell.CopyCell(m_grid.Cell(row, col));
    return cell;
}

void TableGridModel::DrawAll(TableGridView::CurrentText currentText)
{
    m_view.DrawAll(currentText);
}

void TableGridModel::Reset()
{
    m_current = {};
    m_editorIndex = 0;
    // The copy keeps margin, border and the frame's other settings. One edge per direction means
    // no rows and no columns, since n lines need n + 1 edges.
    TableFrame empty = m_grid.Frame();
    empty.ColPos = {0};
    empty.RowPos = {0};
    m_grid.SetFrame(std::move(empty));
    // The editor is hidden without a commit, because its text belonged to the table just dropped.
    HideEditor();
}

qint16 TableGridModel::SizeHor() const
{
    // 0 tells the caller that there is no current cell, as in an empty table.
    return m_grid.Contains(m_current.row, m_current.col) ? m_grid.Cell(m_current.row, m_current.col).SizeHor : 0;
}

qint16 TableGridModel::SizeVer() const
{
    return m_grid.Contains(m_current.row, m_current.col) ? m_grid.Cell(m_current.row, m_current.col).SizeVer : 0;
}

bool TableGridModel::Filled()
{
    CommitEditor();
    return m_grid.Filled();
}

bool TableGridModel::GetItem(qint16 linkId) const
{
    return m_grid.UsesLink(linkId);
}

qint16 TableGridModel::TableWidth() const
{
    // The sum is worked out as int and may pass what qint16 holds, so it is clamped: 32760 + 15
    // gives 32767 rather than a negative width.
    return Numeric::clampToInt16(m_grid.Frame().ColPos.back() + m_grid.Frame().BorderWidth);
}

void TableGridModel::SelectCell(int row, int col)
{
    if (!m_grid.Contains(row, col))
        return;
    m_current = {row, col};
    // A position covered by a span becomes the position of the cell that owns the span. Marks,
    // editor and picture are left alone here.
    SettleCurrentCell();
}

// Structure ---------------------------------------------------------------

TableGridModel::Edit TableGridModel::AddRow()
{
    return AddLine(Direction::Down);
}

TableGridModel::Edit TableGridModel::AddCol()
{
    return AddLine(Direction::Across);
}

TableGridModel::Edit TableGridModel::DelRow()
{
    return DeleteLine(Direction::Down);
}

TableGridModel::Edit TableGridModel::DelCol()
{
    return DeleteLine(Direction::Across);
}

TableGridModel::Edit TableGridModel::setSizeHor(qint16 value)
{
    return ChangeSpan(Direction::Across, value);
}

TableGridModel::Edit TableGridModel::setSizeVer(qint16 value)
{
    return ChangeSpan(Direction::Down, value);
}

int TableGridModel::CurrentLine(Direction direction) const
{
    return direction == Direction::Down ? m_current.row : m_current.col;
}

TableGridModel::Edit TableGridModel::AddLine(Direction direction)
{
    // The check comes before SaveUndo, so a refused line neither overwrites the undo snapshot nor
    // closes the editor.
    const Edit verdict = m_grid.CheckAddLine(direction, CurrentLine(direction));
    if (verdict == Edit::TooLarge)
        return RefuseTooLarge();
    if (verdict != Edit::Ok)
        return verdict;
    SaveUndo();
    CommitAndHideEditor();
    m_grid.AddLine(direction, CurrentLine(direction));
    Finish();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::DeleteLine(Direction direction)
{
    if (m_grid.CheckDeleteLine(direction, CurrentLine(direction)) != Edit::Ok)
        return Edit::Invalid;
    SaveUndo();
    CommitAndHideEditor();
    m_grid.DeleteLine(direction, CurrentLine(direction));
    // Deleting the last line leaves m_current one past the end: with row 4 current in a table of
    // five rows, it settles on row 3.
    SettleCurrentCell();
    Finish();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::ChangeSpan(Direction direction, qint16 value)
{
    // The value is a step, not a size: 1 merges the current cell in the given direction, or joins
    // the marked cells when there are several, and -1 splits. Other values just commit the editor,
    // hide it and redraw.
    const auto [row, col] = m_current;
    if (value == 1 && SeveralMarked())
        return MergeSelection(direction);
    if (value == 1) {
        const Edit verdict = m_grid.CheckMerge(direction, row, col);
        if (verdict == Edit::Invalid)
            return verdict;
        CommitEditor();
        if (verdict == Edit::SpansDiffer) {
            // The editor stays open with what was typed.
            Prompter::current().inform(GetResText(SpansDifferText));
            return verdict;
        }
        Merge(direction);
    } else if (value == -1) {
        if (m_grid.CheckSplit(direction, row, col) != Edit::Ok)
            return Edit::Invalid;
        // Split works on a copy of m_grid, so the typed text must be in the grid before that copy
        // is made. The undo is saved later, in Replace, once the split is known to fit.
        CommitEditor();
        if (const Edit verdict = Split(direction); verdict != Edit::Ok)
            return verdict;
    } else {
        if (!m_grid.Contains(row, col))
            return Edit::Invalid;
        CommitEditor();
    }
    HideEditor();
    Finish();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::Merge(Direction direction)
{
    // This changes m_grid directly, so the snapshot has to be taken first. ChangeSpan has already
    // checked that the merge is possible.
    SaveUndo();
    m_grid.Merge(direction, m_current.row, m_current.col);
    // A wider cell wraps its text at other places; a longer one keeps them.
    if (direction == Direction::Across)
        RewrapMerged(m_grid, m_current.row, m_current.col);
    return Edit::Ok;
}

bool TableGridModel::SeveralMarked() const
{
    int marked = 0;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col)
            marked += m_grid.Cell(row, col).Selected ? 1 : 0;
    }
    // A single mark does not count as a selection; ChangeSpan then merges from the current cell as
    // if nothing were marked.
    return marked > 1;
}

bool TableGridModel::SelectionMerges(Direction direction) const
{
    // The merge is tried on a copy that is thrown away, so asking changes nothing. SpansDiffer
    // still counts as true; MergeSelection then tells the user why the cells do not join.
    TableGrid trial = m_grid;
    return SeveralMarked() && trial.MergeSelected(direction) != Edit::Invalid;
}

TableGridModel::Edit TableGridModel::MergeSelection(Direction direction)
{
    CommitAndHideEditor();
    // Working on a copy means a refusal leaves the spans and the undo snapshot as they were.
    TableGrid changed = m_grid;
    std::vector<Position> grown;
    if (const Edit verdict = changed.MergeSelected(direction, &grown); verdict != Edit::Ok) {
        if (verdict == Edit::SpansDiffer)
            Prompter::current().inform(GetResText(SpansDifferText));
        return verdict;
    }
    // Wider cells wrap their texts at other places; longer ones keep them.
    if (direction == Direction::Across) {
        for (const auto [row, col] : grown)
            RewrapMerged(changed, row, col);
    }
    Replace(std::move(changed));
    // The joined cells show as they now are, no longer marked.
    m_grid.ClearSelection();
    m_multiSelected = false;
    // The former current cell may now be covered by a joined one, so the current position moves to
    // the cell that owns it.
    SettleCurrentCell();
    Finish();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::Split(Direction direction)
{
    const auto [row, col] = m_current;
    TableGrid changed = m_grid;
    changed.Split(direction, row, col);
    // A split across narrows the cell, so its text has to wrap again. A split downwards keeps the
    // width and the line count, and just the room needs testing.
    if (direction == Direction::Across)
        Rewrap(changed, row, col);
    // The span's last row grows when the text no longer fits.
    const TableCell &cell = changed.Cell(row, col);
    // SizeVer is read after the split: for a cell in row 2 that now spans two rows, edge 4 and
    // those below it move.
    if (!GrowRowsWithin(changed, row + cell.SizeVer, cell.LineHeight * cell.LineCount - changed.TextRoom(row, col)))
        return RefuseTooLarge();
    Replace(std::move(changed));
    return Edit::Ok;
}

void TableGridModel::RewrapMerged(TableGrid &grid, int row, int col) const
{
    // Rewrap overwrites the line count, so the old need is read before it.
    const int oldNeed = TextNeed(grid.Cell(row, col));
    Rewrap(grid, row, col);
    (void)ShrinkRowToText(grid, row, col, oldNeed);
}

void TableGridModel::Rewrap(TableGrid &grid, int row, int col) const
{
    TableCell &cell = grid.Cell(row, col);
    // The old soft breaks come out before wrapping, or the text would keep the line ends of its
    // former width. Row heights are not touched here; callers grow or shrink the rows afterwards.
    const TableGridView::WrappedText wrapped =
        m_view.WrapText(WithoutSoftBreaks(cell.Text), cell.Font, grid.TextWidth(row, col));
    cell.Text = wrapped.text;
    cell.LineCount = wrapped.lineCount;
}

bool TableGridModel::RefitAllCells(TableGrid &grid) const
{
    // On false the grid is left partly refitted, so pass a copy and drop it, as setMARGIN and
    // setBorderWidth do.
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            const TableCell &cell = grid.Cell(row, col);
            if (!cell.IsOwn() || IsBlank(cell.Text))
                continue;
            // cell refers into the grid, so TextNeed(cell) gives a different answer after Rewrap;
            // the earlier value must be kept for ShrinkRowToText.
            const int oldNeed = TextNeed(cell);
            Rewrap(grid, row, col);
            // The cell's first row takes the growth: for row 2 that is edge 3 with those below it.
            // Split and FitRowToText grow the last row of the span instead.
            if (!GrowRowsWithin(grid, row + 1, TextNeed(cell) - grid.TextRoom(row, col)))
                return false;
            (void)ShrinkRowToText(grid, row, col, oldNeed);
        }
    }
    return true;
}

void TableGridModel::Replace(TableGrid changed)
{
    // The snapshot must be taken before m_grid is overwritten. SaveUndo also commits an open
    // editor, but into the old m_grid and not into changed, so callers have to commit before they
    // make their copy, or typed text is missing from the result.
    SaveUndo();
    m_grid = std::move(changed);
}

TableGridModel::Edit TableGridModel::RefuseTooLarge()
{
    Prompter::current().warn(GetResText(TableTooLargeText));
    return Edit::TooLarge;
}

// Properties --------------------------------------------------------------

namespace {

const TableCell &CellOrDefault(const TableGrid &grid, TableGrid::Position at)
{
    // One default cell serves every call, which lets the function return a reference. The property
    // getters read its values when there is no current cell.
    static const TableCell none;
    return grid.Contains(at.row, at.col) ? grid.Cell(at.row, at.col) : none;
}

} // namespace

Colour TableGridModel::BackColor() const
{
    return CellOrDefault(m_grid, m_current).BackColor;
}

Colour TableGridModel::ForeColor() const
{
    return CellOrDefault(m_grid, m_current).ForeColor;
}

qint16 TableGridModel::AlignHorizontal() const
{
    return CellOrDefault(m_grid, m_current).AlignHorizontal;
}

qint16 TableGridModel::AlignVertical() const
{
    return CellOrDefault(m_grid, m_current).AlignVertical;
}

qint16 TableGridModel::LinkID() const
{
    return CellOrDefault(m_grid, m_current).LinkID;
}

::Font TableGridModel::Font() const
{
    ::Font copy;
    CopyFont(CellOrDefault(m_grid, m_current).Font, copy);
    return copy;
}

std::vector<TableGridModel::Position> TableGridModel::AffectedCells() const
{
    std::vector<Position> cells;
    for (int row = 0; row < m_grid.Rows(); ++row) {
        for (int col = 0; col < m_grid.Cols(); ++col) {
            // The current cell takes part even when unmarked, so without a selection a change
            // still reaches it. Testing both in one condition keeps a marked current cell from
            // being listed twice.
            if (m_grid.Cell(row, col).Selected || m_current == Position{row, col})
                cells.push_back({row, col});
        }
    }
    return cells;
}

// Serves properties that leave wrapping and line height alone, such as colours and alignments, so
// redrawing the affected cells is enough and no row moves.
template <typename Change>
void TableGridModel::ChangeSelection(Change change)
{
    if (!m_grid.Contains(m_current.row, m_current.col))
        return;
    // SaveUndo has to run before HideEditor: it commits the typed text, and CommitEditor does
    // nothing once the editor is hidden.
    SaveUndo();
    HideEditor();
    for (const auto [row, col] : AffectedCells()) {
        change(m_grid.Cell(row, col));
        m_view.DrawCell(row, col);
    }
}

void TableGridModel::setBackColor(Colour colour)
{
    ChangeSelection([colour](TableCell &cell) { cell.BackColor = colour; });
}

void TableGridModel::setForeColor(Colour colour)
{
    ChangeSelection([colour](TableCell &cell) { cell.ForeColor = colour; });
}

void TableGridModel::setAlignHorizontal(qint16 alignment)
{
    ChangeSelection([alignment](TableCell &cell) { cell.AlignHorizontal = alignment; });
}

void TableGridModel::setAlignVertical(qint16 alignment)
{
    ChangeSelection([alignment](TableCell &cell) { cell.AlignVertical = alignment; });
}

void TableGridModel::setLinkID(qint16 id)
{
    // A link goes to the current cell alone, even when others are marked.
    const auto [row, col] = m_current;
    if (!m_grid.Contains(row, col))
        return;
    SaveUndo();
    HideEditor();
    TableCell &cell = m_grid.Cell(row, col);
    cell.LinkID = id;
    // The underline shows the link, so an id of 0 or less removes it.
    cell.Font.underline = id > 0;
    m_view.DrawCell(row, col);
}

TableGridModel::Edit TableGridModel::setFont(const ::Font &font)
{
    if (!m_grid.Contains(m_current.row, m_current.col))
        return Edit::Invalid;
    // The commit must precede the copy below, or the text in the editor would be wrapped in its
    // old form.
    CommitEditor();
    const qint16 lineHeight = m_view.LineHeightOf(font);
    TableGrid changed = m_grid;
    // The loop works on the copy, so one cell that does not fit refuses the font for all the
    // affected cells. The underline of the font passed in has no effect, since that attribute
    // follows the link.
    for (const auto [row, col] : AffectedCells()) {
        TableCell &cell = changed.Cell(row, col);
        const int oldNeed = TextNeed(cell);
        CopyFont(font, cell.Font);
        // A cell with a link keeps showing it.
        cell.Font.underline = cell.LinkID > 0;
        cell.LineHeight = lineHeight;
        Rewrap(changed, row, col);
        // The cell's first row grows.
        if (!GrowRowsWithin(changed, row + 1, cell.LineHeight * cell.LineCount - changed.TextRoom(row, col)))
            return RefuseTooLarge();
        (void)ShrinkRowToText(changed, row, col, oldNeed);
    }
    // The editor goes once nothing can refuse any more, so after a refusal it is still open with
    // its text.
    HideEditor();
    Replace(std::move(changed));
    DrawAll();
    return Edit::Ok;
}

void TableGridModel::setBorderColor(Colour colour)
{
    SaveUndo();
    m_grid.SetBorderColor(colour);
    // The editor stays open, as a colour moves no edges. The cell's own text is then left out of
    // the drawing, because the editor already shows it.
    DrawAll(m_view.EditorVisible() ? TableGridView::CurrentText::Hidden : TableGridView::CurrentText::Shown);
}

TableGridModel::Edit TableGridModel::setMARGIN(qint16 margin)
{
    // The limits apply in this order: a margin of 5 with a border of 30 rises to 15, then to 30,
    // and a margin of 400 comes down to 225.
    qint16 held = std::max(margin, SmallestMargin);
    held = std::max(held, BorderWidth());
    held = std::min(held, LargestMargin);
    CommitEditor();
    TableGrid changed = m_grid;
    // A cell has a margin on both sides, so each line changes by twice the difference: going from
    // 45 to 75 adds 60. MARGIN() reads m_grid and still gives the old margin here. A smaller
    // margin makes the amount negative.
    const Edit verdict = changed.GrowEveryLine(2 * (held - MARGIN()));
    if (verdict == Edit::TooLarge)
        return RefuseTooLarge();
    if (verdict != Edit::Ok)
        return verdict;
    changed.SetMargin(held);
    if (!RefitAllCells(changed))
        return RefuseTooLarge();
    HideEditor();
    Replace(std::move(changed));
    DrawAll();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::setBorderWidth(qint16 width)
{
    // With a width of 0 and a margin of 45 the border becomes invisible but is still stored as 15
    // wide.
    const bool visible = width > 0;
    qint16 held = std::max(width, ThinnestBorder);
    // With a margin of 45 a border of 60 is kept, while one of 70 falls back to 45, not to 60.
    // With a margin of 225 a border of 100 passes this test and is cut to 75 below.
    if (held > MARGIN() + BorderBeyondMargin)
        held = MARGIN();
    held = std::min(held, ThickestBorder);
    CommitEditor();
    TableGrid changed = m_grid;
    const Edit verdict = changed.GrowEveryLine(2 * (held - BorderWidth()));
    if (verdict == Edit::TooLarge)
        return RefuseTooLarge();
    if (verdict != Edit::Ok)
        return verdict;
    changed.SetBorderVisible(visible);
    changed.SetBorderWidth(held);
    if (!RefitAllCells(changed))
        return RefuseTooLarge();
    HideEditor();
    Replace(std::move(changed));
    DrawAll();
    return Edit::Ok;
}

// Undo and clipboard ------------------------------------------------------

void TableGridModel::SaveUndo()
{
    // The commit comes first so that the snapshot includes what was typed so far. There is one
    // snapshot, and each call overwrites the last.
    CommitEditor();
    m_undo = m_grid;
    // Marks are left out, which agrees with RestoreUndo setting m_multiSelected to false.
    m_undo.ClearSelection();
    m_undoAvailable = true;
}

bool TableGridModel::RestoreUndo()
{
    if (!m_undoAvailable)
        return false;
    // No commit here: the typed text belongs to the grid that is about to be replaced.
    HideEditor();
    m_grid = m_undo;
    m_multiSelected = false;
    // The restored table may have fewer lines or other spans than the one it replaces, so the
    // current position has to be settled again.
    SettleCurrentCell();
    // The snapshot is used up, so the next call returns false until the flag is set again.
    m_undoAvailable = false;
    // The host's toolbars follow the restored table and current cell.
    Finish();
    return true;
}

void TableGridModel::Undo()
{
    // The grid's snapshot goes first. Accepted typing clears m_undoAvailable in FitRowToText, so
    // while the user types, undo falls through to the editor.
    if (RestoreUndo())
        return;
    if (m_view.EditorVisible())
        m_view.UndoInEditor();
}

QString TableGridModel::ClipboardLayout(Taken taken)
{
    // Marked cells and the current one are gathered row by row. In a table of two rows, A and B
    // taken from the first and C from the second give "A   B   ", a line break, "C   " and a line
    // break.
    QString layout;
    bool rowsMoved = false;
    for (int row = 0; row < m_grid.Rows(); ++row) {
        for (int col = 0; col < m_grid.Cols(); ++col) {
            TableCell &cell = m_grid.Cell(row, col);
            if (!cell.Selected && m_current != Position{row, col})
                continue;
            layout += WithoutSoftBreaks(cell.Text) + CellSeparator;
            if (taken == Taken::Emptied) {
                const int oldNeed = TextNeed(cell);
                cell.Text.clear();
                // An empty cell still counts as one line, so its need and its editor keep a
                // height.
                cell.LineCount = 1;
                m_view.DrawCell(row, col);
                // ShrinkRowToText stands first in the condition so that it runs for every emptied
                // cell; the other way round, it would be skipped once rowsMoved is true.
                rowsMoved = ShrinkRowToText(m_grid, row, col, oldNeed) || rowsMoved;
            }
        }
        // The test looks at everything gathered so far, not just this row: rows before the first
        // text add no break, and rows after it add one each, even when nothing was taken from
        // them.
        if (!IsBlank(layout))
            layout += CRLF;
    }
    if (rowsMoved)
        DrawAll();
    return layout;
}

void TableGridModel::Cut()
{
    if (!m_grid.Contains(m_current.row, m_current.col))
        return;
    SaveUndo();
    QString taken;
    if (m_view.EditorVisible()) {
        // The selected text must be read before it is removed. The removal may come back as a call
        // of FitRowToText, which clears m_undoAvailable; that is why the flag is set again
        // afterwards.
        taken = m_view.EditorSelectedText();
        m_view.RemoveEditorSelection();
        // The snapshot holds the text before the cut, so Undo brings it back.
        m_undoAvailable = true;
    } else {
        taken = ClipboardLayout(Taken::Emptied);
    }
    m_view.SetClipboardText(taken);
}

void TableGridModel::Copy()
{
    m_view.SetClipboardText(m_view.EditorVisible() ? m_view.EditorSelectedText() : ClipboardLayout(Taken::Kept));
}

void TableGridModel::Paste()
{
    // Pasting goes into an open editor; without one the call does nothing.
    if (m_view.EditorVisible())
        m_view.InsertIntoEditor(WithCrLf(m_view.ClipboardText()));
}

// The editor --------------------------------------------------------------

void TableGridModel::StoreEditorText(int row, int col)
{
    if (m_grid.Contains(row, col))
        m_grid.Cell(row, col).Text = m_view.EditorText();
}

void TableGridModel::UpdateLineCount(int row, int col)
{
    if (m_grid.Contains(row, col))
        m_grid.Cell(row, col).LineCount = m_view.EditorLineCount();
}

void TableGridModel::CommitEditor()
{
    // Just the text is taken, since FitRowToText keeps the line count in step during typing. The
    // editor stays visible, so committing twice does no harm.
    if (m_view.EditorVisible())
        StoreEditorText(m_current.row, m_current.col);
}

void TableGridModel::CommitAndHideEditor()
{
    CommitEditor();
    HideEditor();
}

void TableGridModel::HideEditor()
{
    m_view.HideEditor();
}

void TableGridModel::SelectCellAt(int x, int y, Capture capture, CaretPlace caret)
{
    // These are copies of the old position, because EnterCell changes m_current below. The old
    // cell's text and line count have to be taken while the editor is still visible.
    const auto [row, col] = m_current;
    if (m_view.EditorVisible() && m_grid.Contains(row, col)) {
        StoreEditorText(row, col);
        UpdateLineCount(row, col);
        m_view.DrawCell(row, col);
    }
    EnterCell(m_grid.HitTest(x, y, TableGrid::SpanUse::WithSpans));
    HideEditor();
    // When a line is being sized, the press still makes the cell current, as the sizing works on
    // the current cell, but no editor opens over it.
    if (m_sizing || !m_grid.Contains(m_current.row, m_current.col))
        return;
    OpenEditor(caret == CaretPlace::AtPoint ? std::optional<QPoint>(QPoint(x, y)) : std::nullopt);
    const bool scrolled = ScrollToEditor();
    // A press that moved the picture does not go on selecting.
    if (capture == Capture::Yes && !scrolled)
        m_dragSelecting = true;
}

void TableGridModel::EnterCell(std::optional<Position> cell)
{
    // A point that hits no cell leaves the current one in place, so a click beside the table opens
    // the same cell again.
    if (cell)
        m_current = *cell;
    // The marks go first: the toolbars show what a merge would now take.
    ClearSelection();
    m_view.RaiseUpdateToolBar(m_current.row, m_current.col);
}

bool TableGridModel::ScrollToEditor()
{
    const int around = MARGIN() + CellLineTwips;
    return m_view.ScrollToShow(m_editorRect.adjusted(-around, -around, around, around));
}

int TableGridModel::EditorTop() const
{
    const auto [row, col] = m_current;
    const TableCell &cell = m_grid.Cell(row, col);
    const std::vector<qint16> &rows = m_grid.Frame().RowPos;
    const int top = rows[row];
    const int bottom = rows[row + cell.SizeVer];
    const int textHeight = cell.LineCount * cell.LineHeight;
    switch (cell.AlignVertical) {
    case 1:
        // Half of the free height goes above the text. An odd remainder is rounded to the even
        // neighbour: 505 gives 252.5 and then 252, 507 gives 253.5 and then 254.
        return top + CellLineTwips
               + static_cast<int>(Numeric::roundHalfEven((bottom - top - textHeight - CellLineTwips) / 2.0));
    case 2:
        return bottom - textHeight - MARGIN();
    default:
        // Unknown alignments, from a damaged file, are read as top.
        return top + MARGIN() + CellLineTwips;
    }
}

void TableGridModel::OpenEditor(std::optional<QPoint> caretAt)
{
    const auto [row, col] = m_current;
    const TableCell &cell = m_grid.Cell(row, col);
    // m_editorIndex holds the cell's horizontal alignment, not a cell number.
    m_editorIndex = cell.AlignHorizontal;
    m_editorRect = QRect(m_grid.Frame().ColPos[col] + MARGIN() + CellLineTwips, EditorTop(), m_grid.TextWidth(row, col),
                         cell.LineCount * cell.LineHeight);
    TableGridView::EditorPlacement placement;
    placement.text = WithoutSoftBreaks(cell.Text);
    placement.font = cell.Font;
    placement.foreColor = cell.ForeColor;
    placement.backColor = cell.BackColor;
    placement.alignment = cell.AlignHorizontal;
    placement.lineHeight = cell.LineHeight;
    placement.rect = m_editorRect;
    // The point is made relative to the editor's corner: a click at (500, 300) with the corner at
    // (450, 260) becomes (50, 40).
    if (caretAt)
        placement.caretAt = *caretAt - m_editorRect.topLeft();
    // Filling the editor may raise its change event. With the flag off, FitRowToText returns at
    // once, so opening a cell does not count as typing and does not use up the undo.
    m_editorEventsOn = false;
    m_view.OpenEditor(placement);
    m_editorEventsOn = true;
    m_view.DrawCell(row, col);
}

void TableGridModel::FitRowToText()
{
    // Takes over the editor's line count and moves the rows along with it; the text itself stays
    // in the editor until a commit.
    const auto [row, col] = m_current;
    if (!m_editorEventsOn || !m_view.EditorVisible() || !m_grid.Contains(row, col))
        return;
    // Taking the change back alters the editor's text once more, so events are off meanwhile to
    // keep this method from running again.
    const auto refuse = [this] {
        m_editorEventsOn = false;
        m_view.RefuseEditorChange();
        m_editorEventsOn = true;
    };
    // The project file keeps its texts in Windows-1252.
    if (!Cp1252::canEncode(m_view.EditorText())) {
        refuse();
        return;
    }
    TableCell &cell = m_grid.Cell(row, col);
    const qint16 lineCount = m_view.EditorLineCount();
    const int need = lineCount * cell.LineHeight;
    const int missing = need - m_grid.TextRoom(row, col);
    // The extent is tested before anything is stored. With the bottom edge 100 short of MaxExtent
    // and 240 missing, the typing is taken back and the grid has not moved.
    if (missing > 0 && m_grid.Frame().RowPos.back() + missing > TableGrid::MaxExtent) {
        refuse();
        RefuseTooLarge();
        return;
    }
    // From here on the change is accepted, so undo belongs to the editor; restoring the older
    // snapshot would throw away the typing.
    m_undoAvailable = false;
    const int oldNeed = TextNeed(cell);
    cell.LineCount = lineCount;
    if (m_editorRect.height() != need) {
        // Rows grow with the text, and come down again with it.
        if ((missing > 0 && m_grid.MoveEdges(Direction::Down, row + cell.SizeVer, missing) == Edit::Ok)
            || ShrinkRowToText(m_grid, row, col, oldNeed))
            DrawAll(TableGridView::CurrentText::Hidden);
        // The top is worked out again because text aligned to the middle or bottom starts
        // elsewhere once its line count or its row has changed.
        m_editorRect = QRect(m_editorRect.left(), EditorTop(), m_editorRect.width(), need);
        m_view.MoveEditor(m_editorRect);
    }
    (void)ScrollToEditor();
}

void TableGridModel::CancelEdit()
{
    const auto [row, col] = m_current;
    if (!m_view.EditorVisible() || !m_grid.Contains(row, col))
        return;
    TableCell &cell = m_grid.Cell(row, col);
    const QString stored = WithoutSoftBreaks(cell.Text);
    // Soft breaks are left out on both sides, since a different wrapping alone does not mean that
    // something was typed.
    const bool typedSince = WithoutSoftBreaks(m_view.EditorText()) != stored;
    HideEditor();
    // Nothing typed, nothing to take back: a text laid out by another
    // program keeps the lines it was stored with.
    if (!typedSince)
        return;
    // The line count followed the typing; the text never took it.
    const int typedNeed = TextNeed(cell);
    // The stored text is wrapped just to count its lines, and cell.Text stays as it is. If typing
    // had taken one line of 240 to three, typedNeed is 720, the need is 240 again and the rows can
    // come down.
    cell.LineCount = m_view.WrapText(stored, cell.Font, m_grid.TextWidth(row, col)).lineCount;
    // The rows follow the text back as they followed the typing; the text
    // fitted them before, so they fit it again.
    (void)GrowRowsWithin(m_grid, row + cell.SizeVer, TextNeed(cell) - m_grid.TextRoom(row, col));
    (void)ShrinkRowToText(m_grid, row, col, typedNeed);
    DrawAll();
}

TableGridModel::KeyUse TableGridModel::GoTo(QPoint point)
{
    // A key move takes the same path as a click, including the commit of the old cell, but it
    // starts no drag selection.
    SelectCellAt(point.x(), point.y(), Capture::No, CaretPlace::AfterText);
    return KeyUse::Used;
}

std::optional<QPoint> TableGridModel::KeyTarget(EditKey key) const
{
    const std::optional<QPoint> corner = KeyCorner(key);
    if (!corner)
        return std::nullopt;
    return *corner + QPoint(IntoCell, IntoCell);
}

std::optional<QPoint> TableGridModel::KeyCorner(EditKey key) const
{
    // Callers must have checked that the current cell is in the grid. The result is a corner, not
    // a cell, so a later hit test can find the cell whose span covers that place.
    const auto [row, col] = m_current;
    const TableCell &cell = m_grid.Cell(row, col);
    const TableFrame &frame = m_grid.Frame();
    switch (key) {
    case EditKey::Tab:
    case EditKey::Right:
        // The step passes the whole span: from column 1 with a SizeHor of 2 it goes to column 3.
        // Past the last column it continues in the first column, below the cell's span.
        if (col + cell.SizeHor < Cols())
            return QPoint(frame.ColPos[col + cell.SizeHor], frame.RowPos[row]);
        if (row + cell.SizeVer < Rows())
            return QPoint(frame.ColPos[0], frame.RowPos[row + cell.SizeVer]);
        break;
    case EditKey::Left:
        // One column back is enough even next to a wide cell, as the hit test resolves spans. From
        // column 0 the step goes to the last column of the row above.
        if (col >= 1)
            return QPoint(frame.ColPos[col - 1], frame.RowPos[row]);
        if (row >= 1)
            return QPoint(frame.ColPos[Cols() - 1], frame.RowPos[row - 1]);
        break;
    case EditKey::Up:
        if (row >= 1)
            return QPoint(frame.ColPos[col], frame.RowPos[row - 1]);
        break;
    case EditKey::Down:
        if (row + cell.SizeVer < Rows())
            return QPoint(frame.ColPos[col], frame.RowPos[row + cell.SizeVer]);
        break;
    }
    return std::nullopt;
}

bool TableGridModel::InLastCell() const
{
    return m_current.row == Rows() - 1 && m_current.col == Cols() - 1;
}

TableGridModel::KeyUse TableGridModel::HandleEditKey(EditKey key)
{
    const auto [row, col] = m_current;
    if (!m_view.EditorVisible() || !m_grid.Contains(row, col))
        return KeyUse::PassedOn;
    const TableGridView::Caret caret = m_view.EditorCaret();
    switch (key) {
    case EditKey::Tab:
        if (InLastCell()) {
            // AddRow hides the editor, and its own commit takes the text but not the line count,
            // so both are stored here first.
            StoreEditorText(row, col);
            UpdateLineCount(row, col);
            (void)AddRow();
        }
        break;
    case EditKey::Right:
        if (!caret.atEnd)
            return KeyUse::PassedOn;
        break;
    case EditKey::Left:
        if (!caret.atStart)
            return KeyUse::PassedOn;
        break;
    case EditKey::Up:
        if (caret.line != 0)
            return KeyUse::PassedOn;
        break;
    case EditKey::Down:
        if (caret.line + 1 != m_view.EditorLineCount())
            return KeyUse::PassedOn;
        break;
    }
    // Keys that still had room to move inside the text have been passed on above. After Tab in the
    // last cell, the target lies in the row just added; if that row was refused there is no target
    // and the key is simply used up.
    if (const std::optional<QPoint> target = KeyTarget(key))
        return GoTo(*target);
    // Up and down at the table's edge are the text box's, as inside the text.
    return key == EditKey::Up || key == EditKey::Down ? KeyUse::PassedOn : KeyUse::Used;
}

TableGridModel::KeyUse TableGridModel::HandleGridKey(EditKey key)
{
    // Moves between cells while no editor is open; with one open, HandleEditKey decides instead.
    if (m_view.EditorVisible() || !m_grid.Contains(m_current.row, m_current.col))
        return KeyUse::PassedOn;
    if (key == EditKey::Tab && InLastCell())
        (void)AddRow();
    const std::optional<QPoint> target = KeyTarget(key);
    if (!target)
        return KeyUse::Used;
    // The old position is kept because both cells need drawing, the one left and the one entered.
    const Position previous = m_current;
    EnterCell(m_grid.HitTest(target->x(), target->y(), TableGrid::SpanUse::WithSpans));
    m_view.DrawCell(previous.row, previous.col);
    m_view.DrawCell(m_current.row, m_current.col);
    (void)m_view.ScrollToShow(CurrentCellBox());
    return KeyUse::Used;
}

void TableGridModel::EditCurrentCell()
{
    // With an editor already open, opening it again would fill it from the stored text and lose
    // what was typed.
    if (m_view.EditorVisible() || m_sizing || !m_grid.Contains(m_current.row, m_current.col))
        return;
    OpenEditor(std::nullopt);
    (void)ScrollToEditor();
}

QRect TableGridModel::CurrentCellBox() const
{
    const auto [row, col] = m_current;
    const TableCell &cell = m_grid.Cell(row, col);
    const TableFrame &frame = m_grid.Frame();
    return QRect(frame.ColPos[col], frame.RowPos[row], frame.ColPos[col + cell.SizeHor] - frame.ColPos[col],
                 frame.RowPos[row + cell.SizeVer] - frame.RowPos[row]);
}

// The mouse ---------------------------------------------------------------

void TableGridModel::MouseDown(int x, int y)
{
    // The order matters: the pointer's place decides whether sizing starts, and SelectCellAt has
    // to know that before it would open an editor.
    UpdatePointer(x, y);
    ApplySizing(SizingStep::Start);
    SelectCellAt(x, y, Capture::Yes);
}

void TableGridModel::MouseMove(int x, int y)
{
    // While cells are being marked, neither the pointer shape nor a sizing line follows the mouse.
    if (m_dragSelecting) {
        DragSelect(x, y);
        return;
    }
    UpdatePointer(x, y);
    DragSizeLine(x, y);
}

void TableGridModel::MouseUp()
{
    m_dragSelecting = false;
    ApplySizing(SizingStep::Finish);
}

void TableGridModel::DragSelect(int x, int y)
{
    if (!m_dragSelecting || !m_grid.Contains(m_current.row, m_current.col))
        return;
    // Spans are ignored here, so the marked area can end in the middle of a spanning cell. A point
    // outside the table counts as the current cell.
    const Position other = m_grid.HitTest(x, y, TableGrid::SpanUse::WithoutSpans).value_or(m_current);
    // This early return applies until something has been marked; after that, moving back to the
    // current cell must go on to take marks away.
    if (!m_multiSelected) {
        // Still inside the current cell, or inside the span of it.
        if (other == m_current || m_grid.SpanningCell(other.row, other.col) == m_current)
            return;
    }
    if (m_view.EditorVisible()) {
        UpdateLineCount(m_current.row, m_current.col);
        StoreEditorText(m_current.row, m_current.col);
    }
    HideEditor();
    const int top = std::min(other.row, m_current.row);
    const int bottom = std::max(other.row, m_current.row);
    const int left = std::min(other.col, m_current.col);
    const int right = std::max(other.col, m_current.col);
    bool marksChanged = false;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            TableCell &cell = m_grid.Cell(row, col);
            // With the current cell at (1, 1) and the mouse over (3, 0), the cells in rows 1 to 3
            // and columns 0 to 1 are marked. Places covered by a span are left unmarked, as they
            // have no cell of their own.
            const bool inside = cell.IsOwn() && row >= top && row <= bottom && col >= left && col <= right;
            if (inside == cell.Selected)
                continue;
            cell.Selected = inside;
            marksChanged = true;
            if (inside)
                m_multiSelected = true;
            m_view.DrawCell(m_grid.SpanningCell(row, col).row, m_grid.SpanningCell(row, col).col);
        }
    }
    // The toolbars offer the merges of what is marked.
    if (marksChanged)
        m_view.RaiseUpdateToolBar(m_current.row, m_current.col);
}

void TableGridModel::ClearSelection()
{
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            TableCell &cell = m_grid.Cell(row, col);
            if (!cell.Selected)
                continue;
            cell.Selected = false;
            if (cell.IsOwn())
                m_view.DrawCell(row, col);
        }
    }
    m_multiSelected = false;
}

void TableGridModel::UpdatePointer(int x, int y)
{
    // The pointer must not change during sizing, because DragSizeLine and ApplySizing read it to
    // tell a row from a column.
    if (m_sizing)
        return;
    const TableFrame &frame = m_grid.Frame();
    const auto pointerAt = [&]() {
        for (int row = 0; row < Rows(); ++row) {
            for (int col = 0; col < Cols(); ++col) {
                const TableCell &cell = m_grid.Cell(row, col);
                if (!cell.IsOwn())
                    continue;
                const int left = frame.ColPos[col];
                const int right = frame.ColPos[col + cell.SizeHor];
                const int top = frame.RowPos[row];
                const int bottom = frame.RowPos[row + cell.SizeVer];
                // The right and bottom edges belong to the cell, the left and top ones do not: a
                // cell from 0 to 1000 takes x = 1000 but not x = 0. An inner line is thus found
                // from the cell to its left or above it.
                const bool across = left < x && x <= right;
                const bool down = top < y && y <= bottom;
                // The bottom edge is tested before the right one, so the cell's lower right corner
                // sizes the row; the link comes last, so edges can be dragged on a linked cell
                // too.
                if (across && y == bottom)
                    return Pointer::SizeRow;
                if (down && x == right)
                    return Pointer::SizeColumn;
                if (cell.LinkID > 0 && across && down)
                    return Pointer::Link;
            }
        }
        const bool outside = x < 0 || x > frame.ColPos.back() || y < 0 || y > frame.RowPos.back();
        return outside ? Pointer::Default : Pointer::IBeam;
    };
    const Pointer pointer = pointerAt();
    if (pointer == m_pointer)
        return;
    m_pointer = pointer;
    m_view.SetPointer(pointer);
}

// Resizing ----------------------------------------------------------------

void TableGridModel::ApplySizing(SizingStep step)
{
    // Start just notes whether the pointer is on a line. Finish runs on each release of the mouse,
    // sizing or not, and applies the last delta DragSizeLine left.
    if (step == SizingStep::Start) {
        m_sizing = m_pointer == Pointer::SizeRow || m_pointer == Pointer::SizeColumn;
        return;
    }
    HideGuides();
    const int delta = m_sizeDelta;
    // The delta is cleared before it is applied, so a later release cannot apply it a second time.
    m_sizeDelta = 0;
    if (m_sizing && delta != 0 && m_grid.Contains(m_current.row, m_current.col)) {
        const TableFrame &frame = m_grid.Frame();
        // Either edge counts, whichever line was dragged.
        if (frame.RowPos.back() + delta > TableGrid::MaxExtent || frame.ColPos.back() + delta > TableGrid::MaxExtent)
            RefuseTooLarge();
        else if (m_pointer == Pointer::SizeRow)
            ApplyRowSize(delta);
        else
            ApplyColumnSize(delta);
    }
    m_sizing = false;
}

void TableGridModel::HideGuides()
{
    // Releases without a drag are common, and they need no redraw of the guides.
    if (!m_guides[0].visible && !m_guides[1].visible)
        return;
    m_guides = {};
    m_view.DrawGuides();
}

void TableGridModel::DragSizeLine(int x, int y)
{
    // Cleared first, so that an early return leaves no delta from a former move behind.
    m_sizeDelta = 0;
    if (!m_sizing || !m_grid.Contains(m_current.row, m_current.col))
        return;
    HideEditor();
    if (m_pointer == Pointer::SizeRow)
        DragRowLine(y);
    else if (m_pointer == Pointer::SizeColumn)
        DragColumnLine(x);
}

void TableGridModel::DragRowLine(int y)
{
    const auto [row, col] = m_current;
    const TableFrame &frame = m_grid.Frame();
    const int v = m_grid.Cell(row, col).SizeVer;
    const int line = frame.RowPos[row + v];
    int delta = y - line;
    // Every text in the current cell's last row keeps its room: all the
    // lines below move with the dragged one.
    if (delta < 0)
        delta = std::max(delta, -m_grid.SpareRoom(row + v - 1));
    // With the line at 2000, the mouse at 1500 and 300 spare, the delta is held at -300 and the
    // guide stands at 1700.
    const int guideY = line + delta;
    m_guides[0] = {true, QLine(0, guideY, frame.ColPos.back(), guideY)};
    // This second guide shows when the line is dragged below the table; it carries the right edge
    // down to the new bottom.
    m_guides[1] = {guideY > frame.RowPos.back(),
                   QLine(frame.ColPos.back(), frame.RowPos.back(), frame.ColPos.back(), guideY)};
    m_sizeDelta = Numeric::clampToInt16(delta);
    m_view.DrawGuides();
}

void TableGridModel::DragColumnLine(int x)
{
    const auto [row, col] = m_current;
    const TableFrame &frame = m_grid.Frame();
    const int line = frame.ColPos[col + m_grid.Cell(row, col).SizeHor];
    const int delta = x - line;
    const int textWidth = frame.ColPos[col + 1] - frame.ColPos[col] - CellLineTwips - 2 * MARGIN();
    // A text width of 900 dragged by -700 would leave 200, so the delta is held at 300 - 900 =
    // -600.
    if (textWidth + delta < NarrowestText) {
        // The guide stays where the narrowest column put it.
        m_sizeDelta = Numeric::clampToInt16(NarrowestText - textWidth);
        return;
    }
    const int guideX = line + delta;
    m_guides[1] = {true, QLine(guideX, 0, guideX, frame.RowPos.back())};
    // When the line passes the right edge, this guide carries the bottom edge out to it.
    m_guides[0] = {guideX > frame.ColPos.back(),
                   QLine(frame.ColPos.back(), frame.RowPos.back(), guideX, frame.RowPos.back())};
    m_sizeDelta = Numeric::clampToInt16(delta);
    m_view.DrawGuides();
}

void TableGridModel::ApplyRowSize(int delta)
{
    const auto [row, col] = m_current;
    TableGrid changed = m_grid;
    // Edges below move along, so the rows under the dragged line keep their heights. Widths do not
    // change, so no text needs wrapping again.
    if (changed.MoveEdges(Direction::Down, row + m_grid.Cell(row, col).SizeVer, delta) != Edit::Ok)
        return;
    Replace(std::move(changed));
    DrawAll();
}

void TableGridModel::ApplyColumnSize(int delta)
{
    const int col = m_current.col;
    TableGrid changed = m_grid;
    if (changed.MoveEdges(Direction::Across, col + 1, delta) != Edit::Ok)
        return;
    // The texts of the resized column wrap afresh, each cell once, in its
    // first row.
    for (int row = 0; row < changed.Rows(); ++row) {
        const TableCell &here = changed.Cell(row, col);
        // A negative SizeVer marks a place covered from a row above, whose cell was already
        // handled there.
        if (here.SizeVer < 0)
            continue;
        // In a cell's first row, a covered place has a negative SizeHor that leads back to its
        // owner: from column 3 with -2 the owner is in column 1.
        const int first = here.IsOwn() ? col : col + here.SizeHor;
        const TableCell &cell = changed.Cell(row, first);
        if (IsBlank(cell.Text))
            continue;
        const int oldNeed = TextNeed(cell);
        Rewrap(changed, row, first);
        if (!GrowRowsWithin(changed, row + 1, TextNeed(cell) - changed.TextRoom(row, first))) {
            RefuseTooLarge();
            return;
        }
        (void)ShrinkRowToText(changed, row, first, oldNeed);
    }
    Replace(std::move(changed));
    DrawAll();
}

// -------------------------------------------------------------------------

void TableGridModel::SettleCurrentCell()
{
    // An empty table has to be dealt with first, since std::clamp needs a lower bound no greater
    // than the upper one, and here the upper one would be -1.
    if (m_grid.Rows() == 0 || m_grid.Cols() == 0) {
        m_current = {};
        return;
    }
    const int row = std::clamp(m_current.row, 0, m_grid.Rows() - 1);
    const int col = std::clamp(m_current.col, 0, m_grid.Cols() - 1);
    const TableGrid::Position spanning = m_grid.SpanningCell(row, col);
    // The clamped place is kept when the span information leads outside the grid.
    m_current = m_grid.Contains(spanning.row, spanning.col) ? spanning : TableGrid::Position{row, col};
}

void TableGridModel::Finish()
{
    // The whole table is drawn and the toolbars hear about the current cell, so callers settle
    // m_current before they come here.
    m_view.DrawAll(TableGridView::CurrentText::Shown);
    m_view.RaiseUpdateToolBar(m_current.row, m_current.col);
}
