/*
 * Extracts a text record from a named section of an ELF file and turns its "Name=Value" lines into
 * a VersionInfo. The path runs from the identification bytes, which select a 32-bit or 64-bit
 * layout, through the file header and the section-name table to the matching section. Sizes taken
 * from the file are checked against limits before the bytes are read. Both a file without a record
 * and an AppError on the way end as an empty result for the caller.
 */
#include "VersionInfo.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ReadOnlyFile.h"

#include <QStringList>
#include <array>
#include <limits>

namespace {

const QByteArray RecordSection = QByteArrayLiteral(".version_info");
// A record is a few hundred bytes, a section-name table a few hundred more.
constexpr qint64 MaxRecordBytes = 64 * 1024;
constexpr qint64 MaxSectionNamesBytes = 1024 * 1024;

constexpr qint64 IdentBytes = 16;
// Two literals, because in a single one the E would be read as another digit of the hexadecimal
// escape.
constexpr char ElfMagic[] = "\x7f" "ELF";
constexpr int ClassOffset = 4;
constexpr int DataOffset = 5;
constexpr char Elf32 = 1;
constexpr char Elf64 = 2;
constexpr char LittleEndian = 1;
constexpr quint32 NoBitsSection = 8; // SHT_NOBITS: takes no room in the file

// Where the fields of the file header and of a section header lie in the
// two classes of ELF file.
struct ElfLayout
{
    qint64 headerBytes;
    qint64 sectionTableOffsetField;
    qint64 sectionEntrySizeField; // then the count and the name table's index, 16 bits each
    qint64 sectionEntryBytes;
    qint64 sectionOffsetField;
    bool wide; // 64-bit offsets and sizes
};
// The fields that follow one another are read after a single seek: here the entry size at 0x2E,
// the count at 0x30 and the name table's index at 0x32.
constexpr ElfLayout Elf32Layout{52, 0x20, 0x2E, 40, 0x10, false};
constexpr ElfLayout Elf64Layout{64, 0x28, 0x3A, 64, 0x18, true};

struct Section
{
    quint32 nameOffset = 0;
    quint32 type = 0;
    qint64 offset = 0;
    qint64 size = 0;
};

// A 32-bit field always fits. A 64-bit one above the qint64 maximum would turn negative and slip
// past the size checks, so it throws instead.
qint64 readOffset(ByteReader &reader, bool wide)
{
    if (!wide)
        return reader.readUInt32();
    const quint64 value = reader.readUInt64();
    if (value > quint64(std::numeric_limits<qint64>::max()))
        throw AppError(AppError::BadFileHeader);
    return qint64(value);
}

Section readSection(const ReadOnlyFile &file, const ElfLayout &layout, qint64 entryOffset)
{
    const QByteArray bytes = file.Read(entryOffset, layout.sectionEntryBytes);
    ByteReader reader(bytes);
    Section section;
    section.nameOffset = reader.readUInt32();
    section.type = reader.readUInt32();
    // Name and type lead the entry in both classes; the fields after them differ in width, hence
    // the seek. The size directly follows the offset.
    reader.seek(layout.sectionOffsetField);
    section.offset = readOffset(reader, layout.wide);
    section.size = readOffset(reader, layout.wide);
    return section;
}

// The bytes of an ELF file's section of the given name, up to its first
// NUL; nothing when the file has no such section.  A damaged file throws
// AppError.
std::optional<QByteArray> sectionText(const QString &fileName, const QByteArray &name)
{
    ReadOnlyFile file;
    file.Open(fileName);
    const QByteArray ident = file.Read(0, IdentBytes);
    // Big-endian files are treated as having no record.
    if (!ident.startsWith(ElfMagic) || ident.at(DataOffset) != LittleEndian)
        return std::nullopt;
    if (ident.at(ClassOffset) != Elf32 && ident.at(ClassOffset) != Elf64)
        return std::nullopt;
    const ElfLayout &layout = ident.at(ClassOffset) == Elf64 ? Elf64Layout : Elf32Layout;

    const QByteArray headerBytes = file.Read(0, layout.headerBytes);
    ByteReader header(headerBytes);
    header.seek(layout.sectionTableOffsetField);
    const qint64 tableOffset = readOffset(header, layout.wide);
    header.seek(layout.sectionEntrySizeField);
    const qint64 entryBytes = header.readUInt16();
    const qint64 count = header.readUInt16();
    const qint64 namesIndex = header.readUInt16();
    // Larger entries are accepted, as the stride comes from the file; smaller ones could not hold
    // the fields. The index test also rejects a count of 0. Bounding the table's offset by the
    // file size keeps the sums below from overflowing, since index times entry size stays under
    // 2^32.
    if (entryBytes < layout.sectionEntryBytes || namesIndex >= count || tableOffset > file.Size())
        return std::nullopt;

    const Section names = readSection(file, layout, tableOffset + namesIndex * entryBytes);
    if (names.size > MaxSectionNamesBytes)
        return std::nullopt;
    const QByteArray nameTable = file.Read(names.offset, names.size);
    for (qint64 i = 0; i < count; ++i) {
        const Section section = readSection(file, layout, tableOffset + i * entryBytes);
        // A section without file contents has nothing to read, and a name offset past the table
        // has no name to compare.
        if (section.type == NoBitsSection || section.nameOffset >= quint32(nameTable.size()))
            continue;
        // Names lie in the table one after another, each ended by a NUL. In
        // "\0.text\0.version_info\0" the offset 7 finds its NUL at 20, and the 13 bytes between
        // are the name. Without a closing NUL, the -1 takes the rest of the table.
        const qsizetype end = nameTable.indexOf('\0', section.nameOffset);
        if (nameTable.mid(section.nameOffset, end < 0 ? -1 : end - section.nameOffset) != name)
            continue;
        if (section.size > MaxRecordBytes)
            return std::nullopt;
        const QByteArray bytes = file.Read(section.offset, section.size);
        // The macro stores a string literal, whose closing NUL is part of the section and must not
        // reach the last value.
        const qsizetype nul = bytes.indexOf('\0');
        return nul < 0 ? bytes : bytes.left(nul);
    }
    return std::nullopt;
}

// "1.2.0.0" as four numbers of 16 bits; nothing when it is not that.
std::optional<std::array<int, 4>> fixedVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // "1.2.0" fails here with three parts. "1.2..0" has four, but toUInt rejects the empty one, as
    // it does a sign of minus; 65536 fails the range test.
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint number = parts.at(i).trimmed().toUInt(&ok);
        if (!ok || number > 0xFFFF)
            return std::nullopt;
        numbers[i] = int(number);
    }
    return numbers;
}

