#pragma once

#include <QWidget>

class QScrollBar;

// The vertical bar beside a number box.  Its top end holds the larger value
// and its bottom end the smaller, so that the up arrow raises the number (a
// plain vertical scroll bar counts down towards its top).
class NumberBar : public QWidget
{
    Q_OBJECT
public:
    explicit NumberBar(QWidget *parent = nullptr);

    // low at the bottom arrow, high at the top arrow; the value is held within.
    void setRange(int low, int high);
    int low() const { return m_low; }
    int high() const { return m_high; }

    int value() const;
    // Clamped into low..high; valueChanged follows a change.
    void setValue(int value);

    // The arrows and the track, for the hosts' tab order and for tests.
    QScrollBar &scrollBar() const { return *m_bar; }

signals:
    void valueChanged(int value);

private:
    QScrollBar *m_bar;
    int m_low = 0;
    int m_high = 0;
};
