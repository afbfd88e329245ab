#include "PathBox.h"

#include "WindowHelpers.h"

#include <QKeyEvent>

PathBox::PathBox(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    SelectAllOnFocus(*this);
}

void PathBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        clear();
        emit cleared();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
