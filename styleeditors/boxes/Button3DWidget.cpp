#include "Button3DWidget.h"

#include "HostedEditor.h"
#include "RenderHost.h"

#include <QPainter>

Button3DWidget::Button3DWidget(QWidget *parent)
    : QWidget(parent)
{
    // A control not yet styled stands on the editors' back colour.
    m_button.setTransparentColor(HostedEditor::EditorBackColor);
    m_button.resize(width(), height());
}

void Button3DWidget::setRedraw(bool on)
{
    m_redraw = on;
    if (on)
        drawPicture();
}

void Button3DWidget::cleanUp()
{
    m_redraw = false;
    m_picture = QImage();
    update();
}

void Button3DWidget::drawPicture()
{
    m_button.resize(width(), height());
    // A button without any pixel has no picture to write either.
    m_picture = width() > 0 && height() > 0 ? RenderHost::Button3D_Picture(m_button, Button3D::Normal) : QImage();
    update();
}

void Button3DWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_button.resize(width(), height());
    if (m_redraw)
        drawPicture();
}

void Button3DWidget::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
