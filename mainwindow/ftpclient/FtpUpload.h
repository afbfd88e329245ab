#pragma once

#include "FtpClient.h"
#include "Prompter.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContentHashes;
class FtpPublishRecord;

// Sends a local folder tree (the built site) into a remote folder through a
// logged-in client, on its one connection, level by level: a level's files
// first, then its folders, each created on the server unless the level's
// listing shows it already (so a folder that is there costs no failed
// command) and filled.  Every file is sent, hidden ones (".htaccess")
// included; links are refused like any file that cannot be read.
//
// After a level's files, the level is listed again: a file the server shows
// with another size than was sent (a server that answered "226" but kept
// part of it) is a failed file.
//
// With a record of the last publish into the folder, a file goes out only
// when it changed: its size and content hash differ from the record, or the
// server's listing misses it or shows another size or time than it had
// right after it was sent.  The record then learns what was sent (and drops
// what could not be, or what the listing after it does not show as sent),
// so a file is counted only once the server has it.
//
// A file that cannot be sent asks the local path and why (text 4007 when
// the server would not create or write it, else the reason in words) with
// Abort, Retry and Ignore.  Abort there, or Abort() from an event while the
// upload runs, stops the whole upload within a moment: the file under way is
// deleted on the server and nothing further is sent or created.
class FtpUpload
{
public:
    enum class Outcome { Completed, Interrupted };

    // What the progress window shows: the number of files to send (at least
    // 1, so an empty folder gives a sane bar), then each file's name with the
    // count of files reached (never above the maximum), and the bytes of the
    // file under way, sent and in total (at most every 100 ms).
    struct View
    {
        std::function<void(qint64 maximum)> begin;
        std::function<void(const QString &name, qint64 value)> file;
        std::function<void(qint64 sentBytes, qint64 totalBytes)> size;
    };

    // What the upload did with the files.
    struct Counts
    {
        qint64 sent = 0;
        qint64 unchanged = 0; // on the server as they are here already
        // Not sent: ignored after a failure, and once the upload is
        // interrupted, the file under way and every file not reached.
        qint64 failed = 0;
    };

    // record may be null: then every file is sent.
    FtpUpload(FtpClient &client, Prompter &prompter, View view, FtpPublishRecord *record = nullptr);
    ~FtpUpload();
    FtpUpload(const FtpUpload &) = delete;
    FtpUpload &operator=(const FtpUpload &) = delete;

    // Counts the files below localFolder, shows the progress window and,
    // with a record, starts hashing them (run does it all when it was not
    // done before; a login meanwhile costs the comparison no time).
    void begin(const QString &localFolder);
    // Sends everything below localFolder into remoteFolder (absolute).
    [[nodiscard]] Outcome run(const QString &localFolder, const QString &remoteFolder);

    // Stops the upload (from an event handler).
    void Abort();
    bool aborted() const { return m_aborted; }
    const Counts &counts() const { return m_counts; }

    // The files below a folder, as the upload sends them (hidden ones too).
    static qint64 CountFiles(const QString &folder);
    // Their paths, in the order the upload sends them.
    static QStringList FilesBelow(const QString &folder);

private:
    using Listing = std::optional<std::vector<RemoteEntry>>;

    Outcome sendFolder(const QString &localFolder, const QString &relative, const QString &remoteFolder,
                       const Listing &listing);
    // Sends a file unless the server has it as it is here.
    Outcome sendFile(const QString &localPath, const QString &relative, const QString &remoteFolder,
                     const QString &name, const RemoteEntry *onServer, QStringList &sent);
    // Sends a file, asking after each failure; a file sent joins sent.
    Outcome transfer(const QString &localPath, const QString &relative, const QString &remoteFolder,
                     const QString &name, QStringList &sent);
    std::optional<QByteArray> contentHash(const QString &localPath) const;
    // What the server has of a file: its line of the listing, or, for a name
    // servers leave out of listings, what it tells of the file alone.
    std::optional<RemoteEntry> onServer(const Listing &listing, const QString &remoteFolder, const QString &name);
    // Lists a level again once its files are sent: a file shown with
    // another size is asked about as a failure; the record learns the
    // server's time of the others.
    Outcome checkSent(const QString &localFolder, const QString &relative, const QString &remoteFolder,
                      QStringList sent);
    // Asks what to do about a file that could not be sent (the message says which and why).
    Prompter::Answer askAfterFailure(const QString &message);
    Outcome interrupt();
    // Lets the window's events run now and then while no request does.
    void keepResponsive();

    FtpClient &m_client;
    Prompter &m_prompter;
    View m_view;
    FtpPublishRecord *m_record;
    qint64 m_files = 0;
    qint64 m_maximum = 1;
    qint64 m_value = 0;
    bool m_begun = false;
    bool m_aborted = false;
    Counts m_counts;
    QSet<QString> m_seen; // the files of the publish folder, by their relative paths
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceSize;
    std::unique_ptr<ContentHashes> m_hashes;
};
