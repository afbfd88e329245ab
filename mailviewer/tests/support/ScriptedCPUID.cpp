/*
 * Answers CPUID queries from per-leaf lists and runs two clocks on one shared nanosecond count.
 * The constructor scripts leaves 0 and 80000000h through script, so a later script call replaces
 * them. Reading either clock moves both on.
 */
#include "ScriptedCPUID.h"

namespace {

constexpr quint64 ReadingNanoseconds = 25;

// Little-endian, bytes past the end read as zero: "Genu" gives 0x756E6547.
quint32 registerAt(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        if (offset + i < bytes.size())
            value |= quint32(quint8(bytes[offset + i])) << (8 * i);
    }
    return value;
}

} // namespace

CPUIDRegisters VendorLeaf(const QByteArray &vendor, quint32 maxLevel)
{
    // The registers stand in the order EAX, EBX, ECX, EDX, so the text's last four bytes come
    // before its middle four.
    return {maxLevel, registerAt(vendor, 0), registerAt(vendor, 8), registerAt(vendor, 4)};
}

ScriptedCPUID::ScriptedCPUID(const QByteArray &vendor, quint32 maxLevel, quint32 maxExtendedLevel)
{
    script(0, {VendorLeaf(vendor, maxLevel)});
    script(0x80000000, {{maxExtendedLevel, 0, 0, 0}});
}

void ScriptedCPUID::scriptSignature(quint32 signature, quint32 brand, quint32 features)
{
    script(1, {{signature, brand, 0, features}});
}

void ScriptedCPUID::scriptName(const QByteArray &name)
{
    for (int leaf = 0; leaf < 3; ++leaf) {
        const int at = 16 * leaf;
        script(0x80000002 + leaf,
               {{registerAt(name, at), registerAt(name, at + 4), registerAt(name, at + 8), registerAt(name, at + 12)}});
    }
}

CPUIDRegisters ScriptedCPUID::Query(quint32 leaf)
{
    const int asked = m_queries[leaf]++;
    const QList<CPUIDRegisters> answers = m_answers.value(leaf);
    if (answers.isEmpty())
        return {};
    // With two answers scripted, queries 0, 1 and 2 get answers 0, 1 and 1.
    return answers.at(std::min<qsizetype>(asked, answers.size() - 1));
}

quint64 ScriptedCPUID::TimeStampCounter()
{
    m_nanoseconds += ReadingNanoseconds;
    return quint64(double(m_nanoseconds) * mhz / 1000.0);
}

quint64 ScriptedCPUID::PerformanceCounter()
{
    m_nanoseconds += ReadingNanoseconds;
    return quint64(double(m_nanoseconds) * double(counterFrequency) / 1e9);
}
