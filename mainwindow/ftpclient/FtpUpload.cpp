/*
 * Walks a local folder tree depth first and mirrors it on the server, carrying for each level its
 * local path, its path relative to the top and the listing of its remote folder. Each file is
 * compared with the record and that listing, uploaded if it differs, and checked against a fresh
 * listing before the walk goes deeper. The relative path keys the record throughout. Requests and
 * event handling can set m_aborted while they run, so the steps test it afterwards and pass
 * Interrupted up the recursion. One object serves one upload, since nothing clears m_aborted or
 * m_begun.
 */
#include "FtpUpload.h"

#include "ContentHashes.h"
#include "FtpMessages.h"
#include "FtpPublishRecord.h"
#include "RemotePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// How often the window's events run while files are compared, and how often
// the size of the file under way is shown.
constexpr qint64 EventsEveryMs = 50;
constexpr qint64 SizeEveryMs = 100;

// A folder's entries as the upload sends them: hidden ones included, links
// as files (which are refused when sent), files first.
QFileInfoList localEntries(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::DirsLast);
}

bool isFolder(const QFileInfo &entry)
{
    // isDir follows links, so a link to a folder passes it. The second test keeps the walk from
    // entering such a link, which could lead outside the tree or back into it.
    return entry.isDir() && !entry.isSymLink();
}

// Null means either no listing or no such name. Names must match exactly, case included, and the
// pointer lives only as long as the listing.
const RemoteEntry *entryNamed(const std::optional<std::vector<RemoteEntry>> &listing, const QString &name)
{
    if (!listing)
        return nullptr;
    const auto it = std::find_if(listing->begin(), listing->end(),
                                 [&name](const RemoteEntry &entry) { return entry.name == name; });
    return it == listing->end() ? nullptr : &*it;
}

// Builds the record's keys, without a leading slash: "" and "a.html" give "a.html", "img" and
// "a.png" give "img/a.png".
QString joined(const QString &relative, const QString &name)
{
    return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
}

} // namespace

FtpUpload::FtpUpload(FtpClient &client, Prompter &prompter, View view, FtpPublishRecord *record)
    : m_client(client)
    , m_prompter(prompter)
    , m_view(std::move(view))
    , m_record(record)
{
}

// Defined here because m_hashes needs the complete ContentHashes type to be destroyed, and the
// header only declares it.
FtpUpload::~FtpUpload() = default;

QStringList FtpUpload::FilesBelow(const QString &folder)
{
    // As sendFolder goes: a level's files, then each of its folders.
    QStringList files;
    // Folders are set aside rather than entered at once, because a link to a folder counts as a
    // file here yet can sort among the folders.
    QFileInfoList folders;
    for (const QFileInfo &entry : localEntries(folder)) {
        if (isFolder(entry))
            folders.append(entry);
        else
            files.append(entry.filePath());
    }
    for (const QFileInfo &below : folders)
        files += FilesBelow(below.filePath());
    return files;
}

qint64 FtpUpload::CountFiles(const QString &folder)
{
    return FilesBelow(folder).size();
}

void FtpUpload::Abort()
{
    // The flag stops the loops of this class between requests, and the client's own abort reaches
    // the request under way.
    m_aborted = true;
    m_client.setAbort(true);
}

FtpUpload::Outcome FtpUpload::interrupt()
{
    // Needed when the user chose Abort in a question: no request is running then, but aborted()
    // and the callers must still see the stop.
    m_aborted = true;
    return Outcome::Interrupted;
}

void FtpUpload::keepResponsive()
{
    // Events may be processed only on the application's own thread, and there may be no
    // application object at all.
    QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread())
        return;
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventsEveryMs)
        return;
    // A handler run here may call Abort(), so the caller tests m_aborted right after. The timer
    // restarts once the handlers are done, which leaves a full interval for work.
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

