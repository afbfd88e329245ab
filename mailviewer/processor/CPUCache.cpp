/*
 * Works out a processor's cache sizes, and the texts that describe its caches and translation
 * buffers, from raw CPUID answers and writes them as XML. GetInfo takes down signature and name,
 * empties the figures and hands over to one reader chosen by vendor. The Intel reader looks
 * descriptor bytes up in a table, the AMD reader rearranges two leaves into a byte array that
 * describeAMD turns into texts, and the Cyrix reader searches one register for a marker byte.
 * Report writes what the last GetInfo left in the fields, so GetInfo has to run first.
 */
#include "CPUCache.h"

#include "CPUIDLeaves.h"
#include "XmlReport.h"

#include <algorithm>

namespace {

// These are VendorIndex values, so they have to follow the order of the vendor tables in CPU.h:
// AuthenticAMD is entry 1 there and therefore row 2 here.
enum VendorRow { IntelRow = 1, AMDRow = 2, CyrixRow = 3 };

constexpr quint32 DescriptorLeaf = 2;
constexpr quint32 AMDLevel1Leaf = 0x80000005;
constexpr quint32 AMDLevel2Leaf = 0x80000006;
const QString SizeUnit = QStringLiteral("KB");

// Lays a register down lowest byte first, whatever the byte order of the machine: 0x0C040843
// becomes 43, 08, 04, 0C. Four bytes are written, so at must not exceed 12.
void putBytes(std::array<quint8, 16> &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = quint8(value >> (8 * i));
}

quint8 byteOf(quint32 value, int index)
{
    return quint8(value >> (8 * index));
}

// What one Intel descriptor byte adds.
struct Descriptor
{
    quint8 code;
    // In the four size fields 0 means that the descriptor says nothing of that level.
    int level1Code;
    int level1Data;
    int level2;
    int level3;
    // Null for a descriptor that gives a size but no line among the descriptions, such as 0x22.
    const char *text;
};

// The order of the rows does not matter as long as each code occurs once: readIntel takes the
// first match, and the descriptions follow the order of the bytes in the registers.
constexpr Descriptor Descriptors[] = {
    {0x01, 0, 0, 0, 0, "Instruction TLB, 4K pages, 4-way set associative, 32 entries"},
    {0x02, 0, 0, 0, 0, "Instruction TLB, 4M pages, fully associative, 2 entries"},
    {0x03, 0, 0, 0, 0, "Data TLB, 4K pages, 4-way set associative, 64 entries"},
    {0x04, 0, 0, 0, 0, "Data TLB, 4M pages, 4-way set associative, 8 entries"},
    {0x06, 8, 0, 0, 0, "Instruction cache, 8K, 4-way set associative, 32 byte line size"},
    {0x08, 16, 0, 0, 0, "Instruction cache 16K, 4-way set associative, 32 byte line size"},
    {0x0A, 0, 8, 0, 0, "Data cache, 8K, 2-way set associative, 32 byte line size"},
    {0x0C, 0, 16, 0, 0, "Data cache, 16K, 4-way set associative, 32 byte line size"},
    {0x22, 0, 0, 0, 512, nullptr},
    {0x23, 0, 0, 0, 1024, nullptr},
    {0x25, 0, 0, 0, 2048, nullptr},
    {0x29, 0, 0, 0, 4096, nullptr},
    {0x40, 0, 0, 0, 0, "No L2 cache (P6 family), or No L3 cache (Pentium 4 and Xeon processors)"},
    {0x41, 0, 0, 128, 0, "Unified cache, 32 byte cache line,4-way set associative, 128K"},
    {0x42, 0, 0, 256, 0, "Unified cache, 32 byte cache line, 4-way set associative, 256K"},
    {0x43, 0, 0, 512, 0, "Unified cache, 32 byte cache line, 4-way set associative, 512K"},
    {0x44, 0, 0, 1024, 0, "Unified cache, 32 byte cache line, 4-way set associative, 1M"},
    {0x45, 0, 0, 2048, 0, "Unified cache, 32 byte cache line, 4-way set associative, 2M"},
    {0x50, 0, 0, 0, 0, "Instruction TLB, 4K, 2M or 4M pages, fully associative, 64 entries"},
    {0x51, 0, 0, 0, 0, "Instruction TLB, 4K, 2M or 4M pages, fully associative, 128 entries"},
    {0x52, 0, 0, 0, 0, "Instruction TLB, 4K, 2M or 4M pages, fully associative, 256 entries"},
    {0x5B, 0, 0, 0, 0, "Data TLB, 4K or 4M pages, fully associative, 64 entries"},
    {0x5C, 0, 0, 0, 0, "Data TLB, 4K or 4M pages, fully associative, 128 entries"},
    {0x5D, 0, 0, 0, 0, "Data TLB, 4K or 4M pages, fully associative, 256 entries"},
    {0x66, 0, 8, 0, 0, "Data cache, sectored, 64 byte cache line, 4 way set associative, 8K"},
    {0x67, 0, 16, 0, 0, "Data cache, sectored, 64 byte cache line, 4 way set associative, 16K"},
    {0x68, 0, 32, 0, 0, "Data cache, sectored, 64 byte cache line, 4 way set associative, 32K"},
    {0x70, 12, 0, 0, 0, "Instruction Trace cache, 8 way set associative, 12K uOps"},
    {0x71, 16, 0, 0, 0, "Instruction Trace cache, 8 way set associative, 16K uOps"},
    {0x72, 32, 0, 0, 0, "Instruction Trace cache, 8 way set associative, 32K uOps"},
    {0x79, 0, 0, 128, 0, "Unified cache, sectored, 64 byte cache line, 8 way set associative, 128K"},
    {0x7A, 0, 0, 256, 0, "Unified cache, sectored, 64 byte cache line, 8 way set associative, 256K"},
    {0x7B, 0, 0, 512, 0, "Unified cache, sectored, 64 byte cache line, 8 way set associative, 512K"},
    {0x7C, 0, 0, 1024, 0, "Unified cache, sectored, 64 byte cache line, 8 way set associative, 1M"},
    {0x82, 0, 0, 256, 0, "Unified cache, 32 byte cache line, 8 way set associative, 256K"},
    {0x83, 0, 0, 512, 0, nullptr},
    {0x84, 0, 0, 1024, 0, "Unified cache, 32 byte cache line, 8 way set associative, 1M"},
    {0x85, 0, 0, 2048, 0, "Unified cache, 32 byte cache line, 8 way set associative, 2M"},
};

// A Cyrix first-level cache of 16 KB shows as this byte in ECX of 80000005h.
constexpr quint8 CyrixLevel1Marker = 0x80;
constexpr int CyrixLevel1Size = 16;

// The AMD second-level size that an early Duron or Athlon reports (the
// size bytes themselves are not to be trusted on these models).
constexpr int DuronLevel2 = 64;
constexpr int AthlonLevel2 = 256;

} // namespace

