#pragma once

#include "ItemDialog.h"

#include <QList>

class NumberBox;
class QLineEdit;
class QRadioButton;

// "Contatore visite FrontPage": the settings of a hit counter that the
// HTML-code editor inserts into its code: the digit style (five options,
// each showing its digits), the number of digits (0 to 10) and the folder
// of the web server's counter program.  A modal item dialog (ItemDialog)
// with the HTML-code editor's help topic; the editor sets every control
// each time it opens one.
class HitCounterDialog : public ItemDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5557;
    static constexpr int MaxDigits = 10;

    explicit HitCounterDialog(QWidget *owner);

    // The selected style, 0 to 4 [optStyle]; 0 when none is selected.
    int Style() const;
    void setStyle(int style);
    // The number of digits [vsbDigit].
    int Digits() const;
    void setDigits(int digits);
    // The folder as typed [txtPath]; "<", ">", "*", "?", the double quote,
    // "|", "," and ";" cannot be typed.
    QString Path() const;
    void setPath(const QString &path);

    QRadioButton &styleOption(int style) const { return *m_styles.at(style); }
    NumberBox &digitBox() const { return *m_digits; }
    QLineEdit &pathBox() const { return *m_path; }

private:
    QList<QRadioButton *> m_styles;
    NumberBox *m_digits;
    QLineEdit *m_path;
};
