/*
 * Carries out the grid's commands by turning the grid's frames into page objects, changing either
 * of the two, and then reporting the change. A command typically stores first, because a kind just
 * dropped, a move or a new span exists in the frames alone until then. Row and column commands
 * renumber the cell index in the page's objects and redraw the frames from them, whereas widening
 * and lengthening change the selected frame and leave the object for the next store. Toolbar
 * commands pass through one gate that checks the tool's state, and several private methods rely on
 * it for a page or a selection. The two clipboards hold detached copies.
 */
#include "PageGridCommands.h"

#include "BoxStyle.h"
#include "EditedObject.h"
#include "EditorOpener.h"
#include "Numeric.h"
#include "Page.h"
#include "PageGrid.h"
#include "PageObject.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <algorithm>
#include <vector>

namespace {

// Any answer other than Ok counts as a refusal, so callers ask before they change anything.
bool askOkCancel(int text)
{
    const Prompter::Message question{Prompter::Icon::Question, GetResText(text), Prompter::Buttons::OkCancel, {}};
    return Prompter::current().ask(question) == Prompter::Answer::Ok;
}

// The page's objects, so that some can be taken off while walking them.
std::vector<PageObject *> objectsOf(Page &page)
{
    std::vector<PageObject *> all;
    for (PageObject &object : page.Objects())
        all.push_back(&object);
    return all;
}

// The object must be on the page, since the result of Remove is used unchecked. The removed object
// is destroyed when this returns, so neither the reference nor a pointer to it may be used
// afterwards.
void removeFromPage(Page &page, const PageObject &object)
{
    std::unique_ptr<PageObject> removed = page.Objects().Remove(object.Key());
    removed->setPage(nullptr);
}

} // namespace

// The grid is held by reference and must outlive this object.
PageGridCommands::PageGridCommands(PageGrid &grid, ChangeHandler projectChanged)
    : m_grid(grid)
    , m_projectChanged(std::move(projectChanged))
{
}

// Defined here because the clipboards' unique_ptr members need the complete PageObject and
// BoxStyle types, which the header only declares.
PageGridCommands::~PageGridCommands() = default;

// Gives frames without an object their object and writes moves and spans into the page. Without
// it, a command that redraws from the page would lose that work, and a freshly dropped frame would
// have no object to act on.
void PageGridCommands::Store()
{
    m_grid.StorePageGrid();
}

void PageGridCommands::Changed()
{
    // Calling an empty std::function throws, so a missing handler is skipped.
    if (m_projectChanged)
        m_projectChanged();
}

// ------------------------------------------------------------------ toolbar

