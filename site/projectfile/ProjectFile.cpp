#include "ProjectFile.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CredentialStore.h"
#include "CurrentFolder.h"
#include "ErrorLog.h"
#include "ProjectString.h"
#include "SiteValidation.h"
#include "UiTexts.h"
#include "Page.h"
#include "ReservedArea.h"
#include "Site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int BackupFailedText = 2021;
constexpr int PasswordNotKeptText = 2022;
const QString BackupSuffix = QStringLiteral("vkb");
// What opens the names of deleted pages after the pages.
const QString DeletedPagesMark = QStringLiteral("QxDeletedPages");

// A header is a project-file string of six characters: its count 6.0 as a
// float, then the characters.
QByteArray headerOf(const char (&characters)[6])
{
    ByteWriter header;
    header.writeFloat(6.0f);
    header.writeBytes(characters, 6);
    return header.take();
}

QByteArray previousHeader()
{
    static const QByteArray header = headerOf({15, 3, 2, 11, 7, 8});
    return header;
}

// value, or what the file stores over it (an empty stored string keeps it).
QString readString(ByteReader &file, QString value)
{
    GetString(file, value);
    return value;
}

// Both layouts begin a site with these fields, in this order.
void readLeadingFields(ByteReader &file, Site &site)
{
    site.setTitle(readString(file, site.Title()));
    site.setAuthorName(readString(file, site.AuthorName()));
    site.setAuthorEmail(readString(file, site.AuthorEmail()));
    site.setDescription(readString(file, site.Description()));
    site.setKeywords(readString(file, site.Keywords()));
    site.setNote(readString(file, site.Note()));
    site.setIcon(readString(file, site.Icon()));
    site.setMenuType(file.readInt32());
    site.setModelPath(readString(file, site.ModelPath()));
}

// Both layouts store the FTP account alike; the password is there only when
// it is to be kept.  Where the password lies in the file.
ProjectFile::Span readFtpAccount(ByteReader &file, Site &site)
{
    site.setFTPAddress(readString(file, site.FTPAddress()));
    site.setFTPLogin(readString(file, site.FTPLogin()));
    site.setFTPSavePassword(file.readBool16());
    if (!site.FTPSavePassword())
        return {};
    const qint64 start = file.position();
    site.setFTPPassword(readString(file, site.FTPPassword()));
    return {start, file.position()};
}

bool holdsClearPassword(const ReservedArea &area)
{
    for (int account = 0; account < ReservedArea::AccountCount; ++account) {
        if (!area.Psw(account).isEmpty() && !area.PswIsHash(account))
            return true;
    }
    return false;
}

// The error for a file that could not be opened or written, with the
// system's own words for it.
AppError fileError(const QFileDevice &device, const QString &path)
{
    const QFileInfo info(path);
    int number = AppError::PathFileAccessError;
    if (device.error() == QFileDevice::OpenError)
        number = QFileInfo(info.absolutePath()).isDir() ? AppError::PermissionDenied : AppError::PathNotFound;
    else if (device.error() == QFileDevice::WriteError)
        number = AppError::DeviceIoError;
    return AppError(number, device.errorString());
}

QByteArray readRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(QFileInfo(info.absolutePath()).isDir() ? AppError::FileNotFound : AppError::PathNotFound);
    // A device or a pipe is no project, and reading one might never end.
    if (!info.isFile())
        throw AppError(AppError::PathFileAccessError);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file, path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(AppError::DeviceIoError, file.errorString());
    return bytes;
}

} // namespace

QByteArray ProjectFile::CurrentHeader()
{
    static const QByteArray header = headerOf({8, 15, 3, 2, 11, 7});
    return header;
}

QString ProjectFile::BackupName(const QString &sFileName)
{
    // Only the file's own name changes: a short name must not eat into the
    // folder above it.
    const QFileInfo info(sFileName);
    const QString name = info.fileName();
    const QString backup = name.size() >= BackupSuffix.size() ? name.chopped(BackupSuffix.size()) + BackupSuffix
                                                               : name + QLatin1Char('.') + BackupSuffix;
    const QString folder = sFileName.left(sFileName.size() - name.size());
    return folder + backup;
}

QString ProjectFile::PasswordKey(const QString &ftpLogin, const QString &ftpAddress)
{
    return ftpLogin + QLatin1Char('@') + ftpAddress;
}

