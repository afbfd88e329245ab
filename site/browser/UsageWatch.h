#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <sys/types.h>
#include <vector>

// Watches what the processes of some groups (the measuring browsers) use,
// from what they had used when the watch began: whether they passed a
// limit of processor time or memory, or stopped working (no processor time
// for SilentMs, waiting for what never comes), or have not answered within
// answerMs by the clock (a browser that waits for what never comes while a
// process of it keeps a trickle of work going).  The processor time of a
// process that ended stays counted as last read.
class UsageWatch
{
public:
    // A limit of 0 is none, and so is an answerMs of 0.  What the groups
    // use is read at most every readIntervalMs: each reading looks through
    // every process of the system.
    UsageWatch(std::vector<pid_t> groups, qint64 processorNanoseconds, qint64 memoryBytes, int silentMs,
               int readIntervalMs, qint64 answerMs = 0);

    // Reads what the groups use when it is time to: false once a limit is
    // passed, the groups fell silent or the answer's guard ran out.
    bool keepWaiting();

    [[nodiscard]] bool pastLimit() const { return m_pastLimit; }
    [[nodiscard]] bool silent() const { return m_silent; }
    // Whether the watch ended as no answer came within answerMs.
    [[nodiscard]] bool unanswered() const { return m_unanswered; }
    // The processor time used since the watch began.
    [[nodiscard]] qint64 processorUsed() const { return m_lastProcessor - m_processorBefore; }
    // The most memory the groups held beyond what they held when it began.
    [[nodiscard]] qint64 memoryGrown() const { return m_memoryGrown; }

private:
    void read();

    std::vector<pid_t> m_groups;
    int m_silentMs;
    int m_readIntervalMs;
    qint64 m_answerMs;
    qint64 m_processorBefore = 0;
    qint64 m_memoryBefore = 0;
    qint64 m_processorMost;
    qint64 m_memoryMost;
    qint64 m_lastProcessor = 0;
    qint64 m_memoryGrown = 0;
    QElapsedTimer m_sinceWork;
    QElapsedTimer m_sinceRead;
    QElapsedTimer m_sinceStart;
    bool m_pastLimit = false;
    bool m_silent = false;
    bool m_unanswered = false;
};
