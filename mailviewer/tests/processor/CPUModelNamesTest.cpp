/*
 * Checks the mapping from a processor's numbers to its friendly name and code name. The numbers go
 * straight into DecodeCPUName, with no CPUID answers involved, so a row can describe a combination
 * freely. The vendor index picks the table, family and model narrow it down, and for some
 * processors stepping, brand, cache sizes or clock decide between names. A processor that is not
 * recognised gets empty names rather than an error.
 */
#include "CPUModelNames.h"

#include <gtest/gtest.h>

namespace {

// One set of decoder inputs and the two names expected for it. The rows fill it by position, so a
// new field in the middle would shift the numbers of existing rows without a compile error.
struct Case
{
    const char *name;
    // The family is the base value, with the extended family kept apart: Itanium 2 is 15 and 1
    // here, not 16. Cache sizes are in KB and the clock in MHz; a 0 stands for a value that is
    // absent or plays no part in the row.
    int vendor, family, extendedFamily, model, stepping, brand, level2, level3, frequency;
    // UTF-16 literals keep the micro sign independent of the encoding of narrow strings. An empty
    // text means that no name is expected.
    const char16_t *friendlyName;
    const char16_t *codeName;
};

} // namespace

TEST(DecodeCPUName, NamesProcessorsByTheirVendorsTable)
{
    // Neighbouring rows often differ in the one input that decides. Intel 6/7 is a Pentium III
    // with 512 KB of second level and a Xeon with 1024; 15/2 with brand 9 is Northwood without a
    // third level and Gallatin with 512 KB. VIA 6/7 turns from Samuel 2 to Ezra at stepping 8, an
    // Opteron's number comes from its brand, and a Cx486 is told by its clock, with 40 MHz
    // matching none. Unknown models differ too: some keep the family's name, as Itanium 2 does,
    // others lose both. The last two rows lie outside vendors 1 to 10.
    const Case cases[] = {
        // Intel
        {"486 DX4", 1, 4, 0, 8, 0, 0, 0, 0, 0, u"i80486DX4", u"P24C"},
        {"486 of an unknown model", 1, 4, 0, 6, 0, 0, 0, 0, 0, u"", u""},
        {"Pentium of another model", 1, 5, 0, 6, 0, 0, 0, 0, 0, u"Pentium", u"P5"},
        {"Pentium MMX", 1, 5, 0, 4, 0, 0, 0, 0, 0, u"Pentium MMX", u"P55C (0,28µm)"},
        {"Pentium II Xeon", 1, 6, 0, 5, 0, 0, 1024, 0, 0, u"Pentium II Xeon", u"Deschutes (0,25µm)"},
        {"Pentium II of an unknown cache", 1, 6, 0, 5, 0, 0, 384, 0, 0, u"", u""},
        {"Celeron A", 1, 6, 0, 6, 0, 0, 128, 0, 0, u"Celeron A", u"Mendocino (0,25µm)"},
        {"Pentium III", 1, 6, 0, 7, 0, 0, 512, 0, 0, u"Pentium III", u"Katmai (0.25 µm)"},
        {"Pentium III Xeon", 1, 6, 0, 7, 0, 0, 1024, 0, 0, u"Pentium III Xeon", u"Tanner (0.25 µm)"},
        {"Coppermine", 1, 6, 0, 8, 0, 2, 256, 0, 0, u"Pentium III", u"Coppermine (0.18 µm)"},
        {"Tualatin mobile", 1, 6, 0, 9, 0, 6, 0, 0, 0, u"Mobile Pentium", u"Tualatin (0.13 µm Pentium M) "},
        {"Tualatin", 1, 6, 0, 11, 0, 7, 0, 0, 0, u"Celeron (mobile)", u"Tualatin (0.13 µm)"},
        {"Dothan", 1, 6, 0, 13, 0, 22, 0, 0, 0, u"Pentium M", u"Dothan (0.09 µm Pentium M)"},
        {"Intel family 6 model 14", 1, 6, 0, 14, 0, 22, 0, 0, 0, u"", u""},
        {"Intel family 6 of today", 1, 6, 0, 158, 0, 0, 0, 0, 0, u"", u""},
        {"Itanium", 1, 7, 0, 0, 0, 0, 0, 0, 0, u"Itanium", u"Merced (0.18 µm)"},
        {"Itanium 2", 1, 15, 1, 1, 0, 0, 0, 0, 0, u"Itanium 2", u"Madison/Deerfield (0.13 µm)"},
        {"Itanium 2 of another model", 1, 15, 1, 7, 0, 0, 0, 0, 0, u"Itanium 2", u""},
        {"Foster MP by its third level", 1, 15, 0, 0, 0, 0, 0, 1024, 0, u"", u"Foster MP (0.18 µm)"},
        {"Willamette", 1, 15, 0, 1, 0, 8, 256, 0, 0, u"Pentium 4", u"Willamette (0.18 µm)"},
        {"Gallatin", 1, 15, 0, 2, 0, 9, 512, 512, 0, u"Pentium 4", u"Gallatin (0.13 µm)"},
        {"Northwood", 1, 15, 0, 2, 0, 9, 512, 0, 0, u"Pentium 4", u"Northwood (0.13 µm)"},
        {"Potomac", 1, 15, 0, 3, 0, 12, 0, 1024, 0, u"Pentium 4 Xeon MP", u"Potomac (0.09 µm)"},
        {"Pentium 4 of model 4", 1, 15, 0, 4, 0, 9, 0, 0, 0, u"", u""},
        // AMD
        {"Am5x86", 2, 4, 0, 15, 0, 0, 0, 0, 0, u"Am5x86", u"X5"},
        {"K6-II+", 2, 5, 0, 13, 0, 0, 0, 0, 0, u"K6-II+/K6-III+", u""},
        {"Barton", 2, 6, 0, 10, 0, 0, 512, 0, 0, u"Athlon", u"Barton (0.13 µm)"},
        {"Athlon of another cache", 2, 6, 0, 10, 0, 0, 128, 0, 0, u"Athlon", u""},
        {"Clawhammer", 2, 7, 0, 4, 0, 0, 1024, 0, 0, u"Athlon 64", u"Clawhammer (0.13 µm)"},
        {"Newcastle", 2, 7, 0, 12, 0, 40, 512, 0, 0, u"Athlon 64", u"Newcastle (0.13 µm)"},
        {"Hammer", 2, 7, 0, 15, 0, 33, 1024, 0, 0, u"Athlon 64", u"Hammer (0.13 µm)"},
        {"Opteron UP150", 2, 7, 0, 5, 0, 102, 0, 0, 0, u"Opteron UP150", u"Sledgehammer (0.13 µm)"},
        {"Opteron DP", 2, 7, 0, 5, 0, 129, 0, 0, 0, u"Opteron DP240", u"Sledgehammer (0.13 µm)"},
        {"Opteron MP", 2, 7, 0, 5, 0, 165, 0, 0, 0, u"Opteron MP848", u"Sledgehammer (0.13 µm)"},
        {"Opteron", 2, 7, 0, 5, 0, 0, 0, 0, 0, u"Opteron", u"Sledgehammer (0.13 µm)"},
        {"AMD family 15", 2, 15, 0, 2, 0, 0, 1024, 0, 2000, u"", u""},
        // Cyrix
        {"Cx486 at 66 MHz", 3, 4, 0, 0, 0, 0, 0, 0, 66, u"Cx486SLC/DLC", u"M0.5"},
        {"Cx486 at 50 MHz", 3, 4, 0, 0, 0, 0, 0, 0, 50, u"Cx486S", u"M0.6"},
        {"Cx486 at 100 MHz", 3, 4, 0, 0, 0, 0, 0, 0, 100, u"Cx486DX/DX2/DX4", u"M0.7"},
        {"Cx486 at 40 MHz", 3, 4, 0, 0, 0, 0, 0, 0, 40, u"", u""},
        {"M-II", 3, 6, 0, 0, 0, 0, 0, 0, 233, u"M-II (PR300-433)", u"M2 (0.35-0.25 µm)"},
        {"6x86MX", 3, 6, 0, 0, 0, 0, 0, 0, 200, u"6x86MX (PR166-266)", u"M2 (0.35 µm)"},
        // IDT/Centaur/VIA
        {"WinChip", 4, 5, 0, 4, 0, 0, 0, 0, 0, u"WinChip", u"C6 (0.35 µm)"},
        {"Ezra", 4, 6, 0, 7, 8, 0, 0, 0, 0, u"VIA C3 C5C", u"Ezra (0.13µm)"},
        {"Samuel 2", 4, 6, 0, 7, 7, 0, 0, 0, 0, u"VIA C3 C5B", u"Samuel 2 (0.13µm)"},
        {"Nehemiah stepping 8", 4, 6, 0, 9, 8, 0, 0, 0, 0, u"", u""},
        {"Nehemiah stepping 7", 4, 6, 0, 9, 7, 0, 0, 0, 0, u"VIA C3 C5XL", u"Nehemiah (0.13µm)"},
        {"C3 of another model", 4, 6, 0, 10, 0, 0, 0, 0, 0, u"VIA C3 C5P", u"Nehemiah (0.13µm)"},
        // The others
        {"Nx686", 5, 5, 0, 6, 0, 0, 0, 0, 0, u"Nx686", u"HA (0,50µm)"},
        {"U486SX2", 6, 4, 0, 4, 0, 0, 0, 0, 0, u"U486SX2", u""},
        {"mP6", 7, 5, 0, 8, 0, 0, 0, 0, 0, u"mP6", u"iDragon II 0.25µm"},
        {"mP6 of another model", 7, 5, 0, 3, 0, 0, 0, 0, 0, u"", u""},
        {"Crusoe", 8, 5, 0, 4, 0, 0, 256, 0, 0, u"Crusoe", u"TM5400/TM5500"},
        {"Efficeon", 8, 6, 0, 2, 0, 0, 1024, 0, 0, u"Efficeon", u"Astro (TM8600/TM8800)"},
        {"Efficeon of another cache", 8, 6, 0, 2, 0, 0, 256, 0, 0, u"Efficeon", u""},
        {"SiS", 9, 5, 0, 0, 0, 0, 0, 0, 0, u"SiS 55x", u""},
        {"NSC", 10, 9, 9, 9, 9, 9, 9, 9, 9, u"NSC", u""},
        {"unknown vendor", 0, 6, 0, 7, 0, 0, 512, 0, 0, u"", u""},
        {"vendor beyond the table", 11, 6, 0, 7, 0, 0, 512, 0, 0, u"", u""},
    };
    for (const Case &c : cases) {
        // Nine arguments of plain numbers follow each other in the order of the fields above; two
        // swapped ones would still compile and show up as wrong names.
        const CPUName names = DecodeCPUName(c.vendor, c.family, c.extendedFamily, c.model, c.stepping, c.brand,
                                            c.level2, c.level3, c.frequency);
        // The comparison is exact, so a decimal comma or point, the blank before the unit and a
        // trailing blank are part of the expected text.
        EXPECT_EQ(names.FriendlyName, QString::fromUtf16(c.friendlyName)) << c.name;
        EXPECT_EQ(names.CodeName, QString::fromUtf16(c.codeName)) << c.name;
    }
}
