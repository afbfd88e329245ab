/*
 * Joins a number box, a check box and a painted thumb into one value control. Typing, arrow keys,
 * mouse and the value and range setters all end in UpdateValue, which holds the value to the
 * range, moves the thumb, rewrites the box and raises Change. ReadProperties goes round it and
 * sets the fields itself. The thumb's place depends on m_track, so the track is measured before
 * the thumb is placed.
 */
#include "QxSlider.h"

#include "ControlColors.h"
#include "NumberText.h"
#include "Numeric.h"
#include "PropertyBag.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

namespace {

const QSize SliderPlacedSize(139, 61);
const QRect boxPlace(0, 8, 29, 20);     // its left follows the right edge
const QRect checkPlace(0, 12, 89, 13);
constexpr int TrackIndent = 18;
constexpr int TrackEndBeforeBoxEnd = 6;
constexpr int TrackBelowBox = 7;
constexpr int ThumbGrip = 6;
constexpr double FontPoints = 8.25;
constexpr int Int16Min = -32768;
constexpr int Int16Max = 32767;
const QColor trackGrey(162, 168, 153);

} // namespace

QxSlider::QxSlider(QWidget *parent)
    : QWidget(parent)
    , m_box(new QLineEdit(QStringLiteral("0"), this))
    , m_check(new QCheckBox(this))
    , m_backColor(ButtonFaceColor)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(FontPoints);
    setFont(tahoma);
    m_box->setObjectName(QStringLiteral("value"));
    m_check->setObjectName(QStringLiteral("caption"));
    m_box->setAlignment(Qt::AlignCenter);
    m_check->setGeometry(checkPlace);
    // Narrower than 118 pixels, the 29-pixel box covers part of the 89-pixel check box; raising it
    // keeps it on top.
    m_box->raise();
    m_box->installEventFilter(this);
    m_check->installEventFilter(this);
    connect(m_check, &QCheckBox::toggled, this, &QxSlider::Change);
    setAutoFillBackground(true);
    setBackColor(m_backColor);
    resize(SliderPlacedSize);
    // Qt holds back a hidden widget's resize event until it is shown, so this measure uses the
    // box's initial geometry and the later events repeat it.
    measureTrack();
    m_thumbX = m_track.thumbX(m_value, m_minimum, m_maximum);
}

// ---------------------------------------------------------------- settings

bool QxSlider::Checked() const
{
    return m_check->isChecked();
}

void QxSlider::setChecked(bool checked)
{
    m_check->setChecked(checked);
    report("Checked");
}

QString QxSlider::Caption() const
{
    return m_check->text();
}

void QxSlider::setCaption(const QString &caption)
{
    m_check->setText(caption);
    report("Caption");
}

void QxSlider::setValue(int value)
{
    UpdateValue(value);
    report("Value");
}

void QxSlider::setMin(int minimum)
{
    m_minimum = minimum;
    report("Min");
    // The current value goes through again to fit the thumb to the new range. A value of 20 with
    // Min raised to 30 becomes 30, which also raises Change.
    UpdateValue(m_value);
}

void QxSlider::setMax(int maximum)
{
    m_maximum = maximum;
    report("Max");
    UpdateValue(m_value);
}

void QxSlider::setBackColor(Colour colour)
{
    m_backColor = colour;
    QPalette background = palette();
    background.setColor(QPalette::Window, ControlColor(colour));
    setPalette(background);
    m_check->setPalette(background);
    report("BackColor");
}

void QxSlider::ReadProperties(const QVariantMap &bag)
{
    setBackColor(valueOr<Colour>(bag, "BackColor", ButtonFaceColor));
    {
        const QSignalBlocker quiet(m_check);
        m_check->setText(valueOr(bag, "Caption", objectName()));
        m_check->setChecked(valueOr(bag, "Checked", false));
    }
    // UpdateValue would tick a clear check box and raise Change, so the fields are set directly. A
    // stored 150 with Max 100 stays 150 in the box, while the thumb stands where 100 would.
    m_value = valueOr(bag, "Value", 0);
    m_minimum = valueOr(bag, "Min", 0);
    m_maximum = valueOr(bag, "Max", 100);
    m_box->setText(FormatNumber(m_value));
    m_thumbX = m_track.thumbX(held(m_value),
                              m_minimum, m_maximum);
    update();
}

QVariantMap QxSlider::WriteProperties() const
{
    QVariantMap bag;
    auto keep = [&bag](const char *name, const QVariant &value, const QVariant &fallback) {
        if (value != fallback)
            bag.insert(QString::fromLatin1(name), value);
    };
    keep("BackColor", m_backColor, ButtonFaceColor);
    keep("Caption", Caption(), objectName());
    keep("Checked", Checked(), false);
    keep("Value", m_value, 0);
    keep("Min", m_minimum, 0);
    keep("Max", m_maximum, 100);
    return bag;
}