GridToolStates PageGridCommands::UpdateGridToolbar() const
{
    // Everything starts disabled, so the early returns leave the remaining tools off.
    GridToolStates states{};
    const Page *page = m_grid.CurrentPage();
    if (!page)
        return states;
    const int rows = page->Rows();
    // At least 1, because it divides below.
    const int cols = std::max<int>(page->Cols(), 1);
    const auto set = [&states](GridTool tool, bool enabled) { states[static_cast<size_t>(tool)] = enabled; };
    set(GridTool::Str_AddRowAt, rows < GridGeometry::MaxRows);
    set(GridTool::Str_AddCol, cols < GridGeometry::MaxCols);
    set(GridTool::Str_DelRowAt, rows > 1);
    set(GridTool::Str_DelCol, cols > 1);
    set(GridTool::Effect, true);

    const int selected = m_grid.SelectedFrame();
    if (selected < 0)
        return states;
    set(GridTool::EditObj, true);
    set(GridTool::Aspect, true);
    set(GridTool::AlignObj, true);

    // The spans from the frame's size over the exact cell sizes.
    const QRect &frame = m_grid.Frame(selected).rect;
    const double exactColWidth = double(GridGeometry::Width) / cols;
    // Up to VisibleRows rows share the visible height between them; beyond that each row has
    // exactly BaseRowHeight and the surface grows.
    const double exactRowHeight = double(GridGeometry::BaseRowHeight) * std::max(rows, GridGeometry::VisibleRows) / rows;
    const int inset = 2 * GridGeometry::FrameInset;
    // A frame is drawn smaller than its block by the inset on both sides, so that is added back
    // before dividing. Rounding absorbs the fractions lost in whole twips: a quotient of 1.98
    // gives a span of 2.
    const int h = static_cast<int>(Numeric::roundHalfEven((frame.width() + inset) / exactColWidth));
    const int v = static_cast<int>(Numeric::roundHalfEven((frame.height() + inset) / exactRowHeight));
    const int r = selected / cols;
    const int c = selected % cols;

    // The cell just right of the block must not begin the next row. With 3 columns, a frame at 4
    // with span 1 gives 5 % 3 = 2 and may grow; with span 2 it gives 6 % 3 = 0 and is at the edge.
    // Then that cell must be free in each row the frame covers.
    bool widen = (selected + h) % cols != 0;
    for (int i = 0; widen && i < v; ++i)
        widen = !m_grid.IsCellTaken(r + i, c + h);
    // The row below the block must exist, and its cells under the whole width must be free. With 4
    // rows, a frame in row 2 (from 0) may grow from span 1, as 3 <= 3, but not from span 2.
    bool lengthen = r + v <= rows - 1;
    for (int j = 0; lengthen && j < h; ++j)
        lengthen = !m_grid.IsCellTaken(r + v, c + j);
    set(GridTool::MergeHor, widen);
    set(GridTool::MergeVer, lengthen);
    set(GridTool::UnMergeHor, h > 1);
    set(GridTool::UnMergeVer, v > 1);
    return states;
}

void PageGridCommands::RunTool(GridTool tool)
{
    // The states are worked out afresh rather than taken from what the toolbar shows. This check
    // is also what guarantees Resize a selected frame and the row questions a current page.
    if (!UpdateGridToolbar()[static_cast<size_t>(tool)])
        return;
    switch (tool) {
    case GridTool::EditObj: OpenObjectEditor(); break;
    case GridTool::Aspect: OpenAspectEditor(); break;
    case GridTool::AlignObj: break; // its menu does the work
    case GridTool::MergeHor: Resize(1, 0); break;
    case GridTool::MergeVer: Resize(0, 1); break;
    case GridTool::UnMergeHor: Resize(-1, 0); break;
    case GridTool::UnMergeVer: Resize(0, -1); break;
    case GridTool::Str_AddRowAt: AskRowToInsert(); break;
    case GridTool::Str_AddCol: AppendGridColumn(); break;
    case GridTool::Str_DelRowAt: AskRowToDelete(); break;
    case GridTool::Str_DelCol: DeleteGridColumn(); break;
    case GridTool::Effect: OpenEffectEditor(); break;
    }
}

void PageGridCommands::Resize(int columnsMore, int rowsMore)
{
    // Stores the layout as it was before the resize; the new span stays in the frame until the
    // next store.
    Store();
    const int selected = m_grid.SelectedFrame();
    const GridGeometry geometry = m_grid.Geometry();
    const QRect &frame = m_grid.Frame(selected).rect;
    m_grid.ResizeFrame(selected, geometry.HorOf(frame) + columnsMore, geometry.VerOf(frame) + rowsMore);
    Changed();
}

// ------------------------------------------------------------------ editors

void PageGridCommands::OpenObjectEditor()
{
    Store();
    if (PageObject *object = m_grid.SelectedObject(); object && m_opener)
        m_opener->OpenEditor(EditedObject(*object));
}

void PageGridCommands::OpenAspectEditor()
{
    Store();
    PageObject *object = m_grid.SelectedObject();
    if (object && object->Aspect() && m_opener)
        m_opener->OpenEditor(EditedObject::BoxOf(*object));
}

void PageGridCommands::OpenEffectEditor()
{
    Store();
    if (Page *page = m_grid.CurrentPage(); page && m_opener)
        m_opener->OpenEditor(EditedObject(page->Effect()));
}

