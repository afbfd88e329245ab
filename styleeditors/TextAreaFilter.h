#pragma once

#include "KeyFilterValidator.h"

#include <QObject>

#include <optional>

class QPlainTextEdit;

// The rules of a single-line box with a key filter (KeyFilterValidator) and
// a greatest length, for a box of several lines: whatever is typed or pasted
// loses the characters the key filter's mode refuses (with a beep) and
// those Windows-1252 cannot hold (with a message), and what would make the
// text longer than maxLength is not taken.  A line break counts as two
// characters, as the text is stored with CR LF.  Text the program puts in
// (load) is taken as it is.
class TextAreaFilter : public QObject
{
    Q_OBJECT
public:
    TextAreaFilter(QPlainTextEdit &area, KeyFilterValidator::Mode mode, int maxLength);

    // Shows a stored text as it is, line breaks as lines.
    void load(const QString &stored);

    // The stored length of a text: its characters, each line break as two.
    static int StoredLength(const QString &plainText);

private:
    void changed(int position, int removed, int added);

    QPlainTextEdit &m_area;
    KeyFilterValidator m_validator;
    int m_maxLength;
    bool m_filtering = false;
};

// The text of a box of several lines as it is stored, its line breaks as CR
// LF, and back.
QString StoredText(const QString &plainText);
QString ShownText(const QString &stored);

// The simpler rule of a box of several lines, for a text stored as it is
// typed: after every change the box's whole text is judged by the key
// filter (KeyFilterValidator), and with maxLength cut to that many
// characters (a line break counting as one); the cursor stays where it was,
// or at the end of what is kept.  Text the program puts in with the box's
// signals blocked stands as stored until the user's next edit.
void FilterTextArea(QPlainTextEdit &area, KeyFilterValidator::Mode mode, std::optional<int> maxLength = std::nullopt);
