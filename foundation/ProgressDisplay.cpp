/*
 * Creates the progress window on the first non-empty message, reuses it for later ones and deletes
 * it on an empty one.
 */
#include "ProgressDisplay.h"

#include "ProgressWindow.h"

#include <QCoreApplication>

ProgressDisplay::ProgressDisplay(AbortTarget &abortTarget, QWidget *owner)
    : m_abortTarget(abortTarget)
    , m_owner(owner)
{
}

ProgressDisplay::~ProgressDisplay()
{
    // The owner, as the window's parent, may have deleted it already; the QPointer is then null
    // and this does nothing.
    delete m_window;
}

void ProgressDisplay::BuildStatus(const QString &message, int percent)
{
    if (message.isEmpty()) {
        delete m_window;
        return;
    }
    if (!m_window)
        m_window = new ProgressWindow(m_abortTarget, m_owner);
    m_window->setMessage(message);
    m_window->setValue(percent);
    m_window->show();
    m_window->repaint();
    Pulse();
}

void ProgressDisplay::Pulse()
{
    if (m_window)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
