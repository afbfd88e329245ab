/*
 * Gathers what is known about the processor into the fields of CPU and writes them out as XML
 * lines. GetInfo does the gathering: it reads CPUID leaves, processor count, registry values and
 * clock through the provider, then derives family, model and names from them. Its steps build on
 * each other, since the name lookup needs the vendor index, cache sizes, signature fields and
 * frequency. Report only formats what GetInfo stored, including its choice of cache and feature
 * sections, so GetInfo has to run first.
 */
#include "CPU.h"

#include "CPUFrequency.h"
#include "CPUIDLeaves.h"
#include "CPUModelNames.h"
#include "HardwareCPUID.h"
#include "XmlReport.h"

namespace {

constexpr quint32 ExtendedSignatureLeaf = 0x80000001;
constexpr int ExtendedFamilyBase = 15;
// These labels go into the report lines and tell the reader which source a value came from.
const QString FromCPUID = QStringLiteral("CPUID");
const QString FromSystem = QStringLiteral("API");
const QString FromDescription = QStringLiteral("Registry");
const QString ClockUnit = QStringLiteral("MHz");

int bits(quint32 value, int first, int count)
{
    // count must stay below 32, as a shift by the full width is undefined. For 0x000306A9, first 4
    // and count 4 give 0xA.
    return int((value >> first) & ((1u << count) - 1));
}

ProcessorType typeOf(int type)
{
    switch (type) {
    case 0:
        return ProcessorType::ctPrimary;
    case 1:
        return ProcessorType::ctOverDrive;
    case 2:
        return ProcessorType::ctSecondary;
    }
    // The type field has two bits, so from a signature only the value 3 ends up here.
    return ProcessorType::ctUnknown;
}

// The generation by the family field of the signature; family 15 by its
// extended family too, and an extended family it does not know leaves what
// was there.
ProcessorFamily familyTypeOf(int family, int extendedFamily, ProcessorFamily previous)
{
    switch (family) {
    case 0:
        return ProcessorFamily::cf8086;
    case 2:
        return ProcessorFamily::cf286;
    case 3:
        return ProcessorFamily::cf386;
    case 4:
        return ProcessorFamily::cf486;
    case 5:
        return ProcessorFamily::cf586;
    case 6:
        return ProcessorFamily::cf686;
    case 7:
        return ProcessorFamily::cf8086_64;
    case 15:
        if (extendedFamily == 0)
            return ProcessorFamily::cf786;
        if (extendedFamily == 1)
            return ProcessorFamily::cf8086_64;
        return previous;
    }
    return ProcessorFamily::cfUnknown;
}

} // namespace

CPU::CPU() : CPU(HardwareCPUID::instance()) {}

CPU::CPU(CPUIDProvider &provider) : m_provider(provider) {}

void CPU::setModes(ExceptionModes modes)
{
    // Cache and Features have Modes of their own, so all three must be set together or the
    // sections would follow different modes.
    m_modes = modes;
    Cache.Modes = modes;
    Features.Modes = modes;
}

QString CPU::VendorShortName(int vendorIndex)
{
    // Indexes count from 1, as GetInfo assigns them; 0 means no known vendor and gives an empty
    // name, like an index past the table.
    if (vendorIndex < 1 || vendorIndex > int(CPUVendorShortNames.size()))
        return {};
    return QString::fromLatin1(CPUVendorShortNames[vendorIndex - 1]);
}

