#pragma once

#include "TableGrid.h"
#include "TableGridView.h"

#include <QLine>
#include <array>
#include <optional>

// The rules of the table editor grid, without its widget: the working copy
// of a table that the user edits, the current cell and its in-place editor,
// moving with the mouse and the keyboard, the rows that grow with the text,
// the properties of the selected cells and of the whole table, the clipboard
// and the one-level undo, selecting by dragging, resizing rows and columns
// by their lines, and the data interface through which a table object fills
// the grid and reads it back.  The widget that shows it implements
// TableGridView, hands its mouse and key events here and paints what this
// model holds; without one the grid is shown nowhere.
//
// Places are twips in the coordinates of the table's picture.  Every change
// leaves the cells tiling the table and its right and bottom edges within
// 30000 twips: a change that would pass them is refused with a warning
// (Edit::TooLarge, nothing changed); a call that makes no sense for the table
// (the last row, a merge past the edge, a split of a single line, an index
// outside the table) changes nothing and returns Edit::Invalid.  The current
// cell is always the top-left cell of a span inside the table, or (0, 0) of
// an empty one.
class TableGridModel
{
public:
    using Edit = TableGrid::Edit;
    using Position = TableGrid::Position;
    using Pointer = TableGridView::Pointer;

    static constexpr int Max_Rows = TableGrid::Max_Rows;
    static constexpr int Max_Cols = TableGrid::Max_Cols;

    // Whether a press that opens the editor goes on selecting cells while
    // the mouse moves with the button down.
    enum class Capture { No, Yes };
    // Where the caret goes in the cell a press or a key opens: at the
    // character nearest the press, or after the cell's text, as wherever the
    // keyboard enters a cell, so that typing never lands before its text.
    enum class CaretPlace { AtPoint, AfterText };
    // The keys the grid moves between cells with.
    enum class EditKey { Tab, Left, Right, Up, Down };
    enum class KeyUse { PassedOn, Used };

    // A dotted line that shows where a dragged row or column line will go.
    struct GuideLine
    {
        bool visible = false;
        QLine line;
        bool operator==(const GuideLine &) const = default;
    };
    // The horizontal guide, then the vertical one.
    using GuideLines = std::array<GuideLine, 2>;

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

    // The width the page leaves for the table, in twips (the picture is
    // hatched beyond it), and the colour around the cells: kept for the
    // drawing, nothing is drawn when they are set.
    qint16 MaxFrameWidth() const { return m_maxFrameWidth; }
    void setMaxFrameWidth(qint16 width) { m_maxFrameWidth = width; }
    Colour TableBackColor() const { return m_tableBackColor; }
    void setTableBackColor(Colour colour) { m_tableBackColor = colour; }
    // The last column's edge and the border: what the table takes on the page.
    qint16 TableWidth() const;

    // The cell whose span holds (row, col) becomes current; outside the table
    // the current cell stays.  The editor is not opened.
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
    // SpansDiffer.  With several cells marked by dragging, 1 joins instead
    // each run of marked cells that follow one another across (down) into
    // one cell: the merge takes what the user sees marked, and the marks go.  -1 splits off the span's last column (row), growing the
    // rows when the current cell's text needs more room.  Any other value
    // only commits and closes the editor.
    Edit setSizeHor(qint16 value);
    Edit setSizeVer(qint16 value);

    // Properties of the current cell.  The setters change every selected
    // cell and the current cell (LinkID the current cell alone), taking the
    // undo snapshot and committing and closing the editor first.
    Colour BackColor() const;
    void setBackColor(Colour colour);
    Colour ForeColor() const;
    void setForeColor(Colour colour);
    qint16 AlignHorizontal() const;
    void setAlignHorizontal(qint16 alignment);
    qint16 AlignVertical() const;
    void setAlignVertical(qint16 alignment);
    qint16 LinkID() const;
    // A positive id underlines the cell's text, 0 takes the underline away.
    void setLinkID(qint16 id);
    // A copy of the current cell's font.
    ::Font Font() const;
    // Each cell takes the font and its line height, its text is laid out
    // afresh and its first row grows when the text needs more room.
    Edit setFont(const ::Font &font);

