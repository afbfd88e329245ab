/*
 * Keeps a line-by-line text record of what an installation makes, so that an uninstall can find it
 * again. start opens or continues the file, the add methods check a name and send one line to
 * append, and append syncs it to the disk before it reports success. They share the descriptor
 * that start opens; without it append fails with EBADF. read parses the file without that
 * descriptor and checks the names again, since the text may have changed in between.
 */
#include "InstallRecord.h"

#include "FileFaults.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Header = "vkdSetup uninstall record 1";
const QString FolderKind = QStringLiteral("folder");
const QString FileKind = QStringLiteral("file");
const QString MadeKind = QStringLiteral("made");
const QString SystemFileKind = QStringLiteral("system-file");
const QString StateKind = QStringLiteral("state");
const QString ProgramFolderKind = QStringLiteral("program-folder");
const QString ProgramFileKind = QStringLiteral("program-file");
const QString Incomplete = QStringLiteral("incomplete");
const QString Complete = QStringLiteral("complete");
constexpr qint64 LongestRecord = 16 * 1024 * 1024;
constexpr mode_t RecordMode = 0644;

// The first blank parts kind from value, so the value may hold blanks itself: "file my notes.txt"
// is read back as my notes.txt.
QByteArray lineOf(const QString &kind, const QString &value)
{
    return (kind + QLatin1Char(' ') + value + QLatin1Char('\n')).toUtf8();
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A folder made outside the installation may be removed again only when it
// is a real folder of its own: absolute, clean, neither the root nor the
// home folder nor one above it.
bool isRemovableMadeFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path || path == QLatin1String("/"))
        return false;
    const QString home = QDir::cleanPath(QDir::homePath());
    // With the home folder /home/u, /home is refused because /home/u starts with /home/, while
    // /home/u/Apps passes. The added slash keeps /ho from matching.
    return path != home && !home.startsWith(path + QLatin1Char('/'));
}

// A file of the system folder is named plainly: nothing above or below it.
bool isSystemFileName(const QString &name)
{
    return SafePath::isPlainName(name) && !holdsLineBreak(name);
}

// Syncs a folder, so that a file just made in it is found after a crash.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

const QString InstallRecord::FileName = QStringLiteral("vkdUninst.dat");

InstallRecord::InstallRecord(const QString &installFolder)
    : m_folder(QDir::cleanPath(installFolder))
{
}

InstallRecord::~InstallRecord()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString InstallRecord::filePath() const
{
    return m_folder + QLatin1Char('/') + FileName;
}

// Has to run straight after the failed call, before another one changes errno. An errno of 0
// becomes EIO, so that a failure does not carry the number of success.
bool InstallRecord::fail()
{
    m_error = errno != 0 ? errno : EIO;
    return false;
}

QString InstallRecord::errorName() const
{
    // This GNU function gives the name, such as ENOSPC, or null for a number it does not know.
    const char *name = ::strerrorname_np(m_error);
    return name ? QString::fromLatin1(name) : QString::number(m_error);
}

bool InstallRecord::start(const QStringList &madeFolders)
{
    QByteArray madeLines;
    for (const QString &made : madeFolders) {
        const QString cleaned = QDir::cleanPath(made);
        // Never the home folder or above it, which no installation makes.
        if (!holdsLineBreak(cleaned) && isRemovableMadeFolder(cleaned))
            madeLines += lineOf(MadeKind, cleaned);
    }
    m_error = 0;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const QByteArray path = QFile::encodeName(filePath());
    // A record that read accepts is continued, so the names from an earlier run are kept;
    // otherwise the file is begun anew and O_TRUNC drops what it held.
    if (read(m_folder)) {
        // Carry on with it; a line that a crash cut short is cut off.
        const int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return fail();
        m_fd = fd;
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly))
            return fail();
        const QByteArray bytes = file.readAll();
        // If the file ends in "fil" after its last line break, the cut falls just behind that
        // break, so the next line does not join the half one. read has found a whole header, so
        // there is at least one break.
        if (!bytes.endsWith('\n') && ::ftruncate(m_fd, bytes.lastIndexOf('\n') + 1) != 0)
            return fail();
        // The last state line counts in read, so a record that was complete is incomplete again
        // until markComplete.
        return append(lineOf(StateKind, Incomplete) + madeLines);
    }
    constexpr int Flags = O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(path.constData(), Flags, RecordMode);
    if (fd < 0)
        return fail();
    m_fd = fd;
    if (!append(Header + '\n' + lineOf(StateKind, Incomplete) + madeLines)) {
        // A record that names nothing is none: it must not keep its folder.
        const int error = m_error;
        ::close(m_fd);
        m_fd = -1;
        ::unlink(path.constData());
        m_error = error;
        return false;
    }
    syncFolder(m_folder);
    return true;
}

