#pragma once

#include "PageMap.h"

#include <QString>
#include <QTreeWidget>
#include <optional>

class MapNode;

// The page map's tree view [tvwMenu]: shows a PageMap, edits labels, and
// drags a node with the mouse onto another (a drag of its own, not the
// system's drag and drop, so that it never leaves the map): the node
// pressed on is the one dragged [DragNode]; once the
// pointer moves with the left button alone held, the node under it is the
// drop highlight and the pointer tells whether a drop there is possible
// ("DragOK", "DragKO"); releasing the button drops.  The rules are the map's.
class MapTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    // Where an item keeps the key of its node.
    static constexpr int KeyRole = Qt::UserRole;

    MapTreeView(PageMap &map, QWidget *parent);

    // Shows the map anew, its selected node current and in view.
    void ShowMap();
    QTreeWidgetItem *itemOf(const QString &key) const;
    MapNode *nodeOf(const QTreeWidgetItem *item) const;
    // Starts editing the label of the selected node, unless it is "menu".
    void EditSelectedLabel();

    // The drag under way, for those who look at it.
    bool Dragging() const { return m_dragging; }
    QString DropHighlight() const { return m_highlight; }
    std::optional<PageMap::DragIcon> DragIconShown() const { return m_icon; }

signals:
    // The user dropped a node and the map moved it.
    void nodeDropped();
    // A label was edited; handed on after the editor has closed.
    void labelEdited(const QString &key, const QString &text);
    // The right button came up over the tree, at that point of the screen.
    void popUpRequested(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void addItems(QTreeWidgetItem *parent, const MapNode &node);
    void DragOver(const QPoint &position);
    void DragDrop();
    void EndDrag();

    PageMap &m_map;
    QString m_dragNode;
    QPoint m_pressedAt;
    bool m_dragging = false;
    QString m_highlight;
    std::optional<PageMap::DragIcon> m_icon;
};
