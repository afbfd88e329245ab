/*
 * Supplies path and text handling, file and folder operations, version comparison and the ways of
 * ending a run, as free functions that share no variable state. The file functions report failure
 * through their return values, some with a log line as well, so callers test a result. Ending
 * works differently: QuitProgram and EndProgram throw SetupEnded, which also leaves RetryAfter
 * once an Abort is confirmed, and callers must let it pass. Larger functions rest on smaller ones:
 * CreatePath makes the levels that MissingFolders lists, and IsNewerVersion compares two results
 * of GetFileVersion.
 */
#include "SetupHelpers.h"

#include "Cp1252.h"
#include "FileFaults.h"
#include "SetupEnded.h"
#include "SetupLog.h"
#include "SetupTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLocale>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QVersionNumber>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace SetupHelpers {

namespace {

const QChar Separator = QLatin1Char('/');
// 1 MiB for each read, so the memory GetFileVersion needs does not grow with the file.
constexpr qint64 VersionScanChunk = 1 << 20;

ErrorState errorOf(const QFileDevice &file)
{
    return {AppError::PathFileAccessError, file.errorString()};
}

std::optional<FileVersion> parseVersion(const QByteArray &text)
{
    FileVersion version{};
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != int(version.size()))
        return std::nullopt;
    for (size_t i = 0; i < version.size(); ++i) {
        bool ok = false;
        const uint number = parts[qsizetype(i)].toUInt(&ok);
        // The range test must come before the cast to 16 bits, which would turn 65536 into 0.
        if (!ok || number > 0xFFFF)
            return std::nullopt;
        version[i] = quint16(number);
    }
    return version;
}

// Whether the folder holds something of that name (Linux names keep their case).
bool presentInFolder(const QString &folder, const QString &name)
{
    const QFileInfo entry(folder + Separator + name);
    // exists() follows links and is false for a dangling one; isSymLink() makes that name count as
    // taken too.
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString GetToken(const QString &text, int n, const QString &separator)
{
    if (text.isEmpty() || n < 1 || separator.isEmpty())
        return {};
    QString cut = text;
    // "a;b" and "a;b;" both end up as the pieces "a", "b" and "", so either has two fields and n
    // may be 1 or 2.
    if (!cut.endsWith(separator))
        cut += separator;
    const QStringList fields = cut.split(separator);
    // The appended separator leaves one empty piece behind it that is no field.
    if (n > fields.size() - 1)
        return {};
    return fields[n - 1];
}

QString ReplaceText(const QString &text, const QString &find, const QString &replacement)
{
    // An empty search text would match at every position without moving on, and the loop below
    // would not end.
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, from); at >= 0; at = text.indexOf(find, from)) {
        result += text.mid(from, at - from) + replacement;
        // The search goes on in the source text behind the match, so replacing "a" by "aa" in
        // "aba" gives "aabaa" and stops.
        from = at + find.size();
    }
    return result + text.mid(from);
}

QString FixBackslash(const QString &path, TrailingSeparator mode)
{
    if (path.isEmpty())
        return {};
    QString fixed = path.trimmed();
    if (mode == TrailingSeparator::Remove) {
        // One separator at most is removed: "/opt/x//" becomes "/opt/x/", and "/" becomes "".
        if (fixed.endsWith(Separator))
            fixed.chop(1);
    } else if (!fixed.endsWith(Separator)) {
        fixed += Separator;
    }
    return fixed;
}

