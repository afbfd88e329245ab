/*
 * Reads a zip archive through libzip and unpacks it, whole or as one named entry. open() fills
 * m_entries in the archive's own index order, and extraction uses one index for both the entry and
 * its data, so the two must stay aligned. Both extractions need an open archive, first clear the
 * records of the previous run, and pass each file through writeEntry, which fills a PartFile and
 * commits it at the end. Outcomes are result codes kept by finish; writeFailure adds the system
 * error and the folder concerned.
 */
#include "ZipArchive.h"

#include "FileFaults.h"
#include "PartFile.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <zip.h>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;
constexpr int Complete = 100;
constexpr quint32 UnixFileTypeMask = 0170000;
constexpr quint32 UnixLinkType = 0120000;
constexpr quint32 AnyExecuteBit = 0111;
constexpr int UnixModeShift = 16;

constexpr mode_t PlainFile = 0644;
constexpr mode_t ProgramFile = 0755;

// The entry's name with its folder (for a folder entry: without the final "/").
QString cleanName(const QString &name)
{
    return ZipArchive::isFolderEntry(name) ? name.chopped(1) : name;
}

// Rounds down: 65536 of 100000 bytes gives 65. A size of 0 counts as complete, which also avoids
// dividing by zero.
int percentOf(quint64 done, quint64 size)
{
    return size == 0 ? Complete : int(done * Complete / size);
}

} // namespace

void ZipArchive::ZipCloser::operator()(zip *archive) const
{
    // Closes the archive without writing anything back to it.
    zip_discard(archive);
}

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() = default;

int ZipArchive::finish(int result)
{
    m_lastResult = result;
    return result;
}

// Keeps the error number and the folder that holds path, then picks the result code. It does not
// set m_lastResult; callers pass the code on to finish.
int ZipArchive::writeFailure(int errorNumber, const QString &path)
{
    m_lastErrorNumber = errorNumber;
    m_failedFolder = QFileInfo(path).path();
    return PartFile::isOutOfSpace(errorNumber) ? OutOfSpace : CannotWrite;
}

void ZipArchive::close()
{
    m_archive.reset();
    m_entries.clear();
    m_archiveName.clear();
    m_lastResult = NotOpen;
}

int ZipArchive::open(const QString &path)
{
    close();
    int error = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return finish(CannotOpen);
    // From here m_archive owns the handle, so the close() on a failed entry below releases it.
    m_archive.reset(archive);
    m_archiveName = QFileInfo(path).fileName();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            // close() sets the last result to NotOpen, so finish must come after it for CannotRead
            // to remain.
            close();
            return finish(CannotRead);
        }
        Entry entry;
        // With one separator left, the folder test, the name checks and the splitting into folders
        // only need to look for "/".
        entry.name = QString::fromUtf8(stat.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode: attributes 0x81ED0000 give 0100755, a regular
            // file (not a link) with execute bits set.
            const quint32 mode = attributes >> UnixModeShift;
            entry.isLink = (mode & UnixFileTypeMask) == UnixLinkType;
            entry.executable = (mode & AnyExecuteBit) != 0;
        }
        m_entries.push_back(entry);
    }
    return finish(Success);
}

int ZipArchive::entryCount() const
{
    return int(m_entries.size());
}

QString ZipArchive::entryName(int index) const
{
    return index >= 0 && index < entryCount() ? m_entries[size_t(index)].name : QString();
}

quint64 ZipArchive::totalSize() const
{
    quint64 total = 0;
    for (const Entry &entry : m_entries)
        total += entry.size;
    return total;
}

// The first entry of that name counts. 0 can mean an empty entry, a size the archive does not
// give, or no such entry.
quint64 ZipArchive::entrySize(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry.name == name)
            return entry.size;
    return 0;
}

// Looks at every entry before extractAll writes anything, so one bad name late in the archive
// leaves the disk untouched.
int ZipArchive::checkTreeNames(const QString &folder) const
{
    for (const Entry &entry : m_entries) {
        if (entry.isLink)
            return LinkEntry;
        if (SafePath::joinUnder(folder, cleanName(entry.name)).isEmpty())
            return UnsafeEntry;
    }
    return Success;
}

