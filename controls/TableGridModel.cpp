#include "TableGridModel.h"

#include "Prompter.h"
#include "UiTexts.h"

#include <algorithm>

namespace {

constexpr int TableTooLargeText = 2016;
constexpr int SpansDifferText = 2017;

} // namespace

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
    Reset();
    m_grid.SetFrame(frame);
}

void TableGridModel::SetDataItem(int row, int col, const TableCell &cell)
{
    if (m_grid.Contains(row, col))
        m_grid.Cell(row, col).CopyCell(cell);
}

TableFrame TableGridModel::GetData()
{
    CommitEditor();
    return m_grid.Frame();
}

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
    TableFrame empty = m_grid.Frame();
    empty.ColPos = {0};
    empty.RowPos = {0};
    m_grid.SetFrame(std::move(empty));
    m_view.HideEditor();
}

qint16 TableGridModel::SizeHor() const
{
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

void TableGridModel::SelectCell(int row, int col)
{
    if (!m_grid.Contains(row, col))
        return;
    m_current = {row, col};
    SettleCurrentCell();
}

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
    const Edit verdict = m_grid.CheckAddLine(direction, CurrentLine(direction));
    if (verdict == Edit::TooLarge)
        Prompter::current().warn(GetResText(TableTooLargeText));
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
    SettleCurrentCell();
    Finish();
    return Edit::Ok;
}

TableGridModel::Edit TableGridModel::ChangeSpan(Direction direction, qint16 value)
{
    const auto [row, col] = m_current;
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
        CommitEditor();
        Split(direction);
    } else {
        if (!m_grid.Contains(row, col))
            return Edit::Invalid;
        CommitEditor();
    }
    m_view.HideEditor();
    Finish();
    return Edit::Ok;
}

void TableGridModel::Merge(Direction direction)
{
    SaveUndo();
    m_grid.Merge(direction, m_current.row, m_current.col);
    // A wider cell wraps its text at other places; a longer one keeps them.
    if (direction == Direction::Across)
        RewrapCurrentCell();
}

void TableGridModel::Split(Direction direction)
{
    SaveUndo();
    m_grid.Split(direction, m_current.row, m_current.col);
    if (direction == Direction::Across)
        RewrapCurrentCell();
    // The span's last row grows when the text no longer fits.
    const auto [row, col] = m_current;
    const TableCell &cell = m_grid.Cell(row, col);
    const int missing = cell.LineHeight * cell.LineCount - m_grid.TextRoom(row, col);
    if (missing > 0)
        m_grid.GrowRows(row + cell.SizeVer, missing);
}

void TableGridModel::RewrapCurrentCell()
{
    const auto [row, col] = m_current;
    TableCell &cell = m_grid.Cell(row, col);
    const TableGridView::WrappedText wrapped =
        m_view.WrapText(WithoutSoftBreaks(cell.Text), cell.Font, m_grid.TextWidth(row, col));
    cell.Text = wrapped.text;
    cell.LineCount = wrapped.lineCount;
}

void TableGridModel::SaveUndo()
{
    m_undo = m_grid;
    m_undo.ClearSelection();
    m_undoAvailable = true;
}

bool TableGridModel::RestoreUndo()
{
    if (!m_undoAvailable)
        return false;
    m_view.HideEditor();
    m_grid = m_undo;
    SettleCurrentCell();
    m_view.DrawAll(TableGridView::CurrentText::Shown);
    m_undoAvailable = false;
    return true;
}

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
    if (m_view.EditorVisible())
        StoreEditorText(m_current.row, m_current.col);
}

void TableGridModel::CommitAndHideEditor()
{
    CommitEditor();
    m_view.HideEditor();
}

void TableGridModel::SettleCurrentCell()
{
    if (m_grid.Rows() == 0 || m_grid.Cols() == 0) {
        m_current = {};
        return;
    }
    const int row = std::clamp(m_current.row, 0, m_grid.Rows() - 1);
    const int col = std::clamp(m_current.col, 0, m_grid.Cols() - 1);
    const TableGrid::Position spanning = m_grid.SpanningCell(row, col);
    m_current = m_grid.Contains(spanning.row, spanning.col) ? spanning : TableGrid::Position{row, col};
}

void TableGridModel::Finish()
{
    m_view.DrawAll(TableGridView::CurrentText::Shown);
    m_view.UpdateToolBar(m_current.row, m_current.col);
}
