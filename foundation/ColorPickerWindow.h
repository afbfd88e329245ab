#pragma once

#include "ColorPicker.h"

#include <QDialog>
#include <QTimer>
#include <optional>

// The colour picker's drop-down window: painted and driven as ColorPicker
// lays it out and decides.  While it is open it holds the mouse, so that a
// click outside it closes it without a choice; the eyedropper holds it with
// its own pointer and samples the screen every 100 ms until the next press.
class ColorButton;

class ColorPickerWindow : public QDialog
{
    Q_OBJECT
public:
    ColorPickerWindow(QWidget *owner, const QString &settingsFile, ColorPicker::InvisibleEntry invisible,
                      Colour selColor);

    Colour SelColor() const { return m_picker.SelColor(); }
    const ColorPicker &picker() const { return m_picker; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void react(const ColorPicker::Reaction &reaction);
    void choose(Colour colour);
    void startEyedropper();
    void sample();
    void holdMouse(const QCursor &cursor);
    void letMouseGo();

    ColorPicker m_picker;
    QTimer m_sampling;
    bool m_holdsMouse = false;
    QCursor m_holdCursor;
};

// Opens the picker right below anchor (moved right by offsetTwips, the left
// edge of a pressed tool button), modal over owner, on colour.  The chosen
// colour, which a ColorButton anchor then shows; nothing when the picker was
// closed without a choice.
[[nodiscard]] std::optional<Colour> PickColor(QWidget *owner, QWidget &anchor, ColorPicker::InvisibleEntry invisible,
                                Colour colour, int offsetTwips = 0);

// Opens the picker right below a colour button, modal over the button's
// window, on the button's colour, with or without the "Invisibile" entry; a
// chosen colour is painted on the button, which is where its form reads it.
// True when a colour was chosen; a closed picker changes nothing.
bool PickButtonColor(ColorButton &button, ColorPicker::InvisibleEntry invisible);
