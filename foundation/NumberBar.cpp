/*
 * Turns a vertical scroll bar upside down by storing each number negated, so values change sign on
 * every way in and out.
 */
#include "NumberBar.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <algorithm>

// The scroll bar inside runs from -high at the top to -low at the bottom.
NumberBar::NumberBar(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QScrollBar(Qt::Vertical, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setSingleStep(1);
    m_bar->setPageStep(1);
    m_bar->setRange(0, 0);
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int inner) { emit valueChanged(-inner); });
}

void NumberBar::setRange(int low, int high)
{
    m_low = std::min(low, high);
    m_high = std::max(low, high);
    // For 1 to 10 the inner range is -10 to -1; the up arrow takes -3 to -4, read as 4.
    m_bar->setRange(-m_high, -m_low);
}

int NumberBar::value() const
{
    return -m_bar->value();
}

void NumberBar::setValue(int value)
{
    m_bar->setValue(-std::clamp(value, m_low, m_high));
}
