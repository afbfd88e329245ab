#pragma once

#include <QPointer>
#include <QString>

class AbortTarget;
class ProgressWindow;
class QWidget;

// Shows the status messages of a build or of the collecting of files in the
// progress window: the first message opens the window centred on the owner,
// each message and percentage shows in it at once, and the empty message
// that ends every run closes it.
//
// The build runs on the interface thread: at each message and each pulse
// the window system's events are let through (the window is drawn, and
// moved when the user drags it), while what the user types or clicks waits
// for the build's end.  The frame refuses to close while it is locked for
// the build.
class ProgressDisplay
{
public:
    ProgressDisplay(AbortTarget &abortTarget, QWidget *owner);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay &) = delete;
    ProgressDisplay &operator=(const ProgressDisplay &) = delete;

    // The handler of a build's status event.
    void BuildStatus(const QString &message, int percent);
    // The handler of a build's pulse: lets the window live while it is open.
    void Pulse();

    // The open window; nullptr while none is open.
    ProgressWindow *window() const { return m_window; }

private:
    AbortTarget &m_abortTarget;
    QPointer<QWidget> m_owner;
    QPointer<ProgressWindow> m_window;
};
