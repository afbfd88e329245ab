#pragma once

#include "CPUCache.h"
#include "CPUFeatures.h"
#include "ExceptionModes.h"

#include <QString>
#include <QStringList>
#include <array>

class CPUIDProvider;

// The vendor tables; VendorIndex n (1 to 10) is entry n - 1.
inline constexpr std::array<const char *, 10> CPUVendorIDs = {
    "GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls", "NexGenDriven",
    "UMC UMC UMC ", "RiseRiseRise", "GenuineTMx86", "SiS SiS SiS ", "Geode by NSC",
};
inline constexpr std::array<const char *, 10> CPUVendorNames = {
    "Intel Corporation", "Advanced Micro Devices", "Cyrix Corporation", "IDT/Centaur/VIA", "NexGen Inc.",
    "United Microelectronics Corp", "Rise Technology", "Transmeta", "SiS", "National Semiconductor",
};
inline constexpr std::array<const char *, 10> CPUVendorShortNames = {
    "Intel", "AMD", "Cyrix", "IDT", "NexGen", "UMC", "Rise", "Transmeta", "SiS", "NSC",
};

// The generation of a processor, by its family.
enum class ProcessorFamily { cfUnknown, cf8086, cf286, cf386, cf486, cf586, cf686, cf786, cf8086_64 };
enum class ProcessorType { ctPrimary, ctOverDrive, ctSecondary, ctUnknown };
enum class ProcessorArchitecture { IA_32, IA_64 };

// The processor the program runs on: vendor, family, model and stepping,
// its names, clock, count, feature flags and caches, as the about box shows
// them and a report lists them.  Create it, call GetInfo, read the fields.
//
// On a processor without CPUID (not an x86 processor) the fields that come
// from CPUID stay 0 or empty and the report marks them as not available;
// the count and the system's description of the processor are still read.
class CPU
{
public:
    enum class CacheInfo { Skip, Include };
    enum class FeatureInfo { Skip, Include };
    enum class Framing { Standalone, Embedded };

    // The processor of the running program.
    CPU();
    // The processor a provider describes (tests script one).
    explicit CPU(CPUIDProvider &provider);

    // Reads everything anew; the cache figures and the feature flags only
    // when asked for (otherwise they stay as an earlier call left them).
    // Measures the clock: takes some 30 ms.
    void GetInfo(CacheInfo cacheInfo, FeatureInfo featureInfo);
    // Appends the fields as XML lines: <CPU ...> ... </CPU>, then the
    // features and the cache when the last GetInfo read them, framed by the
    // report's header and footer when standalone.
    void Report(QStringList &lines, Framing framing) const;

    ExceptionModes Modes() const { return m_modes; }
    // Sets the modes of the processor's features and cache as well.
    void setModes(ExceptionModes modes);

    // The short vendor name of a VendorIndex; "" outside 1 to 10.
    static QString VendorShortName(int vendorIndex);

    int Frequency = 0; // MHz
    CPUFeatures Features;
    // The system's description of the processor (/proc/cpuinfo).
    QString REG_Vendor;
    QString REG_VendorID;
    int Count = 0;
    // Family and model as the vendors document them: the extended family
    // added to family 15, the extended model put before the model of
    // families 6 and 15 (as /proc/cpuinfo shows them).
    int Family = 0;
    int Stepping = 0;
    int Model = 0;
    QString FriendlyName;
    int Type = 0;
    int MaximumFunctionLevel = 0;
    CPUCache Cache;
    QString SerialNumber;
    bool FDIVBug = false;
    QString VendorIDString;
    QString NameString;
    int Brand = 0;
    int VendorIndex = 0; // 0: a vendor the tables do not know
    QString CodeName;
    QString Vendor;
    int ExtendedModel = 0;  // bits 16-19 of EAX of leaf 1
    int ExtendedFamily = 0; // bits 20-27 of EAX of leaf 1
    ProcessorFamily FamilyType = ProcessorFamily::cfUnknown;
    ProcessorType CPUType = ProcessorType::ctPrimary;
    int ExtendedStepping = 0; // bits 0-3 of EAX of leaf 80000001h
    int MaximumExtendedFunctionLevel = 0;
    QString REG_NameString;
    int REG_Frequency = 0;
    ProcessorArchitecture Architecture = ProcessorArchitecture::IA_32;
    int CPUID = 0; // the signature: EAX of leaf 1

private:
    void readSignature(quint32 signature, quint32 extendedSignature);

    CPUIDProvider &m_provider;
    bool m_includeCache = false;
    bool m_includeFeatures = false;
    bool m_hasCPUID = true;
    bool m_hasClock = true;
    ExceptionModes m_modes = ExceptionMode::emExceptionStack;
};

// EAX, EDX and ECX of leaf 1, each as two groups of four hexadecimal digits,
// all joined by "-": "0000-0686-0383-F9FF-0000-0000".
QString SerialNumberText(quint32 eax, quint32 edx, quint32 ecx);

// Whether the floating-point unit divides 4195835 by 3145727 wrongly.
bool TestFDIVBug();
