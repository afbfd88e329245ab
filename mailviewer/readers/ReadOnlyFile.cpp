/*
 * Serves bounds-checked reads of a regular file through pread, so no file position is kept between
 * calls. Reads of up to 4 KB are copied out of four 256 KB windows, the least recently used of
 * which is refilled on a miss; larger reads go from the disk into the caller's buffer. Open
 * records the size that Has tests against, and a read that comes up short because the file has
 * shrunk since then throws.
 */
#include "ReadOnlyFile.h"

#include "AppError.h"
#include "LargeBuffer.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AppError openError(int error)
{
    switch (error) {
    case ENOENT:
        return AppError(AppError::FileNotFound);
    case ENOTDIR:
        return AppError(AppError::PathNotFound);
    case EACCES:
    case EPERM:
        return AppError(AppError::PermissionDenied);
    default:
        return AppError(AppError::PathFileAccessError);
    }
}

// Listing a database follows every message's chain of text blocks through
// the whole file: fewer, larger reads spare most of the system calls.
constexpr qint64 WindowSize = 256 * 1024;
// Window starts are rounded down to 4 KB, so a read of at most 4 KB ends within the first 8 KB of
// a fresh window and never needs two.
constexpr qint64 WindowAlignment = 4 * 1024;
// Reads up to this size go through the windows; larger ones go straight to
// the disk.
constexpr qint64 LargestWindowedRead = 4 * 1024;

} // namespace

ReadOnlyFile::~ReadOnlyFile()
{
    Close();
}

void ReadOnlyFile::Open(const QString &path)
{
    // The old file goes first, so a failed open leaves the object closed with size 0.
    Close();
    // O_NONBLOCK keeps a pipe from blocking the open; it is refused below.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw openError(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw AppError(AppError::PathFileAccessError);
    }
    m_fd = fd;
    m_size = status.st_size;
}

void ReadOnlyFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    // Windows left filled would answer reads of the next file with this one's bytes.
    DropReadAhead();
}

void ReadOnlyFile::DropReadAhead() const
{
    for (Window &window : m_windows)
        window.length = 0;
}

bool ReadOnlyFile::Has(qint64 offset, qint64 count) const
{
    // Subtracting once offset <= m_size is known cannot overflow, as offset + count could: with
    // size 100 and offset 98, a count of 4 fails against 2.
    return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
}

void ReadOnlyFile::ReadInto(qint64 offset, char *buffer, qint64 count) const
{
    if (!IsOpen() || !Has(offset, count))
        throw AppError(AppError::InputPastEnd);
    if (count == 0) // an empty file's text: no window has bytes yet
        return;
    if (count > LargestWindowedRead) {
        ReadFromDisk(offset, buffer, count);
        return;
    }
    const Window &window = WindowFor(offset, count);
    std::memcpy(buffer, window.bytes.get() + (offset - window.offset), size_t(count));
}

const ReadOnlyFile::Window &ReadOnlyFile::WindowFor(qint64 offset, qint64 count) const
{
    ++m_uses;
    Window *oldest = &m_windows.front();
    for (Window &window : m_windows) {
        if (offset >= window.offset && offset + count <= window.offset + window.length) {
            window.lastUse = m_uses;
            return window;
        }
        if (window.lastUse < oldest->lastUse)
            oldest = &window;
    }
    Window &window = *oldest;
    if (!window.bytes)
        window.bytes = std::make_unique<char[]>(WindowSize);
    // Emptied before the read, so that a read that throws does not leave the window claiming
    // half-replaced bytes. Offset 10000 then gives a start of 10000 - 1808 = 8192.
    window.length = 0;
    window.offset = offset - offset % WindowAlignment;
    window.length = ReadAvailable(window.offset, window.bytes.get(), qMin(WindowSize, m_size - window.offset));
    window.lastUse = m_uses;
    if (offset + count > window.offset + window.length) // the file shrank since it was opened
        throw AppError(AppError::InputPastEnd);
    return window;
}

qint64 ReadOnlyFile::ReadAvailable(qint64 offset, char *buffer, qint64 count) const
{
    // pread may return fewer bytes than asked, so the loop goes on until count or the end of the
    // file; a short total is left for the caller to judge.
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, buffer + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw AppError(AppError::DeviceIoError);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void ReadOnlyFile::ReadFromDisk(qint64 offset, char *buffer, qint64 count) const
{
    if (ReadAvailable(offset, buffer, count) < count) // the file shrank since it was opened
        throw AppError(AppError::InputPastEnd);
}

QByteArray ReadOnlyFile::Read(qint64 offset, qint64 count) const
{
    // Tested before the allocation, so a count from damaged data cannot claim more memory than the
    // file's size.
    if (!Has(offset, count))
        throw AppError(AppError::InputPastEnd);
    QByteArray bytes = LargeBuffer::allocate(qsizetype(count));
    ReadInto(offset, bytes.data(), count);
    return bytes;
}

quint32 ReadOnlyFile::ReadUInt32(qint64 offset) const
{
    char bytes[4];
    ReadInto(offset, bytes, sizeof bytes);
    return qFromLittleEndian<quint32>(bytes);
}