// The code is not the number of ways: 6 stands for 8 ways and 8 for 16. A code without a case of
// its own takes the last return.
QString CPUCache::AssociativityName(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Off");
    case 1:
        return QStringLiteral("Direct mapped");
    case 2:
        return QStringLiteral("2-way associative");
    case 4:
        return QStringLiteral("4-way associative");
    case 6:
        return QStringLiteral("8-way associative");
    case 8:
        return QStringLiteral("16-way associative");
    }
    return QStringLiteral("fully associative");
}

void CPUCache::GetInfo(const CPUIDLeaves &leaves, int vendorIndex)
{
    m_known = leaves.Available();
    // Stepping, model and family are the three lowest groups of four bits: 0x0686 gives family 6,
    // model 8, stepping 6. The extended family and model are not added in here.
    const quint32 signature = leaves.Query(CPUIDLeaves::SignatureLeaf).EAX;
    m_family = (signature >> 8) & 0xF;
    m_model = (signature >> 4) & 0xF;
    m_stepping = signature & 0xF;
    // Has to be set before the switch, like family and model, because readAMD chooses the
    // second-level size by them.
    m_name = leaves.NameString();

    // readIntel adds to the first-level sizes and the readers append descriptions, so without this
    // reset a second call would count them twice. The zeros are also the result for a vendor that
    // has no reader.
    CacheDescriptions.clear();
    Level1Data = Level1Code = Level1 = Level2 = Level3 = 0;
    switch (vendorIndex) {
    case IntelRow:
        readIntel(leaves);
        break;
    case AMDRow:
        readAMD(leaves);
        break;
    case CyrixRow:
        readCyrix(leaves);
        break;
    default:
        break;
    }
}

