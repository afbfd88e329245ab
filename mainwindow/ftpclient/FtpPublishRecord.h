#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What a publish sent into one folder of one server, kept between runs so
// that the next publish sends only what changed: for each file (by its path
// below the publish folder) its size and content hash as sent, and the time
// the server's listing gave it right after ("" when it gave none).
//
// A file counts as published only once the server has confirmed every byte
// of it; an entry is dropped before its file is sent again, so a file that
// could not be sent is never counted.  The record is a statement about the
// server that every publish checks against the server's listing, never
// trusted alone.
//
// Records live in the per-user data folder, one file per project, server,
// user and remote folder (its name is a hash of the four), and hold no
// password.
class FtpPublishRecord
{
public:
    struct Entry
    {
        qint64 size = 0;
        QByteArray hash; // SHA-256 of the content
        QString remoteTime;
        bool operator==(const Entry &) const = default;
    };

    // The record of a project's publish (its project file, "" for a project
    // never saved) into a server's folder.
    FtpPublishRecord(const QString &projectPath, const QString &server, const QString &user,
                     const QString &remoteFolder);
    // A record kept in a file of its own (tests, tools).
    explicit FtpPublishRecord(const QString &file);

    // The file the record is kept in.
    const QString &file() const { return m_file; }

    // Reads the record; an absent or unreadable file gives an empty one.
    void load();
    // Writes the record (replacing the file whole); false when it cannot.
    [[nodiscard]] bool save() const;

    const Entry *find(const QString &path) const;
    void set(const QString &path, const Entry &entry);
    void remove(const QString &path);
    qsizetype size() const { return m_entries.size(); }
    const QHash<QString, Entry> &entries() const { return m_entries; }

    // The SHA-256 of a local file's content, read in large blocks; nothing
    // when it cannot be read.
    [[nodiscard]] static std::optional<QByteArray> ContentHash(const QString &path);

private:
    QString m_file;
    QString m_key; // what the record is of, written into it and checked on reading
    QHash<QString, Entry> m_entries;
};
