#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class NumberBar;
class PaintedFrame;
class QAbstractButton;
class QAbstractItemView;
class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QToolBar;
class QTreeView;
class QWidget;

// Small routines that give the programs' windows one look and one behaviour.

// Paints a group frame with caption (possibly empty; "&" marks the mnemonic)
// on container at a place given in twips, behind the container's controls.
PaintedFrame *DrawFrame(QWidget &container, const QRect &twips, const QString &caption);
// Paints a raised edge on form at a place given in twips.
PaintedFrame *DrawRaisedFrame(QWidget &form, const QRect &twips);

// Adds to list the families the program offers wherever a font is chosen
// (PinnedFonts::offeredFamilies: those a built site carries, by the names
// it writes), wide enough to show each name whole.
void FillFontList(QComboBox &list);

// The position of the first checked button of a group of options; 0 when
// none is checked.
int GetOptionIndex(const QList<QAbstractButton *> &options);

// The list view styles the windows ask for.
inline constexpr quint32 LVS_EX_FULLROWSELECT = 0x20;
enum class ExStyleChange { Set, Toggle };
// Adds (or toggles) the style bits on the view; false when the bits hold one
// that the views do not know.
bool SetListViewExStyle(QAbstractItemView &view, quint32 bits, ExStyleChange change);
// A flat list of rows as the editors show theirs: no tree branches, rows of
// one height, one row selected whole at a time, nothing edited in place.
void MakeRowList(QTreeView &list);

// Flat tool buttons: raised only under the mouse.
void SetFlatToolbar(QToolBar &toolbar);

void SelectAllText(QLineEdit &box);
// Selects the whole text whenever the box gets the focus, as the dialogs'
// text boxes do.
void SelectAllOnFocus(QLineEdit &box);
// Every character typed into the box goes through FilterKey in the given
// mode: a refused one is dropped with a beep.  Line ends, Esc and editing keys
// pass untouched.
void FilterTypedKeys(QLineEdit &box, int mode);

// The text of the programs' forms and modal windows: Tahoma, 8.25 points
// unless another size is asked for.
QFont WindowFont(double points = 8.25);

// Moves the window to the middle of its screen.
void CenterForm(QWidget &form);

// Paints the information icon of the message boxes at the top left of
// dialog, from its paintEvent.
void PaintInformationIcon(QWidget &dialog);

// The number a number box takes when it loses the focus: the number its text
// starts with (0 without one), rounded (halves to even) and held to low..high.
// textReplaced: the number lay outside the range, so the box must show the
// held value instead of what was typed.
struct SyncedNumber
{
    int value = 0;
    bool textReplaced = false;

    bool operator==(const SyncedNumber &) const = default;
};
SyncedNumber SyncNumber(const QString &text, int low, int high);

// Moves the bar to the number in the box, held to the bar's range; an
// out-of-range number is replaced in the box by the bar's value.
void SyncScrollFromText(QLineEdit &box, NumberBar &bar);
void SyncScrollFromText(QLineEdit &box, QAbstractSlider &bar);

// Pairs a number box with its bar: every change of the bar shows in the box;
// the box takes only digits, the comma and Backspace, selects its text when
// focused and moves the bar when it loses the focus.
void BindNumberBox(QLineEdit &box, NumberBar &bar);
