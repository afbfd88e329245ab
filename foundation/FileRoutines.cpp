#include "FileRoutines.h"

#include "AppError.h"
#include "Cp1252.h"
#include "CurrentFolder.h"
#include "ErrorLog.h"
#include "ErrorWords.h"
#include "PathRoutines.h"
#include "Prompter.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int CreatePathFailedText = 10;

// The standard error number for a failed system call on path, as the log
// and the callers' error texts show it.
int errorNumberFor(int systemError, const QString &path)
{
    switch (systemError) {
    case ENOENT:
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? AppError::FileNotFound : AppError::PathNotFound;
    case ENOTDIR: return AppError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return AppError::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return AppError::DiskFull;
    case EEXIST: return AppError::FileAlreadyExists;
    case EIO: return AppError::DeviceIoError;
    case ENAMETOOLONG: return AppError::BadFileName;
    default: return AppError::PathFileAccessError;
    }
}

[[noreturn]] void throwSystemError(const QString &path)
{
    throw AppError(errorNumberFor(errno, path));
}

// Closes the descriptor it holds when it goes out of scope.
struct Descriptor
{
    int fd = -1;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// Opens path and refuses anything but a regular file.  O_NONBLOCK keeps a
// FIFO from blocking the open; it changes nothing for regular files.
int openRegularFile(const QString &path, int flags, struct stat &info)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        throwSystemError(path);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw AppError(AppError::PathFileAccessError);
    }
    return fd;
}

void writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(path);
        }
        data += written;
        size -= written;
    }
}

// Reads up to capacity bytes; 0 at the end of the file.
qint64 readSome(int fd, char *buffer, qint64 capacity, const QString &path)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(capacity));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throwSystemError(path);
    }
}

void closeChecked(Descriptor &file, const QString &path)
{
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        throwSystemError(path);
}

QByteArray readWholeFile(const QString &path)
{
    struct stat info {};
    Descriptor file(openRegularFile(path, O_RDONLY, info));
    QByteArray bytes;
    std::array<char, 65536> buffer;
    while (const qint64 got = readSome(file.fd, buffer.data(), buffer.size(), path))
        bytes.append(buffer.data(), got);
    return bytes;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    struct stat info {};
    Descriptor file(openRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, info));
    writeAll(file.fd, bytes.constData(), bytes.size(), path);
    closeChecked(file, path);
}

// Where the bytes of a copy or a comparison come from: up to capacity bytes
// into buffer, 0 at the end; throws AppError when they cannot be read.
using ContentReader = std::function<qint64(char *buffer, qint64 capacity)>;

ContentReader readerOf(const Descriptor &file, const QString &path)
{
    return [&file, &path](char *buffer, qint64 capacity) { return readSome(file.fd, buffer, capacity, path); };
}

ContentReader readerOf(QIODevice &content)
{
    return [&content](char *buffer, qint64 capacity) {
        const qint64 got = content.read(buffer, capacity);
        if (got < 0)
            throw AppError(AppError::DeviceIoError);
        return got;
    };
}

// What stat tells of the regular file at path.
struct stat regularFileInfo(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throwSystemError(path);
    if (!S_ISREG(info.st_mode))
        throw AppError(AppError::PathFileAccessError);
    return info;
}

// Writes what content holds to target and gives the copy the source's
// modification time (sourceInfo's), which the identical-file test compares.
void writeCopy(const ContentReader &content, const struct stat &sourceInfo, const QString &target)
{
    struct stat targetInfo {};
    Descriptor out(openRegularFile(target, O_WRONLY | O_CREAT | O_TRUNC, targetInfo));
    std::array<char, 65536> buffer;
    while (const qint64 got = content(buffer.data(), buffer.size()))
        writeAll(out.fd, buffer.data(), got, target);
    const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    if (::futimens(out.fd, times) != 0)
        throwSystemError(target);
    closeChecked(out, target);
}

