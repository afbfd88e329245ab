/*
 * Turns the feature bits of two CPUID leaves into bool fields and writes those fields as XML
 * lines. Two tables tie a field to its bit and its report name. GetInfo fills the leaf 1 flags by
 * walking their table and sets the three extended ones by hand, while Report walks both tables, so
 * its lines keep the same order on any processor.
 */
#include "CPUFeatures.h"

#include "CPUIDLeaves.h"
#include "XmlReport.h"

namespace {

constexpr quint32 FeatureLeaf = 1;
constexpr quint32 ExtendedFeatureLeaf = 0x80000001;

// One flag: its field, the EDX bit of leaf 1 that holds it and its name in
// the report, in the order of the report.
struct Flag
{
    bool CPUFeatures::*field;
    int bit;
    const char *xmlName;
};

// Bits 10, 20, 30 and 31 have no row, so they are ignored. A new row is enough to have a flag both
// read and reported.
constexpr Flag Leaf1Flags[] = {
    {&CPUFeatures::FPU, 0, "BuiltInFPU"},
    {&CPUFeatures::VME, 1, "VirtualModeExtension"},
    {&CPUFeatures::DE, 2, "DebuggingExtension"},
    {&CPUFeatures::PSE, 3, "PageSizeExtension"},
    {&CPUFeatures::TSC, 4, "TimeStampCounter"},
    {&CPUFeatures::MSR, 5, "ModelSpecificRegisters"},
    {&CPUFeatures::PAE, 6, "PhysicalAddressExtension"},
    {&CPUFeatures::MCE, 7, "MachineCheckException"},
    {&CPUFeatures::CX8, 8, "CMPXCHG8BInstruction"},
    {&CPUFeatures::APIC, 9, "OnChipAPICHardware"},
    {&CPUFeatures::SEP, 11, "FastSystemCall"},
    {&CPUFeatures::MTRR, 12, "MemoryTypeRangeRegisters"},
    {&CPUFeatures::PGE, 13, "PageGlobalExtension"},
    {&CPUFeatures::MCA, 14, "MachineCheckArchitecture"},
    {&CPUFeatures::CMOV, 15, "ConditionalMoveInstruction"},
    {&CPUFeatures::PAT, 16, "PageAttributeTable"},
    {&CPUFeatures::PSE36, 17, "PageSizeExtension36bit"},
    {&CPUFeatures::PSN, 18, "SerialNumber"},
    {&CPUFeatures::CLFSH, 19, "CLFLUSHInstruction"},
    {&CPUFeatures::DS, 21, "DebugStore"},
    {&CPUFeatures::ACPI, 22, "ACPI"},
    {&CPUFeatures::MMX, 23, "MMX"},
    {&CPUFeatures::FXSR, 24, "FastFloatingPointSaveRestore"},
    {&CPUFeatures::SSE, 25, "StreamingSIMDExtensions"},
    {&CPUFeatures::SSE2, 26, "StreamingSIMDExtensions2"},
    {&CPUFeatures::SS, 27, "SelfSnoop"},
    {&CPUFeatures::HTT, 28, "HyperThreadingTechnology"},
    {&CPUFeatures::TM, 29, "ThermalMonitor"},
};

// Bits of EDX of leaf 80000001h; the enhanced MMX flag has two.
constexpr int Bit3DNow = 31;
constexpr int BitEnhanced3DNow = 30;
constexpr int BitEnhancedMMX = 22;
constexpr int BitEnhancedMMXAlso = 24;

// Serves Report for names and order only. GetInfo does not loop over it, since one bit per row
// cannot express the two bits of EX_MMX; a row added here also needs an assignment there.
constexpr Flag ExtendedFlags[] = {
    {&CPUFeatures::_3DNOW, Bit3DNow, "3DNow"},
    {&CPUFeatures::EX_3DNOW, BitEnhanced3DNow, "Enhanced3DNow"},
    {&CPUFeatures::EX_MMX, BitEnhancedMMX, "EnhancedMMX"},
};

bool bitOf(quint32 value, int bit)
{
    return (value >> bit) & 1;
}

} // namespace

void CPUFeatures::GetInfo(const CPUIDLeaves &leaves)
{
    m_known = leaves.Available();
    const quint32 extended = leaves.Query(ExtendedFeatureLeaf).EDX;
    // Either bit is enough to set the flag.
    EX_MMX = bitOf(extended, BitEnhancedMMX) || bitOf(extended, BitEnhancedMMXAlso);
    EX_3DNOW = bitOf(extended, BitEnhanced3DNow);
    _3DNOW = bitOf(extended, Bit3DNow);
    const quint32 features = leaves.Query(FeatureLeaf).EDX;
    // Writes each field through its member pointer, so a flag left from an earlier call is cleared
    // when its bit is now 0.
    for (const Flag &flag : Leaf1Flags)
        this->*flag.field = bitOf(features, flag.bit);
}

void CPUFeatures::Report(QStringList &lines, Framing framing) const
{
    if (framing == Framing::Standalone)
        WriteXMLHeader(lines);
    lines.append(QStringLiteral(R"(<CPUFeatures classname="TCPUFeatures">)"));
    const auto appendFlags = [&](const auto &flags) {
        for (const Flag &flag : flags) {
            const QString name = QString::fromLatin1(flag.xmlName);
            // The flags are plain bools and cannot say "not known"; m_known does so for all of
            // them, and every flag still gets its line.
            lines.append(m_known ? XMLBooleanLine(name, CPUIDLeaves::ReportSource, this->*flag.field)
                                 : XMLUnavailableLine(name, QStringLiteral("boolean"), CPUIDLeaves::ReportSource));
        }
    };
    appendFlags(Leaf1Flags);
    appendFlags(ExtendedFlags);
    lines.append(QStringLiteral("</CPUFeatures>"));
    if (framing == Framing::Standalone)
        WriteXMLFooter(lines);
}
