#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The viewer's routines over file names and paths (the site builder has its
// own in foundation/FileRoutines.h).

// path with its environment-variable references replaced by their values.
// Every variable of the process's environment is tried, in the order of the
// environment: the first "%NAME%" in path, the name in any letter case, is
// replaced by the value; when there is none, a path that starts with "\NAME"
// followed by "\" or its end (as "\SystemRoot\System32") has that start
// replaced.  At most one reference per variable is replaced; references to
// variables that are not set stay as they are.  Nothing is cut.
QString ExpandEnvVars(const QString &path);

// A mail subject made fit to be the name of a saved file.  Control
// characters and leading full stops are removed; each of ! " % ' * . / : ?
// and \ becomes a blank; the result is cut to at most MaxFileNameBytes bytes
// in UTF-8, never inside a character, so that an extension still fits the
// file system's limit.
QString ValidFileName(const QString &text);
constexpr qsizetype MaxFileNameBytes = 200;

// The longest start of text that takes at most maxBytes bytes in UTF-8,
// never cut inside a character.
QString CutToUtf8Bytes(const QString &text, qsizetype maxBytes);

// The size in bytes of a file; -1 when there is no such file or it is a folder.
qint64 FileSizeOf(const QString &fileName);

// Writes bytes to path, creating or replacing the file; a file that was
// there stays as it was unless all is written.  Throws AppError naming the
// file, and saying why, when it cannot be created or written.
void WriteWholeFile(const QString &path, const QByteArray &bytes);

// folder/name when nothing of that name exists there, else the name with a
// number before its extension ("7_Report (2).eml", "(3)" ...), the first that
// is free: a file saved from a mail never replaces another without a question.
QString UniqueFileName(const QString &folder, const QString &name);
