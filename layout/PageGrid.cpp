#include "PageGrid.h"

#include "ErrorLog.h"
#include "Numeric.h"
#include "Page.h"
#include "PageObject.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <algorithm>

namespace {

constexpr int ObjectKeyDigits = 2;

// Whole-number division as the grid's zones are measured: both sides made
// whole first (halves to even), the quotient cut towards 0.
int wholeQuotient(double dividend, double divisor)
{
    const auto whole = [](double value) { return static_cast<int>(Numeric::roundHalfEven(value)); };
    return whole(dividend) / whole(divisor);
}

bool holds(const QRectF &area, double x, double y)
{
    return x >= area.left() && x <= area.left() + area.width() && y >= area.top() && y <= area.top() + area.height();
}

// The frame's hit area: the frame grown back to the edges of its cells,
// edges included.
bool hitAreaHolds(const QRect &frame, double x, double y)
{
    const int grow = GridGeometry::FrameInset;
    return holds(QRectF(frame.x() - grow, frame.y() - grow, frame.width() + 2 * grow, frame.height() + 2 * grow), x, y);
}

bool askOkCancel(int text)
{
    const Prompter::Message question{Prompter::Icon::Question, GetResText(text), Prompter::Buttons::OkCancel, {}};
    return Prompter::current().ask(question) == Prompter::Answer::Ok;
}

} // namespace

PageGrid::PageGrid(ChangeHandler projectChanged)
    : m_projectChanged(std::move(projectChanged))
{
}

GridGeometry PageGrid::Geometry() const
{
    return m_page ? GridGeometry(m_page->Rows(), m_page->Cols()) : GridGeometry(1, 1);
}

void PageGrid::setScrollValue(int value)
{
    m_scrollValue = std::clamp(value, 0, ScrollMaximum());
}

qint32 PageGrid::KindOfTag(const QString &tag)
{
    bool ok = false;
    const qint32 kind = tag.section(QLatin1Char('_'), 0, 0).toInt(&ok);
    return ok ? kind : -1;
}

QString PageGrid::ObjectKey(qint32 kind, int number)
{
    return QStringLiteral("%1_%2").arg(kind).arg(number, ObjectKeyDigits, 10, QLatin1Char('0'));
}

// ------------------------------------------------------------------ drawing

void PageGrid::DrawPageGrid()
{
    const GridGeometry geometry = Geometry();
    m_scrollValue = 0;
    for (GridFrame &frame : m_frames)
        frame.shown = false;
    const size_t cells = static_cast<size_t>(geometry.Rows() * geometry.Cols());
    if (m_frames.size() < cells)
        m_frames.resize(cells);
    if (m_page) {
        for (size_t cell = 0; cell < cells; ++cell) {
            const PageObject *object = FirstObjectAt(static_cast<int>(cell));
            if (!object)
                continue;
            GridFrame &frame = m_frames[cell];
            frame.rect = geometry.FrameRectOfCell(static_cast<int>(cell), object->Hor(), object->Ver());
            frame.tag = object->Key();
            frame.filled = object->Filled();
            frame.picture = object->ObjType();
            frame.shown = true;
        }
    }
    m_selectedFrame = -1;
}

void PageGrid::SelectFrameOf(const QString &key)
{
    m_selectedFrame = -1;
    for (size_t index = 0; index < m_frames.size(); ++index) {
        if (m_frames[index].shown && !key.isEmpty() && m_frames[index].tag == key)
            m_selectedFrame = static_cast<int>(index);
    }
}

PageObject *PageGrid::FirstObjectAt(int cell) const
{
    for (PageObject &object : m_page->Objects()) {
        if (object.Index() == cell)
            return &object;
    }
    return nullptr;
}

bool PageGrid::FrameShown(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_frames.size() && m_frames[static_cast<size_t>(index)].shown;
}

// -------------------------------------------------------------- hit testing

