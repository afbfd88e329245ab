#pragma once

#include "TableGrid.h"
#include "TableGridView.h"

#include <optional>

// The rules of the table editor grid, without its widget: the working copy
// of a table that the user edits, the current cell, the changes of the
// table's structure with their limits and messages, the one-level undo
// snapshot, and the data interface through which a table object fills the
// grid and reads it back.  The widget that shows it implements TableGridView
// and forwards its toolbar commands here; without one the grid is shown
// nowhere.
//
// Every change leaves the cells tiling the table; a call that makes no sense
// for the table (the last row, a merge past the edge, a split of a single
// line, an index outside the table) changes nothing and returns
// Edit::Invalid.  The current cell is always the top-left cell of a span
// inside the table, or (0, 0) of an empty one.
class TableGridModel
{
public:
    using Edit = TableGrid::Edit;

    static constexpr int Max_Rows = TableGrid::Max_Rows;
    static constexpr int Max_Cols = TableGrid::Max_Cols;

    TableGridModel();
    // view must outlive the model.
    explicit TableGridModel(TableGridView &view);
    TableGridModel(const TableGridModel &) = delete;
    TableGridModel &operator=(const TableGridModel &) = delete;

    // The data interface, in the order a table object uses it: SetData, then
    // SetDataItem for every cell, then DrawAll; GetData, then GetDataItem
    // for every cell.

    // Empties the grid (no rows, no columns, current cell (0, 0), editor
    // hidden) and takes the frame's lines and border; the cells are fresh
    // until SetDataItem fills them.  Nothing is drawn.
    void SetData(const TableFrame &frame);
    // Cell (row, col) takes every value of cell but Selected.  Outside the
    // table nothing happens.  Nothing is drawn.
    void SetDataItem(int row, int col, const TableCell &cell);
    // Commits the text of an open editor, then hands the lines and border out.
    [[nodiscard]] TableFrame GetData();
    // The values of cell (row, col), Selected false; nothing outside the table.
    [[nodiscard]] std::optional<TableCell> GetDataItem(int row, int col) const;
    void DrawAll(TableGridView::CurrentText currentText = TableGridView::CurrentText::Shown);

    // No rows and no columns, current cell (0, 0), editor hidden; the table's
    // border and margin and the undo snapshot stay.
    void Reset();

    const TableGrid &Grid() const { return m_grid; }
    int Rows() const { return m_grid.Rows(); }
    int Cols() const { return m_grid.Cols(); }
    int CurRow() const { return m_current.row; }
    int CurCol() const { return m_current.col; }
    // The current cell's spans (0 in an empty grid).
    qint16 SizeHor() const;
    qint16 SizeVer() const;
    // Commits the text of an open editor (which stays open), then tells
    // whether some cell of its own holds a text that is not only blanks.
    [[nodiscard]] bool Filled();
    // Whether some cell points at link id, covered cells included: the host
    // drops the table's links that no cell uses.
    [[nodiscard]] bool GetItem(qint16 linkId) const;

    // The width the page leaves for the table, in twips, and the colour
    // around the cells: kept for the drawing.
    qint16 MaxFrameWidth() const { return m_maxFrameWidth; }
    void setMaxFrameWidth(qint16 width) { m_maxFrameWidth = width; }
    Colour TableBackColor() const { return m_tableBackColor; }
    void setTableBackColor(Colour colour) { m_tableBackColor = colour; }

    // The cell whose span holds (row, col) becomes current; outside the table
    // the current cell stays.
    void SelectCell(int row, int col);

    // A row after the current cell's first row (a column after its first
    // column), as high (wide) as that row (column).  A table that would pass
    // 30000 twips or 96 rows (48 columns) is refused with a warning: TooLarge.
    Edit AddRow();
    Edit AddCol();
    // Deletes the current cell's first row (column); the current cell moves
    // back when it was the last one.
    Edit DelRow();
    Edit DelCol();
    // 1 merges the current cell with the cell to its right (below it); a
    // neighbour of another height (width) is refused with a notice:
    // SpansDiffer.  -1 splits off the span's last column (row), growing the
    // rows when the current cell's text needs more room.  Any other value
    // only commits and closes the editor.
    Edit setSizeHor(qint16 value);
    Edit setSizeVer(qint16 value);

    // The undo snapshot: the whole table but the selection, the current cell
    // and the editor.  Every change above takes it before it changes anything.
    void SaveUndo();
    bool UndoAvailable() const { return m_undoAvailable; }
    // Typing into the editor ends the use of the snapshot.
    void ForgetUndo() { m_undoAvailable = false; }
    // Puts the snapshot back once, closing the editor without storing its
    // text; the current cell moves into the restored table when it fell
    // outside.  False (nothing done) when no snapshot is available.
    bool RestoreUndo();

    // The open editor's text into cell (row, col), and its line count.
    void StoreEditorText(int row, int col);
    void UpdateLineCount(int row, int col);

private:
    using Direction = TableGrid::Direction;

    Edit AddLine(Direction direction);
    Edit DeleteLine(Direction direction);
    Edit ChangeSpan(Direction direction, qint16 value);
    void Merge(Direction direction);
    void Split(Direction direction);
    int CurrentLine(Direction direction) const;
    // The current cell's text laid out afresh in its width.
    void RewrapCurrentCell();
    void CommitEditor();
    void CommitAndHideEditor();
    // Brings the current cell inside the table and onto the top-left cell
    // of its span.
    void SettleCurrentCell();
    void Finish();

    TableGridView m_shownNowhere;
    TableGridView &m_view;
    TableGrid m_grid;
    TableGrid::Position m_current;
    qint16 m_maxFrameWidth = 0;
    Colour m_tableBackColor = TableCell::DefaultBackColor;
    TableGrid m_undo;
    bool m_undoAvailable = false;
};
