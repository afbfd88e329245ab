#include "FontToolbarBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Esc alone: a modifier makes it another key.
bool IsEscape(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Escape && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The widget, or one it belongs to (a box's line, its list), is a font box.
bool InFontBox(const QWidget *widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<const FontToolbarBox *>(widget))
            return true;
    }
    return false;
}

// The control that takes the keyboard for home: home itself while it is in
// sight, else the nearest control around it in its window that takes it
// (the table grid for the editor of a cell closed meanwhile).
QWidget *KeyboardTaker(QWidget *home)
{
    for (; home != nullptr; home = home->isWindow() ? nullptr : home->parentWidget()) {
        if (home->isVisible() && home->isEnabled() && (home->focusPolicy() & Qt::ClickFocus))
            return home;
    }
    return nullptr;
}

} // namespace

FontToolbarBox::FontToolbarBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Leaving the box asks for nothing.  The list's own reaction would pick
    // the entry the text names, and would run the editor's change of the
    // font even while the editor is being taken down around the box.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(qApp, &QApplication::focusChanged, this, &FontToolbarBox::noteFocusChange);
}

void FontToolbarBox::showSelectionValue(const QString &value)
{
    m_shownValue = value;
    setEditText(value);
}

bool FontToolbarBox::event(QEvent *event)
{
    // Esc is claimed before it can act as a shortcut: the editor's host
    // leaves it to the box.
    if (event->type() == QEvent::ShortcutOverride && IsEscape(static_cast<QKeyEvent &>(*event))) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void FontToolbarBox::keyPressEvent(QKeyEvent *event)
{
    if (!IsEscape(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    setEditText(m_shownValue);
    returnKeyboard();
    event->accept();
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

void FontToolbarBox::noteFocusChange(QWidget *old, QWidget *now)
{
    const bool intoThisBox = now != nullptr && (now == this || isAncestorOf(now));
    if (intoThisBox && old != nullptr && !InFontBox(old))
        m_keyboardHome = old;
}

void FontToolbarBox::returnKeyboard()
{
    if (QWidget *taker = KeyboardTaker(m_keyboardHome))
        taker->setFocus(Qt::OtherFocusReason);
}