void FtpUpload::begin(const QString &localFolder)
{
    const QStringList files = FilesBelow(localFolder);
    // One walk of the tree gives both the count and the list to hash. Without a record nothing is
    // compared, so no hashes are made.
    if (m_record)
        m_hashes = std::make_unique<ContentHashes>(files);
    m_files = files.size();
    m_maximum = std::max<qint64>(m_files, 1);
    m_value = 0;
    m_begun = true;
    if (m_view.begin)
        m_view.begin(m_maximum);
}

FtpUpload::Outcome FtpUpload::run(const QString &localFolder, const QString &remoteFolder)
{
    if (!m_begun)
        begin(localFolder);
    m_counts = {};
    m_seen.clear();
    m_sinceEvents.start();
    // An invalid timer lets the first size through at once.
    m_sinceSize.invalidate();
    m_client.setProgressChangedHandler([this](qint64 bytes, qint64 total) {
        // The window shows the size at most every 100 ms, whatever the files' number.
        if (!m_view.size || (m_sinceSize.isValid() && m_sinceSize.elapsed() < SizeEveryMs))
            return;
        m_sinceSize.start();
        m_view.size(bytes, total);
    });
    Outcome outcome = Outcome::Interrupted;
    if (!m_aborted) {
        // What the folder holds already decides what is sent.
        const Listing listing = m_client.EnumFiles(remoteFolder);
        // The listing request may itself have been aborted. When it merely failed, the upload goes
        // on with no listing, and then no file counts as unchanged.
        outcome = m_aborted ? Outcome::Interrupted : sendFolder(localFolder, QString(), remoteFolder, listing);
    }
    // The handler captures this object, while the client is only borrowed and may be used after
    // it.
    m_client.setProgressChangedHandler({});
    // Takes the remainder instead of adding up: of 10 files with 4 sent and 3 unchanged, 3 failed,
    // which already includes those ignored earlier.
    if (outcome == Outcome::Interrupted)
        m_counts.failed = m_files - m_counts.sent - m_counts.unchanged;
    // Only a completed walk has seen the whole tree. After an interruption m_seen lacks the files
    // not reached, and their entries would be lost.
    if (outcome == Outcome::Completed && m_record) {
        // Files no longer published are no longer of the record.
        QStringList gone;
        // The keys are collected first, so that the record is not changed while it is iterated.
        for (auto it = m_record->entries().cbegin(); it != m_record->entries().cend(); ++it)
            if (!m_seen.contains(it.key()))
                gone.append(it.key());
        for (const QString &path : gone)
            m_record->remove(path);
    }
    return outcome;
}

Prompter::Answer FtpUpload::askAfterFailure(const QString &message)
{
    return m_prompter.ask({Prompter::Icon::Question, message, Prompter::Buttons::AbortRetryIgnore, {}});
}

