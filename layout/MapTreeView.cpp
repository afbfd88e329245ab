#include "MapTreeView.h"

#include "MapPictures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {

// The label editor hands the typed text to the view's signal instead of
// writing it into the item: the map decides, once the editor has closed,
// whether the text stands.
class LabelDelegate : public QStyledItemDelegate
{
public:
    explicit LabelDelegate(MapTreeView &view) : QStyledItemDelegate(&view), m_view(view) {}

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (const auto *line = qobject_cast<QLineEdit *>(editor))
            emit m_view.labelEdited(index.data(MapTreeView::KeyRole).toString(), line->text());
    }

private:
    MapTreeView &m_view;
};

} // namespace

MapTreeView::MapTreeView(PageMap &map, QWidget *parent)
    : QTreeWidget(parent)
    , m_map(map)
{
    setObjectName(QStringLiteral("tvwMenu"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(MapPictures::NodeSize, MapPictures::NodeSize));
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new LabelDelegate(*this));
}

// ----------------------------------------------------------------- showing

void MapTreeView::ShowMap()
{
    const int scrolled = verticalScrollBar()->value();
    QTreeWidgetItem *current = nullptr;
    {
        const QSignalBlocker quiet(this);
        clear();
        for (const MapNode *root : {m_map.tree().Home(), m_map.tree().Menu()}) {
            if (root != nullptr)
                addItems(nullptr, *root);
        }
        if (const MapNode *selected = m_map.Selected())
            current = itemOf(selected->Key());
        setCurrentItem(current);
    }
    verticalScrollBar()->setValue(scrolled);
    if (current != nullptr)
        scrollToItem(current);
}

void MapTreeView::addItems(QTreeWidgetItem *parent, const MapNode &node)
{
    auto *item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, node.Text());
    item->setData(0, KeyRole, node.Key());
    item->setIcon(0, MapPictures::NodeIcon(node.Image()));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (PageMap::CanEditLabel(node))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    for (const auto &child : node.Children())
        addItems(item, *child);
    item->setExpanded(node.Expanded());
}

QTreeWidgetItem *MapTreeView::itemOf(const QString &key) const
{
    for (QTreeWidgetItemIterator it(const_cast<MapTreeView *>(this)); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

MapNode *MapTreeView::nodeOf(const QTreeWidgetItem *item) const
{
    return item != nullptr ? m_map.Find(item->data(0, KeyRole).toString()) : nullptr;
}

void MapTreeView::EditSelectedLabel()
{
    const MapNode *selected = m_map.Selected();
    if (selected == nullptr || !PageMap::CanEditLabel(*selected))
        return;
    if (QTreeWidgetItem *item = itemOf(selected->Key())) {
        scrollToItem(item);
        editItem(item, 0);
    }
}

// ---------------------------------------------------------------- dragging

void MapTreeView::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->position().toPoint();
    const QTreeWidgetItem *pressed = itemAt(m_pressedAt);
    m_dragNode = pressed != nullptr ? pressed->data(0, KeyRole).toString() : QString();
    QTreeWidget::mousePressEvent(event);
}

void MapTreeView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (!m_dragging && event->buttons() == Qt::LeftButton && !m_dragNode.isEmpty()
        && (position - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()
        && PageMap::CanDrag(m_map.Find(m_dragNode))) {
        m_dragging = true;
        // Only the drop highlight shows as chosen while the node travels.
        selectionModel()->clearSelection();
    }
    if (m_dragging) {
        DragOver(position);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void MapTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        DragDrop();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit popUpRequested(event->globalPosition().toPoint());
}

void MapTreeView::DragOver(const QPoint &position)
{
    const MapNode *over = nodeOf(itemAt(position));
    const QString key = over != nullptr ? over->Key() : QString();
    if (key != m_highlight) {
        m_highlight = key;
        viewport()->update();
    }
    const PageMap::DragIcon icon = PageMap::DragIconFor(over);
    if (m_icon != icon) {
        m_icon = icon;
        viewport()->setCursor(MapPictures::DragCursor(icon));
    }
}

void MapTreeView::DragDrop()
{
    MapNode *dragged = m_map.Find(m_dragNode);
    MapNode *highlight = m_highlight.isEmpty() ? nullptr : m_map.Find(m_highlight);
    const bool moved =
        dragged != nullptr && m_icon != PageMap::DragIcon::DragKO && m_map.DropNode(*dragged, highlight);
    EndDrag();
    setFocus();
    if (moved)
        emit nodeDropped();
}

void MapTreeView::EndDrag()
{
    m_dragging = false;
    m_dragNode.clear();
    m_highlight.clear();
    m_icon.reset();
    viewport()->unsetCursor();
    setState(QAbstractItemView::NoState);
    if (QTreeWidgetItem *current = currentItem())
        current->setSelected(true);
    viewport()->update();
}

void MapTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shown(option);
    if (!m_highlight.isEmpty() && index.data(KeyRole).toString() == m_highlight)
        shown.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, shown, index);
}
