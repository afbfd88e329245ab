/*
 * Uploads a local tree and reports its progress. The method run counts the files, announces the
 * maximum and starts sendFolder, which hands files to sendFile and calls itself for subfolders.
 * With index.html and img/a.png sent to /www, that gives /www/index.html, then the folder
 * /www/img, then /www/img/a.png. The flag m_aborted is checked between steps and never cleared, so
 * an object once aborted sends nothing more.
 */
#include "FtpUpload.h"

#include "FileRoutines.h"
#include "RemotePath.h"
#include "UiTexts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The messages about a file: its path, two carriage returns, the text.
const QLatin1String PathSeparator("\r\r");

} // namespace

FtpUpload::FtpUpload(FtpClient &client, Prompter &prompter, View view)
    : m_client(client)
    , m_prompter(prompter)
    , m_view(std::move(view))
{
}

void FtpUpload::Abort()
{
    // Both are needed: this flag stops the loops here, the client's is for the transfer under way.
    m_aborted = true;
    m_client.setAbort(true);
}

FtpUpload::Outcome FtpUpload::interrupt()
{
    // The answer Abort does not pass through Abort(), so the flag is set here to make aborted()
    // true after it as well.
    m_aborted = true;
    return Outcome::Interrupted;
}

FtpUpload::Outcome FtpUpload::run(const QString &localFolder, const QString &remoteFolder)
{
    qint64 count = 0;
    CountFiles(localFolder, count);
    m_maximum = std::max<qint64>(count, 1);
    m_value = 0;
    if (m_view.begin)
        m_view.begin(m_maximum);
    const FtpClient::ProgressChangedHandler showSize = [this](qint64 bytes, qint64 total) {
        if (m_view.size)
            m_view.size(bytes, total);
    };
    m_client.setProgressChangedHandler(showSize);
    // An abort may already have come, during the login or from the begin handler.
    const Outcome outcome = m_aborted ? Outcome::Interrupted : sendFolder(localFolder, remoteFolder);
    // The handler captures this, and the client may outlive the upload.
    m_client.setProgressChangedHandler({});
    return outcome;
}

Prompter::Answer FtpUpload::askAfterFailure(const QString &localPath)
{
    return m_prompter.ask({Prompter::Icon::Question, localPath + PathSeparator + GetResText(ExportFileFailedText),
                           Prompter::Buttons::AbortRetryIgnore, {}});
}

FtpUpload::Outcome FtpUpload::sendFolder(const QString &localFolder, const QString &remoteFolder)
{
    // As CountFiles lists them: hidden entries out, links counted as files.
    const QFileInfoList entries =
        QDir(localFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    QFileInfoList folders;
    for (const QFileInfo &entry : entries) {
        // A link to a folder is not entered, so links that form a loop cannot make the recursion
        // endless.
        if (entry.isDir() && !entry.isSymLink()) {
            folders.append(entry);
            continue;
        }
        if (sendFile(entry.filePath(), remoteFolder, entry.fileName()) == Outcome::Interrupted)
            return Outcome::Interrupted;
    }
    for (const QFileInfo &folder : folders) {
        if (m_aborted)
            return Outcome::Interrupted;
        const QString name = folder.fileName();
        if (!RemotePath::isValidName(name)) {
            // A name that would break a command cannot be sent, however often it is tried.
            if (askAfterFailure(folder.filePath()) == Prompter::Answer::Abort)
                return interrupt();
            continue;
        }
        const QString remote = RemotePath::child(remoteFolder, name);
        // A folder that is already there is used as it is.
        static_cast<void>(m_client.CreateDirectory(remote));
        if (sendFolder(folder.filePath(), remote) == Outcome::Interrupted)
            return Outcome::Interrupted;
    }
    return Outcome::Completed;
}

FtpUpload::Outcome FtpUpload::sendFile(const QString &localPath, const QString &remoteFolder, const QString &name)
{
    // Counted outside the loop, so a retry does not move the bar. With a maximum of 3, a fourth
    // file that appeared after the count still shows 3.
    m_value = std::min(m_value + 1, m_maximum);
    if (m_view.file)
        m_view.file(name, m_value);
    for (;;) {
        if (m_aborted)
            return Outcome::Interrupted;
        // A local name that would break a command is refused like a failed file.
        if (RemotePath::isValidName(name) && m_client.UploadFile(localPath, RemotePath::child(remoteFolder, name)))
            return Outcome::Completed;
        // Tested before asking, so a file that failed because the user stopped the upload raises
        // no question.
        if (m_aborted || m_client.Abort())
            return interrupt();
        switch (askAfterFailure(localPath)) {
        case Prompter::Answer::Abort: return interrupt();
        case Prompter::Answer::Retry: continue;
        // Ignore gives up this file alone, so a Completed upload may have left files out.
        default: return Outcome::Completed;
        }
    }
}
