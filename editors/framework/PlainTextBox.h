#pragma once

#include "KeyFilterValidator.h"

#include <QPlainTextEdit>

class QMimeData;

// A multi-line text box for text the project file keeps: whatever is typed,
// pasted or dropped into it loses the characters Windows-1252 cannot hold,
// and the user is told which (text 2042) once the edit is over.  Line ends
// are the Windows ones in both directions: text() gives CR LF between lines,
// setText takes CR LF (or a lone LF or CR) as a line break.
//
// A box may hold a limited number of characters (setMaxLength), a line break
// counting as the two of CR LF: a key that would pass the limit beeps and is
// dropped, and pasted or dropped text is cut to what still fits.
//
// A box may also refuse the characters of a key filter mode (setKeyFilter),
// as a one-line box does through KeyFilterValidator: a refused key beeps
// and is dropped, and refused characters are taken out of pasted or dropped
// text with a beep.  Line breaks always pass.
class PlainTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget *parent = nullptr);

    // The text exactly as the box holds it, lines joined by CR LF.
    QString text() const;
    void setText(const QString &text);

    // The key filter's mode; AnyKey (the default) refuses nothing more than
    // the code page does.
    void setKeyFilter(KeyFilterValidator::Mode mode) { m_keyFilter = mode; }
    KeyFilterValidator::Mode keyFilter() const { return m_keyFilter; }

    // The most characters text() may hold; 0 (the default) for no limit.
    // Text set by the program is not cut.
    void setMaxLength(int length) { m_maxLength = length; }
    int maxLength() const { return m_maxLength; }

    // The characters of text the box keeps; those it drops, each once.
    struct Filtered
    {
        QString kept;
        QString dropped;
    };
    static Filtered filter(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void tell(const QString &dropped);
    // text without the characters the key filter refuses; a beep when some
    // were there.
    QString refuseFiltered(const QString &text) const;
    // How many characters may still be inserted in place of the selection;
    // -1 without a limit.
    int room() const;
    // text cut to room(), a line break counting as two; a beep when cut.
    QString cutToRoom(const QString &text) const;

    KeyFilterValidator::Mode m_keyFilter = KeyFilterValidator::AnyKey;
    int m_maxLength = 0;
};
