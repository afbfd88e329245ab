#pragma once

#include <QWidget>

#include <array>

class ImageEditorViews;
class ImagingView;

// The crop view on the Crop panel [picBackg]: the darkened picture with the
// crop rectangle's eight handles [picAnchor(0) .. picAnchor(7)] over it.  It
// lies exactly over the prepared picture, so its points are those of the
// crop rectangle (pixels here, twips there).  The mouse goes to the views'
// rules (ImageEditorViews): a press on a handle drags its edges, a press
// inside the rectangle with the left button moves it whole, until the
// button is released; the pointer shows what a press would do.
class CropArea : public QWidget
{
    Q_OBJECT
public:
    CropArea(ImageEditorViews &views, QWidget *parent = nullptr);

    ImagingView &view() const { return *m_view; }
    QWidget &anchor(int k) const { return *m_anchors.at(static_cast<size_t>(k)); }

    // Shows the crop view and puts the handles on the rectangle.
    void sync();

signals:
    // The rectangle changed under the mouse.
    void rectangleMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPointer(QPoint twips);

    ImageEditorViews &m_views;
    ImagingView *m_view;
    std::array<QWidget *, 8> m_anchors;
};