void copyFile(const QString &source, const QString &target)
{
    struct stat sourceInfo {};
    Descriptor in(openRegularFile(source, O_RDONLY, sourceInfo));
    writeCopy(readerOf(in, source), sourceInfo, target);
}

// Whether the regular file b holds the bytes of content, those of the file
// that firstInfo tells of.  Anything that cannot be read counts as
// different, so that the caller copies (and reports what fails then).
bool sameContent(const ContentReader &content, const struct stat &firstInfo, const QString &b)
{
    try {
        struct stat infoB {};
        Descriptor second(openRegularFile(b, O_RDONLY, infoB));
        if (firstInfo.st_dev == infoB.st_dev && firstInfo.st_ino == infoB.st_ino)
            return true;
        if (firstInfo.st_size != infoB.st_size)
            return false;
        std::array<char, 65536> bufferA;
        std::array<char, 65536> bufferB;
        for (;;) {
            const qint64 got = content(bufferA.data(), bufferA.size());
            qint64 filled = 0;
            while (filled < got) {
                const qint64 more = readSome(second.fd, bufferB.data() + filled, got - filled, b);
                if (more == 0)
                    return false;
                filled += more;
            }
            if (got == 0)
                return readSome(second.fd, bufferB.data(), 1, b) == 0;
            if (std::memcmp(bufferA.data(), bufferB.data(), static_cast<size_t>(got)) != 0)
                return false;
        }
    } catch (const AppError &) {
        return false;
    }
}

bool sameContent(const QString &a, const QString &b)
{
    try {
        struct stat infoA {};
        Descriptor first(openRegularFile(a, O_RDONLY, infoA));
        return sameContent(readerOf(first, a), infoA, b);
    } catch (const AppError &) {
        return false;
    }
}

// Same modification time (to the second) and same length: what a copy of
// the other shares with it before its content is compared.
bool mayBeCopy(const QFileInfo &a, const QFileInfo &b)
{
    return a.isFile() && b.isFile() && a.size() == b.size()
        && a.lastModified().toSecsSinceEpoch() == b.lastModified().toSecsSinceEpoch();
}

// Same modification time, same length and same content: a different file of
// the same size written within the same second is no copy of the other.
bool isIdenticalFile(const QFileInfo &a, const QFileInfo &b)
{
    return mayBeCopy(a, b) && sameContent(a.filePath(), b.filePath());
}

// Runs copy; on failure logs it, sets errorText to "<number>: <description>"
// and gives false.
template <typename Copy>
bool copyReporting(const QString &source, const QString &destination, QString &errorText, Copy copy)
{
    try {
        copy();
        return true;
    } catch (const std::exception &e) {
        const ErrorState error = ErrorState::from(e);
        WriteLog(QStringLiteral("FileCopyEx: ") + source + QStringLiteral(" -> ") + destination, error);
        errorText = QString::number(error.number) + QStringLiteral(": ") + error.description;
        return false;
    }
}

QFileInfo regularSource(const QString &resolvedSource)
{
    const QFileInfo info(resolvedSource);
    if (!info.exists())
        throw AppError(errorNumberFor(ENOENT, resolvedSource));
    if (!info.isFile())
        throw AppError(AppError::PathFileAccessError);
    return info;
}

// An empty name would resolve to the current folder itself.
QString resolveFileName(const QString &path)
{
    if (IsBlank(path))
        throw AppError(AppError::BadFileName);
    return CurrentFolder::resolve(path);
}

QString numberedCandidate(const QString &folder, const QString &name, int i)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString numbered = QStringLiteral("(%1)").arg(i);
    if (dot < 0)
        return folder + u'/' + name + numbered;
    return folder + u'/' + name.left(dot) + numbered + u'.' + GetFileExt(name);
}

void makeFolder(const QString &folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        throwSystemError(folder);
    if (!QFileInfo(folder).isDir())
        throw AppError(AppError::PathNotFound);
}

