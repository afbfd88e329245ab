/*
 * Feeds scripted CPUID answers to the cache decoder and checks the sizes in KB and the texts it
 * derives from them. A test scripts leaf 2 for Intel, or the extended leaves 80000005h and
 * 80000006h for AMD and Cyrix, and hands the processor to cacheOf, which wraps it in CPUIDLeaves
 * and lets GetInfo decode it for a vendor index: 1 Intel, 2 AMD, 3 Cyrix. The scripting has to
 * come first, because GetInfo reads the leaves when it is called. The scripted processor also
 * counts queries, which shows how often a leaf was asked.
 */
#include "CPUCache.h"
#include "CPUIDLeaves.h"
#include "ScriptedCPUID.h"

#include <gtest/gtest.h>

namespace {

// Leaf 2 answers that hold descriptors, the repeat count first.
CPUIDRegisters descriptorLeaf(quint8 repeat, std::initializer_list<quint8> descriptors)
{
    // Unused bytes stay 0 and have to decode as no descriptor: {0x06} leaves 14 of them, yet its
    // case expects a single description.
    std::array<quint8, 16> bytes{};
    bytes[0] = repeat;
    // Byte 0 holds the count, so a list may have at most 15 descriptors; a longer one would write
    // past the array.
    int at = 1;
    for (const quint8 d : descriptors)
        bytes[at++] = d;
    // Packs four bytes with the lowest first, so a count of 1 and descriptor 41h give 00004101h.
    // The widening to quint32 comes before the shift: a quint8 would be promoted to int, and a
    // byte of 80h or more moved up by 24 would reach the sign bit.
    const auto word = [&bytes](int i) {
        return quint32(bytes[i]) | quint32(bytes[i + 1]) << 8 | quint32(bytes[i + 2]) << 16 |
               quint32(bytes[i + 3]) << 24;
    };
    return {word(0), word(4), word(8), word(12)};
}

CPUCache cacheOf(ScriptedCPUID &processor, int vendorIndex)
{
    CPUCache cache;
    // The leaves object is a temporary of this statement, while the processor is the caller's own,
    // so its query counts can be read afterwards.
    cache.GetInfo(CPUIDLeaves(processor), vendorIndex);
    return cache;
}

} // namespace

TEST(CPUCache, IntelDescriptorsGiveSizesAndDescriptions)
{
    ScriptedCPUID processor;
    // 01h to 04h describe TLBs and add a text but no size. 08h gives 16 KB of code, 0Ch 16 KB of
    // data and 43h 512 KB of second level; Level1 is the sum, 16 + 16 = 32.
    processor.script(2, {descriptorLeaf(1, {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43})});
    const CPUCache cache = cacheOf(processor, 1);
    EXPECT_EQ(cache.Level1Code, 16);
    EXPECT_EQ(cache.Level1Data, 16);
    EXPECT_EQ(cache.Level1, 32);
    EXPECT_EQ(cache.Level2, 512);
    EXPECT_EQ(cache.Level3, 0);
    EXPECT_EQ(cache.CacheDescriptions,
              (QStringList{"Instruction TLB, 4K pages, 4-way set associative, 32 entries",
                           "Instruction TLB, 4M pages, fully associative, 2 entries",
                           "Data TLB, 4K pages, 4-way set associative, 64 entries",
                           "Data TLB, 4M pages, 4-way set associative, 8 entries",
                           "Instruction cache 16K, 4-way set associative, 32 byte line size",
                           "Data cache, 16K, 4-way set associative, 32 byte line size",
                           "Unified cache, 32 byte cache line, 4-way set associative, 512K"}));
}

