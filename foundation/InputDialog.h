#pragma once

#include <QDialog>
#include <optional>

class NumberBar;
class QLabel;
class QLineEdit;
class QPushButton;

// The input box: a prompt and either a text box (text mode) or a number box
// with its up-and-down bar (number mode, the up arrow counting up).  OK
// first takes a number typed into the box, held to the range; Annulla, Esc
// and the title-bar button leave without an answer.
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    InputDialog(QWidget *owner, const QString &prompt);

    // Text mode: the box shows text; refuses <, >, " and \, typed or
    // pasted.
    void setTextMode(const QString &text);
    // Number mode: value held to low..high; the box takes digits, the comma
    // and Backspace (of pasted text, only digits and commas).
    void setNumberMode(int value, int low, int high);

    QString text() const;
    int number() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    void confirm();

    QLabel *m_prompt;
    QLineEdit *m_text;
    QLineEdit *m_value;
    NumberBar *m_bar;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_numberMode = false;
};

// Asks for a text; the answer after OK, nothing after Annulla or closing.
[[nodiscard]] std::optional<QString> InputValue(QWidget *owner, const QString &prompt, const QString &text);
// Asks for a whole number between the two bounds (either order), starting at
// value; the answer after OK, nothing after Annulla or closing.
[[nodiscard]] std::optional<qint16> InputValue(QWidget *owner, const QString &prompt, qint16 value, qint16 bound1, qint16 bound2);
