/*
 * Tests the whole processor reading, from CPUID answers and the system's description to the XML
 * report. Most tests script a ScriptedCPUID, let GetInfo fill a CPU from it and then look at the
 * fields or at the lines Report writes. GetInfo reads when it is called, so the script must be
 * complete by then, and a second call on the same CPU shows which fields outlast a reading. The
 * last tests leave the script: one parses a fixed cpuinfo text, and one compares the real
 * processor with what Linux says about it.
 */
#include "CPU.h"
#include "CPUIDLeaves.h"
#include "HardwareCPUID.h"
#include "ScriptedCPUID.h"
#include "XmlLint.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

CPU infoOf(ScriptedCPUID &processor, CPU::CacheInfo cache = CPU::CacheInfo::Include,
           CPU::FeatureInfo features = CPU::FeatureInfo::Include)
{
    // The CPU goes on reading from this processor in later GetInfo calls, so the caller's object
    // must live as long as the returned CPU is read again.
    CPU cpu(processor);
    cpu.GetInfo(cache, features);
    return cpu;
}

} // namespace

TEST(CPU, RecognisesEachVendorOfTheTable)
{
    // Vendor indices count from 1 because 0 means unknown; the tables count from 0, hence row - 1.
    for (int row = 1; row <= 10; ++row) {
        const QByteArray id = CPUVendorIDs[row - 1];
        ScriptedCPUID processor(id, 1);
        const CPU cpu = infoOf(processor);
        EXPECT_EQ(cpu.VendorIDString, id) << row;
        EXPECT_EQ(cpu.VendorIndex, row) << id.constData();
        EXPECT_EQ(cpu.Vendor, CPUVendorNames[row - 1]) << id.constData();
        EXPECT_EQ(CPU::VendorShortName(cpu.VendorIndex), CPUVendorShortNames[row - 1]);
    }
    // A vendor ID has 12 characters. Trimmed to 11, this one would no longer match its table
    // entry.
    ScriptedCPUID umc("UMC UMC UMC ", 1);
    EXPECT_EQ(infoOf(umc).VendorIndex, 6) << "the trailing blank belongs to it";
    ScriptedCPUID geode("Geode by NSC", 1);
    EXPECT_EQ(infoOf(geode).VendorIndex, 10);
}

TEST(CPU, AnUnknownVendorGetsNoNamesAndNoCache)
{
    ScriptedCPUID processor("HygonGenuine", 2);
    // Family 6 model 7 with 512 KB would be a Katmai Pentium III under Intel's vendor ID, so the
    // empty names and the zero size below follow from the vendor alone.
    processor.scriptSignature(0x00000673);
    processor.script(2, {{0x00430001, 0, 0, 0}});
    const CPU cpu = infoOf(processor);
    EXPECT_EQ(cpu.VendorIDString, "HygonGenuine");
    EXPECT_EQ(cpu.VendorIndex, 0);
    EXPECT_EQ(cpu.Vendor, "");
    EXPECT_EQ(cpu.FriendlyName, "");
    EXPECT_EQ(cpu.CodeName, "");
    EXPECT_EQ(cpu.Cache.Level2, 0);
    EXPECT_EQ(CPU::VendorShortName(0), "");
}

