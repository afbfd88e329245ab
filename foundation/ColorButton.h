#pragma once

#include "ColorValues.h"

#include <QPushButton>

// A colour setting of a dialog: a button whose face shows its colour, or the
// picture "BMP_INV_COLOR" when it holds no colour.  A click usually opens the
// colour picker below it (PickColor).
class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    Colour BackColor() const { return m_colour; }
    void setBackColor(Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_colour = NoColor;
};

// Paints the button with the colour: its face, or the no-colour picture for NoColor.
void SetColorButton(ColorButton &button, Colour colour);