    // Properties of the whole table.
    Colour BorderColor() const { return m_grid.Frame().BorderColor; }
    void setBorderColor(Colour colour);
    qint16 MARGIN() const { return m_grid.Frame().MARGIN; }
    // Kept within 15 twips, the border width and 225 twips, in that order;
    // every row and column grows by twice the change and the texts are fitted
    // again.
    Edit setMARGIN(qint16 margin);
    qint16 BorderWidth() const { return m_grid.Frame().BorderWidth; }
    // A width of 0 or less hides the lines (hairlines are drawn instead).
    // Kept within 15 twips, the margin (where it passes the margin by more
    // than 15) and 75 twips, in that order; rows and columns grow as for the
    // margin.
    Edit setBorderWidth(qint16 width);
    bool BorderVisible() const { return m_grid.Frame().BorderVisible; }

    // The undo snapshot: the whole table but the selection, the current cell
    // and the editor.  The text typed into an open editor is committed first,
    // so that undoing the change that follows never loses it.
    void SaveUndo();
    bool UndoAvailable() const { return m_undoAvailable; }
    // Typing into the editor ends the use of the snapshot.
    void ForgetUndo() { m_undoAvailable = false; }
    // Puts the snapshot back once, closing the editor without storing its
    // text; the current cell moves into the restored table when it fell
    // outside.  False (nothing done) when no snapshot is available.
    bool RestoreUndo();
    // The snapshot when one is available, else the editor's own undo.
    void Undo();

    // With the editor open, its selected text; otherwise the texts of the
    // selected cells and of the current cell, row after row, each followed by
    // three blanks, a row ended by CR LF once some text is gathered.  Cut
    // takes the snapshot and then empties what it took.
    void Cut();
    void Copy();
    // The clipboard's text into the open editor at the start of its
    // selection; nothing without an open editor.
    void Paste();

    // The open editor's text into cell (row, col), and its line count.
    void StoreEditorText(int row, int col);
    void UpdateLineCount(int row, int col);

    // The editor: which alignment it is opened with, and where it stands.
    qint16 EditorIndex() const { return m_editorIndex; }
    QRect EditorRect() const { return m_editorRect; }

    // Commits the open edit, makes the cell under (x, y) current (outside
    // every cell the current cell stays), tells the host, clears the
    // selection and, unless the press starts a resize, opens the editor on
    // the current cell with the caret where caret says.
    void SelectCellAt(int x, int y, Capture capture, CaretPlace caret = CaretPlace::AtPoint);
    // Every change of the editor's text: the cell's line count follows it and
    // its last row grows when the text needs more room; a text the project
    // file cannot hold, or a row that would pass 30000 twips, is refused and
    // the editor's text put back.
    void FitRowToText();
    // Tab and the arrow keys move to the next cell where the caret cannot go
    // on inside the text, and open it with the caret after its text.  Used:
    // the editor must not see the key.
    KeyUse HandleEditKey(EditKey key);
    // Tab and the arrow keys on the grid with no cell open, as an item view
    // takes them: the cell they lead to becomes current, by the moves of the
    // open editor, and stays closed; Tab in the last cell adds a row first.
    // At the table's edge nothing moves.  Used unless a cell is open.
    KeyUse HandleGridKey(EditKey key);
    // Enter, F2 or typing on the grid with no cell open: the editor opens on
    // the current cell with the caret after its text, so that nothing of the
    // cell is typed over.
    void EditCurrentCell();
    // Esc in the open editor: the editor closes, dropping what was typed
    // since the cell last took its text, as item views drop an edit on Esc;
    // the cell's rows come back to what its own text needs.
    void CancelEdit();

    // The mouse over the picture and over the open editor (editor events in
    // picture coordinates too).
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    void EditorMouseDown() { m_dragSelecting = true; }
    void EditorMouseMove(int x, int y) { DragSelect(x, y); }
    void EditorMouseUp() { m_dragSelecting = false; }

    // Selecting by dragging: the rectangle of cells between the current cell
    // and the cell under (x, y) is marked; the current cell stays current.
    void DragSelect(int x, int y);
    void ClearSelection();
    bool DragSelecting() const { return m_dragSelecting; }
    bool MultiSelected() const { return m_multiSelected; }
    // More than one cell is marked: a merge takes the marked cells.
    bool SeveralMarked() const;
    // Several cells are marked and two of them follow one another across
    // (Across) or down (Down): a merge in that direction joins them.
    bool SelectionMerges(TableGrid::Direction direction) const;