QString GetFileName(const QString &path)
{
    // Without a separator lastIndexOf gives -1, so the cut starts at 0. A path that ends in "/"
    // has an empty name.
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString GetParentFolder(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    const qsizetype last = trimmed.lastIndexOf(Separator);
    if (last < 0)
        return QStringLiteral(".");
    // A trailing "/" counts as the last separator: "/opt/x/" gives "/opt/x", not "/opt". "/opt"
    // gives "".
    return trimmed.left(last).trimmed();
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QFile file(path);
    // Opening the file tests the read access itself; the handle closes on return.
    return file.open(QIODevice::ReadOnly);
}

bool KillFile(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link does not "exist" but still has to be removed, hence the second test.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Asked before the removal, so a reported fault leaves the file in place.
    if (const int fault = FileFaults::check(path)) {
        WriteSetupLog(QStringLiteral("KillFile"), {AppError::PermissionDenied, ErrorName(fault)});
        return false;
    }
    QFile file(path);
    if (file.remove())
        return true;
    WriteSetupLog(QStringLiteral("KillFile"), errorOf(file));
    return false;
}

void DeleteFolder(const QString &folder)
{
    const QFileInfo top(folder);
    // A link given as the top folder is left alone, so the tree it points to keeps its contents.
    if (folder.isEmpty() || top.isSymLink() || !top.isDir())
        return;
    QDir dir(folder);
    // Hidden and System bring in dot files, dangling links and special files; any entry not listed
    // here would stay and make the rmdir below fail.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // isDir() is also true for a link to a folder. Such a link goes to the else branch, where
        // the link itself is removed.
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolder(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    // rmdir takes only an empty folder, so one item that could not be removed keeps this folder
    // and those above it.
    dir.rmdir(folder);
}

bool CreatePath(const QString &path, SetupQuestions &questions)
{
    // A blank path names no folder (on Linux it would become the root).
    const QString folder = path.trimmed().isEmpty() ? QString() : FixBackslash(path, TrailingSeparator::Add);
    // A relative path is refused here, before anything is made.
    bool made = folder.startsWith(Separator);
    if (made) {
        // The list runs from the outermost level inwards, which mkdir needs because it makes one
        // level at a time. Levels made before a failure stay.
        for (const QString &level : MissingFolders(folder)) {
            if (FileFaults::check(level) != 0 || !QDir().mkdir(level)) {
                made = false;
                break;
            }
        }
    }
    // With nothing missing the loop does not run; the isDir() test then still catches a plain file
    // of that name.
    if (!made || !QFileInfo(folder).isDir()) {
        WriteSetupLog(QStringLiteral("CreatePath: ") + folder, {AppError::PathNotFound, AppError::standardDescription(AppError::PathNotFound)});
        questions.tell(SetupQuestions::Notice::Warning, PathMessage(folder, GetSetupText(SetupText::CannotCreateFolder)));
        return false;
    }
    return true;
}

QString GetSystemDir()
{
    return QDir::homePath() + QStringLiteral("/.local/lib");
}

QString GetTempDir()
{
    return FixBackslash(QDir::tempPath(), TrailingSeparator::Remove);
}

QString ReadStringFromFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        const ErrorState error = QFileInfo::exists(path) ? errorOf(file)
                                                         : ErrorState{AppError::BadFileHeader, QStringLiteral("File not found")};
        WriteSetupLog(QStringLiteral("ReadStringFromFile: ") + path, error);
        return {};
    }
    QString text = Cp1252::decode(file.readAll());
    // Reducing CR LF to LF first keeps the next step from producing CR CR LF. "a\nb\r\n" ends as
    // "a\r\nb"; only one final line break is dropped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

bool WriteFileFromString(const QString &path, const QString &text)
{
    QFile file(path);
    const QByteArray bytes = Cp1252::encode(text + QStringLiteral("\r\n"));
    // A short write counts as a failure just like a failed open. The CR LF added above is what
    // ReadStringFromFile takes off again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        WriteSetupLog(QStringLiteral("WriteFileFromString"), errorOf(file));
        return false;
    }
    return true;
}

std::optional<FileVersion> GetFileVersion(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray mark(VersionMark);
    // Read in chunks that overlap by the longest mark and version text, so a
    // mark across a chunk border is found too.
    constexpr qsizetype longestVersion = 4 * 5 + 3;
    // Four numbers of five digits and three dots make 23 bytes; with the 17 of the mark the
    // overlap is 40.
    const qsizetype overlap = mark.size() + longestVersion;
    QByteArray window;
    while (!file.atEnd()) {
        window += file.read(VersionScanChunk);
        const qsizetype at = window.indexOf(mark);
        if (at >= 0) {
            // The mark may lie at the very end of the window, so 40 more bytes are read to have
            // its whole version text at hand.
            window += file.read(overlap);
            qsizetype end = at + mark.size();
            while (end < window.size() && (std::isdigit(uchar(window[end])) || window[end] == '.'))
                ++end;
            // The first mark decides: if its text is no valid version the result is empty, and the
            // search does not go on to a later mark.
            return parseVersion(window.mid(at + mark.size(), end - at - mark.size()));
        }
        if (window.size() > overlap)
            window = window.right(overlap);
    }
    return std::nullopt;
}

QString VersionText(const FileVersion &version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version[0]).arg(version[1]).arg(version[2]).arg(version[3]);
}

