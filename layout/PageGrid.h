#pragma once

#include "GridGeometry.h"

#include <QRect>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class Page;
class PageObject;

// One frame of the grid with the picture in its middle [shpPageFrame(k) and
// imgPageIcon(k)].  Frame k stands for the object whose top-left cell is k;
// a hidden frame keeps its last place and tag.
struct GridFrame
{
    bool shown = false;
    // On the grid's drawing surface, in twips.
    QRect rect;
    // The key of the object it shows [Tag].
    QString tag;
    // The object has content: the frame is shaded.
    bool filled = false;
    // The kind whose palette picture the frame shows.
    qint32 picture = -1;

    bool operator==(const GridFrame &) const = default;
};

// The page grid without its widgets: the frames of the current page's
// objects on its grid of cells, the selection, dragging a kind from the
// palette onto the grid and dragging an object about it, and writing the
// frames back into the page's objects.
//
// While the grid is shown, its frames are the working state of the layout:
// a dropped kind is a frame only, and moves, swaps and new spans reach the
// page's objects at the next StorePageGrid.  Deleting an object (dragged out
// of the grid or replaced by a drop) takes it off the page at once.
//
// Points are twips of the grid's drawing surface.  Questions and notices go
// through the current Prompter; every change of the layout is reported to
// the handler given at construction (the project is then modified), a click
// that changes nothing is not.
class PageGrid
{
public:
    using ChangeHandler = std::function<void()>;

    static constexpr int DeleteObjectText = 2004;
    static constexpr int OverwriteObjectText = 2005;
    static constexpr int SecondSlideShowText = 2018;

    explicit PageGrid(ChangeHandler projectChanged = {});

    // The page shown [CurrentPage]; not owned.
    void setCurrentPage(Page *page) { m_page = page; }
    Page *CurrentPage() const { return m_page; }
    // The geometry of the current page's grid.
    GridGeometry Geometry() const;

    // Every frame again from the page's objects: the first object of the
    // collection whose top-left cell is k shows in frame k.  No selection;
    // the grid scrolled to its first row.
    void DrawPageGrid();

    // The cell under a point; -1 outside the grid area.
    [[nodiscard]] int GetCellAt(double x, double y) const;
    // The first shown frame whose hit area holds the point; -1 for none.
    [[nodiscard]] int GetFrameAt(double x, double y) const;
    // Whether a frame covers the cell; the frame being moved covers nothing.
    [[nodiscard]] bool IsCellTaken(int row, int column) const;
    // The top-left cell of the block a drop at the point would fill, shown
    // by the selection frame: the object under the point, else a free cell
    // grown by a free neighbour when the point lies in a sixth of the cell
    // next to it (up to 2 by 2, never above the first visible row nor below
    // the last).  -1 outside the grid area.
    int GetDropTarget(double x, double y);
    // Puts a frame of kind on the drop target (the selection frame's block),
    // with a new key.  Refuses a second slide show (text 2018) and asks
    // before it replaces an object with content (text 2005); the replaced
    // object leaves the page.  False when nothing was placed.
    bool PlaceNewObject(int target, qint32 kind);
    // The frames into the page: each shown frame's object takes its cell and
    // spans (ReBuild when its column span changed); a frame without an
    // object yet gets a new object of its kind.  Objects without a shown
    // frame stay as they are.  Keeps the scroll position in the page.
    void StorePageGrid();

    // The mouse.  A press on a palette picture starts dragging that kind; a
    // left press on the picture of a frame starts moving its object; moves
    // follow the drop target; the release drops, moves, swaps or deletes,
    // then selects the frame under the pointer.
    void PalettePress(qint32 kind);
    void GridPress(double x, double y, Qt::MouseButton button);
    void GridMove(double x, double y);
    struct Release
    {
        // The right button: the object menu is to be shown.
        bool showObjectMenu = false;
        // A frame lies under the pointer (the menu's object entries).
        bool frameUnderPointer = false;
    };
    Release GridRelease(double x, double y, Qt::MouseButton button);

    // The state the widget shows.
    const std::vector<GridFrame> &Frames() const { return m_frames; }
    const GridFrame &Frame(int index) const { return m_frames.at(static_cast<size_t>(index)); }
    int SelectedFrame() const { return m_selectedFrame; }
    int PointerTarget() const { return m_pointerTarget; }
    bool DraggingNew() const { return m_draggingNew; }
    bool DraggingFrame() const { return m_draggingFrame; }
    int DraggedFrame() const { return m_draggedFrame; }
    qint32 DragKind() const { return m_dragKind; }
    // The drop target [shpPageSelFrame].
    bool SelectionFrameShown() const { return m_selectionShown; }
    const QRect &SelectionFrame() const { return m_selectionFrame; }
    // The first visible row [vsbPgStr].
    int ScrollValue() const { return m_scrollValue; }
    void setScrollValue(int value);
    int ScrollMaximum() const { return Geometry().ScrollMaximum(); }
    // Where Paste puts an object: the frame or else the cell under the last
    // release of the right button; -1 outside the grid.
    int PasteCell() const { return m_pasteCell; }

    // For the grid's commands.
    // The page's object shown by frame index; none when the frame is hidden
    // or its object is not on the page yet.
    PageObject *ObjectOfFrame(int index) const;
    PageObject *SelectedObject() const { return ObjectOfFrame(m_selectedFrame); }
    void ClearSelection() { m_selectedFrame = -1; }
    // Selects the shown frame of the object with that key; none when no
    // shown frame holds it.
    void SelectFrameOf(const QString &key);
    // The frame covers hor by ver cells from its top-left cell.
    void ResizeFrame(int index, int hor, int ver);
    void HideFrame(int index);
    void SetFrameFilled(int index, bool filled);
    // The selection frame onto one cell, as a drop target.
    void ShowSelectionFrameOnCell(int cell);
    // The kind a frame's tag names (the number before "_").
    static qint32 KindOfTag(const QString &tag);
    // A key: the kind, "_" and a number of two digits at least.
    static QString ObjectKey(qint32 kind, int number);

private:
    PageObject *FirstObjectAt(int cell) const;
    bool FrameShown(int index) const;
    bool PageHasSlideShow() const;
    QString NewKey(qint32 kind) const;
    void RemoveObject(const QString &key);
    void DropMovedFrame();

    ChangeHandler m_projectChanged;
    Page *m_page = nullptr;
    std::vector<GridFrame> m_frames;
    int m_selectedFrame = -1;
    int m_pointerTarget = -1;
    bool m_draggingNew = false;
    bool m_draggingFrame = false;
    int m_draggedFrame = -1;
    qint32 m_dragKind = -1;
    bool m_selectionShown = false;
    QRect m_selectionFrame;
    int m_scrollValue = 0;
    int m_pasteCell = -1;
};
