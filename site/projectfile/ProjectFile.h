#pragma once

#include "SiteNotice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class AppError;
class ByteReader;
class QSaveFile;
class ByteWriter;
class Site;
struct LoadResult;
struct SaveResult;

// The project file of one site: a header of six characters, then the site
// record, the home page and the tree of pages.  Files are written in the
// current layout only; the previous layout is read.  The FTP password never
// goes into the file: its field stays in place but empty, and when the user
// asks to keep it the password goes to the desktop keyring, filed under the
// FTP login and address.
//
// After the pages, where the layout's readers never look, a project that
// still names deleted pages keeps their names for the build report
// (Site::NamesOfDeletedPages): the string "QxDeletedPages", their number
// (16-bit), then each page's key and name as strings.  Other bytes there
// are passed over, as the layout's readers pass over them.
class ProjectFile
{
public:
    explicit ProjectFile(Site &site) : m_site(site) {}

    // Reads sFileName into the site, which must be newly created.  Not
    // loaded after a "Site.Load" log line on any failure; the site then
    // keeps what was read before it.  The result holds the notices for the
    // person, failed or not.
    LoadResult Load(const QString &sFileName);
    // Writes the whole project to a temporary file beside sFileName, keeps a
    // copy of the old file beside it, puts the new file in place and only
    // then lets that copy replace the old backup.  Not saved, after a
    // "Site.Save" log line, when the project could not be written or put in
    // place; the old file and its backup are then as they were.  The result
    // names the texts that lost characters on the way into the file.  What
    // an earlier save of the same file left behind when it was stopped
    // half-way (StaleTemporaries) is removed first.  The result holds the
    // notices for the person, saved or not.
    SaveResult Save(const QString &sFileName);

    // The site record (after the header), written and read in place.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    void GetFromFile_v3(ByteReader &file);

    // A run of bytes of a file, from start up to end.
    struct Span
    {
        qint64 start = 0;
        qint64 end = 0;
        bool isEmpty() const { return end <= start; }
    };

    // The file's name with its last three characters replaced by "vkb".
    static QString BackupName(const QString &sFileName);
    // The temporary files a save of sFileName leaves when it is stopped
    // between its steps: the new project being written ("sito.vkd.XXXXXX")
    // and the old file's copy on its way to the backup ("sito.vkb.XXXXXX"),
    // the name followed by six letters or digits.  Only those that hold a
    // project file, or the beginning of one, or nothing yet, count; any
    // other file of such a name is the user's.
    static QStringList StaleTemporaries(const QString &sFileName);
    // The ten bytes that open a file of the current layout.
    static QByteArray CurrentHeader();
    // The key under which the keyring keeps the FTP password.
    static QString PasswordKey(const QString &ftpLogin, const QString &ftpAddress);

private:
    // Where a file of an older program may hold passwords in the clear: the
    // FTP password's field and the reserved area's record, each empty where
    // the file has none (the previous layout has no reserved area).
    struct PasswordPlaces
    {
        Span ftpPassword;
        Span reservedArea;
    };

    // The site record up to the reserved area's (the current layout) or up
    // to the pages (the previous one).
    PasswordPlaces ReadHead(ByteReader &file);
    PasswordPlaces ReadHead_v3(ByteReader &file);
    void ReadPages(ByteReader &file, bool previousLayout);
    void PutDeletedPageNames(ByteWriter &file) const;
    void ReadDeletedPageNames(ByteReader &file);
    void ReadFile(const QString &sFileName);
    void WriteFile(const QString &sFileName);
    // The header and the site record into out, which is open.
    void WriteRecord(QSaveFile &out, const QString &sFileName) const;
    // The old file's copy that is to become the backup ("" when there is
    // none), and putting it in the backup's place.
    QString SaveBackup(const QString &sFileName);
    // The old file's bytes with the passwords it holds in the clear hashed
    // or left out as a save does it; nothing when it holds none, or is no
    // project file this program reads.
    static std::optional<QByteArray> WithoutClearPasswords(const QString &sFileName);
    // A copy of the old file, or content in its place, with the old file's
    // time and permissions; "" when it could not be made.
    QString CopiedBackup(const QString &sFileName, const std::optional<QByteArray> &content);
    // The same as a second name of the old file; "" where the file system
    // cannot give one.
    static QString LinkedBackup(const QString &sFileName);
    void ReplaceBackup(const QString &pendingBackup, const QString &sFileName);
    void WarnBackupFailed(const AppError &error);
    void KeepPassword();
    void ForgetKeptPassword();
    void FetchKeptPassword();
    void TellPasswordNotKept();

    Site &m_site;
    // What the person is to be told, in order, for the result.
    SiteNotices m_notices;
};
