/*
 * Builds a file as a part beside its destination and moves it into place in one step. The calls
 * run open, then write as often as needed, then commit. They share the descriptor and the part's
 * name; a step that fails drops both, so a later write or commit fails with EBADF until open
 * starts the file over.
 */
#include "PartFile.h"

#include "FileFaults.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

const QString PartFile::Infix = QStringLiteral(".vkdpart-");

PartFile::PartFile(const QString &destination)
    : m_destination(destination)
{
}

PartFile::~PartFile()
{
    discard();
}

bool PartFile::fail()
{
    // Read before discard, whose close and unlink can change errno. EIO stands in for 0, so
    // error() never reports success after a failure.
    m_error = errno != 0 ? errno : EIO;
    discard();
    return false;
}

void PartFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_partName.isEmpty())
        ::unlink(m_partName.constData());
    m_partName.clear();
}

bool PartFile::open()
{
    discard();
    m_error = 0;
    if (FileFaults::check(m_destination) != 0)
        return fail();
    QByteArray name = QFile::encodeName(m_destination + Infix) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fail();
    m_fd = fd;
    m_partName = name;
    return true;
}

bool PartFile::write(const char *data, qint64 size)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail();
    }
    if (FileFaults::check(m_destination) != 0)
        return fail();
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        data += written;
        size -= written;
    }
    return true;
}

bool PartFile::commit(mode_t mode)
{
    if (m_fd < 0) {
        errno = EBADF;
        return fail();
    }
    if (::fchmod(m_fd, mode) != 0)
        return fail();
    // Some file systems report a full disk only when the file is closed.
    const int fd = std::exchange(m_fd, -1);
    // m_fd is already -1 here, so a failed close is not repeated by discard, which still unlinks
    // the part.
    if (::close(fd) != 0)
        return fail();
    if (std::rename(m_partName.constData(), QFile::encodeName(m_destination).constData()) != 0)
        return fail();
    m_partName.clear();
    return true;
}

QString PartFile::errorString() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

bool PartFile::isPartOf(const QString &fileName, const QString &destinationName)
{
    // The 6 is the length mkostemp fills in: for "lumbra", "lumbra.vkdpart-a1B2c3" fits with 6 + 9
    // + 6 = 21 characters.
    return fileName.startsWith(destinationName + Infix) && fileName.size() == destinationName.size() + Infix.size() + 6;
}

bool PartFile::isOutOfSpace(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}
