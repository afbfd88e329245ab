/*
 * Builds the widgets the editors are assembled from, and changes two of them later: a button's
 * state and a font box's caption. The makers create each widget as a child of the given parent,
 * which owns and deletes it, so the returned pointers must not be deleted separately or kept
 * beyond the parent. Most go through Placed for their name and their place in pixels, and the
 * fuller makers build on the plain ones. No state is kept here between calls.
 */
#include "StyleEditorControls.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CommonDialogs.h"
#include "ControlColors.h"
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
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace StyleEditorControls {

namespace {

// In twips: 17 pixels where a pixel is 15 twips.
constexpr int BarWidth = 255;
// The system's colour of unavailable text.
constexpr Colour GreyTextColor = 0x80000011u;
// The three greys have equal red, green and blue parts, so the order of the channels does not
// matter for them.
constexpr Colour TabRuleColor = 0x00BABABA;
constexpr Colour ListButtonTextColor = 0x00333333;
constexpr Colour ListButtonDisabledColor = 0x00A0A0A0;
const QRect TabRuleTwips(0, 375, 9180, 15);

} // namespace

QLabel *Label(QWidget &parent, const QString &text, const QRect &twips)
{
    // The object name is left empty, so a caption cannot be looked up by name as the other
    // controls can.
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
    // The filled background is what covers the frame's line behind the text. The width is then
    // only ever reduced: with a text hint of 60 pixels a place 100 wide shrinks to 64, while a
    // hint of 120 leaves it at 100.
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
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // this one.
    button->setAutoDefault(false);
    return button;
}

NumberControls AddNumberField(QWidget &parent, const QString &boxName, const QRect &boxTwips, const QString &barName,
                           const QRect &barTwips, int low, int high)
{
    // A box that runs under its bar is cut back to end just before it: a box from 0 to 999 with a
    // bar at 900 ends at 899. A bar that starts outside the box leaves it as given.
    QRect boxPlace = boxTwips;
    if (barTwips.left() > boxPlace.left() && barTwips.left() < boxPlace.right())
        boxPlace.setRight(barTwips.left() - 1);
    // Braced initialisers run in order, so the box is created before the bar and comes first in
    // Qt's default tab order.
    NumberControls field{TextBox(parent, boxName, boxPlace), Placed(new NumberBar(&parent), barName, barTwips)};
    // The bar gets its limits before the box is bound to it.
    field.bar->setRange(low, high);
    FilterTextField(*field.box, KeyFilterValidator::DigitsOnly);
    BindNumberBox(*field.box, *field.bar);
    return field;
}

NumberBar *NumberField(QWidget &parent, QLineEdit *&box, const QString &name, const QRect &twips, int low, int high)
{
    // QRect's right() is left + width - 1, so the added 1 makes the bar touch the box without
    // overlap: a box at 1000, 600 wide, has its bar at 1600. AddNumberField therefore has nothing
    // to cut.
    const QRect barPlace(twips.right() + 1, twips.top(), BarWidth, twips.height());
    const auto field = AddNumberField(parent, QStringLiteral("txt") + name, twips, QStringLiteral("vsb") + name,
                                      barPlace, low, high);
    box = field.box;
    return field.bar;
}

Tab AddTab(QWidget &parent, QxButtonArray &group, int k, const QString &caption, const QRect &tabTwips,
           const QRect &panelTwips)
{
    auto *button = new QxButton(&parent);
    // Colours are wrapped explicitly so that the variant holds a Colour. TextY and TextWidth are
    // in twips like the tab's own place, and the caption may use the tab's full width.
    button->ReadProperties({{QStringLiteral("Style"), QxButton::OptionStyle},
                            {QStringLiteral("Caption"), caption},
                            {QStringLiteral("XPStyle"), true},
                            {QStringLiteral("BackColor"), QVariant::fromValue<Colour>(HostedEditor::EditorBackColor)},
                            {QStringLiteral("DisabledColor"), QVariant::fromValue<Colour>(GreyTextColor)},
                            {QStringLiteral("TextY"), 30},
                            {QStringLiteral("TextWidth"), tabTwips.width()}});
    Placed(button, QStringLiteral("qxbPanel%1").arg(k), tabTwips);
    group.add(*button, k);
    // The panel is neither hidden nor raised here, and panels given the same place lie on top of
    // one another.
    auto *panel = Placed(new QWidget(&parent), QStringLiteral("picPanel%1").arg(k), panelTwips);
    return {button, panel};
}

void TabRule(QWidget &parent)
{
    auto *line = new QFrame(&parent);
    line->setGeometry(TwipsToPixels(TabRuleTwips));
    // With no frame shape the widget draws nothing of its own, so the line is just its background,
    // filled with the palette's Window colour. The palette is changed as a copy and has to be set
    // back.
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, ControlColor(TabRuleColor));
    line->setPalette(grey);
}

QxButton *ListButton(QWidget &parent, const QString &caption, const QString &name, const QRect &twips)
{
    auto *button = Placed(new QxButton(&parent), name, twips);
    // Centres the caption by height in pixels, then TextY takes it back in twips: at 15 twips to
    // the pixel, a button of 360 twips is 24 pixels, a label of 16 leaves 4 above it, and TextY is
    // 60. A label taller than the button would give a negative top, which is held at 0.
    const int captionTop = (TwipsToPixel(twips.height()) - button->label().sizeHint().height()) / 2;
    button->ReadProperties({{QStringLiteral("Style"), QxButton::PushStyle},
                            {QStringLiteral("XPStyle"), true},
                            {QStringLiteral("Caption"), caption},
                            {QStringLiteral("BackColor"), QVariant::fromValue<Colour>(HostedEditor::EditorBackColor)},
                            {QStringLiteral("ForeColor"), QVariant::fromValue<Colour>(ListButtonTextColor)},
                            {QStringLiteral("DisabledColor"), QVariant::fromValue<Colour>(ListButtonDisabledColor)},
                            {QStringLiteral("MouseIcon"), QStringLiteral("CUR_Hand")},
                            {QStringLiteral("TextX"), 0},
                            {QStringLiteral("TextY"), PixelToTwips(std::max(0, captionTop))},
                            {QStringLiteral("TextWidth"), twips.width()}});
    // The label spans the whole button, so centring across is left to its alignment, while its
    // height is already settled by TextY.
    button->label().setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return button;
}

void SetButtonEnabled(QxButton &button, bool enabled)
{
    // Works through the button's own state, so enabling puts it in the normal state whatever state
    // it was in.
    button.setState(enabled ? QxButton::NormalState : QxButton::DisabledState);
}

QString FontCaption(const Font &font)
{
    return font.name + QStringLiteral(", ") + WholePoints(font);
}

bool PickFont(Font &font, QLineEdit &box)
{
    if (!ShowFontDialog(font))
        return false;
    // The dialog has written the choice into font by now, so the caption shows the new font. On a
    // cancelled dialog the early return leaves the box's text alone.
    box.setText(FontCaption(font));
    return true;
}

} // namespace StyleEditorControls
