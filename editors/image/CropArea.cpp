/*
 * Shows the prepared picture with the crop handles over it and turns mouse events into calls on
 * ImageEditorViews, which holds the rectangle. Mouse positions are converted from pixels to twips
 * on the way in, and sync converts handle places back to pixels on the way out. While a drag runs,
 * each move emits rectangleMoved, and the handles follow once the receiver calls sync. The picture
 * view and the handles ignore the mouse, so the events arrive here.
 */
#include "CropArea.h"

#include "CropGeometry.h"
#include "ImageEditorViews.h"
#include "ImagingView.h"
#include "Numeric.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPalette>

namespace {

// The point of a mouse event in twips of the view, rounded.
QPoint twipsOf(const QMouseEvent &event)
{
    const QPointF pixels = event.position();
    // Positions can be fractions of a pixel: 10.5 pixels are 157.5 twips, which round to the even
    // 158.
    return {static_cast<int>(Numeric::roundHalfEven(pixels.x() * TwipsPerPixel)),
            static_cast<int>(Numeric::roundHalfEven(pixels.y() * TwipsPerPixel))};
}

QWidget *makeAnchor(QWidget *parent, int k)
{
    auto *anchor = new QWidget(parent);
    anchor->setObjectName(QStringLiteral("picAnchor%1").arg(k));
    anchor->resize(TwipsToPixel(QSize(CropGeometry::AnchorSize, CropGeometry::AnchorSize)));
    QPalette black = anchor->palette();
    black.setColor(QPalette::Window, Qt::black);
    anchor->setPalette(black);
    anchor->setAutoFillBackground(true);
    // The area takes the mouse for every handle, as if it held the capture.
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    return anchor;
}

} // namespace

CropArea::CropArea(ImageEditorViews &views, QWidget *parent)
    : QWidget(parent)
    , m_views(views)
    , m_view(new ImagingView(views.crop(), this))
{
    setObjectName(QStringLiteral("picBackg"));
    // Without tracking, moves would arrive just while a button is held and the pointer shape could
    // not follow the mouse.
    setMouseTracking(true);
    m_view->setObjectName(QStringLiteral("ippCrop"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raising them in turn leaves the highest number on top, which agrees with AnchorAt, where the
    // highest number wins.
    for (int k = 0; k < CropGeometry::AnchorCount; ++k) {
        m_anchors[static_cast<size_t>(k)] = makeAnchor(this, k);
        m_anchors[static_cast<size_t>(k)]->raise();
    }
}

void CropArea::sync()
{
    // The picture sits at 0, 0 in its own pixel size, so a position in this widget is a position
    // in the picture.
    m_view->setGeometry(0, 0, m_views.crop().PictureWidth(), m_views.crop().PictureHeight());
    m_view->Refresh();
    const CropRect &rect = m_views.cropRect();
    for (int k = 0; k < CropGeometry::AnchorCount; ++k)
        anchor(k).move(TwipsToPixel(CropGeometry::AnchorPlace(k, rect)));
}

void CropArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = twipsOf(*event);
    // Any button takes hold of a handle; elsewhere the views are told whether it was the left one.
    if (const std::optional<int> k = CropGeometry::AnchorAt(m_views.cropRect(), point))
        m_views.AnchorPressed(*k);
    else
        m_views.BackgroundPressed(point, event->button() == Qt::LeftButton);
}

void CropArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = twipsOf(*event);
    // Read before the move is passed on, so the branch goes by the state in which the event
    // arrived.
    const bool dragging = m_views.dragging();
    m_views.BackgroundMoved(point);
    if (dragging)
        emit rectangleMoved();
    else
        showPointer(point);
}

void CropArea::mouseReleaseEvent(QMouseEvent *)
{
    m_views.BackgroundReleased();
}

void CropArea::showPointer(QPoint twips)
{
    // The same hit test as in mousePressEvent, so the pointer agrees with what a press would take
    // hold of.
    if (const std::optional<int> k = CropGeometry::AnchorAt(m_views.cropRect(), twips))
        setCursor(CropGeometry::PointerOf(*k));
    else
        setCursor(m_views.pointerMoves() ? Qt::SizeAllCursor : Qt::ArrowCursor);
}