TEST(CPU, ReadsTheSignatureAsTheVendorsDocumentIt)
{
    struct Case
    {
        const char *name;
        quint32 signature;
        int family, model, stepping, extendedFamily, extendedModel, type;
        ProcessorFamily familyType;
        ProcessorArchitecture architecture;
    };
    using F = ProcessorFamily;
    using A = ProcessorArchitecture;
    // From the lowest digit up, a signature holds stepping, model, family and type, then extended
    // model and extended family. 000906EAh has model Eh and extended model 9, which gives 9 x 16 +
    // 14 = 158. 00600F12h has family Fh and extended family 6, which gives 15 + 6 = 21. In
    // 00010480h the extended model 1 is stored but not added, because the family is 4, so the
    // model stays 8.
    const Case cases[] = {
        {"Pentium III", 0x00000686, 6, 8, 6, 0, 0, 0, F::cf686, A::IA_32},
        {"Pentium OverDrive", 0x00001531, 5, 3, 1, 0, 0, 1, F::cf586, A::IA_32},
        {"Pentium 4", 0x00000F29, 15, 2, 9, 0, 0, 0, F::cf786, A::IA_32},
        {"Core i7 of family 6 model 158", 0x000906EA, 6, 158, 10, 0, 9, 0, F::cf686, A::IA_32},
        {"Athlon 64 of family 15h", 0x00600F12, 21, 1, 2, 6, 0, 0, F::cfUnknown, A::IA_32},
        {"family 15 with extended family 1", 0x00100F00, 16, 0, 0, 1, 0, 0, F::cf8086_64, A::IA_64},
        {"family 7", 0x00000700, 7, 0, 0, 0, 0, 0, F::cf8086_64, A::IA_64},
        {"486: the extended model belongs to families 6 and 15 only", 0x00010480, 4, 8, 0, 0, 1, 0, F::cf486,
         A::IA_32},
        {"family 9", 0x00000900, 9, 0, 0, 0, 0, 0, F::cfUnknown, A::IA_32},
    };
    for (const Case &c : cases) {
        // A new processor and a new CPU for each case matter here: FamilyType can keep its value
        // from an earlier reading, and a shared object would carry one case's generation into the
        // next.
        ScriptedCPUID processor("GenuineIntel", 1);
        processor.scriptSignature(c.signature);
        const CPU cpu = infoOf(processor);
        EXPECT_EQ(cpu.CPUID, int(c.signature)) << c.name;
        EXPECT_EQ(cpu.Family, c.family) << c.name;
        EXPECT_EQ(cpu.Model, c.model) << c.name;
        EXPECT_EQ(cpu.Stepping, c.stepping) << c.name;
        EXPECT_EQ(cpu.ExtendedFamily, c.extendedFamily) << c.name;
        EXPECT_EQ(cpu.ExtendedModel, c.extendedModel) << c.name;
        EXPECT_EQ(cpu.Type, c.type) << c.name;
        EXPECT_EQ(cpu.FamilyType, c.familyType) << c.name;
        EXPECT_EQ(cpu.Architecture, c.architecture) << c.name;
    }
}

TEST(CPU, AnUnknownExtendedFamilyKeepsTheGeneration)
{
    ScriptedCPUID processor("GenuineIntel", 1);
    CPU cpu(processor);
    processor.scriptSignature(0x00000F29);
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    ASSERT_EQ(cpu.FamilyType, ProcessorFamily::cf786);
    // Family 15 with extended family 2 matches no generation, so FamilyType is left as the reading
    // before set it. A new CPU would show cfUnknown instead, as the row with extended family 6
    // does above.
    processor.scriptSignature(0x00200F00);
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(cpu.FamilyType, ProcessorFamily::cf786);
}

TEST(CPU, LeavesBeyondTheReportedMaximumAreNeverAsked)
{
    // The leaves beyond 0 and 80000000h are scripted all the same. Only the reported maximums keep
    // them from being read, so an FPU flag or a name turning up would betray a forbidden query.
    ScriptedCPUID onlyLeaf0("GenuineIntel", 0, 0x80000000);
    onlyLeaf0.scriptSignature(0x00000686, 2, 0xFFFFFFFF);
    onlyLeaf0.scriptName("Never read");
    const CPU first = infoOf(onlyLeaf0);
    EXPECT_EQ(onlyLeaf0.queries(1), 0);
    EXPECT_EQ(onlyLeaf0.queries(0x80000001), 0);
    EXPECT_EQ(onlyLeaf0.queries(0x80000002), 0);
    EXPECT_EQ(first.CPUID, 0);
    EXPECT_EQ(first.NameString, "");
    EXPECT_FALSE(first.Features.FPU);
    // The field is a signed int, so an extended maximum reads as a negative number; code that
    // compares it with a leaf number has to treat it as unsigned.
    EXPECT_EQ(first.MaximumExtendedFunctionLevel, int(0x80000000));

    // An old processor answers leaf 80000000h with basic data: it has no
    // extended leaves.
    ScriptedCPUID old("GenuineIntel", 2, 0x00000002);
    // The answer 2 lies below 80000000h and so cannot be an extended maximum.
    old.scriptName("Never read");
    EXPECT_EQ(infoOf(old).NameString, "");
    EXPECT_EQ(old.queries(0x80000002), 0);
}

