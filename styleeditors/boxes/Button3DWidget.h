#pragma once

#include "Button3D.h"

#include <QImage>
#include <QWidget>

// The 3-D button control on an editor's preview: a Button3D that the editor
// styles through RenderHost::Button3D_Set, shown as the picture the site
// build writes for the same settings (RenderHost::Button3D_Picture), so the
// preview and the built image are one drawing.  Where the picture is
// transparent the preview behind it shows through, as the page does behind
// the built image.  Its size is the widget's.
class Button3DWidget : public QWidget
{
    Q_OBJECT
public:
    explicit Button3DWidget(QWidget *parent = nullptr);

    // The control's settings, to style with RenderHost::Button3D_Set and
    // MenuButtonStyle::SetOneShape between setRedraw(false) and setRedraw(true).
    Button3D &control() { return m_button; }
    const Button3D &control() const { return m_button; }

    // The control's transparent colour [member 29].
    Colour transparentColor() const { return m_button.transparentColor(); }

    // The redraw switch [member 59]: off before a restyling, so that the old
    // picture stays on screen meanwhile; on afterwards, which draws the
    // picture once from the new settings.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

    // The clean-up the editors make when they close [member 147]: the
    // picture is released and nothing is drawn any more.
    void cleanUp();

    // What the control shows: the normal state's picture as the build
    // writes it; null before the first drawing and after the clean-up.
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawPicture();

    Button3D m_button;
    QImage m_picture;
    bool m_redraw = true;
};
