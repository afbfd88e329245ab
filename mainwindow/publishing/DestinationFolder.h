#pragma once

#include <QString>

// The folders the user types for an export or for grouping a project.
namespace DestinationFolder {

// The folder as the box holds it: trimmed, without a trailing separator.
QString FromBox(const QString &text);

// Whether an export may not write into folder: an empty or relative path
// (the build would write into a folder nobody chose), the program folder,
// the per-user data folder and what lies inside them (the program's own
// files, the scratch and publish folders), the home folder itself, and any
// folder holding one of those, whose pages and "images" and "res" folders
// would land among them.  Links are followed before comparing.
bool IsRefused(const QString &folder);

// Whether ordinary files lie directly in folder: sub-folders and hidden
// files do not count; a folder that does not exist holds none.
bool HoldsFiles(const QString &folder);

} // namespace DestinationFolder