// ---------------------------------------------------------------- alignment

std::optional<PageGridCommands::Alignment> PageGridCommands::SelectedAlignment()
{
    // Storing first lets a kind that was just dropped report its alignment too.
    Store();
    PageObject *object = m_grid.SelectedObject();
    if (!object || !object->Aspect())
        return std::nullopt;
    return Alignment{object->Aspect()->AlignHorizontal(), object->Aspect()->AlignVertical()};
}

void PageGridCommands::SetAlignment(const Alignment &alignment)
{
    PageObject *object = m_grid.SelectedObject();
    if (!object || !object->Aspect())
        return;
    BoxStyle &box = *object->Aspect();
    // Unchanged marks end here, so closing the menu without a choice does not report a
    // modification.
    if (Alignment{box.AlignHorizontal(), box.AlignVertical()} == alignment)
        return;
    box.setAlignHorizontal(alignment.horizontal);
    box.setAlignVertical(alignment.vertical);
    Changed();
}

// ------------------------------------------------------- rows and columns

void PageGridCommands::AskRowToInsert()
{
    Store();
    const qint16 rows = m_grid.CurrentPage()->Rows();
    if (!m_askRow)
        return;
    // The last row is the starting value, so accepting it unchanged appends a row at the bottom.
    if (const std::optional<qint16> row = m_askRow(GetResText(InsertRowText), rows, 1, rows))
        InsertGridRow(*row);
}

void PageGridCommands::AskRowToDelete()
{
    Store();
    const qint16 rows = m_grid.CurrentPage()->Rows();
    if (!m_askRow)
        return;
    // Every row is offered, the first one too.
    if (const std::optional<qint16> row = m_askRow(GetResText(DeleteRowText), rows, 1, rows))
        DeleteGridRow(*row);
}

// Objects below row n move down by one row of cells. An object that starts in or above row n keeps
// its cell and span, so one reaching past row n now covers cells of the new row instead of its
// former last row.
void PageGridCommands::InsertGridRow(qint16 n)
{
    Store();
    Page *page = m_grid.CurrentPage();
    if (!page || page->Rows() >= GridGeometry::MaxRows || n < 1 || n > page->Rows())
        return;
    const int cols = page->Cols();
    for (PageObject *object : objectsOf(*page)) {
        // With 3 columns and n = 1, cells from 3 on move: 4 becomes 7. When n is the last row,
        // nothing moves.
        if (object->Index() >= n * cols)
            object->setIndex(static_cast<qint16>(object->Index() + cols));
    }
    page->setRows(static_cast<qint16>(page->Rows() + 1));
    m_grid.DrawPageGrid();
    // The new row shows as the last of the visible ones.
    if (n - (GridGeometry::VisibleRows - 1) >= 0)
        m_grid.setScrollValue(n - (GridGeometry::VisibleRows - 1));
    Changed();
}

void PageGridCommands::AppendGridColumn()
{
    Store();
    Page *page = m_grid.CurrentPage();
    if (!page || page->Cols() >= GridGeometry::MaxCols)
        return;
    const int cols = page->Cols();
    for (PageObject *object : objectsOf(*page)) {
        // Cells are numbered row by row, so a wider row shifts an object by one for each row above
        // it. With 3 columns, cell 7 (row 2, column 1) becomes 7 + 2 = 9, which is again row 2,
        // column 1 of 4. Row 0 keeps its numbers.
        if (object->Index() > cols - 1)
            object->setIndex(static_cast<qint16>(object->Index() + object->Index() / cols));
        // The grid's width is fixed, so one more column narrows them all, and even objects that
        // stay in place are marked.
        object->setReBuild(true);
    }
    page->setCols(static_cast<qint16>(cols + 1));
    m_grid.DrawPageGrid();
    Changed();
}

