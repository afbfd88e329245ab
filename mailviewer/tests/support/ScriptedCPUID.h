#pragma once

#include "CPUIDProvider.h"

#include <QByteArray>
#include <QMap>
#include <QList>

// A processor of the tests' making: leaves answer what the test scripted
// (in turn, the last answer again after), unscripted leaves zeros; every
// query is counted.  Its clock runs mhz cycles per microsecond against a
// steady counter of counterFrequency ticks per second; reading either clock
// takes 25 ns of its time and a sleep takes the time asked.
class ScriptedCPUID : public CPUIDProvider
{
public:
    // A processor whose leaf 0 answers vendor (12 characters) and maxLevel,
    // and whose leaf 80000000h answers maxExtendedLevel.
    ScriptedCPUID(const QByteArray &vendor = "GenuineIntel", quint32 maxLevel = 2,
                  quint32 maxExtendedLevel = 0x80000006);

    void script(quint32 leaf, QList<CPUIDRegisters> answers) { m_answers[leaf] = std::move(answers); }
    // Leaf 1: the signature (EAX) and the brand index (low byte of EBX).
    void scriptSignature(quint32 signature, quint32 brand = 0, quint32 features = 0);
    // Leaves 80000002h to 80000004h: up to 48 characters.
    void scriptName(const QByteArray &name);
    int queries(quint32 leaf) const { return m_queries.value(leaf); }

    bool cpuid = true;
    bool timeStampCounter = true;
    int count = 4;
    std::optional<ProcessorKey> key;
    double mhz = 866;
    quint64 counterFrequency = 10000000;

    bool HasCPUID() const override { return cpuid; }
    CPUIDRegisters Query(quint32 leaf) override;
    int ProcessorCount() override { return count; }
    std::optional<ProcessorKey> ReadProcessorKey() override { return key; }
    bool HasTimeStampCounter() const override { return timeStampCounter; }
    quint64 TimeStampCounter() override;
    quint64 PerformanceCounter() override;
    quint64 PerformanceFrequency() override { return counterFrequency; }
    void Sleep(int milliseconds) override { m_nanoseconds += quint64(milliseconds) * 1000000; }

private:
    QMap<quint32, QList<CPUIDRegisters>> m_answers;
    QMap<quint32, int> m_queries;
    quint64 m_nanoseconds = 0;
};

// The three registers of a 12-character vendor identification, as leaf 0
// gives them (EBX, EDX, ECX).
CPUIDRegisters VendorLeaf(const QByteArray &vendor, quint32 maxLevel);
