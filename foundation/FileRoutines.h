#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QIODevice;

// File routines.  Relative paths resolve against the current-folder service,
// never the process's working folder.  Only regular files are read or copied.

// True when path names a regular file that can be opened for reading.
bool FileExists(const QString &path);
// What tells a file from its replacement without reading it: its length and
// its modification time; a missing file has neither.
struct FileStamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp &) const = default;
};
FileStamp FileStampOf(const QString &path);
// Makes a read-only file writable; true when it was not read-only or is now writable.
bool ClearReadOnly(const QString &path);
// Renames the file so its file name is lower case (folders untouched); failures are logged.
void NameLCaseFile(const QString &path);
// The path with its file name lower-cased and its folders as they are: the
// name NameLCaseFile gives a file, and FileCopyEx a copy.
QString WithLowerCaseFileName(const QString &path);
// Copies source to destination (its file name lower-cased) unless an identical
// file (time to the second, length and content) is there; keeps the
// modification time.
// On failure logs, sets errorText to "<number>: <description>" and returns false.
bool FileCopyEx(const QString &source, const QString &destination, QString &errorText);
// The same copy of source, whose content is read from content, a device open
// at its start: the file as the judgement of its picture left it, or its
// bytes already read.  The file itself is read no second time, but where a
// copy of the same time and length turns out to differ from it.
bool FileCopyEx(QIODevice &content, const QString &source, const QString &destination, QString &errorText);
// Copies source into the current folder under its own name or the first free
// "stem(i).ext" (i from 1); returns the copy's full path ("" and a log line on
// failure), reusing an identical file (time, length and content) instead of
// copying.
QString FileUniqueCopy(const QString &source);
// The whole file as Windows-1252 text; "" (and a log line) on failure.
QString ReadStringFromFile(const QString &path);
// The first count bytes of the regular file at path (all of it when it is
// shorter), for a look at its signature.  Throws AppError when it cannot be
// read or is no regular file; logs nothing.
QByteArray ReadFileStart(const QString &path, qint64 count);
// Writes text as Windows-1252 followed by CR LF, replacing the file.  A
// character the code page cannot hold is written as "?" and logged.
bool WriteFileFromString(const QString &path, const QString &text);
// Creates every missing folder of an absolute path (an existing one is no
// error).  On failure it logs "CreatePath" and returns the warning for the
// person: the path, "\r\r" and text 10 (text 10 alone for a blank path,
// which names no folder); "" on success.  It asks nothing, so a library can
// hand the warning to the window that ran it.  The current folder is never
// touched.
QString CreatePathFailure(const QString &path);
// The same, for a caller that reports why: the warning above and the cause
// in words ("manca il permesso di accedere al file", or the file that takes
// the place of a folder on the way); nothing when the folders are there.
struct PathFailure
{
    QString warning;
    QString cause;
};
std::optional<PathFailure> MakePath(const QString &path);
// The same for a window: warns with that text and returns false on failure.
bool CreatePath(const QString &path);
// Deletes everything in a folder (to the freedesktop trash when asked).
// Refuses blank, relative, root and home paths and a folder that is itself a
// link; links inside are removed, never followed.  Reports nothing.
void EmptyFolder(const QString &folder, bool toRecycleBin);
// Adds the number of files in folder and its sub-folders to count (hidden
// entries are not listed; links to folders count as files, never followed).
void CountFiles(const QString &folder, qint64 &count);
