#pragma once

#include "MeasuringProcess.h"

#include <utility>

// Gives the shared measuring process other limits, and a call each time a
// text is handed to it, until the scope ends: a test makes a costly text
// pass a small limit, or ends the process while it measures.
class MeasuringLimitsScope
{
public:
    explicit MeasuringLimitsScope(const MeasuringProcess::Limits &limits,
                                  MeasuringProcess::HandedOver handedOver = {})
        : m_saved(MeasuringProcess::shared().limits())
    {
        MeasuringProcess::shared().setLimits(limits);
        MeasuringProcess::shared().setHandedOver(std::move(handedOver));
    }

    ~MeasuringLimitsScope()
    {
        MeasuringProcess::shared().setLimits(m_saved);
        MeasuringProcess::shared().setHandedOver({});
    }

    MeasuringLimitsScope(const MeasuringLimitsScope &) = delete;
    MeasuringLimitsScope &operator=(const MeasuringLimitsScope &) = delete;

    // Limits of one second of processor time for any text, and the usual
    // memory, or that much for any text.
    static MeasuringProcess::Limits small(qint64 memoryBytes = 0)
    {
        MeasuringProcess::Limits limits;
        limits.leastProcessorTime = std::chrono::seconds(1);
        limits.leastBrowserProcessorTime = std::chrono::seconds(1);
        limits.processorTimePerCharacter = std::chrono::microseconds(0);
        if (memoryBytes > 0) {
            limits.leastMemoryBytes = memoryBytes;
            limits.memoryBytesPerCharacter = 0;
        }
        return limits;
    }

private:
    MeasuringProcess::Limits m_saved;
};
