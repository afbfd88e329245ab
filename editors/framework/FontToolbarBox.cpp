#include "FontToolbarBox.h"

#include <QFocusEvent>
#include <QLineEdit>

FontToolbarBox::FontToolbarBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Leaving the box asks for nothing.  The list's own reaction would pick
    // the entry the text names, and would run the editor's change of the
    // font even while the editor is being taken down around the box.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void FontToolbarBox::showSelectionValue(const QString &value)
{
    m_shownValue = value;
    setEditText(value);
}

void FontToolbarBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The list dropping down, or another window taking the keyboard for a
    // while, leaves the typing where it was: the box keeps its window's
    // focus.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        setEditText(m_shownValue);
}
