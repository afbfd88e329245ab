/*
 * Checks text on its three ways into the box, key presses, input-method commits and pasted or
 * dropped data, against the key filter, the length limit and the code page. Commits and pastes run
 * through refuseFiltered, cutToRoom and filter in that order, and go on in their original form
 * when no character was lost. Keys are tested one at a time, the limit first, and then reach the
 * base class or are swallowed. Characters the code page lacks are reported by tell after the edit.
 * setText goes round all these checks.
 */
#include "PlainTextBox.h"

#include "Cp1252.h"
#include "Prompter.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int UnencodableTypedText = 2042;

} // namespace

PlainTextBox::PlainTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString PlainTextBox::text() const
{
    // The raw text keeps non-breaking spaces, which the plain text would
    // turn into blanks; blocks and soft breaks become line ends.
    QString raw = document()->toRawText();
    // Each separator is a single character in the raw text and becomes two here, so "ab", a break
    // and "c" come out as 5 characters.
    raw.replace(QChar::ParagraphSeparator, CRLF);
    raw.replace(QChar::LineSeparator, CRLF);
    return raw;
}

void PlainTextBox::setText(const QString &text)
{
    setPlainText(text);
}

PlainTextBox::Filtered PlainTextBox::filter(const QString &text)
{
    // Text that encodes as a whole is returned unchanged, with nothing dropped, and the walk below
    // is spared.
    if (Cp1252::canEncode(text))
        return {text, QString()};
    Filtered result;
    result.dropped = Cp1252::unencodable(text);
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested as one character, since neither half can be encoded by
        // itself. A high surrogate at the very end has no partner and counts as one unit.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (Cp1252::canEncode(character))
            result.kept += character;
        i += length;
    }
    return result;
}

void PlainTextBox::tell(const QString &dropped)
{
    QStringList quoted;
    for (qsizetype i = 0; i < dropped.size();) {
        const qsizetype length = dropped.at(i).isHighSurrogate() && i + 1 < dropped.size() ? 2 : 1;
        // Two dropped characters give two quoted pieces, which the join below parts by a blank.
        // The step of two units keeps a surrogate pair inside one pair of quotes.
        quoted.append(QLatin1Char('"') + dropped.mid(i, length) + QLatin1Char('"'));
        i += length;
    }
    // Told once the box has finished its edit, never from inside it.
    QTimer::singleShot(0, this, [text = GetResText(UnencodableTypedText, quoted.join(QLatin1Char(' ')))] {
        Prompter::current().warn(text);
    });
}

QString PlainTextBox::refuseFiltered(const QString &text) const
{
    if (m_keyFilter == KeyFilterValidator::AnyKey)
        return text;
    // Only the characters the mode refuses: those the code page cannot
    // hold are told about once the edit is over.
    QString result;
    bool refused = false;
    for (const QChar each : text) {
        // Codes below the blank, such as line feed and tab, pass in any mode. For the others 0
        // means refused, and the code that comes back is the one appended.
        const int kept = each.unicode() < u' ' ? each.unicode() : KeptKey(each.unicode(), m_keyFilter);
        if (kept == 0)
            refused = true;
        else
            result.append(QChar(kept));
    }
    // One beep for the whole text, however many characters were refused.
    if (refused)
        QApplication::beep();
    return result;
}

namespace {

// A line break in the box counts as CR LF.
int countedLength(const QString &text)
{
    int length = 0;
    for (const QChar each : text)
        length += each == QChar::ParagraphSeparator || each == QChar::LineSeparator || each == u'\n' ? 2 : 1;
    return length;
}

} // namespace

int PlainTextBox::room() const
{
    // -1 keeps "no limit" apart from 0, which means a full box.
    if (m_maxLength <= 0)
        return -1;
    const int held = countedLength(text()) - countedLength(textCursor().selectedText());
    // Text set by the program may already be longer than the limit, so the difference can be
    // negative; that counts as no room.
    return std::max(0, m_maxLength - held);
}

QString PlainTextBox::cutToRoom(const QString &text) const
{
    const int left = room();
    if (left < 0)
        return text;
    QString kept;
    int used = 0;
    for (const QChar each : text) {
        // In a CR LF pair the CR is skipped and the LF is charged for both.
        if (each == u'\r')
            continue;
        const int size = each == u'\n' ? 2 : 1;
        // Cutting stops at the first character that does not fit. With room for 3, "a" and a line
        // break use 1 + 2, so in "a\nb" the "b" is refused and "a\n" is kept.
        if (used + size > left) {
            QApplication::beep();
            break;
        }
        kept.append(each);
        used += size;
    }
    return kept;
}

void PlainTextBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Backspace, Delete and most Ctrl combinations carry control codes as their text. They insert
    // nothing, so they must still work in a full box. Return also carries a control code and is
    // therefore recognised by its key.
    const bool inserts = lineBreak || (typed.size() >= 1 && typed.at(0).unicode() >= u' ' && typed.at(0) != QChar(0x7f));
    if (inserts && m_maxLength > 0 && !isReadOnly() && room() < (lineBreak ? 2 : int(typed.size()))) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Control codes skip the filter, which keeps the editing keys alive in every mode.
    if (typed.size() == 1 && typed.at(0).unicode() >= u' ' && m_keyFilter != KeyFilterValidator::AnyKey) {
        const int kept = FilterKey(typed.at(0).unicode(), m_keyFilter);
        if (kept != typed.at(0).unicode()) {
            // Refused, or another character in its place.
            if (kept != 0)
                insertPlainText(QString(QChar(kept)));
            event->accept();
            return;
        }
    }
    if (!typed.isEmpty() && !Cp1252::canEncode(typed)) {
        // filter serves here just to list the characters to name; the whole key is swallowed and
        // nothing of it is inserted.
        tell(filter(typed).dropped);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString allowed = cutToRoom(refuseFiltered(event->commitString()));
    const Filtered committed = filter(allowed);
    // Equal sizes show that neither the key filter nor the limit took anything away, so the
    // original event can go on.
    if (committed.dropped.isEmpty() && allowed.size() == event->commitString().size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Preedit text, attributes and replacement range are carried over, because a shortened commit
    // must still replace the same range and leave the composition as the input method described
    // it.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(committed.kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
    if (!committed.dropped.isEmpty())
        tell(committed.dropped);
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    // Data without text has nothing to check and is left to the base class.
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString allowed = cutToRoom(refuseFiltered(source->text()));
    const Filtered pasted = filter(allowed);
    // With a limit set, cutToRoom also strips the CR of CR LF, so such text differs in size and
    // takes the rebuilt path below even when all of it fitted.
    if (pasted.dropped.isEmpty() && allowed.size() == source->text().size()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData kept;
    kept.setText(pasted.kept);
    QPlainTextEdit::insertFromMimeData(&kept);
    if (!pasted.dropped.isEmpty())
        tell(pasted.dropped);
}
