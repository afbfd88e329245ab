#pragma once

#include "FtpClient.h"
#include "Prompter.h"

#include <QString>

#include <functional>

// Sends a local folder tree (the built site) into a remote folder through a
// logged-in client of its own, level by level: a level's files first, then
// its folders, each created on the server (one that is already there is used
// as it is) and filled.  Links and hidden entries are left out, as when the
// files are counted.
//
// A file that cannot be sent asks the local path and text 4007 with Abort,
// Retry and Ignore.  Abort there, or Abort() from an event while a file goes
// out, stops the whole upload: the file under way is deleted on the server
// and nothing further is sent or created.
class FtpUpload
{
public:
    enum class Outcome { Completed, Interrupted };
    // The question about a file that could not be sent.
    static constexpr int ExportFileFailedText = 4007;

    // What the progress window shows: the number of files to send (at least
    // 1, so an empty folder gives a sane bar), then each file's name with the
    // count of files reached (never above the maximum), and the bytes of the
    // file under way, sent and in total.
    struct View
    {
        std::function<void(qint64 maximum)> begin;
        std::function<void(const QString &name, qint64 value)> file;
        std::function<void(qint64 sentBytes, qint64 totalBytes)> size;
    };

    FtpUpload(FtpClient &client, Prompter &prompter, View view);
    FtpUpload(const FtpUpload &) = delete;
    FtpUpload &operator=(const FtpUpload &) = delete;

    // Sends everything below localFolder into remoteFolder (absolute).
    [[nodiscard]] Outcome run(const QString &localFolder, const QString &remoteFolder);

    // Stops the upload after the block under way (from an event handler).
    void Abort();
    bool aborted() const { return m_aborted; }

private:
    Outcome sendFolder(const QString &localFolder, const QString &remoteFolder);
    Outcome sendFile(const QString &localPath, const QString &remoteFolder, const QString &name);
    // Asks what to do about a file that could not be sent.
    Prompter::Answer askAfterFailure(const QString &localPath);
    Outcome interrupt();

    FtpClient &m_client;
    Prompter &m_prompter;
    View m_view;
    qint64 m_maximum = 1;
    qint64 m_value = 0;
    bool m_aborted = false;
};