int PageGrid::GetCellAt(double x, double y) const
{
    const GridGeometry geometry = Geometry();
    if (!geometry.Contains(x, y))
        return -1;
    return geometry.RowAt(y) * geometry.Cols() + geometry.ColumnAt(x);
}

int PageGrid::GetFrameAt(double x, double y) const
{
    for (size_t index = 0; index < m_frames.size(); ++index) {
        const GridFrame &frame = m_frames[index];
        if (frame.shown && hitAreaHolds(frame.rect, x, y))
            return static_cast<int>(index);
    }
    return -1;
}

bool PageGrid::IsCellTaken(int row, int column) const
{
    const GridGeometry geometry = Geometry();
    const int found = GetFrameAt(geometry.CellCentreX(column), geometry.CellCentreY(row));
    if (found < 0)
        return false;
    if (!m_draggingFrame || m_draggedFrame < 0)
        return true;
    return Frame(found).tag != Frame(m_draggedFrame).tag;
}

int PageGrid::GetDropTarget(double x, double y)
{
    const GridGeometry geometry = Geometry();
    if (!m_page || !geometry.Contains(x, y)) {
        m_selectionShown = false;
        return -1;
    }
    const int onObject = GetFrameAt(x, y);
    if (onObject >= 0 && onObject != m_draggedFrame) {
        m_selectionFrame = Frame(onObject).rect;
        m_selectionShown = true;
        return onObject;
    }

    // A free cell, grown towards a free neighbour when the point lies in the
    // sixth of the cell next to it.
    const int row = geometry.RowAt(y);
    const int column = geometry.ColumnAt(x);
    const int colWidth = geometry.ColWidth();
    const int rowHeight = geometry.RowHeight();
    const double centreX = Numeric::roundHalfEven(colWidth / 2.0 + (column * colWidth + GridGeometry::Left));
    const double centreY = Numeric::roundHalfEven(rowHeight / 2.0 + (row * rowHeight + GridGeometry::Top));
    const int across = wholeQuotient(x - centreX, colWidth / 3.0);
    const int down = wholeQuotient(y - centreY, rowHeight / 3.0);

    const bool upward = row != m_scrollValue && down < 0;
    const bool downward = row < geometry.Rows() - 1 && down > 0;
    bool up = upward;
    bool below = downward;
    bool left = column > 0 && across < 0;
    bool right = column < geometry.Cols() - 1 && across > 0;
    const auto test = [this](bool &flag, int r, int c) {
        if (flag)
            flag = !IsCellTaken(r, c);
    };
    // The corners are tested whatever the vertical test gave, so a sideways
    // growth beside a vertical candidate needs the diagonal cell free too.
    if (upward) {
        test(up, row - 1, column);
        test(left, row - 1, column - 1);
        test(right, row - 1, column + 1);
    }
    test(left, row, column - 1);
    test(right, row, column + 1);
    if (downward) {
        test(below, row + 1, column);
        test(left, row + 1, column - 1);
        test(right, row + 1, column + 1);
    }

    const int topRow = up ? row - 1 : row;
    const int rows = (up || below) ? 2 : 1;
    const int leftColumn = left ? column - 1 : column;
    const int columns = (left || right) ? 2 : 1;
    m_selectionFrame = geometry.FrameRect(topRow, leftColumn, columns, rows);
    m_selectionShown = true;
    return topRow * geometry.Cols() + leftColumn;
}

void PageGrid::ShowSelectionFrameOnCell(int cell)
{
    m_selectionFrame = Geometry().FrameRectOfCell(cell, 1, 1);
    m_selectionShown = true;
}

// ---------------------------------------------------------------- placing

bool PageGrid::PageHasSlideShow() const
{
    const bool shown = std::any_of(m_frames.begin(), m_frames.end(), [](const GridFrame &frame) {
        return frame.shown && frame.picture == ObjKind::SlideShow;
    });
    if (shown || !m_page)
        return shown;
    // A slide show without a frame on the grid (outside it, or sharing its
    // cell with another object) still owns the page's slide-show folder.
    const PageObjects &objects = m_page->Objects();
    return std::any_of(objects.begin(), objects.end(),
                       [](const PageObject &object) { return object.ObjType() == ObjKind::SlideShow; });
}