TEST(CPU, TheNameStringKeepsItsLeadingBlanks)
{
    ScriptedCPUID processor("GenuineIntel", 1, 0x80000004);
    // The name is spread over leaves 80000002h to 80000004h, so the maximum has to reach the last
    // of them.
    processor.scriptName("      Intel(R) Pentium(R) 4 CPU 2.80GHz");
    const CPU cpu = infoOf(processor);
    EXPECT_EQ(cpu.NameString, "      Intel(R) Pentium(R) 4 CPU 2.80GHz");

    QStringList lines;
    cpu.Report(lines, CPU::Framing::Embedded);
    // The blanks are dropped in the report alone; the field above still has them.
    EXPECT_TRUE(lines.contains(
        R"(<data name="NameString" type="string" source="CPUID">Intel(R) Pentium(R) 4 CPU 2.80GHz</data>)"));
}

TEST(CPU, NamesComeFromTheTablesWithTheCacheSizes)
{
    ScriptedCPUID processor("GenuineIntel", 2);
    processor.scriptSignature(0x00000673);
    // The low byte is the repeat count 1 and the next byte the descriptor 43h, which stands for
    // 512 KB of second level.
    processor.script(2, {{0x00000001 | 0x43 << 8, 0, 0, 0}});
    processor.mhz = 500;
    CPU cpu = infoOf(processor);
    EXPECT_EQ(cpu.FriendlyName, "Pentium III");
    EXPECT_EQ(cpu.CodeName, "Katmai (0.25 µm)");
    EXPECT_EQ(cpu.Frequency, 500);

    // Without the cache the sizes of the last reading stay: still 512 KB.
    processor.script(2, {{0x00000001 | 0x44 << 8, 0, 0, 0}});
    // 44h would mean 1024 KB and turn the name into Pentium III Xeon. Skipping the cache must
    // leave both the old size and the name that follows from it.
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(cpu.Cache.Level2, 512);
    EXPECT_EQ(cpu.FriendlyName, "Pentium III");
    CPU fresh(processor);
    fresh.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(fresh.Cache.Level2, 0);
    EXPECT_EQ(fresh.FriendlyName, "Pentium III") << "decoded from a second level of 0: not above 512";
}