void PageGridCommands::DeleteGridRow(qint16 n)
{
    Store();
    Page *page = m_grid.CurrentPage();
    if (!page || page->Rows() <= 1 || n < 1 || n > page->Rows())
        return;
    const int cols = page->Cols();
    const int deleted = n - 1;
    const auto topRow = [cols](const PageObject *object) { return object->Index() / cols; };
    // Such an object would have no cell left and is removed; one that spans further rows survives
    // with a shorter span.
    const auto whollyInRow = [&](const PageObject *object) {
        return topRow(object) == deleted && object->Ver() == 1;
    };
    const std::vector<PageObject *> objects = objectsOf(*page);
    // Asked before the first change, so that Cancel leaves no half-deleted row.
    if (std::any_of(objects.begin(), objects.end(), whollyInRow) && !askOkCancel(RowObjectsText))
        return;
    for (PageObject *object : objects) {
        if (whollyInRow(object)) {
            removeFromPage(*page, *object);
            // The object is destroyed by now, so the steps below must not touch it.
            continue;
        }
        const int top = topRow(object);
        const int last = top + object->Ver() - 1;
        // An object crossing the row from above, or starting in it with more rows below, loses one
        // row. The latter keeps its index, because its second row moves up into the deleted one's
        // place.
        if ((top < deleted && last >= deleted) || (top == deleted && object->Ver() > 1))
            object->setVer(static_cast<qint16>(object->Ver() - 1));
        // With 3 columns and n = 2, cell 7 becomes 4. Both the row test above and this one use the
        // old index, so the index changes last.
        if (object->Index() >= n * cols)
            object->setIndex(static_cast<qint16>(object->Index() - cols));
    }
    page->setRows(static_cast<qint16>(page->Rows() - 1));
    m_grid.DrawPageGrid();
    // The rows that moved up show as the last of the visible ones.
    m_grid.setScrollValue(deleted - (GridGeometry::VisibleRows - 1));
    Changed();
}

void PageGridCommands::DeleteGridColumn()
{
    Store();
    Page *page = m_grid.CurrentPage();
    if (!page || page->Cols() <= 1)
        return;
    const int cols = page->Cols();
    // The last column holds the cells whose successor starts a new row: with 3 columns, cells 2, 5
    // and 8.
    const auto whollyInLastColumn = [cols](const PageObject *object) {
        return (object->Index() + 1) % cols == 0 && object->Hor() == 1;
    };
    const std::vector<PageObject *> objects = objectsOf(*page);
    if (std::any_of(objects.begin(), objects.end(), whollyInLastColumn) && !askOkCancel(ColumnObjectsText))
        return;
    for (PageObject *object : objects) {
        if (whollyInLastColumn(object)) {
            removeFromPage(*page, *object);
            continue;
        }
        // Reaching into the last column, it loses that column.
        const int column = object->Index() % cols;
        // The column comes from the old index and the old column count, so it is read before the
        // index is rewritten. With 3 columns, an object in column 1 with span 2 gives 1 + 2 = 3
        // and shrinks to span 1.
        if (object->Hor() >= 2 && column + object->Hor() == cols)
            object->setHor(static_cast<qint16>(object->Hor() - 1));
        // The reverse of appending: with 3 columns, cell 7 becomes 7 - 2 = 5, which is row 2,
        // column 1 of 2.
        if (object->Index() > cols - 1)
            object->setIndex(static_cast<qint16>(object->Index() - object->Index() / cols));
        object->setReBuild(true);
    }
    page->setCols(static_cast<qint16>(cols - 1));
    m_grid.DrawPageGrid();
    Changed();
}

// ------------------------------------------------------- object menu

PageGridCommands::ObjectMenuStates PageGridCommands::ObjectMenu(bool frameUnderPointer) const
{
    ObjectMenuStates states;
    states.cut = frameUnderPointer;
    states.copy = frameUnderPointer;
    states.del = frameUnderPointer;
    states.aspect = frameUnderPointer;
    // Pasting depends on the clipboards alone, since an object can also go onto an empty cell.
    states.paste = m_objectClipboard != nullptr;
    states.aspectPaste = m_styleClipboard != nullptr;
    return states;
}

