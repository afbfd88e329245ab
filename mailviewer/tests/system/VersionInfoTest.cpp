/*
 * Tests reading a version record, a run of name=value lines, out of ELF programs. The test program
 * embeds a record through the macro below and reads it back from its own file; further files are
 * built byte by byte with elfFile(), in 32-bit and 64-bit form. The last test damages such files,
 * or passes paths that are no ELF program, and expects an empty result.
 */
#include "TestEnvironment.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QtEndian>
#include <gtest/gtest.h>

// The test program's own record, as a program gives itself one.
LUMBRA_VERSION_RESOURCE("FixedFileVersion=1.2.0.0\n"
                        "FixedProductVersion=1.2.3.4\n"
                        "ProductName=Rozozuze\n"
                        "CompanyName=Tarsk\n"
                        "FileDescription=Outlook Express Message Database Viewer\n"
                        "FileVersion=1.2.0.0\n"
                        "ProductVersion=1.2\n"
                        "LegalCopyright=Copyright \xc2\xa9 Tarsk\n"
                        "InternalName=Rozozuze\n");

namespace {

enum class ElfClass { Bits32, Bits64 };

// A small ELF file of three sections (none, the section names, one named
// section holding content), laid out as a linker lays out its tables.
QByteArray elfFile(ElfClass elfClass, const QByteArray &sectionName, const QByteArray &content)
{
    const bool wide = elfClass == ElfClass::Bits64;
    const int headerBytes = wide ? 64 : 52;
    const int entryBytes = wide ? 64 : 40;
    // The leading zero byte makes name offset 0 the empty name. .shstrtab then starts at 1 and
    // takes 9 characters and a zero, so sectionName starts at 11; the section entries below use
    // these two offsets.
    const QByteArray names = QByteArray(1, '\0') + ".shstrtab" + '\0' + sectionName + '\0';
    const qint64 namesOffset = headerBytes;
    const qint64 contentOffset = namesOffset + names.size();
    // The table comes last. For a 64-bit file with .version_info and 47 bytes of content, the
    // names take 25 bytes from 64, the content starts at 89 and the table at 136, which gives 328
    // bytes in all.
    const qint64 tableOffset = contentOffset + content.size();

    QByteArray file(tableOffset + 3 * entryBytes, '\0');
    auto put = [&file](qint64 offset, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[offset + i] = char(value >> (8 * i));
    };
    // Split literal: in one piece the E would be read as a further hex digit.
    file.replace(0, 4, "\x7f" "ELF");
    file[4] = wide ? 2 : 1;
    file[5] = 1; // little-endian
    file[6] = 1; // version
    // Position of the section table, then the size of an entry, the number of entries and the
    // index of the section holding the names.
    put(wide ? 0x28 : 0x20, tableOffset, wide ? 8 : 4);
    put(wide ? 0x3A : 0x2E, entryBytes, 2);
    put(wide ? 0x3C : 0x30, 3, 2);
    put(wide ? 0x3E : 0x32, 1, 2);
    file.replace(namesOffset, names.size(), names);
    file.replace(contentOffset, content.size(), content);
    const struct
    {
        quint32 name;
        quint32 type;
        qint64 offset;
        qint64 size;
    } sections[] = {{0, 0, 0, 0}, {1, 3, namesOffset, names.size()}, {11, 1, contentOffset, content.size()}};
    for (int i = 0; i < 3; ++i) {
        const qint64 entry = tableOffset + i * entryBytes;
        put(entry, sections[i].name, 4);
        put(entry + 4, sections[i].type, 4);
        put(entry + (wide ? 0x18 : 0x10), sections[i].offset, wide ? 8 : 4);
        put(entry + (wide ? 0x20 : 0x14), sections[i].size, wide ? 8 : 4);
    }
    return file;
}

} // namespace

