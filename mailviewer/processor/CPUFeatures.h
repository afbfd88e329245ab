#pragma once

#include "ExceptionModes.h"

#include <QStringList>

class CPUIDLeaves;

// The processor's feature flags: the bits of EDX of CPUID leaf 1 and of
// leaf 80000001h, by the names Intel and AMD publish.
class CPUFeatures
{
public:
    enum class Framing { Standalone, Embedded };

    // Fills the flags; a leaf the processor does not report gives none.
    void GetInfo(const CPUIDLeaves &leaves);
    // Appends the flags as XML lines: <CPUFeatures ...>, one line per flag,
    // </CPUFeatures>, framed by the report's header and footer when
    // standalone.
    void Report(QStringList &lines, Framing framing) const;

    bool FPU = false;
    bool VME = false;
    bool DE = false;
    bool PSE = false;
    bool TSC = false;
    bool MSR = false;
    bool PAE = false;
    bool MCE = false;
    bool CX8 = false;
    bool APIC = false;
    bool SEP = false;
    bool MTRR = false;
    bool PGE = false;
    bool MCA = false;
    bool CMOV = false;
    bool PAT = false;
    bool PSE36 = false;
    bool PSN = false;
    bool CLFSH = false;
    bool DS = false;
    bool ACPI = false;
    bool MMX = false;
    bool FXSR = false;
    bool SSE = false;
    bool SSE2 = false;
    bool SS = false;
    bool HTT = false;
    bool TM = false;
    bool _3DNOW = false;
    bool EX_3DNOW = false;
    bool EX_MMX = false;

    ExceptionModes Modes = ExceptionMode::emExceptionStack;

private:
    // Whether the last GetInfo could ask the processor at all.
    bool m_known = true;
};
