#pragma once

#include <QValidator>
#include <functional>

class QLineEdit;

// The rule of a text box that refuses some characters, whether they are
// typed or pasted: the key filter's mode (FilterKey) and the characters
// that Windows-1252, the code page of the project file and of the built
// site, cannot hold.  The box never holds a refused character: each one is
// taken out of the edited text, with a beep for the key filter's characters
// and a message for those the code page cannot hold.  A number box's
// decimal point is taken as the comma its numbers are written with.
class KeyFilterValidator : public QValidator
{
    Q_OBJECT
public:
    // FilterKey's modes.
    enum Mode : int {
        MarkupRefused = 0,              // < > " and the backslash
        MarkupAndSeparatorsRefused = 1, // those, "/", the blank, "," and ";"
        FileNameRefused = 2,            // < > * ? " | , ;
        DigitsOnly = 3,                 // digits and ","; a "." becomes ","
        WebAddressRefused = 4,          // < > * " | , ; (a query's "?" is taken)
        // No key filter: only what the code page cannot hold is refused.
        AnyKey = -1,
    };

    // Told the characters the code page cannot hold that were taken out of
    // an edit, each once (a character beyond the basic plane in its two
    // halves).
    using UnencodableHandler = std::function<void(const QString &characters)>;

    explicit KeyFilterValidator(Mode mode, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // By default, a message of the current prompter once the edit is over.
    void setUnencodableHandler(UnencodableHandler handler) { m_unencodable = std::move(handler); }

    State validate(QString &input, int &pos) const override;

    // The text without the characters a box of that mode refuses; nothing is
    // told.  For texts put into a box by the program (a loaded project).
    static QString Filtered(const QString &text, Mode mode);

private:
    Mode m_mode;
    UnencodableHandler m_unencodable;
};

// Gives box a KeyFilterValidator of that mode.
KeyFilterValidator &FilterTextField(QLineEdit &box, KeyFilterValidator::Mode mode);