TEST(CPU, FeatureFlagsFollowTheirBits)
{
    // Pairs a flag's member pointer with its bit in the fourth register of leaf 1. Bits 10 and 20
    // have no field and are left out.
    const std::pair<bool CPUFeatures::*, int> leaf1[] = {
        {&CPUFeatures::FPU, 0},    {&CPUFeatures::VME, 1},    {&CPUFeatures::DE, 2},    {&CPUFeatures::PSE, 3},
        {&CPUFeatures::TSC, 4},    {&CPUFeatures::MSR, 5},    {&CPUFeatures::PAE, 6},   {&CPUFeatures::MCE, 7},
        {&CPUFeatures::CX8, 8},    {&CPUFeatures::APIC, 9},   {&CPUFeatures::SEP, 11},  {&CPUFeatures::MTRR, 12},
        {&CPUFeatures::PGE, 13},   {&CPUFeatures::MCA, 14},   {&CPUFeatures::CMOV, 15}, {&CPUFeatures::PAT, 16},
        {&CPUFeatures::PSE36, 17}, {&CPUFeatures::PSN, 18},   {&CPUFeatures::CLFSH, 19}, {&CPUFeatures::DS, 21},
        {&CPUFeatures::ACPI, 22},  {&CPUFeatures::MMX, 23},   {&CPUFeatures::FXSR, 24}, {&CPUFeatures::SSE, 25},
        {&CPUFeatures::SSE2, 26},  {&CPUFeatures::SS, 27},    {&CPUFeatures::HTT, 28},  {&CPUFeatures::TM, 29},
    };
    for (const auto &[field, bit] : leaf1) {
        ScriptedCPUID processor("GenuineIntel", 1);
        // One bit is set at a time, so a flag that looks at the wrong bit fails in its own round.
        processor.scriptSignature(0x686, 0, 1u << bit);
        const CPU cpu = infoOf(processor);
        EXPECT_TRUE(cpu.Features.*field) << "bit " << bit;
        // Adds up the flags as 0 or 1. A result above 1 means that another flag reacts to this bit
        // as well.
        int set = 0;
        for (const auto &[other, unused] : leaf1)
            set += cpu.Features.*other;
        EXPECT_EQ(set, 1) << "bit " << bit;
    }

    struct Extended
    {
        int bit;
        bool _3DNOW, EX_3DNOW, EX_MMX;
    };
    // Either bit 22 or bit 24 is enough for EX_MMX, while the two 3DNow flags have one bit each.
    // Checking the three fields in every round also catches a bit that sets its neighbour's flag.
    for (const Extended e : {Extended{31, true, false, false}, Extended{30, false, true, false},
                             Extended{22, false, false, true}, Extended{24, false, false, true}}) {
        ScriptedCPUID processor("AuthenticAMD", 1, 0x80000001);
        processor.script(0x80000001, {{0, 0, 0, 1u << e.bit}});
        const CPU cpu = infoOf(processor);
        EXPECT_EQ(cpu.Features._3DNOW, e._3DNOW) << e.bit;
        EXPECT_EQ(cpu.Features.EX_3DNOW, e.EX_3DNOW) << e.bit;
        EXPECT_EQ(cpu.Features.EX_MMX, e.EX_MMX) << e.bit;
    }
}

TEST(CPU, TheSystemsDescriptionFillsTheRegistryFields)
{
    ScriptedCPUID processor("GenuineIntel", 1);
    processor.count = 8;
    // The fields keep the text as it is, angle brackets included; escaping is left to the report.
    processor.key = ProcessorKey{"GenuineIntel", "x86 Family 6 Model 8 Stepping 6", "Pentium III <866>", 866};
    // The same CPU goes through three readings, since what a missing value leaves behind shows
    // only on an object that already holds something.
    CPU cpu(processor);
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(cpu.Count, 8);
    EXPECT_EQ(cpu.REG_Vendor, "GenuineIntel");
    EXPECT_EQ(cpu.REG_VendorID, "x86 Family 6 Model 8 Stepping 6");
    EXPECT_EQ(cpu.REG_NameString, "Pentium III <866>");
    EXPECT_EQ(cpu.REG_Frequency, 866);

    // Missing texts read as empty; a missing clock keeps what was there.
    processor.key = ProcessorKey{"AuthenticAMD", std::nullopt, std::nullopt, std::nullopt};
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(cpu.REG_Vendor, "AuthenticAMD");
    EXPECT_EQ(cpu.REG_NameString, "");
    EXPECT_EQ(cpu.REG_Frequency, 866);

    // No description at all: every field keeps what was there.
    processor.key.reset();
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    EXPECT_EQ(cpu.REG_Vendor, "AuthenticAMD");
}

TEST(CPU, SerialNumberAndDivisionTest)
{
    // Each number becomes two groups of four upper-case hex digits, high half first, with zeros
    // filled in: 686h turns into 0000-0686.
    EXPECT_EQ(SerialNumberText(0x00000686, 0x0383F9FF, 0), "0000-0686-0383-F9FF-0000-0000");
    ScriptedCPUID processor("GenuineIntel", 1);
    // The fourth register supplies the middle groups and the third the last ones, so the text does
    // not follow the register order.
    processor.script(1, {{0x00000686, 0, 0xABCDEF01, 0x0383F9FF}});
    EXPECT_EQ(infoOf(processor).SerialNumber, "0000-0686-0383-F9FF-ABCD-EF01");
    // It takes no processor argument, so the scripted answers have no part in it.
    EXPECT_FALSE(TestFDIVBug());
}