LoadResult ProjectFile::Load(const QString &sFileName)
{
    bool loaded = true;
    try {
        ReadFile(CurrentFolder::resolve(sFileName));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Site.Load"), ErrorState::from(e));
        loaded = false;
    }
    // What the reserved area dropped is told even when a later part broke the file.
    m_notices.append(m_site.PagesLocked().TakeLoadNotices());
    if (loaded)
        FetchKeptPassword();
    return {loaded, m_notices};
}

void ProjectFile::ReadFile(const QString &sFileName)
{
    const QByteArray bytes = readRegularFile(sFileName);
    ByteReader file(bytes);
    const qint64 headerSize = CurrentHeader().size();
    if (!file.has(0, headerSize))
        throw AppError(AppError::BadFileHeader);
    const QByteArray header = file.readBytes(headerSize);
    if (header == CurrentHeader())
        GetFromFile(file);
    else if (header == previousHeader())
        GetFromFile_v3(file);
    else
        throw AppError(AppError::BadFileHeader);
}

SaveResult ProjectFile::Save(const QString &sFileName)
{
    SaveResult result;
    try {
        LostCharactersRecord lost;
        WriteFile(CurrentFolder::resolve(sFileName));
        result.lostCharacters = lost.texts();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Site.Save"), ErrorState::from(e));
        result.notices = m_notices;
        return result;
    }
    KeepPassword();
    result.saved = true;
    result.notices = m_notices;
    return result;
}

QStringList ProjectFile::StaleTemporaries(const QString &sFileName)
{
    const QFileInfo project(sFileName);
    const QDir folder = project.absoluteDir();
    const QString backup = QFileInfo(BackupName(sFileName)).fileName();
    QStringList stale;
    for (const QString &name : {project.fileName(), backup}) {
        const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(name) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
        const QStringList candidates =
            folder.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString &candidate : candidates) {
            if (!temporary.match(candidate).hasMatch())
                continue;
            QFile file(folder.filePath(candidate));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray start = file.read(CurrentHeader().size());
            if (CurrentHeader().startsWith(start) || previousHeader().startsWith(start))
                stale.append(folder.filePath(candidate));
        }
    }
    return stale;
}

void ProjectFile::WriteFile(const QString &sFileName)
{
    for (const QString &stale : StaleTemporaries(sFileName)) {
        if (QFile::remove(stale))
            WriteLog(QStringLiteral("Site.Save: removed ") + stale + QStringLiteral(", left by a save that stopped"));
    }
    QSaveFile out(sFileName);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw fileError(out, sFileName);
    // Everything is on the disk before the old file is touched, so a full
    // disk or a failing device leaves the old file and its backup alone (the
    // temporary file goes with out when writing stops half-way).
    WriteRecord(out, sFileName);
    // The old backup gives way only once the new file is in place, so a
    // save that fails at its last step leaves both old files as they were.
    const QString backup = BackupName(sFileName);
    const bool rotates = backup != sFileName && QFileInfo::exists(sFileName);
    const QString pendingBackup = rotates ? SaveBackup(sFileName) : QString();
    if (!out.commit()) {
        const AppError error = fileError(out, sFileName);
        if (!pendingBackup.isEmpty())
            QFile::remove(pendingBackup);
        throw error;
    }
    if (!pendingBackup.isEmpty())
        ReplaceBackup(pendingBackup, sFileName);
}

void ProjectFile::WriteRecord(QSaveFile &out, const QString &sFileName) const
{
    // The record goes to the file piece by piece while it is being built,
    // and the disk starts on each piece at once: the sync that ends the
    // save then waits only for the last piece rather than the whole file.
    // One piece's room serves every save of the thread, so no fresh memory
    // has to be brought in for it.
    constexpr qint64 Piece = 512 * 1024;
    thread_local QByteArray room;
    const int handle = out.handle();
    qint64 handedOn = 0;
    ByteWriter file(std::exchange(room, {}), Piece, [&](const char *data, qint64 count) {
        if (out.write(data, count) != count)
            throw fileError(out, sFileName);
        // Only a hint: the sync at the end is what the save relies on.
        if (handle >= 0)
            ::sync_file_range(handle, handedOn, count, SYNC_FILE_RANGE_WRITE);
        handedOn += count;
    });
    file.writeBytes(CurrentHeader());
    PutInFile(file);
    file.flush();
    room = file.take();
}

