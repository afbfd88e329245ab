/*
 * Opens the window's help topic on F1 and swallows the key, watching the window and the child
 * widgets it has at construction; widgets added later are not watched.
 */
#include "HelpKeyFilter.h"

#include "HelpWindow.h"

#include <QKeyEvent>
#include <QWidget>

HelpKeyFilter::HelpKeyFilter(QWidget &window, int topic)
    : QObject(&window)
    , m_topic(topic)
{
    window.installEventFilter(this);
    for (QWidget *control : window.findChildren<QWidget *>())
        control->installEventFilter(this);
}

bool HelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        ShowHelp(m_topic);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