TEST(CPUCache, IntelDescriptorRules)
{
    struct Case
    {
        const char *name;
        std::initializer_list<quint8> descriptors;
        int level1Code, level1Data, level2, level3, descriptions;
    };
    // The last number is how many texts are expected, which may differ from how many descriptors
    // are given: 22h sets 512 KB of third level silently, so {22h, 43h} yields one text. A
    // second-level size replaces the one before it (41h is 128 KB, 82h then makes it 256, not
    // 384), whereas first-level data sizes add up: 8 + 8 + 32 = 48 for 0Ah, 66h and 68h.
    const Case cases[] = {
        {"a later second level wins", {0x41, 0x82}, 0, 0, 256, 0, 2},
        {"third level without a text", {0x22, 0x43}, 0, 0, 512, 512, 1},
        {"8 KB of code", {0x06}, 8, 0, 0, 0, 1},
        {"a trace cache counts as code", {0x70}, 12, 0, 0, 0, 1},
        {"data caches add up", {0x0A, 0x66, 0x68}, 0, 48, 0, 0, 3},
        {"83h: a size without a text", {0x83}, 0, 0, 512, 0, 0},
        {"unknown descriptors", {0xF0, 0xFF, 0x49}, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        ScriptedCPUID processor;
        processor.script(2, {descriptorLeaf(1, c.descriptors)});
        const CPUCache cache = cacheOf(processor, 1);
        EXPECT_EQ(cache.Level1Code, c.level1Code) << c.name;
        EXPECT_EQ(cache.Level1Data, c.level1Data) << c.name;
        // Level1 has no column: it must be the sum of code and data, and 0 when neither was found.
        EXPECT_EQ(cache.Level1, c.level1Code + c.level1Data) << c.name;
        EXPECT_EQ(cache.Level2, c.level2) << c.name;
        EXPECT_EQ(cache.Level3, c.level3) << c.name;
        EXPECT_EQ(cache.CacheDescriptions.size(), c.descriptions) << c.name;
    }
}

TEST(CPUCache, TheDescriptorLeafIsAskedAsOftenAsItSays)
{
    ScriptedCPUID processor;
    // Successive queries of the leaf get successive answers. Their sizes differ, 128, 256 and 1024
    // KB, so the figure tells that the reading went on to the last one.
    processor.script(2, {descriptorLeaf(3, {0x41}), descriptorLeaf(3, {0x42}), descriptorLeaf(3, {0x44})});
    const CPUCache cache = cacheOf(processor, 1);
    // The query that delivers the count is itself the first of the three.
    EXPECT_EQ(processor.queries(2), 3);
    EXPECT_EQ(cache.Level2, 1024) << "only the third answer counts";

    ScriptedCPUID silent;
    silent.script(2, {descriptorLeaf(0, {0x41})});
    EXPECT_EQ(cacheOf(silent, 1).Level2, 0) << "a repeat count of 0 holds no descriptors";

    ScriptedCPUID old("GenuineIntel", 1);
    old.script(2, {descriptorLeaf(1, {0x41})});
    EXPECT_EQ(cacheOf(old, 1).Level2, 0);
    EXPECT_EQ(old.queries(2), 0) << "a leaf beyond the reported maximum is never asked";
}

namespace {

// An AMD processor of a family and model whose extended leaves answer as
// an Athlon's: 64 KB caches, buffers, and a second-level size byte of 1.
ScriptedCPUID amdProcessor(quint32 family, quint32 model, const QByteArray &name)
{
    ScriptedCPUID processor("AuthenticAMD", 1, 0x80000006);
    // Family 6 model 6 becomes 660h with stepping 0. Both values must stay below 16, or they would
    // run into the neighbouring fields of the signature.
    processor.scriptSignature(family << 8 | model << 4);
    processor.scriptName(name);
    // The first two registers hold TLBs, the next two the data and the code cache. 40020140h reads
    // from the top as 64 KB, 2-way, 1 line per tag and 64 byte lines; in FF20FF10h the FFh stands
    // for fully associative, with 32 data and 16 code entries.
    processor.script(0x80000005, {{0x0408FF08, 0xFF20FF10, 0x40020140, 0x40020140}});
    processor.script(0x80000006, {{0, 0x41204110, 0x01004140, 0}});
    return processor;
}

} // namespace

TEST(CPUCache, AMDExtendedLeaves)
{
    ScriptedCPUID athlon = amdProcessor(6, 6, "AMD Athlon(tm) XP");
    const CPUCache cache = cacheOf(athlon, 2);
    EXPECT_EQ(cache.Level1Data, 64);
    EXPECT_EQ(cache.Level1Code, 64);
    EXPECT_EQ(cache.Level1, 128);
    EXPECT_EQ(cache.Level2, 256);
    EXPECT_EQ(cache.Level3, 0);
    EXPECT_EQ(cache.CacheDescriptions,
              (QStringList{"Instruction TLB, 2M/4M pages, fully associative, 8 entries",
                           "Instruction TLB, 4K pages, fully associative, 16 entries",
                           "Instruction cache 64K, 2-way associative, 64 byte line size, 1 line per tag",
                           "Data TLB, 2M/4M pages, 4-way associative, 8 entries",
                           "Data TLB, 4K pages, fully associative, 32 entries",
                           "Data cache 64K, 2-way associative, 64 byte line size, 1 line per tag",
                           "L2 Instruction TLB, 4K pages, fully associative, 16 entries",
                           "L2 Data TLB, 4K pages, fully associative, 32 entries",
                           "Unified cache 256K, 16-way associative, 64 byte line size, 65 line per tag"}))
        << cache.CacheDescriptions.join("\n").toStdString();

    // The same leaf answers now give 64 KB, and for model 8 no second level, so the size does not
    // depend on the leaf alone.
    ScriptedCPUID duron = amdProcessor(6, 7, "AMD Duron(tm) Processor");
    EXPECT_EQ(cacheOf(duron, 2).Level2, 64);
    ScriptedCPUID thoroughbred = amdProcessor(6, 8, "AMD Athlon(tm) XP");
    const CPUCache later = cacheOf(thoroughbred, 2);
    EXPECT_EQ(later.Level2, 0);
    EXPECT_FALSE(later.CacheDescriptions.join("\n").contains("Unified cache"));
}

TEST(CPUCache, AssociativityNames)
{
    // Codes are not way counts: 6 means 8 ways and 8 means 16. A code without its own name, such
    // as 3, falls back to fully associative just as FFh does.
    const std::pair<int, const char *> cases[] = {
        {0, "Off"}, {1, "Direct mapped"}, {2, "2-way associative"}, {4, "4-way associative"},
        {6, "8-way associative"}, {8, "16-way associative"}, {3, "fully associative"}, {0xFF, "fully associative"},
    };
    for (const auto &[code, name] : cases)
        EXPECT_EQ(CPUCache::AssociativityName(code), name) << code;
}

TEST(CPUCache, CyrixKnowsOnlyItsFirstLevel)
{
    ScriptedCPUID processor("CyrixInstead", 1, 0x80000005);
    // 80h in the third register stands for 16 KB in total. Level1 is set without a split, so for
    // this vendor it is not the sum of data and code.
    processor.script(0x80000005, {{0, 0, 0x00000080, 0}});
    const CPUCache cache = cacheOf(processor, 3);
    EXPECT_EQ(cache.Level1, 16);
    EXPECT_EQ(cache.Level1Data + cache.Level1Code + cache.Level2 + cache.Level3, 0);
    EXPECT_TRUE(cache.CacheDescriptions.isEmpty());
}

TEST(CPUCache, OtherVendorsOnlyEmptyTheFigures)
{
    ScriptedCPUID processor;
    processor.script(2, {descriptorLeaf(1, {0x01, 0x43, 0x22})});
    CPUCache cache = cacheOf(processor, 1);
    // Sizes must be present before the same object is read again for the other vendors; otherwise
    // the zeros below would not show that GetInfo clears what an earlier reading left.
    ASSERT_EQ(cache.Level2, 512);
    for (const int vendorIndex : {0, 5}) {
        cache.GetInfo(CPUIDLeaves(processor), vendorIndex);
        EXPECT_EQ(cache.Level1 + cache.Level1Data + cache.Level1Code + cache.Level2 + cache.Level3, 0) << vendorIndex;
        EXPECT_TRUE(cache.CacheDescriptions.isEmpty()) << vendorIndex;
    }
}