    // The pointer over (x, y): sizing on a cell's bottom or right line, the
    // link pointer over a cell with a link, the I-beam over the table.
    void UpdatePointer(int x, int y);
    Pointer CurrentPointer() const { return m_pointer; }
    // A press on a sizing pointer starts a resize (start), the release
    // applies it.
    enum class SizingStep { Start, Finish };
    void ApplySizing(SizingStep step);
    // Moves the guide lines while a row or column line is dragged, holding
    // the row at the height its texts need and the column at 300 twips of
    // text width.
    void DragSizeLine(int x, int y);
    bool Sizing() const { return m_sizing; }
    qint16 SizeDelta() const { return m_sizeDelta; }
    const GuideLines &Guides() const { return m_guides; }

private:
    using Direction = TableGrid::Direction;

    Edit AddLine(Direction direction);
    Edit DeleteLine(Direction direction);
    Edit ChangeSpan(Direction direction, qint16 value);
    Edit Merge(Direction direction);
    // With cells marked by dragging, a merge joins the marked cells.
    Edit MergeSelection(Direction direction);
    Edit Split(Direction direction);
    int CurrentLine(Direction direction) const;
    // The texts of the selected cells and the current cell in the clipboard's
    // layout; Empty: each of them loses its text.
    enum class Taken { Kept, Emptied };
    QString ClipboardLayout(Taken taken);
    // The selected cells and the current cell, rows outer.
    std::vector<Position> AffectedCells() const;
    template <typename Change>
    void ChangeSelection(Change change);
    // The changed table takes the place of the current one, after the
    // snapshot.
    void Replace(TableGrid changed);
    // Every cell of its own with a text laid out afresh in its width; a
    // text that takes more lines than before grows the cell's first row.
    // False when a row would pass the largest extent.
    [[nodiscard]] bool RefitAllCells(TableGrid &grid) const;
    // Cell (row, col) of grid laid out afresh in its width.
    void Rewrap(TableGrid &grid, int row, int col) const;
    // The same for a cell that has just become wider; its row comes down
    // when the text no longer needs the room it held.
    void RewrapMerged(TableGrid &grid, int row, int col) const;
    Edit RefuseTooLarge();
    void CommitEditor();
    void CommitAndHideEditor();
    void HideEditor();
    // The caret goes to the character nearest caretAt, or after the last
    // one.
    void OpenEditor(std::optional<QPoint> caretAt);
    // Scrolls the open editor and its cell's margins into sight; true when
    // the picture moved.
    bool ScrollToEditor();
    int EditorTop() const;
    // The cell hit becomes current (none: the current cell stays), the marks
    // go and the host is told.
    void EnterCell(std::optional<Position> cell);
    // Where a key leads from the current cell: the point whose cell is
    // entered, just inside the top-left corner KeyCorner gives.  None at the
    // table's edge.
    std::optional<QPoint> KeyTarget(EditKey key) const;
    std::optional<QPoint> KeyCorner(EditKey key) const;
    // The current cell starts in the last row and the last column.
    bool InLastCell() const;
    // The current cell's box, from its left and top lines to its right and
    // bottom ones.
    QRect CurrentCellBox() const;
    // Opens the cell under point as a key press does.
    KeyUse GoTo(QPoint point);
    // Brings the current cell inside the table and onto the top-left cell
    // of its span.
    void SettleCurrentCell();
    void Finish();
    void DragRowLine(int y);
    void DragColumnLine(int x);
    void ApplyRowSize(int delta);
    void ApplyColumnSize(int delta);
    void HideGuides();

    TableGridView m_shownNowhere;
    TableGridView &m_view;
    TableGrid m_grid;
    Position m_current;
    qint16 m_maxFrameWidth = 0;
    Colour m_tableBackColor = TableCell::DefaultBackColor;
    TableGrid m_undo;
    bool m_undoAvailable = false;

    qint16 m_editorIndex = 0;
    QRect m_editorRect;
    // False while the model itself sets the editor's text.
    bool m_editorEventsOn = true;

    bool m_sizing = false;
    qint16 m_sizeDelta = 0;
    bool m_dragSelecting = false;
    bool m_multiSelected = false;
    Pointer m_pointer = Pointer::Default;
    GuideLines m_guides;
};
