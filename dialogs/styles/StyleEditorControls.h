#pragma once

#include "ColorPicker.h"

#include <QRect>
#include <QString>

#include <functional>

class ColorButton;
class NumberBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
struct Font;

// Small pieces that the style editors (menus, links, scroll bars, page
// transition) build their forms from.  Places are given in twips.
namespace StyleEditorControls {

// Puts control, named, at a place given in twips on its parent.
template <typename Control>
Control *Placed(Control *control, const QString &name, const QRect &twips);

// A field's caption, vertically centred in its place.
QLabel *FieldLabel(QWidget &parent, const QString &text, const QRect &twips);

// The check box that stands on the top edge of a group frame in place of
// its caption: painted on the form's back colour so that the frame's line
// does not run through it.
QCheckBox *FrameCheckBox(QWidget &parent, const QString &text, const QString &name, const QRect &twips);

// A number box with its bar: the bar holds the value, low to high, and
// shows it in the box; the box takes only digits and the comma and moves
// the bar when it loses the focus.  The box ends where the bar begins.
struct NumberField
{
    QLineEdit *box;
    NumberBar *bar;
};
NumberField AddNumberField(QWidget &parent, const QString &boxName, const QRect &boxTwips, const QString &barName,
                           const QRect &barTwips, int low, int high);

// A read-only box showing a chosen file's path: Backspace or Delete in it
// calls cleared (which empties it, as the caller decides); its text is
// selected when it gets the focus.
void MakePathBox(QLineEdit &box, std::function<void()> cleared);

// Opens the colour picker right below button on its colour, with or without
// the "Invisibile" entry; a chosen colour is painted on the button.  True
// when a colour was chosen; a closed picker changes nothing.
bool PickButtonColor(ColorButton &button, ColorPicker::InvisibleEntry invisible);

// A font as its read-only box shows it: the name, ", " and the size in
// whole points ("Arial, 8").
QString FontText(const Font &font);

} // namespace StyleEditorControls

#include "Twips.h"

template <typename Control>
Control *StyleEditorControls::Placed(Control *control, const QString &name, const QRect &twips)
{
    control->setObjectName(name);
    control->setGeometry(TwipsToPixels(twips));
    return control;
}
