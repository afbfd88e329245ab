#include "PathBox.h"

#include "WindowHelpers.h"

#include <QKeyEvent>

PathBox::PathBox(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    SelectAllOnFocus(*this);
    // Typing marks the text modified; only what the window sets is held.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!isModified())
            m_held = text();
    });
}

void PathBox::takeTypedPaths()
{
    setReadOnly(false);
    connect(this, &QLineEdit::editingFinished, this, &PathBox::commitTypedPath);
}

void PathBox::commitTypedPath()
{
    if (!isModified())
        return;
    const QString typed = text();
    if (typed.isEmpty()) {
        empty();
        return;
    }
    // Put back first: the window's answer (a message) may take the focus
    // and finish the editing once more.
    setText(m_held);
    emit pathTyped(typed);
}

void PathBox::keyPressEvent(QKeyEvent *event)
{
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erasing && !isModified()) {
        empty();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PathBox::empty()
{
    clear();
    setModified(false);
    m_held.clear();
    emit cleared();
}
