#pragma once

#include "KeyFilterValidator.h"

class QLineEdit;

// The rule of a one-line text box whose text the project file keeps: the
// key filter of its mode and the code page (KeyFilterValidator), and no
// control character at all.  A line break, a tab or another control
// character pasted into the box is taken out without a word, as the box
// could not show it and the built site must never see it (a line break in a
// mail address or subject would start a header of its own).
class LineBoxValidator : public KeyFilterValidator
{
    Q_OBJECT
public:
    explicit LineBoxValidator(Mode mode, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // text without its control characters.
    static QString WithoutControlCharacters(const QString &text);
};

// Gives box a LineBoxValidator of that mode.
LineBoxValidator &FilterLineBox(QLineEdit &box, KeyFilterValidator::Mode mode);
