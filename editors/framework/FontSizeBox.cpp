#include "FontSizeBox.h"

#include "LineBoxValidator.h"
#include "StringRoutines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

FontSizeBox::FontSizeBox(const QStringList &sizes, QWidget *parent)
    : FontToolbarBox(parent)
{
    addItems(sizes);
    // Inline completion would turn a typed "1" into "10", and a letter over
    // the whole text into the first entry.
    setCompleter(nullptr);
    FilterLineBox(*lineEdit(), KeyFilterValidator::DigitsOnly);
    // The box holds the focus for its line and hands it the keys itself,
    // past the line's filters: the keys are judged on both.
    lineEdit()->installEventFilter(this);
}

void FontSizeBox::keyPressEvent(QKeyEvent *event)
{
    if (!tookKey(*event))
        FontToolbarBox::keyPressEvent(event);
}

bool FontSizeBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && tookKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return FontToolbarBox::eventFilter(watched, event);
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