FtpUpload::Outcome FtpUpload::sendFolder(const QString &localFolder, const QString &relative,
                                         const QString &remoteFolder, const Listing &listing)
{
    const QFileInfoList entries = localEntries(localFolder);
    QFileInfoList folders;
    QStringList sent;
    for (const QFileInfo &entry : entries) {
        if (isFolder(entry)) {
            folders.append(entry);
            continue;
        }
        const QString path = joined(relative, entry.fileName());
        // Only a file the record knows can be as it is on the server.
        std::optional<RemoteEntry> there;
        if (m_record && m_record->find(path))
            there = onServer(listing, remoteFolder, entry.fileName());
        if (m_aborted)
            return Outcome::Interrupted;
        if (sendFile(entry.filePath(), path, remoteFolder, entry.fileName(), there ? &*there : nullptr, sent)
            == Outcome::Interrupted)
            return Outcome::Interrupted;
    }
    // The names in sent all belong to this level, so one listing can check them together before
    // the folders are filled.
    if (checkSent(localFolder, relative, remoteFolder, sent) == Outcome::Interrupted)
        return Outcome::Interrupted;
    for (const QFileInfo &folder : folders) {
        if (m_aborted)
            return Outcome::Interrupted;
        const QString name = folder.fileName();
        if (!RemotePath::isValidName(name)) {
            // A name that would break a command cannot be sent, however often it is tried.
            m_counts.failed += CountFiles(folder.filePath());
            // Retry and Ignore both skip the folder here; the whole subtree has already been
            // counted as failed.
            if (askAfterFailure(FtpMessages::FileFailure(folder.filePath(), {FtpFailure::Reason::InvalidName}))
                == Prompter::Answer::Abort)
                return interrupt();
            continue;
        }
        const QString remote = RemotePath::child(remoteFolder, name);
        const RemoteEntry *onServer = entryNamed(listing, name);
        // A folder the listing shows is used as it is; another is made, and
        // when that fails (it was there after all) its own listing tells.
        Listing inside;
        // A folder just made gets an empty listing, not a missing one: it is known to hold
        // nothing, so folders below it are created without looking. CreateDirectory may also fail
        // because of an abort, hence the second test before listing.
        if (onServer == nullptr && m_client.CreateDirectory(remote))
            inside.emplace();
        else if (!m_aborted)
            inside = m_client.EnumFiles(remote);
        if (m_aborted)
            return Outcome::Interrupted;
        if (sendFolder(folder.filePath(), joined(relative, name), remote, inside) == Outcome::Interrupted)
            return Outcome::Interrupted;
    }
    return Outcome::Completed;
}

FtpUpload::Outcome FtpUpload::sendFile(const QString &localPath, const QString &relative, const QString &remoteFolder,
                                       const QString &name, const RemoteEntry *onServer, QStringList &sent)
{
    // Files added to the folder after the count must not push the bar past its end: with 3
    // counted, a fourth still shows 3.
    m_value = std::min(m_value + 1, m_maximum);
    // Noted before any outcome, so m_seen tells what exists locally, whether or not it gets sent.
    m_seen.insert(relative);
    if (m_view.file)
        m_view.file(name, m_value);
    keepResponsive();
    if (m_aborted)
        return Outcome::Interrupted;

    if (m_record) {
        const qint64 size = QFileInfo(localPath).size();
        const std::optional<QByteArray> hash = contentHash(localPath);
        const FtpPublishRecord::Entry *was = m_record->find(relative);
        // Every part must agree: a file recorded with 1200 bytes and the same hash is still sent
        // when the server shows 1200 bytes but another time. An empty recorded time means no
        // listing confirmed it after the upload, so size and hash decide alone. A file without a
        // hash is never unchanged.
        const bool unchanged = hash && was != nullptr && onServer != nullptr && was->size == size
            && was->hash == *hash && onServer->size == size
            && (was->remoteTime.isEmpty() || was->remoteTime == onServer->modified);
        if (unchanged) {
            // Fills in the time missing from the record, so that later runs can compare it too.
            if (was->remoteTime.isEmpty() && !onServer->modified.isEmpty())
                m_record->set(relative, {was->size, was->hash, onServer->modified});
            ++m_counts.unchanged;
            return Outcome::Completed;
        }
        // Until the server confirms the new content, the file is not published.
        m_record->remove(relative);
    }
    return transfer(localPath, relative, remoteFolder, name, sent);
}

