#include "NumberBox.h"

#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "NumberText.h"
#include "WindowHelpers.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// The bar's width over the box's right end, and its inset from the box's
// top, right and bottom edges.
constexpr int BarWidth = 16; // pixels
constexpr int BarInset = 2;

} // namespace

NumberBox::NumberBox(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_box(new QLineEdit(this))
    , m_bar(new NumberBar(this))
{
    setObjectName(QStringLiteral("nbx") + name);
    m_box->setObjectName(QStringLiteral("txt") + name);
    m_bar->setObjectName(QStringLiteral("vsb") + name);
    setFocusProxy(m_box);
    setFocusPolicy(m_box->focusPolicy());
    BindNumberBox(*m_box, *m_bar);
    // Pasted text is held to the digits and the comma, as typed keys are.
    FilterTextField(*m_box, KeyFilterValidator::DigitsOnly);
    connect(m_bar, &NumberBar::valueChanged, this, &NumberBox::valueChanged);
}

void NumberBox::setRange(int low, int high)
{
    m_bar->setRange(low, high);
    m_box->setText(FormatNumber(m_bar->value()));
}

int NumberBox::low() const
{
    return m_bar->low();
}

int NumberBox::high() const
{
    return m_bar->high();
}

int NumberBox::value() const
{
    return m_bar->value();
}

void NumberBox::setValue(int value)
{
    m_bar->setValue(value);
    // Also when the bar kept its value: the box shows what the bar holds.
    m_box->setText(FormatNumber(m_bar->value()));
}

void NumberBox::commitTypedText()
{
    SyncScrollFromText(*m_box, *m_bar);
}

void NumberBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_box->setGeometry(rect());
    const int barHeight = std::max(0, height() - 2 * BarInset);
    m_bar->setGeometry(width() - BarInset - BarWidth, BarInset, BarWidth, barHeight);
    m_bar->raise();
    m_box->setTextMargins(0, 0, BarWidth + BarInset, 0);
}