// Makes each missing folder of relative under root; a folder on the way that
// is a link, or a file, refuses the entry instead of being followed.
int ZipArchive::ensureFolder(const QString &root, const QString &relative)
{
    QString path = root;
    for (const QString &name : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + name;
        const QFileInfo info(path);
        // Tested before isDir(), which follows links and would accept a link to a folder.
        if (info.isSymLink())
            return UnsafeEntry;
        if (info.isDir())
            continue;
        if (info.exists())
            return writeFailure(ENOTDIR, path);
        if (m_beforeWrite && !m_beforeWrite(path, Kind::Folder))
            return Refused;
        if (FileFaults::check(path) != 0 || ::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
            return writeFailure(errno, path);
        // Parents are listed before their children, so removing these folders has to run
        // backwards.
        m_createdFolders.append(path);
    }
    return Success;
}

int ZipArchive::writeEntry(int index, const QString &destination)
{
    const Entry &entry = m_entries[size_t(index)];
    // isDir() follows links, so the second test lets a link to a folder pass; only a real folder
    // is refused here.
    if (QFileInfo(destination).isDir() && !QFileInfo(destination).isSymLink())
        return writeFailure(EISDIR, destination);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> source(
        zip_fopen_index(m_archive.get(), zip_uint64_t(index), 0), zip_fclose);
    if (!source)
        return CannotRead;
    // Asked before the part file is opened, so a refusal creates nothing for this entry.
    if (m_beforeWrite && !m_beforeWrite(destination, Kind::File))
        return Refused;
    PartFile part(destination);
    if (!part.open())
        return writeFailure(part.error(), destination);
    if (m_progress)
        m_progress(0, m_archiveName, entry.name);
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    quint64 done = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(source.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            return CannotRead;
        if (read == 0)
            break;
        if (!part.write(buffer.constData(), read))
            return writeFailure(part.error(), destination);
        done += quint64(read);
        // Stops short of 100, which is reported only after the commit: for 100000 bytes read in
        // full chunks the reports are 0, 65 and 100.
        if (m_progress && done < entry.size)
            m_progress(percentOf(done, entry.size), m_archiveName, entry.name);
    }
    // libzip checks the entry's checksum when it is closed.
    if (zip_fclose(source.release()) != 0)
        return CannotRead;
    if (!part.commit(entry.executable ? ProgramFile : PlainFile))
        return writeFailure(part.error(), destination);
    m_writtenFiles.append(destination);
    if (m_progress)
        m_progress(Complete, m_archiveName, entry.name);
    return Success;
}

// Stops at the first failure and removes nothing itself; the two lists then name what this run had
// made so far.
int ZipArchive::extractAll(const QString &folder)
{
    m_createdFolders.clear();
    m_writtenFiles.clear();
    m_lastErrorNumber = 0;
    m_failedFolder.clear();
    if (!m_archive)
        return finish(NotOpen);
    const QString root = QDir::cleanPath(folder);
    if (const int refused = checkTreeNames(root); refused != Success)
        return finish(refused);
    for (int i = 0; i < entryCount(); ++i) {
        const QString relative = cleanName(m_entries[size_t(i)].name);
        if (isFolderEntry(m_entries[size_t(i)].name)) {
            if (const int result = ensureFolder(root, relative); result != Success)
                return finish(result);
            continue;
        }
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        // An archive may hold "docs/a.txt" without an entry for "docs/", so the parent is made
        // here. A top-level name has no slash (-1) and needs none.
        if (slash > 0)
            if (const int result = ensureFolder(root, relative.left(slash)); result != Success)
                return finish(result);
        if (const int result = writeEntry(i, root + QLatin1Char('/') + relative); result != Success)
            return finish(result);
    }
    return finish(Success);
}

// Takes the first entry of that name and checks only that one, so unsafe names elsewhere in the
// archive do not matter. The folder must already exist; none is created.
int ZipArchive::extractEntry(const QString &name, const QString &folder)
{
    m_createdFolders.clear();
    m_writtenFiles.clear();
    m_lastErrorNumber = 0;
    m_failedFolder.clear();
    if (!m_archive)
        return finish(NotOpen);
    for (int i = 0; i < entryCount(); ++i) {
        const Entry &entry = m_entries[size_t(i)];
        if (entry.name != name)
            continue;
        if (entry.isLink)
            return finish(LinkEntry);
        if (!SafePath::isPlainName(entry.name))
            return finish(UnsafeEntry);
        const QFileInfo target(folder);
        // The entry's name is appended so that writeFailure, which drops the last part, records
        // folder itself.
        if (target.isSymLink() || !target.isDir())
            return finish(writeFailure(ENOTDIR, folder + QLatin1Char('/') + entry.name));
        return finish(writeEntry(i, QDir::cleanPath(folder) + QLatin1Char('/') + entry.name));
    }
    return finish(NoSuchEntry);
}