QString PageGrid::NewKey(qint32 kind) const
{
    // Hidden objects count too: a key they hold would make the new frame
    // adopt their content at the next store.
    for (int number = 0;; ++number) {
        const QString key = ObjectKey(kind, number);
        const bool onFrame = std::any_of(m_frames.begin(), m_frames.end(),
                                         [&key](const GridFrame &frame) { return frame.shown && frame.tag == key; });
        if (!onFrame && !(m_page && m_page->Objects().ItemExist(key)))
            return key;
    }
}

void PageGrid::RemoveObject(const QString &key)
{
    if (!m_page || !m_page->Objects().ItemExist(key))
        return;
    std::unique_ptr<PageObject> removed = m_page->Objects().Remove(key);
    removed->setPage(nullptr);
}

bool PageGrid::PlaceNewObject(int target, qint32 kind)
{
    if (target < 0 || !m_page)
        return false;
    m_selectionShown = false;
    if (kind == ObjKind::SlideShow && PageHasSlideShow()) {
        Prompter::current().inform(GetResText(SecondSlideShowText));
        return false;
    }
    if (static_cast<size_t>(target) >= m_frames.size())
        m_frames.resize(static_cast<size_t>(target) + 1);
    GridFrame &frame = m_frames[static_cast<size_t>(target)];
    if (frame.shown) {
        if (frame.filled && !askOkCancel(OverwriteObjectText))
            return false;
        RemoveObject(frame.tag);
    }
    frame.rect = m_selectionFrame;
    frame.filled = false;
    frame.shown = true;
    frame.picture = kind;
    // The frame still carries its earlier tag here, so a replaced object's
    // key is not given again at once.
    frame.tag = NewKey(kind);
    return true;
}

// ------------------------------------------------------------------ storing

void PageGrid::StorePageGrid()
{
    if (!m_page)
        return;
    const GridGeometry geometry = Geometry();
    PageObjects &objects = m_page->Objects();
    for (size_t index = 0; index < m_frames.size(); ++index) {
        const GridFrame &frame = m_frames[index];
        if (!frame.shown)
            continue;
        const auto hor = static_cast<qint16>(geometry.HorOf(frame.rect));
        const auto ver = static_cast<qint16>(geometry.VerOf(frame.rect));
        if (objects.ItemExist(frame.tag)) {
            PageObject &object = objects.Item(frame.tag);
            if (object.Hor() != hor)
                object.setReBuild(true);
            object.setIndex(static_cast<qint16>(index));
            object.setHor(hor);
            object.setVer(ver);
            continue;
        }
        std::unique_ptr<PageObject> created = PageObjects::CreateNew(KindOfTag(frame.tag));
        if (!created) {
            WriteLog(QStringLiteral("PageGrid.StorePageGrid: no page object of kind %1 for %2")
                         .arg(KindOfTag(frame.tag))
                         .arg(frame.tag));
            continue;
        }
        created->setIndex(static_cast<qint16>(index));
        created->setHor(hor);
        created->setVer(ver);
        created->setKey(frame.tag);
        created->setPage(m_page);
        objects.Add(std::move(created));
    }
    m_page->setScrollValue(static_cast<qint16>(m_scrollValue));
}

// -------------------------------------------------------------- the mouse

void PageGrid::PalettePress(qint32 kind)
{
    if (m_draggingNew || m_draggingFrame)
        return;
    m_pointerTarget = -1;
    m_draggingNew = true;
    m_dragKind = kind;
}

void PageGrid::GridPress(double x, double y, Qt::MouseButton button)
{
    if (m_draggingNew || m_draggingFrame)
        return;
    // As the move before the press would have found it.
    m_pointerTarget = GetFrameAt(x, y);
    if (m_pointerTarget < 0 || button != Qt::LeftButton)
        return;
    const GridFrame &frame = Frame(m_pointerTarget);
    if (!holds(GridGeometry::IconRect(frame.rect), x, y))
        return;
    m_draggingFrame = true;
    m_draggedFrame = m_pointerTarget;
    m_dragKind = KindOfTag(frame.tag);
}