TEST(GetFileVerInfo, ReadsTheRecordOfTheRunningProgram)
{
    const QString self = QCoreApplication::applicationFilePath();
    const std::optional<VersionInfo> info = GetFileVerInfo(self);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FileName, self);
    EXPECT_EQ(info->ProductName, "Rozozuze");
    EXPECT_EQ(info->CompanyName, "Tarsk");
    EXPECT_EQ(info->Description, "Outlook Express Message Database Viewer");
    EXPECT_EQ(info->FileVersion, "1.2.0.0");
    EXPECT_EQ(info->ProductVersion, "1.2");
    EXPECT_EQ(info->Copyright, QStringLiteral("Copyright \u00a9 Tarsk"));
    EXPECT_EQ(info->InternalName, "Rozozuze");
    EXPECT_EQ(info->Comments, "");
    EXPECT_EQ(info->SpecialBuild, "");
    // The numbers come from the Fixed lines, not from the texts: ProductVersion is 1.2 while the
    // product numbers are 1, 2, 3, 4.
    EXPECT_EQ((std::array{info->Major, info->Minor, info->Release, info->Build}), (std::array{1, 2, 0, 0}));
    EXPECT_EQ((std::array{info->ProductMajor, info->ProductMinor, info->ProductRelease, info->ProductBuild}),
              (std::array{1, 2, 3, 4}));
}

TEST(GetFileVerInfo, ReadsBothClassesOfElfFile)
{
    TestFolder dir;
    for (const ElfClass elfClass : {ElfClass::Bits32, ElfClass::Bits64}) {
        // The explicit length keeps the zero byte and what follows it, which a plain literal would
        // drop. The value of Comments holds an equals sign itself, so a line must be split at its
        // first one.
        const QByteArray record("FixedFileVersion=2.10.65535.7\nComments=x=y\n\0junk", 47);
        const QString path = dir.write("program", elfFile(elfClass, ".version_info", record));
        const std::optional<VersionInfo> info = GetFileVerInfo(path);
        ASSERT_TRUE(info);
        EXPECT_EQ((std::array{info->Major, info->Minor, info->Release, info->Build}), (std::array{2, 10, 65535, 7}));
        EXPECT_EQ(info->Comments, "x=y");
        EXPECT_EQ(info->ProductName, "");
    }
}

TEST(GetFileVerInfo, FilesWithoutASoundRecordGiveNothing)
{
    TestFolder dir;
    const QByteArray good = elfFile(ElfClass::Bits64, ".version_info", "ProductName=x\n");
    auto withField = [&good](qint64 offset, quint64 value, int bytes) {
        QByteArray file = good;
        for (int i = 0; i < bytes; ++i)
            file[offset + i] = char(value >> (8 * i));
        return file;
    };
    const qint64 tableOffset = qFromLittleEndian<qint64>(good.constData() + 0x28);
    // Entry 2 of the table, at tableOffset + 2 * 64, is the section with the record.
    // 0x7FFFFFFFFFFFFFF0 fits a signed 64-bit offset but overflows once the entries are added;
    // 0xFFFFFFFFFFFFFFF0 turns negative. Name table index 3 is one past the last of three
    // sections.
    const std::pair<const char *, QByteArray> files[] = {
        {"text", "FixedFileVersion=1.0.0.0\n"},
        {"empty", ""},
        {"other section", elfFile(ElfClass::Bits64, ".comment", "ProductName=x\n")},
        {"big-endian", withField(5, 2, 1)},
        {"unknown class", withField(4, 3, 1)},
        {"header only", good.left(64)},
        {"cut section table", good.left(good.size() - 10)},
        {"table beyond the end", withField(0x28, 0x7FFFFFFFFFFFFFF0ULL, 8)},
        {"table offset beyond 63 bits", withField(0x28, 0xFFFFFFFFFFFFFFF0ULL, 8)},
        {"name table index out of range", withField(0x3E, 3, 2)},
        {"short entries", withField(0x3A, 16, 2)},
        {"section beyond the end", withField(tableOffset + 2 * 64 + 0x18, 1 << 30, 8)},
        {"huge section", withField(tableOffset + 2 * 64 + 0x20, 1 << 30, 8)},
        {"name offset beyond the names", withField(tableOffset + 2 * 64, 4000, 4)},
    };
    for (const auto &[name, bytes] : files)
        EXPECT_FALSE(GetFileVerInfo(dir.write(name, bytes))) << name;
    EXPECT_FALSE(GetFileVerInfo(dir.file("missing")));
    EXPECT_FALSE(GetFileVerInfo(dir.path()));
    EXPECT_FALSE(GetFileVerInfo(""));
    // A device that delivers zero bytes without end; reading until the end would never return.
    EXPECT_FALSE(GetFileVerInfo("/dev/zero"));
}