void CPU::GetInfo(CacheInfo cacheInfo, FeatureInfo featureInfo)
{
    // Kept for Report, which writes just the sections that were gathered here.
    m_includeCache = cacheInfo == CacheInfo::Include;
    m_includeFeatures = featureInfo == FeatureInfo::Include;
    const CPUIDLeaves leaves(m_provider);
    m_hasCPUID = leaves.Available();

    VendorIDString = leaves.VendorIDString();
    VendorIndex = 0;
    for (size_t row = 0; row < CPUVendorIDs.size(); ++row) {
        if (VendorIDString == QLatin1String(CPUVendorIDs[row])) {
            // One more than the row, so that 0 stays free for a vendor the table does not hold.
            VendorIndex = int(row) + 1;
            Vendor = QString::fromLatin1(CPUVendorNames[row]);
            break;
        }
    }
    // Needs the vendor index from the loop above, and must come before DecodeCPUName, which takes
    // the level 2 and level 3 sizes from Cache.
    if (m_includeCache)
        Cache.GetInfo(leaves, VendorIndex);
    if (m_includeFeatures)
        Features.GetInfo(leaves);

    Count = m_provider.ProcessorCount();
    if (const std::optional<ProcessorKey> key = m_provider.ReadProcessorKey()) {
        // A string missing from the key becomes empty, whereas a missing MHz leaves REG_Frequency
        // as it was.
        REG_Vendor = key->VendorIdentifier.value_or(QString());
        REG_VendorID = key->Identifier.value_or(QString());
        REG_NameString = key->ProcessorNameString.value_or(QString());
        if (key->MHz)
            REG_Frequency = *key->MHz;
    }

    MaximumExtendedFunctionLevel = int(leaves.MaximumExtendedLevel());
    MaximumFunctionLevel = int(leaves.MaximumLevel());
    const quint32 signature = leaves.Query(CPUIDLeaves::SignatureLeaf).EAX;
    Brand = bits(leaves.Query(CPUIDLeaves::SignatureLeaf).EBX, 0, 8);
    // Fills ExtendedFamily, Model, Stepping and FamilyType, which the name lookup and the
    // architecture below depend on.
    readSignature(signature, leaves.Query(ExtendedSignatureLeaf).EAX);

    m_hasClock = m_provider.HasTimeStampCounter();
    // Held in a variable so that the estimate runs before the measurement; as two arguments of one
    // call their order would be unspecified.
    const double estimate = EstimateFrequency(m_provider);
    Frequency = ChosenFrequency(estimate, MeasureFrequency(m_provider));

    NameString = leaves.NameString();
    // Runs on the processor executing this code, whatever provider supplies the other readings.
    FDIVBug = TestFDIVBug();
    // Takes the bare family field, not Family, because the extended family is passed separately
    // and would otherwise count twice.
    const CPUName names = DecodeCPUName(VendorIndex, bits(signature, 8, 4), ExtendedFamily, Model, Stepping, Brand,
                                        Cache.Level2, Cache.Level3, Frequency);
    FriendlyName = names.FriendlyName;
    CodeName = names.CodeName;
    Architecture =
        FamilyType == ProcessorFamily::cf8086_64 ? ProcessorArchitecture::IA_64 : ProcessorArchitecture::IA_32;
    const CPUIDRegisters leaf1 = leaves.Query(CPUIDLeaves::SignatureLeaf);
    SerialNumber = SerialNumberText(leaf1.EAX, leaf1.EDX, leaf1.ECX);
}

// Splits the signature into its bit fields. 0x000306A9 gives stepping 9, model field 10, family 6,
// type 0, extended model 3 and extended family 0, so Model becomes (3 << 4) + 10 = 58.
void CPU::readSignature(quint32 signature, quint32 extendedSignature)
{
    CPUID = int(signature);
    Type = bits(signature, 12, 2);
    Stepping = bits(signature, 0, 4);
    ExtendedModel = bits(signature, 16, 4);
    ExtendedFamily = bits(signature, 20, 8);
    const int family = bits(signature, 8, 4);
    const int model = bits(signature, 4, 4);
    // The extended family counts only when the family field is 15: with an extended family of 1
    // the result is 16.
    Family = family == ExtendedFamilyBase ? family + ExtendedFamily : family;
    Model = family == 6 || family == ExtendedFamilyBase ? (ExtendedModel << 4) + model : model;
    ExtendedStepping = bits(extendedSignature, 0, 4);
    CPUType = typeOf(Type);
    // Passes the bare field again, since a sum such as 16 matches no case there. The current
    // FamilyType goes in as the value to keep for an extended family it does not know.
    FamilyType = familyTypeOf(family, ExtendedFamily, FamilyType);
}