bool InstallRecord::append(const QByteArray &lines)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail();
    }
    if (FileFaults::check(filePath()) != 0)
        return fail();
    // The length before the write is what a failed write is cut back to.
    struct stat before;
    if (::fstat(m_fd, &before) != 0)
        return fail();
    const char *data = lines.constData();
    qsizetype left = lines.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno and is taken as a full disk. The error is saved
            // first because ftruncate may change errno.
            const int error = written < 0 ? errno : ENOSPC;
            // No half line stays behind to join the next one.
            static_cast<void>(::ftruncate(m_fd, before.st_size));
            errno = error;
            return fail();
        }
        data += written;
        left -= written;
    }
    // The lines have to reach the disk before the caller makes what they name, or a crash could
    // leave files that the record does not know.
    if (::fdatasync(m_fd) != 0)
        return fail();
    return true;
}

bool InstallRecord::addLine(const QString &kind, const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    // The slash keeps /opt/lumbra2 out of /opt/lumbra. A path outside, or the installation folder
    // itself, counts as success with nothing recorded. /opt/lumbra/bin/../a.txt is cleaned first
    // and recorded as a.txt.
    if (!cleaned.startsWith(m_folder + QLatin1Char('/')))
        return true;
    const QString relative = cleaned.mid(m_folder.size() + 1);
    // A name with a line break cannot stand on a line of its own: such a
    // file is not installed rather than recorded wrongly.
    if (holdsLineBreak(relative)) {
        errno = EINVAL;
        return fail();
    }
    return append(lineOf(kind, relative));
}

bool InstallRecord::addFolder(const QString &path)
{
    return addLine(FolderKind, path);
}

bool InstallRecord::addFile(const QString &path)
{
    return addLine(FileKind, path);
}

bool InstallRecord::addMadeFolder(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    // start leaves such a folder out and goes on; here it is an error, and nothing is written.
    if (holdsLineBreak(cleaned) || !isRemovableMadeFolder(cleaned)) {
        errno = EINVAL;
        return fail();
    }
    return append(lineOf(MadeKind, cleaned));
}

bool InstallRecord::addSystemFile(const QString &name)
{
    if (!isSystemFileName(name)) {
        errno = EINVAL;
        return fail();
    }
    return append(lineOf(SystemFileKind, name));
}

bool InstallRecord::markComplete()
{
    return append(lineOf(StateKind, Complete));
}

std::optional<InstallRecord::Contents> InstallRecord::read(const QString &installFolder)
{
    const QString folder = QDir::cleanPath(installFolder);
    const QString path = folder + QLatin1Char('/') + FileName;
    const QFileInfo info(path);
    // The size is checked before readAll takes the whole file into memory.
    if (info.isSymLink() || !info.isFile() || info.size() > LongestRecord)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // The last line counts only once it is whole.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // Without any line break lastIndexOf gives -1, the bytes become empty and the header test
    // below fails.
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != Header)
        return std::nullopt;
    Contents contents;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString kind = line.left(blank);
        const QString value = line.mid(blank + 1);
        if (kind == StateKind) {
            contents.complete = value == Complete;
            continue;
        }
        if (kind == MadeKind) {
            if (isRemovableMadeFolder(value))
                contents.madeFolders.append(value);
            continue;
        }
        if (kind == SystemFileKind) {
            if (isSystemFileName(value) && !contents.systemFiles.contains(value))
                contents.systemFiles.append(value);
            continue;
        }
        // A value that joinUnder answers with an empty path is dropped, and so is the record's own
        // name, which keeps it out of the lists of installed files.
        if (SafePath::joinUnder(folder, value).isEmpty() || value == FileName)
            continue;
        // An unknown kind matches no branch and is ignored. Repeated names stay in these lists,
        // unlike in systemFiles.
        if (kind == FolderKind)
            contents.folders.append(value);
        else if (kind == FileKind)
            contents.files.append(value);
        else if (kind == ProgramFolderKind)
            contents.programFolders.append(value);
        else if (kind == ProgramFileKind)
            contents.programFiles.append(value);
    }
    return contents;
}