QString ProjectFile::SaveBackup(const QString &sFileName)
{
    // A file an older program wrote may hold passwords in the clear, which
    // this save hashes or moves to the keyring: its backup is that file
    // without them, so that no copy of them stays on the disk.
    const std::optional<QByteArray> withoutPasswords = WithoutClearPasswords(sFileName);
    if (withoutPasswords)
        return CopiedBackup(sFileName, withoutPasswords);
    // A second name for the old file costs nothing and is the old file as it
    // was, its time and permissions included; where the file system has no
    // such names, a copy.
    const QString linked = LinkedBackup(sFileName);
    if (!linked.isEmpty())
        return linked;
    return CopiedBackup(sFileName, std::nullopt);
}

QString ProjectFile::CopiedBackup(const QString &sFileName, const std::optional<QByteArray> &content)
{
    try {
        QFile project(sFileName);
        if (!project.open(QIODevice::ReadOnly))
            throw AppError(AppError::PathFileAccessError, project.errorString());
        // Beside the backup, so that it takes the backup's place in one step.
        QTemporaryFile copy(BackupName(sFileName) + QStringLiteral(".XXXXXX"));
        if (!copy.open())
            throw AppError(AppError::PathFileAccessError, copy.errorString());
        if (content && copy.write(*content) != content->size())
            throw AppError(AppError::PathFileAccessError, copy.errorString());
        constexpr qint64 Chunk = 1 << 20;
        while (!content && !project.atEnd()) {
            const QByteArray chunk = project.read(Chunk);
            if (project.error() != QFileDevice::NoError)
                throw AppError(AppError::DeviceIoError, project.errorString());
            if (copy.write(chunk) != chunk.size())
                throw AppError(AppError::PathFileAccessError, copy.errorString());
        }
        // The backup is the old file as it was: its time and its permissions.
        if (!copy.flush() || !copy.setFileTime(project.fileTime(QFileDevice::FileModificationTime),
                                               QFileDevice::FileModificationTime))
            throw AppError(AppError::PathFileAccessError, copy.errorString());
        copy.setPermissions(project.permissions());
        copy.setAutoRemove(false);
        return copy.fileName();
    } catch (const AppError &e) {
        WarnBackupFailed(e);
        return QString();
    }
}

std::optional<QByteArray> ProjectFile::WithoutClearPasswords(const QString &sFileName)
{
    QFile project(sFileName);
    if (!project.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped rather than read: only the site record's beginning is looked at.
    const qint64 size = project.size();
    const uchar *mapped = size > 0 ? project.map(0, size) : nullptr;
    const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size)
                                    : project.readAll();
    Site old;
    ProjectFile reader(old);
    PasswordPlaces places;
    try {
        ByteReader file(bytes);
        const QByteArray header = file.readBytes(CurrentHeader().size());
        if (header == CurrentHeader())
            places = reader.ReadHead(file);
        else if (header == previousHeader())
            places = reader.ReadHead_v3(file);
        else
            return std::nullopt;
    } catch (const std::exception &) {
        // No project this program reads: the backup is the file as it was.
        return std::nullopt;
    }

    // The project's own save writes the FTP password's field empty and the
    // reserved area's passwords as hashes: the backup gets the same.
    QByteArray cleaned;
    qint64 copied = 0;
    auto replace = [&](const Span &span, const QByteArray &by) {
        cleaned += QByteArrayView(bytes).sliced(copied, span.start - copied);
        cleaned += by;
        copied = span.end;
    };
    if (!places.ftpPassword.isEmpty() && !old.FTPPassword().isEmpty()) {
        ByteWriter empty;
        PutString(empty, QString());
        replace(places.ftpPassword, empty.take());
    }
    if (!places.reservedArea.isEmpty() && holdsClearPassword(old.PagesLocked())) {
        ByteWriter hashed;
        old.PagesLocked().PutInFile(hashed);
        replace(places.reservedArea, hashed.take());
    }
    if (copied == 0)
        return std::nullopt;
    cleaned += QByteArrayView(bytes).sliced(copied);
    return cleaned;
}