TEST(CPU, ModesReachTheFeaturesAndTheCache)
{
    // No reading takes place here. The modes are in force from construction on and are handed down
    // to the parts whenever they are set.
    CPU cpu;
    EXPECT_EQ(cpu.Modes(), ExceptionMode::emExceptionStack);
    EXPECT_EQ(cpu.Cache.Modes, ExceptionMode::emExceptionStack);
    // The new set replaces the old one entirely: the parts must hold exactly these two modes,
    // without the initial emExceptionStack.
    cpu.setModes(ExceptionMode::emJournal | ExceptionMode::emDefault);
    EXPECT_EQ(cpu.Features.Modes, ExceptionMode::emJournal | ExceptionMode::emDefault);
    EXPECT_EQ(cpu.Cache.Modes, ExceptionMode::emJournal | ExceptionMode::emDefault);
}

TEST(CPUReport, ListsEveryFieldInOrder)
{
    // Leaf 2 is within the maximum but has no script, which is why Level2 is reported as 0 further
    // down.
    ScriptedCPUID processor("GenuineIntel", 2, 0x80000004);
    processor.scriptSignature(0x00000686, 2, 0x0383F9FF);
    // The ampersand and the angle brackets must come out as entities, or the report would not be
    // well-formed.
    processor.scriptName("Intel(R) Pentium(R) III & <co>");
    processor.key = ProcessorKey{"GenuineIntel", "x86 Family 6 Model 8 Stepping 6", "Pentium III", 866};
    processor.count = 2;
    processor.mhz = 866;
    CPU cpu(processor);
    cpu.GetInfo(CPU::CacheInfo::Include, CPU::FeatureInfo::Include);
    QStringList lines;
    cpu.Report(lines, CPU::Framing::Embedded);

    // The order of the lines is part of what is checked. 1670 is the signature 686h in decimal, 6
    // x 256 + 8 x 16 + 6, and -2147483644 is 80000004h read as a signed int. The micro sign of the
    // code name appears as the reference &#181;, which keeps the line plain ASCII. The last entry
    // already opens the features, so the processor's element is closed before its parts are
    // listed.
    const QStringList expected = {
        R"(<CPU classname="TCPU">)",
        R"(<data name="Count" type="string" source="API">2</data>)",
        R"(<data name="REG_Vendor" type="string" source="Registry">GenuineIntel</data>)",
        R"(<data name="REG_VendorID" type="string" source="Registry">x86 Family 6 Model 8 Stepping 6</data>)",
        R"(<data name="REG_NameString" type="string" source="Registry">Pentium III</data>)",
        R"(<data name="REG_Frequency" type="integer" source="Registry" unit="MHz">866</data>)",
        R"(<data name="CPUID" type="integer" source="CPUID">1670</data>)",
        R"(<data name="Vendor" type="string" source="CPUID">GenuineIntel</data>)",
        R"(<data name="NameString" type="string" source="CPUID">Intel(R) Pentium(R) III &amp; &lt;co&gt;</data>)",
        R"(<data name="FriendlyName" type="string" source="CPUID">Pentium III</data>)",
        R"(<data name="CodeName" type="string" source="CPUID">Coppermine (0.18 &#181;m)</data>)",
        R"(<data name="Family" type="integer" source="CPUID">6</data>)",
        R"(<data name="ExtendedFamily" type="integer" source="CPUID">0</data>)",
        R"(<data name="Model" type="integer" source="CPUID">8</data>)",
        R"(<data name="ExtendedModel" type="integer" source="CPUID">0</data>)",
        R"(<data name="Stepping" type="integer" source="CPUID">6</data>)",
        R"(<data name="ExtendedStepping" type="integer" source="CPUID">0</data>)",
        R"(<data name="Type" type="integer" source="CPUID">0</data>)",
        R"(<data name="Brand" type="integer" source="CPUID">2</data>)",
        R"(<data name="MaximumFunctionLevel" type="integer" source="CPUID">2</data>)",
        R"(<data name="MaximumExtendedFunctionLevel" type="integer" source="CPUID">-2147483644</data>)",
        R"(<data name="Frequency" type="integer" source="CPUID" unit="MHz">866</data>)",
        R"(<data name="SerialNumber" type="string" source="CPUID">0000-0686-0383-F9FF-0000-0000</data>)",
        R"(<data name="FDIVBug" type="boolean" source="API">0</data>)",
        R"(</CPU>)",
        R"(<CPUFeatures classname="TCPUFeatures">)",
    };
    // Has to stop the test when it fails, because the loop indexes lines by the size of the
    // expected list.
    ASSERT_GE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[expected.size()], R"(<data name="BuiltInFPU" type="boolean" source="CPUID">1</data>)");
    // The first flag stands at index expected.size(), so the distance to the closing tag is the
    // number of flags: 28 from leaf 1 and 3 from the extended leaf.
    const qsizetype featuresEnd = lines.indexOf("</CPUFeatures>");
    EXPECT_EQ(featuresEnd - expected.size(), 31) << "one line per flag";
    EXPECT_TRUE(lines.contains(R"(<data name="3DNow" type="boolean" source="CPUID">0</data>)"));
    EXPECT_TRUE(lines.contains(R"(<CPUCache classname="TCPUCache">)"));
    EXPECT_TRUE(lines.contains(R"(<data name="Level2" type="integer" source="CPUID" unit="KB">0</data>)"));
    EXPECT_EQ(lines.last(), "</CPUCache>");

    // Standalone framing adds the XML declaration and the enclosing classes element that Embedded
    // leaves to its caller. Only this form is a complete document that can be linted.
    QStringList standalone;
    cpu.Report(standalone, CPU::Framing::Standalone);
    EXPECT_TRUE(standalone.first().startsWith("<?xml "));
    EXPECT_EQ(standalone.last(), "</classes>");
    EXPECT_EQ(XmlLintProblems(standalone), "");
}

