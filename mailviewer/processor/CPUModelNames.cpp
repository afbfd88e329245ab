/*
 * Turns the numbers that identify a processor into two display texts by nested switches and small
 * tables of brand rows. DecodeCPUName picks the vendor's function, which goes by family and then
 * mostly by model; where these leave several names open, a further figure decides: the brand
 * index, a cache size, the stepping or the clock. Nothing is measured or remembered here, so the
 * result depends on the arguments alone. A combination without a matching case gives an empty
 * CPUName, except where a function ends a family or model with a more general name.
 */
#include "CPUModelNames.h"

namespace {

// The values are the vendorIndex numbers that DecodeCPUName switches on, counted up from 1. A new
// vendor goes at the end: inserting one earlier would shift the numbers after it away from the
// callers' tables.
enum Vendor { Intel = 1, AMD, Cyrix, IDT, NexGen, UMC, Rise, Transmeta, SiS, NSC };

// The Intel model's names by brand index: the rows of one model.
struct BrandRow
{
    int brand;
    // Both texts point to string literals, which last as long as the program, so the static tables
    // own nothing that must be released.
    const char16_t *name;
    const char16_t *code;
};

// N is deduced from the array, so a table can gain a row without a count to keep in step. The
// first row with the brand wins, and a brand without a row gives two empty names.
template <size_t N> CPUName byBrand(const BrandRow (&rows)[N], int brand)
{
    for (const BrandRow &row : rows) {
        if (row.brand == brand)
            return {QString::fromUtf16(row.name), QString::fromUtf16(row.code)};
    }
    return {};
}

// The UTF-16 literals hold the µ sign as one unit, independent of any narrow encoding. They are
// read up to their terminating zero, so u"" gives an empty text.
CPUName names(const char16_t *name, const char16_t *code)
{
    return {QString::fromUtf16(name), QString::fromUtf16(code)};
}

// Models 5 to 7 are told apart by the size of the second-level cache, the listed models from 8 on
// by the brand index, and models 0, 1 and 3 need neither.
CPUName intelFamily6(int model, int brand, int level2)
{
    switch (model) {
    case 0:
        return names(u"Pentium Pro", u"P6 A-step (0.50 µm)");
    case 1:
        return names(u"Pentium Pro", u"P6 (0.35 µm)");
    case 3:
        return names(u"Pentium II", u"Klamath (0.35 µm)");
    case 5:
    case 6:
        // Sizes above 512 KB are taken out first, because the switch below matches exact sizes:
        // 1024 ends here, 512 goes on to its case, and 384 finds none and gives empty names.
        if (level2 > 512)
            return names(u"Pentium II Xeon", u"Deschutes (0,25µm)");
        switch (level2) {
        case 0:
            return names(u"Celeron", u"Covington (0,25µm)");
        case 128:
            return names(u"Celeron A", u"Mendocino (0,25µm)");
        case 256:
            return names(u"Pentium II PE", u"Dixon (0,25µm)");
        case 512:
            return names(u"Pentium II", u"Deschutes (0,25µm)");
        }
        return {};
    case 7:
        // The limit is exclusive here too: exactly 512 KB gives the second name.
        if (level2 > 512)
            return names(u"Pentium III Xeon", u"Tanner (0.25 µm)");
        return names(u"Pentium III", u"Katmai (0.25 µm)");
    case 8:
    // The two models share one table, so the brand index alone separates the names and the model
    // leaves no trace in the result.
    case 10: {
        static const BrandRow rows[] = {
            {1, u"Celeron", u"Coppermine (0.18 µm)"},
            {2, u"Pentium III", u"Coppermine (0.18 µm)"},
            {3, u"Pentium III Xeon", u"Cascades (0.18 µm)"},
        };
        return byBrand(rows, brand);
    }
    case 9: {
        static const BrandRow rows[] = {
            {6, u"Mobile Pentium", u"Tualatin (0.13 µm Pentium M) "},
            {7, u"Mobile Celeron", u"Tualatin (0.13 µm Celeron M)"},
            {18, u"Celeron M", u"Banias (0.13 µm Celeron M)"},
            {22, u"Pentium M", u"Banias (0.13 µm Pentium M)"},
        };
        return byBrand(rows, brand);
    }
    // A brand index means nothing apart from its model: 3 gives one name in this table and another
    // in the table for models 8 and 10. The tables therefore cannot be merged into one.
    case 11: {
        static const BrandRow rows[] = {
            {3, u"Celeron", u"Tualatin (0.13 µm)"},
            {4, u"Pentium III", u"Tualatin (0.13 µm)"},
            {6, u"Pentium III (mobile)", u"Tualatin (0.13 µm)"},
            {7, u"Celeron (mobile)", u"Tualatin (0.13 µm)"},
        };
        return byBrand(rows, brand);
    }
    case 13: {
        static const BrandRow rows[] = {
            {18, u"Celeron M", u"Dothan (0.09 µm Celeron M)"},
            {22, u"Pentium M", u"Dothan (0.09 µm Pentium M)"},
            {23, u"Mobile Celeron", u"Dothan (0.09 µm Celeron M)"},
        };
        return byBrand(rows, brand);
    }
    }
    return {};
}

// The extended family is looked at first: with 1, the model alone decides and brand and cache are
// ignored. With any other value, the model picks a brand table, and a third-level cache may then
// replace the code name that the row gave.
CPUName intelFamily15(int extendedFamily, int model, int brand, int level3)
{
    if (extendedFamily == 1) {
        // The name is set before the switch because it holds for every model of this extended
        // family. A model other than 0 to 2 keeps the empty code name.
        CPUName itanium{QStringLiteral("Itanium 2"), {}};
        switch (model) {
        case 0:
            itanium.CodeName = QString::fromUtf16(u"McKinley (0.18 µm)");
            break;
        case 1:
            itanium.CodeName = QString::fromUtf16(u"Madison/Deerfield (0.13 µm)");
            break;
        case 2:
            itanium.CodeName = QString::fromUtf16(u"Madison 9M (0.13 µm)");
            break;
        }
        return itanium;
    }
    CPUName result;
    // Each listed model sets this before it leaves the switch, and the default case returns at
    // once, so the pointer is not null when it is read below. A new case must set it as well.
    const char16_t *withLevel3 = nullptr;
    switch (model) {
    case 0:
    case 1: {
        static const BrandRow rows[] = {
            {8, u"Pentium 4", u"Willamette (0.18 µm)"},      {9, u"Pentium 4", u"Willamette (0.18 µm)"},
            {10, u"Celeron 4", u"Willamette (0.18 µm)"},     {11, u"Pentium 4 Xeon MP", u"Foster (0.18 µm)"},
            {14, u"Pentium 4 Xeon", u"Foster (0.18 µm)"},
        };
        result = byBrand(rows, brand);
        withLevel3 = u"Foster MP (0.18 µm)";
        break;
    }
    case 2: {
        static const BrandRow rows[] = {
            {8, u"Celeron 4 mobile", u"Northwood (0.13 µm)"},
            {9, u"Pentium 4", u"Northwood (0.13 µm)"},
            {10, u"Celeron 4", u"Northwood (0.13 µm)"},
            {11, u"Pentium 4 Xeon", u"Prestonia (0.13 µm)"},
            {12, u"Pentium 4 Xeon MP", u"Prestonia (0.13 µm)"},
            {14, u"Pentium 4 mobile (production)", u"Northwood (0.13 µm)"},
            {15, u"Pentium 4 mobile (samples)", u"Northwood (0.13 µm)"},
            {18, u"Celeron M", u"Banias (0.13 µm Celeron M)"},
            {22, u"Pentium M", u"Banias (0.13 µm Pentium M)"},
        };
        result = byBrand(rows, brand);
        withLevel3 = u"Gallatin (0.13 µm)";
        break;
    }
    case 3: {
        static const BrandRow rows[] = {
            {8, u"Celeron 4 mobile", u"Prescott (0.09 µm)"},
            {9, u"Pentium 4", u"Prescott (0.09 µm)"},
            {11, u"Pentium 4 Xeon", u"Nocona (0.09 µm)"},
            {12, u"Pentium 4 Xeon MP", u"Nocona (0.09 µm)"},
            {14, u"Pentium 4 mobile (production)", u"Prescott (0.09 µm)"},
            {15, u"Pentium 4 mobile (samples)", u"Prescott (0.09 µm)"},
            {18, u"Celeron M", u"Dothan (0.09 µm Celeron M)"},
            {22, u"Pentium M", u"Dothan (0.09 µm Pentium M)"},
        };
        result = byBrand(rows, brand);
        withLevel3 = u"Potomac (0.09 µm)";
        break;
    }
    default:
        // Returning here skips the replacement below, so an unlisted model stays without any name
        // even when it has a third-level cache.
        return {};
    }
    // For model 2 and brand 9, a level3 of 0 keeps the code name of the row, while 1024 replaces
    // it with the one set for model 2. The friendly name stays that of the row in both cases.
    if (level3 > 0)
        result.CodeName = QString::fromUtf16(withLevel3);
    return result;
}

// Each family decides for itself what an unlisted model gives: family 4 gives empty names, family
// 5 a general one. Brand and cache sizes matter only in families 6 and 15, which have functions of
// their own.
CPUName intel(int family, int extendedFamily, int model, int brand, int level2, int level3)
{
    switch (family) {
    case 4:
        switch (model) {
        case 0:
        case 1:
            return names(u"i80486DX", u"P4");
        case 2:
            return names(u"i80486SX", u"P23");
        case 3:
            return names(u"i80486DX2", u"P24");
        case 4:
            return names(u"i80486SL", u"P23");
        case 5:
            return names(u"i80486SX2", u"P23");
        case 7:
            return names(u"i80486DX2WB", u"P24");
        case 8:
            return names(u"i80486DX4", u"P24C");
        case 9:
            return names(u"i80486DX4WB", u"P24C");
        }
        return {};
    case 5:
        switch (model) {
        case 0:
            return names(u"Pentium", u"P5 A-Step (0,80µm)");
        case 1:
            return names(u"Pentium", u"P5 (0,80µm)");
        case 2:
            return names(u"Pentium", u"P54C (0,50µm)");
        case 3:
            return names(u"Pentium", u"P24T");
        case 4:
            return names(u"Pentium MMX", u"P55C (0,28µm)");
        case 7:
            return names(u"Pentium", u"P54C (0,35µm)");
        case 8:
            return names(u"Pentium MMX", u"P55C (0,25µm)");
        }
        // A model without a case, such as 6, still gets the family's name with a general code
        // name.
        return names(u"Pentium", u"P5");
    case 6:
        return intelFamily6(model, brand, level2);
    // Families 7 and 10 stand for one processor each, so the model is not looked at.
    case 7:
        return names(u"Itanium", u"Merced (0.18 µm)");
    case 10:
        return names(u"Pentium III Xeon", u"Cascades");
    case 15:
        return intelFamily15(extendedFamily, model, brand, level3);
    }
    return {};
}

// Families 4 and 5 go by the model alone. The second-level cache counts for model 10 of family 6
// and for the first group of family 7, and the brand counts in family 7 only.
CPUName amd(int family, int model, int brand, int level2)
{
    switch (family) {
    case 4:
        switch (model) {
        case 0:
            return names(u"Am486DX", u"P4");
        case 3:
        case 7:
            return names(u"Am486DX2", u"P24");
        case 8:
        case 9:
            return names(u"Am486DX4", u"P24C");
        case 14:
        case 15:
            return names(u"Am5x86", u"X5");
        }
        return {};
    case 5:
        switch (model) {
        case 0:
            return names(u"K5", u"SSA5 (0.50-0.35 µm)");
        case 1:
        case 2:
        case 3:
            return names(u"K5-5k86 (PR120, PR133)", u"5k86 (0.35 µm)");
        case 6:
            return names(u"K6", u"K6 (0.30 µm)");
        case 7:
            return names(u"K6", u"Little Foot (0.25 µm)");
        case 8:
            return names(u"K6-II", u"Chomper (0.25 µm)");
        case 9:
            return names(u"K6-III", u"Sharptooth (0.25 µm)");
        case 13:
            return names(u"K6-II+/K6-III+", u"");
        }
        return {};
    case 6:
        switch (model) {
        case 1:
            return names(u"Athlon", u"K7 (0.25 µm)");
        case 2:
            return names(u"Athlon", u"K75 (0.18 µm)");
        case 3:
            return names(u"Duron", u"Spitfire (0.18 µm)");
        case 4:
            return names(u"Athlon", u"Thunderbird (0.18 µm)");
        case 6:
            return names(u"Athlon XP", u"Palomino (0.18 µm)");
        case 7:
            return names(u"Duron", u"Morgan (0.18 µm)");
        case 8:
            return names(u"Athlon", u"Thoroughbred (0.13 µm)");
        case 10:
            // The cache size changes just the code name here. A size without a case, such as 128,
            // keeps the name and leaves the code name empty.
            switch (level2) {
            case 64:
                return names(u"Athlon", u"Applebred (0.13 µm)");
            case 256:
                return names(u"Athlon", u"Geode (0.13 µm)");
            case 512:
                return names(u"Athlon", u"Barton (0.13 µm)");
            }
            return names(u"Athlon", u"");
        }
        return {};
    case 7:
        switch (model) {
        case 4:
        case 7:
        case 8:
        case 11:
        case 12:
        case 14:
        case 15: {
            // This code name stands unless brand and cache both fit one of the tests below. Brand
            // 40 gives 40 / 32 = 1, so with 512 KB it takes the first replacement, with 1024 KB
            // the second, and with 256 KB it keeps this one.
            CPUName athlon = names(u"Athlon 64", u"Clawhammer (0.13 µm)");
            if (brand / 32 == 1 && level2 == 512)
                athlon.CodeName = QString::fromUtf16(u"Newcastle (0.13 µm)");
            else if (brand / 32 == 1 && level2 == 1024)
                athlon.CodeName = QString::fromUtf16(u"Hammer (0.13 µm)");
            return athlon;
        }
        case 5: {
            CPUName opteron = names(u"Opteron", u"Sledgehammer (0.13 µm)");
            // The brand packs two numbers: brand / 32 selects the series and the remainder, 0 to
            // 31, the number within it. Brand 100 gives series 3 and remainder 4, so the number is
            // 38 + 2 * 4 = 46 and the name ends in " UP146".
            const int number = 38 + 2 * (brand % 32);
            // Only series 3 to 5, brands 96 to 191, add a suffix; other brands keep the plain
            // name.
            switch (brand / 32) {
            case 3:
                opteron.FriendlyName += QStringLiteral(" UP1%1").arg(number);
                break;
            case 4:
                opteron.FriendlyName += QStringLiteral(" DP2%1").arg(number);
                break;
            case 5:
                opteron.FriendlyName += QStringLiteral(" MP8%1").arg(number);
                break;
            }
            return opteron;
        }
        }
        return {};
    }
    return {};
}

// The clock separates processors that share a family and model. It is read for model 0 of families
// 4 and 6 and ignored elsewhere.
CPUName cyrix(int family, int model, int frequency)
{
    switch (family) {
    case 4:
        switch (model) {
        case 0:
            // The tests compare exact figures, so they need a clock already moved to a usual one;
            // RoundFrequency leaves 20, 33, 50 and 66 as they are. A clock of 66 matches here, 80
            // reaches the last test, and 40 matches none and gives empty names.
            if (frequency == 20 || frequency == 66)
                return names(u"Cx486SLC/DLC", u"M0.5");
            if (frequency == 33 || frequency == 50)
                return names(u"Cx486S", u"M0.6");
            if (frequency > 66)
                return names(u"Cx486DX/DX2/DX4", u"M0.7");
            return {};
        case 4:
            return names(u"Media GX", u"Gx86");
        case 9:
            return names(u"5x86", u"M0.9 or M1sc (0.65 µm)");
        }
        return {};
    case 5:
        switch (model) {
        case 2:
            return names(u"6x86 and 6x86L", u"M1 (0.65 µm) and M1L (0.35 µm)");
        case 4:
            return names(u"MediaGXm", u"GXm");
        }
        return {};
    case 6:
        switch (model) {
        case 0:
            // The limit is inclusive: 225 gives the first name and 224 the second. A clock of 0,
            // the estimate without a cycle counter, also gives the second.
            if (frequency >= 225)
                return names(u"M-II (PR300-433)", u"M2 (0.35-0.25 µm)");
            return names(u"6x86MX (PR166-266)", u"M2 (0.35 µm)");
        case 5:
            return names(u"VIA Cyrix III", u"Joshua");
        }
        return {};
    }
    return {};
}

CPUName idt(int family, int model, int stepping)
{
    switch (family) {
    case 5:
        switch (model) {
        case 4:
            return names(u"WinChip", u"C6 (0.35 µm)");
        case 8:
            return names(u"WinChip 2x", u"W2x (0.35-0.25 µm)");
        case 9:
            return names(u"WinChip 3", u"W3 (0.25 µm)");
        }
        return {};
    case 6:
        switch (model) {
        case 6:
            return names(u"VIA C3 C5A", u"Samuel 1 (0.18µm)");
        case 7:
            // The model number covers two cores, and the stepping tells them apart: 0 to 7 give
            // the second name, 8 and above the first.
            if (stepping >= 8)
                return names(u"VIA C3 C5C", u"Ezra (0.13µm)");
            return names(u"VIA C3 C5B", u"Samuel 2 (0.13µm)");
        case 8:
            return names(u"VIA C3 C5N", u"Ezra-T (0.13µm)");
        case 9:
            if (stepping < 8)
                return names(u"VIA C3 C5XL", u"Nehemiah (0.13µm)");
            return {};
        }
        return names(u"VIA C3 C5P", u"Nehemiah (0.13µm)");
    }
    return {};
}

// Family and model must both match: family 5 with model 3 gives empty names just as another family
// does.
CPUName nexGen(int family, int model)
{
    if (family == 5 && model == 0)
        return names(u"Nx586", u"Nx5x86 (0.50-0.44 µm)");
    if (family == 5 && model == 6)
        return names(u"Nx686", u"HA (0,50µm)");
    return {};
}

// These rows have no code name, so a caller must not take an empty CodeName as a sign that the
// processor is unknown.
CPUName umc(int family, int model)
{
    if (family != 4)
        return {};
    switch (model) {
    case 1:
        return names(u"U5D", u"");
    case 2:
        return names(u"U5S", u"");
    case 3:
        return names(u"U486DX2", u"");
    case 4:
        return names(u"U486SX2", u"");
    }
    return {};
}

// The four models share one name, and only the code name tells them apart.
CPUName rise(int family, int model)
{
    if (family != 5)
        return {};
    switch (model) {
    case 0:
        return names(u"mP6", u"iDragon");
    case 2:
        return names(u"mP6", u"iDragon 0.18µm");
    case 8:
        return names(u"mP6", u"iDragon II 0.25µm");
    case 9:
        return names(u"mP6", u"iDragon II 0.18µm");
    }
    return {};
}

// The model is not passed in: within a family, the exact size of the second-level cache picks the
// code name. An unlisted size, such as 128 in family 5, keeps the name and leaves the code name
// empty.
CPUName transmeta(int family, int level2)
{
    if (family == 5) {
        switch (level2) {
        case 0:
            return names(u"Crusoe", u"TM3200");
        case 256:
            return names(u"Crusoe", u"TM5400/TM5500");
        case 512:
            return names(u"Crusoe", u"TM5600/TM5800");
        }
        return names(u"Crusoe", u"");
    }
    if (family == 6) {
        switch (level2) {
        case 512:
            return names(u"Efficeon", u"Astro (TM8300/TM8500)");
        case 1024:
            return names(u"Efficeon", u"Astro (TM8600/TM8800)");
        }
        return names(u"Efficeon", u"");
    }
    return {};
}

} // namespace

CPUName DecodeCPUName(int vendorIndex, int family, int extendedFamily, int model, int stepping, int brand, int level2,
                      int level3, int frequency)
{
    // All the arguments are of type int, so the compiler does not notice two that are swapped,
    // here or at a caller. The extended family and level3 go to intel alone, the stepping to idt
    // alone and the frequency to cyrix alone; a change to one of them leaves the other vendors'
    // names as they were.
    switch (vendorIndex) {
    case Intel:
        return intel(family, extendedFamily, model, brand, level2, level3);
    case AMD:
        return amd(family, model, brand, level2);
    case Cyrix:
        return cyrix(family, model, frequency);
    case IDT:
        return idt(family, model, stepping);
    case NexGen:
        return nexGen(family, model);
    case UMC:
        return umc(family, model);
    case Rise:
        return rise(family, model);
    case Transmeta:
        return transmeta(family, level2);
    // This vendor has a single listed processor, so the test stands here instead of in a function
    // of its own.
    case SiS:
        if (family == 5 && model == 0)
            return names(u"SiS 55x", u"");
        return {};
    // The vendor alone decides: any family and model give this name.
    case NSC:
        return names(u"NSC", u"");
    }
    // Reached by an index outside 1 to 10, such as 0.
    return {};
}
