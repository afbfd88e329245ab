#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The content hashes (SHA-256) of a list of local files, computed on threads
// of their own in the list's order while the caller waits for the server, so
// that comparing a publish folder with what was sent costs the window no
// more than the network does.  hashOf() waits for a file's hash if it is not
// there yet; a file outside the list is hashed on the spot.
class ContentHashes
{
public:
    explicit ContentHashes(QStringList files);
    ~ContentHashes();
    ContentHashes(const ContentHashes &) = delete;
    ContentHashes &operator=(const ContentHashes &) = delete;

    // The hash of a file; nothing when it cannot be read.
    [[nodiscard]] std::optional<QByteArray> hashOf(const QString &file);

private:
    void work();

    const QStringList m_files;
    QHash<QString, qsizetype> m_index;
    std::vector<std::optional<QByteArray>> m_hashes;
    std::vector<char> m_done;
    std::atomic<qsizetype> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::thread> m_threads;
};