void CPUCache::readIntel(const CPUIDLeaves &leaves)
{
    // The low byte of the first answer says how often the leaf must be
    // asked; the last answer holds the descriptors.
    CPUIDRegisters answer = leaves.Query(DescriptorLeaf);
    const int queries = answer.EAX & 0xFF;
    for (int i = 1; i < queries; ++i)
        answer = leaves.Query(DescriptorLeaf);
    // With a query count of 0 the bytes stay zero; no row of the table has code 0, so no size or
    // text results.
    m_descriptors.fill(0);
    if (queries > 0) {
        putBytes(m_descriptors, 0, answer.EAX);
        putBytes(m_descriptors, 4, answer.EBX);
        putBytes(m_descriptors, 8, answer.ECX);
        putBytes(m_descriptors, 12, answer.EDX);
    }
    // Starts at 1 because byte 0 is the query count, not a descriptor. EAX 0x03020101, EBX and ECX
    // 0 and EDX 0x0C040843 give the descriptors 01, 02, 03, 43, 08, 04 and 0C: 16 KB of code and
    // 16 KB of data, so a Level1 of 32, a Level2 of 512 and seven descriptions.
    for (size_t i = 1; i < m_descriptors.size(); ++i) {
        const auto found = std::find_if(std::begin(Descriptors), std::end(Descriptors),
                                        [code = m_descriptors[i]](const Descriptor &d) { return d.code == code; });
        if (found == std::end(Descriptors))
            continue;
        // A descriptor of another level holds 0 here and must not wipe out a size found earlier.
        if (found->level2)
            Level2 = found->level2;
        if (found->level3)
            Level3 = found->level3;
        Level1Code += found->level1Code;
        Level1Data += found->level1Data;
        if (found->text)
            CacheDescriptions.append(QString::fromLatin1(found->text));
    }
    Level1 = Level1Data + Level1Code;
}

void CPUCache::readAMD(const CPUIDLeaves &leaves)
{
    const CPUIDRegisters level1 = leaves.Query(AMDLevel1Leaf);
    const CPUIDRegisters level2 = leaves.Query(AMDLevel2Leaf);
    // Buffers: data (bits 16-31) before instruction (bits 0-15), entries before associativity.
    const auto putBuffers = [this](int at, quint32 value) {
        m_extended[at] = byteOf(value, 2);
        m_extended[at + 1] = byteOf(value, 3);
        m_extended[at + 2] = byteOf(value, 0);
        m_extended[at + 3] = byteOf(value, 1);
    };
    // describeAMD picks bytes by position, so the layout must change in both places: first-level
    // buffers at 0 to 7 (large pages, then 4K), data cache at 8 to 11, instruction cache at 12 to
    // 15, second-level buffers at 16 to 23, ECX of the second leaf at 24 to 27.
    putBuffers(0, level1.EAX);
    putBuffers(4, level1.EBX);
    for (int i = 0; i < 4; ++i) {
        m_extended[8 + i] = byteOf(level1.ECX, i);
        m_extended[12 + i] = byteOf(level1.EDX, i);
        m_extended[24 + i] = byteOf(level2.ECX, i);
    }
    putBuffers(16, level2.EAX);
    putBuffers(20, level2.EBX);

    // The top byte of each register is the size in KB: ECX 0x40020140 means 64 KB with
    // associativity code 2, 1 line per tag and lines of 64 bytes.
    Level1Data = m_extended[11];
    Level1Code = m_extended[15];
    Level1 = Level1Data + Level1Code;
    if (m_family == 6 && (m_model == 6 || m_model == 7) && m_extended[27] > 0)
        Level2 = m_name.contains(QLatin1String("Duron")) ? DuronLevel2 : AthlonLevel2;
    Level3 = 0;
    // Comes last because the text for the unified cache needs Level2.
    describeAMD();
}