bool IsNewerVersion(const QString &sourceFolder, const QString &destinationFolder, const QString &sourceName,
                    const QString &destinationName)
{
    if (!presentInFolder(destinationFolder, destinationName)) {
        WriteSetupLog(QStringLiteral("IsMajorVersion: ") + destinationName + QStringLiteral(" DestFile not present."));
        return true;
    }
    const FileVersion none{};
    const FileVersion source = GetFileVersion(sourceFolder + Separator + sourceName).value_or(none);
    const FileVersion destination = GetFileVersion(destinationFolder + Separator + destinationName).value_or(none);
    const bool newer = source > destination;
    WriteSetupLog((newer ? QStringLiteral("IsMajorVersion: ") : QStringLiteral("IsMinorVersion: ")) + destinationName
                  + QLatin1Char(' ') + VersionText(destination));
    return newer;
}

bool IsWinXP()
{
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    WriteSetupLog(QStringLiteral("Windows Version: %1.%2").arg(kernel.majorVersion()).arg(kernel.minorVersion()));
    return true;
}

QString GetWinIconsPath(IconsFolder which)
{
    switch (which) {
    case IconsFolder::Programs:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
    case IconsFolder::Desktop: {
        // A desktop location equal to the home folder counts as no desktop, so callers must expect
        // "".
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // A missing desktop folder is not made: many desktops show none.
        return QFileInfo(desktop).isDir() && desktop != QDir::homePath() ? desktop : QString();
    }
    }
    return {};
}

bool ShellAndWait(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    // When the time runs out the result is false and the QProcess destructor kills the program, so
    // it does not run on behind the installer.
    return process.waitForFinished(timeoutMs > 0 ? timeoutMs : -1);
}

void QuitProgram(const QString &message, SetupQuestions &questions, SetupQuestions::Notice notice)
{
    WriteSetupLog(QStringLiteral("' -- QuitProgram -- '"));
    if (!message.isEmpty())
        questions.tell(notice, message);
    // Ends by unwinding the stack, so the destructors of the callers' objects still run.
    throw SetupEnded{};
}

void EndProgram()
{
    throw SetupEnded{};
}

bool AbortConfirmed(SetupQuestions &questions)
{
    return questions.confirm(GetSetupText(SetupText::ConfirmCancel), SetupQuestions::Choice::YesNo);
}

// Returning true only tells the caller to try again; the repeated attempt is the caller's own
// loop.
bool RetryAfter(const QString &message, QuitWith quitWith, SetupQuestions &questions)
{
    for (;;) {
        const SetupQuestions::FaultAnswer answer = questions.askAfterFault(message);
        if (answer == SetupQuestions::FaultAnswer::Retry)
            return true;
        if (answer != SetupQuestions::FaultAnswer::Abort)
            return false;
        // A declined confirmation puts the same question again, so a mistaken Abort costs nothing.
        if (!AbortConfirmed(questions))
            continue;
        if (quitWith == QuitWith::NotCompleted)
            QuitProgram(GetSetupText(SetupText::SetupNotCompleted), questions);
        QuitProgram(QString(), questions);
    }
}

QString PathMessage(const QString &path, const QString &text)
{
    return path + CR + CR + text;
}

QString DiskFullMessage(const QString &folder, quint64 neededBytes)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QStorageInfo disk(folder);
    // A negative byte count, Qt's sign of an unknown size, becomes 0; cast to unsigned it would
    // show as an enormous free space.
    const qint64 available = disk.isValid() ? std::max<qint64>(disk.bytesAvailable(), 0) : 0;
    const auto size = [&](quint64 bytes) {
        // Units step by 1024 and the decimal sign is a comma: 1572864 bytes read "1,5 MB".
        return italian.formattedDataSize(qint64(bytes), 1, QLocale::DataSizeTraditionalFormat);
    };
    return PathMessage(folder, GetSetupText(SetupText::DiskFull).arg(size(neededBytes), size(quint64(available))));
}

QString ErrorName(int errorNumber)
{
    const char *name = ::strerrorname_np(errorNumber);
    // A number without a known name gives a null pointer and is shown as digits.
    return name ? QString::fromLatin1(name) : QString::number(errorNumber);
}

QStringList MissingFolders(const QString &path)
{
    QStringList missing;
    if (!QDir::isAbsolutePath(path))
        return missing;
    // Walks up to the first level that exists. With only "/home/u" there, "/home/u/a/b/" gives
    // "/home/u/a", "/home/u/a/b"; cleanPath drops the trailing "/", which would otherwise yield a
    // level twice.
    for (QString level = QDir::cleanPath(path); level != QLatin1String("/"); level = QFileInfo(level).path()) {
        const QFileInfo info(level);
        // A dangling link also ends the walk, since its name is taken and no folder can be made
        // there.
        if (info.exists() || info.isSymLink())
            break;
        missing.prepend(level);
    }
    return missing;
}

} // namespace SetupHelpers
