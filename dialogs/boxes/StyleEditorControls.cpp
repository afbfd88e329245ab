/*
 * Builds the child controls of a style editor's form, one function for each sort of control. Each
 * function creates its widget as a child of the given parent, converts the place from twips to
 * pixels and returns a plain pointer. The parent deletes the widget, so callers must not.
 * NumberField joins two controls, a digits-only text box and the bar that holds its value.
 */
#include "StyleEditorControls.h"

#include "ColorButton.h"
#include "Font.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "StyleText.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace StyleEditorControls {

namespace {

// In twips, like the rectangles passed in: 17 pixels at 96 dpi.
constexpr int BarWidth = 255;
// The same value as HostedEditor::EditorBackColor, held here separately; if only one of them
// changes, the tab buttons no longer match the editor behind them.
constexpr Colour EditorBackColor = 0x00F8F8F8;
// The system's colour of unavailable text.
constexpr Colour GreyTextColor = 0x80000011u;

// Hands back the pointer it was given with its concrete type, so a caller can wrap the new
// expression and go on setting up the control.
template <typename Control>
Control *placed(Control *made, const QString &name, const QRect &twips)
{
    made->setObjectName(name);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

} // namespace

QLabel *Label(QWidget &parent, const QString &text, const QRect &twips)
{
    // Labels get an empty object name, so they can't be looked up by name as the other controls
    // can.
    auto *label = placed(new QLabel(text, &parent), QString(), twips);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox *List(QWidget &parent, const QString &name, const QRect &twips)
{
    auto *list = placed(new QComboBox(&parent), name, twips);
    list->setEditable(false);
    list->setMaxVisibleItems(22);
    return list;
}

ColorButton *ColourButton(QWidget &parent, const QString &name, const QRect &twips)
{
    return placed(new ColorButton(&parent), name, twips);
}

QCheckBox *CheckBox(QWidget &parent, const QString &caption, const QString &name, const QRect &twips)
{
    return placed(new QCheckBox(caption, &parent), name, twips);
}

QLineEdit *TextBox(QWidget &parent, const QString &name, const QRect &twips)
{
    return placed(new QLineEdit(&parent), name, twips);
}

QLineEdit *ReadOnlyBox(QWidget &parent, const QString &name, const QRect &twips)
{
    QLineEdit *box = TextBox(parent, name, twips);
    box->setReadOnly(true);
    return box;
}

QPushButton *ChooseButton(QWidget &parent, const QString &name, const QRect &twips)
{
    auto *button = placed(new QPushButton(QStringLiteral("..."), &parent), name, twips);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed elsewhere in the
    // dialog could trigger the button.
    button->setAutoDefault(false);
    return button;
}

// Returns the bar and hands the box out through the reference, overwriting whatever box pointed
// to. The name is only the stem: "Width" gives "txtWidth" and "vsbWidth".
NumberBar *NumberField(QWidget &parent, QLineEdit *&box, const QString &name, const QRect &twips, int low, int high)
{
    box = TextBox(parent, QStringLiteral("txt") + name, twips);
    // QRect::right() is left + width - 1, so the 1 is added back to make the bar touch the box: a
    // box at 100, 600 wide, has right() 699 and its bar starts at 700.
    auto *bar = placed(new NumberBar(&parent), QStringLiteral("vsb") + name,
                       QRect(twips.right() + 1, twips.top(), BarWidth, twips.height()));
    bar->setRange(low, high);
    FilterTextField(*box, KeyFilterValidator::DigitsOnly);
    BindNumberBox(*box, *bar);
    return bar;
}

QxButton *TabButton(QWidget &parent, const QString &caption, const QRect &twips)
{
    auto *tab = new QxButton(&parent);
    // TextWidth is passed in twips, while the button's own geometry below is converted to pixels.
    tab->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle},
                         {QStringLiteral("Caption"), caption},
                         {QStringLiteral("XPStyle"), true},
                         {QStringLiteral("BackColor"), QVariant::fromValue<Colour>(EditorBackColor)},
                         {QStringLiteral("DisabledColor"), QVariant::fromValue<Colour>(GreyTextColor)},
                         {QStringLiteral("TextY"), 30},
                         {QStringLiteral("TextWidth"), twips.width()}});
    tab->setGeometry(TwipsToPixels(twips));
    return tab;
}

QString FontCaption(const Font &font)
{
    return font.name + QStringLiteral(", ") + WholePoints(font);
}

} // namespace StyleEditorControls