QString ProjectFile::LinkedBackup(const QString &sFileName)
{
    static const char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray project = QFile::encodeName(sFileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = BackupName(sFileName) + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            candidate += QLatin1Char(Characters[QRandomGenerator::global()->bounded(int(sizeof Characters - 1))]);
        // The file a link in the project's place points at, not the link.
        if (::linkat(AT_FDCWD, project.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(),
                     AT_SYMLINK_FOLLOW)
            == 0)
            return candidate;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

void ProjectFile::ReplaceBackup(const QString &pendingBackup, const QString &sFileName)
{
    // rename() replaces an older backup in one step.
    if (::rename(QFile::encodeName(pendingBackup).constData(), QFile::encodeName(BackupName(sFileName)).constData())
        != 0) {
        const AppError error(AppError::PathFileAccessError, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(pendingBackup);
        WarnBackupFailed(error);
    }
}

void ProjectFile::WarnBackupFailed(const AppError &error)
{
    m_notices.append({SiteNotice::Kind::Warning,
                      GetResText(BackupFailedText) + QStringLiteral("\rError: ") + error.description()});
    WriteLog(QStringLiteral("SaveBackup"), error);
}

void ProjectFile::PutInFile(ByteWriter &file) const
{
    PutString(file, m_site.Title());
    PutString(file, m_site.AuthorName());
    PutString(file, m_site.AuthorEmail());
    PutString(file, m_site.Description());
    PutString(file, m_site.Keywords());
    PutString(file, m_site.Note());
    PutString(file, m_site.Icon());
    file.writeInt32(m_site.MenuType());
    PutString(file, m_site.ModelPath());
    PutString(file, m_site.ModelColor());
    PutString(file, m_site.ExportFolder());
    PutString(file, m_site.GroupFolder());
    m_site.MenuMain().PutInFile(file);
    m_site.MenuLevel().PutInFile(file);
    m_site.MenuSub().PutInFile(file);
    m_site.LinkStyle().PutInFile(file);
    m_site.ScrollBarStyle().PutInFile(file);
    m_site.PagesTitle().PutInFile(file);
    m_site.Custom().PutInFile(file);
    PutString(file, m_site.FTPAddress());
    PutString(file, m_site.FTPLogin());
    file.writeBool16(m_site.FTPSavePassword());
    // The password's place is kept for the readers of the layout; the
    // password itself goes to the keyring.
    if (m_site.FTPSavePassword())
        PutString(file, QString());
    m_site.PagesLocked().PutInFile(file);
    m_site.PageIntro().PutInFile(file);
    m_site.PageHome().PutInFile(file);
    m_site.Pages().PutInFile(file);
    PutDeletedPageNames(file);
}

void ProjectFile::PutDeletedPageNames(ByteWriter &file) const
{
    // A project without such names ends with its pages, as the layout does.
    Site::DeletedPageNames names = m_site.NamesOfDeletedPages();
    if (names.isEmpty())
        return;
    names = names.mid(0, std::numeric_limits<qint16>::max());
    PutString(file, DeletedPagesMark);
    file.writeInt16(static_cast<qint16>(names.size()));
    for (const auto &[key, name] : names) {
        PutString(file, key);
        PutString(file, name);
    }
}

void ProjectFile::ReadDeletedPageNames(ByteReader &file)
{
    // What an older program's save left there over a longer file, or a
    // record cut short, names nothing: the report then names those pages by
    // their keys.
    if (file.atEnd())
        return;
    try {
        QString mark;
        GetString(file, mark);
        if (mark != DeletedPagesMark)
            return;
        Site::DeletedPageNames names;
        for (qint16 count = file.readInt16(); names.size() < count;) {
            QString key;
            QString name;
            GetString(file, key);
            GetString(file, name);
            names.append({key, name});
        }
        m_site.KeepDeletedPageNames(names);
    } catch (const AppError &) {
    }
}

void ProjectFile::GetFromFile(ByteReader &file)
{
    ReadHead(file);
    m_site.PageIntro().GetFromFile(file);
    ReadPages(file, false);
    ReadDeletedPageNames(file);
}

ProjectFile::PasswordPlaces ProjectFile::ReadHead(ByteReader &file)
{
    readLeadingFields(file, m_site);
    m_site.setModelColor(readString(file, m_site.ModelColor()));
    m_site.setExportFolder(readString(file, m_site.ExportFolder()));
    m_site.setGroupFolder(readString(file, m_site.GroupFolder()));
    m_site.MenuMain().GetFromFile(file);
    m_site.MenuLevel().GetFromFile(file);
    m_site.MenuSub().GetFromFile(file);
    m_site.LinkStyle().GetFromFile(file);
    m_site.ScrollBarStyle().GetFromFile(file);
    m_site.PagesTitle().GetFromFile(file);
    m_site.Custom().GetFromFile(file);
    PasswordPlaces places;
    places.ftpPassword = readFtpAccount(file, m_site);
    places.reservedArea.start = file.position();
    m_site.PagesLocked().GetFromFile(file);
    places.reservedArea.end = file.position();
    return places;
}

void ProjectFile::GetFromFile_v3(ByteReader &file)
{
    ReadHead_v3(file);
    ReadPages(file, true);
}

ProjectFile::PasswordPlaces ProjectFile::ReadHead_v3(ByteReader &file)
{
    readLeadingFields(file, m_site);
    m_site.setExportFolder(readString(file, m_site.ExportFolder()));
    m_site.MenuLevel().GetFromFile_v3(file);
    m_site.Custom().GetFromFile_v3(file);
    m_site.LinkStyle().GetFromFile_v3(file);
    PasswordPlaces places;
    places.ftpPassword = readFtpAccount(file, m_site);
    QString dropped;
    GetString(file, dropped);
    return places;
}

void ProjectFile::ReadPages(ByteReader &file, bool previousLayout)
{
    Page &home = m_site.PageHome();
    if (previousLayout)
        home.GetFromFile_v3(file);
    else
        home.GetFromFile(file);
    // The home page's key names "home.html" and is no page of the tree.
    if (home.Key() != Page::HomeKey)
        throw AppError(AppError::BadFileHeader);
    if (previousLayout)
        m_site.Pages().GetFromFile_v3(file, &m_site);
    else
        m_site.Pages().GetFromFile(file, &m_site);
    ValidateLoadedTree(m_site.Pages());
}

void ProjectFile::KeepPassword()
{
    if (!m_site.FTPSavePassword()) {
        ForgetKeptPassword();
        return;
    }
    const QString key = PasswordKey(m_site.FTPLogin(), m_site.FTPAddress());
    // Another login or address: the old account's password goes.
    if (m_site.FTPKeptPasswordKey() != key)
        ForgetKeptPassword();
    const CredentialStore::Result written = CredentialStore::current().write(key, m_site.FTPPassword());
    if (written == CredentialStore::Result::Ok)
        m_site.setFTPKeptPasswordKey(key);
    else if (written == CredentialStore::Result::Unavailable)
        TellPasswordNotKept();
}

void ProjectFile::ForgetKeptPassword()
{
    // Only the entry this project wrote or read, and only once: a save that
    // changes nothing asks nothing of the keyring.
    const QString kept = m_site.FTPKeptPasswordKey();
    if (kept.isEmpty())
        return;
    if (CredentialStore::current().remove(kept) == CredentialStore::Result::Unavailable) {
        WriteLog(QStringLiteral("Site.Save: the FTP password stays in the keyring, which does not answer"));
        return;
    }
    m_site.setFTPKeptPasswordKey(QString());
}

void ProjectFile::FetchKeptPassword()
{
    // A password read from an older file is used as it is; the next save
    // moves it to the keyring.
    if (!m_site.FTPSavePassword() || !m_site.FTPPassword().isEmpty())
        return;
    const QString key = PasswordKey(m_site.FTPLogin(), m_site.FTPAddress());
    QString password;
    const CredentialStore::Result found = CredentialStore::current().read(key, password);
    if (found == CredentialStore::Result::Ok) {
        m_site.setFTPPassword(password);
        m_site.setFTPKeptPasswordKey(key);
    }
    else if (found == CredentialStore::Result::Unavailable)
        TellPasswordNotKept();
}

void ProjectFile::TellPasswordNotKept()
{
    if (CredentialStore::current().claimUnavailableNotice())
        m_notices.append({SiteNotice::Kind::Information, GetResText(PasswordNotKeptText)});
}

// The site's doors to its project file.

LoadResult Site::Load(const QString &sFileName)
{
    return ProjectFile(*this).Load(sFileName);
}

SaveResult Site::Save(const QString &sFileName)
{
    return ProjectFile(*this).Save(sFileName);
}

void Site::GetFromFile(ByteReader &file)
{
    ProjectFile(*this).GetFromFile(file);
}

void Site::GetFromFile_v3(ByteReader &file)
{
    ProjectFile(*this).GetFromFile_v3(file);
}
