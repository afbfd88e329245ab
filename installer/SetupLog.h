#pragma once

#include "AppError.h"

#include <QString>

// The setup log "tqSetup.log": one line per call, each ended by CR LF, in
// Windows-1252 like the suite's other logs.  It lies in the installer's own
// folder; where that folder cannot be written (a read-only medium, a system
// folder) the log goes to the per-user folder $XDG_DATA_HOME/vkdSetup
// instead, so a run from anywhere still leaves its log.
enum class LogMode { Append, StartAnew };

// Writes text and, when error holds a number other than 0, ": ", the number,
// " (", the description and ")."; StartAnew empties the log first.  A log
// that can be written nowhere drops the line.
void WriteSetupLog(const QString &text, const ErrorState &error = ErrorState::none(), LogMode mode = LogMode::Append);

namespace SetupLog {
// The file the log lines go to now.
QString path();
// The log's place in a folder, in the installer's folder and in the per-user
// folder ($XDG_DATA_HOME/vkdSetup, made when the log first goes there).
QString pathIn(const QString &folder);
QString programFolderPath();
QString userFolderPath();
// The installer's own per-user folder, $XDG_DATA_HOME/vkdSetup: its log
// where its own folder cannot be written, and what Qt's choosers remember
// for it.  The uninstall clears it.
QString userFolder();
// The whole log as written (tests, support).
QString text();
} // namespace SetupLog