void PageGridCommands::CopyObject()
{
    Store();
    const PageObject *object = m_grid.SelectedObject();
    if (!object)
        return;
    // The copy is finished before it replaces the clipboard, so a kind that cannot be created
    // leaves the earlier contents in place.
    std::unique_ptr<PageObject> copy = PageObjects::CreateNew(object->ObjType());
    if (!copy)
        return;
    copy->CopyProperties(*object);
    // The copy outlives the page it was taken from.
    copy->setPage(nullptr);
    m_objectClipboard = std::move(copy);
}

void PageGridCommands::CutObject()
{
    CopyObject();
    // Cutting does not ask, as the object can be pasted back from the clipboard.
    DeleteObject(Confirm::DontAsk);
}

void PageGridCommands::DeleteObject(Confirm confirm)
{
    Store();
    const int selected = m_grid.SelectedFrame();
    Page *page = m_grid.CurrentPage();
    if (selected < 0 || !page)
        return;
    if (confirm == Confirm::Ask && !askOkCancel(PageGrid::DeleteObjectText))
        return;
    // The object is looked up through the selected frame, so it has to go before the frame is
    // hidden and the selection cleared. Hiding the frame matters as well: if it stayed shown
    // without an object, the next store would create a new one for it.
    if (const PageObject *object = m_grid.SelectedObject())
        removeFromPage(*page, *object);
    m_grid.HideFrame(selected);
    m_grid.ClearSelection();
    Changed();
}

void PageGridCommands::PasteObject()
{
    Store();
    Page *page = m_grid.CurrentPage();
    const int cell = m_grid.PasteCell();
    if (!page || cell < 0 || !m_objectClipboard)
        return;
    // Created before the grid is touched, so a failure here leaves no frame behind.
    std::unique_ptr<PageObject> pasted = PageObjects::CreateNew(m_objectClipboard->ObjType());
    if (!pasted)
        return;
    m_grid.ShowSelectionFrameOnCell(cell);
    // May refuse a second slide show or ask about replacing an object; either way nothing is
    // pasted when it returns false. On success the frame carries a new key.
    if (!m_grid.PlaceNewObject(cell, m_objectClipboard->ObjType()))
        return;
    // A fresh copy each time, so that one clipboard can be pasted many times.
    pasted->CopyProperties(*m_objectClipboard);
    m_grid.SetFrameFilled(cell, pasted->Filled());
    // Place, span, key and page are set after CopyProperties, so nothing copied from the original
    // can override them. The span is one cell, matching the selection frame shown above, and the
    // frame's key ties the object to it, so the next store finds this object instead of creating
    // an empty one.
    pasted->setIndex(static_cast<qint16>(cell));
    pasted->setHor(1);
    pasted->setVer(1);
    pasted->setKey(m_grid.Frame(cell).tag);
    pasted->setPage(page);
    page->Objects().Add(std::move(pasted));
    Changed();
}

void PageGridCommands::CopyStyle()
{
    Store();
    PageObject *object = m_grid.SelectedObject();
    if (!object || !object->Aspect())
        return;
    auto copy = std::make_unique<BoxStyle>();
    copy->CopyProperties(*object->Aspect());
    m_styleClipboard = std::move(copy);
}

void PageGridCommands::PasteStyle()
{
    Store();
    PageObject *object = m_grid.SelectedObject();
    if (!object || !object->Aspect() || !m_styleClipboard)
        return;
    BoxStyle &box = *object->Aspect();
    const qint16 widthBefore = box.GetWidth();
    // Title and description are held as copies, because CopyProperties writes into the same box.
    const QString title = box.Title();
    const QString description = box.Description();
    box.CopyProperties(*m_styleClipboard);
    box.setTitle(title);
    box.setDescription(description);
    box.setReBuildTitleImage(true);
    // The object itself is marked for rebuilding only when the pasted style changes its width; the
    // title image is marked in every case.
    if (box.GetWidth() != widthBefore)
        object->setReBuild(true);
    Changed();
}