void CPUCache::describeAMD()
{
    const auto &b = m_extended;
    // A buffer whose entries or associativity are 0 gets no line at all.
    const auto buffer = [this, &b](const char *format, int associativity, int entries) {
        if (b[associativity] != 0 && b[entries] != 0)
            CacheDescriptions.append(
                QString::fromLatin1(format).arg(AssociativityName(b[associativity])).arg(b[entries]));
    };
    // Each arg call fills the lowest marker still open, so the calls must keep the order of the
    // markers in the format.
    const auto cache = [this, &b](const char *format, int size, int associativity, int lineSize, int linesPerTag) {
        if (b[size] != 0)
            CacheDescriptions.append(QString::fromLatin1(format)
                                         .arg(b[size])
                                         .arg(AssociativityName(b[associativity]))
                                         .arg(b[lineSize])
                                         .arg(b[linesPerTag]));
    };
    buffer("Instruction TLB, 2M/4M pages, %1, %2 entries", 3, 2);
    buffer("Instruction TLB, 4K pages, %1, %2 entries", 7, 6);
    cache("Instruction cache %1K, %2, %3 byte line size, %4 line per tag", 15, 14, 12, 13);
    buffer("Data TLB, 2M/4M pages, %1, %2 entries", 1, 0);
    buffer("Data TLB, 4K pages, %1, %2 entries", 5, 4);
    cache("Data cache %1K, %2, %3 byte line size, %4 line per tag", 11, 10, 8, 9);
    buffer("L2 Instruction TLB, 2M/4M pages, %1, %2 entries", 19, 18);
    buffer("L2 Instruction TLB, 4K pages, %1, %2 entries", 23, 22);
    buffer("L2 Data TLB, 2M/4M pages, %1, %2 entries", 17, 16);
    buffer("L2 Data TLB, 4K pages, %1, %2 entries", 21, 20);
    if (Level2 != 0) {
        const QString format =
            QStringLiteral("Unified cache %1K, 16-way associative, %2 byte line size, %3 line per tag");
        CacheDescriptions.append(format.arg(Level2).arg(b[24]).arg(b[25]));
    }
}

void CPUCache::readCyrix(const CPUIDLeaves &leaves)
{
    const CPUIDRegisters answer = leaves.Query(AMDLevel1Leaf);
    m_cyrixECX = answer.ECX;
    m_cyrixEBX = answer.EBX;
    // The marker counts in whichever of the four bytes it stands. Only the total is set; the split
    // into data and code keeps the zeros from GetInfo.
    for (int i = 0; i < 4; ++i) {
        if (byteOf(m_cyrixECX, i) == CyrixLevel1Marker)
            Level1 = CyrixLevel1Size;
    }
}

void CPUCache::Report(QStringList &lines, Framing framing) const
{
    if (framing == Framing::Standalone)
        WriteXMLHeader(lines);
    lines.append(QStringLiteral(R"(<CPUCache classname="TCPUCache">)"));
    const std::pair<const char *, int> sizes[] = {
        {"Level1Data", Level1Data}, {"Level1Code", Level1Code}, {"Level2", Level2}, {"Level3", Level3}};
    for (const auto &[name, size] : sizes) {
        const QString text = QString::fromLatin1(name);
        // A size of 0 can also come from a vendor without a reader, so m_known, not the size,
        // decides whether the line says unavailable.
        lines.append(m_known ? XMLIntegerLine(text, CPUIDLeaves::ReportSource, size, SizeUnit)
                             : XMLUnavailableLine(text, QStringLiteral("integer"), CPUIDLeaves::ReportSource, SizeUnit));
    }
    for (const QString &description : CacheDescriptions)
        lines.append(XMLStringLine(QStringLiteral("CacheDescriptions"), CPUIDLeaves::ReportSource, description));
    lines.append(QStringLiteral("</CPUCache>"));
    if (framing == Framing::Standalone)
        WriteXMLFooter(lines);
}