bool isProtectedFolder(const QString &cleaned)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    return cleaned == u'/' || cleaned == home || canonical == u'/' || canonical == QFileInfo(home).canonicalFilePath();
}

// Only an existing, absolute folder that is not itself a link, nor the
// root or the home folder, is emptied.
bool mayEmpty(const QString &folder)
{
    if (IsBlank(folder) || !QDir::isAbsolutePath(folder))
        return false;
    const QString cleaned = QDir::cleanPath(folder);
    const QFileInfo info(cleaned);
    return info.isDir() && !info.isSymLink() && !isProtectedFolder(cleaned);
}

// Links are removed themselves, never followed.
bool removeEntry(const QFileInfo &entry, bool toTrash)
{
    const QString path = entry.filePath();
    if (toTrash)
        return QFile::moveToTrash(path);
    if (entry.isDir() && !entry.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(CurrentFolder::resolve(path));
    return info.isFile() && info.isReadable();
}

FileStamp FileStampOf(const QString &path)
{
    const QFileInfo info(CurrentFolder::resolve(path));
    if (path.isEmpty() || !info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

bool ClearReadOnly(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QString resolved = CurrentFolder::resolve(path);
    if (!QFileInfo::exists(resolved))
        return true;
    const QFileDevice::Permissions permissions = QFile::permissions(resolved);
    if (permissions.testFlag(QFileDevice::WriteOwner))
        return true;
    return QFile::setPermissions(resolved, permissions | QFileDevice::WriteOwner);
}

QString WithLowerCaseFileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + path.mid(slash + 1).toLower();
}

void NameLCaseFile(const QString &path)
{
    try {
        const QString resolved = resolveFileName(path);
        const QString lowered = WithLowerCaseFileName(resolved);
        if (lowered == resolved)
            return;
        if (!QFileInfo(resolved).exists())
            throw AppError(errorNumberFor(ENOENT, resolved));
        // rename() would silently replace a file already holding the lower-case name.
        if (QFileInfo(lowered).exists())
            throw AppError(AppError::FileAlreadyExists);
        if (::rename(QFile::encodeName(resolved).constData(), QFile::encodeName(lowered).constData()) != 0)
            throwSystemError(resolved);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("NameLCaseFile: ") + path, ErrorState::from(e));
    }
}

bool FileCopyEx(const QString &source, const QString &destination, QString &errorText)
{
    return copyReporting(source, destination, errorText, [&] {
        const QFileInfo sourceInfo = regularSource(resolveFileName(source));
        // The identical-file test looks at the lower-case name the copy gets,
        // so that a second copy of the same file is recognised.
        const QString target = WithLowerCaseFileName(resolveFileName(destination));
        if (FileExists(target) && isIdenticalFile(sourceInfo, QFileInfo(target)))
            return;
        copyFile(sourceInfo.filePath(), target);
    });
}

bool FileCopyEx(QIODevice &content, const QString &source, const QString &destination, QString &errorText)
{
    return copyReporting(source, destination, errorText, [&] {
        const QString resolved = resolveFileName(source);
        const struct stat sourceInfo = regularFileInfo(resolved);
        const QString target = WithLowerCaseFileName(resolveFileName(destination));
        const ContentReader read = readerOf(content);
        if (FileExists(target) && mayBeCopy(QFileInfo(resolved), QFileInfo(target))) {
            if (sameContent(read, sourceInfo, target))
                return;
            // A file of the same time and length that differs is rare: only
            // then is the content read again, from its start.
            if (!content.seek(0))
                throw AppError(AppError::DeviceIoError);
        }
        writeCopy(read, sourceInfo, target);
    });
}

QString FileUniqueCopy(const QString &source)
{
    if (source.isEmpty())
        return {};
    const QString folder = CurrentFolder::path();
    const QString name = GetFileName(source);
    QString candidate = folder + u'/' + name;
    try {
        const QFileInfo sourceInfo = regularSource(resolveFileName(source));
        for (int i = 1; QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink(); ++i) {
            if (isIdenticalFile(sourceInfo, QFileInfo(candidate)))
                return candidate;
            if (i > 32767)
                throw AppError(AppError::Overflow);
            candidate = numberedCandidate(folder, name, i);
        }
        copyFile(sourceInfo.filePath(), candidate);
        return candidate;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("FileUniqueCopy: ") + source + QStringLiteral(" -> ") + candidate, ErrorState::from(e));
        return {};
    }
}