TEST(CPUReport, WithoutCacheAndFeaturesOnlyTheProcessor)
{
    ScriptedCPUID processor("GenuineIntel", 1);
    CPU cpu(processor);
    cpu.GetInfo(CPU::CacheInfo::Skip, CPU::FeatureInfo::Skip);
    QStringList lines;
    cpu.Report(lines, CPU::Framing::Standalone);
    // Two lines of framing come first, which puts the processor's element at index 2.
    EXPECT_EQ(lines[2], R"(<CPU classname="TCPU">)");
    EXPECT_EQ(lines[lines.size() - 2], "</CPU>");
    EXPECT_EQ(lines.last(), "</classes>");
    // Skipped parts leave no empty element behind. The report thus depends on what GetInfo was
    // told to read, although Report is not told so itself.
    EXPECT_EQ(lines.filter("classname=").size(), 1);
}

TEST(CPUReport, SaysWhatAProcessorWithoutCPUIDCannotTell)
{
    ScriptedCPUID processor;
    // Without CPUID not even leaf 0 may be asked. The count and the registry fields come from the
    // system, so they have to be filled all the same.
    processor.cpuid = false;
    processor.timeStampCounter = false;
    processor.key = ProcessorKey{std::nullopt, std::nullopt, "ARM Cortex-A72", std::nullopt};
    processor.count = 4;
    CPU cpu(processor);
    // Features and cache are requested although nothing can be read, so their elements must still
    // appear in the report.
    cpu.GetInfo(CPU::CacheInfo::Include, CPU::FeatureInfo::Include);
    EXPECT_EQ(processor.queries(0), 0);
    EXPECT_EQ(cpu.VendorIndex, 0);
    EXPECT_EQ(cpu.Frequency, 0);
    EXPECT_EQ(cpu.Count, 4);
    EXPECT_EQ(cpu.REG_NameString, "ARM Cortex-A72");

    QStringList lines;
    cpu.Report(lines, CPU::Framing::Standalone);
    EXPECT_TRUE(lines.contains(R"(<data name="Count" type="string" source="API">4</data>)"));
    EXPECT_TRUE(lines.contains(R"(<data name="REG_NameString" type="string" source="Registry">ARM Cortex-A72</data>)"));
    // An empty value marked available="no" keeps an unknown family apart from a family that really
    // is 0.
    EXPECT_TRUE(lines.contains(R"(<data name="Family" type="integer" source="CPUID" available="no"></data>)"));
    EXPECT_TRUE(
        lines.contains(R"(<data name="Frequency" type="integer" source="CPUID" unit="MHz" available="no"></data>)"));
    EXPECT_TRUE(lines.contains(R"(<data name="BuiltInFPU" type="boolean" source="CPUID" available="no"></data>)"));
    EXPECT_TRUE(
        lines.contains(R"(<data name="Level2" type="integer" source="CPUID" unit="KB" available="no"></data>)"));
    EXPECT_EQ(XmlLintProblems(lines), "");
}

