/*
 * Draws a push button in layers: the style's bevel, then the colour or the no-colour picture, then
 * a veil if disabled, then the focus frame. m_colour is the one state behind it; setBackColor
 * stores a value and asks for a repaint, and SetColorButton goes through the same call.
 */
#include "ColorButton.h"

#include "ControlColors.h"
#include "ResourcePictures.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int FaceInset = 4;
// How much of the button's own face a disabled button lays over its colour.
constexpr int DisabledVeilAlpha = 170;

} // namespace

ColorButton::ColorButton(QWidget *parent)
    : QPushButton(parent)
{
    // Inside a QDialog a push button is auto-default, so Enter would press it while it has the
    // focus.
    setAutoDefault(false);
}

void ColorButton::setBackColor(Colour colour)
{
    m_colour = colour;
    update();
}

void ColorButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect face = rect().adjusted(FaceInset, FaceInset, -FaceInset, -FaceInset);
    if (m_colour == NoColor) {
        const QPixmap picture = LoadResPic(QStringLiteral("BMP_INV_COLOR")).pixmap;
        const QRect place(QPoint(0, 0), picture.size());
        painter.drawPixmap(place.translated(rect().center() - place.center()), picture);
    } else {
        painter.fillRect(face, ControlColor(m_colour));
    }
    if (!isEnabled()) {
        // A colour that does not apply shows veiled, as a disabled control's
        // text does.
        QColor veil = palette().color(QPalette::Disabled, QPalette::Button);
        veil.setAlpha(DisabledVeilAlpha);
        painter.fillRect(face, veil);
        painter.fillRect(face, QBrush(palette().color(QPalette::Disabled, QPalette::ButtonText), Qt::BDiagPattern));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame lies 2 pixels inside the button's edge and clear of the fills, which stop at
        // the face.
        focus.rect = face.adjusted(-2, -2, 2, 2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void SetColorButton(ColorButton &button, Colour colour)
{
    button.setBackColor(colour);
}
