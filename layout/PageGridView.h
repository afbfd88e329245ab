#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

class PageGrid;

// The page grid on screen: the grid lines, the row numbers, the objects'
// frames with their pictures and the drop target, in the grid's window of
// four rows (scrolled by the grid's scroll value), and the palette of the
// nine kinds beside it.  One widget takes both, so that a drag begun on the
// palette keeps the mouse until its release, wherever that happens.
//
// It paints what its PageGrid holds and passes the mouse on in the grid's
// twips; a point outside the grid's window is outside the grid.  Whatever
// the release leads to (the object menu, the toolbar) is its owner's, told
// by the signals.
class PageGridView : public QWidget
{
    Q_OBJECT
public:
    // In twips on the panel: the window onto the grid [picPgStrContainer]
    // and the view's own place, which holds it and the palette.
    static inline const QRect GridWindowTwips{15, 1395, 5070, 4575};
    static inline const QRect ViewTwips{15, 1380, 9060, 4605};

    PageGridView(PageGrid &grid, QWidget *parent);

    // The palette picture of kind and its caption, in the view's pixels.
    QRect PaletteIconRect(qint32 kind) const;
    QRect PaletteCaptionRect(qint32 kind) const;
    // The window onto the grid, in the view's pixels.
    QRect GridWindow() const;
    // A point of the grid's surface (twips) in the view's pixels, and back.
    QPoint ViewPoint(const QPointF &gridTwips) const;
    QPointF GridPoint(const QPoint &viewPixels) const;

signals:
    // Any button released over the grid, or a drag ended; global position.
    void released(Qt::MouseButton button, const QPoint &globalPosition, bool frameUnderPointer);
    void doubleClicked();
    // The mouse wheel turned over the grid's window, which the owner scrolls.
    void wheelOverGrid(QWheelEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    qint32 PaletteKindAt(const QPoint &point) const;
    bool Dragging() const;
    QRect SurfaceToView(const QRect &twips) const;
    QRect PanelToView(const QRect &twips) const;
    void PaintGrid(QPainter &painter) const;
    void PaintPalette(QPainter &painter) const;

    PageGrid &m_grid;
    // A press over the grid, whose release belongs to the grid.
    bool m_pressOnGrid = false;
};
