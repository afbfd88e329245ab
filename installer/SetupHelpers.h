#pragma once

#include "SetupQuestions.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The installer's helpers: its whole contact with the system besides the
// archives, the desktop files and the registry store.  Paths use "/"; folder
// paths carry no trailing "/".  The helpers keep no state; they trap their
// own errors, log where they say so ("tqSetup.log"); CreatePath,
// QuitProgram and RetryAfter tell or ask the person through the questions
// they are given.
namespace SetupHelpers {

// The line break of the installer's messages and logged texts: the message
// box turns it into a new line.
inline const QString CR = QStringLiteral("\r");

// The n-th field (1-based) of text cut at separator, the separator being
// appended first when text does not end with it: "" for an empty text, for n
// below 1 and when there are fewer than n fields.
QString GetToken(const QString &text, int n, const QString &separator);
// Every occurrence replaced, left to right, case-sensitively; inserted
// replacements are not searched again.  An empty search text changes nothing.
QString ReplaceText(const QString &text, const QString &find, const QString &replacement);

enum class TrailingSeparator { Remove, Add };
// "" for an empty path; else the trimmed path with its trailing "/" removed
// or added.
QString FixBackslash(const QString &path, TrailingSeparator mode);
// The part after the last "/"; the whole text without one.
QString GetFileName(const QString &path);
// "" for a blank path; "." when the trimmed path holds no "/"; else the part
// before the last "/", trimmed.
QString GetParentFolder(const QString &path);

// True when path is a regular file that can be opened for reading.
bool FileExists(const QString &path);
// True when the file does not exist or has been deleted (a link is removed,
// never followed); a failure is logged as "KillFile".  Passes the
// FileFaults seam first.
bool KillFile(const QString &path);
// Deletes a folder tree: files and links inside are removed, links are never
// followed, sub-folders are emptied first; what cannot be removed stays.
// Errors are ignored.
void DeleteFolder(const QString &folder);
// Creates every missing level of an absolute path, each passing the
// FileFaults seam.  On failure (a relative or
// blank path, a level that cannot be made) logs "CreatePath: " + path + "/",
// tells path, two line breaks and text 2 as a warning, and returns false.
bool CreatePath(const QString &path, SetupQuestions &questions);

// The installer's "system folder": the user's shared library folder
// ~/.local/lib, where the installer and the libraries Lumbra ships go and
// stay after an uninstall.
QString GetSystemDir();
// The temporary folder, without trailing "/".
QString GetTempDir();

// The whole text file (Windows-1252) with its lines joined by CR LF, without
// a final one; "" and the log line "ReadStringFromFile: " + path on failure.
QString ReadStringFromFile(const QString &path);
// Writes text and CR LF as a new file; false and the log line
// "WriteFileFromString" on failure.
bool WriteFileFromString(const QString &path, const QString &text);

// A file's version: four 16-bit numbers, most significant first.  Linux
// files have no version resource; the suite's programs and libraries carry
// one as the text "VS_FIXEDFILEINFO=" and four dot-separated numbers.
using FileVersion = std::array<quint16, 4>;
inline constexpr char VersionMark[] = "VS_FIXEDFILEINFO=";
std::optional<FileVersion> GetFileVersion(const QString &path);
QString VersionText(const FileVersion &version);
// Whether the source file should replace the destination file: true when the
// destination is missing (logged "IsMajorVersion: <name> DestFile not
// present.") or older ("IsMajorVersion: <name> <its version>"); false when it
// is as new or newer ("IsMinorVersion: ...").  No version counts as 0.0.0.0.
bool IsNewerVersion(const QString &sourceFolder, const QString &destinationFolder, const QString &sourceName,
                    const QString &destinationName);
// True: the installer takes the road of current systems.  Logs the kernel
// version as "Windows Version: <major>.<minor>".
bool IsWinXP();

// The folders where the installer puts its menu entries (0: the menu's
// applications folder $XDG_DATA_HOME/applications) and its desktop launcher
// (1: the user's desktop folder, only when it exists); "" otherwise.
enum class IconsFolder { Programs = 0, Desktop = 1 };
QString GetWinIconsPath(IconsFolder which);

// Runs a program with an argument list (never through a shell) and waits for
// its end, at most timeoutMs (0 or less: no limit).  True when it ran to its
// end; its exit code is not examined.
bool ShellAndWait(const QString &program, const QStringList &arguments, int timeoutMs);

// Logs "' -- QuitProgram -- '", tells message (when not empty) and ends the
// installer through SetupEnded.
[[noreturn]] void QuitProgram(const QString &message, SetupQuestions &questions,
                              SetupQuestions::Notice notice = SetupQuestions::Notice::Warning);
// Ends the installer at once, without a word (Abort in a message).
[[noreturn]] void EndProgram();

// Asks about the failure of one item with Abort, Retry and Ignore: true for
// Retry, false for Ignore (the item is skipped).  Abort, once the user
// confirms it (text 1001), ends the installer: at once, or after text 500
// for QuitWith::NotCompleted.
enum class QuitWith { Nothing, NotCompleted };
// Whether the person confirms that the installer ends now (text 1001, Yes or No).
bool AbortConfirmed(SetupQuestions &questions);
bool RetryAfter(const QString &message, QuitWith quitWith, SetupQuestions &questions);

// A message that puts a path first: path, two line breaks, text.
QString PathMessage(const QString &path, const QString &text);

// The message of a full disk: the folder, how much space the rest of the
// installation needs (about neededBytes) and how much the folder's disk has.
QString DiskFullMessage(const QString &folder, quint64 neededBytes);
// The name of a system error number ("ENOSPC"), as the messages show it.
QString ErrorName(int errorNumber);
// The folders of path that do not exist yet, the outermost first.
QStringList MissingFolders(const QString &path);

} // namespace SetupHelpers
