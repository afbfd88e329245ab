/*
 * Builds the small controls that style editors are made of, each created as a child of the given
 * parent, which therefore owns and deletes it; callers must not. Places are given in twips, and
 * most controls get their name and position through Placed. The number fields join a text box and
 * a NumberBar into one pair, with NumberField working out the bar's place and names before leaving
 * the rest to AddNumberField.
 */
#include "StyleEditorControls.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "Font.h"
#include "HostedEditor.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "StyleText.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace StyleEditorControls {

namespace {

constexpr int BarWidth = 255;
// The system's colour of unavailable text.
constexpr Colour GreyTextColor = 0x80000011u;

} // namespace

QLabel *Label(QWidget &parent, const QString &text, const QRect &twips)
{
    auto *label = Placed(new QLabel(text, &parent), QString(), twips);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox *List(QWidget &parent, const QString &name, const QRect &twips)
{
    auto *list = Placed(new QComboBox(&parent), name, twips);
    list->setEditable(false);
    list->setMaxVisibleItems(22);
    return list;
}

ColorButton *ColourButton(QWidget &parent, const QString &name, const QRect &twips)
{
    return Placed(new ColorButton(&parent), name, twips);
}

QCheckBox *CheckBox(QWidget &parent, const QString &caption, const QString &name, const QRect &twips)
{
    return Placed(new QCheckBox(caption, &parent), name, twips);
}

QCheckBox *FrameCheckBox(QWidget &parent, const QString &text, const QString &name, const QRect &twips)
{
    auto *box = CheckBox(parent, text, name, twips);
    // The filled background covers the frame's line behind the caption, which would otherwise run
    // through the text.
    box->setAutoFillBackground(true);
    // Only as wide as its text, so that the frame's line shows beside it.
    box->resize(std::min(box->width(), box->sizeHint().width() + 4), box->height());
    return box;
}

QLineEdit *TextBox(QWidget &parent, const QString &name, const QRect &twips)
{
    return Placed(new QLineEdit(&parent), name, twips);
}

QLineEdit *ReadOnlyBox(QWidget &parent, const QString &name, const QRect &twips)
{
    QLineEdit *box = TextBox(parent, name, twips);
    box->setReadOnly(true);
    return box;
}

QPushButton *ChooseButton(QWidget &parent, const QString &name, const QRect &twips)
{
    auto *button = Placed(new QPushButton(QStringLiteral("..."), &parent), name, twips);
    // In a dialog, Qt makes push buttons auto-default, and Enter could then press this one.
    button->setAutoDefault(false);
    return button;
}

NumberControls AddNumberField(QWidget &parent, const QString &boxName, const QRect &boxTwips, const QString &barName,
                           const QRect &barTwips, int low, int high)
{
    // Where the bar starts inside the box, the box is cut short to end just before it: a box from
    // 100 to 1099 with a bar at 845 ends at 844. A bar elsewhere leaves the box alone.
    QRect boxPlace = boxTwips;
    if (barTwips.left() > boxPlace.left() && barTwips.left() < boxPlace.right())
        boxPlace.setRight(barTwips.left() - 1);
    NumberControls field{TextBox(parent, boxName, boxPlace), Placed(new NumberBar(&parent), barName, barTwips)};
    // The range is set before the two are bound, so the binding starts with the final limits.
    field.bar->setRange(low, high);
    FilterTextField(*field.box, KeyFilterValidator::DigitsOnly);
    BindNumberBox(*field.box, *field.bar);
    return field;
}

// Returns the bar and hands the box back through the reference parameter; the names are name with
// txt and vsb in front.
NumberBar *NumberField(QWidget &parent, QLineEdit *&box, const QString &name, const QRect &twips, int low, int high)
{
    // QRect::right() is the last position inside the box, so the bar starts directly beside it and
    // the box keeps its full width.
    const QRect barPlace(twips.right() + 1, twips.top(), BarWidth, twips.height());
    const auto field = AddNumberField(parent, QStringLiteral("txt") + name, twips, QStringLiteral("vsb") + name,
                                      barPlace, low, high);
    box = field.box;
    return field.bar;
}

QxButton *TabButton(QWidget &parent, const QString &caption, const QRect &twips)
{
    auto *tab = new QxButton(&parent);
    tab->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle},
                         {QStringLiteral("Caption"), caption},
                         {QStringLiteral("XPStyle"), true},
                         {QStringLiteral("BackColor"), QVariant::fromValue<Colour>(HostedEditor::EditorBackColor)},
                         {QStringLiteral("DisabledColor"), QVariant::fromValue<Colour>(GreyTextColor)},
                         {QStringLiteral("TextY"), 30},
                         {QStringLiteral("TextWidth"), twips.width()}});
    // Positioned directly instead of through Placed, so the tab gets no object name here.
    tab->setGeometry(TwipsToPixels(twips));
    return tab;
}

QString FontCaption(const Font &font)
{
    return font.name + QStringLiteral(", ") + WholePoints(font);
}

} // namespace StyleEditorControls