TEST(HardwareCPUID, ReadsTheFirstProcessorOfCpuinfo)
{
    // The blank line ends the first processor. The second one names another vendor, so reading on
    // would show in VendorIdentifier.
    const QByteArray cpuinfo = "processor\t: 0\n"
                               "vendor_id\t: GenuineIntel\n"
                               "cpu family\t: 6\n"
                               "model\t\t: 158\n"
                               "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                               "stepping\t: 10\n"
                               "cpu MHz\t\t: 3191.5\n"
                               "flags\t\t: fpu vme\n"
                               "\n"
                               "processor\t: 1\n"
                               "vendor_id\t: Other\n";
    const ProcessorKey key = HardwareCPUID::ProcessorKeyFrom(cpuinfo);
    EXPECT_EQ(key.VendorIdentifier, "GenuineIntel");
    // No line of cpuinfo holds this text; it is put together from the family, model and stepping
    // lines.
    EXPECT_EQ(key.Identifier, "x86 Family 6 Model 158 Stepping 10");
    EXPECT_EQ(key.ProcessorNameString, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(key.MHz, 3192) << "3191.5 to the even neighbour";

    // Lines that are missing give values that are not set, which is different from empty texts;
    // CPU later shows a missing text as "".
    const ProcessorKey arm = HardwareCPUID::ProcessorKeyFrom("processor\t: 0\nBogoMIPS\t: 108.00\nCPU part\t: 0xd08\n");
    EXPECT_FALSE(arm.VendorIdentifier);
    EXPECT_FALSE(arm.Identifier);
    EXPECT_FALSE(arm.MHz);
}

namespace {

// The first processor's lines of /proc/cpuinfo.
QMap<QString, QString> cpuinfoFields()
{
    QFile file("/proc/cpuinfo");
    QMap<QString, QString> fields;
    // An unreadable file gives an empty map, which the caller notices by the missing vendor_id.
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Blank lines before the first field are passed over; the first one after it ends the
        // processor.
        if (line.trimmed().isEmpty() && !fields.isEmpty())
            break;
        // The first colon separates, so a value may contain further ones. Lines without a colon
        // (-1) or with nothing before it (0) are ignored.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            // The names are padded with tabs up to the colon. Untrimmed, a lookup of "model" would
            // not find "model\t\t".
            fields.insert(QString::fromUtf8(line.left(colon)).trimmed(),
                          QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
    }
    return fields;
}

} // namespace

// The processor of the machine the tests run on, as Linux describes it.
TEST(HardwareCPUID, AgreesWithTheKernel)
{
    if (!HardwareCPUID::instance().HasCPUID())
        GTEST_SKIP() << "no CPUID on this processor";
    const QMap<QString, QString> fields = cpuinfoFields();
    // Ends the test here, since comparing with missing fields would only produce a row of
    // misleading failures.
    ASSERT_TRUE(fields.contains("vendor_id"));

    CPU cpu;
    cpu.GetInfo(CPU::CacheInfo::Include, CPU::FeatureInfo::Include);
    EXPECT_EQ(cpu.VendorIDString, fields["vendor_id"]);
    // The kernel's figures already include the extended family and model, so these comparisons
    // also check the sums made from the signature on real hardware.
    EXPECT_EQ(cpu.Family, fields["cpu family"].toInt());
    EXPECT_EQ(cpu.Model, fields["model"].toInt());
    EXPECT_EQ(cpu.Stepping, fields["stepping"].toInt());
    EXPECT_EQ(cpu.REG_Vendor, fields["vendor_id"]);
    EXPECT_EQ(cpu.REG_NameString, fields["model name"]);
    EXPECT_GT(cpu.Count, 0);
    EXPECT_GT(cpu.Frequency, 0);

    // Every flag the kernel lists the processor reports; a flag it reports
    // and the kernel does not list must be one the kernel turns off.
    const QStringList flagList = fields["flags"].split(' ', Qt::SkipEmptyParts);
    const QSet<QString> kernelFlags(flagList.begin(), flagList.end());
    // Names the flags that may be reported by the processor and yet be absent from the kernel's
    // list. A mismatch in any other flag fails the test.
    const QSet<QString> kernelMayClear = {"mtrr", "apic", "pat", "pge", "pse", "sep", "pn", "dts", "acpi", "tm"};
    // Some kernel names differ from the field names: clflush for CLFSH, dts for DS, pn for PSN and
    // ht for HTT. EX_MMX is left out and handled after the loop.
    const std::pair<bool CPUFeatures::*, const char *> flags[] = {
        {&CPUFeatures::FPU, "fpu"},     {&CPUFeatures::VME, "vme"},       {&CPUFeatures::DE, "de"},
        {&CPUFeatures::PSE, "pse"},     {&CPUFeatures::TSC, "tsc"},       {&CPUFeatures::MSR, "msr"},
        {&CPUFeatures::PAE, "pae"},     {&CPUFeatures::MCE, "mce"},       {&CPUFeatures::CX8, "cx8"},
        {&CPUFeatures::APIC, "apic"},   {&CPUFeatures::SEP, "sep"},       {&CPUFeatures::MTRR, "mtrr"},
        {&CPUFeatures::PGE, "pge"},     {&CPUFeatures::MCA, "mca"},       {&CPUFeatures::CMOV, "cmov"},
        {&CPUFeatures::PAT, "pat"},     {&CPUFeatures::PSE36, "pse36"},   {&CPUFeatures::PSN, "pn"},
        {&CPUFeatures::CLFSH, "clflush"}, {&CPUFeatures::DS, "dts"},      {&CPUFeatures::ACPI, "acpi"},
        {&CPUFeatures::MMX, "mmx"},     {&CPUFeatures::FXSR, "fxsr"},     {&CPUFeatures::SSE, "sse"},
        {&CPUFeatures::SSE2, "sse2"},   {&CPUFeatures::SS, "ss"},         {&CPUFeatures::HTT, "ht"},
        {&CPUFeatures::TM, "tm"},       {&CPUFeatures::_3DNOW, "3dnow"},  {&CPUFeatures::EX_3DNOW, "3dnowext"},
    };
    for (const auto &[field, name] : flags) {
        // The two directions are not equally strict: a listed flag must be reported, while a
        // reported flag may be unlisted if the kernel can clear it.
        const bool listed = kernelFlags.contains(name);
        if (listed) {
            EXPECT_TRUE(cpu.Features.*field) << name << " is listed by the kernel";
        } else if (cpu.Features.*field) {
            EXPECT_TRUE(kernelMayClear.contains(name)) << name << " is reported but not listed";
        }
    }
    // Checked in this direction only. The field is also set by bit 24, whereas the kernel's mmxext
    // stands for bit 22, so EX_MMX may be true without being listed.
    if (kernelFlags.contains("mmxext")) {
        EXPECT_TRUE(cpu.Features.EX_MMX);
    }

    // The real name string and flags go through the report as well, so texts that no script
    // foresaw must still give well-formed XML.
    QStringList lines;
    cpu.Report(lines, CPU::Framing::Standalone);
    EXPECT_EQ(XmlLintProblems(lines), "");
}
