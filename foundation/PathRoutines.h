#pragma once

#include <QString>

// Path routines.  Files on disk use "/"; the routines that split a path
// accept both "/" and "\" (a project made elsewhere may hold "\" paths).

// The text after the last separator ("/", "\" or ":"); path itself when none.
QString GetFileName(const QString &path);
// The trimmed text before the last separator, trimmed; "" for an empty path;
// "." when there is no separator.
QString GetFolder(const QString &path);
// Lower-case text after the last "." of the trimmed path; "" when none.
QString GetFileExt(const QString &path);
// Trims path; strip removes one trailing separator, otherwise one is added.
QString SetTrailingSep(const QString &path, bool strip, const QString &separator = QStringLiteral("/"));
// Removes each "name/../" group; "" where the path climbs above its start.
QString ResolveDotDot(const QString &path, const QString &separator = QStringLiteral("/"));
// An absolute path longer than 40 characters with at least three separators
// becomes its first folder, "/../" and its file name.
QString ShortenPath(const QString &path);
// The absolute path of an existing file, else "".
QString GetLongPath(const QString &path);
// The web-safe name under which a file is copied into the built site.
QString GetWebFileName(const QString &path);
// The system library folder and the temporary folder (without trailing "/").
QString GetSystemDir();
QString GetTempDir();
