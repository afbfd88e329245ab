/*
 * Makes labels, check boxes and number fields for the style editors' forms, and adds behaviour to
 * boxes and colour buttons that the caller already has. New widgets belong to their parent. The
 * clearing of a path box works through an event filter that the box itself owns, so it lasts
 * exactly as long as the box.
 */
#include "StyleEditorControls.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "Font.h"
#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "Numeric.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace StyleEditorControls {

namespace {

// Empties a path box on Backspace or Delete, as the form's key handler does.
class ClearKeys : public QObject
{
public:
    // The box becomes the filter's QObject parent and deletes it, so nobody has to keep a pointer
    // to it.
    ClearKeys(QLineEdit &box, std::function<void()> cleared)
        : QObject(&box)
        , m_cleared(std::move(cleared))
    {
        box.installEventFilter(this);
    }

protected:
    // Returning true swallows the key before the box sees it; other events pass on unchanged.
    // Modifiers aren't looked at, so Ctrl+Delete clears as well.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
            return false;
        // The callback must not be empty: calling an empty std::function throws.
        m_cleared();
        return true;
    }

private:
    std::function<void()> m_cleared;
};

} // namespace

QLabel *FieldLabel(QWidget &parent, const QString &text, const QRect &twips)
{
    auto *label = new QLabel(text, &parent);
    label->setGeometry(TwipsToPixels(twips));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCheckBox *FrameCheckBox(QWidget &parent, const QString &text, const QString &name, const QRect &twips)
{
    auto *box = Placed(new QCheckBox(text, &parent), name, twips);
    box->setAutoFillBackground(true);
    // Only as wide as its text, so that the frame's line shows beside it.
    box->resize(std::min(box->width(), box->sizeHint().width() + 4), box->height());
    return box;
}

NumberField AddNumberField(QWidget &parent, const QString &boxName, const QRect &boxTwips, const QString &barName,
                           const QRect &barTwips, int low, int high)
{
    // Cuts the box back when the bar starts inside it: a box at 0, 600 wide, with a bar at 500
    // gets right() 499 and so a width of 500. A bar starting at or beyond either edge leaves the
    // box as given.
    QRect boxPlace = boxTwips;
    if (barTwips.left() > boxPlace.left() && barTwips.left() < boxPlace.right())
        boxPlace.setRight(barTwips.left() - 1);
    // Braced initialisers run from left to right, so the box is created before the bar and
    // precedes it in Qt's default tab order.
    NumberField field{Placed(new QLineEdit(&parent), boxName, boxPlace), Placed(new NumberBar(&parent), barName, barTwips)};
    field.bar->setRange(low, high);
    FilterTextField(*field.box, KeyFilterValidator::DigitsOnly);
    BindNumberBox(*field.box, *field.bar);
    return field;
}

void MakePathBox(QLineEdit &box, std::function<void()> cleared)
{
    // A read-only QLineEdit doesn't delete text on its own, so Backspace and Delete have an effect
    // only through the filter installed below.
    box.setReadOnly(true);
    SelectAllOnFocus(box);
    new ClearKeys(box, std::move(cleared));
}

bool PickButtonColor(ColorButton &button, ColorPicker::InvisibleEntry invisible)
{
    return PickColor(button.window(), button, invisible, button.BackColor()).has_value();
}

// The size is rounded before it is printed, so 8.25-point Arial reads "Arial, 8".
QString FontText(const Font &font)
{
    return font.name + QStringLiteral(", ") + QString::number(static_cast<qint64>(Numeric::roundHalfEven(font.size)));
}

} // namespace StyleEditorControls