void PageGrid::GridMove(double x, double y)
{
    m_pointerTarget = (m_draggingNew || m_draggingFrame) ? GetDropTarget(x, y) : GetFrameAt(x, y);
}

PageGrid::Release PageGrid::GridRelease(double x, double y, Qt::MouseButton button)
{
    const std::vector<GridFrame> framesBefore = m_frames;
    const qint32 objectsBefore = m_page ? m_page->Objects().Count() : 0;

    if (m_draggingNew) {
        (void)PlaceNewObject(m_pointerTarget, m_dragKind);
        m_dragKind = -1;
        m_draggingNew = false;
    }
    if (m_draggingFrame) {
        DropMovedFrame();
        m_dragKind = -1;
        m_draggingFrame = false;
        m_draggedFrame = -1;
    }
    m_selectedFrame = FrameShown(m_pointerTarget) ? m_pointerTarget : -1;

    Release release;
    if (button == Qt::RightButton) {
        const int frameUnder = GetFrameAt(x, y);
        m_pasteCell = frameUnder >= 0 ? frameUnder : GetCellAt(x, y);
        release.showObjectMenu = true;
        release.frameUnderPointer = frameUnder >= 0;
    }
    const qint32 objectsAfter = m_page ? m_page->Objects().Count() : 0;
    if ((m_frames != framesBefore || objectsAfter != objectsBefore) && m_projectChanged)
        m_projectChanged();
    return release;
}

void PageGrid::DropMovedFrame()
{
    const size_t moved = static_cast<size_t>(m_draggedFrame);
    if (m_pointerTarget < 0 && !m_selectionShown) {
        // Dragged out of the grid.
        if (!askOkCancel(DeleteObjectText))
            return;
        RemoveObject(m_frames[moved].tag);
        m_frames[moved].shown = false;
        return;
    }
    if (m_pointerTarget < 0 || !m_selectionShown)
        return; // pressed and released without a drop target
    m_selectionShown = false;
    GridFrame &target = m_frames[static_cast<size_t>(m_pointerTarget)];
    if (target.shown && static_cast<size_t>(m_pointerTarget) != moved) {
        // Each object takes the other's place and span.
        std::swap(target.tag, m_frames[moved].tag);
        std::swap(target.filled, m_frames[moved].filled);
        std::swap(target.picture, m_frames[moved].picture);
        return;
    }
    // A free block, or the moved object's own cells: it takes the block.
    GridFrame carried = m_frames[moved];
    m_frames[moved].shown = false;
    target.rect = m_selectionFrame;
    target.filled = carried.filled;
    target.tag = carried.tag;
    target.picture = carried.picture;
    target.shown = true;
}

// ---------------------------------------------------- for the commands

PageObject *PageGrid::ObjectOfFrame(int index) const
{
    if (!m_page || !FrameShown(index))
        return nullptr;
    const QString &tag = Frame(index).tag;
    return m_page->Objects().ItemExist(tag) ? &m_page->Objects().Item(tag) : nullptr;
}

void PageGrid::ResizeFrame(int index, int hor, int ver)
{
    if (!FrameShown(index))
        return;
    const GridGeometry geometry = Geometry();
    QRect &rect = m_frames[static_cast<size_t>(index)].rect;
    rect.setWidth(geometry.ColWidth() * hor - 2 * GridGeometry::FrameInset);
    rect.setHeight(geometry.RowHeight() * ver - 2 * GridGeometry::FrameInset);
}

void PageGrid::HideFrame(int index)
{
    if (FrameShown(index))
        m_frames[static_cast<size_t>(index)].shown = false;
}

void PageGrid::SetFrameFilled(int index, bool filled)
{
    if (FrameShown(index))
        m_frames[static_cast<size_t>(index)].filled = filled;
}
