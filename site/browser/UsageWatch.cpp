#include "UsageWatch.h"

#include "ProcessGroupUsage.h"

#include <algorithm>

UsageWatch::UsageWatch(std::vector<pid_t> groups, qint64 processorNanoseconds, qint64 memoryBytes, int silentMs,
                       int readIntervalMs, qint64 answerMs)
    : m_groups(std::move(groups))
    , m_silentMs(silentMs)
    , m_readIntervalMs(readIntervalMs)
    , m_answerMs(answerMs)
    , m_processorMost(processorNanoseconds)
    , m_memoryMost(memoryBytes)
{
    std::erase(m_groups, pid_t(0));
    const ProcessGroupUsage before = ProcessGroupUsage::of(m_groups);
    m_processorBefore = m_lastProcessor = before.processorNanoseconds;
    m_memoryBefore = before.residentBytes;
    m_sinceWork.start();
    m_sinceRead.start();
    m_sinceStart.start();
}

bool UsageWatch::keepWaiting()
{
    if (m_sinceRead.hasExpired(m_readIntervalMs))
        read();
    // Past its limits the processes are over: that, not the clock, says
    // why the wait ended.
    m_unanswered = !m_pastLimit && m_answerMs > 0 && m_sinceStart.hasExpired(m_answerMs);
    return !m_pastLimit && !m_silent && !m_unanswered;
}

void UsageWatch::read()
{
    m_sinceRead.restart();
    const ProcessGroupUsage usage = ProcessGroupUsage::of(m_groups);
    // A process that ended took its time with it: what it used is what was
    // last read.
    const qint64 processor = std::max(usage.processorNanoseconds, m_lastProcessor);
    if (processor != m_lastProcessor) {
        m_lastProcessor = processor;
        m_sinceWork.restart();
    }
    m_memoryGrown = std::max(m_memoryGrown, usage.residentBytes - m_memoryBefore);
    m_pastLimit = (m_processorMost > 0 && processorUsed() > m_processorMost)
                  || (m_memoryMost > 0 && m_memoryGrown > m_memoryMost);
    m_silent = m_sinceWork.hasExpired(m_silentMs);
}