// Appends to lines. Standalone adds the XML header and footer around the sections; otherwise the
// caller has to supply them.
void CPU::Report(QStringList &lines, Framing framing) const
{
    if (framing == Framing::Standalone)
        WriteXMLHeader(lines);
    lines.append(QStringLiteral(R"(<CPU classname="TCPU">)"));
    lines.append(XMLStringLine(QStringLiteral("Count"), FromSystem, QString::number(Count)));
    lines.append(XMLStringLine(QStringLiteral("REG_Vendor"), FromDescription, REG_Vendor));
    lines.append(XMLStringLine(QStringLiteral("REG_VendorID"), FromDescription, REG_VendorID));
    lines.append(XMLStringLine(QStringLiteral("REG_NameString"), FromDescription, REG_NameString));
    lines.append(XMLIntegerLine(QStringLiteral("REG_Frequency"), FromDescription, REG_Frequency, ClockUnit));

    // Without CPUID a row is still written but marked unavailable, so a reader finds the same
    // names on every machine.
    const auto string = [&](const char *name, const QString &value) {
        lines.append(m_hasCPUID ? XMLStringLine(QString::fromLatin1(name), FromCPUID, value)
                                : XMLUnavailableLine(QString::fromLatin1(name), QStringLiteral("string"), FromCPUID));
    };
    const auto integer = [&](const char *name, int value) {
        lines.append(m_hasCPUID ? XMLIntegerLine(QString::fromLatin1(name), FromCPUID, value)
                                : XMLUnavailableLine(QString::fromLatin1(name), QStringLiteral("integer"), FromCPUID));
    };
    integer("CPUID", CPUID);
    string("Vendor", VendorIDString);
    // Processors may pad this string with blanks; only the report drops them, and the field keeps
    // them.
    string("NameString", NameString.trimmed());
    string("FriendlyName", FriendlyName);
    string("CodeName", CodeName);
    integer("Family", Family);
    integer("ExtendedFamily", ExtendedFamily);
    integer("Model", Model);
    integer("ExtendedModel", ExtendedModel);
    integer("Stepping", Stepping);
    integer("ExtendedStepping", ExtendedStepping);
    integer("Type", Type);
    integer("Brand", Brand);
    integer("MaximumFunctionLevel", MaximumFunctionLevel);
    integer("MaximumExtendedFunctionLevel", MaximumExtendedFunctionLevel);
    const QString frequency = QStringLiteral("Frequency");
    // The clock depends on the time stamp counter, so it has its own flag instead of the CPUID
    // one.
    lines.append(m_hasClock ? XMLIntegerLine(frequency, FromCPUID, Frequency, ClockUnit)
                            : XMLUnavailableLine(frequency, QStringLiteral("integer"), FromCPUID, ClockUnit));
    string("SerialNumber", SerialNumber);
    lines.append(XMLBooleanLine(QStringLiteral("FDIVBug"), FromSystem, FDIVBug));
    lines.append(QStringLiteral("</CPU>"));

    // Follows the closing CPU tag, so features and cache stand beside the CPU element, not inside
    // it.
    if (m_includeFeatures)
        Features.Report(lines, CPUFeatures::Framing::Embedded);
    if (m_includeCache)
        Cache.Report(lines, CPUCache::Framing::Embedded);
    if (framing == Framing::Standalone)
        WriteXMLFooter(lines);
}

QString SerialNumberText(quint32 eax, quint32 edx, quint32 ecx)
{
    QStringList groups;
    for (const quint32 value : {eax, edx, ecx}) {
        // Padding to eight digits keeps the split into two groups of four valid for small values:
        // 0x1F becomes "0000-001F". Three registers thus always give six groups.
        const QString digits = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
        groups.append(digits.left(4));
        groups.append(digits.mid(4));
    }
    return groups.join(QLatin1Char('-'));
}

bool TestFDIVBug()
{
    // volatile: the division must happen at run time, in the unit itself.
    volatile double dividend = 4195835.0;
    volatile double divisor = 3145727.0;
    const long double x = dividend;
    const long double y = divisor;
    // Dividing and multiplying back should return the dividend, so any difference reports the bug.
    // The flawed Pentium divider is known to get this pair of numbers wrong, leaving a difference
    // of 256.
    return x / y * y - x != 0.0L;
}