void applyEntry(VersionInfo &info, const QString &name, const QString &value)
{
    // Maps names in the record to members, so a further text needs only a row here. Names are
    // compared with case, and a repeated one overwrites the earlier value.
    const std::pair<const char *, QString VersionInfo::*> texts[] = {
        {"ProductVersion", &VersionInfo::ProductVersion}, {"FileVersion", &VersionInfo::FileVersion},
        {"FileDescription", &VersionInfo::Description},   {"LegalCopyright", &VersionInfo::Copyright},
        {"Comments", &VersionInfo::Comments},             {"SpecialBuild", &VersionInfo::SpecialBuild},
        {"ProductName", &VersionInfo::ProductName},       {"CompanyName", &VersionInfo::CompanyName},
        {"InternalName", &VersionInfo::InternalName},
    };
    for (const auto &[key, field] : texts) {
        if (name == QLatin1String(key)) {
            info.*field = value;
            return;
        }
    }
    const auto numbers = fixedVersion(value);
    if (!numbers)
        return;
    if (name == QLatin1String("FixedFileVersion")) {
        info.Major = (*numbers)[0];
        info.Minor = (*numbers)[1];
        info.Release = (*numbers)[2];
        info.Build = (*numbers)[3];
    } else if (name == QLatin1String("FixedProductVersion")) {
        info.ProductMajor = (*numbers)[0];
        info.ProductMinor = (*numbers)[1];
        info.ProductRelease = (*numbers)[2];
        info.ProductBuild = (*numbers)[3];
    }
}

} // namespace

std::optional<VersionInfo> GetFileVerInfo(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    std::optional<QByteArray> record;
    try {
        record = sectionText(fileName, RecordSection);
    } catch (const AppError &) {
        return std::nullopt; // no file, or one that is no sound ELF file
    }
    if (!record)
        return std::nullopt;

    VersionInfo info;
    info.FileName = fileName;
    for (const QString &line : QString::fromUtf8(*record).split(QLatin1Char('\n'))) {
        // Only the first "=" separates, so "Comments=a=b" gives the value "a=b". Lines without
        // one, or with nothing before it, are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            applyEntry(info, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    // A record without a single usable line still counts as found: the result then holds just the
    // file name.
    return info;
}
