#include "FontSizeBox.h"

#include "LineBoxValidator.h"
#include "StringRoutines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

FontSizeBox::FontSizeBox(const QStringList &sizes, QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(sizes);
    // Inline completion would turn a typed "1" into "10", and a letter over
    // the whole text into the first entry.
    setCompleter(nullptr);
    // Leaving the box asks for nothing, even when its text is an entry of
    // the list: a size goes only with a pick or Enter.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    FilterLineBox(*lineEdit(), KeyFilterValidator::DigitsOnly);
    // The box holds the focus for its line and hands it the keys itself,
    // past the line's filters: the keys are judged on both.
    lineEdit()->installEventFilter(this);
}

void FontSizeBox::showSize(const QString &size)
{
    m_shownSize = size;
    setEditText(size);
}

void FontSizeBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The list dropping down, or another window taking the keyboard for a
    // while, leaves the typing where it was: the box keeps its window's
    // focus.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        setEditText(m_shownSize);
}

void FontSizeBox::keyPressEvent(QKeyEvent *event)
{
    if (!tookKey(*event))
        QComboBox::keyPressEvent(event);
}

bool FontSizeBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && tookKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

bool FontSizeBox::tookKey(QKeyEvent &event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // The box itself would ask only for a size its list offers.
        emit entered(currentText());
    } else {
        const QString typed = event.text();
        const bool shortcut = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool refused = !shortcut && typed.size() == 1 && typed.at(0).isPrint()
                             && KeptKey(typed.at(0).unicode(), KeyFilterValidator::DigitsOnly) == 0;
        if (!refused)
            return false;
        // Refused before the line sees it, so that a selected text stays.
        QApplication::beep();
    }
    event.accept();
    return true;
}