FtpUpload::Outcome FtpUpload::transfer(const QString &localPath, const QString &relative, const QString &remoteFolder,
                                       const QString &name, QStringList &sent)
{
    // Each pass is one try. Only Retry goes round again; the loop ends when the file is sent,
    // ignored or interrupted.
    for (;;) {
        if (m_aborted)
            return Outcome::Interrupted;
        // A local name that would break a command is refused like a failed file.
        const bool validName = RemotePath::isValidName(name);
        if (validName && m_client.UploadFile(localPath, RemotePath::child(remoteFolder, name))) {
            // The server's time is left empty until checkSent lists the level. Without a hash no
            // entry is made, so the file goes out again next time.
            if (m_record)
                if (const std::optional<QByteArray> hash = contentHash(localPath))
                    m_record->set(relative, {QFileInfo(localPath).size(), *hash, QString()});
            sent.append(name);
            ++m_counts.sent;
            return Outcome::Completed;
        }
        // An upload that failed because of an abort must not raise a question.
        if (m_aborted || m_client.Abort())
            return interrupt();
        const FtpFailure failure = validName ? m_client.lastFailure() : FtpFailure{FtpFailure::Reason::InvalidName};
        switch (askAfterFailure(FtpMessages::FileFailure(localPath, failure))) {
        case Prompter::Answer::Abort: return interrupt();
        case Prompter::Answer::Retry: continue;
        // Completed tells the caller to go on with the next file, not that this one was sent.
        default: ++m_counts.failed; return Outcome::Completed;
        }
    }
}

std::optional<QByteArray> FtpUpload::contentHash(const QString &localPath) const
{
    // An empty result keeps the file from counting as unchanged and from being recorded.
    return m_hashes ? m_hashes->hashOf(localPath) : FtpPublishRecord::ContentHash(localPath);
}

std::optional<RemoteEntry> FtpUpload::onServer(const Listing &listing, const QString &remoteFolder,
                                               const QString &name)
{
    if (!listing)
        return std::nullopt;
    // A folder bearing the file's name is not the file, so it counts as absent.
    if (const RemoteEntry *listed = entryNamed(listing, name))
        return listed->isFolder() ? std::nullopt : std::optional<RemoteEntry>(*listed);
    // Only names starting with a dot are worth a request of their own; others missing from the
    // listing are taken as absent.
    if (!name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    return m_client.FileFacts(RemotePath::child(remoteFolder, name));
}

FtpUpload::Outcome FtpUpload::checkSent(const QString &localFolder, const QString &relative,
                                        const QString &remoteFolder, QStringList sent)
{
    // A level where nothing was sent costs no listing. Otherwise each pass checks the names sent
    // in the one before: if "b" of "a" and "b" is short and retried, the second pass checks "b"
    // alone.
    while (!sent.isEmpty()) {
        if (m_aborted)
            return Outcome::Interrupted;
        const Listing after = m_client.EnumFiles(remoteFolder);
        if (m_aborted)
            return Outcome::Interrupted;
        // The files stay counted as sent, and their entries keep an empty time.
        if (!after)
            return Outcome::Completed; // the sizes are compared next time
        QStringList again;
        for (const QString &name : sent) {
            const QString path = joined(relative, name);
            const QString localPath = localFolder + QLatin1Char('/') + name;
            const std::optional<RemoteEntry> there = onServer(after, remoteFolder, name);
            const qint64 size = QFileInfo(localPath).size();
            if (there && there->size == size) {
                // Only the time is new; size and hash stay those stored after the upload. There is
                // no entry when the file could not be hashed.
                if (const FtpPublishRecord::Entry *entry = m_record ? m_record->find(path) : nullptr)
                    m_record->set(path, {entry->size, entry->hash, there->modified});
                continue;
            }
            // Not shown as it was sent: not published, so sent again next time.
            if (m_record)
                m_record->remove(path);
            if (!there)
                continue; // a server that tells nothing of the file
            // The server confirmed the file but kept another size of it.
            --m_counts.sent;
            // The count was just lowered, say from 5 to 4. A successful Retry brings it back to 5
            // inside transfer, which also renews the record entry; Ignore leaves 4 and adds one
            // failure.
            switch (askAfterFailure(FtpMessages::ShortFile(localPath))) {
            case Prompter::Answer::Abort: ++m_counts.failed; return interrupt();
            case Prompter::Answer::Retry:
                if (transfer(localPath, path, remoteFolder, name, again) == Outcome::Interrupted)
                    return Outcome::Interrupted;
                break;
            default: ++m_counts.failed; break;
            }
        }
        // Files retried with success are checked again, as they may have been cut short once more.
        sent = again;
    }
    return Outcome::Completed;
}
