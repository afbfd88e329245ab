#pragma once

#include <QApplication>

// The hourglass for as long as a piece of work runs: set when made, taken
// back when the scope ends, also when the work throws.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The ordinary pointer over a window that waits for the person's answer,
// also when the command that opened it runs under the hourglass: a modal
// window would otherwise show the hourglass for as long as it is open.
class AnswerPointer
{
public:
    AnswerPointer()
        : m_overHourglass(QApplication::overrideCursor() != nullptr)
    {
        if (m_overHourglass)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~AnswerPointer()
    {
        if (m_overHourglass)
            QApplication::restoreOverrideCursor();
    }
    AnswerPointer(const AnswerPointer &) = delete;
    AnswerPointer &operator=(const AnswerPointer &) = delete;

private:
    bool m_overHourglass;
};
