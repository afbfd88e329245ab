#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The four registers of one answer of the processor's CPUID instruction.
struct CPUIDRegisters
{
    quint32 EAX = 0;
    quint32 EBX = 0;
    quint32 ECX = 0;
    quint32 EDX = 0;

    bool operator==(const CPUIDRegisters &) const = default;
};

// What the system says of its first processor, apart from CPUID (on Linux
// /proc/cpuinfo): the vendor ("vendor_id"), an identifier made of family,
// model and stepping ("x86 Family 6 Model 158 Stepping 10"), the marketing
// name ("model name") and the clock in MHz ("cpu MHz"), each when the system
// gives it.
struct ProcessorKey
{
    std::optional<QString> VendorIdentifier;
    std::optional<QString> Identifier;
    std::optional<QString> ProcessorNameString;
    std::optional<qint32> MHz;
};

// Where the processor information comes from: the processor's own
// instructions, the system's description of the processor and two clocks.
// HardwareCPUID asks the machine the program runs on; the tests script one.
class CPUIDProvider
{
public:
    virtual ~CPUIDProvider() = default;

    // Whether the processor has the CPUID instruction (x86 processors).
    virtual bool HasCPUID() const = 0;
    // The answer to one leaf.  Callers go through CPUIDLeaves, which asks
    // only for leaves the processor reports.
    virtual CPUIDRegisters Query(quint32 leaf) = 0;

    // The number of processors the system runs.
    virtual int ProcessorCount() = 0;
    // Nothing when the system has no description of its processor.
    virtual std::optional<ProcessorKey> ReadProcessorKey() = 0;

    // The processor's cycle counter (time-stamp counter), when it has one.
    virtual bool HasTimeStampCounter() const = 0;
    virtual quint64 TimeStampCounter() = 0;
    // A steady counter and its ticks per second (0: there is none).
    virtual quint64 PerformanceCounter() = 0;
    virtual quint64 PerformanceFrequency() = 0;
    virtual void Sleep(int milliseconds) = 0;
};
