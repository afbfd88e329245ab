#include "ScratchFolder.h"

#include "SetupHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// A run makes its folder and locks it in the same breath; a folder without a
// readable lock that is older than this was left by a run killed in between.
constexpr qint64 UnlockedAgeSeconds = 60;

} // namespace

const QString ScratchFolder::Prefix = QStringLiteral("vkdSetup-");
const QString ScratchFolder::LockName = QStringLiteral(".vkdSetup.lock");

ScratchFolder::ScratchFolder(const QString &tempFolder)
    : m_folder(std::make_unique<QTemporaryDir>(tempFolder + QLatin1Char('/') + Prefix + QStringLiteral("XXXXXX")))
{
    if (!m_folder->isValid())
        return;
    m_lock = std::make_unique<QLockFile>(m_folder->filePath(LockName));
    // The lock of a living run never goes stale, however long it works.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        m_lock.reset();
}

ScratchFolder::~ScratchFolder()
{
    remove();
}

bool ScratchFolder::valid() const
{
    return m_folder && m_folder->isValid();
}

QString ScratchFolder::path() const
{
    return m_folder ? m_folder->path() : QString();
}

QString ScratchFolder::errorString() const
{
    return m_folder ? m_folder->errorString() : QString();
}

void ScratchFolder::remove()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    if (m_folder)
        m_folder->remove();
    m_folder.reset();
}

QStringList ScratchFolder::RemoveStale(const QString &tempFolder)
{
    QStringList removed;
    const QFileInfoList candidates =
        QDir(tempFolder).entryInfoList({Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &candidate : candidates) {
        if (candidate.isSymLink() || !candidate.isDir() || candidate.ownerId() != ::getuid())
            continue;
        const QString lockPath = candidate.filePath() + QLatin1Char('/') + LockName;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        qint64 pid = 0;
        QString host, application;
        const bool locked = QFileInfo::exists(lockPath) && lock.getLockInfo(&pid, &host, &application);
        if (locked) {
            // Taken only when the run that held it is gone.
            if (!lock.tryLock(0))
                continue;
            lock.unlock();
        } else if (candidate.lastModified().toUTC().secsTo(now) < UnlockedAgeSeconds) {
            // No lock yet (or one cut short): a run may be starting.
            continue;
        }
        SetupHelpers::DeleteFolder(candidate.filePath());
        removed.append(candidate.filePath());
    }
    return removed;
}
