#pragma once

#include "CPUIDProvider.h"

#include <QByteArray>

// The processor the program runs on: the CPUID and time-stamp counter
// instructions on x86 processors (none on others), /proc/cpuinfo for the
// system's description and the monotonic clock as the steady counter (in
// ticks of 100 ns).
class HardwareCPUID : public CPUIDProvider
{
public:
    bool HasCPUID() const override;
    CPUIDRegisters Query(quint32 leaf) override;
    int ProcessorCount() override;
    std::optional<ProcessorKey> ReadProcessorKey() override;
    bool HasTimeStampCounter() const override;
    quint64 TimeStampCounter() override;
    quint64 PerformanceCounter() override;
    quint64 PerformanceFrequency() override;
    void Sleep(int milliseconds) override;

    // The description of the first processor in the text of /proc/cpuinfo.
    static ProcessorKey ProcessorKeyFrom(const QByteArray &cpuinfo);

    // The provider of the running program.
    static HardwareCPUID &instance();
};
