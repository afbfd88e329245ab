#pragma once

#include "Twips.h"

#include <QRect>
#include <QString>

class ColorButton;
class NumberBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class QxButton;
class QxButtonArray;
struct Font;

// The controls the hosted editors are made of (the style editors, the
// special-page editors, the form editor), each placed on its parent at a
// place given in twips and named as the tests and the tab order find it.
namespace StyleEditorControls {

// Puts control, named, at a place given in twips on its parent.
template <typename Control>
Control *Placed(Control *control, const QString &name, const QRect &twips)
{
    control->setObjectName(name);
    control->setGeometry(TwipsToPixels(twips));
    return control;
}

// A field's caption, vertically centred in its place.
QLabel *Label(QWidget &parent, const QString &text, const QRect &twips);
// A drop-down list the user only chooses from.
QComboBox *List(QWidget &parent, const QString &name, const QRect &twips);
ColorButton *ColourButton(QWidget &parent, const QString &name, const QRect &twips);
QCheckBox *CheckBox(QWidget &parent, const QString &caption, const QString &name, const QRect &twips);
// The check box that stands on the top edge of a group frame in place of
// its caption: painted on the form's back colour so that the frame's line
// does not run through it.
QCheckBox *FrameCheckBox(QWidget &parent, const QString &text, const QString &name, const QRect &twips);
// A text box, and a read-only one whose text only the program sets.
QLineEdit *TextBox(QWidget &parent, const QString &name, const QRect &twips);
QLineEdit *ReadOnlyBox(QWidget &parent, const QString &name, const QRect &twips);
// The "..." button beside a read-only box.
QPushButton *ChooseButton(QWidget &parent, const QString &name, const QRect &twips);

// A number box with its bar: the bar holds the value, low to high, and
// shows it in the box; the box takes only digits and the comma and moves
// the bar when it loses the focus.  The box ends where the bar begins.
struct NumberControls
{
    QLineEdit *box;
    NumberBar *bar;
};
NumberControls AddNumberField(QWidget &parent, const QString &boxName, const QRect &boxTwips, const QString &barName,
                           const QRect &barTwips, int low, int high);
// The same with the box named "txt" + name at twips and the bar "vsb" + name
// right of it; box is set to the box, the bar is returned.
NumberBar *NumberField(QWidget &parent, QLineEdit *&box, const QString &name, const QRect &twips, int low, int high);

// Tab k of an editor: its option-style button "qxbPanel<k>" with the caption
// at tabTwips, joined to the editor's group of tabs under k, and the panel
// "picPanel<k>" the button brings up, at panelTwips.
struct Tab
{
    QxButton *button;
    QWidget *panel;
};
Tab AddTab(QWidget &parent, QxButtonArray &group, int k, const QString &caption, const QRect &tabTwips,
           const QRect &panelTwips);
// The grey line across the top of an editor under its tab buttons.
void TabRule(QWidget &parent);

// A push button beside an editor's list ("Aggiungi...", "Rimuovi", "Sposta
// sopra"...): its caption centred across it, dark grey and lighter grey
// while disabled, the hand cursor over it.
QxButton *ListButton(QWidget &parent, const QString &caption, const QString &name, const QRect &twips);
// Enables a button, or greys it out.
void SetButtonEnabled(QxButton &button, bool enabled);
// The buttons beside a list follow what its model allows for the chosen row
// (a Buttons of the model: remove, up, down, settings).
template <typename Allowed>
void SetListButtons(const Allowed &allowed, QxButton &remove, QxButton &up, QxButton &down, QxButton &settings)
{
    SetButtonEnabled(remove, allowed.remove);
    SetButtonEnabled(up, allowed.up);
    SetButtonEnabled(down, allowed.down);
    SetButtonEnabled(settings, allowed.settings);
}

// What a font box shows: the name, ", " and the size in whole points
// (halves to the even number): "Arial, 8".
QString FontCaption(const Font &font);
// The font chooser on font, as a "..." button beside a font box opens it:
// the chosen font is written into font and its caption into box.  True when
// a font was chosen; a closed chooser changes nothing.
bool PickFont(Font &font, QLineEdit &box);

} // namespace StyleEditorControls
