#pragma once

#include "CPUIDProvider.h"

#include <QString>

// The CPUID leaves of a processor, asked for only up to the highest leaf it
// reports in each range: leaf 0 gives the highest basic leaf, leaf 80000000h
// the highest extended one (none when it answers below 80000000h).  A leaf
// beyond them, and every leaf of a processor without CPUID, answers zeros
// without being asked, so that no processor is asked a leaf it may answer
// with stale data of another.
class CPUIDLeaves
{
public:
    static constexpr quint32 FirstExtendedLeaf = 0x80000000;
    // The leaf of the processor's signature (family, model, stepping) and
    // feature flags.
    static constexpr quint32 SignatureLeaf = 1;
    // What the system report names as the source of the values read here.
    static inline const QString ReportSource = QStringLiteral("CPUID");

    // Asks leaf 0 and leaf 80000000h.
    explicit CPUIDLeaves(CPUIDProvider &provider);

    bool Available() const { return m_available; }
    // EAX of leaf 0; 0 without CPUID.
    quint32 MaximumLevel() const { return m_leaf0.EAX; }
    // EAX of leaf 80000000h as the processor answers it; 0 without CPUID.
    quint32 MaximumExtendedLevel() const { return m_extendedLeaf.EAX; }
    // Asks the processor each time (some leaves answer in turn).
    CPUIDRegisters Query(quint32 leaf) const;

    // The 12 characters of EBX, EDX and ECX of leaf 0, up to a NUL.
    QString VendorIDString() const;
    // The 48 characters of leaves 80000002h to 80000004h, up to a NUL.
    QString NameString() const;

private:
    bool reports(quint32 leaf) const;

    CPUIDProvider &m_provider;
    bool m_available;
    CPUIDRegisters m_leaf0;
    CPUIDRegisters m_extendedLeaf;
};