// ---------------------------------------------------------------- the value

void QxSlider::UpdateValue(int value)
{
    if (m_maximum == m_minimum)
        return;
    value = held(value);
    m_thumbX = m_track.thumbX(value, m_minimum, m_maximum);
    update();
    // The box is rewritten even when the value stays the same: at a value and Max of 100, a typed
    // 500 is held to 100 and the box must show that again.
    m_box->setText(FormatNumber(value));
    if (value == m_value)
        return;
    m_value = value;
    // Ticking the box raises Change by itself.
    if (!m_check->isChecked())
        m_check->setChecked(true);
    else
        emit Change();
}

int QxSlider::held(int value) const
{
    // The test against Max comes last and wins when the ends are crossed: Min 10 with Max 5 gives
    // 5 for any value.
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    return value;
}

void QxSlider::applyTypedValue()
{
    // A double outside int's range has no defined conversion, so the clamp must come before the
    // cast. A typed 40000 becomes 32767 and is then held to the range.
    const double typed = std::clamp(LeadingNumber(m_box->text()), double(Int16Min), double(Int16Max));
    UpdateValue(static_cast<int>(Numeric::roundHalfEven(typed)));
}

bool QxSlider::stepByKey(int key)
{
    // An arrow key counts as used even at the end of the range, where UpdateValue holds the step
    // back.
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: UpdateValue(m_value + 1); return true;
    case Qt::Key_Left:
    case Qt::Key_Down: UpdateValue(m_value - 1); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- geometry and painting

void QxSlider::measureTrack()
{
    // At the default width of 139 the box spans x 110 to 139 and y 8 to 28, so the track runs from
    // 18 to 133 and its y is 35.
    const QRect box = m_box->geometry();
    m_track.left = m_check->x() + TrackIndent;
    m_track.right = box.x() + box.width() - TrackEndBeforeBoxEnd;
    m_track.y = box.y() + box.height() + TrackBelowBox;
}

void QxSlider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    measureTrack();
    m_thumbX = m_track.thumbX(held(m_value),
                              m_minimum, m_maximum);
}

void QxSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_box->setGeometry(width() - boxPlace.width(), boxPlace.y(), boxPlace.width(), boxPlace.height());
    measureTrack();
    m_thumbX = m_track.thumbX(held(m_value),
                              m_minimum, m_maximum);
}

void QxSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int left = m_track.left;
    const int right = m_track.right;
    const int y = m_track.y;
    painter.setPen(trackGrey);
    painter.drawLine(left, y - 2, right, y - 2);
    painter.setPen(Qt::black);
    painter.drawLine(left, y - 1, right, y - 1);

    const int x = m_thumbX;
    painter.drawLine(x, y, x - 5, y + 5);
    painter.drawLine(x, y, x + 5, y + 5);
    painter.drawLine(x - 5, y + 5, x + 6, y + 5);
    painter.setPen(trackGrey);
    painter.drawLine(x - 4, y + 6, x + 7, y + 6);
    painter.drawLine(x, y + 1, x + 4, y + 5);
    painter.setPen(Qt::white);
    painter.drawLine(x - 1, y + 2, x, y + 2);
    painter.drawLine(x - 2, y + 3, x + 1, y + 3);
}

// ---------------------------------------------------------------- input

void QxSlider::keyPressEvent(QKeyEvent *event)
{
    if (!stepByKey(event->key()))
        QWidget::keyPressEvent(event);
}

bool QxSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (stepByKey(key))
            return true;
        if (watched == m_box && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            applyTypedValue();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_box) {
        // Leaving the box applies its text as Enter does, but the event goes on so that the box
        // handles its own loss of focus.
        applyTypedValue();
    }
    return QWidget::eventFilter(watched, event);
}

void QxSlider::mousePressEvent(QMouseEvent *event)
{
    m_box->setFocus();
    const QPointF point = event->position();
    const bool onThumb = std::abs(point.x() - m_thumbX) <= ThumbGrip && point.y() >= m_track.y
                         && point.y() <= m_track.y + ThumbGrip;
    m_dragging = onThumb;
    // A press above m_track.y records -1, a column that a release inside the control does not
    // match.
    m_pressX = point.y() >= m_track.y ? static_cast<int>(Numeric::roundHalfEven(point.x())) : -1;
}

void QxSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        UpdateValue(m_track.valueAt(event->position().x(), m_minimum, m_maximum));
}

void QxSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    // A release in the column of the press is a click and moves the thumb there: 75.4 and 74.6
    // both round to 75. A drag that ends elsewhere was already followed by mouseMoveEvent.
    if (static_cast<int>(Numeric::roundHalfEven(event->position().x())) == m_pressX)
        UpdateValue(m_track.valueAt(m_pressX, m_minimum, m_maximum));
}
