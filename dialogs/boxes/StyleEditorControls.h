#pragma once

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
struct Font;

// The controls the style editors are made of, each placed on its parent at
// a place given in twips and named as the tests and the tab order find it.
namespace StyleEditorControls {

QLabel *Label(QWidget &parent, const QString &text, const QRect &twips);
// A drop-down list the user only chooses from.
QComboBox *List(QWidget &parent, const QString &name, const QRect &twips);
ColorButton *ColourButton(QWidget &parent, const QString &name, const QRect &twips);
QCheckBox *CheckBox(QWidget &parent, const QString &caption, const QString &name, const QRect &twips);
// A text box, and a read-only one whose text only the program sets.
QLineEdit *TextBox(QWidget &parent, const QString &name, const QRect &twips);
QLineEdit *ReadOnlyBox(QWidget &parent, const QString &name, const QRect &twips);
// The "..." button beside a read-only box.
QPushButton *ChooseButton(QWidget &parent, const QString &name, const QRect &twips);
// A number box (twips: the box) and its bar right of it, which holds the
// value from low to high; the box shows the bar's value and takes only
// digits and the comma.
NumberBar *NumberField(QWidget &parent, QLineEdit *&box, const QString &name, const QRect &twips, int low, int high);
// A tab button of an editor: an option-style QxButton with its caption.
QxButton *TabButton(QWidget &parent, const QString &caption, const QRect &twips);

// What a font box shows: the name, ", " and the size in whole points
// (halves to the even number).
QString FontCaption(const Font &font);

} // namespace StyleEditorControls
