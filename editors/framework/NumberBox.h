#pragma once

#include <QString>
#include <QWidget>

class NumberBar;
class QLineEdit;

// A whole number typed into a text box whose right end holds a small
// vertical bar, the up arrow raising the value (txtHeight with vsbHeight,
// txtDigit with vsbDigit ...).  The bar holds the value; its range is the
// valid range of the number.
//
//   - A change of the bar shows in the box at once.
//   - The box selects its whole text when it gets the focus.
//   - Only digits, the comma and Backspace can be typed; any other key
//     beeps and is dropped.  Of pasted text only digits and commas stay.
//   - When the box loses the focus (or commitTypedText is called) the
//     number its text starts with (0 without one) moves the bar; a number
//     outside the range takes the nearer bound, and the box then shows it.
//
// Whatever is stored comes from value(), never from the box's text; the
// editors commit every number box before they store (ObjectEditor).
class NumberBox : public QWidget
{
    Q_OBJECT
public:
    // name gives the controls their names: "txt" + name and "vsb" + name.
    explicit NumberBox(const QString &name, QWidget *parent = nullptr);

    // low at the bottom of the bar, high at its top (either order).
    void setRange(int low, int high);
    int low() const;
    int high() const;

    // The bar's value.
    int value() const;
    // Held within the range; the box follows.
    void setValue(int value);

    // Takes what was typed into the box, as leaving the box does.
    void commitTypedText();

    QLineEdit &box() const { return *m_box; }
    NumberBar &bar() const { return *m_bar; }

signals:
    // The bar's value changed.
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *m_box;
    NumberBar *m_bar;
};
