#pragma once

#include <QString>

// Path routines.  Files on disk use "/"; the routines that split a path
// accept both "/" and "\" (a project made elsewhere may hold "\" paths).

// The text after the last "/" or "\"; path itself when none.  ":" is an
// ordinary character of Linux names, so it does not split.
QString GetFileName(const QString &path);
// The trimmed path cut before its last separator, trimmed again ("/x" gives
// ""); "" for an empty path; "." when there is no separator.
QString GetFolder(const QString &path);
// Lower-case text after the last "." of the trimmed path ("/a.b/c" gives
// "b/c"); "" when none.
QString GetFileExt(const QString &path);
// Trims path; strip removes one trailing separator, otherwise one is added.
QString SetTrailingSep(const QString &path, bool strip, const QString &separator = QStringLiteral("/"));
// Removes each "name/../" group and the trailing separator ("/www/.." gives
// ""); a path starting with ".." comes back with a separator added; "" where
// a ".." is not enclosed by separators or has no folder before it.
QString ResolveDotDot(const QString &path, const QString &separator = QStringLiteral("/"));
// An absolute path longer than 40 characters with at least three separators
// becomes its first folder, "/../" and its file name.
QString ShortenPath(const QString &path);
// A path or an address as a message quotes it: whole up to 260 characters,
// else its start, "…" and its last 60 characters, so that a name of any
// length (a server's listing, pasted markup) makes no message of megabytes.
QString ShownPath(const QString &path);
// The absolute path of an existing file, else "".
QString GetLongPath(const QString &path);
// The web-safe name under which a file is copied into the built site: the
// file name in lower case, its stem's unsafe characters mapped to "_" or a
// plain letter, a stem over 25 characters cut to 12 + "_" + 12; characters
// that break an attribute or a URL become "_" anywhere in the name.
QString GetWebFileName(const QString &path);
// The system library folder (where Qt's libraries are) and the temporary
// folder, without trailing "/".
QString GetSystemDir();
QString GetTempDir();