QByteArray ReadFileStart(const QString &path, qint64 count)
{
    const QString resolved = resolveFileName(path);
    struct stat info {};
    Descriptor file(openRegularFile(resolved, O_RDONLY, info));
    QByteArray bytes(std::max<qint64>(count, 0), '\0');
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = readSome(file.fd, bytes.data() + filled, bytes.size() - filled, resolved);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

QString ReadStringFromFile(const QString &path)
{
    try {
        return Cp1252::decode(readWholeFile(resolveFileName(path)));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("ReadStringFromFile: ") + path, ErrorState::from(e));
        return {};
    }
}

bool WriteFileFromString(const QString &path, const QString &text)
{
    try {
        bool whole = true;
        writeWholeFile(resolveFileName(path), Cp1252::encode(text, &whole) + "\r\n");
        if (!whole)
            WriteLog(QStringLiteral("WriteFileFromString: ") + path
                     + QStringLiteral(": characters Windows-1252 cannot hold were written as \"?\""));
        return true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("WriteFileFromString"), ErrorState::from(e));
        return false;
    }
}

std::optional<PathFailure> MakePath(const QString &path)
{
    const QString p = IsBlank(path) ? QString() : SetTrailingSep(path, false, QStringLiteral("/"));
    QString folder = QStringLiteral("/");
    try {
        if (!p.startsWith(u'/'))
            throw AppError(AppError::PathNotFound);
        for (const QString &name : p.split(u'/', Qt::SkipEmptyParts)) {
            folder += name + u'/';
            makeFolder(folder);
        }
        return std::nullopt;
    } catch (const std::exception &e) {
        const ErrorState error = ErrorState::from(e);
        WriteLog(QStringLiteral("CreatePath"), error);
        const QString warning = p.isEmpty() ? GetResText(CreatePathFailedText)
                                            : p + QStringLiteral("\r\r") + GetResText(CreatePathFailedText);
        // The folder where it stopped may be taken by a file of that name.
        const QFileInfo stopped(SetTrailingSep(folder, true, QStringLiteral("/")));
        const bool fileInTheWay = p.startsWith(u'/') && stopped.exists() && !stopped.isDir();
        return PathFailure{warning,
                           fileInTheWay ? ErrorWords::NotAFolder(stopped.filePath()) : ErrorWords::Of(error.number)};
    }
}

QString CreatePathFailure(const QString &path)
{
    const std::optional<PathFailure> failure = MakePath(path);
    return failure ? failure->warning : QString();
}

bool CreatePath(const QString &path)
{
    const QString failure = CreatePathFailure(path);
    if (failure.isEmpty())
        return true;
    Prompter::current().warn(failure);
    return false;
}

void EmptyFolder(const QString &folder, bool toRecycleBin)
{
    if (!mayEmpty(folder))
        return;
    const QFileInfoList entries = QDir(QDir::cleanPath(folder))
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!removeEntry(entry, toRecycleBin))
            WriteLog(QStringLiteral("EmptyFolder: ") + entry.filePath(), AppError(AppError::PathFileAccessError));
    }
}

void CountFiles(const QString &folder, qint64 &count)
{
    // Hidden and special entries are left out, as the upload leaves them out.
    const QFileInfoList entries = QDir(CurrentFolder::resolve(folder)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList subFolders;
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            subFolders.append(entry.filePath());
        else
            ++count;
    }
    for (const QString &subFolder : subFolders)
        CountFiles(subFolder, count);
}
