/*
 * Threads claim files by index from a shared counter and store results under one mutex; hashOf()
 * maps a path to its index and sleeps until that slot is marked done.
 */
#include "ContentHashes.h"

#include "FtpPublishRecord.h"

#include <algorithm>

namespace {

// Two threads keep ahead of the upload; more would only compete with the
// rest of the machine for the disk.
constexpr unsigned MostThreads = 2;

} // namespace

ContentHashes::ContentHashes(QStringList files)
    : m_files(std::move(files))
    , m_hashes(std::size_t(m_files.size()))
    , m_done(std::size_t(m_files.size()), 0)
{
    // A path listed twice keeps its last index, so hashOf() waits for that slot.
    for (qsizetype i = 0; i < m_files.size(); ++i)
        m_index.insert(m_files.at(i), i);
    // hardware_concurrency() may return 0 when unknown, which counts as 1 here.
    const unsigned threads = std::min<unsigned>(MostThreads, std::max(1u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < threads && i < unsigned(m_files.size()); ++i)
        m_threads.emplace_back([this] { work(); });
}

ContentHashes::~ContentHashes()
{
    m_stop.store(true);
    // A file being hashed is finished first; only unclaimed ones are skipped.
    for (std::thread &thread : m_threads)
        thread.join();
}

void ContentHashes::work()
{
    for (qsizetype i = m_next++; i < m_files.size() && !m_stop.load(); i = m_next++) {
        // Hashed before locking, so the other thread can store its result meanwhile.
        std::optional<QByteArray> hash = FtpPublishRecord::ContentHash(m_files.at(i));
        const std::lock_guard lock(m_mutex);
        m_hashes[std::size_t(i)] = std::move(hash);
        m_done[std::size_t(i)] = 1;
        m_ready.notify_all();
    }
}

std::optional<QByteArray> ContentHashes::hashOf(const QString &file)
{
    const auto found = m_index.constFind(file);
    if (found == m_index.cend() || m_threads.empty())
        return FtpPublishRecord::ContentHash(file);
    const std::size_t i = std::size_t(*found);
    std::unique_lock lock(m_mutex);
    // The flag tells a pending slot from an unreadable file, as both hold no hash.
    m_ready.wait(lock, [this, i] { return m_done[i] != 0; });
    return m_hashes[i];
}
